#include "skincodereader.h"

#include "filekind.h"
#include "mapdata.h"
#include "windows1252.h"

#include <QFile>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";
constexpr QByteArrayView ImagePrefix = ";Img SRC:\"";
constexpr QStringView MadeBy = u"\" Made By:";
constexpr QStringView AreaSplit = u" = (";

/// A control character that no text file holds; tabs and line ends are text.
bool isBinary(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

/// Digits with an optional minus and an optional fraction: the forms the program writes.
bool isCorner(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.sliced(1);
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView(u"0") : text.sliced(point + 1);
    const auto digits = [](QStringView part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(),
                                              [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return digits(whole) && digits(fraction);
}

std::optional<SkinCodeArea> parseArea(QStringView line)
{
    const qsizetype split = line.lastIndexOf(AreaSplit);
    if (split < 0)
        return std::nullopt;
    QStringView rest = trimmedBlanks(QStringView(line).sliced(split + AreaSplit.size()));
    if (!rest.endsWith(u')'))
        return std::nullopt;
    rest.chop(1);
    const QList<QStringView> parts = rest.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    SkinCodeArea area;
    area.name = line.first(split).toString();
    for (int k = 0; k < 4; ++k) {
        const QStringView corner = trimmedBlanks(parts[k]);
        if (!isCorner(corner))
            return std::nullopt;
        area.corners[k] = corner.toString();
    }
    return area;
}

bool parseImageLine(const QString &line, SkinCode &code)
{
    if (!line.startsWith(QLatin1StringView(ImagePrefix)))
        return false;
    const qsizetype end = line.indexOf(MadeBy, ImagePrefix.size());
    if (end < 0)
        return false;
    code.imageName = line.sliced(ImagePrefix.size(), end - ImagePrefix.size());
    code.author = line.sliced(end + MadeBy.size());
    return true;
}

struct Line
{
    QByteArrayView bytes;
    bool ended = false; // by CR LF, LF or CR
};

QList<Line> splitLines(QByteArrayView bytes)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append({bytes.sliced(pos, end - pos), end < bytes.size()});
        if (end < bytes.size())
            end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        pos = end;
    }
    return lines;
}

/// The four credit lines as the program writes them, whatever their words: three comments
/// and an empty line, at the top of the file.
bool areCredits(const QList<Line> &lines, qsizetype imageLine)
{
    return imageLine >= 4 && lines[0].bytes.startsWith(';') && lines[1].bytes.startsWith(';') &&
           lines[2].bytes.startsWith(';') && lines[3].bytes.isEmpty();
}

SkinCode refused(const QString &reason)
{
    SkinCode code;
    code.error = reason;
    return code;
}

/// Why the lines are no text, if one holds a control character; empty otherwise.
QString binaryReason(const QList<Line> &lines)
{
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArrayView line = lines[n].bytes;
        const auto bad = std::find_if(line.begin(), line.end(), isBinary);
        if (bad != line.end())
            return u"Line %1 holds the control character %2: this is not a text file."_s.arg(n + 1)
                .arg(u"0x%1"_s.arg(uint(uchar(*bad)), 2, 16, QChar(u'0')));
    }
    return {};
}

/// A line's text: UTF-8 where the file's mark said so, else Windows-1252.
QString decodeLine(QByteArrayView line, bool utf8)
{
    return utf8 ? QString::fromUtf8(line) : DecodeWindows1252(line);
}

/// The first line that reads as the image line, read into code; -1 when there is none.
qsizetype findImageLine(const QList<Line> &lines, bool utf8, SkinCode &code)
{
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (lines[n].bytes.startsWith(ImagePrefix) &&
            parseImageLine(decodeLine(lines[n].bytes, utf8), code))
            return n;
    }
    return -1;
}

} // namespace

SkinCode ParseSkinCode(QByteArrayView bytes)
{
    // An editor that adds the mark has written UTF-8; the program itself writes Windows-1252.
    const bool marked = bytes.startsWith(ByteOrderMark);
    if (marked)
        bytes = bytes.sliced(ByteOrderMark.size());
    const bool utf8 = marked && bytes.isValidUtf8();
    QList<Line> lines = splitLines(bytes);
    // Save ends the pane's last line and adds one of its own: an empty last line is ours.
    if (!lines.isEmpty() && lines.back().ended && lines.back().bytes.isEmpty())
        lines.removeLast();

    if (const QString reason = binaryReason(lines); !reason.isEmpty())
        return refused(reason);

    SkinCode code;
    code.byteOrderMark = marked;
    const qsizetype imageLine = findImageLine(lines, utf8, code);
    if (imageLine < 0)
        return refused(u"No line names the picture: the image line "
                       u";Img SRC:\"name\" Made By:author is missing."_s);

    const qsizetype first = areCredits(lines, imageLine) ? 4 : 0;
    for (qsizetype n = first; n < lines.size(); ++n) {
        if (n == imageLine)
            continue;
        const QString line = decodeLine(lines[n].bytes, utf8);
        if (std::optional<SkinCodeArea> area = parseArea(line)) {
            if (code.areas.size() == MaxRects)
                return refused(u"Line %1 holds area %2: a map has at most %3 areas."_s.arg(n + 1)
                                   .arg(MaxRects + 1)
                                   .arg(MaxRects));
            code.areas.append(std::move(*area));
        } else if (const QStringView bare = trimmedBlanks(line);
                   bare.isEmpty() || bare.startsWith(u';')) {
            code.skippedLines.append(int(n + 1));
        } else {
            return refused(
                u"Line %1 is not an area line of the form name = (x1,y1,x2,y2):\n%2"_s.arg(n + 1)
                    .arg(line.size() > 80 ? line.first(80) + u"…"_s : line));
        }
    }
    return code;
}

SkinCode ReadSkinCodeFile(const QString &path)
{
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        return refused(reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    // Read one byte past the limit rather than trust the size: a pipe or a growing file has none.
    const QByteArray bytes = file.read(MaxSkinCodeBytes + 1);
    if (bytes.size() > MaxSkinCodeBytes)
        return refused(u"The file is larger than 1 MB; a skin code is a few kilobytes."_s);
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    return ParseSkinCode(bytes);
}

PastedAreas ReadAreaLines(QStringView text)
{
    PastedAreas pasted;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(pos, end - pos);
        if (std::optional<SkinCodeArea> area = parseArea(line))
            pasted.areas.append(std::move(*area));
        else if (!trimmedBlanks(line).isEmpty())
            ++pasted.skippedLines;
        if (end < text.size())
            end += text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
        pos = end;
    }
    return pasted;
}

QString PasteSummary(const PastedAreas &pasted)
{
    const qsizetype count = pasted.areas.size();
    if (count == 0)
        return u"Nothing pasted: the clipboard holds no area lines (name = (x1,y1,x2,y2))."_s;
    QString text = count == 1 ? u"Pasted 1 area"_s : u"Pasted %1 areas"_s.arg(count);
    if (pasted.skippedLines == 1)
        text += u"; 1 line that is not an area line was left out"_s;
    else if (pasted.skippedLines > 1)
        text += u"; %1 lines that are not area lines were left out"_s.arg(pasted.skippedLines);
    return text + u'.';
}

bool LooksLikeSkinCode(QByteArrayView bytes)
{
    if (bytes.startsWith(ByteOrderMark))
        bytes = bytes.sliced(ByteOrderMark.size());
    for (const Line &line : splitLines(bytes)) {
        if (line.bytes.startsWith(ImagePrefix) && line.bytes.indexOf("\" Made By:") >= 0)
            return true;
    }
    return false;
}
