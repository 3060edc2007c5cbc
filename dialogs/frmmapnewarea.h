#pragma once

#include "mapdocument.h"
#include "toolkit.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

/// New Area / Area Properties: names the area just drawn, or renames any area.
/// Created hidden at start-up and then only shown and hidden; hiding keeps every state.
class frmMapNewArea : public VbForm<QWidget>
{
    Q_OBJECT
public:
    frmMapNewArea();

    void Form_Load();
    QRect designFrameTwips() const override;

    /// Index 1 the new-area OK, 2 the properties OK, 0 Cancel; any other index does nothing.
    void cmdMapNewArea_Click(int index);
    /// Edit > Area Properties: shows the dialog in properties mode on area 1.
    void ShowAreaProperties();
    bool propertiesMode() const { return PropertiesMode; }

    // Controls. Boxes 0 to 3 and labels 0 to 3 are never shown.
    std::array<QComboBox *, 5> cmbMapNewArea{};
    std::array<QLabel *, 6> lblMapNewArea{};
    VbScrollBar *scrMapNewArea = nullptr;
    std::array<QPushButton *, 3> cmdMapNewArea{};

protected:
    QWidget *ownerForm() const override;
    void Form_QueryUnload(int unloadMode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void focusHotspotBox();
    void DisplayStep(int n);
    /// The boxes' texts, each also kept as a choice in its box.
    MapDocument::AreaTexts StoreBoxes();
    void SetPropertiesMode(bool on);

    bool PropertiesMode = false;
    bool selectOnFocus = false;
};
