#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <type_traits>

/// Answers the modal windows a command opens, in the order given, each from inside its own
/// event loop, so the command runs its own code from start to end; a window nobody expected is
/// noted and rejected, so that no test waits for ever.
class ModalAnswers : public QObject
{
public:
    ModalAnswers()
    {
        connect(&poll, &QTimer::timeout, this, &ModalAnswers::answerNext);
        poll.start(10);
    }

    /// The next modal window of type T gets answer.
    template <class T = QWidget> void then(std::type_identity_t<std::function<void(T *)>> answer)
    {
        queue.push_back(
            {&T::staticMetaObject, [answer](QWidget *modal) { answer(static_cast<T *>(modal)); }});
    }

    /// The chooser gets path typed into its name box and Enter.
    void choose(const QString &path)
    {
        then<QFileDialog>([this, path](QFileDialog *chooser) {
            noteChooser(chooser);
            auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->clear();
            QTest::keyClicks(name, path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }
    void cancelChooser()
    {
        then<QFileDialog>([this](QFileDialog *chooser) {
            noteChooser(chooser);
            chooser->reject();
        });
    }
    /// A message box: its text is noted and button pressed.
    void press(QMessageBox::StandardButton button)
    {
        then<QMessageBox>([this, button](QMessageBox *box) {
            messages << box->text();
            if (QAbstractButton *pressed = box->button(button))
                pressed->click();
            else
                box->done(-1); // not the box expected; the test fails on its text
        });
    }

    void noteChooser(const QFileDialog *chooser)
    {
        chooserTitles << chooser->windowTitle();
        chooserFilters << chooser->nameFilters().join(u'|');
        chooserFolders << chooser->directory().absolutePath();
    }

    bool pending() const { return !queue.empty(); }

    QStringList chooserTitles;
    QStringList chooserFilters;
    QStringList chooserFolders;
    QStringList messages;
    QStringList unexpected;

private:
    struct Answer
    {
        const QMetaObject *type;
        std::function<void(QWidget *)> run;
    };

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
        if (!modal->metaObject()->inherits(queue.front().type))
            return;
        // Still being answered until its answer returns, also while the answer's own nested
        // windows come and go.
        answering << modal;
        // Queued, so that this timer can answer the windows the answer itself opens.
        QTimer::singleShot(0, this, [this, run = queue.front().run, modal = QPointer(modal)] {
            QWidget *answered = modal;
            if (modal)
                run(modal);
            answering.removeOne(answered);
        });
        queue.pop_front();
    }

    QTimer poll;
    std::deque<Answer> queue;
    QList<QWidget *> answering;
};
