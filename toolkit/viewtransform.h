#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <array>

/// The mapping between the pixels of a picture and the pixels of the widget that shows it at
/// a zoom of numerator / denominator. QtCore only, so that it tests without a display.
///
/// Widget pixel s shows picture pixel floor(s / zoom). At or above 100% every picture pixel
/// gets a whole block of widget pixels, starting at ceil(p * zoom); below it, picture pixel p
/// lies in widget pixel floor(p * zoom), shared with its neighbours.
class ViewTransform
{
public:
    constexpr ViewTransform() = default;
    constexpr ViewTransform(int numerator, int denominator) : num(numerator), den(denominator) {}

    constexpr int numerator() const { return num; }
    constexpr int denominator() const { return den; }
    constexpr bool isIdentity() const { return num == den; }
    constexpr bool magnifies() const { return num > den; }
    constexpr double scale() const { return double(num) / den; }
    friend constexpr bool operator==(ViewTransform, ViewTransform) = default;

    /// The widget's size for a picture of this size: the last picture pixels always show.
    QSize toWidget(QSize picture) const;
    /// The widget pixels that show the picture pixels of rect: a one-pixel-wide side stays one
    /// picture pixel wide, however few widget pixels that is.
    QRect toWidget(const QRect &picture) const;
    /// The picture pixel under a widget position, rounded down, also outside the picture.
    QPoint toPicture(QPointF widget) const;
    /// Every picture pixel that shows, even in part, in the widget pixels of rect.
    QRect toPicture(const QRect &widget) const;
    /// The first widget column (or row) of picture column p.
    int edge(int p) const;

private:
    int num = 1;
    int den = 1;
};

/// How a zoom step shows on a screen of ratio device pixels to a widget pixel, measured in
/// device pixels: step x ratio, except that at a fractional ratio a step of 100% or more gives
/// every picture pixel the nearest whole number of device pixels (a half rounds up).
ViewTransform deviceView(ViewTransform step, double ratio);
/// The zoom that deviceView shows, measured in widget pixels; the step itself at a whole ratio.
ViewTransform widgetView(ViewTransform step, double ratio);

/// The zoom steps, smallest first.
inline constexpr std::array<ViewTransform, 18> ZoomSteps{{
    {1, 16},
    {1, 8},
    {1, 6},
    {1, 4},
    {1, 3},
    {1, 2},
    {2, 3},
    {1, 1},
    {3, 2},
    {2, 1},
    {3, 1},
    {4, 1},
    {6, 1},
    {8, 1},
    {12, 1},
    {16, 1},
    {24, 1},
    {32, 1},
}};
/// Where 100% lies among the steps.
inline constexpr int ActualSizeStep = 7;

/// Handles are squares of this many screen pixels at every zoom.
inline constexpr int HandleSize = 7;
