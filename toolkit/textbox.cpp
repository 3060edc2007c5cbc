#include "toolkit.h"

#include <QAction>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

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
