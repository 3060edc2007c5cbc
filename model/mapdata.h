#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The map being made. Program-wide on purpose: every window reads it directly; the map
// document (document/) is the only code of the program that writes it.

inline constexpr int RectRows = 61;   // rows 0..60; row 0 is never an area
inline constexpr int RectColumns = 9; // X1, Y1, X2, Y2, then the five box texts
inline constexpr int MaxRects = 60;
/// The farthest a corner may lie from the picture's origin, either way. The picture is held
/// in 32 bits a pixel and Qt keeps a line below 2^31 bytes, so no picture is wider or higher
/// than 67,108,863 pixels; within this bound every sum and difference of two corners is an int.
inline constexpr int MaxCorner = 100'000'000;

namespace Col {
enum : int { X1 = 0, Y1 = 1, X2 = 2, Y2 = 3, Hotspot = 6 };
}

using RectTable = std::array<std::array<QString, RectColumns>, RectRows>;

extern RectTable Rects;
extern std::uint8_t RectCount;
extern std::int32_t RectColor; // red in the low byte
extern std::array<QString, 6> MapInfo;
extern RectTable SavedRects;

/// The corners of one area as numbers: X1, Y1, X2, Y2, in double and in single precision.
struct AreaCorners
{
    std::array<double, 4> exact{};
    std::array<float, 4> single{};
};

/// The corners of row n of Rects, parsed from its texts again only when one of them changed.
const AreaCorners &CornerNumbers(int n);

/// The 23 hotspot names, in the order the drop-down box offers them.
const QStringList &HotspotNames();

/// Appends the hotspot names to any box with addItem/setCurrentIndex and selects the first.
template <class Box> void FillHotspots(Box &box)
{
    for (const QString &name : HotspotNames())
        box.addItem(name);
    box.setCurrentIndex(0);
}

/// Puts every piece of map data back to its state at program start, for tests and benchmarks.
void ResetMapData();
