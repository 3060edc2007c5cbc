#pragma once

#include <QString>

/// Nearest whole number, an exact half going to the even neighbour (12.5 -> 12, 13.5 -> 14).
/// Values beyond the int range are clamped.
int RoundHalfEven(double value);

/// Plain decimal text: "-" for negatives, no exponent, no thousands separator and no decimal
/// point for whole numbers; the shortest digits that read back as the same number.
QString NumberText(double value);
QString NumberText(float value);
