#include "picturebox.h"

#include "outlinesides.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int GridFrom = 8; // times the natural size
constexpr int StripPixels = 256 * 1024;

// A faint grey over the picture: a quarter of the way to mid-grey.
QRgb gridOver(QRgb pixel)
{
    const auto mix = [](int c) { return c + (128 - c) / 4; };
    return qRgb(mix(qRed(pixel)), mix(qGreen(pixel)), mix(qBlue(pixel)));
}

} // namespace

namespace {

// For one axis of a reduced view: the two picture pixels each widget pixel's centre lies
// between, and the weight of the second, in 256ths.
struct Between
{
    int first, second, weight;
};

void between(ViewTransform view, int from, int count, int size, Between *out)
{
    for (int i = 0; i < count; ++i) {
        const double at = (from + i + 0.5) / view.scale() - 0.5;
        const int first = int(std::floor(at));
        const int weight = int((at - first) * 256);
        out[i] = {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1), weight};
    }
}

QRgb mixed(QRgb a, QRgb b, int weight)
{
    const auto mix = [weight](int p, int q) { return p + ((q - p) * weight >> 8); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

} // namespace

// Sampled here rather than by the painter: above 100% the nearest pixel, so that every widget
// pixel shows exactly the picture pixel a press on it reports; below it between the four
// nearest, as smooth as the painter's own and without its thread pool. The grid and the outline
// sides go into the same strip, so that each exposed rectangle costs the painter one copy.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): one pass, its steps share the strip
void PictureBox::paintZoomed(QPainter &painter, const QRect &exposed,
                             const ShownSides &shownSides) const
{
    const QRect target = exposed & pictureOnDevice();
    if (target.isEmpty())
        return;
    // A line that a side covers whole needs no picture under it.
    const bool covered =
        std::any_of(shownSides.cbegin(), shownSides.cend(),
                    [&](const ShownSide &side) { return side.rect.contains(target); });
    const bool magnified = shown.magnifies();
    const ViewTransform seen = shownZoom();
    const bool gridShown = grid && drawings && seen.numerator() >= GridFrom * seen.denominator();
    // Magnified, picture pixels are whole blocks of device pixels: step from block to block.
    const auto blocks = [this, gridShown](int from, int count, int *pixel, bool *gridLine) {
        int p = shown.toPicture(QPointF(from, from)).x();
        int start = shown.edge(p);
        int next = shown.edge(p + 1);
        for (int i = 0; i < count; ++i) {
            if (from + i >= next) {
                ++p;
                start = next;
                next = shown.edge(p + 1);
            }
            pixel[i] = p;
            gridLine[i] = gridShown && from + i - start < unit;
        }
    };
    QVarLengthArray<int, 1024> columns(target.width());
    QVarLengthArray<bool, 1024> gridColumn(target.width());
    QVarLengthArray<int, 1024> rowPixels(target.height());
    QVarLengthArray<bool, 1024> gridRows(target.height());
    QVarLengthArray<Between, 1024> columnsBetween(magnified ? 0 : target.width());
    QVarLengthArray<Between, 1024> rowsBetween(magnified ? 0 : target.height());
    if (!covered && magnified) {
        blocks(target.left(), target.width(), columns.data(), gridColumn.data());
        blocks(target.top(), target.height(), rowPixels.data(), gridRows.data());
    } else if (!covered) {
        between(shown, target.left(), target.width(), stored.width(), columnsBetween.data());
        between(shown, target.top(), target.height(), stored.height(), rowsBetween.data());
    }

    // Clipped to the one rectangle, the painter copies each strip straight in, however tall. The
    // buffer is kept from paint to paint, as a move repaints a handful of short lines.
    const int stripRows = std::clamp(StripPixels / target.width(), 1, target.height());
    const qsizetype lineBytes = qsizetype(target.width()) * 4;
    strip.resize(std::max<size_t>(strip.size(), size_t(target.width()) * stripRows));
    auto *const bits = reinterpret_cast<uchar *>(strip.data());
    for (int top = 0; top < target.height(); top += stripRows) {
        const int rows = std::min(stripRows, target.height() - top);
        for (int r = 0; r < rows && !covered; ++r) {
            const int row = top + r;
            auto *out = reinterpret_cast<QRgb *>(bits + r * lineBytes);
            if (!magnified) {
                const Between &y = rowsBetween[row];
                const auto *in0 = reinterpret_cast<const QRgb *>(stored.constScanLine(y.first));
                const auto *in1 = reinterpret_cast<const QRgb *>(stored.constScanLine(y.second));
                for (int i = 0; i < target.width(); ++i) {
                    const Between &x = columnsBetween[i];
                    out[i] = mixed(mixed(in0[x.first], in0[x.second], x.weight),
                                   mixed(in1[x.first], in1[x.second], x.weight), y.weight);
                }
                continue;
            }
            if (r > 0 && rowPixels[row] == rowPixels[row - 1] && !gridRows[row] &&
                !gridRows[row - 1]) {
                std::memcpy(out, bits + (r - 1) * lineBytes, lineBytes);
                continue;
            }
            const auto *in = reinterpret_cast<const QRgb *>(stored.constScanLine(rowPixels[row]));
            for (int i = 0; i < target.width(); ++i)
                out[i] = gridRows[row] || gridColumn[i] ? gridOver(in[columns[i]]) : in[columns[i]];
        }
        const QRect piece(target.left(), target.top() + top, target.width(), rows);
        for (const ShownSide &side : shownSides) {
            const QRect on = side.rect & piece;
            for (int y = on.top(); y <= on.bottom(); ++y) {
                auto *out = reinterpret_cast<QRgb *>(bits + (y - piece.top()) * lineBytes);
                std::fill_n(out + (on.left() - piece.left()), on.width(), side.color);
            }
        }
        painter.drawImage(piece.topLeft(),
                          QImage(bits, target.width(), rows, lineBytes, QImage::Format_RGB32));
    }
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one pass over the exposed rectangles
void PictureBox::paintEvent(QPaintEvent *event)
{
    // A paint that comes first (a grab, an expose) shows the drawings as they are now, so the
    // pixels that differ from the display must be known before it.
    repaintChanges();
    QPainter painter(this);
    const QRegion region = ratio == 1 ? event->region() : paintOnDevice(painter, event->region());
    // The outline sides on show, bottom to top, one widget pixel wide at every zoom, along the
    // edges of the outlined pixels.
    ShownSides shownSides;
    const QRect bounds = shown.toPicture(region.boundingRect());
    for (const Outline &outline : std::as_const(outlines)) {
        if (!drawings || !outline.rect.intersects(bounds))
            continue;
        const QRgb color =
            qRgb(outline.color & 0xff, outline.color >> 8 & 0xff, outline.color >> 16 & 0xff);
        for (const QRect &side : sides(shown.toWidget(outline.rect), unit)) {
            if (region.intersects(side))
                shownSides.append({side, color});
        }
    }
    const QRect picture = pictureOnDevice();
    // Only what was exposed: a rubber band's move repaints its old and new sides alone. Each
    // rectangle is painted clipped to itself: the painter then copies and fills straight in,
    // where under the whole region it would go span by span and hand long runs of lines to its
    // thread pool, at several times the cost of the few pixels.
    for (const QRect &exposed : region) {
        painter.setClipRect(exposed);
        if (!stored.isNull() && !shown.isIdentity()) {
            // Zoomed, the sides are painted into the picture's pixels on their way to the display.
            paintZoomed(painter, exposed, shownSides);
        } else {
            if (stored.isNull())
                painter.fillRect(exposed, palette().color(QPalette::Window));
            else if (const QRect inside = exposed & picture; !inside.isEmpty())
                painter.drawImage(inside.topLeft(), stored, inside);
            for (const ShownSide &side : shownSides) {
                if (const QRect on = side.rect & exposed; !on.isEmpty())
                    painter.fillRect(on, QColor(side.color));
            }
        }
        // The device pixels that a fractional ratio leaves between the picture and the edge.
        if (!stored.isNull() && !picture.contains(exposed)) {
            for (const QRect &beyond : QRegion(exposed) - picture)
                painter.fillRect(beyond, palette().color(QPalette::Window));
        }
        if (drawings && !marked.isEmpty())
            paintMarks(painter, exposed);
    }
}

void PictureBox::paintMarks(QPainter &painter, const QRect &bounds) const
{
    const QColor color(markColor & 0xff, markColor >> 8 & 0xff, markColor >> 16 & 0xff);
    for (const QRect &mark : marked) {
        const QRect r = shown.toWidget(mark).adjusted(-unit, -unit, unit, unit);
        if (!r.intersects(bounds))
            continue;
        const int thick = 3 * unit;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), thick), color);
        painter.fillRect(QRect(r.left(), r.bottom() - thick + 1, r.width(), thick), color);
        painter.fillRect(QRect(r.left(), r.top(), thick, r.height()), color);
        painter.fillRect(QRect(r.right() - thick + 1, r.top(), thick, r.height()), color);
    }
}
