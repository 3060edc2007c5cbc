/*
 * Checks a map's areas for faulty geometry and hotspot names, and finds the area at a pixel.
 * TableAreas copies the global table into a list, and CheckMap and AreaTakenAt work on the list
 * they are given. CheckMap goes through the areas in list order, adding the findings of each, and
 * ends with one finding for the names no area uses. Helpers pass positions in the list, while
 * findings carry area numbers.
 */
#include "mapcheck.h"

#include "mapdata.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// An area of zero width or height has no inside, so it overlaps nothing.
bool insidesMeet(const PixelCorners &a, const PixelCorners &b)
{
    // Strict comparisons let areas share an edge: for 0..10 and 10..20 the test is 10 < 10, so
    // they do not overlap.
    return std::max(a.left(), b.left()) < std::min(a.right(), b.right()) &&
           std::max(a.top(), b.top()) < std::min(a.bottom(), b.bottom());
}

QString areaLabel(const NamedArea &area)
{
    // The name is filled in last, so a percent sign in it is not read as a placeholder.
    return area.name.isEmpty() ? QString::number(area.number)
                               : u"%1 (%2)"_s.arg(area.number).arg(area.name);
}

// named is false where the message already gives the name that the areas share.
QString areasLabel(const QList<NamedArea> &areas, const QList<qsizetype> &indexes, bool named)
{
    QStringList labels;
    for (qsizetype k : indexes)
        labels << (named ? areaLabel(areas[k]) : QString::number(areas[k].number));
    return (indexes.size() == 1 ? u"area "_s : u"areas "_s) + labels.join(u", "_s);
}

QList<int> numbersOf(const QList<NamedArea> &areas, const QList<qsizetype> &indexes)
{
    QList<int> numbers;
    for (qsizetype k : indexes)
        numbers << areas[k].number;
    return numbers;
}

QString zeroSizeReason(const PixelCorners &c)
{
    const bool noWidth = c.x1 == c.x2;
    const bool noHeight = c.y1 == c.y2;
    if (noWidth && noHeight)
        return u"Has zero width and height"_s;
    if (noWidth)
        return u"Has zero width"_s;
    if (noHeight)
        return u"Has zero height"_s;
    return {};
}

QString outsideReason(const PixelCorners &c, QSize picture)
{
    // Without a picture size there is nothing to lie outside of.
    if (picture.isEmpty())
        return {};
    // Corners are compared as pixels, the last being size - 1. In a picture 100 wide, a right side
    // at 100 is partly outside and a left side at 100 wholly.
    const int lastX = picture.width() - 1;
    const int lastY = picture.height() - 1;
    if (c.right() < 0 || c.left() > lastX || c.bottom() < 0 || c.top() > lastY)
        return u"Lies outside the picture"_s;
    if (c.left() < 0 || c.top() < 0 || c.right() > lastX || c.bottom() > lastY)
        return u"Lies partly outside the picture"_s;
    return {};
}

/// The hotspot name this one was likely meant to be: the same but for case or blanks.
QString meantName(const QString &name)
{
    // Only blanks at the ends are forgiven; one inside the name still prevents a match.
    const QString bare = name.trimmed();
    for (const QString &hotspot : HotspotNames()) {
        if (bare.compare(hotspot, Qt::CaseInsensitive) == 0)
            return hotspot;
    }
    return {};
}

QString missingReason(const QStringList &missing)
{
    // Tested first, so that the message does not list every name.
    if (missing.size() == HotspotNames().size())
        return u"None of the %1 hotspot names has an area"_s.arg(missing.size());
    if (missing.size() == 1)
        return u"No area for the hotspot name %1"_s.arg(missing.front());
    return u"No area for %1 hotspot names: %2"_s.arg(missing.size()).arg(missing.join(u", "_s));
}

} // namespace

QList<NamedArea> TableAreas()
{
    QList<NamedArea> areas;
    // RectCount stands at 61 while the area limit's message is up; row 61 is no area.
    const int count = std::min<int>(RectCount, MaxRects);
    areas.reserve(count);
    // Rows are read from 1, which leaves 0 free to mean no area.
    for (int n = 1; n <= count; ++n)
        areas.append({n, RowCorners(n), Rects[n][Col::Hotspot]});
    return areas;
}

namespace {

/// Why a name is flagged: empty, or not one of the hotspot names; empty when it is one.
QString unknownNameReason(const QString &name)
{
    if (name.isEmpty())
        return u"Has no hotspot name"_s;
    if (HotspotNames().contains(name))
        return {};
    const QString meant = meantName(name);
    // Both texts go in with a single arg call, so percent signs in the typed name are left alone.
    return meant.isEmpty()
               ? u"\"%1\" is not one of the hotspot names"_s.arg(name)
               : u"\"%1\" is not a hotspot name; did you mean \"%2\"?"_s.arg(name, meant);
}

/// The other areas whose insides meet area k's.
QList<qsizetype> overlapping(const QList<NamedArea> &areas, qsizetype k)
{
    QList<qsizetype> others;
    // Each pair is met from both sides, so an overlap is reported once under either area.
    for (qsizetype j = 0; j < areas.size(); ++j) {
        if (j != k && insidesMeet(areas[k].corners, areas[j].corners))
            others.append(j);
    }
    return others;
}

} // namespace

QList<MapFinding> CheckMap(const QList<NamedArea> &areas, QSize picture)
{
    // Holds list positions by exact name: spellings that differ in case are separate entries and
    // do not count as duplicates.
    QHash<QString, QList<qsizetype>> byName;
    for (qsizetype k = 0; k < areas.size(); ++k) {
        if (!areas[k].name.isEmpty())
            byName[areas[k].name].append(k);
    }

    QList<MapFinding> findings;
    for (qsizetype k = 0; k < areas.size(); ++k) {
        const NamedArea &area = areas[k];
        const auto add = [&](FindingKind kind, QList<int> others, QStringList names,
                             QString reason) {
            findings.append(
                {kind, area.number, std::move(others), std::move(names), std::move(reason)});
        };

        if (const QList<qsizetype> overlapped = overlapping(areas, k); !overlapped.isEmpty())
            add(FindingKind::Overlap, numbersOf(areas, overlapped), {},
                u"Overlaps "_s + areasLabel(areas, overlapped, true));

        if (QString reason = zeroSizeReason(area.corners); !reason.isEmpty())
            add(FindingKind::ZeroSize, {}, {}, std::move(reason));

        if (QString reason = outsideReason(area.corners, picture); !reason.isEmpty())
            add(FindingKind::OutsidePicture, {}, {}, std::move(reason));

        if (!area.name.isEmpty()) {
            // value() returns a copy, so taking k out leaves the hash whole for the other areas
            // with this name and for the search for missing names.
            QList<qsizetype> sharing = byName.value(area.name);
            sharing.removeOne(k);
            if (!sharing.isEmpty())
                add(FindingKind::DuplicateName, numbersOf(areas, sharing), {area.name},
                    u"The name %1 is also used by %2"_s.arg(area.name,
                                                            areasLabel(areas, sharing, false)));
        }

        if (QString reason = unknownNameReason(area.name); !reason.isEmpty())
            add(FindingKind::UnknownName, {}, {area.name}, std::move(reason));
    }

    QStringList missing;
    for (const QString &name : HotspotNames()) {
        // A misspelt name does not count as used, so one slip can give both an UnknownName finding
        // and a missing name.
        if (!byName.contains(name))
            missing << name;
    }
    // This finding belongs to no single area and carries number 0.
    if (!missing.isEmpty())
        findings.append({FindingKind::MissingNames, 0, {}, missing, missingReason(missing)});
    return findings;
}

QString AreaTip(const QList<MapFinding> &findings, int area)
{
    QStringList reasons;
    for (const MapFinding &finding : findings) {
        // Reasons keep the order of the findings, one to a line; an area without findings gets an
        // empty tip.
        if (finding.area == area)
            reasons << finding.reason;
    }
    return reasons.join(u'\n');
}

QString FindingCountText(qsizetype count)
{
    if (count == 0)
        return u"No findings"_s;
    return count == 1 ? u"1 finding"_s : u"%1 findings"_s.arg(count);
}

int AreaTakenAt(const QList<NamedArea> &areas, QPoint pixel)
{
    // The first match in list order wins where areas overlap. Unlike in insidesMeet the edges
    // count: a pixel at x = 10 between 0..10 and 10..20 goes to whichever is listed first, and an
    // area of zero width can still be hit.
    for (const NamedArea &area : areas) {
        const PixelCorners &c = area.corners;
        if (pixel.x() >= c.left() && pixel.x() <= c.right() && pixel.y() >= c.top() &&
            pixel.y() <= c.bottom())
            return area.number;
    }
    return 0;
}
