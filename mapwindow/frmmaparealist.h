#pragma once

#include "mapdata.h"
#include "toolkit.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTreeWidget;

/// The tool window "Areas": one row per area with its number, hotspot name and corners as
/// stored. Its chosen rows are the map's chosen areas; Delete removes them, Enter or a
/// double-click opens Area Properties on one. Destroyed when closed.
class frmMapAreaList : public VbForm<QWidget>
{
    Q_OBJECT
public:
    frmMapAreaList();

    void Form_Load();
    QRect designFrameTwips() const override;

    /// Brings the rows up to date with the area table; cheap when nothing changed, as it runs
    /// at every change of the areas, previews included.
    void follow();
    /// The chosen rows' area numbers, in area order.
    QList<int> chosenAreas() const;

    /// Marks the rows of the areas with findings, the reasons in their last column, as their
    /// tip and as their cells' accessible description, and shows the count and the findings
    /// about the map as a whole below the rows.
    void showFindings();

    QTreeWidget *lstAreas = nullptr;
    QPushButton *cmdDelete = nullptr;
    QLabel *lblFindings = nullptr;

protected:
    QWidget *ownerForm() const override;
    void Form_Resize() override;
    void Form_QueryUnload(int unloadMode) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Chooses the rows of the map's chosen areas.
    void showChosen();
    void deleteChosen();
    void openProperties(int area);
    /// Reasons, one to a line, on one line.
    static QString oneLine(const QString &reasons);
    /// Shows as much of the findings line as the label has room for.
    void elideFindings();

    static constexpr int Columns = 5; // hotspot name, X1, Y1, X2, Y2
    /// What the rows show, to skip the rows that did not change.
    std::array<std::array<QString, Columns>, RectRows> shown;
    int shownCount = 0;
    std::array<QString, RectRows> shownTips; // the reasons each row shows
    int shownRun = -1;                       // of the findings shown, and for how many rows
    int shownRunRows = 0;
    bool choosing = false; // the rows are being set from the map's choice
    QString findingsText;  // the findings line whole
};
