#pragma once

#include <QList>
#include <QString>

// The skin code: credit lines, the image line and one line per area, each ended by CR LF.
// Cells are inserted exactly as stored; nothing is trimmed or escaped.

QString NewLine();
QString Quote();
QString HeaderLines();
QString ImageLine();
/// Reads RectCount once, so the lines always match one consistent count.
QString AreaLines();
/// The area line of row n of Rects.
QString AreaLine(int n);
/// The area lines of the given rows, in the order given: what a copy puts on the clipboard.
QString AreaLinesOf(const QList<int> &rows);

/// The maker's contact address, fixed at build time (also shown by the About box).
QString ContactAddress();
