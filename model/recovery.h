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
    /// Puts the table, count, colour and map record back into the program-wide data.
    void restore() const;

    /// Same areas (rows above the count are ignored), map record and text.
    bool sameMap(const MapRecord &other) const;
    bool operator==(const MapRecord &) const = default;
};

struct Recovery
{
    MapRecord map;
    QDateTime written; // UTC
};

/// The recovery file in the per-user data folder.
QString RecoveryPath();

QByteArray SerializeRecovery(const Recovery &recovery);
/// Empty, with a one-line reason in error, when the text is empty, cut short, malformed or
/// from a newer format.
std::optional<Recovery> ParseRecovery(const QByteArray &bytes, QString &error);

/// Written beside the file and renamed into place, so a crash mid-write leaves the last one
/// whole. False, with the system's reason in error, when it could not be written.
bool WriteRecovery(const Recovery &recovery, const QString &path, QString &error);
/// Moves a damaged file out of the way, so the next start does not meet it again; returns
/// the name it now has.
QString MoveRecoveryAside(const QString &path);
