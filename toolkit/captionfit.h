#pragma once

#include <QSize>
#include <QSizeF>

class QWidget;

/// True where fonts come out larger than the design's: more pixels to the point than the
/// design's 96 dpi, as a larger font setting of the desktop gives.
bool LargerThanDesignFont(const QWidget *widget);

/// The room a control's caption needs to show whole: a label's size hint, a button's or an
/// option's with the style's margins, a group box's title; an empty size for other controls.
QSize CaptionRoom(const QWidget *control);

/// Where fonts are larger than the design's, scales a fixed-size window's design layout across
/// and down by the least factors that give every caption its room: every control's place and
/// size (those in a group box within it) and the client size, so that no two controls meet that
/// did not. Returns the factors; 1 x 1 at the design's font, where the design's sizes hold.
QSizeF FitCaptions(QWidget *window);

/// A design length in pixels, grown by the factor of FitCaptions.
int Grown(int pixels, qreal factor);
