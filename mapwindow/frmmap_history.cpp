#include "frmmap.h"

#include "frmmaparealist.h"
#include "mapdata.h"
#include "skincode.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// One change of the map, kept as the whole map before and after it.
class MapChange : public QUndoCommand
{
public:
    MapChange(frmMap *map, const QString &name, MapRecord before, MapRecord after)
        : QUndoCommand(name), map(map), before(std::move(before)), after(std::move(after))
    {}

    void undo() override { map->restoreMap(before); }
    void redo() override
    {
        // Pushed once the change is made: only a later redo has anything to put back.
        if (done)
            map->restoreMap(after);
        done = true;
    }

private:
    frmMap *map;
    MapRecord before;
    MapRecord after;
    bool done = false;
};

} // namespace

void frmMap::createHistory(QMenu *mnuEdit)
{
    undoStack = new QUndoStack(this);
    // Ctrl+Z and Ctrl+Y belong to the View menu's strip items.
    mnuEditUndo = undoStack->createUndoAction(this, u"&Undo"_s);
    mnuEditUndo->setObjectName(u"mnuEditUndo"_s);
    mnuEditUndo->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    mnuEditRedo = undoStack->createRedoAction(this, u"&Redo"_s);
    mnuEditRedo->setObjectName(u"mnuEditRedo"_s);
    mnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                               QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace)});
    mnuEdit->addAction(mnuEditUndo);
    mnuEdit->addAction(mnuEditRedo);
    mnuEdit->addSeparator();

    typingPause = new QTimer(this);
    typingPause->setSingleShot(true);
    typingPause->setInterval(1000);
    connect(typingPause, &QTimer::timeout, this, &frmMap::keepRecovery);
    connect(txtMap, &QPlainTextEdit::textChanged, this, [this] {
        updateTitle();
        typingPause->start();
        // The pane is rebuilt after the areas change, and emptied as another picture opens.
        if (frmMapAreaList *list = Loaded<frmMapAreaList>())
            list->follow();
    });
}

MapRecord frmMap::mapRecord() const
{
    return MapRecord::current(txtMap->document()->toRawText());
}

bool frmMap::hasUnsavedChanges() const
{
    return !mapRecord().sameMap(savedMap);
}

void frmMap::commitChange(const QString &name, const MapRecord &before)
{
    MapRecord after = mapRecord();
    if (after == before)
        return;
    undoStack->push(new MapChange(this, name, before, std::move(after)));
    mapChanged();
}

void frmMap::restoreMap(const MapRecord &map)
{
    map.restore();
    setPaneText(map.code);
    picPic->Cls();
    ShowRects();
    mapChanged();
}

void frmMap::setPaneText(const QString &text)
{
    if (txtMap->document()->toRawText() != text)
        txtMap->setPlainText(text);
}

void frmMap::mapOpened(const QString &file)
{
    undoStack->clear();
    savedMap = mapRecord();
    savedFile = file;
    typingPause->stop();
    RemoveRecovery(RecoveryFolder());
    updateTitle();
    if (frmMapAreaList *list = Loaded<frmMapAreaList>())
        list->follow();
}

void frmMap::mapChanged()
{
    updateTitle();
    keepRecovery();
    if (frmMapAreaList *list = Loaded<frmMapAreaList>())
        list->follow();
}

void frmMap::updateTitle()
{
    // The plain caption while no map has been saved or changed.
    QString title = ProgramName;
    if (!savedFile.isEmpty())
        title += u" - "_s + QFileInfo(savedFile).fileName();
    if (hasUnsavedChanges())
        title += u'*';
    title += zoomTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
}

void frmMap::keepRecovery()
{
    typingPause->stop();
    if (!hasUnsavedChanges()) {
        RemoveRecovery(RecoveryFolder());
        return;
    }
    QString error;
    // A failed write keeps the last good file; the next change tries again.
    const bool kept =
        WriteRecovery({mapRecord(), QDateTime::currentDateTimeUtc()}, RecoveryFolder(), error);
    recoveryKept(kept, error);
}

bool frmMap::maySafelyDropMap(DropReason reason)
{
    if (!hasUnsavedChanges())
        return true;
    QMessageBox box(QMessageBox::Question, ProgramName,
                    reason == DropReason::Closing
                        ? u"Save the skin code before closing?"_s
                        : u"Save the skin code before opening another picture?"_s,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(u"&Save"_s);
    box.button(QMessageBox::Discard)->setText(u"Do&n't Save"_s);
    box.setDefaultButton(QMessageBox::Save);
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
    const bool keepWork = !asking && hasUnsavedChanges();
    VbForm::closeEvent(event);
    if (event->isAccepted() && !keepWork)
        RemoveRecovery(RecoveryFolder());
}

void frmMap::deleteAreas(QList<int> rows)
{
    rows.removeIf([](int row) { return row < 1 || row > RectCount; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;

    const MapRecord before = mapRecord();
    int kept = 0;
    for (int row = 1; row <= RectCount; ++row) {
        if (!std::binary_search(rows.cbegin(), rows.cend(), row))
            Rects[++kept] = Rects[row];
    }
    for (int row = kept + 1; row <= RectCount; ++row)
        Rects[row] = {};
    RectCount = std::uint8_t(kept);
    txtMap->setPlainText(HeaderLines() + ImageLine() + AreaLines());
    picPic->Cls();
    ShowRects();
    commitChange(rows.size() == 1 ? u"Delete Area"_s : u"Delete Areas"_s, before);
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
    if (QMessageBox::question(this, ProgramName, question) != QMessageBox::Yes) {
        RemoveRecovery(folder);
        return;
    }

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
    Drawing = false;
    picPic->setPicture(std::move(picture));
    picPic->setVisible(!picPic->picture().isNull());
    SetScrollBars(); // no resize follows, as it does after File > Open
    undoStack->clear();
    savedMap = MapRecord();
    savedFile.clear();
    restoreMap(map);
}
