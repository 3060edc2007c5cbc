#pragma once

#include "frmmap.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "mapdata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

/// Everything an undo step puts back, read from the program-wide data and the pane as shown.
struct MapShot
{
    RectTable rects;
    std::uint8_t count = 0;
    std::int32_t color = 0;
    QString code;

    static MapShot now()
    {
        return {Rects, RectCount, RectColor, Form<frmMap>().txtMap->toPlainText()};
    }
    bool operator==(const MapShot &) const = default;
};

inline bool waitActive(QWidget *window)
{
    return window && QTest::qWaitFor([window] { return window->isActiveWindow(); });
}

/// Two presses on the picture; the New Area dialog that they open.
inline frmMapNewArea *drawArea(QPoint corner1, QPoint corner2)
{
    frmMap &map = Form<frmMap>();
    QTest::mouseClick(map.picPic, Qt::LeftButton, {}, corner1);
    QTest::mouseClick(map.picPic, Qt::LeftButton, {}, corner2);
    frmMapNewArea *dialog = Loaded<frmMapNewArea>();
    return waitActive(dialog) ? dialog : nullptr;
}

/// Types name into the hotspot box in place of its text.
inline void typeHotspot(frmMapNewArea *dialog, const QString &name)
{
    QComboBox *box = dialog->cmbMapNewArea[4];
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, name);
}

/// Draws an area and names it with Enter in the hotspot box.
inline bool drawNamedArea(QPoint corner1, QPoint corner2, const QString &name)
{
    frmMapNewArea *dialog = drawArea(corner1, corner2);
    if (!dialog)
        return false;
    typeHotspot(dialog, name);
    QTest::keyClick(dialog->cmbMapNewArea[4], Qt::Key_Return);
    return !dialog->isVisible() && Form<frmMap>().isEnabled();
}

/// Answers the modal windows that a command opens, in order, each from inside its own event
/// loop; a window nobody expected is noted and rejected, so that no test waits for ever.
class ModalAnswers : public QObject
{
public:
    ModalAnswers()
    {
        connect(&poll, &QTimer::timeout, this, &ModalAnswers::answerNext);
        poll.start(10);
    }

    void then(std::function<void(QWidget *)> answer) { queue.push_back(std::move(answer)); }
    /// A message box: its text is noted and the button pressed.
    void press(QMessageBox::StandardButton button)
    {
        then([this, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            messages << (box ? box->text() : modal->windowTitle());
            if (box && box->button(button))
                box->button(button)->click();
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(-1);
        });
    }

    bool pending() const { return !queue.empty(); }

    QStringList messages;
    QStringList unexpected;

private:
    void answerNext()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || answering.contains(modal))
            return;
        if (queue.empty()) {
            const auto *box = qobject_cast<QMessageBox *>(modal);
            unexpected << (box ? box->text() : modal->windowTitle());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
            return;
        }
        answering << modal;
        QTimer::singleShot(0, this, [this, run = queue.front(), modal = QPointer(modal)] {
            QWidget *answered = modal;
            if (modal)
                run(modal);
            answering.removeOne(answered);
        });
        queue.pop_front();
    }

    QTimer poll;
    std::deque<std::function<void(QWidget *)>> queue;
    QList<QWidget *> answering;
};
