// Arbitrary bytes as mapconfig.ini: reading must survive them, and a write must keep every
// line it did not change.
#include "inifile.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

struct Names
{
    QString section;
    QString key;
};

const Names Choices[] = {
    {u"form"_s, u"vertical"_s},  {u"FORM"_s, u"Vertical"_s},
    {u" a "_s, u" b "_s},        {u"a"_s, u"b"_s},
    {QString(), u"k"_s},         {QString(), QString()},
    {u"frmMappos"_s, u"left"_s}, {u"a]b"_s, u"k"_s},
};

struct Line
{
    QByteArray text;
    QByteArray end;
    bool operator==(const Line &) const = default;
};

// The same line ends the reader knows: CR LF, LF or a lone CR; a BOM is part of line one.
QList<Line> lines(const QByteArray &bytes)
{
    QList<Line> result;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next +=
                bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        result.append({bytes.sliced(pos, end - pos), bytes.sliced(end, next - end)});
        pos = next;
    }
    return result;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void expect(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(u"mapconfig.ini"_s);
    if (size == 0)
        return 0;
    const Names &names = Choices[data[0] % std::size(Choices)];
    const QString value = data[0] & 0x80 ? u"True"_s : u"12345"_s;
    const QByteArray before(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    {
        QFile file(path);
        expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        expect(file.write(before) == before.size());
    }

    expect(ReadIni(names.section, names.key, path).size() <= 749);
    expect(contents(path) == before);

    WriteIni(names.section, names.key, value, path);
    const QByteArray after = contents(path);
    expect(ReadIni(names.section, names.key.toLower(), path) == value);

    // Whatever was inserted or replaced, all lines but at most one (the key's own, or a last
    // line that gained its line end) are still there, in order, around the change.
    const QList<Line> old = lines(before);
    const QList<Line> now = lines(after);
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    expect(old.size() - prefix - suffix <= 1);
    expect(now.size() - prefix - suffix <= 3);
    return 0;
}
