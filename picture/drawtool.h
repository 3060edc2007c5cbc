#pragma once

#include "picturetool.h"

/// Draws areas: two presses on opposite corners, as the map window's own handlers do, or a
/// press, a drag and a release. Escape gives up the band.
class DrawTool : public PictureTool
{
    Q_OBJECT
public:
    using PictureTool::PictureTool;

    void press(const PointerEvent &event) override;
    void move(const PointerEvent &event) override;
    void release(const PointerEvent &event) override;
    bool key(QKeyEvent *event) override;
    void finish() override;
    bool busy() const override;

private:
    int pressedButton = 0; // of the first corner's press, until its release
    QPointF pressedAt;     // in widget pixels
    bool dragged = false;
};
