#pragma once

#include <QString>

// The skin code: credit lines, the image line and one line per area, each ended by CR LF.
// Cells are inserted exactly as stored; nothing is trimmed or escaped.

QString NewLine();
QString Quote();
QString HeaderLines();
QString ImageLine();
/// Reads RectCount once, so the lines always match one consistent count.
QString AreaLines();

/// The maker's contact address, fixed at build time (also shown by the About box).
QString ContactAddress();
