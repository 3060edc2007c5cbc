#pragma once

#include "mapcheck.h"

#include <QPointF>
#include <QWidget>

class PictureBox;

/// Lies over the picture while the skin is tried: takes the pointer as the skin's program
/// would and highlights the area it would take (the first in the list under the pointer), more
/// strongly while a button is held. It draws nothing else; the picture shows through.
class TrySkinView : public QWidget
{
    Q_OBJECT
public:
    explicit TrySkinView(PictureBox *picture);

    /// Takes the areas anew, as they changed, and the picture's size and zoom.
    void follow();
    /// The area under the pointer, 0 for none.
    int area() const { return taken; }
    bool pressed() const { return down; }

signals:
    /// The area under the pointer (0 for none) or its press changed.
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    /// The pointer at a device pixel of the picture (PictureBox::pointerOf), as the picture's
    /// presses take it.
    void pointAt(QPoint device, bool inside);
    void take(int area, bool pressed);
    /// The widget pixels the area's highlight covers.
    QRect highlight() const;

    PictureBox *picture;
    QList<NamedArea> areas;
    QPoint pointer;
    bool pointerInside = false;
    int taken = 0;
    bool down = false;
};
