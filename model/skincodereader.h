#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

// Reading back the skin code text the program saves: Windows-1252, lines ended by CR LF (LF
// or CR alone are taken too), the credit lines, the image line, one line per area.

/// A skin code file is a few kilobytes; anything over this is refused unread.
inline constexpr qsizetype MaxSkinCodeBytes = 1024 * 1024;

struct SkinCodeArea
{
    QString name;
    std::array<QString, 4> corners; // X1, Y1, X2, Y2 as written
};

struct SkinCode
{
    QString imageName;
    QString author;
    QList<SkinCodeArea> areas;
    /// Numbers (from 1) of the lines that are neither credits, image line nor areas.
    QList<int> skippedLines;
    /// Why the file was refused; empty when it read well.
    QString error;
};

/// The text of Windows-1252 bytes; the five bytes the code page leaves unassigned become
/// the control characters of the same number.
QString DecodeWindows1252(QByteArrayView bytes);

/// An area line is split at its last " = (", so a name may hold " = (" itself; the corners
/// are whole or decimal numbers, kept as written (negative and reversed ones included).
SkinCode ParseSkinCode(QByteArrayView bytes);

/// Reads and parses a file; a file over MaxSkinCodeBytes is refused without reading it.
SkinCode ReadSkinCodeFile(const QString &path);

struct PastedAreas
{
    QList<SkinCodeArea> areas;
    /// Lines that were neither area lines nor blank.
    int skippedLines = 0;
};

/// The area lines found in any text, such as a paste: each line that is an area line, read
/// as a skin code file's are, becomes an area with its corners as written; blank lines are
/// passed over and every other line is counted as skipped.
PastedAreas ReadAreaLines(QStringView text);

/// The status text after a paste of these areas: what was added and what was not.
QString PasteSummary(const PastedAreas &pasted);

/// True when the bytes hold an image line, which no picture does: tells a skin code from a
/// picture by content.
bool LooksLikeSkinCode(QByteArrayView bytes);
