#pragma once

#include <QString>

#include <cstdint>

/// Upper-case hexadecimal text of a colour value given as decimal text, padded to six
/// digits; negative values are written as 32-bit two's complement (-1 gives FFFFFFFF).
QString HexColor(const QString &value);

/// The RGB inverse of a colour value given as decimal text; -1 (no colour) gives black.
std::int32_t InverseColor(const QString &value);

/// The colour outlines take from a pixel (decimal text): its inverse, but black or white,
/// whichever stands out more, where the inverse is too close to the pixel to be seen (near
/// mid-grey the inverse is nearly the pixel itself).
std::int32_t OutlineColor(const QString &value);
