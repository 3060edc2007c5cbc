#include "inifile.h"

#include "numbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype MaxValueLength = 749;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// Only ASCII letters change case, as in the compare, so that a key written is found again.
QByteArray lowerKey(const QString &key)
{
    QByteArray bytes = key.toLatin1();
    for (char &c : bytes)
        c = asciiLower(c);
    return bytes;
}

QByteArray upperKey(const QString &key)
{
    QByteArray bytes = key.toLatin1();
    for (char &c : bytes) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return bytes;
}

QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

/// True for "[name]..." after optional blanks; the name runs to the last "]" on the line.
bool headerName(QByteArrayView line, QByteArrayView &name)
{
    qsizetype open = 0;
    while (open < line.size() && isBlank(line[open]))
        ++open;
    if (open == line.size() || line[open] != '[')
        return false;
    const qsizetype close = line.lastIndexOf(']');
    if (close <= open)
        return false;
    name = line.sliced(open + 1, close - open - 1);
    return true;
}

struct Lookup
{
    bool sectionFound = false;
    // The section's last non-blank line: where its text ends and where the next line starts.
    qsizetype lastEnd = 0;
    qsizetype lastNext = 0;
    bool keyFound = false;
    qsizetype keyEqual = 0; // the "=" of the key's line, and where the line after it starts
    qsizetype keyNext = 0;
    QByteArrayView value;
};

struct LineAt
{
    qsizetype end;  // of its text
    qsizetype next; // where the line after it starts
};

// Lines end at CR LF, LF or a lone CR.
LineAt lineAt(QByteArrayView text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    qsizetype next = end;
    if (next < text.size())
        next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
    return {end, next};
}

// The first matching section wins, and within it the first matching key. Lines before any
// header form the section "", which exists only if one of them is non-blank.
Lookup find(QByteArrayView text, QByteArrayView section, QByteArrayView key)
{
    Lookup found;
    section = trimmed(section);
    key = trimmed(key);
    bool inSection = section.isEmpty();
    qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < text.size()) {
        const auto [end, next] = lineAt(text, pos);
        const QByteArrayView line = text.sliced(pos, end - pos);
        QByteArrayView name;
        if (headerName(line, name)) {
            if (inSection && found.sectionFound)
                return found;
            inSection = !found.sectionFound && sameName(trimmed(name), section);
            if (inSection) {
                found.sectionFound = true;
                found.lastEnd = end;
                found.lastNext = next;
            }
        } else if (inSection && !trimmed(line).isEmpty()) {
            found.sectionFound = true;
            found.lastEnd = end;
            found.lastNext = next;
            const qsizetype equal = line.indexOf('=');
            if (equal >= 0 && sameName(trimmed(line.first(equal)), key)) {
                found.keyFound = true;
                found.keyEqual = pos + equal;
                found.keyNext = next;
                found.value = unquoted(trimmed(line.sliced(equal + 1)));
                return found;
            }
        }
        pos = next;
    }
    return found;
}

enum class FileState { Missing, Read, Unreadable };

struct FileContents
{
    FileState state = FileState::Missing;
    QByteArray bytes;
    mode_t mode = 0;
};

// Plain POSIX calls: O_NONBLOCK keeps a fifo in the file's place from blocking the open, and
// fstat on the open descriptor tells a folder or device from a file without a race.
FileContents readFile(const QByteArray &name)
{
    FileContents file;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        file.state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
        return file;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.state = FileState::Unreadable;
        return file;
    }
    file.mode = info.st_mode & 07777;
    file.bytes.resize(qsizetype(info.st_size) + 1);
    qsizetype size = 0;
    for (;;) {
        if (size == file.bytes.size())
            file.bytes.resize(size * 2);
        const ssize_t got = ::read(fd, file.bytes.data() + size, size_t(file.bytes.size() - size));
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return {FileState::Unreadable, {}, 0};
        }
        size += got;
    }
    ::close(fd);
    file.bytes.truncate(size);
    file.state = FileState::Read;
    return file;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t put = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes = bytes.sliced(put);
    }
    return true;
}

// A new file beside the old one, renamed into place: a crash or a full disk mid-write leaves
// the old file whole. No fsync: the program's own crash is covered by the rename alone, and a
// sync per resize event would cost far more than the write itself.
void replaceFile(const QByteArray &name, const QByteArray &bytes, const FileContents &old)
{
    const QByteArray temp = name + '.' + QByteArray::number(qint64(::getpid())) + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    bool ok = writeAll(fd, bytes);
    if (ok && old.state == FileState::Read)
        ok = ::fchmod(fd, old.mode) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.constData(), name.constData()) != 0)
        ::unlink(temp.constData());
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

bool PortableCopy()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // A copy the package or cmake --install put in place is shared by every user, root
    // included; a portable copy in a folder of its own keeps its settings beside itself.
    return !QFileInfo::exists(folder + u"/" PLINDAR_INSTALLED_ENTRY ""_s) &&
           ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString ConfigPath()
{
    if (PortableCopy())
        return QCoreApplication::applicationDirPath() + u"/mapconfig.ini"_s;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(perUser);
    return perUser + u"/mapconfig.ini"_s;
}

QString ReadIni(const QString &section, const QString &key, const QString &file)
{
    const FileContents contents = readFile(QFile::encodeName(file));
    if (contents.state != FileState::Read)
        return {};
    const Lookup found = find(contents.bytes, section.toLatin1(), lowerKey(key));
    if (!found.keyFound)
        return {};
    return QString::fromLatin1(found.value.first(qMin(found.value.size(), MaxValueLength)));
}

void WriteIni(const QString &section, const QString &key, const QString &value, const QString &file)
{
    const QByteArray name = QFile::encodeName(file);
    const FileContents old = readFile(name);
    // A file we cannot read is never replaced, as its contents would be lost; nor is one we
    // may not write, though the rename alone would let us.
    if (old.state == FileState::Unreadable ||
        (old.state == FileState::Read && ::access(name.constData(), W_OK) != 0))
        return;
    const QByteArray sectionBytes = section.toLatin1();
    const QByteArray keyBytes = upperKey(key);
    const QByteArray valueBytes = value.toLatin1();
    const QByteArray &text = old.bytes;
    const QByteArray entry = keyBytes + '=' + valueBytes + "\r\n";

    if (text.isEmpty()) {
        replaceFile(name, '[' + sectionBytes + "]\r\n" + entry, old);
        return;
    }
    const Lookup found = find(text, sectionBytes, keyBytes);
    QByteArray result;
    if (!found.sectionFound) {
        result = text;
        if (!text.endsWith('\r') && !text.endsWith('\n'))
            result += "\r\n";
        result += '[' + sectionBytes + "]\r\n" + entry;
    } else if (found.keyFound) {
        if (found.value == valueBytes)
            return;
        result.reserve(text.size() + valueBytes.size() + 2);
        result += QByteArrayView(text).first(found.keyEqual + 1);
        result += valueBytes;
        result += "\r\n";
        result += QByteArrayView(text).sliced(found.keyNext);
    } else {
        result.reserve(text.size() + entry.size() + 2);
        result += QByteArrayView(text).first(found.lastNext);
        if (found.lastNext == found.lastEnd)
            result += "\r\n";
        result += entry;
        result += QByteArrayView(text).sliced(found.lastNext);
    }
    replaceFile(name, result, old);
}

std::optional<bool> IniBool(const QString &text)
{
    const QString word = text.trimmed();
    if (word.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    if (const auto value = number(word))
        return *value != 0;
    return std::nullopt;
}

std::optional<std::uint8_t> IniByte(const QString &text)
{
    const auto value = IniInt(text);
    if (!value || *value < 0 || *value > 255)
        return std::nullopt;
    return std::uint8_t(*value);
}

std::optional<int> IniInt(const QString &text)
{
    const auto value = number(text);
    // Ties go to even: -2147483648.5 still fits, 2147483647.5 does not.
    if (!value || *value < -2147483648.5 || *value >= 2147483647.5)
        return std::nullopt;
    return RoundHalfEven(*value);
}
