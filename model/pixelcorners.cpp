#include "pixelcorners.h"

#include "mapdata.h"

#include <cmath>
#include <limits>

namespace {

int pixelOf(double value)
{
    if (std::isnan(value))
        return 0;
    const double floor = std::floor(value);
    if (floor >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (floor <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(floor);
}

} // namespace

PixelCorners WholeCorners(const std::array<double, 4> &corners)
{
    return {pixelOf(corners[Col::X1]), pixelOf(corners[Col::Y1]), pixelOf(corners[Col::X2]),
            pixelOf(corners[Col::Y2])};
}

PixelCorners RowCorners(int n)
{
    return WholeCorners(CornerNumbers(n).exact);
}

std::array<QString, 4> CornerTexts(const PixelCorners &corners)
{
    return {QString::number(corners.x1), QString::number(corners.y1), QString::number(corners.x2),
            QString::number(corners.y2)};
}
