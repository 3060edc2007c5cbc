#include "toolkit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

bool ended = false;

// Per-window toolkit state kept as dynamic properties, so VbForm stays a thin template.
constexpr char ShownProperty[] = "vbShown";
constexpr char HeldProperty[] = "vbFirstShowingHeld";
constexpr char PendingFrameProperty[] = "vbPendingFrame";
constexpr char AppliedMarginsProperty[] = "vbAppliedMargins";
constexpr char RequestedProperty[] = "vbRequestedGeometry";
constexpr char MaximizedMarginsProperty[] = "vbMaximizedMargins";
constexpr char MinimumFrameProperty[] = "vbMinimumFrame";
constexpr char FormProperty[] = "vbForm";
constexpr char RoleProperty[] = "vbAccessibleRole";
constexpr char FocusBeforeDisabledProperty[] = "vbFocusBeforeDisabled";

double twipsPerPixel(const QWidget *widget, bool horizontal)
{
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 15.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QSize marginSize(const QMargins &margins)
{
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void applyMinimum(QWidget *window)
{
    const QVariant stored = window->property(MinimumFrameProperty);
    if (!stored.isValid())
        return;
    const QSize twips = stored.toSize();
    const QSize frame(int(std::ceil(twips.width() / TwipsPerPixelX(window) - 1e-9)),
                      int(std::ceil(twips.height() / TwipsPerPixelY(window) - 1e-9)));
    window->setMinimumSize(frame - marginSize(frameMargins(window)));
}

// The screen that shows most of the frame, if any does.
const QScreen *landingScreen(const QRect &frame)
{
    const QScreen *landing = nullptr;
    qint64 most = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->geometry().intersected(frame);
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > most) {
            most = area;
            landing = screen;
        }
    }
    return landing;
}

// A frame the user can reach: no larger than the free part of the screen it lands on, its
// whole title bar and at least a third of its width on that screen.
QRect reachable(const QWidget *window, const QRect &frame)
{
    const QScreen *screen = landingScreen(frame);
    if (!screen)
        return frame;
    const QRect free = screen->availableGeometry();
    const QSize size = frame.size().boundedTo(free.size());
    const int top = frameMargins(window).top();
    // Before the window is framed its title bar's height is the style's guess.
    const int title = top > 0 ? top : window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int third = (size.width() + 2) / 3;
    const int x =
        std::clamp(frame.x(), free.left() - (size.width() - third), free.right() + 1 - third);
    const int y =
        std::clamp(frame.y(), free.top(), std::max(free.top(), free.bottom() + 1 - title));
    return {QPoint(x, y), size};
}

const QEvent::Type FrameMarginsChanged = QEvent::Type(QEvent::registerEventType());

// The window manager announces new frame margins in a property of the client window
// (_NET_FRAME_EXTENTS), often with no change of its geometry to follow: a window with a frame
// still to meet looks again after every property change of its client window, in an event
// that runs once the platform has taken the change in.
class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const xcb_window_t changed =
            reinterpret_cast<const xcb_property_notify_event_t *>(event)->window;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->property(PendingFrameProperty).isValid() && window->windowHandle() &&
                window->windowHandle()->winId() == changed)
                QCoreApplication::postEvent(window, new QEvent(FrameMarginsChanged));
        }
        return false;
    }
};

void watchFrameExtents()
{
    static bool watching = false;
    if (watching || QGuiApplication::platformName() != u"xcb"_s)
        return;
    watching = true;
    qApp->installNativeEventFilter(new FrameExtentsWatch(qApp));
}

void forgetPendingFrame(QWidget *window)
{
    window->setProperty(PendingFrameProperty, QVariant());
    window->setProperty(AppliedMarginsProperty, QVariant());
    window->setProperty(RequestedProperty, QVariant());
    window->setProperty(MaximizedMarginsProperty, QVariant());
}

// Before the window system has framed a window its frame margins are unknown, so a frame
// set then is met in full once they are. The margins can lag behind the geometry (seen under
// openbox: a restore reported with the maximized window's margins), so the frame is met anew
// whenever they change, until the window system reports the client where it was asked to be.
void applyPendingFrame(QWidget *window, const QEvent *event)
{
    const QVariant pending = window->property(PendingFrameProperty);
    if (!pending.isValid() || !window->isVisible())
        return;
    const QMargins margins = frameMargins(window);
    if (margins.isNull())
        return;
    // A maximized or minimized window gets its normal frame when it is restored. A window
    // manager that drops the side borders of a maximized frame restores other margins, and
    // may report the maximized ones for a while after the restore.
    if (window->windowState() != Qt::WindowNoState) {
        if (window->isMaximized())
            window->setProperty(MaximizedMarginsProperty, QVariant::fromValue(margins));
        return;
    }
    const QVariant applied = window->property(AppliedMarginsProperty);
    const QVariant maximized = window->property(MaximizedMarginsProperty);
    if (!applied.isValid() && maximized.isValid() && maximized.value<QMargins>() == margins &&
        margins.left() == 0 && margins.right() == 0)
        return;
    if (applied.isValid() && applied.value<QMargins>() == margins) {
        if ((event->spontaneous() || event->type() == FrameMarginsChanged) &&
            window->geometry() == window->property(RequestedProperty).toRect())
            forgetPendingFrame(window);
        return;
    }
    const QRect client = reachable(window, pending.toRect()).marginsRemoved(margins);
    window->setProperty(AppliedMarginsProperty, QVariant::fromValue(margins));
    window->setProperty(RequestedProperty, client);
    window->setGeometry(client);
}

const QEvent::Type FirstShowing = QEvent::Type(QEvent::registerEventType());

// Hands a window its first-showing notification once the window system has put it on the
// screen, by when it has also applied the state the window starts in.
class ExposureWatch : public QObject
{
public:
    explicit ExposureWatch(QWidget *window) : QObject(window), window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QEvent shown(FirstShowing);
            QCoreApplication::sendEvent(window, &shown);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window;
};

bool held(const QWidget *window)
{
    return window->property(HeldProperty).toBool();
}

// Qt announces a plain QWidget, a top-level one too, as a client area, which screen readers
// call a filler.
class RoleAccessible : public QAccessibleWidget
{
public:
    explicit RoleAccessible(QWidget *widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override
    {
        const QVariant given = widget()->property(RoleProperty);
        if (given.isValid())
            return QAccessible::Role(given.toInt());
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }
};

// A button in another role than Qt gives it (a radio button of an exclusive pair of tools),
// with Qt's button's name, state and press.
class ButtonAccessible : public RoleAccessible
{
public:
    explicit ButtonAccessible(QAbstractButton *button) : RoleAccessible(button) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = RoleAccessible::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = button()->text().remove(u'&');
        return text;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = RoleAccessible::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + RoleAccessible::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            button()->click();
        else
            RoleAccessible::doAction(actionName);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// Qt names a drop-down box on Linux by the text it holds, so a screen reader says the value
// twice and never what the box is for: here the name is the box's own, the text its value.
class BoxAccessible : public RoleAccessible
{
public:
    explicit BoxAccessible(QComboBox *box) : RoleAccessible(box) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return RoleAccessible::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = RoleAccessible::state();
        state.editable = box()->isEditable();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        return state;
    }
    // The list of choices, then the typing line of an editable box, as Qt's own box has them.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() == box()->view())
            return 0;
        return child && box()->lineEdit() && child->object() == box()->lineEdit() ? 1 : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + RoleAccessible::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction())
            box()->showPopup();
        else
            RoleAccessible::doAction(actionName);
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *roleAccessible(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (widget->property(RoleProperty).isValid()) {
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return new ButtonAccessible(button);
        if (auto *box = qobject_cast<QComboBox *>(widget))
            return new BoxAccessible(box);
        return new RoleAccessible(widget);
    }
    // A main window has Qt's own announcement, a window with its menu bar.
    const bool form = widget->isWindow() && widget->property(FormProperty).toBool() &&
                      !qobject_cast<QMainWindow *>(widget);
    return form ? new RoleAccessible(widget) : nullptr;
}

void installRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleAccessible);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace

double TwipsPerPixelX(const QWidget *widget)
{
    return twipsPerPixel(widget, true);
}

double TwipsPerPixelY(const QWidget *widget)
{
    return twipsPerPixel(widget, false);
}

int VbButton(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int VbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

QFont DesignFont()
{
    QFont font = QFontDatabase::hasFamily(u"Verdana"_s)
                     ? QFont(u"Verdana"_s)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.25);
    return font;
}

void EndProgram()
{
    ended = true;
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

bool ProgramEnded()
{
    return ended;
}

void RestartProgram()
{
    ended = false;
}

void SetFormEnabled(QWidget *form, bool enabled)
{
    // Disabling takes the focus from the control that had it; enabled again, the window would
    // give it to the first control in the tab order instead.
    if (!enabled && form->isEnabled())
        form->setProperty(FocusBeforeDisabledProperty,
                          QVariant::fromValue(QPointer<QWidget>(form->focusWidget())));
    form->setEnabled(enabled);
    if (enabled) {
        const auto focus = form->property(FocusBeforeDisabledProperty).value<QPointer<QWidget>>();
        form->setProperty(FocusBeforeDisabledProperty, QVariant());
        if (focus && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (enabled && form->isVisible())
        form->activateWindow();
}

void BringToFront(QWidget *form)
{
    form->raise();
    form->activateWindow();
}

namespace toolkit {

namespace {

QRect toTwips(const QWidget *window, const QRect &pixels)
{
    const double tx = TwipsPerPixelX(window);
    const double ty = TwipsPerPixelY(window);
    return {qRound(pixels.x() * tx), qRound(pixels.y() * ty), qRound(pixels.width() * tx),
            qRound(pixels.height() * ty)};
}

} // namespace

QRect frameTwips(const QWidget *window)
{
    return toTwips(window, window->frameGeometry());
}

QRect centredFrameTwips(const QWidget *window, QSize frame)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen ? screen->availableGeometry().center() : QPoint();
    return toTwips(window, {centre - QPoint(frame.width() / 2, frame.height() / 2), frame});
}

void moveFrameTwips(QWidget *window, const QRect &frame, const QRect &fallback)
{
    const double tx = TwipsPerPixelX(window);
    const double ty = TwipsPerPixelY(window);
    const auto toPixels = [tx, ty](const QRect &twips) {
        return QRect(qRound(twips.x() / tx), qRound(twips.y() / ty), qRound(twips.width() / tx),
                     qRound(twips.height() / ty));
    };
    QRect pixels = toPixels(frame);
    // Where the window system places windows itself, a stored size holds wherever it was.
    if (!landingScreen(pixels))
        pixels = positionKnown() ? toPixels(fallback)
                                 : QRect(toPixels(fallback).topLeft(), pixels.size());

    forgetPendingFrame(window);
    const QMargins margins = frameMargins(window);
    if (!margins.isNull()) {
        window->setGeometry(reachable(window, pixels).marginsRemoved(margins));
        return;
    }
    // Kept within reach again once the title bar's height is known.
    window->setProperty(PendingFrameProperty, pixels);
    watchFrameExtents();
    const QRect guess = reachable(window, pixels);
    window->move(guess.topLeft());
    window->resize(guess.size());
}

int formState(const QWidget *window)
{
    if (window->isMinimized())
        return FormPlacement::Minimized;
    if (window->isMaximized())
        return FormPlacement::Maximized;
    return FormPlacement::Normal;
}

void setFormState(QWidget *window, int state)
{
    const Qt::WindowStates kept =
        window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (state) {
    case FormPlacement::Normal:
        window->setWindowState(kept);
        break;
    case FormPlacement::Minimized:
        window->setWindowState(kept | Qt::WindowMinimized);
        break;
    case FormPlacement::Maximized:
        window->setWindowState(kept | Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

void setFixedClientSize(QWidget *window, int width, int height)
{
    window->setFixedSize(width, height);
    // A dialog type, as the window system names its transient owner only for dialogs.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void setMinimumFrameTwips(QWidget *window, int width, int height)
{
    window->setProperty(MinimumFrameProperty, QSize(width, height));
    applyMinimum(window);
}

void keepAbove(QWidget *window, const QWidget *owner)
{
    // Only a window manager stacks windows. Without one (the offscreen platform) an owned
    // window would leave the activation with its owner.
    const bool placedBySystem = !positionKnown();
    if (QGuiApplication::platformName() != u"xcb"_s && !placedBySystem)
        return;
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    const QWidget *over = owner;
    if (!over && placedBySystem && QApplication::activeWindow() != window)
        over = QApplication::activeWindow();
    if (over && over->windowHandle())
        handle->setTransientParent(over->windowHandle());
    if (placedBySystem && owner)
        window->setWindowModality(owner->isEnabled() ? Qt::NonModal : Qt::WindowModal);
}

bool positionKnown()
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}

void announceForm(QWidget *window)
{
    installRoles();
    window->setProperty(FormProperty, true);
}

void announceAs(QWidget *widget, QAccessible::Role role)
{
    installRoles();
    widget->setProperty(RoleProperty, int(role));
}

namespace {

Notification stateChanged(QWidget *window, const QWindowStateChangeEvent *event)
{
    const Qt::WindowStates old = event->oldState();
    // A maximized frame has other margins (no borders); the restored one's are known only
    // once the window system has placed it, at its next move or resize. Maximized or
    // minimized again, the window comes back to where it was then.
    if (window->windowState() != Qt::WindowNoState) {
        if (window->property(AppliedMarginsProperty).isValid())
            forgetPendingFrame(window);
    } else if (!(old & Qt::WindowMaximized)) {
        applyPendingFrame(window, event);
    }
    // Window systems repeat states at mapping; only a real change is a notification.
    return window->isVisible() && !held(window) && old != window->windowState()
               ? Notification::Resize
               : Notification::None;
}

} // namespace

Notification formEvent(QWidget *window, const QEvent *event)
{
    const auto notifyIf = [](bool notify) {
        return notify ? Notification::Resize : Notification::None;
    };
    switch (event->type()) {
    case QEvent::Show: {
        // Restoring a minimized window sends Show too, also while it is hidden.
        const bool first = window->isVisible() && !window->property(ShownProperty).toBool();
        if (first) {
            window->setProperty(ShownProperty, true);
            // A sizeable window has its client size only once the window system shows it:
            // framed, and maximized if it starts so.
            if (window->minimumSize() != window->maximumSize() && !window->isMinimized() &&
                !window->windowHandle()->isExposed()) {
                window->setProperty(HeldProperty, true);
                new ExposureWatch(window);
            }
        }
        applyMinimum(window);
        applyPendingFrame(window, event);
        return notifyIf(first && !held(window));
    }
    case QEvent::Move:
        applyMinimum(window);
        applyPendingFrame(window, event);
        return window->isVisible() && !held(window) && window->windowState() == Qt::WindowNoState
                   ? Notification::Move
                   : Notification::None;
    case QEvent::Resize:
        applyMinimum(window);
        applyPendingFrame(window, event);
        return notifyIf(window->isVisible() && !held(window));
    case QEvent::WindowStateChange:
        return stateChanged(window, static_cast<const QWindowStateChangeEvent *>(event));
    default:
        if (event->type() == FrameMarginsChanged)
            applyPendingFrame(window, event);
        if (event->type() != FirstShowing)
            return Notification::None;
        window->setProperty(HeldProperty, QVariant());
        return Notification::Resize;
    }
}

} // namespace toolkit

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

VbTextBox::VbTextBox(QWidget *parent) : QPlainTextEdit(parent) {}

bool VbTextBox::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ParentChange)
        windowActions.reset();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        isWindowShortcut(QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()))) {
        // Not overridden, the key goes to the window's shortcuts; what comes back as a key
        // press is a disabled item's, and does nothing.
        if (type == QEvent::ShortcutOverride)
            event->ignore();
        else
            event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

bool VbTextBox::isWindowShortcut(const QKeySequence &pressed)
{
    // Looked up at the first key: a window makes its menus with itself, before any key comes.
    if (!windowActions) {
        windowActions.emplace();
        for (QAction *action : window()->findChildren<QAction *>())
            windowActions->append(action);
    }
    return std::any_of(windowActions->cbegin(), windowActions->cend(),
                       [&](const QPointer<QAction> &action) {
                           // A key bound to another pane only is this pane's own, as copy
                           // and paste are.
                           return action && action->shortcuts().contains(pressed) &&
                                  action->shortcutContext() != Qt::WidgetShortcut &&
                                  action->shortcutContext() != Qt::WidgetWithChildrenShortcut;
                       });
}

bool VbTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void VbTextBox::insertFromMimeData(const QMimeData *source)
{
    // Qt 6.4 crashes on data without any format, which is what an empty clipboard or
    // selection hands over on X11.
    if (source && source->hasText())
        insertPlainText(source->text());
}
