#include "mapdata.h"

using namespace Qt::StringLiterals;

RectTable Rects;
std::uint8_t RectCount = 0;
std::int32_t RectColor = 0;
std::array<QString, 6> MapInfo;
RectTable SavedRects;

namespace {

// Each row's corner texts as last parsed, beside their numbers. Holding a copy keeps a text's
// characters alive and shared, so any change to the cell gives it characters of its own:
// the same characters mean the same text.
struct ParsedCorners
{
    std::array<QString, 4> texts;
    AreaCorners corners;
};
std::array<ParsedCorners, RectRows> Parsed;

} // namespace

const AreaCorners &CornerNumbers(int n)
{
    ParsedCorners &parsed = Parsed[n];
    for (int k = 0; k < 4; ++k) {
        const QString &text = Rects[n][k];
        QString &seen = parsed.texts[k];
        if (text.constData() == seen.constData() && text.size() == seen.size())
            continue;
        seen = text;
        parsed.corners.exact[k] = text.toDouble();
        parsed.corners.single[k] = text.toFloat();
    }
    return parsed.corners;
}

const QStringList &HotspotNames()
{
    static const QStringList names{
        u"main"_s,    u"profbox"_s,  u"proftext"_s, u"infobox"_s, u"zonebox"_s,  u"zonetext"_s,
        u"shipbox"_s, u"spectate"_s, u"ship1"_s,    u"ship2"_s,   u"ship3"_s,    u"ship4"_s,
        u"ship5"_s,   u"ship6"_s,    u"ship7"_s,    u"ship8"_s,   u"profile"_s,  u"play"_s,
        u"quit"_s,    u"trace"_s,    u"zones"_s,    u"zoneup"_s,  u"zonedown"_s,
    };
    return names;
}

void ResetMapData()
{
    Rects = {};
    SavedRects = {};
    MapInfo = {};
    RectCount = 0;
    RectColor = 0;
}
