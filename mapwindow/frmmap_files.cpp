#include "frmabout.h"
#include "frmmap.h"
#include "frmmapnew.h"
#include "mapdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextDocument>
#include <QtEndian>

#include <iconv.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// The text in Windows-1252, the code page of the platform that reads the skin code; a
/// character that has no place in it becomes "?", counted in replaced. Empty, with the
/// system's reason in error, when the system has no converter.
std::optional<QByteArray> toWindows1252(const QString &text, QString &error,
                                        qsizetype *replaced = nullptr)
{
    iconv_t converter = iconv_open("WINDOWS-1252", "UTF-32LE");
    if (converter == iconv_t(-1)) {
        error = qt_error_string();
        return std::nullopt;
    }
    const QList<uint> characters = text.toUcs4();
    QByteArray bytes;
    bytes.reserve(characters.size());
    for (uint character : characters) {
        quint32 input = qToLittleEndian(quint32(character));
        char output = '?'; // kept when the character has no place in the code page
        char *in = reinterpret_cast<char *>(&input);
        char *out = &output;
        size_t inLeft = sizeof input;
        size_t outLeft = sizeof output;
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1) && replaced)
            ++*replaced;
        bytes.append(output);
    }
    iconv_close(converter);
    return bytes;
}

qsizetype replacedCharacters(const QString &text)
{
    QString error;
    qsizetype replaced = 0;
    toWindows1252(text, error, &replaced);
    return replaced;
}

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
        if (name.isEmpty() || !text.contains(name) || replacedCharacters(name) == 0)
            continue;
        QString saved;
        for (const uint code : name.toUcs4()) {
            const char32_t character = code;
            const QString one = QString::fromUcs4(&character, 1);
            saved += replacedCharacters(one) > 0 ? u"?"_s : one;
        }
        listed << u"%1, saved as %2"_s.arg(name, saved);
        rest.remove(name);
    }
    listed.removeDuplicates();
    if (replacedCharacters(rest) > 0)
        listed << u"other text of the code pane"_s;
    return listed;
}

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

} // namespace

void frmMap::mnuFileNew_Click()
{
    if (!maySafelyDropMap(DropReason::OpeningPicture))
        return;
    SetFormEnabled(this, false);
    CommonDialog::Settings settings;
    settings.DialogTitle = u"Open Image"_s;
    settings.Filter = PictureFilter;
    settings.InitDir = QCoreApplication::applicationDirPath();
    if (!CommonDialog1.ShowOpen(this, settings)) {
        SetFormEnabled(this, true);
        return;
    }
    openPicturePath(CommonDialog1.FileName);
}

QImage frmMap::readPicture(const QString &path, QString &reason)
{
    QImageReader reader(path);
    // Qt refuses anything over 128 MB by default; a giant header is still refused.
    reader.setAllocationLimit(1024);
    QImage picture = reader.read();
    if (picture.isNull()) {
        reason = reader.errorString();
        // The reader reports every file it cannot open as not found; the system says why.
        QFile file(path);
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
    RectCount = 0;
    txtMap->clear();
    doc->areasEdited();
    picPic->show();
    picPic->Cls();
    MapInfo[0] = path;
    MapInfo[1] = title;
    picPic->setPicture(std::move(picture));
}

void frmMap::openPicturePath(const QString &path)
{
    SetFormEnabled(this, false);
    // Decoded into a picture of its own first, so that a file that fails leaves the map whole.
    QImage picture = openPictureFile(path);
    if (picture.isNull()) {
        SetFormEnabled(this, true);
        return;
    }
    startMap(std::move(picture), path, QFileInfo(path).fileName());
    noteRecentFile(path);
    frmMapNew &naming = Form<frmMapNew>();
    naming.show();
    BringToFront(&naming);
}

bool frmMap::mnuSave_Click()
{
    CommonDialog::Settings settings;
    settings.Filter = u"Text Files (*.txt)"_s;
    settings.DefaultExt = u"txt"_s;
    settings.Flags = CommonDialog::cdlOFNOverwritePrompt | CommonDialog::cdlOFNPathMustExist;
    if (!CommonDialog1.ShowSave(this, settings))
        return false;

    // The pane keeps its line breaks as block and line separators; the reader wants CR LF.
    QString text = txtMap->document()->toRawText() + QChar::ParagraphSeparator;
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s).replace(QChar::LineSeparator, u"\r\n"_s);

    // The earlier file stays whole until the new one is complete. Unbuffered: a write that
    // fails in the final flush is otherwise committed cut short.
    QSaveFile file(CommonDialog1.FileName);
    QString reason;
    qsizetype replaced = 0;
    const std::optional<QByteArray> bytes = toWindows1252(text, reason, &replaced);
    if (bytes && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        writeAll(file, *bytes) && file.commit()) {
        skinCodeSaved(CommonDialog1.FileName);
        doc->saved(CommonDialog1.FileName);
        sayFindingsAfterSave();
        // A hotspot name the reader would not know must not change silently.
        if (replaced > 0)
            QMessageBox::information(
                this, ProgramName,
                u"The skin code was saved. Windows-1252, the code page it is written in, has "
                u"no place for some characters; each became \"?\" in:\n\n%1"_s.arg(
                    replacedNames(text).join(u'\n')));
        return true;
    }
    if (bytes)
        reason = file.errorString();
    QMessageBox::warning(this, ProgramName,
                         u"The skin code could not be saved:\n%1\n\n%2"_s.arg(
                             QDir::toNativeSeparators(CommonDialog1.FileName), reason));
    return false;
}

void frmMap::mnuviewabout_Click()
{
    frmAbout &about = Form<frmAbout>();
    about.show();
    BringToFront(&about);
}
