#include "picturebox.h"

#include "outlinesides.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>

void PictureBox::PaintPicture()
{
    Cls();
}

void PictureBox::Cls()
{
    if (outlines.isEmpty())
        return;
    outlines.clear();
    drawingsChanged();
}

void PictureBox::DrawRect(QPointF corner1, QPointF corner2, std::int32_t color)
{
    const QPoint a = corner1.toPoint();
    const QPoint b = corner2.toPoint();
    const QRect rect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    for (qsizetype i = 0; i < outlines.size(); ++i) {
        if (outlines[i].rect == rect) {
            if (outlines[i].color == color && i == outlines.size() - 1)
                return;
            outlines.removeAt(i);
            break;
        }
    }
    outlines.append({rect, color});
    drawingsChanged();
}

std::int32_t PictureBox::Point(int x, int y) const
{
    if (!stored.rect().contains(x, y))
        return -1;
    for (auto it = outlines.crbegin(); it != outlines.crend(); ++it) {
        for (const QRect &side : sides(it->rect)) {
            if (side.contains(x, y))
                return it->color;
        }
    }
    const QRgb pixel = stored.pixel(x, y);
    return std::int32_t(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16);
}

// A redraw clears the drawings and draws most of them again at once; comparing when it is done
// finds the few pixels that really change.
void PictureBox::drawingsChanged()
{
    if (changesPending)
        return;
    changesPending = true;
    if (!holdChanges())
        QMetaObject::invokeMethod(this, &PictureBox::repaintChanges, Qt::QueuedConnection);
}

QRegion PictureBox::wideSidesChanged(const Outlines &before, const Outlines &after, int width)
{
    // Every side of the outlines between those both lists share at their bottom and at their
    // top, as only they can change a pixel's colour.
    const auto same = [](const Outline &a, const Outline &b) {
        return a.rect == b.rect && a.color == b.color;
    };
    qsizetype bottom = 0;
    while (bottom < before.size() && bottom < after.size() && same(before[bottom], after[bottom]))
        ++bottom;
    qsizetype top = 0;
    while (top < before.size() - bottom && top < after.size() - bottom &&
           same(before[before.size() - 1 - top], after[after.size() - 1 - top]))
        ++top;
    QRegion damage;
    for (const Outlines *list : {&before, &after}) {
        for (qsizetype i = bottom; i < list->size() - top; ++i) {
            for (const QRect &side : sides((*list)[i].rect, width))
                damage += side;
        }
    }
    return damage;
}

void PictureBox::repaintChanges()
{
    if (!changesPending)
        return;
    changesPending = false;
    QRegion damage; // in device pixels
    const auto onDevice = [this](Outlines list) {
        for (Outline &outline : list)
            outline.rect = shown.toWidget(outline.rect);
        return list;
    };
    if (unit == 1 && shown.isIdentity()) {
        for (const QRect &strip : changedPixels(displayed, outlines))
            damage += strip;
    } else if (unit == 1) {
        // Zoomed, each outline is a one-pixel outline of its device rectangle: compared as such,
        // a moved side damages its line of device pixels, not its picture pixels' blocks.
        for (const QRect &strip : changedPixels(onDevice(displayed), onDevice(outlines)))
            damage += strip;
    } else {
        damage = wideSidesChanged(onDevice(displayed), onDevice(outlines), unit);
    }
    displayed = outlines;
    if (!damage.isEmpty())
        updateDevice(damage);
}

namespace {

// Where each outline of after stands in before (-1: it is new), and whether the outlines kept
// are still stacked in the same order.
struct Matching
{
    QVarLengthArray<qsizetype, 64> was;
    QVarLengthArray<bool, 64> kept;
    bool sameOrder = true;
};

template <class Outlines> Matching matched(const Outlines &before, const Outlines &after)
{
    Matching m{QVarLengthArray<qsizetype, 64>(after.size(), -1),
               QVarLengthArray<bool, 64>(before.size(), false)};
    qsizetype previous = -1;
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Mostly the outline one further down the old list: start looking there.
        for (qsizetype n = 0; n < before.size(); ++n) {
            const qsizetype j = (previous + 1 + n) % before.size();
            if (before[j].rect != after[i].rect)
                continue;
            m.was[i] = j;
            m.kept[j] = true;
            m.sameOrder = m.sameOrder && j > previous;
            previous = j;
            break;
        }
    }
    return m;
}

/// The outlines of after whose sides may change colour: new, recoloured, or stacked anew over
/// one they cross.
template <class Outlines>
QVarLengthArray<bool, 64> suspected(const Outlines &before, const Outlines &after,
                                    const Matching &m)
{
    QVarLengthArray<bool, 64> suspect(after.size(), false);
    for (qsizetype i = 0; i < after.size(); ++i)
        suspect[i] = m.was[i] < 0 || before[m.was[i]].color != after[i].color;
    if (m.sameOrder)
        return suspect;
    for (qsizetype i = 0; i < after.size(); ++i) {
        for (qsizetype k = i + 1; k < after.size(); ++k) {
            if (m.was[i] > m.was[k] && m.was[k] >= 0 && after[i].rect.intersects(after[k].rect))
                suspect[i] = suspect[k] = true;
        }
    }
    return suspect;
}

// One pixel row between from and to; a column is scanned as a row of the transposed lists.
struct Scan
{
    bool column;
    int line, from, to;
};

// Where one outline covers the scanned row, at its stacking level in its list.
struct Piece
{
    int from, to;
    qsizetype level;
    std::int32_t color;
    bool after;
};
using Pieces = QVarLengthArray<Piece, 32>;

// An outline's top and bottom rows cover the span between its sides; the rows between them
// only its two side pixels.
template <class Outlines>
void addPieces(const Outlines &list, bool after, const Scan &scan, Pieces &pieces)
{
    for (qsizetype level = 0; level < list.size(); ++level) {
        const QRect &o = list[level].rect;
        const QRect r =
            scan.column ? QRect(QPoint(o.top(), o.left()), QPoint(o.bottom(), o.right())) : o;
        if (scan.line < r.top() || scan.line > r.bottom())
            continue;
        const auto add = [&](int a, int b) {
            a = std::max(a, scan.from);
            b = std::min(b, scan.to);
            if (a <= b)
                pieces.append({a, b, level, list[level].color, after});
        };
        if (scan.line == r.top() || scan.line == r.bottom()) {
            add(r.left(), r.right());
        } else {
            add(r.left(), r.left());
            add(r.right(), r.right());
        }
    }
}

/// Whether the topmost pieces over at differ between the two lists: an outline in one and
/// none in the other, or two colours.
bool differsAt(const Pieces &pieces, int at)
{
    std::array<qsizetype, 2> topLevel{-1, -1};
    std::array<std::int32_t, 2> topColor{};
    for (const Piece &piece : pieces) {
        if (piece.from <= at && at <= piece.to && piece.level > topLevel[piece.after]) {
            topLevel[piece.after] = piece.level;
            topColor[piece.after] = piece.color;
        }
    }
    const auto shown = [&](int list) {
        return topLevel[list] < 0 ? std::optional<std::int32_t>() : topColor[list];
    };
    return shown(0) != shown(1);
}

} // namespace

QList<QRect> PictureBox::changedPixels(const Outlines &before, const Outlines &after)
{
    // Only the sides of an outline that is new, gone, recoloured or stacked anew over another
    // can change colour; anywhere else both lists show the same.
    const Matching m = matched(before, after);
    const QVarLengthArray<bool, 64> suspect = suspected(before, after, m);
    QVarLengthArray<QRect, 16> suspects;
    for (qsizetype j = 0; j < before.size(); ++j) {
        if (!m.kept[j])
            suspects.append(before[j].rect);
    }
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (suspect[i])
            suspects.append(after[i].rect);
    }

    QList<QRect> changed;
    for (const QRect &r : std::as_const(suspects)) {
        changedAlong(before, after, false, r.top(), r.left(), r.right(), changed);
        if (r.bottom() != r.top())
            changedAlong(before, after, false, r.bottom(), r.left(), r.right(), changed);
        changedAlong(before, after, true, r.left(), r.top(), r.bottom(), changed);
        if (r.right() != r.left())
            changedAlong(before, after, true, r.right(), r.top(), r.bottom(), changed);
    }
    return changed;
}

// The runs of one pixel row (a column, transposed) between from and to whose colour differs
// between the two lists: at each pixel the topmost outline covering it shows, or the picture.
void PictureBox::changedAlong(const Outlines &before, const Outlines &after, bool column, int line,
                              int from, int to, QList<QRect> &changed)
{
    const Scan scan{column, line, from, to};
    Pieces pieces;
    addPieces(before, false, scan, pieces);
    addPieces(after, true, scan, pieces);
    // The colours can change only where a piece starts or ends.
    QVarLengthArray<int, 64> edges{from, to + 1};
    for (const Piece &piece : std::as_const(pieces)) {
        edges.append(piece.from);
        edges.append(piece.to + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    const auto emitRun = [&](int a, int b) {
        changed.append(column ? QRect(line, a, 1, b - a + 1) : QRect(a, line, b - a + 1, 1));
    };
    int runStart = -1;
    for (qsizetype e = 0; e + 1 < edges.size(); ++e) {
        const bool differs = differsAt(pieces, edges[e]);
        if (differs && runStart < 0) {
            runStart = edges[e];
        } else if (!differs && runStart >= 0) {
            emitRun(runStart, edges[e] - 1);
            runStart = -1;
        }
    }
    if (runStart >= 0)
        emitRun(runStart, to);
}

void PictureBox::setMarks(const QList<std::pair<QPointF, QPointF>> &corners, std::int32_t color)
{
    QList<QRect> rects;
    for (const auto &[corner1, corner2] : corners) {
        const QPoint a = corner1.toPoint();
        const QPoint b = corner2.toPoint();
        rects.append(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
    }
    if (rects == marked && (color == markColor || rects.isEmpty()))
        return;
    QRegion damage;
    for (const QRect &rect : std::as_const(marked))
        damage += shown.toWidget(rect).adjusted(-unit, -unit, unit, unit);
    marked = std::move(rects);
    markColor = color;
    for (const QRect &rect : std::as_const(marked))
        damage += shown.toWidget(rect).adjusted(-unit, -unit, unit, unit);
    updateDevice(damage);
}
