/*
 * Reads skin code text back into picture name, author and areas. ReadSkinCodeFile limits the size
 * and passes the bytes to ParseSkinCode, which splits them into lines, rejects control characters,
 * finds the image line and then sorts the other lines into areas, skipped lines or grounds for
 * refusal. ReadAreaLines uses the same parseArea on pasted text but counts foreign lines instead
 * of refusing. A refused SkinCode carries nothing but its error, so error has to be looked at
 * first.
 */
#include "skincodereader.h"

#include "mapdata.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Kept as bytes so raw lines can be tested before decoding. It is plain ASCII, so its length is
// the same in bytes and in decoded characters, which parseImageLine relies on for its offsets.
constexpr QByteArrayView ImagePrefix = ";Img SRC:\"";
constexpr QStringView MadeBy = u"\" Made By:";
constexpr QStringView AreaSplit = u" = (";

/// A control character that no text file holds; tabs and line ends are text.
bool isBinary(char c)
{
    // char may be signed; without the cast, bytes from 0x80 up would be negative and pass for
    // control characters.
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
    // Without a point, "0" stands in for the fraction so that one test serves both forms. "-5.25"
    // passes; "5.", ".5", "+5" and "1e3" do not.
    const QStringView fraction = point < 0 ? QStringView(u"0") : text.sliced(point + 1);
    const auto digits = [](QStringView part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(),
                                              [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return digits(whole) && digits(fraction);
}

std::optional<SkinCodeArea> parseArea(QStringView line)
{
    // Splitting at the last separator lets "a = (b = (1,2,3,4)" give the name "a = (b".
    const qsizetype split = line.lastIndexOf(AreaSplit);
    if (split < 0)
        return std::nullopt;
    // Blanks after the bracket and around each corner are tolerated, but the name keeps its own,
    // since names are stored exactly as written.
    QStringView rest = trimmedBlanks(QStringView(line).sliced(split + AreaSplit.size()));
    if (!rest.endsWith(u')'))
        return std::nullopt;
    rest.chop(1);
    const QList<QStringView> parts = rest.split(u',');
    // split() keeps empty parts, so "1,,3,4" still counts four and is turned down by isCorner
    // instead.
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
    // The picture name ends at the first match after the prefix, and the author is all that
    // follows: ;Img SRC:"a.bmp" Made By:Bo gives "a.bmp" and "Bo".
    const qsizetype end = line.indexOf(MadeBy, ImagePrefix.size());
    if (end < 0)
        return false;
    code.imageName = line.sliced(ImagePrefix.size(), end - ImagePrefix.size());
    code.author = line.sliced(end + MadeBy.size());
    return true;
}

// A view into the caller's bytes, which must outlive it. Only the last line can have ended false.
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
        // CR LF counts as one line end, so "a", CR LF, CR LF, "b" gives three lines, the middle
        // one empty. A line end at the very end of the bytes adds no further line.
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

} // namespace

QString DecodeWindows1252(QByteArrayView bytes)
{
    // Each byte becomes exactly one character, so the loop fills the whole uninitialized string.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? QChar(Windows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

SkinCode ParseSkinCode(QByteArrayView bytes)
{
    QList<Line> lines = splitLines(bytes);
    // Save ends the pane's last line and adds one of its own: an empty last line is ours.
    if (!lines.isEmpty() && lines.back().ended && lines.back().bytes.isEmpty())
        lines.removeLast();

    // Every line is scanned before any is parsed, so a binary file is refused for its control
    // character and not for a missing image line.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArrayView line = lines[n].bytes;
        const auto bad = std::find_if(line.begin(), line.end(), isBinary);
        if (bad != line.end())
            return refused(
                u"Line %1 holds the control character %2: this is not a text file."_s.arg(n + 1)
                    .arg(u"0x%1"_s.arg(uint(uchar(*bad)), 2, 16, QChar(u'0'))));
    }

    SkinCode code;
    qsizetype imageLine = -1;
    // The search stops at the first complete image line; one that has the prefix but no author
    // part is passed by.
    for (qsizetype n = 0; n < lines.size() && imageLine < 0; ++n) {
        if (lines[n].bytes.startsWith(ImagePrefix) &&
            parseImageLine(DecodeWindows1252(lines[n].bytes), code))
            imageLine = n;
    }
    if (imageLine < 0)
        return refused(u"No line names the picture: the image line "
                       u";Img SRC:\"name\" Made By:author is missing."_s);

    const qsizetype first = areCredits(lines, imageLine) ? 4 : 0;
    for (qsizetype n = first; n < lines.size(); ++n) {
        if (n == imageLine)
            continue;
        const QString line = DecodeWindows1252(lines[n].bytes);
        // Tried before the comment test, so a line starting with a semicolon that has the form of
        // an area becomes an area, the semicolon part of its name.
        if (std::optional<SkinCodeArea> area = parseArea(line)) {
            // Tested before appending: the 60th area is taken and the 61st refuses the whole file,
            // as the table has no row for it.
            if (code.areas.size() == MaxRects)
                return refused(u"Line %1 holds area %2: a map has at most %3 areas."_s.arg(n + 1)
                                   .arg(MaxRects + 1)
                                   .arg(MaxRects));
            code.areas.append(std::move(*area));
        } else if (const QStringView bare = trimmedBlanks(line);
                   bare.isEmpty() || bare.startsWith(u';')) {
            code.skippedLines.append(int(n + 1));
        } else {
            // The file's own text is inserted last, so a "%1" inside it is not mistaken for a
            // place marker.
            return refused(
                u"Line %1 is not an area line of the form name = (x1,y1,x2,y2):\n%2"_s.arg(n + 1)
                    .arg(line.size() > 80 ? line.first(80) + u"…"_s : line));
        }
    }
    return code;
}

SkinCode ReadSkinCodeFile(const QString &path)
{
    if (QFileInfo(path).isDir())
        return refused(u"It is a folder, not a file."_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    // Read one byte past the limit rather than trust the size: a pipe or a growing file has none.
    const QByteArray bytes = file.read(MaxSkinCodeBytes + 1);
    // The extra byte tells a full file from an oversized one: 1048576 bytes pass, 1048577 do not.
    if (bytes.size() > MaxSkinCodeBytes)
        return refused(u"The file is larger than 1 MB; a skin code is a few kilobytes."_s);
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    return ParseSkinCode(bytes);
}

// No limit on the number of areas is applied here, so a caller that stores them must keep to
// MaxRects itself.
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
    // With no areas the skipped lines go unmentioned, however many there were.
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
    for (const Line &line : splitLines(bytes)) {
        // Works on raw bytes and needs both parts on the same line, so the prefix alone does not
        // make a file a skin code.
        if (line.bytes.startsWith(ImagePrefix) && line.bytes.indexOf("\" Made By:") >= 0)
            return true;
    }
    return false;
}
