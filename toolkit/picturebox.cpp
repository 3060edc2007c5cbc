#include "picturebox.h"

#include "areaediting.h"
#include "toolkit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

namespace {

// The four sides of an outline, one pixel wide where they are read back, and as wide as a
// widget pixel where they are painted.
std::array<QRect, 4> sides(const QRect &r, int width = 1)
{
    const int w = std::min(width, r.width());
    const int h = std::min(width, r.height());
    return {
        QRect(r.left(), r.top(), r.width(), h), QRect(r.left(), r.bottom() - h + 1, r.width(), h),
        QRect(r.left(), r.top(), w, r.height()), QRect(r.right() - w + 1, r.top(), w, r.height())};
}

constexpr double Slack = 1.0 / 1024; // float error of a position scaled to device pixels

// How far origin lies from the first whole device pixel at or after it: in (-1, 0].
QPointF fractionOf(QPointF origin)
{
    return {origin.x() - std::ceil(origin.x() - Slack), origin.y() - std::ceil(origin.y() - Slack)};
}

// The device pixels that the widget pixels of rect touch, counted from the first whole device
// pixel of the widget.
QRect toDevice(const QRect &rect, double scale, QPointF fraction)
{
    const auto first = [scale](int s, double f) { return int(std::floor(s * scale + f + Slack)); };
    const auto last = [scale](int s, double f) {
        return int(std::ceil((s + 1) * scale + f - Slack)) - 1;
    };
    return QRect(QPoint(first(rect.left(), fraction.x()), first(rect.top(), fraction.y())),
                 QPoint(last(rect.right(), fraction.x()), last(rect.bottom(), fraction.y())));
}

// The widget pixels that cover the device pixels of rect; at a fractional ratio one more
// around, as the window system rounds a widget pixel's edges to device pixels its own way.
QRect fromDevice(const QRect &rect, double scale, QPointF fraction)
{
    const int margin = scale == std::floor(scale) ? 0 : 1;
    const auto first = [&](int d, double f) { return int(std::floor((d - f) / scale)) - margin; };
    const auto last = [&](int d, double f) {
        return int(std::ceil((d + 1 - f) / scale)) - 1 + margin;
    };
    return QRect(QPoint(first(rect.left(), fraction.x()), first(rect.top(), fraction.y())),
                 QPoint(last(rect.right(), fraction.x()), last(rect.bottom(), fraction.y())));
}

} // namespace

void PictureBox::setPicture(QImage picture)
{
    // One decoded copy, in the format the raster engine paints without converting.
    if (picture.hasAlphaChannel()) {
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(palette().color(QPalette::Window));
        QPainter(&opaque).drawImage(0, 0, picture);
        stored = std::move(opaque);
    } else {
        picture.convertTo(QImage::Format_RGB32);
        stored = std::move(picture);
    }
    outlines.clear();
    displayed.clear();
    transform = {};
    ratio = devicePixelRatioF();
    showView();
}

void PictureBox::setView(ViewTransform view)
{
    if (view == transform)
        return;
    transform = view;
    showView();
}

void PictureBox::showView()
{
    unit = deviceView({}, ratio).numerator();
    shown = deviceView(transform, ratio);
    displayed = outlines; // all repainted
    resize(widgetSize(transform));
    update();
    emit ViewChanged();
}

// On a screen of another device pixel ratio the same step shows anew.
void PictureBox::takeScreen()
{
    const double now = devicePixelRatioF();
    if (now == ratio)
        return;
    ratio = now;
    showView();
}

bool PictureBox::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show)
        takeScreen();
    return QWidget::event(event);
}

QSize PictureBox::widgetSize(ViewTransform step) const
{
    const QSize device = deviceView(step, ratio).toWidget(stored.size());
    if (ratio == 1 || device.isEmpty())
        return device;
    // At a fractional ratio the picture starts up to a device pixel inside the widget.
    const double spare = ratio == std::floor(ratio) ? 0 : 1;
    const auto side = [&](int d) { return int(std::ceil((d + spare) / ratio - Slack)); };
    return {side(device.width()), side(device.height())};
}

QPointF PictureBox::deviceFraction() const
{
    if (ratio == 1)
        return {};
    return fractionOf(QPointF(mapTo(window(), QPoint())) * ratio);
}

int PictureBox::handleSide() const
{
    return int(std::lround(HandleSize * ratio)) | 1;
}

QRegion PictureBox::widgetRegion(const QRegion &device) const
{
    if (ratio == 1)
        return device;
    const QPointF fraction = deviceFraction();
    QRegion widget;
    for (const QRect &rect : device)
        widget += fromDevice(rect, ratio, fraction);
    return widget;
}

void PictureBox::updateDevice(const QRegion &device)
{
    update(widgetRegion(device));
}

void PictureBox::setPixelGrid(bool visible)
{
    if (grid == visible)
        return;
    grid = visible;
    update();
}

void PictureBox::setDrawingsShown(bool visible)
{
    if (drawings == visible)
        return;
    drawings = visible;
    update();
}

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

QRegion PictureBox::paintOnDevice(QPainter &painter, const QRegion &exposed)
{
    // Painted in device pixels, from the first whole one inside the widget: wherever a
    // fractional ratio puts the widget's origin, every edge then falls on a device pixel's.
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(QPointF());
    const QPointF fraction = fractionOf(origin);
    painter.setWorldTransform(
        QTransform::fromTranslate(origin.x() - fraction.x(), origin.y() - fraction.y()) *
        device.inverted());
    QRegion onDevice;
    for (const QRect &rect : exposed)
        onDevice += toDevice(rect, device.m11(), fraction);
    return onDevice;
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

PictureBox::Pointer PictureBox::pointerOf(const QMouseEvent *event) const
{
    QPointF widget = event->position();
    if (ratio == 1) {
        const QPoint device(int(std::floor(widget.x())), int(std::floor(widget.y())));
        return {transform.isIdentity() ? widget : QPointF(transform.toPicture(widget)), device};
    }
    // Qt hands a child widget its position rounded to whole widget pixels, where the position
    // in the window stays exact; an event sent straight to the widget has both alike.
    const QPointF inWindow = event->scenePosition() - QPointF(mapTo(window(), QPoint()));
    if (std::abs(inWindow.x() - widget.x()) <= 0.5 && std::abs(inWindow.y() - widget.y()) <= 0.5)
        widget = inWindow;
    const QPointF fraction = deviceFraction();
    const auto pixel = [this](double s, double f) {
        return int(std::floor(s * ratio + f + Slack));
    };
    const QPoint device(pixel(widget.x(), fraction.x()), pixel(widget.y(), fraction.y()));
    return {QPointF(shown.toPicture(QPointF(device))), device};
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = pointerOf(event).picture;
    emit MouseDown(VbButton(event->button()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = pointerOf(event).picture;
    emit MouseMove(VbButton(event->buttons()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = pointerOf(event).picture;
    emit MouseUp(VbButton(event->button()), VbShift(event->modifiers()), float(p.x()),
                 float(p.y()));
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

void PictureBox::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A fine-grained wheel turns in fractions of a notch; each whole notch is one step.
    wheelTurned += event->angleDelta().y();
    const int steps = wheelTurned / QWheelEvent::DefaultDeltasPerStep;
    wheelTurned -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        emit ZoomWheel(steps, event->position());
    event->accept();
}
