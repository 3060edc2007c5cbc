#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of the platform that reads the skin code, in both directions.

/// The text of Windows-1252 bytes; the five bytes the code page leaves unassigned become the
/// control characters of the same number, and are written back as those bytes.
QString DecodeWindows1252(QByteArrayView bytes);

/// The bytes of a text; a character that has no place in the code page becomes "?", counted
/// in replaced. A surrogate pair is one character, a lone surrogate one more; but U+DC80 to
/// U+DCFF, the bytes of a file name that is not UTF-8 (see PathFromBytes), are written as those
/// bytes.
QByteArray EncodeWindows1252(QStringView text, qsizetype *replaced = nullptr);
