#include "recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int Format = 1;

QJsonArray texts(const auto &cells)
{
    QJsonArray array;
    for (const QString &cell : cells)
        array.append(cell);
    return array;
}

/// The array's n texts into cells; false when it is not exactly that.
template <std::size_t N> bool readTexts(const QJsonValue &value, std::array<QString, N> &cells)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != qsizetype(N))
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!array[qsizetype(i)].isString())
            return false;
        cells[i] = array[qsizetype(i)].toString();
    }
    return true;
}

} // namespace

MapRecord MapRecord::current(const QString &code)
{
    return {Rects, RectCount, RectColor, MapInfo, code};
}

void MapRecord::restore() const
{
    Rects = rects;
    RectCount = rectCount;
    RectColor = rectColor;
    MapInfo = mapInfo;
}

bool MapRecord::sameMap(const MapRecord &other) const
{
    if (rectCount != other.rectCount || mapInfo != other.mapInfo || code != other.code)
        return false;
    for (int r = 1; r <= rectCount; ++r) {
        if (rects[r] != other.rects[r])
            return false;
    }
    return true;
}

QString RecoveryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/recovery.json"_s;
}

QByteArray SerializeRecovery(const Recovery &recovery)
{
    const MapRecord &map = recovery.map;
    QJsonArray rows;
    for (const auto &row : map.rects)
        rows.append(texts(row));
    const QJsonObject root{
        {u"format"_s, Format},
        {u"written"_s, recovery.written.toUTC().toString(Qt::ISODateWithMs)},
        {u"mapInfo"_s, texts(map.mapInfo)},
        {u"rectCount"_s, int(map.rectCount)},
        {u"rectColor"_s, map.rectColor},
        {u"rects"_s, rows},
        {u"code"_s, map.code},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<Recovery> ParseRecovery(const QByteArray &bytes, QString &error)
{
    if (bytes.trimmed().isEmpty()) {
        error = u"the file is empty"_s;
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = u"%1 at byte %2"_s.arg(parse.errorString()).arg(parse.offset);
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    const QJsonValue format = root.value(u"format"_s);
    if (!format.isDouble()) {
        error = u"it is not a recovery file"_s;
        return std::nullopt;
    }
    if (format.toInt() > Format) {
        error =
            u"it was written by a newer version of the program (format %1)"_s.arg(format.toInt());
        return std::nullopt;
    }

    Recovery recovery;
    MapRecord &map = recovery.map;
    const QJsonArray rows = root.value(u"rects"_s).toArray();
    bool whole = rows.size() == RectRows && readTexts(root.value(u"mapInfo"_s), map.mapInfo) &&
                 root.value(u"code"_s).isString();
    for (int r = 0; whole && r < RectRows; ++r)
        whole = readTexts(rows[r], map.rects[r]);
    const int count = root.value(u"rectCount"_s).toInt(-1);
    const double color = root.value(u"rectColor"_s).toDouble(-1);
    if (!whole || count < 0 || count > MaxRects || color < 0 || color > 0xffffff) {
        error = u"its contents are incomplete"_s;
        return std::nullopt;
    }
    map.rectCount = std::uint8_t(count);
    map.rectColor = std::int32_t(color);
    map.code = root.value(u"code"_s).toString();
    recovery.written =
        QDateTime::fromString(root.value(u"written"_s).toString(), Qt::ISODateWithMs);
    return recovery;
}

// No fsync, as with the settings file: the rename alone covers the program's own crash, and
// a write after every change must stay cheap.
bool WriteRecovery(const Recovery &recovery, const QString &path, QString &error)
{
    if (!QDir().mkpath(QFileInfo(path).path())) {
        error = u"The folder %1 could not be created."_s.arg(QFileInfo(path).path());
        return false;
    }
    const QString temp = path + u".tmp"_s;
    QFile file(temp);
    const QByteArray bytes = SerializeRecovery(recovery);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        file.close();
        QFile::remove(temp);
        return false;
    }
    file.close();
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) !=
        0) {
        error = qt_error_string(errno);
        QFile::remove(temp);
        return false;
    }
    return true;
}

QString MoveRecoveryAside(const QString &path)
{
    const QString aside = path + u".damaged"_s;
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        QFile::remove(path);
        return QString();
    }
    return aside;
}
