#include "frmmap.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int LastStep = int(ZoomSteps.size()) - 1;
// Screen pixels a wheel line scrolls, as Qt's scroll areas do.
constexpr int WheelLine = 20;

QString percentText(ViewTransform view)
{
    // Trailing zeros go first and the point after them, so the zeros of a whole number survive: a
    // scale of 1 gives "100.00", then "100.", then "100%", and 0.665 gives "66.5%".
    QString text = QString::number(100.0 * view.scale(), 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text + u'%';
}

} // namespace

void frmMap::createZoomMenu(QMenu *mnuview)
{
    const auto item = [this, mnuview](const char *name, const QString &caption,
                                      const QList<QKeySequence> &keys) {
        QAction *action = mnuview->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        return action;
    };
    mnuview->addSeparator();
    mnuViewZoomIn =
        item("mnuViewZoomIn", u"Zoom &In"_s, {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal});
    mnuViewZoomOut = item("mnuViewZoomOut", u"Zoom &Out"_s, {Qt::CTRL | Qt::Key_Minus});
    mnuViewActualSize = item("mnuViewActualSize", u"&Actual Size"_s, {Qt::CTRL | Qt::Key_0});
    mnuViewFitPicture = item("mnuViewFitPicture", u"&Fit Picture"_s, {Qt::CTRL | Qt::Key_9});
    mnuViewPixelGrid = item("mnuViewPixelGrid", u"Pixel &Grid"_s, {});
    mnuViewPixelGrid->setCheckable(true);
    mnuViewPixelGrid->setChecked(picPic->pixelGrid());

    connect(mnuViewZoomIn, &QAction::triggered, this, &frmMap::mnuViewZoomIn_Click);
    connect(mnuViewZoomOut, &QAction::triggered, this, &frmMap::mnuViewZoomOut_Click);
    connect(mnuViewActualSize, &QAction::triggered, this, &frmMap::mnuViewActualSize_Click);
    connect(mnuViewFitPicture, &QAction::triggered, this, &frmMap::mnuViewFitPicture_Click);
    connect(mnuViewPixelGrid, &QAction::toggled, picPic, &PictureBox::setPixelGrid);
    connect(picPic, &PictureBox::ViewChanged, this, &frmMap::picPic_ViewChanged);
    connect(picPic, &PictureBox::ZoomWheel, this, &frmMap::picPic_ZoomWheel);
    // The plain wheel scrolls the pane, over the picture and over its scroll bars alike.
    scrH->installEventFilter(this);
    scrV->installEventFilter(this);
    picPic_ViewChanged();
}

int frmMap::zoomStep() const
{
    const auto at = std::find(ZoomSteps.begin(), ZoomSteps.end(), picPic->view());
    // A view that is not one of the steps counts as actual size, so zooming goes on from there.
    return at == ZoomSteps.end() ? ActualSizeStep : int(at - ZoomSteps.begin());
}

int frmMap::zoomStep(int by) const
{
    // On a screen that rounds picture pixels to whole device pixels two steps can show alike.
    const auto alike = [this](int a, int b) {
        return picPic->shownZoom(ZoomSteps[a]) == picPic->shownZoom(ZoomSteps[b]);
    };
    const int towards = by > 0 ? 1 : -1;
    int step = zoomStep();
    // If steps 4 and 5 show alike, zooming in from 4 passes 5 and lands on 6. The result can lie
    // outside the list, such as -1 when going out from step 0; zoomTo clamps it, and the range
    // test keeps alike() from being asked about such a step.
    for (int n = 0; n != by; n += towards) {
        do
            step += towards;
        while (step > 0 && step < LastStep && alike(step, step - towards));
    }
    return step;
}

void frmMap::mnuViewZoomIn_Click()
{
    zoomTo(zoomStep(1), QRectF(picMapInside->rect()).center());
}

void frmMap::mnuViewZoomOut_Click()
{
    zoomTo(zoomStep(-1), QRectF(picMapInside->rect()).center());
}

void frmMap::mnuViewActualSize_Click()
{
    zoomTo(ActualSizeStep, QRectF(picMapInside->rect()).center());
}

void frmMap::mnuViewFitPicture_Click()
{
    const QSize pane = picMapInside->size();
    // Tries the largest step first and stops at the first that fits both ways. Step 0 is taken
    // without a test, even if it is still too big.
    int step = LastStep;
    while (step > 0) {
        const QSize shown = picPic->widgetSize(ZoomSteps[step]);
        if (shown.width() <= pane.width() && shown.height() <= pane.height())
            break;
        --step;
    }
    zoomTo(step, QPointF(0, 0));
    // Needed even after zoomTo, which leaves the scroll bars alone when the step is already on
    // show.
    scrH->setValue(0);
    scrV->setValue(0);
}

void frmMap::picPic_ZoomWheel(int steps, QPointF position)
{
    // The wheel position is relative to the picture, while zoomTo takes its anchor relative to the
    // pane.
    zoomTo(zoomStep(steps), position + picPic->pos());
}

bool frmMap::picMap_Wheel(QWheelEvent *event, bool acrossOnly)
{
    if (event->modifiers() & Qt::ControlModifier)
        return false;
    QPoint by = -event->pixelDelta();
    if (by.isNull()) {
        // A fine-grained wheel turns in fractions of a notch: none of them is lost.
        const QPoint turned =
            event->angleDelta() * (QApplication::wheelScrollLines() * WheelLine) + wheelRest;
        const QPoint whole(turned.x() / QWheelEvent::DefaultDeltasPerStep,
                           turned.y() / QWheelEvent::DefaultDeltasPerStep);
        wheelRest = turned - whole * QWheelEvent::DefaultDeltasPerStep;
        by = -whole;
    }
    // Shift turns the wheel across, as a horizontal wheel goes.
    if (acrossOnly || (event->modifiers() & Qt::ShiftModifier))
        by = {by.x() != 0 ? by.x() : by.y(), 0};
    const auto scroll = [](VbScrollBar *bar, int pixels) {
        if (bar->isEnabled() && pixels != 0)
            bar->setValue(std::clamp(bar->value() + pixels, 0, bar->maximum()));
    };
    scroll(scrH, by.x());
    scroll(scrV, by.y());
    event->accept();
    return true;
}

void frmMap::zoomTo(int step, QPointF anchor)
{
    step = std::clamp(step, 0, LastStep);
    if (ZoomSteps[step] == picPic->view() || picPic->picture().isNull())
        return;
    // In widget pixels: exact at a whole device pixel ratio, within a device pixel otherwise.
    const ViewTransform from = picPic->shownZoom();
    const ViewTransform to = picPic->shownZoom(ZoomSteps[step]);
    // The picture point under the anchor, and the widget pixel it is to lie in afterwards:
    // inside the block of its picture pixel, so that the pixel under the pointer stays.
    const QPointF point = (anchor - QPointF(picPic->pos())) / from.scale();
    const auto landing = [&](double p, int first, int last) {
        // At scale 4 the point 10.7 lies in pixel 10, whose block is 40 to 43, and lands on 42. A
        // reduced picture can leave a pixel an empty block, with last before first; std::max keeps
        // the bounds in the order std::clamp requires.
        return std::clamp(int(std::floor(p * to.scale())), first, std::max(first, last));
    };
    const QPoint pixel(int(std::floor(point.x())), int(std::floor(point.y())));
    const QRect block = to.toWidget(QRect(pixel, QSize(1, 1)));
    const QPoint target(landing(point.x(), block.left(), block.right()),
                        landing(point.y(), block.top(), block.bottom()));

    picPic->setView(ZoomSteps[step]);
    // The bars need their new ranges before they get values, as the clamp below uses their
    // maximum.
    SetScrollBars();
    const auto scroll = [](VbScrollBar *bar, int value) {
        bar->setValue(bar->isEnabled() ? std::clamp(value, 0, bar->maximum()) : 0);
    };
    // With the target at 42 and the anchor at 30.5, the bar goes to 42 - 30 = 12.
    scroll(scrH, target.x() - int(std::floor(anchor.x())));
    scroll(scrV, target.y() - int(std::floor(anchor.y())));
}

void frmMap::picPic_ViewChanged()
{
    const bool shown = !picPic->picture().isNull();
    const int step = zoomStep();
    mnuViewZoomIn->setEnabled(shown && step < LastStep);
    mnuViewZoomOut->setEnabled(shown && step > 0);
    mnuViewActualSize->setEnabled(shown);
    mnuViewFitPicture->setEnabled(shown);
    updateTitle();
}

QString frmMap::zoomTitle() const
{
    // The zoom as shown, which at a fractional device pixel ratio is not quite the step's.
    const ViewTransform view = picPic->shownZoom();
    return view.isIdentity() ? QString() : u" - "_s + percentText(view);
}
