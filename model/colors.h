#pragma once

#include <QString>

#include <cstdint>

/// Upper-case hexadecimal text of a colour value given as decimal text, padded to six
/// digits; negative values are written as 32-bit two's complement (-1 gives FFFFFFFF).
QString HexColor(const QString &value);

/// The RGB inverse of a colour value given as decimal text; -1 (no colour) gives black.
std::int32_t InverseColor(const QString &value);
