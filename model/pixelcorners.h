#pragma once

#include "mapdata.h"

#include <QRect>
#include <QString>

#include <array>

/// One area's corners in whole picture pixels, in the order they are stored: x2 may be less
/// than x1 and y2 less than y1. Its width is |x2 - x1| and its height |y2 - y1|, as the
/// read-out shows them, so two presses on one pixel make an area of width and height 0.
struct PixelCorners
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool operator==(const PixelCorners &) const = default;

    int left() const { return x1 < x2 ? x1 : x2; }
    int right() const { return x1 < x2 ? x2 : x1; }
    int top() const { return y1 < y2 ? y1 : y2; }
    int bottom() const { return y1 < y2 ? y2 : y1; }
    /// The pixels its outline runs round, both corners included.
    QRect pixels() const;
};

/// Each corner rounded to the nearest pixel, halves away from zero, as the outline is drawn:
/// 10.7 gives 11 and -2.5 gives -3. Values beyond the int range are clamped; NaN gives 0.
PixelCorners WholeCorners(const std::array<double, 4> &corners);

/// The corners of row n of Rects, taken to whole pixels as above: an edit moves the outline
/// on show.
PixelCorners RowCorners(int n);

/// The texts an edit stores: plain whole numbers, X1, Y1, X2, Y2.
std::array<QString, 4> CornerTexts(const PixelCorners &corners);

/// Writes the corners' texts into a row of the area table, each held within MaxCorner; its
/// name and other cells stay.
void WriteCorners(std::array<QString, RectColumns> &row, const PixelCorners &corners);
