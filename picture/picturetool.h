#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

class PictureHost;
class QKeyEvent;

/// One pointer event on the picture: the buttons and shift state as the picture reports them
/// (1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt), the picture position it reports, the
/// position in the picture surface's own pixels, and the device pixel under the pointer as the
/// surface counts them (PictureBox::pointerOf), which areas and handles are found by.
struct PointerEvent
{
    int button = 0;
    int shift = 0;
    QPointF picture;
    QPointF widget;
    QPoint device;
};

/// What the pointer and the keys do on the picture, seeing the window only as its host. The map
/// window hands every press, move and release on the picture, and the keys of the picture pane,
/// to the tool chosen.
class PictureTool : public QObject
{
    Q_OBJECT
public:
    explicit PictureTool(PictureHost &host) : QObject(nullptr), host(host) {}

    virtual void press(const PointerEvent &event) = 0;
    virtual void move(const PointerEvent &event) = 0;
    virtual void release(const PointerEvent &event) = 0;
    /// True when the tool took the key.
    virtual bool key(QKeyEvent *event) = 0;
    /// A gesture under way ends where it is: the window lost the input, or another tool was
    /// chosen.
    virtual void finish() = 0;
    /// True while a gesture holds the pointer (a band or a drag), when no hover label shows.
    virtual bool busy() const = 0;

protected:
    PictureHost &host;
};
