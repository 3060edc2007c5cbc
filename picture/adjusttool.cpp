/*
 * Lets the pointer and the keys choose, move, resize and delete areas on the picture. A drag
 * begins in press, follows the pointer in move and closes through finish, or is given up with
 * Escape; dragging is None whenever no drag is under way. Each step of a drag is worked out from
 * the corners saved at the press and the whole distance since, so rounding does not add up. The
 * document stores the corners and the undo steps, with beginDrag called ahead of any dragCorners
 * or dragBack. Areas are numbered from 1, while the indices that areasAt returns start at 0.
 */
#include "adjusttool.h"

#include "mapdata.h"
#include "mapdocument.h"
#include "picturebox.h"
#include "picturehost.h"

#include <QKeyEvent>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int RunPause = 500; // ms between nudges that undo as one

QPoint pixelOf(QPointF picture)
{
    // Rounds down rather than towards zero: -0.5 is pixel -1. A plain cast would give 0 and make
    // pixel 0 twice as wide.
    return {int(std::floor(picture.x())), int(std::floor(picture.y()))};
}

} // namespace

PixelCorners AdjustTool::cornersOf(int area)
{
    return RowCorners(area);
}

QList<QRect> AdjustTool::allPixels()
{
    QList<QRect> pixels;
    // The count is held to MaxRects so that no row past the table is read. Area n lands at index n
    // - 1, which is why 1 is added to the results of areasAt.
    for (int area = 1; area <= std::min<int>(RectCount, MaxRects); ++area)
        pixels.append(cornersOf(area).pixels());
    return pixels;
}

std::pair<int, Handle> AdjustTool::chosenHandleAt(QPoint device) const
{
    const QList<int> &chosen = host.document().chosen();
    const PictureBox *picture = &host.surface();
    // Goes from the back of the chosen list, so where handles overlap the area added last wins.
    // Area 0 with Handle::None means no handle was hit.
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
        const Handle handle = handleAt(cornersOf(*it).pixels(), QPointF(device),
                                       picture->deviceZoom(), picture->handleSide());
        if (handle != Handle::None)
            return {*it, handle};
    }
    return {0, Handle::None};
}

Qt::CursorShape AdjustTool::cursorAt(QPoint device) const
{
    // The shape stays that of the handle held, even when the pointer runs off it.
    if (dragging != Handle::None)
        return handleCursor(dragging);
    return handleCursor(chosenHandleAt(device).second);
}

void AdjustTool::chooseNextUnder(const QList<int> &under)
{
    if (under.isEmpty())
        return;
    MapDocument &document = host.document();
    // The next one under the pointer after the one chosen, round again after the last.
    const QList<int> &chosen = document.chosen();
    // at is -1 unless exactly one area is chosen and lies under the pointer, and the step then
    // begins at the first. With under {4,2,0} and area 3 chosen, at is 1 and area 1 comes next;
    // after that it wraps round to area 5.
    const qsizetype at = chosen.size() == 1 ? under.indexOf(chosen.front() - 1) : -1;
    document.setChosen({under[(at + 1) % under.size()] + 1});
    tellOverlaps(under.size());
}

void AdjustTool::tellOverlaps(qsizetype under)
{
    if (under > 1)
        host.showStatus(
            u"%1 areas lie under the pointer: press again to choose the next."_s.arg(under));
}

void AdjustTool::toggleChosen(const QList<int> &under)
{
    if (under.isEmpty())
        return;
    MapDocument &document = host.document();
    QList<int> chosen = document.chosen();
    const int area = under.front() + 1;
    // removeOne tells whether the area was there, so one call both tests and removes. A newly
    // added area goes to the back, where chosenHandleAt looks first.
    if (!chosen.removeOne(area))
        chosen.append(area);
    document.setChosen(chosen);
}

void AdjustTool::press(const PointerEvent &event)
{
    // A second press during a drag is ignored, or it would overwrite the corners the drag started
    // from.
    if (event.button != 1 || dragging != Handle::None)
        return;
    MapDocument &document = host.document();
    const QList<int> under =
        areasAt(allPixels(), QPointF(event.device), host.surface().deviceZoom());
    const bool ctrl = event.shift & 2;
    const bool alt = event.shift & 4;
    // Alt is tested first and wins when Ctrl is held as well. Neither starts a drag.
    if (alt) {
        chooseNextUnder(under);
        return;
    }
    if (ctrl) {
        toggleChosen(under);
        return;
    }

    steppable.clear();
    const auto [handleArea, handle] = chosenHandleAt(event.device);
    // A resize handle takes its own area alone, even when several are chosen; Move goes to the
    // other branch and takes all the chosen ones.
    if (handle != Handle::None && handle != Handle::Move) {
        dragging = handle;
        draggedArea = handleArea;
        startCorners = {{handleArea, cornersOf(handleArea)}};
    } else {
        // A chosen area hit by its Move handle goes before the first area under the pointer, so it
        // can be dragged even where another overlaps it.
        int area = handle == Handle::Move ? handleArea : 0;
        if (area == 0 && !under.isEmpty())
            area = under.front() + 1;
        if (area == 0) {
            document.setChosen({});
            return;
        }
        // Pressing an area already chosen keeps the choice, so that several can be dragged
        // together. Stepping to the next one waits for release, when it is known whether this was
        // a drag.
        if (!document.chosen().contains(area))
            document.setChosen({area});
        else if (handle == Handle::Move && document.chosen().size() == 1)
            steppable = under;
        tellOverlaps(under.size());
        dragging = Handle::Move;
        // Filled after setChosen, so that it holds the areas chosen by this very press.
        startCorners.clear();
        for (int chosen : document.chosen())
            startCorners.append({chosen, cornersOf(chosen)});
    }
    document.beginDrag();
    pressedPixel = pixelOf(event.picture);
    lastDelta = {};
    pointerMoved = false;
}

void AdjustTool::move(const PointerEvent &event)
{
    if (dragging == Handle::None) {
        // Setting the same shape again still tells the platform, on every move.
        if (const Qt::CursorShape shape = cursorAt(event.device);
            shape != host.surface().cursor().shape())
            host.surface().setCursor(shape);
        return;
    }
    const QPoint delta = pixelOf(event.picture) - pressedPixel;
    // Once true it stays true: a pointer that wanders off and comes back does not count as a
    // click.
    pointerMoved = pointerMoved || !delta.isNull();
    dragTo(delta);
}

void AdjustTool::dragTo(QPoint delta)
{
    const QSize picture = host.surface().picture().size();
    if (dragging == Handle::Move) {
        QList<QRect> pixels;
        for (const auto &[area, corners] : std::as_const(startCorners))
            pixels.append(corners.pixels());
        // One distance is found for all the areas together, so they keep their places relative to
        // each other.
        delta = allowedMove(pixels, delta, picture);
    }
    // Compared after allowedMove, so pointer movement that leaves the permitted distance unchanged
    // writes nothing.
    if (delta == lastDelta)
        return;
    lastDelta = delta;
    if (delta.isNull()) {
        // Back where it started: the areas keep their texts as they were.
        QList<int> areas;
        for (const auto &[area, corners] : std::as_const(startCorners))
            areas.append(area);
        host.document().dragBack(areas);
        return;
    }
    QList<std::pair<int, PixelCorners>> edited;
    for (const auto &[area, corners] : std::as_const(startCorners)) {
        const PixelCorners to = dragging == Handle::Move
                                    ? moved(corners, delta)
                                    : resized(corners, dragging, delta, picture);
        edited.append({area, to});
    }
    host.document().dragCorners(edited);
}

void AdjustTool::release(const PointerEvent &event)
{
    if (event.button != 1)
        return;
    // Let go where it was pressed, a press on the one chosen area takes the next one under it.
    const QList<int> under = dragging != Handle::None && !pointerMoved ? steppable : QList<int>();
    // Has to follow the copy of steppable above, since finish clears that list. The drag is also
    // closed before the choice changes.
    finish();
    chooseNextUnder(under);
}

void AdjustTool::keyComing(const QKeyEvent *event)
{
    // A modifier alone belongs to a press or a key still to come; Escape gives the drag up.
    static constexpr std::array kept{Qt::Key_Escape,  Qt::Key_Shift,  Qt::Key_Control,
                                     Qt::Key_Alt,     Qt::Key_AltGr,  Qt::Key_Meta,
                                     Qt::Key_Super_L, Qt::Key_Super_R};
    // While a drag runs, key takes nothing but Escape, so the drag must end before another key can
    // do its work.
    if (dragging != Handle::None && std::find(kept.begin(), kept.end(), event->key()) == kept.end())
        finish();
}

void AdjustTool::finish()
{
    steppable.clear();
    if (dragging == Handle::None)
        return;
    const bool moving = dragging == Handle::Move;
    dragging = Handle::None;
    // With no distance left there is nothing to undo, so no step is made; dragTo has already put
    // back areas that returned to their start.
    if (lastDelta.isNull())
        return;
    host.document().endDrag(moving ? u"Move Areas"_s : u"Resize Area"_s);
}

bool AdjustTool::key(QKeyEvent *event)
{
    MapDocument &document = host.document();
    if (event->key() == Qt::Key_Escape) {
        if (dragging != Handle::None) {
            // The drag is given up: the areas go back to where it began.
            dragging = Handle::None;
            document.giveUpDrag();
        } else {
            document.setChosen({});
        }
        return true;
    }
    // False leaves the key unused; only Escape acts during a drag.
    if (dragging != Handle::None)
        return false;
    if (event->key() == Qt::Key_Delete) {
        document.deleteAreas(document.chosen());
        return true;
    }
    const std::optional<Nudge> step = nudgeFor(event->key(), event->modifiers());
    if (!step || document.chosen().isEmpty())
        return false;
    nudge(*step, event->isAutoRepeat());
    return true;
}

void AdjustTool::nudge(const Nudge &step, bool held)
{
    MapDocument &document = host.document();
    const QSize picture = host.surface().picture().size();
    QList<std::pair<int, PixelCorners>> edited;
    QList<QRect> pixels;
    for (int area : document.chosen())
        pixels.append(cornersOf(area).pixels());
    // As in a drag, one distance serves all the chosen areas when they move.
    const QPoint delta =
        step.handle == Handle::Move ? allowedMove(pixels, step.delta, picture) : step.delta;
    for (int area : document.chosen()) {
        const PixelCorners from = cornersOf(area);
        const PixelCorners to = step.handle == Handle::Move
                                    ? moved(from, delta)
                                    : resized(from, step.handle, delta, picture);
        if (to != from)
            edited.append({area, to});
    }
    // When no area can change, the current run and its clock stay as they are.
    if (edited.isEmpty())
        return;

    // The clock restarts at each nudge: presses at 0, 400 and 800 ms undo as one, and one at 1400
    // starts a new run. A changed undo index means something else was done or undone in between,
    // which also ends the run.
    const bool continues = (held || (sinceNudge.isValid() && sinceNudge.elapsed() < RunPause)) &&
                           nudgeIndex == document.undoStack()->index();
    // A run that moves and resizes is still one step, named for both.
    const bool moves = step.handle == Handle::Move;
    // A new run drops what the old one did, so its name tells only its own kinds of change.
    runMoves = (continues && runMoves) || moves;
    runResizes = (continues && runResizes) || !moves;
    const QString areas = document.chosen().size() == 1 ? u"Area"_s : u"Areas"_s;
    const QString name = !runResizes ? u"Move Areas"_s
                         : runMoves  ? u"Move and Resize "_s + areas
                                     : u"Resize "_s + areas;
    document.nudge(edited, name,
                   continues ? MapDocument::Step::ContinuesRun : MapDocument::Step::StartsRun);
    sinceNudge.start();
    // Read after the nudge, which may itself move the index; an earlier value could keep the next
    // nudge from joining the run.
    nudgeIndex = document.undoStack()->index();
}
