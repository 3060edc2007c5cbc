/*
 * Converts an area's corners between stored texts, floating-point numbers and whole pixels.
 * RowCorners reads a table row through CornerNumbers and WholeCorners, and WriteCorners stores
 * edited corners back through CornerTexts.
 */
#include "pixelcorners.h"

#include "mapdata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int pixelOf(double value)
{
    if (std::isnan(value))
        return 0;
    const double nearest = std::round(value);
    // The limits are tested before the cast, because casting a double outside the int range is
    // undefined behaviour.
    if (nearest >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (nearest <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(nearest);
}

} // namespace

PixelCorners WholeCorners(const std::array<double, 4> &corners)
{
    return {pixelOf(corners[Col::X1]), pixelOf(corners[Col::Y1]), pixelOf(corners[Col::X2]),
            pixelOf(corners[Col::Y2])};
}

PixelCorners RowCorners(int n)
{
    // In single precision, as the outline is drawn: what an edit moves is what shows.
    const auto &single = CornerNumbers(n).single;
    return WholeCorners({single[0], single[1], single[2], single[3]});
}

QRect PixelCorners::pixels() const
{
    // A QRect made from two points includes both, so corners at x 10 and 20 give a rectangle 11
    // pixels wide, one more than the area's own width of 10.
    return {QPoint(left(), top()), QPoint(right(), bottom())};
}

void WriteCorners(std::array<QString, RectColumns> &row, const PixelCorners &corners)
{
    // An edit never takes a corner past the bound that every reading road keeps.
    const auto bounded = [](int corner) { return std::clamp(corner, -MaxCorner, MaxCorner); };
    const std::array<QString, 4> texts = CornerTexts(
        {bounded(corners.x1), bounded(corners.y1), bounded(corners.x2), bounded(corners.y2)});
    // Just the four corner cells are overwritten.
    std::copy(texts.begin(), texts.end(), row.begin() + Col::X1);
}

std::array<QString, 4> CornerTexts(const PixelCorners &corners)
{
    return {QString::number(corners.x1), QString::number(corners.y1), QString::number(corners.x2),
            QString::number(corners.y2)};
}
