#pragma once

#include <QRect>

#include <algorithm>
#include <array>

/// The four sides of an outline, one pixel wide where they are read back, and as wide as a
/// widget pixel where they are painted.
inline std::array<QRect, 4> sides(const QRect &r, int width = 1)
{
    const int w = std::min(width, r.width());
    const int h = std::min(width, r.height());
    return {
        QRect(r.left(), r.top(), r.width(), h), QRect(r.left(), r.bottom() - h + 1, r.width(), h),
        QRect(r.left(), r.top(), w, r.height()), QRect(r.right() - w + 1, r.top(), w, r.height())};
}
