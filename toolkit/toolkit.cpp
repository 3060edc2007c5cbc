/*
 * Converts pixels, mouse buttons and modifiers into the design's units and codes, and handles
 * ending the program and passing activation and focus between windows. EndProgram sets a
 * process-wide flag that VbForm reads through ProgramEnded before running its handlers; it stays
 * set until RestartProgram clears it.
 */
#include "toolkit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

bool ended = false;

constexpr char FocusBeforeDisabledProperty[] = "vbFocusBeforeDisabled";

double twipsPerPixel(const QWidget *widget, bool horizontal)
{
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 15.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    // At 120 dpi a pixel is 1440 / 120 = 12 twips; a dpi of zero or less counts as 96.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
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
    // The values are bits, so left and middle held together give 1 | 4 = 5.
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
    // Set before the windows are hidden, so that events raised by hiding them no longer reach the
    // form handlers.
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

// Only the change from enabled to disabled stores a control, so disabling twice keeps the first
// one.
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
        // Forgotten once read, so enabling an already enabled form does not pull the focus back.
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
