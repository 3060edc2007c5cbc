#include "toolkit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

// How a widget is announced, kept as dynamic properties, so VbForm stays a thin template.
constexpr char FormProperty[] = "vbForm";
constexpr char RoleProperty[] = "vbAccessibleRole";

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

namespace toolkit {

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

} // namespace toolkit
