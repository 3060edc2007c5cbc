#pragma once

#include "pixelcorners.h"
#include "viewtransform.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

#include <array>
#include <optional>

// What a press, a drag or a key does to the areas on the picture, worked out in whole picture
// pixels. QtCore only, so that it tests without a display.

/// A part of a chosen area that a press can take: its inside, or one of its eight handles.
enum class Handle {
    None,
    Move,
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left
};

/// The areas under a widget position, best first: the smallest (fewest pixels) first, and of
/// equal ones the later. At a reduced zoom a widget pixel shows several picture pixels; an
/// area under any of them counts.
///
/// areas are pixel rectangles as PixelCorners::pixels gives them; the result holds their indexes.
QList<int> areasAt(const QList<QRect> &areas, QPointF widget, ViewTransform view);

/// The eight handles of an area around its shown outline, in widget pixels, in the order of
/// Handle from TopLeft. Measured in device pixels instead, side is the handles' side in them.
std::array<QRect, 8> handleRects(const QRect &pixels, ViewTransform view, int side = HandleSize);

/// What a press at a widget position takes of a chosen area: a handle, its inside, or none.
/// An area too small to show its handles apart is moved from inside and sized from the
/// halves of its handles outside it.
Handle handleAt(const QRect &pixels, QPointF widget, ViewTransform view, int side = HandleSize);

/// The pointer over a handle: the sizing arrows along its sides, or the moving cross.
Qt::CursorShape handleCursor(Handle handle);

/// The corners after the handle was dragged by delta picture pixels. Each side keeps the
/// number that holds it, so the stored corner order stays. A side stops at the opposite side
/// (an area may become zero wide, never negative), and inside the picture unless it already
/// lay outside, when it goes no further out.
PixelCorners resized(const PixelCorners &start, Handle handle, QPoint delta, QSize picture);

/// How far a set of areas can move by delta together: no area goes further outside the
/// picture than it already was.
QPoint allowedMove(const QList<QRect> &areas, QPoint delta, QSize picture);
PixelCorners moved(const PixelCorners &start, QPoint delta);

/// What an arrow key does to the chosen areas: moves them (Move), or moves their right or
/// bottom side (Alt); 1 picture pixel, 10 with Shift. Empty for any other key.
struct Nudge
{
    Handle handle = Handle::Move;
    QPoint delta;
    friend bool operator==(const Nudge &, const Nudge &) = default;
};
std::optional<Nudge> nudgeFor(int key, Qt::KeyboardModifiers modifiers);
