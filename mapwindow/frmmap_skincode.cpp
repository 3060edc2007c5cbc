#include "colors.h"
#include "filekind.h"
#include "filepath.h"
#include "frmmap.h"
#include "inifile.h"
#include "mapdata.h"
#include "numbers.h"
#include "skincodereader.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int RecentCount = 4;

/// The one local file a drag carries; empty for several files, a folder, or anything else.
QString droppedFile(const QMimeData *data)
{
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    // From the address's own bytes: its file name need not be UTF-8.
    const QString path = PathFromBytes(
        QByteArray::fromPercentEncoding(urls.front().path(QUrl::FullyEncoded).toLatin1()));
    return QFileInfo(OpenablePath(path).path()).isDir() ? QString() : path;
}

/// Accepts a drag of one file while the map window takes input; refuses anything else,
/// which shows the forbidden pointer.
void answerDrag(const frmMap *map, QDropEvent *event)
{
    if (map->isEnabled() && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void takeDrop(frmMap *map, QDropEvent *event)
{
    answerDrag(map, event);
    if (!event->isAccepted())
        return;
    // Opened once the drop is over: the sender waits for its answer while dialogs come up.
    QTimer::singleShot(0, map,
                       [map, path = droppedFile(event->mimeData())] { map->openPath(path); });
}

/// Takes the pane's drags of files, which it would otherwise paste in as their names.
class PaneDropFilter : public QObject
{
public:
    explicit PaneDropFilter(frmMap *map) : QObject(map), map(map) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) ||
            !static_cast<QDropEvent *>(event)->mimeData()->hasUrls())
            return QObject::eventFilter(watched, event);
        if (type == QEvent::Drop)
            takeDrop(map, static_cast<QDropEvent *>(event));
        else
            answerDrag(map, static_cast<QDropEvent *>(event));
        return true;
    }

private:
    frmMap *map;
};

// The recent list is the program's own, so it is not held to the settings' Latin-1: a path is
// stored as its bytes (UTF-8 for any name that is), which the store keeps one character per
// byte, so that any name comes back exactly. Entries written before were one Latin-1
// character per byte.
QString storedPath(const QString &path)
{
    return QString::fromLatin1(PathBytes(path));
}

bool pathExists(const QString &path)
{
    return QFileInfo::exists(OpenablePath(path).path());
}

/// The path a stored entry names: read as its bytes, else as Latin-1 where only that reading
/// names a file that is there.
QString readPath(const QString &stored)
{
    const QString named = PathFromBytes(stored.toLatin1());
    return pathExists(named) || !pathExists(stored) ? named : stored;
}

/// A path the settings file gives back as written: one line, no blanks or quotes at its ends,
/// within the length a value keeps.
bool storable(const QString &path)
{
    return !path.isEmpty() && storedPath(path).size() <= 749 && !path.contains(u'\r') &&
           !path.contains(u'\n') && path.trimmed() == path && !path.startsWith(u'"') &&
           !path.startsWith(u'\'');
}

QStringList recentFiles()
{
    QStringList files;
    for (int n = 1; n <= RecentCount; ++n) {
        const QString file = readPath(ReadIni(u"recent"_s, u"file%1"_s.arg(n), ConfigPath()));
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

void storeRecentFiles(const QStringList &files)
{
    for (int n = 1; n <= RecentCount; ++n) {
        const QString key = u"file%1"_s.arg(n);
        // An empty place is left out of the file rather than written as an empty key.
        if (files.size() >= n || !ReadIni(u"recent"_s, key, ConfigPath()).isEmpty())
            WriteIni(u"recent"_s, key, storedPath(files.value(n - 1)), ConfigPath());
    }
}

/// A skin code by its image line first, as some picture formats are told by a weak header
/// only; then a picture by its content. A file that is neither, or no file at all, goes by
/// its extension, so that its message speaks of what it was meant to be.
bool isSkinCode(const QString &path)
{
    const OpenablePath openable(path);
    QFile file(openable.path());
    if (NotAFileKind(path).isEmpty() && file.open(QIODevice::ReadOnly)) {
        QByteArray head = file.read(qint64(64) * 1024);
        if (LooksLikeSkinCode(head))
            return true;
        QBuffer buffer(&head);
        buffer.open(QIODevice::ReadOnly);
        if (!QImageReader::imageFormat(&buffer).isEmpty())
            return false;
    }
    return QFileInfo(path).suffix().compare(u"txt"_s, Qt::CaseInsensitive) == 0;
}

QString skippedText(const QList<int> &lines, bool byteOrderMark)
{
    const QString mark = u"The UTF-8 byte order mark at the start was skipped."_s;
    if (lines.isEmpty())
        return mark + u"\nThe next save leaves it out."_s;
    QStringList numbers;
    for (int line : lines.first(std::min<qsizetype>(lines.size(), 10)))
        numbers << QString::number(line);
    if (lines.size() > 10)
        numbers << u"…"_s;
    return (byteOrderMark ? mark + u'\n' : QString()) +
           (lines.size() == 1
                ? u"Line %1 is not an area and was skipped."_s.arg(numbers.front())
                : u"%1 lines that are not areas were skipped: lines %2."_s.arg(lines.size())
                      .arg(numbers.join(u", "_s))) +
           u"\nThe next save leaves them out."_s;
}

} // namespace

void frmMap::createFileDrops()
{
    setAcceptDrops(true);
    txtMap->viewport()->installEventFilter(new PaneDropFilter(this));
    // Read afresh at each showing: another running copy may have changed the list.
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMap::showRecentFiles);
    connect(mnuFile, &QMenu::hovered, this, [this](QAction *action) {
        if (mnuRecent.contains(action))
            lblMap[0]->setText(action->statusTip());
    });
}

void frmMap::mnuFileOpenSkinCode_Click()
{
    if (!maySafelyDropMap(DropReason::OpeningPicture))
        return;
    SetFormEnabled(this, false);
    CommonDialog::Settings settings;
    settings.DialogTitle = u"Open Skin Code"_s;
    settings.Filter = u"Skin Code (*.txt)"_s;
    // A skin code is mostly saved beside its picture.
    settings.InitDir = skinCodeFolder.isEmpty() ? pictureFolder() : skinCodeFolder;
    const bool chosen = CommonDialog1.ShowOpen(this, settings);
    SetFormEnabled(this, true);
    if (chosen)
        openSkinCodePath(CommonDialog1.FileName);
}

void frmMap::openSkinCodePath(const QString &path)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    const SkinCode code = ReadSkinCodeFile(path);
    if (!code.error.isEmpty()) {
        QMessageBox::warning(
            this, ProgramName,
            u"The skin code could not be opened:\n%1\n\n%2"_s.arg(shownPath, code.error));
        return;
    }

    const QString folder = QFileInfo(path).absolutePath();
    QString picturePath = QDir(folder).filePath(code.imageName);
    // A name that is not UTF-8 on disk is written as its bytes, which then name it.
    if (const QString named = PathFromBytes(PathBytes(folder) + '/' + code.imageBytes);
        !pathExists(picturePath) && pathExists(named))
        picturePath = named;
    // Looked for only when it is missing: one that is there but no file is refused by name.
    if (code.imageName.isEmpty() || !pathExists(picturePath)) {
        CommonDialog::Settings settings;
        settings.DialogTitle = u"Find "_s + code.imageName;
        settings.Filter = PictureFilter;
        settings.InitDir = folder;
        SetFormEnabled(this, false);
        const bool chosen = CommonDialog1.ShowOpen(this, settings);
        SetFormEnabled(this, true);
        if (!chosen)
            return;
        picturePath = CommonDialog1.FileName;
    }

    QImage picture = openPictureFile(picturePath);
    if (picture.isNull())
        return;

    // Everything read well: from here the map is replaced in one go.
    startMap(std::move(picture), picturePath, code.imageName);
    QList<std::array<QString, RectColumns>> rows;
    for (const SkinCodeArea &area : code.areas) {
        auto &row = rows.emplace_back();
        for (int k = Col::X1; k <= Col::Y2; ++k)
            row[k] = area.corners[k];
        row[Col::Hotspot] = area.name;
    }
    std::int32_t color = RectColor;
    if (!rows.isEmpty()) {
        // The colour a first press at the last area's first corner gives.
        const auto &last = rows.constLast();
        color = OutlineColor(QString::number(picPic->Point(
            RoundHalfEven(last[Col::X1].toDouble()), RoundHalfEven(last[Col::Y1].toDouble()))));
    }
    skinCodeFolder = folder;
    doc->openSkinCode(path, code.author, rows, color);
    noteRecentFile(path);
    if (!code.skippedLines.isEmpty() || code.byteOrderMark)
        QMessageBox::information(
            this, ProgramName,
            u"%1\n\n%2"_s.arg(shownPath, skippedText(code.skippedLines, code.byteOrderMark)));
}

void frmMap::openPath(const QString &path)
{
    if (!maySafelyDropMap(DropReason::OpeningPicture))
        return;
    if (isSkinCode(path))
        openSkinCodePath(path);
    else
        openPicturePath(path);
}

void frmMap::skinCodeSaved(const QString &path)
{
    skinCodeFolder = QFileInfo(path).absolutePath();
    noteRecentFile(path);
}

void frmMap::noteRecentFile(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!storable(file))
        return;
    QStringList files = recentFiles();
    files.removeAll(file);
    files.prepend(file);
    storeRecentFiles(files.first(std::min<qsizetype>(files.size(), RecentCount)));
    showRecentFiles();
}

void frmMap::forgetRecentFile(const QString &path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    storeRecentFiles(files);
    showRecentFiles();
}

void frmMap::showRecentFiles()
{
    // Deleted later: this may run inside the triggered signal of one of them.
    for (QAction *action : std::as_const(mnuRecent)) {
        mnuFile->removeAction(action);
        action->deleteLater();
    }
    mnuRecent.clear();
    const QStringList files = recentFiles();
    if (files.isEmpty())
        return;
    const auto separator = [this] {
        auto *line = new QAction(mnuFile);
        line->setSeparator(true);
        return line;
    };
    mnuRecent << separator();
    for (qsizetype n = 0; n < files.size(); ++n) {
        const QString &file = files[n];
        auto *action = new QAction(
            u"&%1 %2"_s.arg(n + 1).arg(QFileInfo(file).fileName().replace(u'&', u"&&"_s)), mnuFile);
        action->setObjectName(u"mnuRecent%1"_s.arg(n + 1));
        action->setStatusTip(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this, [this, file] {
            if (pathExists(file)) {
                openPath(file);
                return;
            }
            forgetRecentFile(file);
            QMessageBox::warning(this, ProgramName,
                                 u"%1\n\nThe file is no longer there; it has been taken off "
                                 u"the recent files."_s.arg(QDir::toNativeSeparators(file)));
        });
        mnuRecent << action;
    }
    mnuRecent << separator();
    mnuFile->insertActions(mnuExit, mnuRecent);
}

void frmMap::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(this, event);
}

void frmMap::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(this, event);
}

void frmMap::dropEvent(QDropEvent *event)
{
    takeDrop(this, event);
}
