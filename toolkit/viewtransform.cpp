#include "viewtransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Floor and ceiling of a / b for b > 0, in 64 bits, so that no picture size overflows.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

int clampInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min() / 2,
                                  std::numeric_limits<int>::max() / 2));
}

} // namespace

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
    if (num >= den)
        return QRect(QPoint(edge(picture.left()), edge(picture.top())),
                     QPoint(edge(picture.right() + 1) - 1, edge(picture.bottom() + 1) - 1));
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
    const auto last = [this](int s) { return clampInt(ceilDiv((qint64(s) + 1) * den, num) - 1); };
    return QRect(QPoint(first(widget.left()), first(widget.top())),
                 QPoint(last(widget.right()), last(widget.bottom())));
}
