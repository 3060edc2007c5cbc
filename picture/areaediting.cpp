/*
 * Turns pointer positions, drags and arrow keys into areas found, handles taken and new corners,
 * keeping no state between calls. Hits are tested on whole pixels: areasAt carries the pointer
 * into the picture, handleAt carries the area out to the widget. handleAt and the overlay's
 * painting share the squares of handleRects, whose order has to match the Handle enum. Sizing runs
 * through resized, resizeAxis and movedSide; moving a set takes two steps, allowedMove to cut the
 * delta and moved to apply it.
 */
#include "areaediting.h"

#include <algorithm>
#include <cmath>

QList<int> areasAt(const QList<QRect> &areas, QPointF widget, ViewTransform view)
{
    // Floor, not a plain cast, which rounds towards zero: -0.5 has to fall in pixel -1, not in
    // pixel 0.
    const QPoint at(int(std::floor(widget.x())), int(std::floor(widget.y())));
    const QRect under = view.toPicture(QRect(at, QSize(1, 1)));
    QList<int> found;
    for (int i = 0; i < areas.size(); ++i) {
        if (areas[i].intersects(under))
            found.append(i);
    }
    // In 64 bits, as 70000 by 70000 pixels is already more than an int holds.
    const auto size = [&areas](int i) { return qint64(areas[i].width()) * areas[i].height(); };
    // Equal sizes go by the higher index, so no two entries tie: sizes 100, 40 and 40 at indexes
    // 0, 1 and 2 come out as 2, 1, 0.
    std::stable_sort(found.begin(), found.end(),
                     [&](int a, int b) { return size(a) != size(b) ? size(a) < size(b) : a > b; });
    return found;
}

std::array<QRect, 8> handleRects(const QRect &pixels, ViewTransform view, int side)
{
    const QRect shown = view.toWidget(pixels);
    const int left = shown.left();
    const int right = shown.right();
    const int top = shown.top();
    const int bottom = shown.bottom();
    const int midX = left + (right - left) / 2;
    const int midY = top + (bottom - top) / 2;
    const auto square = [side](int x, int y) {
        return QRect(x - side / 2, y - side / 2, side, side);
    };
    return {square(left, top),     square(midX, top),    square(right, top),   square(right, midY),
            square(right, bottom), square(midX, bottom), square(left, bottom), square(left, midY)};
}

Handle handleAt(const QRect &pixels, QPointF widget, ViewTransform view, int side)
{
    const QPoint at(int(std::floor(widget.x())), int(std::floor(widget.y())));
    const QRect shown = view.toWidget(pixels);
    const bool inside = shown.contains(at);
    // From three handle widths up, gaps stay between the handles: with a side of 7 and 21 pixels
    // shown, the squares cover 0 to 3, 7 to 13 and 17 to 20 of the inside.
    const bool roomy = shown.width() >= 3 * side && shown.height() >= 3 * side;
    if (!roomy) {
        // The handles lie on each other: the side the pointer is beyond is the one it takes.
        if (inside)
            return Handle::Move;
        if (!shown.adjusted(-side / 2, -side / 2, side / 2, side / 2).contains(at))
            return Handle::None;
        const int column = at.x() < shown.left() ? 0 : at.x() > shown.right() ? 2 : 1;
        const int row = at.y() < shown.top() ? 0 : at.y() > shown.bottom() ? 2 : 1;
        static constexpr std::array<std::array<Handle, 3>, 3> around{{
            {Handle::TopLeft, Handle::Top, Handle::TopRight},
            {Handle::Left, Handle::Move, Handle::Right},
            {Handle::BottomLeft, Handle::Bottom, Handle::BottomRight},
        }};
        return around[row][column];
    }
    const std::array<QRect, 8> handles = handleRects(pixels, view, side);
    // Even indexes are corners and odd ones sides; added to TopLeft they give the Handle, so 3 is
    // Right.
    for (int i : {0, 2, 4, 6, 1, 3, 5, 7}) {
        if (handles[i].contains(at))
            return Handle(int(Handle::TopLeft) + i);
    }
    return inside ? Handle::Move : Handle::None;
}

Qt::CursorShape handleCursor(Handle handle)
{
    switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomRight:
        return Qt::SizeFDiagCursor;
    case Handle::TopRight:
    case Handle::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Handle::Left:
    case Handle::Right:
        return Qt::SizeHorCursor;
    case Handle::Top:
    case Handle::Bottom:
        return Qt::SizeVerCursor;
    case Handle::Move:
        return Qt::SizeAllCursor;
    case Handle::None:
        break;
    }
    return Qt::CrossCursor;
}

namespace {

/// One side moved by delta: no further than the opposite side, and no further outside the
/// picture's 0..last than it was.
int movedSide(int side, int delta, int opposite, bool lowSide, int last)
{
    const int low = lowSide ? std::min(side, 0) : opposite;
    const int high = lowSide ? opposite : std::max(side, last);
    const qint64 to = qint64(side) + delta;
    // Both bounds take in side itself, so a zero delta never shifts it. A low side at 5 facing 20
    // and moved by 30 stops at 20; one already at -4 and moved by -10 stays at -4.
    return int(std::clamp<qint64>(to, std::min(low, side), std::max(high, side)));
}

/// Moves the low or the high side of one axis, in whichever of the two numbers holds it.
void resizeAxis(int &a, int &b, int delta, bool lowSide, int last)
{
    // Of two equal numbers the first holds the low side.
    int &low = a <= b ? a : b;
    // Both picks use the same test, so they never name the same number. With x1 = 30 and x2 = 10
    // the left side lives in x2, and dragging it changes only x2.
    int &high = a <= b ? b : a;
    if (lowSide)
        low = movedSide(low, delta, high, true, last);
    else
        high = movedSide(high, delta, low, false, last);
}

} // namespace

PixelCorners resized(const PixelCorners &start, Handle handle, QPoint delta, QSize picture)
{
    PixelCorners c = start;
    const bool left =
        handle == Handle::TopLeft || handle == Handle::Left || handle == Handle::BottomLeft;
    const bool right =
        handle == Handle::TopRight || handle == Handle::Right || handle == Handle::BottomRight;
    const bool top =
        handle == Handle::TopLeft || handle == Handle::Top || handle == Handle::TopRight;
    const bool bottom =
        handle == Handle::BottomLeft || handle == Handle::Bottom || handle == Handle::BottomRight;
    // At most one of left and right is true, so left alone tells which side moves; Move and None
    // change nothing.
    if (left || right)
        resizeAxis(c.x1, c.x2, delta.x(), left, picture.width() - 1);
    if (top || bottom)
        resizeAxis(c.y1, c.y2, delta.y(), top, picture.height() - 1);
    return c;
}

QPoint allowedMove(const QList<QRect> &areas, QPoint delta, QSize picture)
{
    // In 64 bits: an area far outside the picture is as far from its edges as an int reaches.
    qint64 dx = delta.x();
    qint64 dy = delta.y();
    for (const QRect &r : areas) {
        // An area can only shorten the move, so the tightest one decides for the set: in a picture
        // 100 wide, right edges at 79 and 94 cut a dx of 30 to 20, then to 5. An area already past
        // the edge cuts it to 0.
        if (dx > 0)
            dx = std::min(dx, std::max<qint64>(0, qint64(picture.width()) - 1 - r.right()));
        else if (dx < 0)
            dx = std::max(dx, std::min<qint64>(0, -qint64(r.left())));
        if (dy > 0)
            dy = std::min(dy, std::max<qint64>(0, qint64(picture.height()) - 1 - r.bottom()));
        else if (dy < 0)
            dy = std::max(dy, std::min<qint64>(0, -qint64(r.top())));
    }
    return {int(dx), int(dy)};
}

// Nothing is limited here: the picture's edges hold only when delta has been through allowedMove.
PixelCorners moved(const PixelCorners &start, QPoint delta)
{
    return {start.x1 + delta.x(), start.y1 + delta.y(), start.x2 + delta.x(), start.y2 + delta.y()};
}

std::optional<Nudge> nudgeFor(int key, Qt::KeyboardModifiers modifiers)
{
    const int step = modifiers & Qt::ShiftModifier ? 10 : 1;
    QPoint delta;
    switch (key) {
    case Qt::Key_Left:
        delta = {-step, 0};
        break;
    case Qt::Key_Right:
        delta = {step, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -step};
        break;
    case Qt::Key_Down:
        delta = {0, step};
        break;
    default:
        return std::nullopt;
    }
    if (!(modifiers & Qt::AltModifier))
        return Nudge{Handle::Move, delta};
    // Alt+Left gives Right with a delta of -1, so the area shrinks from its right side.
    return Nudge{delta.x() != 0 ? Handle::Right : Handle::Bottom, delta};
}
