#include "viewtransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// Floor and ceiling of a / b for b > 0, in 64 bits, so that no picture size overflows.
qint64 floorDiv(qint64 a, qint64 b)
{
    // Plain division truncates towards zero; -7 / 2 must give -4 here, not -3.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

// A quarter of the int range either way: the width of any rect between two clamped positions,
// and that width with a margin, stays an int.
int clampInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min() / 4,
                                  std::numeric_limits<int>::max() / 4));
}

ViewTransform reduced(qint64 num, qint64 den)
{
    const qint64 d = std::gcd(num, den);
    return {int(num / d), int(den / d)};
}

// A ratio as a fraction with a small denominator: screens are scaled in steps such as 1/4 or 1/8.
std::pair<qint64, qint64> fraction(double ratio)
{
    constexpr qint64 Finest = 120;
    // The smallest denominator that fits wins, so 1.25 gives 5/4.
    for (qint64 den = 1; den < Finest; ++den) {
        const double num = std::round(ratio * double(den));
        if (std::abs(ratio * double(den) - num) < 1e-6)
            return {qint64(num), den};
    }
    return {std::max<qint64>(1, qint64(std::round(ratio * Finest))), Finest};
}

} // namespace

ViewTransform deviceView(ViewTransform step, double ratio)
{
    const auto [p, q] = fraction(ratio);
    const qint64 num = qint64(step.numerator()) * p;
    const qint64 den = qint64(step.denominator()) * q;
    if (q == 1 || step.numerator() < step.denominator())
        return reduced(num, den);
    // Enlarged on a fractional ratio, each picture pixel gets a whole number of device pixels:
    // step 3 at 1.25 is 3.75, rounded to 4.
    return {int((2 * num + den) / (2 * den)), 1};
}

ViewTransform widgetView(ViewTransform step, double ratio)
{
    const auto [p, q] = fraction(ratio);
    const ViewTransform device = deviceView(step, ratio);
    // Dividing by the ratio returns to widget units: 4 device pixels at 5/4 are 16/5.
    return reduced(qint64(device.numerator()) * q, qint64(device.denominator()) * p);
}

int ViewTransform::edge(int p) const
{
    if (den == 1) // most steps: no division on the painting's paths
        return clampInt(qint64(p) * num);
    return clampInt(ceilDiv(qint64(p) * num, den));
}

QSize ViewTransform::toWidget(QSize picture) const
{
    return {edge(picture.width()), edge(picture.height())};
}

QRect ViewTransform::toWidget(const QRect &picture) const
{
    if (picture.isEmpty())
        return {};
    // The widget pixel before the next picture pixel's edge, in 64 bits: the last picture
    // column may be the last int.
    const auto last = [this](int p) { return clampInt(ceilDiv((qint64(p) + 1) * num, den) - 1); };
    if (num >= den)
        return QRect(QPoint(edge(picture.left()), edge(picture.top())),
                     QPoint(last(picture.right()), last(picture.bottom())));
    const auto at = [this](int p) { return clampInt(floorDiv(qint64(p) * num, den)); };
    return QRect(QPoint(at(picture.left()), at(picture.top())),
                 QPoint(at(picture.right()), at(picture.bottom())));
}

QPoint ViewTransform::toPicture(QPointF widget) const
{
    const auto at = [this](double s) { return clampInt(qint64(std::floor(s * den / num))); };
    return {at(widget.x()), at(widget.y())};
}

QRect ViewTransform::toPicture(const QRect &widget) const
{
    if (widget.isEmpty())
        return {};
    const auto first = [this](int s) { return clampInt(floorDiv(qint64(s) * den, num)); };
    // Takes in partly covered picture pixels: at 3/2, widget pixel 1 touches 0 and 1.
    const auto last = [this](int s) { return clampInt(ceilDiv((qint64(s) + 1) * den, num) - 1); };
    return QRect(QPoint(first(widget.left()), first(widget.top())),
                 QPoint(last(widget.right()), last(widget.bottom())));
}
