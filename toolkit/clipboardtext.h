#pragma once

#include <QString>

#include <chrono>
#include <optional>

/// The clipboard's plain text, asked for once and waited for at most bound; nothing when the
/// owner did not answer in time. Qt's own X clipboard waits five seconds for each format it
/// tries in turn, which freezes the window while an owner hangs.
std::optional<QString> ClipboardText(std::chrono::milliseconds bound);
