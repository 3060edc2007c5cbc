// Arbitrary bytes as a skin code file: the reader must survive them, and whatever it reads
// well, written out as Save writes it, must read back the same. The same bytes pasted as
// text: the area lines found must survive the check and every arrange command.
#include "arrange.h"
#include "mapcheck.h"
#include "mapdata.h"
#include "skincode.h"
#include "skincodereader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameAreas(const QList<SkinCodeArea> &a, const QList<SkinCodeArea> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].corners != b[i].corners)
            return false;
    }
    return true;
}

void arrangePasted(const QString &text)
{
    const PastedAreas pasted = ReadAreaLines(text);
    QList<NamedArea> named;
    QList<PixelCorners> corners;
    for (const SkinCodeArea &area :
         pasted.areas.first(std::min<qsizetype>(pasted.areas.size(), MaxRects))) {
        std::array<double, 4> numbers{};
        for (int k = 0; k < 4; ++k)
            numbers[k] = area.corners[k].toDouble();
        corners.append(WholeCorners(numbers));
        named.append({int(named.size() + 1), corners.back(), area.name});
    }
    CheckMap(named, QSize(640, 480));
    for (ArrangeCommand command : ArrangeCommands) {
        if (Arrange(command, corners).size() != corners.size())
            std::abort();
    }
    Duplicated(corners);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    arrangePasted(DecodeWindows1252(bytes));
    const SkinCode code = ParseSkinCode(bytes);
    if (!code.error.isEmpty())
        return 0;
    if (code.areas.size() > MaxRects)
        std::abort();

    ResetMapData();
    MapInfo[1] = code.imageName;
    MapInfo[2] = code.author;
    for (qsizetype i = 0; i < code.areas.size(); ++i) {
        for (int k = Col::X1; k <= Col::Y2; ++k)
            Rects[i + 1][k] = code.areas[i].corners[k];
        Rects[i + 1][Col::Hotspot] = code.areas[i].name;
    }
    RectCount = std::uint8_t(code.areas.size());
    const QString text = HeaderLines() + ImageLine() + AreaLines() + NewLine();
    // Only what Latin-1 bytes give back; the rest of the code page is the writer's affair.
    const QByteArray saved = text.toLatin1();
    if (DecodeWindows1252(saved) != text)
        return 0;
    const SkinCode again = ParseSkinCode(saved);
    if (!again.error.isEmpty() || again.imageName != code.imageName ||
        again.author != code.author || !sameAreas(again.areas, code.areas) ||
        !again.skippedLines.isEmpty())
        std::abort();
    return 0;
}
