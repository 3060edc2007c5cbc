/*
 * Changes the map held in the program-wide Rects, RectCount, RectColor and MapInfo together with
 * its code text. An edit such as deleteAreas() takes record() first, changes the globals, rewrites
 * the text and then calls commit(), which pushes both whole maps as one undo step. Undo and redo
 * go through restore(). Both paths end in changed(), which trims the chosen areas, updates the
 * recovery file and signals the followers.
 */
#include "mapdocument.h"

#include "mapdata.h"
#include "skincode.h"

#include <QDateTime>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// One change of the map, kept as the whole map before and after it.
class MapChange : public QUndoCommand
{
public:
    MapChange(MapDocument *document, const QString &name, MapRecord before, MapRecord after,
              MapDocument::Step step)
        : QUndoCommand(name), document(document), before(std::move(before)),
          after(std::move(after)), step(step)
    {}

    // QUndoStack calls mergeWith() only for equal ids other than -1, so an Own step stays apart.
    int id() const override { return step == MapDocument::Step::Own ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const MapChange *>(other);
        if (next->step != MapDocument::Step::ContinuesRun)
            return false;
        // The run's name covers all its steps so far.
        setText(next->text());
        // Only the end moves on; before stays at the run's start, so a corner nudged from 10 to 11
        // to 12 undoes straight to 10.
        after = next->after;
        return true;
    }

    void undo() override { document->restore(before); }
    void redo() override
    {
        // Pushed once the change is made: only a later redo has anything to put back.
        if (done)
            document->restore(after);
        done = true;
    }

private:
    MapDocument *document;
    MapRecord before;
    MapRecord after;
    MapDocument::Step step;
    bool done = false;
};

/// The areas in 1..count, in order, each once.
QList<int> areasIn(QList<int> areas, int count)
{
    // With a count of 3, {5, 2, 0, 2, 1} becomes {1, 2}. Sorting comes first because unique()
    // drops only neighbouring duplicates.
    areas.removeIf([count](int area) { return area < 1 || area > count; });
    std::sort(areas.begin(), areas.end());
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    return areas;
}

} // namespace

MapDocument::MapDocument(QTextDocument *code, QObject *parent)
    : QObject(parent), codeText(code), history(new QUndoStack(this)), typingPause(new QTimer(this))
{
    typingPause->setSingleShot(true);
    typingPause->setInterval(1000);
    connect(typingPause, &QTimer::timeout, this, &MapDocument::keepRecovery);
    // The author may type in the pane: that is unsaved work too, kept once typing pauses.
    connect(codeText, &QTextDocument::contentsChanged, this, [this] {
        emit savedStateChanged();
        typingPause->start();
    });
}

MapRecord MapDocument::record() const
{
    return MapRecord::current(codeText->toRawText());
}

bool MapDocument::hasUnsavedChanges() const
{
    // Compared afresh rather than flagged, so undoing back to the saved map counts as saved again.
    return !record().sameMap(savedMap);
}

void MapDocument::rebuildCode()
{
    codeText->setPlainText(HeaderLines() + ImageLine() + AreaLines());
}

void MapDocument::setCodeText(const QString &text)
{
    // setPlainText() replaces the whole document and emits contentsChanged even for equal text.
    if (codeText->toRawText() != text)
        codeText->setPlainText(text);
}

void MapDocument::areasEdited()
{
    setChosen(chosenAreas);
    emit areasChanged();
}

void MapDocument::commit(const QString &name, const MapRecord &before, Step step)
{
    // The caller must record before ahead of its edit, since this takes the map as it stands now.
    MapRecord after = record();
    if (after == before)
        return;
    history->push(new MapChange(this, name, before, std::move(after), step));
    changed();
}

void MapDocument::setCorners(const Corners &corners)
{
    for (const auto &[area, whole] : corners) {
        // RectCount can stand one over MaxRects while an area is being refused, so both limits
        // apply.
        if (area >= 1 && area <= std::min<int>(RectCount, MaxRects))
            WriteCorners(Rects[area], whole);
    }
    areasEdited();
}

void MapDocument::restore(const MapRecord &map)
{
    Rects = map.rects;
    RectCount = map.rectCount;
    RectColor = map.rectColor;
    MapInfo = map.mapInfo;
    setCodeText(map.code);
    changed();
}

void MapDocument::opened(const QString &file)
{
    history->clear();
    // The new map and its text must be in place by now, as they become the saved state.
    savedMap = record();
    savedFile = file;
    typingPause->stop();
    RemoveRecovery(RecoveryFolder());
    setChosen({});
    emit savedStateChanged();
    emit areasChanged();
}

void MapDocument::recovered(const MapRecord &map)
{
    history->clear();
    // Against an empty saved record the recovered map counts as unsaved, so restore() writes its
    // recovery file again.
    savedMap = MapRecord();
    savedFile.clear();
    setChosen({});
    restore(map);
}

void MapDocument::saved(const QString &file)
{
    savedMap = record();
    savedFile = file;
    changed();
}

void MapDocument::changed()
{
    // Drops chosen numbers beyond a count that shrank.
    setChosen(chosenAreas);
    emit savedStateChanged();
    keepRecovery();
    emit areasChanged();
}

void MapDocument::keepRecovery()
{
    // The timer may be running from a text change the edit itself made; this call already covers
    // it.
    typingPause->stop();
    if (!hasUnsavedChanges()) {
        RemoveRecovery(RecoveryFolder());
        return;
    }
    QString error;
    // A failed write keeps the last good file; the next change tries again.
    const bool kept =
        WriteRecovery({record(), QDateTime::currentDateTimeUtc()}, RecoveryFolder(), error);
    emit recoveryWritten(kept, error);
}

void MapDocument::deleteAreas(QList<int> rows)
{
    rows = areasIn(std::move(rows), RectCount);
    if (rows.isEmpty())
        return;

    const MapRecord before = record();
    int kept = 0;
    // With five areas and rows {2, 4}, areas 3 and 5 move to 2 and 3, rows 4 and 5 are cleared and
    // the count becomes 3. kept never passes row, so no area is overwritten before it is copied.
    for (int row = 1; row <= RectCount; ++row) {
        if (!std::binary_search(rows.cbegin(), rows.cend(), row))
            Rects[++kept] = Rects[row];
    }
    for (int row = kept + 1; row <= RectCount; ++row)
        Rects[row] = {};
    RectCount = std::uint8_t(kept);
    setChosen({});
    rebuildCode();
    commit(rows.size() == 1 ? u"Delete Area"_s : u"Delete Areas"_s, before);
}

void MapDocument::check(QSize pictureSize)
{
    picture = pictureSize;
    found = CheckMap(TableAreas(), picture);
    ++checks;
}

void MapDocument::setChosen(QList<int> areas)
{
    areas = areasIn(std::move(areas), std::min<int>(RectCount, MaxRects));
    // Not QList's ==: Qt 6.4 hands two empty lists to memcmp, one of them with no data at all.
    if (std::equal(areas.cbegin(), areas.cend(), chosenAreas.cbegin(), chosenAreas.cend()))
        return;
    chosenAreas = std::move(areas);
    emit chosenChanged();
}
