#include "toolkit.h"

#include <QKeyEvent>

VbScrollBar::VbScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    // While the thumb is held every value change is a Scroll (sliderMoved comes before the
    // value follows), and the release reports the drag's outcome as one Change.
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (isSliderDown())
            emit Scroll();
        else
            emit Change();
    });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { pressedValue = value(); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (value() != pressedValue)
            emit Change();
    });
}

void VbScrollBar::keyPressEvent(QKeyEvent *event)
{
    // A horizontal QScrollBar inverts its controls so that the wheel scrolls the right way,
    // which also turns Left and Right round; the arrows step as they point.
    const bool left = event->key() == Qt::Key_Left;
    if (orientation() == Qt::Horizontal && (left || event->key() == Qt::Key_Right)) {
        triggerAction(left != isRightToLeft() ? SliderSingleStepSub : SliderSingleStepAdd);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}
