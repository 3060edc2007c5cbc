#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// mapconfig.ini: read and written on every access, no copy in memory, so that whatever the
// program wrote last is what the next start finds. Its text is 8-bit, as the platform's own
// routines take it: every byte is one character (Latin-1), so any byte round-trips; a
// character beyond Latin-1 is written as "?".

/// True for a copy in a folder of its own that it may write to, which is not the bin folder of
/// an installed copy: it keeps its settings beside itself.
bool PortableCopy();

/// The program's folder plus "/mapconfig.ini" when that folder is writable and is not the bin
/// folder of an installed copy; else mapconfig.ini in the per-user config folder, which is
/// created here. Worked out on every call.
QString ConfigPath();

/// The value of key (compared lower-cased, without regard to case) in section, at most 749
/// characters; empty text when the file, section or key is missing or unreadable.
/// Never creates or changes the file. Hand-edited files are read as the usual INI rules have
/// it: names compare trimmed and ASCII case-blind, the first matching section and key win,
/// one pair of quotes around a value is dropped, CR LF, LF and CR all end a line.
QString ReadIni(const QString &section, const QString &key, const QString &file);

/// Stores KEY=value (key upper-cased) in section. Every other line stays byte for byte;
/// writing the value a key already has leaves the file untouched. The new file is written
/// beside the old one and renamed into place, so a failed write never leaves it cut short.
/// A file that exists but cannot be read or written is left alone. Failures are ignored.
void WriteIni(const QString &section, const QString &key, const QString &value,
              const QString &file);

// Conversions of stored text; std::nullopt when the text is missing or malformed.

/// "True"/"False" in any case, or a number (0 is false).
std::optional<bool> IniBool(const QString &text);
/// A window state 0..255.
std::optional<std::uint8_t> IniByte(const QString &text);
/// A 32-bit integer; a fraction is rounded half to even.
std::optional<int> IniInt(const QString &text);
