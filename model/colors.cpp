/*
 * Converts decimal colour text to hexadecimal and to its inverse, which is computed from
 * HexColor's digits.
 */
#include "colors.h"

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
