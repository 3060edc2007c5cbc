#pragma once

#include <QString>

/// What path is when it is no file to open: "a folder", "a named pipe", "a socket" or "a
/// device", whose open would fail, block or read for ever. Empty for a regular file, also
/// behind a symbolic link, and for a path that does not exist, which the open itself reports.
QString NotAFileKind(const QString &path);

/// "It is a named pipe, not a file.", or empty as above: the reason a message gives.
QString NotAFileReason(const QString &path);
