#include "filekind.h"
#include "filepath.h"
#include "frmabout.h"
#include "frmmap.h"
#include "frmmapnew.h"
#include "inifile.h"
#include "mapdata.h"
#include "skincodereader.h"
#include "windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>

#include <cerrno>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// The names in the saved text that lost characters to "?", each once, as "name, saved as
/// na?e": the areas' hotspot names, the author and the picture, then any other text.
QStringList replacedNames(const QString &text)
{
    QStringList names;
    for (int i = 1; i <= RectCount; ++i)
        names << Rects[i][Col::Hotspot];
    names << MapInfo[2] << MapInfo[1];
    QStringList listed;
    QString rest = text;
    for (const QString &name : std::as_const(names)) {
        if (name.isEmpty() || !text.contains(name))
            continue;
        qsizetype replaced = 0;
        const QString saved = DecodeWindows1252(EncodeWindows1252(name, &replaced));
        if (replaced == 0)
            continue;
        listed << u"%1, saved as %2"_s.arg(name, saved);
        rest.remove(name);
    }
    listed.removeDuplicates();
    qsizetype replaced = 0;
    EncodeWindows1252(rest, &replaced);
    if (replaced > 0)
        listed << u"other text of the code pane"_s;
    return listed;
}

// Decoding a picture this large takes more than a moment: a tenth of a second and more.
constexpr qint64 SlowPixels = 8'000'000;

// The wait cursor and the status text while a large picture decodes. The event loop waits
// for the decoding, so the text is painted at once, and both are put back before any message.
class OpeningFeedback
{
public:
    OpeningFeedback(QLabel *status, const QString &path) : status(status), kept(status->text())
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        status->setText(u"Opening %1…"_s.arg(QFileInfo(path).fileName()));
        status->adjustSize();
        status->repaint();
    }
    ~OpeningFeedback()
    {
        status->setText(kept);
        status->adjustSize();
        QGuiApplication::restoreOverrideCursor();
    }
    OpeningFeedback(const OpeningFeedback &) = delete;
    OpeningFeedback &operator=(const OpeningFeedback &) = delete;

private:
    QLabel *status;
    QString kept;
};

/// Writes on after a short write, so that a write that stops midway fails with the system's
/// reason.
bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

/// Renames a file onto a path by its bytes; false, with the system's reason in error, when it
/// could not.
bool renamedOnto(const QString &from, const QString &to, QString &error)
{
    if (std::rename(PathBytes(from).constData(), PathBytes(to).constData()) == 0)
        return true;
    error = qt_error_string(errno);
    QFile::remove(from);
    return false;
}

void notePictureFolder(const QString &picture)
{
    const QString folder = QFileInfo(picture).absolutePath();
    // One line of the settings file; a folder it cannot hold is not kept.
    if (!folder.contains(u'\n') && !folder.contains(u'\r'))
        WriteIni(u"recent"_s, u"picturefolder"_s, folder, ConfigPath());
}

} // namespace

QString frmMap::pictureFolder()
{
    QString used = ReadIni(u"recent"_s, u"picturefolder"_s, ConfigPath());
    if (!used.isEmpty() && QFileInfo(used).isDir())
        return used;
    if (PortableCopy())
        return QCoreApplication::applicationDirPath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void frmMap::mnuFileNew_Click()
{
    if (!maySafelyDropMap(DropReason::OpeningPicture))
        return;
    SetFormEnabled(this, false);
    CommonDialog::Settings settings;
    settings.DialogTitle = u"Open Image"_s;
    settings.Filter = PictureFilter;
    settings.InitDir = pictureFolder();
    if (!CommonDialog1.ShowOpen(this, settings)) {
        SetFormEnabled(this, true);
        return;
    }
    // A picture refused leaves the settings as they were.
    if (openPicturePath(CommonDialog1.FileName))
        notePictureFolder(CommonDialog1.FileName);
}

QImage frmMap::readPicture(const QString &path, QString &reason)
{
    reason = NotAFileReason(path);
    if (!reason.isEmpty())
        return {};
    const OpenablePath openable(path);
    QImageReader reader(openable.path());
    // Qt refuses anything over 128 MB by default; a giant header is still refused.
    reader.setAllocationLimit(1024);
    std::optional<OpeningFeedback> feedback;
    if (const QSize size = reader.size(); qint64(size.width()) * size.height() >= SlowPixels)
        feedback.emplace(lblMap[0], path);
    QImage picture = reader.read();
    feedback.reset();
    if (picture.isNull()) {
        reason = reader.errorString();
        // The reader reports every file it cannot open as not found; the system says why.
        QFile file(openable.path());
        if (reader.error() == QImageReader::FileNotFoundError && !file.open(QIODevice::ReadOnly))
            reason = file.errorString();
    }
    return picture;
}

QImage frmMap::openPictureFile(const QString &path)
{
    QString reason;
    QImage picture = readPicture(path, reason);
    if (picture.isNull())
        QMessageBox::warning(this, ProgramName,
                             u"The picture could not be opened:\n%1\n\n%2"_s.arg(
                                 QDir::toNativeSeparators(path), reason));
    return picture;
}

void frmMap::startMap(QImage picture, const QString &path, const QString &title)
{
    doc->newPicture(path, title);
    picPic->show();
    picPic->Cls();
    picPic->setPicture(std::move(picture));
    // The old map is gone: its file name, its history and its numbers are no longer this map's.
    doc->opened();
    clearStatusStrip();
}

bool frmMap::openPicturePath(const QString &path)
{
    SetFormEnabled(this, false);
    // Decoded into a picture of its own first, so that a file that fails leaves the map whole.
    QImage picture = openPictureFile(path);
    if (picture.isNull()) {
        SetFormEnabled(this, true);
        return false;
    }
    startMap(std::move(picture), path, QFileInfo(path).fileName());
    noteRecentFile(path);
    frmMapNew &naming = Form<frmMapNew>();
    naming.show();
    BringToFront(&naming);
    return true;
}

bool frmMap::mnuSave_Click()
{
    CommonDialog::Settings settings;
    settings.Filter = u"Text Files (*.txt)"_s;
    settings.DefaultExt = u"txt"_s;
    settings.Flags = CommonDialog::cdlOFNOverwritePrompt | CommonDialog::cdlOFNPathMustExist;
    // The skin code's own file, else one named after the picture beside it.
    if (!doc->file().isEmpty()) {
        settings.FileName = doc->file();
    } else if (!MapInfo[0].isEmpty()) {
        const QFileInfo picture(MapInfo[0]);
        settings.FileName = picture.dir().filePath(picture.completeBaseName() + u".txt"_s);
    }
    if (!CommonDialog1.ShowSave(this, settings))
        return false;

    // The pane keeps its line breaks as block and line separators; the reader wants CR LF.
    QString text = txtMap->document()->toRawText() + QChar::ParagraphSeparator;
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s).replace(QChar::LineSeparator, u"\r\n"_s);

    // The earlier file stays whole until the new one is complete. Unbuffered: a write that
    // fails in the final flush is otherwise committed cut short. Qt cannot name a file whose
    // name is not UTF-8: that one is written beside it and then renamed onto it by its bytes.
    const QString target = CommonDialog1.FileName;
    const OpenablePath folder(QFileInfo(target).absolutePath());
    const bool named = PathBytes(target).isValidUtf8();
    const QString written = named ? target : folder.path() + u"/.plindar-maker-save.txt"_s;
    QSaveFile file(written);
    QString renameError;
    qsizetype replaced = 0;
    const QByteArray bytes = EncodeWindows1252(text, &replaced);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes) &&
        file.commit() && (named || renamedOnto(written, target, renameError))) {
        skinCodeSaved(CommonDialog1.FileName);
        doc->saved(CommonDialog1.FileName);
        sayFindingsAfterSave();
        // Written as the pane stands; the author learns of a stray line while the map is open.
        if (const QString problem = ReopenProblem(bytes); !problem.isEmpty())
            lblMap[0]->setText(u"Saved; "_s + problem);
        // A hotspot name the reader would not know must not change silently.
        if (replaced > 0)
            QMessageBox::information(
                this, ProgramName,
                u"The skin code was saved. Windows-1252, the code page it is written in, has "
                u"no place for some characters; each became \"?\" in:\n\n%1"_s.arg(
                    replacedNames(text).join(u'\n')));
        return true;
    }
    QMessageBox::warning(this, ProgramName,
                         u"The skin code could not be saved:\n%1\n\n%2"_s.arg(
                             QDir::toNativeSeparators(CommonDialog1.FileName),
                             renameError.isEmpty() ? file.errorString() : renameError));
    return false;
}

void frmMap::recoveryKept(bool kept, const QString &error)
{
    if (kept || recoveryFailureShown) {
        recoveryFailureShown = recoveryFailureShown && !kept;
        return;
    }
    recoveryFailureShown = true;
    lblMap[0]->setText(u"The map cannot be kept aside for recovery: "_s + error);
    auto *box = new QMessageBox(
        QMessageBox::Warning, ProgramName,
        u"The map cannot be kept aside for recovery after a crash:\n%1\n\n%2\n\nSave the skin "
        u"code to keep your work; the program tries again at every change."_s.arg(
            QDir::toNativeSeparators(RecoveryFolder()), error),
        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not waited for: this runs in the middle of a change.
    box->open();
}

void frmMap::mnuviewabout_Click()
{
    frmAbout &about = Form<frmAbout>();
    about.show();
    BringToFront(&about);
}
