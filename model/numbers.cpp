/*
 * Turns floating-point values into clamped whole numbers and into plain decimal text, both
 * NumberText overloads sharing one template.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // default rounding mode is to nearest, ties even
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined: 3e9 gives 2147483647.
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

namespace {

template <class Real> QString shortestFixed(Real value)
{
    if (value == 0) // also folds -0 into "0"
        return QStringLiteral("0");
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QString NumberText(double value)
{
    return shortestFixed(value);
}

QString NumberText(float value)
{
    return shortestFixed(value);
}
