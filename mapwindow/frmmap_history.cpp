/*
 * Ties the map window to its MapDocument: undo and redo, the title, the question before unsaved
 * work is dropped, closing, and the offer to restore a recovery file. createHistory builds doc on
 * the text document of txtMap, so the code pane has to exist first, and the other functions that
 * use doc need it made. From then on the document's signals repaint the outlines and the title.
 * closeEvent and offerRecovery share recoveryUnanswered, which keeps the recovery file when the
 * window closes under an open question.
 */
#include "frmmap.h"

#include "frmmaparealist.h"
#include "mapdata.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QUndoStack>

using namespace Qt::StringLiterals;

void frmMap::createHistory(QMenu *mnuEdit)
{
    doc = new MapDocument(txtMap->document(), this);
    // Ctrl+Z and Ctrl+Y belong to the View menu's strip items.
    mnuEditUndo = doc->undoStack()->createUndoAction(this, u"&Undo"_s);
    mnuEditUndo->setObjectName(u"mnuEditUndo"_s);
    mnuEditUndo->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    mnuEditRedo = doc->undoStack()->createRedoAction(this, u"&Redo"_s);
    mnuEditRedo->setObjectName(u"mnuEditRedo"_s);
    mnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                               QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace)});
    mnuEdit->addAction(mnuEditUndo);
    mnuEdit->addAction(mnuEditRedo);
    mnuEdit->addSeparator();

    connect(doc, &MapDocument::savedStateChanged, this, &frmMap::updateTitle);
    connect(doc, &MapDocument::areasChanged, this, &frmMap::areasChanged);
    connect(doc, &MapDocument::chosenChanged, this, &frmMap::showChoice);
    connect(doc, &MapDocument::recoveryWritten, this, &frmMap::recoveryKept);
}

void frmMap::areasChanged()
{
    // ShowRects draws on top of what is there, so the old outlines are wiped first; without Cls
    // the outline of a removed area would stay on the picture.
    picPic->Cls();
    ShowRects();
    showChoice();
}

void frmMap::updateTitle()
{
    // The plain caption while no map has been saved or changed.
    QString title = ProgramName;
    if (!doc->file().isEmpty())
        title += u" - "_s + QFileInfo(doc->file()).fileName();
    if (doc->hasUnsavedChanges())
        title += u'*';
    title += zoomTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
}

// Returns true when the caller may go on to close or replace the map. Save passes on the result of
// mnuSave_Click, so a save that returns false stops the caller too.
bool frmMap::maySafelyDropMap(DropReason reason)
{
    if (!doc->hasUnsavedChanges())
        return true;
    QMessageBox box(QMessageBox::Question, ProgramName,
                    reason == DropReason::Closing
                        ? u"Save the skin code before closing?"_s
                        : u"Save the skin code before opening another picture?"_s,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(u"&Save"_s);
    box.button(QMessageBox::Discard)->setText(u"Do&n't Save"_s);
    box.setDefaultButton(QMessageBox::Save);
    // Escape or the box's own close button counts as Cancel, which falls to the default case and
    // keeps the map.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return mnuSave_Click();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void frmMap::closeEvent(QCloseEvent *event)
{
    // Only the author's own close asks; a disabled window refuses it anyway.
    const bool asking = event->spontaneous() && isEnabled() && !ProgramEnded();
    if (asking && !maySafelyDropMap(DropReason::Closing)) {
        event->ignore();
        return;
    }
    // A recovery file not yet answered for is work too, kept for the next start.
    const bool keepWork = !asking && (doc->hasUnsavedChanges() || recoveryUnanswered);
    // Don't Save leaves hasUnsavedChanges() true, but asking is true as well then, so keepWork is
    // false and the recovery file goes. The base class runs first because the file may be removed
    // only once the event stands accepted.
    VbForm::closeEvent(event);
    if (event->isAccepted() && !keepWork)
        RemoveRecovery(RecoveryFolder());
}

void frmMap::mnuViewAreaList_Click()
{
    frmMapAreaList &list = Form<frmMapAreaList>();
    if (list.isVisible()) {
        list.close();
        return;
    }
    list.show();
    BringToFront(&list);
}

void frmMap::offerRecovery()
{
    const QString folder = RecoveryFolder();
    const FoundRecovery found = FindRecovery(folder);
    if (found.state == FoundRecovery::None)
        return;
    if (found.state == FoundRecovery::Damaged) {
        QString error;
        // Moved out of the way, not deleted, so its content stays on disk. An empty result means
        // the move failed, and error then says why.
        const QString aside = MoveRecoveryAside(folder, error);
        QMessageBox::warning(
            this, ProgramName,
            aside.isEmpty()
                ? u"The recovery file in %1 could not be read (%2), nor moved aside (%3)."_s.arg(
                      QDir::toNativeSeparators(folder), found.error, error)
                : u"The recovery file could not be read (%1); it was moved to %2."_s.arg(
                      found.error, QDir::toNativeSeparators(aside)));
        return;
    }

    const MapRecord &map = found.recovery.map;
    const QString picturePath = map.mapInfo[0];
    const QString when =
        QLocale().toString(found.recovery.written.toLocalTime(), QLocale::ShortFormat);
    const QString question = picturePath.isEmpty()
                                 ? u"Restore the unsaved map from %1?"_s.arg(when)
                                 : u"Restore the unsaved map of %1 from %2?"_s.arg(
                                       QDir::toNativeSeparators(picturePath), when);
    // Stays true through both questions below, and each return sets it back to its earlier value.
    // A close that comes meanwhile without a question finds it set and keeps the recovery file.
    const QScopedValueRollback unanswered(recoveryUnanswered, true);
    const QMessageBox::StandardButton answer = QMessageBox::question(this, ProgramName, question);
    // A session that ended meanwhile gave no answer.
    if (ProgramEnded())
        return;
    if (answer != QMessageBox::Yes) {
        RemoveRecovery(folder);
        return;
    }

    // Stays null when the map had no picture or the author takes the areas alone; picPic is then
    // hidden below.
    QImage picture;
    if (!picturePath.isEmpty()) {
        QString reason;
        picture = readPicture(picturePath, reason);
        // Kept for the next start unless the author takes the areas alone.
        if (picture.isNull() &&
            QMessageBox::question(
                this, ProgramName,
                u"The picture %1 can no longer be opened:\n%2\n\nRestore the areas without it?"_s
                    .arg(QDir::toNativeSeparators(picturePath), reason)) != QMessageBox::Yes)
            return;
    }
    giveUpBand();
    picPic->setPicture(std::move(picture));
    picPic->setVisible(!picPic->picture().isNull());
    SetScrollBars(); // no resize follows, as it does after File > Open
    // Comes after the picture is in place, so outlines drawn on an areasChanged signal land on the
    // new one.
    doc->recovered(map);
    clearStatusStrip();
}
