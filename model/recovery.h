#pragma once

#include "mapdata.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The map as it stood at its last change, kept on disk so that a crash loses nothing.

/// Everything the author has made: the table, count, outline colour, map record and the
/// code pane's text.
struct MapRecord
{
    RectTable rects;
    std::uint8_t rectCount = 0;
    std::int32_t rectColor = 0;
    std::array<QString, 6> mapInfo;
    QString code;

    /// The program-wide map data with the given pane text.
    static MapRecord current(const QString &code);

    /// Same areas (rows above the count are ignored), map record and text.
    bool sameMap(const MapRecord &other) const;
    bool operator==(const MapRecord &) const = default;
};

struct Recovery
{
    MapRecord map;
    QDateTime written; // UTC
};

/// The folder of the recovery files, in the per-user data folder.
QString RecoveryFolder();

QByteArray SerializeRecovery(const Recovery &recovery);
/// Empty, with a one-line reason in error, when the bytes are empty, cut short, damaged or
/// from a newer format.
std::optional<Recovery> ParseRecovery(const QByteArray &bytes, QString &error);

/// Two files take turns, each written afresh beside them and renamed into place before the
/// other goes, so a crash at any moment leaves a whole one. False, with the system's reason
/// in error, when it could not be written.
bool WriteRecovery(const Recovery &recovery, const QString &folder, QString &error);

struct FoundRecovery
{
    enum State { None, Found, Damaged } state = None;
    Recovery recovery; // when Found: the newest whole file's
    QString error;     // when Damaged: why the newest file could not be read
};
/// What the folder holds: Damaged only when no file there can be read.
FoundRecovery FindRecovery(const QString &folder);
bool HasRecovery(const QString &folder);
void RemoveRecovery(const QString &folder);
/// Moves the files out of the way, so the next start does not meet them again: each to its
/// name with ".damaged", or ".damaged-2" and so on where that name is taken by something it
/// cannot replace. Returns the name the newest one now has; empty, with the system's reason in
/// error, when it could not be moved.
QString MoveRecoveryAside(const QString &folder, QString &error);
