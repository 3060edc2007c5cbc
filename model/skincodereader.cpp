/*
 * Turns the bytes of a skin code file, or pasted text, into areas, and words for the user what
 * went wrong. ReadSkinCodeFile loads a file for ParseSkinCode, which cuts it into lines while
 * still raw bytes, refuses control characters, finds the image line and hands the remaining lines
 * to parseArea. ReadAreaLines uses the same parseArea for pasted text, but leaves out a line that
 * cannot be held where the file reader refuses the whole file. Problems travel as text, an empty
 * string meaning none, and no state is kept between calls.
 */
#include "skincodereader.h"

#include "filekind.h"
#include "filepath.h"
#include "mapdata.h"
#include "windows1252.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";
constexpr QByteArrayView ImagePrefix = ";Img SRC:\"";
constexpr QStringView MadeBy = u"\" Made By:";
// The blanks and the bracket are all part of the mark: "Door=(1,2,3,4)" does not hold it and so
// counts as no area line.
constexpr QStringView AreaSplit = u" = (";

/// A control character that no text file holds; tabs and line ends are text.
bool isBinary(char c)
{
    // Where char is signed, a byte such as 0xE9 is negative and would pass for a control character
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The result is a view into the caller's text, so it must not outlive that text.
QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

// Stops at the first character at fault and gives its number in hex, with two digits below 0x100
// and four from there on: 0x07, but 0x2028.
QString NameProblem(QStringView name)
{
    for (QChar c : name) {
        // The pane would break a name at a line or paragraph separator, and Save with it.
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return u"its name holds the control character %1"_s.arg(
                u"0x%1"_s.arg(uint(c.unicode()), c.unicode() < 0x100 ? 2 : 4, 16, QChar(u'0')));
    }
    // The size counts UTF-16 units, so a character stored as a surrogate pair counts twice.
    if (name.size() > MaxNameLength)
        return u"its name is longer than %1 characters"_s.arg(MaxNameLength);
    return {};
}

namespace {

/// Digits with an optional minus and an optional fraction: the forms the program writes.
bool isCorner(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.sliced(1);
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    // A missing fraction stands in as "0" so that "12" passes. "12." leaves the fraction empty and
    // ".5" the whole part, and both fail.
    const QStringView fraction = point < 0 ? QStringView(u"0") : text.sliced(point + 1);
    const auto digits = [](QStringView part) {
        // all_of is true of an empty range, hence the test for emptiness. Comparing with '0' to
        // '9' also keeps out the digits of other scripts.
        return !part.isEmpty() && std::all_of(part.begin(), part.end(),
                                              [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return digits(whole) && digits(fraction);
}

// Callers look at kind first and then at problem: ParseSkinCode words its refusal by it, and
// ReadAreaLines decides by it whether a line counts as refused or as skipped.
struct AreaLine
{
    enum Kind { NotArea, Area, Broken } kind = NotArea;
    SkinCodeArea area;
    QString problem; // when Broken and the line reads, why it cannot be held
};

QString clipped(QStringView text)
{
    return text.size() > 80 ? text.first(80).toString() + u"…"_s : text.toString();
}

/// A line with " = (" is meant as an area line: it is an area or it is broken.
AreaLine parseArea(QStringView line)
{
    const qsizetype split = line.lastIndexOf(AreaSplit);
    if (split < 0)
        return {};
    // The line counts as broken until the last check has passed, so each early return below
    // already reports failure.
    AreaLine read{AreaLine::Broken, {}, {}};
    // For "Gate = (1, 2,3,4)" the split is at 4 and rest is "1, 2,3,4)"; without its bracket it
    // falls into four parts, and the blank before the 2 is trimmed with its part.
    QStringView rest = trimmedBlanks(QStringView(line).sliced(split + AreaSplit.size()));
    if (!rest.endsWith(u')'))
        return read;
    rest.chop(1);
    const QList<QStringView> parts = rest.split(u',');
    if (parts.size() != 4)
        return read;
    for (int k = 0; k < 4; ++k) {
        const QStringView corner = trimmedBlanks(parts[k]);
        if (!isCorner(corner))
            return read;
        // The first corner that cannot be held gives the reason; later ones do not overwrite it.
        if (read.problem.isEmpty())
            read.problem = CornerProblem(corner);
        read.area.corners[k] = corner.toString();
    }
    // The name is everything before the split, blanks included. Its problem replaces that of a
    // corner when a line has both.
    if (const QString problem = NameProblem(line.first(split)); !problem.isEmpty())
        read.problem = problem;
    if (!read.problem.isEmpty())
        return read;
    read.area.name = line.first(split).toString();
    read.kind = AreaLine::Area;
    return read;
}

bool parseImageLine(const QString &line, SkinCode &code)
{
    if (!line.startsWith(QLatin1StringView(ImagePrefix)))
        return false;
    // The first closing mark after the prefix ends the image name, so the author may hold that
    // mark but the image name cannot. code stays untouched when the line does not match.
    const qsizetype end = line.indexOf(MadeBy, ImagePrefix.size());
    if (end < 0)
        return false;
    code.imageName = line.sliced(ImagePrefix.size(), end - ImagePrefix.size());
    code.author = line.sliced(end + MadeBy.size());
    return true;
}

// The bytes are a view into the buffer given to splitLines, which has to outlive the list.
struct Line
{
    QByteArrayView bytes;
    bool ended = false; // by CR LF, LF or CR
};

QList<Line> splitLines(QByteArrayView bytes)
{
    // Cutting before decoding works for both encodings, as the bytes of CR and LF never occur
    // inside a longer UTF-8 character. "a\r\n\nb" gives "a", an empty line and "b", the last one
    // not ended.
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append({bytes.sliced(pos, end - pos), end < bytes.size()});
        // CR LF is one line end and is stepped over as two bytes. The look at the next byte is
        // guarded, since a CR may be the last one.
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
    // A fresh result, so that a refusal never carries areas read before it.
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
        const QByteArrayView line = lines[n].bytes;
        // The prefix is plain ASCII and has the same bytes in either encoding, so only a line that
        // starts with it needs decoding.
        if (line.startsWith(ImagePrefix) && parseImageLine(decodeLine(line, utf8), code)) {
            // The name is cut from the raw bytes again, because decoding may not be reversible.
            // parseImageLine has already found the closing mark, so it is present here too.
            const qsizetype end = line.indexOf("\" Made By:", ImagePrefix.size());
            code.imageBytes =
                line.sliced(ImagePrefix.size(), end - ImagePrefix.size()).toByteArray();
            return n;
        }
    }
    return -1;
}

} // namespace

QString CornerProblem(QStringView corner)
{
    if (!isCorner(corner))
        return u"its corner %1 is not a number"_s.arg(clipped(corner));
    if (corner.size() > MaxCornerLength)
        return u"its corner %1 is longer than %2 characters"_s.arg(clipped(corner))
            .arg(MaxCornerLength);
    if (std::abs(corner.toDouble()) > MaxCorner)
        return u"its corner %1 lies beyond %2, far outside any picture"_s.arg(clipped(corner))
            .arg(MaxCorner);
    return {};
}

SkinCode ParseSkinCode(QByteArrayView bytes)
{
    // An editor that adds the mark has written UTF-8; the program itself writes Windows-1252.
    const bool marked = bytes.startsWith(ByteOrderMark);
    if (marked)
        bytes = bytes.sliced(ByteOrderMark.size());
    // A marked file that is not valid UTF-8 is read as Windows-1252, which keeps its bytes apart
    // instead of turning them into replacement characters.
    const bool utf8 = marked && bytes.isValidUtf8();
    QList<Line> lines = splitLines(bytes);
    // Save ends the pane's last line and adds one of its own: an empty last line is ours.
    if (!lines.isEmpty() && lines.back().ended && lines.back().bytes.isEmpty())
        lines.removeLast();

    // Has to come before decoding, because Windows-1252 gives a character for any byte and binary
    // data would then pass as text.
    if (const QString reason = binaryReason(lines); !reason.isEmpty())
        return refused(reason);

    SkinCode code;
    code.byteOrderMark = marked;
    const qsizetype imageLine = findImageLine(lines, utf8, code);
    if (imageLine < 0)
        return refused(u"No line names the picture: the image line "
                       u";Img SRC:\"name\" Made By:author is missing."_s);

    // Credits in their usual form are passed over and not listed as skipped. In any other form
    // they are judged like the lines after them.
    const qsizetype first = areCredits(lines, imageLine) ? 4 : 0;
    for (qsizetype n = first; n < lines.size(); ++n) {
        if (n == imageLine)
            continue;
        const QString line = decodeLine(lines[n].bytes, utf8);
        AreaLine read = parseArea(line);
        // Tested before the semicolon: ";Door = (1,2,3,4)" reads whole and is therefore an area
        // named ";Door".
        if (read.kind == AreaLine::Area) {
            // Tested only when one more area turns up, so exactly MaxRects areas pass and the
            // message names the line of the first one too many.
            if (code.areas.size() == MaxRects)
                return refused(u"Line %1 holds area %2: a map has at most %3 areas."_s.arg(n + 1)
                                   .arg(MaxRects + 1)
                                   .arg(MaxRects));
            code.areas.append(std::move(read.area));
        } else if (read.kind == AreaLine::NotArea || trimmedBlanks(line).startsWith(u';')) {
            // A comment that merely holds " = (" lands here too, rather than refusing the file.
            code.skippedLines.append(int(n + 1));
        } else if (!read.problem.isEmpty()) {
            // Both texts go in with a single arg call, so a "%3" inside the problem is not taken
            // for a placeholder.
            return refused(
                u"Line %1 holds an area the program cannot keep: %2.\n%3"_s.arg(n + 1).arg(
                    read.problem, clipped(line)));
        } else {
            return refused(
                u"Line %1 is not an area line of the form name = (x1,y1,x2,y2):\n%2"_s.arg(n + 1)
                    .arg(clipped(line)));
        }
    }
    return code;
}

SkinCode ReadSkinCodeFile(const QString &path)
{
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        return refused(reason);
    const OpenablePath openable(path);
    QFile file(openable.path());
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    // Read one byte past the limit rather than trust the size: a pipe or a growing file has none.
    const QByteArray bytes = file.read(MaxSkinCodeBytes + 1);
    if (bytes.size() > MaxSkinCodeBytes)
        return refused(u"The file is larger than 1 MB; a skin code is a few kilobytes."_s);
    // A read that fails midway still returns the bytes it got, so the error is asked for
    // separately; otherwise half a file would be parsed.
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    return ParseSkinCode(bytes);
}

// Cuts lines as splitLines does, but on characters, as the text is already decoded. The number of
// areas is not held to MaxRects here.
PastedAreas ReadAreaLines(QStringView text)
{
    PastedAreas pasted;
    int number = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(pos, end - pos);
        ++number;
        AreaLine read = parseArea(line);
        if (read.kind == AreaLine::Area) {
            pasted.areas.append(std::move(read.area));
        } else if (!read.problem.isEmpty()) {
            // The count is compared before it goes up, so only the first refused line leaves its
            // number and reason.
            if (pasted.refusedLines++ == 0) {
                pasted.firstRefusedLine = number;
                pasted.refusedReason = read.problem;
            }
        } else if (!trimmedBlanks(line).isEmpty()) {
            // Also counts lines that hold " = (" but do not read, such as "x = (1,2)": in a paste
            // that may be ordinary prose.
            ++pasted.skippedLines;
        }
        if (end < text.size())
            end += text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
        pos = end;
    }
    return pasted;
}

QString PasteSummary(const PastedAreas &pasted)
{
    const qsizetype count = pasted.areas.size();
    QString refusal;
    if (pasted.refusedLines == 1)
        refusal =
            u"line %1 was left out: %2"_s.arg(pasted.firstRefusedLine).arg(pasted.refusedReason);
    else if (pasted.refusedLines > 1)
        refusal = u"%1 area lines the program cannot keep were left out (line %2: %3)"_s
                      .arg(pasted.refusedLines)
                      .arg(pasted.firstRefusedLine)
                      .arg(pasted.refusedReason);
    // With nothing pasted, the refusal is told instead of the general hint, and skipped lines go
    // unmentioned.
    if (count == 0 && !refusal.isEmpty())
        return u"Nothing pasted: "_s + refusal + u'.';
    if (count == 0)
        return u"Nothing pasted: the clipboard holds no area lines (name = (x1,y1,x2,y2))."_s;
    QString text = count == 1 ? u"Pasted 1 area"_s : u"Pasted %1 areas"_s.arg(count);
    if (pasted.skippedLines == 1)
        text += u"; 1 line that is not an area line was left out"_s;
    else if (pasted.skippedLines > 1)
        text += u"; %1 lines that are not area lines were left out"_s.arg(pasted.skippedLines);
    if (!refusal.isEmpty())
        text += u"; "_s + refusal;
    return text + u'.';
}

QString ReopenProblem(QByteArrayView saved)
{
    // Uses the parser that opens files, so the warning follows whatever that parser takes or
    // refuses.
    const SkinCode code = ParseSkinCode(saved);
    if (!code.error.isEmpty())
        return u"Open Skin Code will refuse this file: "_s +
               QString(code.error).replace(u'\n', u' ');
    const QList<int> &lines = code.skippedLines;
    if (lines.isEmpty())
        return {};
    if (lines.size() == 1)
        return u"Open Skin Code will skip line %1, which is not an area line."_s.arg(lines.front());
    QStringList numbers;
    // Twelve skipped lines show as the first ten numbers and an ellipsis.
    for (int line : lines.first(std::min<qsizetype>(lines.size(), 10)))
        numbers << QString::number(line);
    if (lines.size() > 10)
        numbers << u"…"_s;
    return u"Open Skin Code will skip lines %1, which are not area lines."_s.arg(
        numbers.join(u", "_s));
}

bool LooksLikeSkinCode(QByteArrayView bytes)
{
    // A mark left in place would hide the prefix when the image line is the first line.
    if (bytes.startsWith(ByteOrderMark))
        bytes = bytes.sliced(ByteOrderMark.size());
    for (const Line &line : splitLines(bytes)) {
        if (line.bytes.startsWith(ImagePrefix) && line.bytes.indexOf("\" Made By:") >= 0)
            return true;
    }
    return false;
}
