#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

/// Drawn over the picture, in screen pixels at every zoom: the handles of the chosen areas
/// and the label of the area under the pointer. It takes no input; the picture under it does.
class PictureOverlay : public QWidget
{
    Q_OBJECT
public:
    /// Covers the whole of picture and follows its size.
    explicit PictureOverlay(QWidget *picture);

    /// Handles of these areas (pixel rectangles of the picture), or none.
    void setHandles(const QList<QRect> &areas);
    const QList<QRect> &handles() const { return handleAreas; }
    /// The label beside an area (pixel rectangle), or none for an empty text.
    void setLabel(const QString &text, const QRect &area);
    const QString &label() const { return labelText; }
    /// The view changed: everything stands elsewhere.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect labelRect() const;
    QRect handlesBounds(const QRect &area) const;

    QWidget *picture;
    QList<QRect> handleAreas;
    QString labelText;
    QRect labelArea;
};
