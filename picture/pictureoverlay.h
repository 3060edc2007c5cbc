#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>

class PictureBox;

/// Drawn over the picture, in screen pixels at every zoom: the handles of the chosen areas
/// and the label of the area under the pointer. It takes no input; the picture under it does.
class PictureOverlay : public QWidget
{
    Q_OBJECT
public:
    /// Covers the whole of picture and follows its size.
    explicit PictureOverlay(PictureBox *picture);

    /// Handles of these areas (pixel rectangles of the picture), or none.
    void setHandles(const QList<QRect> &areas);
    const QList<QRect> &handles() const { return handleAreas; }
    /// The label beside an area: its number and hotspot name, by its pixel rectangle. Area 0
    /// takes the label away.
    void setLabel(int area, const QString &hotspot, const QRect &pixels);
    const QString &label() const { return labelText; }
    /// The view changed: everything stands elsewhere.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Where the label shows in this widget, for the view and the size as they are.
    QRect labelRect() const;
    /// The label moves with the view or the size: its old and new places repaint.
    void placeLabel();
    /// The widget pixels that an area's handles cover.
    QRegion handlesBounds(const QRect &area) const;

    PictureBox *picture;
    QList<QRect> handleAreas;
    int labelNumber = 0;
    QString labelName;
    QRect labelArea;
    QString labelText;
    // Each text is laid out once and placed once for each view: the pointer passes over the
    // same few areas again and again.
    QHash<QString, QStaticText> layouts;
    QStaticText labelLayout;
    QRect labelBox;
};
