#include "colors.h"

#include <algorithm>
#include <cstdlib>

QString HexColor(const QString &value)
{
    const auto bits = static_cast<std::uint32_t>(value.toLongLong());
    QString h = QString::number(bits, 16).toUpper();
    if (h.size() < 6)
        h = QString(6 - h.size(), u'0') + h;
    return h;
}

std::int32_t InverseColor(const QString &value)
{
    const QString h = HexColor(value);
    // Red is the lowest byte: "255" becomes 0000FF, whose inverse is 16776960.
    const int r = h.right(2).toInt(nullptr, 16);
    const int g = h.mid(2, 2).toInt(nullptr, 16);
    const int b = h.left(2).toInt(nullptr, 16);
    return (255 - r) + 256 * (255 - g) + 65536 * (255 - b);
}

namespace {

// Below this difference in every channel an outline is lost in the pixels around it.
constexpr int SeenDifference = 64;

} // namespace

std::int32_t OutlineColor(const QString &value)
{
    const std::int32_t inverse = InverseColor(value);
    const auto pixel = [inverse](int shift) { return 255 - (inverse >> shift & 0xff); };
    const int r = pixel(0);
    const int g = pixel(8);
    const int b = pixel(16);
    if (std::max({std::abs(255 - 2 * r), std::abs(255 - 2 * g), std::abs(255 - 2 * b)}) >=
        SeenDifference)
        return inverse;
    // Rec. 601 brightness, as the eye weighs the channels.
    const int brightness = (299 * r + 587 * g + 114 * b) / 1000;
    return brightness >= 128 ? 0 : 0xffffff;
}
