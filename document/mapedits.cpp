// The named edits of the map document: the only code that writes the area table and the map
// record. Each records its own undo step and writes the code pane anew, only when it changed
// the map, so text typed into the pane stays through an edit that changes nothing.

#include "mapdocument.h"

#include "mapdata.h"

#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The areas' corners and texts differ from those recorded in before.
bool AreasChanged(const MapRecord &before)
{
    // The present map is recorded with before's own code, so text typed into the pane since then
    // does not count as a change.
    return !MapRecord::current(before.code).sameMap(before);
}

} // namespace

// The first half of a new map; newMap() completes it with the author and the code. The count drops
// to 0 before areasEdited(), so that the call finds no areas left.
void MapDocument::newPicture(const QString &path, const QString &title)
{
    RectCount = 0;
    codeText->clear();
    areasEdited();
    MapInfo[0] = path;
    MapInfo[1] = title;
}

void MapDocument::newMap(const QString &author)
{
    MapInfo[2] = author;
    rebuildCode();
    opened();
}

void MapDocument::openSkinCode(const QString &file, const QString &author,
                               const QList<std::array<QString, RectColumns>> &rows,
                               std::int32_t color)
{
    MapInfo[2] = author;
    // The list counts from 0 and the table from 1, so three rows fill areas 1 to 3.
    for (qsizetype i = 0; i < rows.size(); ++i)
        Rects[i + 1] = rows[i];
    RectCount = std::uint8_t(rows.size());
    if (RectCount > 0)
        RectColor = color;
    rebuildCode();
    opened(file);
}

void MapDocument::beginBand(std::int32_t color)
{
    colorBeforeBand = RectColor;
    RectColor = color;
}

void MapDocument::giveUpBand()
{
    RectColor = colorBeforeBand;
}

bool MapDocument::beginArea(const std::array<QString, 4> &corners)
{
    newAreaBefore = record();
    // The band has already changed the colour, so the colour from before it goes into the record;
    // undoing the new area then takes back both.
    newAreaBefore.rectColor = colorBeforeBand;
    // A refusal leaves the count one past the limit until refuseArea() sets it back to MaxRects.
    if (++RectCount > MaxRects)
        return false;
    auto &row = Rects[RectCount];
    for (int k = Col::X1; k <= Col::Y2; ++k)
        row[k] = corners[k];
    // There is no undo step yet: nameArea() makes it, or giveUpArea() takes the row away again.
    areasEdited();
    return true;
}

void MapDocument::refuseArea()
{
    RectCount = MaxRects;
}

void MapDocument::nameArea(const AreaTexts &texts)
{
    for (const auto &[column, text] : texts)
        Rects[RectCount][column] = text;
    rebuildCode();
    commit(u"New Area"_s, newAreaBefore);
}

void MapDocument::giveUpArea()
{
    // The row must be cleared while RectCount still points at it, so the count goes down
    // afterwards.
    for (int column : {Col::X1, Col::Y1, Col::X2, Col::Y2})
        Rects[RectCount][column].clear();
    --RectCount;
    // The outline given up goes at once, not at the next redraw.
    areasEdited();
}

void MapDocument::renameArea(int area, const AreaTexts &texts)
{
    const MapRecord before = record();
    for (const auto &[column, text] : texts)
        Rects[area][column] = text;
    if (!AreasChanged(before))
        return;
    rebuildCode();
    commit(u"Rename Area"_s, before);
}

void MapDocument::beginDrag()
{
    dragBefore = record();
}

void MapDocument::dragCorners(const Corners &corners)
{
    setCorners(corners);
}

// Puts just the listed areas back where the drag found them, whereas giveUpDrag() restores the
// whole record. The record is kept, so the drag can go on.
void MapDocument::dragBack(const QList<int> &areas)
{
    for (int area : areas)
        Rects[area] = dragBefore.rects[area];
    areasEdited();
}

void MapDocument::giveUpDrag()
{
    restore(dragBefore);
}

void MapDocument::endDrag(const QString &name)
{
    if (!AreasChanged(dragBefore))
        return;
    rebuildCode();
    commit(name, dragBefore);
}

void MapDocument::nudge(const Corners &corners, const QString &name, Step step)
{
    const MapRecord start = record();
    setCorners(corners);
    rebuildCode();
    commit(name, start, step);
}

void MapDocument::arrange(const QString &name, const Corners &corners)
{
    const MapRecord before = record();
    for (const auto &[area, whole] : corners)
        WriteCorners(Rects[area], whole);
    rebuildCode();
    commit(name, before);
}

bool MapDocument::addAreas(const QList<std::array<QString, RectColumns>> &rows, const QString &name)
{
    // All rows or none: with room for three more areas, four rows are refused before the table is
    // touched.
    if (RectCount + rows.size() > MaxRects)
        return false;
    const MapRecord before = record();
    QList<int> added;
    for (const auto &row : rows) {
        Rects[++RectCount] = row;
        // With five areas in the table, two rows become areas 6 and 7, and these are then chosen.
        added.append(RectCount);
    }
    setChosen(added);
    rebuildCode();
    commit(name, before);
    return true;
}

void MapDocument::beginAlignment()
{
    alignmentBefore = record();
    for (int r = 0; r <= RectCount; ++r)
        for (int k = Col::X1; k <= Col::Y2; ++k)
            SavedRects[r][k] = Rects[r][k];
}

// Area 0 stands for the whole table: with column X1 and value 10 it sets the X1 of areas 1 to
// RectCount to 10, while area 3 changes that row alone.
void MapDocument::alignCorner(int area, int column, int value)
{
    const QString number = QString::number(value);
    if (area != 0) {
        Rects[area][column] = number;
        return;
    }
    for (int n = 1; n <= RectCount; ++n)
        Rects[n][column] = number;
}

void MapDocument::endAlignment(bool cancel)
{
    bool moved = false;
    for (int r = 0; r <= RectCount; ++r)
        for (int k = Col::X1; k <= Col::Y2; ++k)
            moved = moved || Rects[r][k] != SavedRects[r][k];
    if (!moved)
        return;
    if (cancel) {
        for (int r = 0; r <= RectCount; ++r)
            for (int k = Col::X1; k <= Col::Y2; ++k)
                Rects[r][k] = SavedRects[r][k];
        // The preview still shows the abandoned positions.
        areasEdited();
    }
    // After a cancel the code is written from the corners just put back, and no undo step is made.
    rebuildCode();
    if (!cancel)
        commit(u"Alignment"_s, alignmentBefore);
}
