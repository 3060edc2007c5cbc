#pragma once

#include "toolkit.h"

#include <QSizeF>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

/// Area Alignment: moves and resizes the marked areas one at a time (Individual) or all
/// together (Group), writing every slider movement into Rects at once and previewing it on the
/// map window's picture. Created afresh at every opening, destroyed when closed.
class frmMapNewAreaAlignment : public VbForm<QWidget>
{
    Q_OBJECT
public:
    frmMapNewAreaAlignment();

    void Form_Load();
    QRect designFrameTwips() const override;

    /// Draws every area on the map window's picture, as the map window itself does.
    void ShowRects();

    void optMapNewAreaAlignment_Click(int index);
    void scrMapNewAreaAlignment_Change(int index);
    void scrMapNewAreaAlignment_Scroll(int index);
    /// 0 Cancel, 1 OK; any other index does nothing.
    void cmdMapNewAreaAlignment_Click(int index);

    // Controls
    QGroupBox *Frame1 = nullptr;
    /// Left (X1), Top (Y1), Width (X2), Height (Y2), Area.
    std::array<VbScrollBar *, 5> scrMapNewAreaAlignment{};
    /// 0 to 4 show the sliders' values, 5 to 9 name the sliders.
    std::array<QLabel *, 10> lblMapNewAreaAlignment{};
    std::array<QRadioButton *, 2> optMapNewAreaAlignment{};
    std::array<QPushButton *, 2> cmdMapNewAreaAlignment{};

protected:
    QWidget *ownerForm() const override;
    void Form_Resize() override;
    void Form_QueryUnload(int unloadMode) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void ApplyAlignment(int index);
    void redraw();
    void setValueLabel(int index, int value);
    /// The outer height, title bar and borders included.
    void setOuterHeightTwips(int twips);
    void fitOuterHeight();
    /// Steps of every way out before the window goes: restore on cancel, code pane, placement.
    void finishAlignment(bool cancel);

    static constexpr int IndividualHeightTwips = 2900;
    static constexpr int GroupHeightTwips = 2600;
    int outerHeightTwips = IndividualHeightTwips;
    QSizeF grown{1, 1}; // the design layout's growth for a larger font
    /// While the sliders are set up or show an area: their notifications write no corner.
    bool loading = false;
};
