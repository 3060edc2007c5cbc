/*
 * Computes new corners for aligning, sizing, spacing and copying areas. Arrange checks the count
 * and hands the list to align, sameSize or distribute, which change their own copy and keep its
 * order. Each works on one axis at a time, so the same arithmetic serves x and y. Lengths and
 * edges are measured with low and high, while writes go to the stored corners, which preserves the
 * corner order. Sums are 64-bit and are clamped to int when stored.
 */
#include "arrange.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Sums of 60 corners and shifts between far-apart corners pass the int range.
using Wide = std::int64_t;

int clamped(Wide value)
{
    return int(
        std::clamp<Wide>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Rounds towards minus infinity, as the pixel grid does.
Wide floorDiv(Wide value, Wide divisor)
{
    // Division in C++ truncates towards zero: -3 / 2 gives -1, and since -1 * 2 is above -3 the
    // result becomes -2. This holds for positive divisors, which is what the callers pass.
    const Wide quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

enum class Axis { X, Y };

struct Side
{
    int *first;
    int *second;
};

// The pointers lead into c itself and must not outlive it. first is the corner stored first, which
// may be the larger one.
Side sideOf(PixelCorners &c, Axis axis)
{
    return axis == Axis::X ? Side{&c.x1, &c.x2} : Side{&c.y1, &c.y2};
}

Wide low(const PixelCorners &c, Axis axis)
{
    return axis == Axis::X ? c.left() : c.top();
}

Wide high(const PixelCorners &c, Axis axis)
{
    return axis == Axis::X ? c.right() : c.bottom();
}

// Each corner is clamped on its own, so an area pushed past the int range would lose size.
void shift(PixelCorners &c, Axis axis, Wide by)
{
    const Side side = sideOf(c, axis);
    *side.first = clamped(*side.first + by);
    *side.second = clamped(*side.second + by);
}

enum class Edge { Low, High, Centre };

QList<PixelCorners> align(QList<PixelCorners> areas, Axis axis, Edge edge)
{
    // The box around all areas is measured before the first one moves, as each move would change
    // it.
    Wide lowest = std::numeric_limits<Wide>::max();
    Wide highest = std::numeric_limits<Wide>::min();
    for (const PixelCorners &c : areas) {
        lowest = std::min(lowest, low(c, axis));
        highest = std::max(highest, high(c, axis));
    }
    for (PixelCorners &c : areas) {
        switch (edge) {
        case Edge::Low:
            shift(c, axis, lowest - low(c, axis));
            break;
        case Edge::High:
            shift(c, axis, highest - high(c, axis));
            break;
        case Edge::Centre: // centres compared doubled, to stay in whole numbers
            // In a box from 0 to 20, an area from 3 to 8 moves by floor((20 - 11) / 2) = 4 to
            // 7..12, its centre at 9.5 instead of 10.
            shift(c, axis, floorDiv(lowest + highest - low(c, axis) - high(c, axis), 2));
            break;
        }
    }
    return areas;
}

/// Moves the high side so the area is `size` long, whichever corner holds that side.
void resize(PixelCorners &c, Axis axis, Wide size)
{
    const Side side = sideOf(c, axis);
    // With first at 30, second at 10 and a size of 5, second is the low side and stays, and first
    // becomes 15.
    if (*side.first <= *side.second)
        *side.second = clamped(*side.first + size);
    else
        *side.first = clamped(*side.second + size);
}

QList<PixelCorners> sameSize(QList<PixelCorners> areas, bool width, bool height)
{
    // front() needs a list that is not empty, which the minimum count in Arrange ensures. The
    // first area is sized to itself and comes back equal.
    const PixelCorners first = areas.front();
    for (PixelCorners &c : areas) {
        if (width)
            resize(c, Axis::X, high(first, Axis::X) - low(first, Axis::X));
        if (height)
            resize(c, Axis::Y, high(first, Axis::Y) - low(first, Axis::Y));
    }
    return areas;
}

QList<PixelCorners> distribute(QList<PixelCorners> areas, Axis axis)
{
    // Indexes are sorted instead of the areas, so the result keeps the caller's order. Areas with
    // equal edges stay in the order given.
    QList<qsizetype> order(areas.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const PixelCorners &ca = areas[a];
        const PixelCorners &cb = areas[b];
        return low(ca, axis) != low(cb, axis) ? low(ca, axis) < low(cb, axis)
                                              : high(ca, axis) < high(cb, axis);
    });
    const PixelCorners &first = areas[order.front()];
    const PixelCorners &last = areas[order.back()];
    // What the span leaves after all lengths are taken off; negative when the areas do not fit.
    Wide free = high(last, axis) - low(first, axis);
    for (const PixelCorners &c : areas)
        free -= high(c, axis) - low(c, axis);
    // Arrange lets no fewer than three areas through, so the divisor is at least 2.
    const Wide gaps = areas.size() - 1;
    // Rounding down keeps the remainder between 0 and gaps - 1 even for negative space: -5 over 2
    // gaps gives -3 with remainder 1, so the gaps are -2 and -3.
    const Wide gap = floorDiv(free, gaps);
    const Wide remainder = free - gap * gaps;

    // Areas 0..10, 15..25 and 45..55 leave 25 free: gap 12, remainder 1. The second moves to
    // 23..33, and the third is placed at 33 + 12 = 45, where it already was. The last area stays
    // put this way because lengths and gaps add up to the span.
    Wide next = high(first, axis);
    for (qsizetype k = 1; k < order.size(); ++k) {
        PixelCorners &c = areas[order[k]];
        next += gap + (k <= remainder ? 1 : 0);
        shift(c, axis, next - low(c, axis));
        next = high(c, axis);
    }
    return areas;
}

} // namespace

QString ArrangeCommandName(ArrangeCommand command)
{
    switch (command) {
    case ArrangeCommand::AlignLeft:
        return u"Align Left"_s;
    case ArrangeCommand::AlignRight:
        return u"Align Right"_s;
    case ArrangeCommand::AlignTop:
        return u"Align Top"_s;
    case ArrangeCommand::AlignBottom:
        return u"Align Bottom"_s;
    case ArrangeCommand::AlignHorizontalCentres:
        return u"Align Horizontal Centres"_s;
    case ArrangeCommand::AlignVerticalCentres:
        return u"Align Vertical Centres"_s;
    case ArrangeCommand::SameWidth:
        return u"Same Width"_s;
    case ArrangeCommand::SameHeight:
        return u"Same Height"_s;
    case ArrangeCommand::SameSize:
        return u"Same Size"_s;
    case ArrangeCommand::DistributeHorizontally:
        return u"Distribute Horizontally"_s;
    case ArrangeCommand::DistributeVertically:
        return u"Distribute Vertically"_s;
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

int MinimumAreas(ArrangeCommand command)
{
    switch (command) {
    case ArrangeCommand::DistributeHorizontally:
    case ArrangeCommand::DistributeVertically:
        return 3;
    default:
        return 2;
    }
}

QList<PixelCorners> Arrange(ArrangeCommand command, const QList<PixelCorners> &areas)
{
    // This check also protects the helpers, which rely on a first area and on more than one gap.
    if (areas.size() < MinimumAreas(command))
        return areas;
    switch (command) {
    case ArrangeCommand::AlignLeft:
        return align(areas, Axis::X, Edge::Low);
    case ArrangeCommand::AlignRight:
        return align(areas, Axis::X, Edge::High);
    case ArrangeCommand::AlignTop:
        return align(areas, Axis::Y, Edge::Low);
    case ArrangeCommand::AlignBottom:
        return align(areas, Axis::Y, Edge::High);
    case ArrangeCommand::AlignHorizontalCentres:
        return align(areas, Axis::X, Edge::Centre);
    case ArrangeCommand::AlignVerticalCentres:
        return align(areas, Axis::Y, Edge::Centre);
    case ArrangeCommand::SameWidth:
        return sameSize(areas, true, false);
    case ArrangeCommand::SameHeight:
        return sameSize(areas, false, true);
    case ArrangeCommand::SameSize:
        return sameSize(areas, true, true);
    case ArrangeCommand::DistributeHorizontally:
        return distribute(areas, Axis::X);
    case ArrangeCommand::DistributeVertically:
        return distribute(areas, Axis::Y);
    }
    return areas;
}

QList<PixelCorners> Duplicated(const QList<PixelCorners> &areas)
{
    // Works on a copy; an area from 10 to 20 comes back as 18 to 28 on both axes.
    QList<PixelCorners> copies = areas;
    for (PixelCorners &c : copies) {
        shift(c, Axis::X, DuplicateOffset);
        shift(c, Axis::Y, DuplicateOffset);
    }
    return copies;
}
