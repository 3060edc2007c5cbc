#pragma once

#include "areaediting.h"
#include "picturetool.h"
#include "recovery.h"

#include <QElapsedTimer>
#include <QList>

/// Adjusts areas where they are: a press chooses an area (Ctrl adds or removes one; a second
/// press on the chosen area, or Alt+press, steps through those under the pointer), a drag
/// moves the chosen areas or one area's handle, the arrow keys nudge them, Delete removes
/// them and Escape lets them go. Each gesture, and each run of quick nudges, is one undo step.
class AdjustTool : public PictureTool
{
    Q_OBJECT
public:
    using PictureTool::PictureTool;

    void press(const PointerEvent &event) override;
    void move(const PointerEvent &event) override;
    void release(const PointerEvent &event) override;
    bool key(QKeyEvent *event) override;
    void finish() override;
    bool busy() const override { return dragging != Handle::None; }
    /// A key is on its way to the window's commands: a drag under way ends first, as its
    /// release would, so that the command works on the map the history holds.
    void keyComing(const QKeyEvent *event);

    /// The pointer's shape over a widget position: a handle's arrows, the moving cross over
    /// a chosen area, or the picture's own.
    Qt::CursorShape cursorAt(QPoint device) const;

private:
    /// Each area's corners as drawn, in whole picture pixels.
    static PixelCorners cornersOf(int area);
    static QList<QRect> allPixels();
    /// The chosen area and its handle under a widget position, the later chosen first.
    std::pair<int, Handle> chosenHandleAt(QPoint device) const;
    /// A second press or Alt+press: the next of the areas under the pointer (indexes,
    /// smallest first) is chosen.
    void chooseNextUnder(const QList<int> &under);
    /// Where several areas lie under the pointer, the status strip says how to reach the next.
    void tellOverlaps(qsizetype under);
    /// Ctrl+press: the area under the pointer joins the choice or leaves it.
    void toggleChosen(const QList<int> &under);
    void dragTo(QPoint delta);
    void nudge(const Nudge &nudge, bool held);

    Handle dragging = Handle::None;
    int draggedArea = 0; // when a handle is dragged
    QPoint pressedPixel;
    QPoint lastDelta;
    QList<std::pair<int, PixelCorners>> startCorners;
    bool pointerMoved = false; // off the pressed pixel, since the press
    QList<int> steppable;      // under a press on the one chosen area: its release steps on

    QElapsedTimer sinceNudge;
    int nudgeIndex = -1;   // the history's index after the last nudge
    bool runMoves = false; // what the run of nudges so far did
    bool runResizes = false;
};
