/*
 * Turns a map record into checksummed bytes and keeps them on disk in one of two alternating slot
 * files. WriteRecovery completes a temporary file, renames it to a slot and only then deletes the
 * other, so an earlier record remains until the new one is in place. FindRecovery tries the slots
 * newest first and takes the first one ParseRecovery accepts. SerializeRecovery and ParseRecovery
 * must stream the same fields in the same order.
 */
#include "recovery.h"

#include "filekind.h"
#include "skincodereader.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The file: magic, format number, CRC-16 of the payload, then the payload as a QDataStream.
constexpr char Magic[4] = {'V', 'P', 'M', 'R'};
// ParseRecovery refuses a larger number but reads a smaller one with the present layout.
constexpr quint32 Format = 1;
// Must equal what SerializeRecovery puts before the payload: 4 bytes of magic, 4 of format and 2
// of checksum.
constexpr qsizetype HeaderSize = 4 + 4 + 2;
// Pinned so that the encoding of strings and dates does not change with the Qt version in use.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

} // namespace

MapRecord MapRecord::current(const QString &code)
{
    return {Rects, RectCount, RectColor, MapInfo, code};
}

bool MapRecord::sameMap(const MapRecord &other) const
{
    if (rectCount != other.rectCount || mapInfo != other.mapInfo || code != other.code)
        return false;
    // Rows past the count hold no areas, so texts left there make no difference: with a count of
    // 2, rows 1 and 2 are compared. The upper limit keeps the index inside the table.
    for (int r = 1; r <= std::min<int>(rectCount, MaxRects); ++r) {
        if (rects[r] != other.rects[r])
            return false;
    }
    return true;
}

QString RecoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QByteArray SerializeRecovery(const Recovery &recovery)
{
    const MapRecord &map = recovery.map;
    QByteArray payload;
    payload.reserve(8192);
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << recovery.written.toUTC();
    for (const QString &cell : map.mapInfo)
        out << cell;
    out << quint8(map.rectCount) << qint32(map.rectColor);
    // All 61 rows are written, unused ones included, so the reader expects a fixed 549 cells
    // whatever the count.
    for (const auto &row : map.rects)
        for (const QString &cell : row)
            out << cell;
    out << map.code;

    QByteArray bytes;
    QDataStream header(&bytes, QIODevice::WriteOnly);
    header.writeRawData(Magic, sizeof Magic);
    // The checksum covers the payload alone, which must be complete by now.
    header << Format << quint16(qChecksum(payload));
    return bytes + payload;
}

std::optional<Recovery> ParseRecovery(const QByteArray &bytes, QString &error)
{
    if (bytes.isEmpty()) {
        error = u"the file is empty"_s;
        return std::nullopt;
    }
    if (!bytes.startsWith(QByteArrayView(Magic, sizeof Magic))) {
        error = u"it is not a recovery file"_s;
        return std::nullopt;
    }
    QDataStream header(bytes);
    header.skipRawData(sizeof Magic);
    quint32 format = 0;
    quint16 checksum = 0;
    header >> format >> checksum;
    // Passing this test also proves that HeaderSize bytes are present, which the slicing below
    // relies on.
    if (header.status() != QDataStream::Ok) {
        error = u"it is cut short"_s;
        return std::nullopt;
    }
    // Checked first: in noise after the magic, the format number is as random as the rest.
    const QByteArray payload = bytes.sliced(HeaderSize);
    if (qChecksum(payload) != checksum) {
        error = u"it is cut short or damaged"_s;
        return std::nullopt;
    }
    if (format > Format) {
        error = u"it was written by a newer version of the program (format %1)"_s.arg(format);
        return std::nullopt;
    }

    Recovery recovery;
    MapRecord &map = recovery.map;
    QDataStream in(payload);
    in.setVersion(StreamVersion);
    quint8 count = 0;
    qint32 color = 0;
    in >> recovery.written;
    for (QString &cell : map.mapInfo)
        in >> cell;
    in >> count >> color;
    for (auto &row : map.rects)
        for (QString &cell : row)
            in >> cell;
    in >> map.code;
    // The status catches a payload that is too short and atEnd one that is too long. The count
    // must be checked before the loop below uses it as a row index, since row 60 is the last.
    if (in.status() != QDataStream::Ok || !in.atEnd() || count > MaxRects || color < 0 ||
        color > 0xffffff) {
        error = u"its contents are incomplete"_s;
        return std::nullopt;
    }
    // Only what Save writes and Open Skin Code reads back comes into the map.
    for (int r = 1; r <= count; ++r) {
        QString problem = NameProblem(map.rects[r][Col::Hotspot]);
        // The loop stops at the first problem, so the message tells of the name before any corner.
        for (int k = Col::X1; k <= Col::Y2 && problem.isEmpty(); ++k)
            problem = CornerProblem(map.rects[r][k]);
        if (!problem.isEmpty()) {
            error = u"area %1 cannot be kept: %2"_s.arg(r).arg(problem);
            return std::nullopt;
        }
    }
    map.rectCount = count;
    map.rectColor = color;
    return recovery;
}

namespace {

const std::array<QString, 2> Slots{u"recovery-a.dat"_s, u"recovery-b.dat"_s};

/// The slot files that exist, newest first.
QStringList slotFiles(const QString &folder)
{
    QList<QFileInfo> found;
    for (const QString &name : Slots) {
        const QFileInfo info(folder + u'/' + name);
        if (info.exists())
            found.append(info);
    }
    // The order comes from the files' modification times, not from the time written inside them.
    std::sort(found.begin(), found.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList paths;
    for (const QFileInfo &info : found)
        paths.append(info.filePath());
    return paths;
}

} // namespace

// No fsync, as with the settings file: the rename alone covers the program's own crash, and
// a write after every change must stay cheap. Never renamed over an existing file either: the
// file system flushes a file renamed over another, which costs milliseconds.
bool WriteRecovery(const Recovery &recovery, const QString &folder, QString &error)
{
    if (!QDir().mkpath(folder)) {
        error = u"The folder %1 could not be created."_s.arg(folder);
        return false;
    }
    // The slots take turns: with A present the new record goes to B and A is deleted, and the next
    // write finds A absent and goes there.
    const bool toB = QFile::exists(folder + u'/' + Slots[0]);
    const QString target = folder + u'/' + Slots[toB ? 1 : 0];
    const QString other = folder + u'/' + Slots[toB ? 0 : 1];
    const QString temp = folder + u"/recovery.tmp"_s;
    // A temporary file left by an interrupted write would make the NewOnly open fail.
    QFile::remove(temp);
    QFile file(temp);
    const QByteArray bytes = SerializeRecovery(recovery);
    // The flush hands buffered bytes to the system here, so that a full disk shows up before the
    // rename.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        file.close();
        QFile::remove(temp);
        return false;
    }
    file.close();
    QFile::remove(target); // only when both were left behind
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) !=
        0) {
        error = qt_error_string(errno);
        QFile::remove(temp);
        return false;
    }
    // If the program ends just before this, both slots exist and FindRecovery prefers the newer.
    QFile::remove(other);
    return true;
}

FoundRecovery FindRecovery(const QString &folder)
{
    FoundRecovery found;
    for (const QString &path : slotFiles(folder)) {
        QFile file(path);
        QString error;
        std::optional<Recovery> recovery;
        // Tested before the open, which on a named pipe would wait for a writer.
        if (const QString kind = NotAFileKind(path); !kind.isEmpty())
            error = u"it is %1, not a file"_s.arg(kind);
        else if (file.open(QIODevice::ReadOnly))
            recovery = ParseRecovery(file.readAll(), error);
        else
            error = file.errorString();
        if (recovery) {
            found.state = FoundRecovery::Found;
            found.recovery = std::move(*recovery);
            return found;
        }
        // The first failure, that of the newest file, is the one kept, and the search goes on. If
        // an older slot then proves good, the state becomes Found while the error text stays.
        if (found.state == FoundRecovery::None) {
            found.state = FoundRecovery::Damaged;
            found.error = error;
        }
    }
    return found;
}

bool HasRecovery(const QString &folder)
{
    return !slotFiles(folder).isEmpty();
}

void RemoveRecovery(const QString &folder)
{
    for (const QString &name : Slots)
        QFile::remove(folder + u'/' + name);
}

QString MoveRecoveryAside(const QString &folder, QString &error)
{
    QString newest;
    for (const QString &path : slotFiles(folder)) {
        // An older damaged file gives way; a name taken by anything else is passed over.
        QString aside = path + u".damaged"_s;
        if (NotAFileKind(aside).isEmpty())
            QFile::remove(aside);
        // rename silently replaces an existing file, so a free name is needed. The link test
        // catches links whose target is gone, for which exists() is false. A folder named
        // recovery-a.dat.damaged leads to recovery-a.dat.damaged-2.
        for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
            aside = path + u".damaged-%1"_s.arg(n);
        const bool moved = std::rename(QFile::encodeName(path).constData(),
                                       QFile::encodeName(aside).constData()) == 0;
        // Files come newest first, so the first one moved gives the result. An error is recorded
        // only while nothing has been moved and the caller's text is still empty, but a later file
        // may yet succeed: the returned name, not the error, tells success.
        if (moved && newest.isEmpty())
            newest = aside;
        else if (!moved && newest.isEmpty() && error.isEmpty())
            error = qt_error_string(errno);
    }
    return newest;
}
