#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <utility>

class QPainter;

/// The picture surface: a stored picture shown at its natural size, and drawings (rectangle
/// outlines) kept as a short list painted over it, so a redraw costs the outlines, not the
/// pixels, and a repaint by the window system keeps them.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    /// Takes the picture and its size; the drawings are cleared.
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

signals:
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintMarks(QPainter &painter, const QRect &bounds) const;

    struct Outline
    {
        QRect rect; // normalized; both corners inside
        std::int32_t color = 0;
    };
    QImage stored;
    QList<Outline> outlines; // bottom to top
    QList<QRect> marked;     // normalized, as the outlines
    std::int32_t markColor = 0;
};
