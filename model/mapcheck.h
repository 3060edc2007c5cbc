#pragma once

#include "pixelcorners.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The map as the skin's program will read it: what in it is likely a mistake. Nothing here
// refuses anything; the findings are shown beside the areas and counted.

/// One area as the check sees it: its number (its row), its corners and its hotspot name.
struct NamedArea
{
    int number = 0;
    PixelCorners corners;
    QString name;
};

/// Rows 1 to RectCount of Rects, at most MaxRects.
QList<NamedArea> TableAreas();

enum class FindingKind {
    Overlap,
    ZeroSize,
    OutsidePicture,
    DuplicateName,
    UnknownName,
    MissingNames,
};

struct MapFinding
{
    FindingKind kind = FindingKind::Overlap;
    /// The area the finding is about; 0 for the map as a whole (MissingNames).
    int area = 0;
    /// The other areas it names: those overlapped, or those with the same name.
    QList<int> others;
    /// The hotspot names concerned: the area's own, or the ones no area has.
    QStringList names;
    /// Short English, fit for a tooltip: "Overlaps area 3 (play)".
    QString reason;

    bool operator==(const MapFinding &) const = default;
};

/// Every finding, ordered by area and then by kind, the map's own last. An area gets at most
/// one finding of each kind, so two areas that overlap make one finding on each, since both
/// rows are marked. Areas overlap when their insides meet; areas that only share an edge, as
/// Distribute with no gap leaves them, do not. An empty name is a finding of its own ("Has no
/// hotspot name") and is not counted as shared. With an empty picture size nothing is
/// reported as outside, the picture being unknown.
QList<MapFinding> CheckMap(const QList<NamedArea> &areas, QSize picture);

/// The reasons for one area, one per line, for its row's tooltip; empty when there are none.
QString AreaTip(const QList<MapFinding> &findings, int area);

/// "No findings", "1 finding", "5 findings".
QString FindingCountText(qsizetype count);

/// The area the skin's program takes for a press on a picture pixel: the first in the list
/// whose box holds it, both corners' pixels included, whatever their order; 0 for none. A
/// zero-wide area still holds the pixels of its line.
int AreaTakenAt(const QList<NamedArea> &areas, QPoint pixel);
