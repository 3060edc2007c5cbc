#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

// Reading back the skin code text the program saves: Windows-1252, lines ended by CR LF (LF
// or CR alone are taken too), the credit lines, the image line, one line per area. A file an
// editor saved as UTF-8 with a byte order mark is read too.

/// A skin code file is a few kilobytes; anything over this is refused unread.
inline constexpr qsizetype MaxSkinCodeBytes = qsizetype(1024) * 1024;

/// The longest area name taken: a hotspot name is a word, and 60 names this long keep a skin
/// code far below MaxSkinCodeBytes, so that what is saved opens again.
inline constexpr qsizetype MaxNameLength = 1024;
/// The longest corner text taken, for the same reason: room for any fraction Save writes.
inline constexpr qsizetype MaxCornerLength = 64;

/// Why a name cannot be saved so that it reads back (a control character, which no text file
/// holds, or over MaxNameLength); empty when it can. Tabs are text.
QString NameProblem(QStringView name);

/// Why a corner text cannot be held (not a number as the program writes them, too long, or
/// beyond MaxCorner either way); empty when it can.
QString CornerProblem(QStringView corner);

struct SkinCodeArea
{
    QString name;
    std::array<QString, 4> corners; // X1, Y1, X2, Y2 as written
};

struct SkinCode
{
    QString imageName;
    /// The picture's name as the file's bytes hold it, which name it on disk where it is
    /// not UTF-8.
    QByteArray imageBytes;
    QString author;
    QList<SkinCodeArea> areas;
    /// Numbers (from 1) of the lines that are neither credits, image line nor areas.
    QList<int> skippedLines;
    /// The file began with a UTF-8 byte order mark, which was skipped; the text was then read
    /// as UTF-8 where it is valid UTF-8.
    bool byteOrderMark = false;
    /// Why the file was refused; empty when it read well.
    QString error;
};

/// An area line is split at its last " = (", so a name may hold " = (" itself; the corners
/// are whole or decimal numbers, kept as written (negative and reversed ones included). A line
/// without " = (" is no area line and is skipped; one with it that cannot be read, or whose
/// name or corners cannot be held, refuses the file.
SkinCode ParseSkinCode(QByteArrayView bytes);

/// Reads and parses a file; a file over MaxSkinCodeBytes is refused without reading it.
SkinCode ReadSkinCodeFile(const QString &path);

struct PastedAreas
{
    QList<SkinCodeArea> areas;
    /// Lines that were neither area lines nor blank.
    int skippedLines = 0;
    /// Area lines left out because their name or corners cannot be held.
    int refusedLines = 0;
    /// The first of them: its number (from 1) and why.
    int firstRefusedLine = 0;
    QString refusedReason;
};

/// The area lines found in any text, such as a paste: each line that is an area line, read
/// as a skin code file's are, becomes an area with its corners as written; blank lines are
/// passed over and every other line is counted as skipped; an area line whose name or corners
/// cannot be held is left out and counted as refused.
PastedAreas ReadAreaLines(QStringView text);

/// The status text after a paste of these areas: what was added and what was not.
QString PasteSummary(const PastedAreas &pasted);

/// What Open Skin Code would make of a file saved with these bytes, when it would not open as
/// written: the lines it would skip, or why it would refuse the file; empty when it reads whole.
QString ReopenProblem(QByteArrayView saved);

/// True when the bytes hold an image line, which no picture does: tells a skin code from a
/// picture by content.
bool LooksLikeSkinCode(QByteArrayView bytes);
