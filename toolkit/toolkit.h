#pragma once

// The thin layer that gives every window the toolkit behaviour the program relies on:
// program-wide windows, placement in twips, query-close and resize notifications,
// scroll bars with change/scroll notifications and text boxes; the picture surface is in
// picturebox.h, the coordinate read-out in readoutlabel.h.

#include "formpos.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include <optional>

/// 1440 twips per inch of the screen's logical resolution (15 at 96 dpi).
double TwipsPerPixelX(const QWidget *widget);
double TwipsPerPixelY(const QWidget *widget);

/// Mouse buttons and shift state as the design's handlers take them (1 left, 2 right,
/// 4 middle; 1 Shift, 2 Ctrl, 4 Alt).
int VbButton(Qt::MouseButtons buttons);
int VbShift(Qt::KeyboardModifiers modifiers);

/// Verdana 8.25 pt where installed, otherwise the platform's sans at that size.
QFont DesignFont();

template <class T> QPointer<T> &FormSlot()
{
    static QPointer<T> slot;
    return slot;
}

/// The window if it exists, otherwise nullptr.
template <class T> T *Loaded()
{
    return FormSlot<T>().data();
}

/// The window, created when first used; its Form_Load runs at creation, before any showing.
template <class T> T &Form()
{
    QPointer<T> &slot = FormSlot<T>();
    if (!slot) {
        T *form = new T;
        slot = form;
        if constexpr (requires(T & f) { f.Form_Load(); })
            form->Form_Load();
    }
    return *slot;
}

/// Destroys the window at once without running its close handlers, forgetting its state;
/// the next Form<T>() creates it afresh.
template <class T> void Unload()
{
    delete FormSlot<T>().data();
}

/// Ends the program at once: every window is hidden, the event loops are left, and from
/// here on no window's query-close, unload or resize handler runs, so nothing more is
/// written.
void EndProgram();
/// True after EndProgram.
bool ProgramEnded();
/// Lets windows run their handlers again after EndProgram (one process runs many
/// programs in the tests).
void RestartProgram();

/// Enables or disables a window with its menus and shortcuts; enabling a visible window
/// also activates it, since not every window system hands the focus back after a dialog, and
/// gives the focus back to the control that had it when the window was disabled.
void SetFormEnabled(QWidget *form, bool enabled);

/// Raises and activates a window.
void BringToFront(QWidget *form);

/// Unload modes handed to Form_QueryUnload.
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1 };

namespace toolkit {
// Non-template halves of VbForm, shared by every window type.
QRect frameTwips(const QWidget *window);
/// The design placement of a window in the middle of the primary screen's free area: an outer
/// frame of the given size in pixels, in twips. Worked out in whole pixels, so that the window
/// can take it exactly.
QRect centredFrameTwips(const QWidget *window, QSize frame);
/// Moves the outer frame; a frame that lies wholly outside every screen is replaced by
/// fallback. The frame is kept within reach: no larger than the free part of the screen that
/// shows most of it, with its whole title bar and at least a third of its width on that
/// screen. Remembers the frame, so that it can be met once the window system's frame margins
/// are known.
void moveFrameTwips(QWidget *window, const QRect &frame, const QRect &fallback);
int formState(const QWidget *window);
void setFormState(QWidget *window, int state);
void setFixedClientSize(QWidget *window, int width, int height);
void setMinimumFrameTwips(QWidget *window, int width, int height);
enum class Notification { None, Resize, Move };
/// Called for every event of a window: applies what needs the frame margins, and tells
/// whether the event is a notification for Form_Resize or Form_Move.
Notification formEvent(QWidget *window, const QEvent *event);
/// Makes window a transient of owner, so that a click on the owner, disabled while the
/// window works on it, never hides the window behind it. Where the window system places
/// windows itself (Wayland) this also opens it over its owner, or over the window it was opened
/// from, and a window whose owner is disabled is modal to it, so that the compositor attaches it.
void keepAbove(QWidget *window, const QWidget *owner);
/// False where the window system never reports where a window is (Wayland).
bool positionKnown();
/// Announces the window to screen readers as a dialog or a window named by its title.
void announceForm(QWidget *window);
/// Announces a plain widget to screen readers in the given role, a picture for instance; before
/// anything else asks for its announcement, as a name given to it does. A button keeps its
/// name, state and press in its new role; a drop-down box is named by its accessible name,
/// not by the text it holds, which is its value.
void announceAs(QWidget *widget, QAccessible::Role role);
} // namespace toolkit

/// A top-level window of the design: named, destroyed when closed, placed in twips, in
/// the design font. Base is QWidget or QMainWindow.
///
/// Form_Resize runs after every change of size or state while the window is visible, and
/// at its first showing; the changes made while it is hidden (LoadFormPos in Form_Load)
/// are reported by that first showing. A sizeable window has its first showing when the
/// window system puts it on the screen, framed and maximized if it starts so: only then does
/// the notification see its real size.
template <class Base> class VbForm : public Base, public FormPlacement
{
public:
    explicit VbForm(const char *name)
    {
        this->setObjectName(QString::fromLatin1(name));
        this->setAttribute(Qt::WA_DeleteOnClose);
        this->setFont(DesignFont());
        toolkit::announceForm(this);
    }

    QString formName() const override { return this->objectName(); }
    QRect frameTwips() const override { return toolkit::frameTwips(this); }
    int formState() const override { return toolkit::formState(this); }
    void setFormState(int state) override { toolkit::setFormState(this, state); }
    void moveFrameTwips(const QRect &frame) override
    {
        toolkit::moveFrameTwips(this, frame, designFrameTwips());
    }
    bool positionKnown() const override { return toolkit::positionKnown(); }

protected:
    /// A close request: unload mode 0 when the user asked (close box, system menu, Alt+F4),
    /// vbFormCode when the program closed the window.
    virtual void Form_QueryUnload(int unloadMode) { Q_UNUSED(unloadMode) }
    /// After the close was accepted, before the window is destroyed.
    virtual void Form_Unload() {}
    /// After every change of size or state, and at the first showing.
    virtual void Form_Resize() {}
    /// After the window system moved the window while it is shown in the normal state: a
    /// window manager often delivers the position after the size and state notifications.
    virtual void Form_Move() {}

    /// A fixed single border: fixed client size, only a close button.
    void setFixedClientSize(int width, int height)
    {
        toolkit::setFixedClientSize(this, width, height);
    }
    /// The outer frame never gets smaller than this, in twips.
    void setMinimumFrameTwips(int width, int height)
    {
        toolkit::setMinimumFrameTwips(this, width, height);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // A disabled window takes no input, its close box included: a dialog is working on it.
        if (event->spontaneous() && !this->isEnabled()) {
            event->ignore();
            return;
        }
        event->accept();
        if (ProgramEnded())
            return;
        Form_QueryUnload(event->spontaneous() ? vbFormControlMenu : vbFormCode);
        Form_Unload();
    }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            toolkit::keepAbove(this, ownerForm());
        const bool handled = Base::event(event);
        const toolkit::Notification notification = toolkit::formEvent(this, event);
        if (ProgramEnded())
            return handled;
        if (notification == toolkit::Notification::Resize)
            Form_Resize();
        else if (notification == toolkit::Notification::Move)
            Form_Move();
        return handled;
    }

    /// The window this one works on, if any: the window manager keeps this one above it.
    virtual QWidget *ownerForm() const { return nullptr; }
};

/// A scroll bar with the design's two notifications: Scroll, repeatedly while the thumb is
/// dragged; Change, after every other change of the value (also one made by the program,
/// and the release of the thumb after a drag). Setting the value it has raises nothing;
/// notifications of the program's own assignments run at once, nested.
class VbScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit VbScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

signals:
    void Change();
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int pressedValue = 0;
};

/// A multi-line text box whose window's menu shortcuts win over its own editing keys (Ctrl+A
/// select-all, Ctrl+Z undo, Ctrl+Y redo, Ctrl+X cut), as menu shortcuts do on the design's
/// toolkit: an enabled item's key runs the item, a disabled item's key does nothing at all.
/// Pastes and drops take plain text only; anything else, or nothing, leaves the text alone.
class VbTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit VbTextBox(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool isWindowShortcut(const QKeySequence &pressed);

    std::optional<QList<QPointer<QAction>>> windowActions; // the window's, once a key came
};
