#pragma once

#include "viewtransform.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QVarLengthArray>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class QMouseEvent;
class QPainter;

/// The picture surface: a stored picture shown at its natural size or zoomed, and drawings
/// (rectangle outlines) kept as a short list painted over it, so a redraw costs the outlines,
/// not the pixels, and a repaint by the window system keeps them. Every coordinate it takes or
/// reports is in picture pixels; only the painting knows the zoom. Changes to the drawings are
/// compared with what is on the display once control returns to the event loop, or while the
/// pointer moves faster than the display's frames, once per frame, and only the pixels whose
/// colour changes are repainted.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    /// Takes the picture and its size at 100%; the drawings are cleared.
    void setPicture(QImage picture);
    const QImage &picture() const { return stored; }

    /// Draws the stored picture at (0, 0), which wipes every drawing.
    void PaintPicture();
    /// Clears the drawings, keeping the picture.
    void Cls();
    /// The outline of the rectangle spanned by two corners (rounded to whole pixels, both
    /// included), one pixel wide. An outline with the same corners already on the display
    /// moves to the top in the new colour.
    void DrawRect(QPointF corner1, QPointF corner2, std::int32_t color);
    /// The displayed colour (red in the low byte), outlines included; -1 where there is none.
    std::int32_t Point(int x, int y) const;

    int drawingCount() const { return int(outlines.size()); }

    /// Rectangles singled out over everything else, each spanned by two corners as DrawRect
    /// takes them and drawn three pixels thick around its outline; they stay, also through
    /// Cls, until the next call replaces them.
    void setMarks(const QList<std::pair<QPointF, QPointF>> &corners, std::int32_t color);
    const QList<QRect> &marks() const { return marked; }

    /// Sizes the surface to the zoomed picture and repaints it; presses and moves then report
    /// the picture pixel under the pointer's device pixel, rounded down.
    void setView(ViewTransform view);
    ViewTransform view() const { return transform; }
    /// The picture alone, as the skin shows it: the outlines and marks are kept, not painted.
    void setDrawingsShown(bool shown);
    bool drawingsShown() const { return drawings; }
    /// The zoom a step shows on this screen, in widget pixels: the step itself, but where a
    /// fractional device pixel ratio rounds the picture pixels to whole device pixels.
    ViewTransform shownZoom(ViewTransform step) const { return widgetView(step, ratio); }
    ViewTransform shownZoom() const { return shownZoom(transform); }
    /// The surface's size for the picture at a step on this screen.
    QSize widgetSize(ViewTransform step) const;
    /// The zoom as painted, in device pixels counted from the picture's first.
    ViewTransform deviceZoom() const { return shown; }
    /// A widget pixel in whole device pixels: the width of the lines drawn over the picture.
    int lineWidth() const { return unit; }
    /// The side of a handle in device pixels: HandleSize widget pixels, odd so that it centres
    /// on a line.
    int handleSide() const;

    /// Where a mouse event on the surface, or on a widget laid over the whole of it, points:
    /// the device pixel under the pointer, counted from the picture's first, and the picture
    /// position that presses report, which lies in it. The tools and their drawings take this
    /// one position, as Qt rounds the widget position it hands a child on a scaled screen.
    struct Pointer
    {
        QPointF picture;
        QPoint device;
    };
    Pointer pointerOf(const QMouseEvent *event) const;
    /// Sets a painter on the surface, or on a widget laid over the whole of it, to paint in
    /// device pixels counted from the picture's first, and gives the exposed device pixels.
    static QRegion paintOnDevice(QPainter &painter, const QRegion &exposed = {});
    /// The widget pixels that cover these device pixels, to repaint them.
    QRegion widgetRegion(const QRegion &device) const;

    /// A faint grid along the picture pixels' edges, from 8x up.
    void setPixelGrid(bool shown);
    bool pixelGrid() const { return grid; }

signals:
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    /// Ctrl+wheel: steps notches in (positive) or out, about a widget position.
    void ZoomWheel(int steps, QPointF position);
    /// The zoom changed, or a new picture reset it.
    void ViewChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void paintMarks(QPainter &painter, const QRect &bounds) const;
    /// The window paints the move's changes at the next display frame, not at every move.
    void pointerMoved();
    /// Whether the changes wait for that frame, which then repaints them.
    bool holdChanges();

    struct Outline
    {
        QRect rect; // normalized; both corners inside
        std::int32_t color = 0;
    };
    using Outlines = QList<Outline>;

    void drawingsChanged();
    void repaintChanges();
    static QList<QRect> changedPixels(const Outlines &before, const Outlines &after);
    /// The device pixels that may change between two lists of outlines in device pixels whose
    /// sides are width device pixels wide.
    static QRegion wideSidesChanged(const Outlines &before, const Outlines &after, int width);
    static void changedAlong(const Outlines &before, const Outlines &after, bool column, int line,
                             int from, int to, QList<QRect> &changed);

    void showView();
    void takeScreen();
    /// Where the widget's origin lies in the window from the first whole device pixel at or
    /// after it, in device pixels: in (-1, 0], and 0 at a whole ratio.
    QPointF deviceFraction() const;
    /// Repaints the widget pixels over these device pixels.
    void updateDevice(const QRegion &device);
    QRect pictureOnDevice() const { return {QPoint(), shown.toWidget(stored.size())}; }
    struct ShownSide
    {
        QRect rect; // in device pixels
        QRgb color = 0;
    };
    using ShownSides = QVarLengthArray<ShownSide, 64>;
    void paintZoomed(QPainter &painter, const QRect &exposed, const ShownSides &shownSides) const;

    QImage stored;
    Outlines outlines;  // bottom to top
    Outlines displayed; // as the display shows them, once the pending repaint is done
    bool changesPending = false;
    ViewTransform transform; // the zoom step
    ViewTransform shown;     // picture pixels to device pixels
    double ratio = 1;        // device pixels per widget pixel, of the screen shown was made for
    int unit = 1;            // a widget pixel in whole device pixels: the width of lines
    bool grid = true;
    bool drawings = true;
    mutable std::vector<QRgb> strip; // zoomed pixels on their way to the display
    int wheelTurned = 0;             // eighths of a degree not yet taken as a step
    QList<QRect> marked;             // normalized, as the outlines
    std::int32_t markColor = 0;
    QPointer<QObject> framePacer; // the window's, which holds paints to the display's frames
};
