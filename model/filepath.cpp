/*
 * Carries file names that are not valid UTF-8 through QString and back without loss. PathFromBytes
 * hides each stray byte in a lone low surrogate and PathBytes turns it back, so the two must agree
 * on the escape range. OpenablePath and FoundPath build on them to open such a file and to find
 * its real name again.
 */
#include "filepath.h"

#include <QDir>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isEscape(QChar c)
{
    // Bytes below 0x80 are valid UTF-8 by themselves and are never escaped, so the range starts at
    // U+DC80.
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

/// The length of the valid UTF-8 sequence at the start of bytes; 0 when there is none.
qsizetype sequenceLength(QByteArrayView bytes)
{
    for (qsizetype length = 1; length <= std::min<qsizetype>(4, bytes.size()); ++length) {
        if (bytes.first(length).isValidUtf8())
            return length;
    }
    return 0;
}

} // namespace

QString PathFromBytes(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString path;
    while (!bytes.isEmpty()) {
        const qsizetype length = sequenceLength(bytes);
        if (length == 0) {
            // Byte 0xE9 with no valid sequence becomes U+DCE9; the scan then resumes at the very
            // next byte.
            path += QChar(char16_t(EscapeBase + uchar(bytes.front())));
            bytes = bytes.sliced(1);
        } else {
            path += QString::fromUtf8(bytes.first(length));
            bytes = bytes.sliced(length);
        }
    }
    return path;
}

QByteArray PathBytes(QStringView path)
{
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A lone low surrogate: one that no high surrogate stands before.
        if (!isEscape(path[i]) || (i > 0 && path[i - 1].isHighSurrogate()))
            continue;
        // The text between escapes is converted as one run, which keeps surrogate pairs together.
        bytes += path.sliced(start, i - start).toUtf8();
        bytes += char(path[i].unicode() - EscapeBase);
        start = i + 1;
    }
    return bytes + path.sliced(start).toUtf8();
}

OpenablePath::OpenablePath(const QString &path) : openable(path)
{
    const QByteArray bytes = PathBytes(path);
    if (bytes.isValidUtf8())
        return;
    // Opening the link of a path-only handle opens the file it was taken on.
    handle = ::open(bytes.constData(), O_PATH | O_CLOEXEC);
    // When the open fails, the path stays as given and the later open reports the error.
    if (handle >= 0)
        openable = u"/proc/self/fd/%1"_s.arg(handle);
}

OpenablePath::~OpenablePath()
{
    if (handle >= 0)
        ::close(handle);
}

QString FoundPath(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || QFileInfo::exists(OpenablePath(path).path()))
        return path;
    const QString folder = info.absolutePath();
    DIR *dir = ::opendir(PathBytes(folder).constData());
    if (!dir)
        return path;
    QString found;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        // Decoding puts the same replacement character for different bad bytes, so several names
        // can read alike; the matches are counted and an ambiguous result gives the path back
        // unchanged.
        if (!name.isValidUtf8() && QString::fromUtf8(name) == info.fileName()) {
            found = QDir(folder).filePath(PathFromBytes(name));
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : path;
}
