#pragma once

#include "toolkit.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>

class QAction;
class QMenu;
class QMimeData;
class frmShips;

/// One ship picture of the palette: its image unscaled at the top-left corner, no border.
/// Mouse positions are reported in twips relative to the picture.
class ShipPicture : public QWidget
{
    Q_OBJECT
public:
    ShipPicture(const QString &name, const QString &imageFile, frmShips *palette);

    const QImage &image() const { return picture; }
    /// Only a picture that takes drops reports them with DragDrop; the others still hold
    /// the drag, so that a drop on them never reaches the palette behind.
    void setTakesDrops(bool takes) { takesDrops = takes; }

signals:
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void DragDrop(QWidget *source, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    frmShips *palette;
    QImage picture;
    bool takesDrops = false;
};

/// The ship set palette: nine pictures to drag about inside it, one of them restackable
/// through a popup menu. Its labels and lines are painted as background, below every picture.
class frmShips : public VbForm<QWidget>
{
    Q_OBJECT
public:
    frmShips();

    /// The palette is placed by its client area and never stored; this is that placement.
    QRect designFrameTwips() const override;

    /// What a drag of one of the pictures carries; only this palette accepts it.
    QMimeData *dragData(const QWidget *picture) const;
    /// The picture a drag of this palette carries, or nullptr for any other data.
    ShipPicture *dragSource(const QMimeData *data) const;

    std::array<ShipPicture *, 9> pictures() const;

    // Controls
    ShipPicture *Picture1 = nullptr;
    ShipPicture *Picture2 = nullptr;
    ShipPicture *Picture3 = nullptr;
    ShipPicture *Picture4 = nullptr;
    ShipPicture *Picture5 = nullptr;
    ShipPicture *Picture6 = nullptr;
    ShipPicture *Picture7 = nullptr;
    ShipPicture *Picture8 = nullptr;
    ShipPicture *Picture9 = nullptr;

    // Menu
    QMenu *mnuPopUp = nullptr;
    QAction *mnuFront = nullptr;
    QAction *mnuBack = nullptr;

    // Palette variables, in twips
    int DragOffsetX = 0;
    int DragOffsetY = 0;
    QPointer<QWidget> PopupTarget;

    void Picture1_MouseDown(int button, int shift, float x, float y);
    void Picture1_MouseUp(int button, int shift, float x, float y);
    void Form_DragDrop(QWidget *source, float x, float y);
    void Picture1_DragDrop(QWidget *source, float x, float y);
    void mnuFront_Click();
    void mnuBack_Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startDrag(ShipPicture *picture);
    void moveTwips(QWidget *control, double left, double top);
    QPoint twipsToPixels(QPoint twips) const;
    QRect twipsToPixels(const QRect &twips) const;
    bool onLabel(QPointF position) const;

    const QByteArray dragToken;
};
