#include "captionfit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

constexpr qreal DesignDpi = 96;

// The design's controls: the window's own and those of its group boxes, not the parts of a
// composite control such as a drop-down box.
QList<QWidget *> Controls(const QWidget *parent)
{
    QList<QWidget *> controls;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        controls << child;
        if (qobject_cast<QGroupBox *>(child))
            controls << Controls(child);
    }
    return controls;
}

// The least factor that makes have at least need, rounding of the scaled edges included.
qreal Factor(int need, int have)
{
    return have > 0 && need > have ? qreal(need + 1) / have : 1.0;
}

} // namespace

bool LargerThanDesignFont(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen && screen->logicalDotsPerInchY() > DesignDpi;
}

QSize CaptionRoom(const QWidget *control)
{
    const QFontMetrics metrics(control->font());
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text().isEmpty() ? QSize() : label->sizeHint();
    if (qobject_cast<const QRadioButton *>(control) || qobject_cast<const QCheckBox *>(control)) {
        // The indicator is no taller than the caption's line; the size hint adds a focus frame.
        const bool radio = qobject_cast<const QRadioButton *>(control);
        const int indicator = control->style()->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr,
            control);
        return {control->sizeHint().width(), std::max(metrics.height(), indicator)};
    }
    if (qobject_cast<const QPushButton *>(control))
        return control->sizeHint();
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return {frame->minimumSizeHint().width(), 0};
    return {};
}

QSizeF FitCaptions(QWidget *window)
{
    if (!LargerThanDesignFont(window))
        return {1, 1};
    const QList<QWidget *> controls = Controls(window);
    qreal across = 1;
    qreal down = 1;
    for (const QWidget *control : controls) {
        const QSize room = CaptionRoom(control);
        across = std::max(across, Factor(room.width(), control->width()));
        down = std::max(down, Factor(room.height(), control->height()));
    }
    // The edges are scaled, not the sizes, so controls side by side stay apart.
    for (QWidget *control : controls) {
        const QRect at = control->geometry();
        const int left = Grown(at.left(), across);
        const int top = Grown(at.top(), down);
        control->setGeometry(left, top, Grown(at.left() + at.width(), across) - left,
                             Grown(at.top() + at.height(), down) - top);
    }
    window->setFixedSize(Grown(window->width(), across), Grown(window->height(), down));
    return {across, down};
}

int Grown(int pixels, qreal factor)
{
    return qRound(pixels * factor);
}
