#pragma once

#include "commondialog.h"
#include "picturebox.h"
#include "toolkit.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QFrame;
class QPlainTextEdit;

/// The map window: picture pane and code pane divided by a splitter, tool and status strips.
/// Its controls and view variables are reachable program-wide, as the dialogs use them.
/// All control positions are pixels in the client area, the central widget below the menu bar.
class frmMap : public VbForm<QMainWindow>
{
    Q_OBJECT
public:
    frmMap();

    void Form_Load();
    QRect designFrameTwips() const override;

    /// Draws the outline of every area in RectColor.
    void ShowRects();
    void SizeControls();
    void SetScrollBars();

    // Controls
    QWidget *client = nullptr; // the client area; parent of every control below
    QWidget *picToolBar = nullptr;
    QWidget *picStatusBar = nullptr;
    std::array<QLabel *, 2> lblMap{};
    QFrame *picMap = nullptr;
    QWidget *picMapInside = nullptr; // picMap's area inside its border; parent of picPic
    PictureBox *picPic = nullptr;
    VbScrollBar *scrH = nullptr;
    VbScrollBar *scrV = nullptr;
    QWidget *imgSplit = nullptr;
    QPlainTextEdit *txtMap = nullptr;
    CommonDialog CommonDialog1;

    // Menu items
    QAction *mnuFileNew = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnumakeskin = nullptr;
    QAction *mnuEditSelection = nullptr;
    QAction *mnuEditAreaProperties = nullptr;
    std::array<QAction *, 2> mnuViewOrientation{};
    std::array<QAction *, 2> mnuViewToolbars{};
    QAction *mnuviewShips = nullptr;
    QAction *mnuviewabout = nullptr;

    // View variables
    bool Vertical = false;
    bool ShowToolbar = false;
    bool ShowStatusBar = false;

    // The two-press gesture on the picture
    int StartX = 0;
    int StartY = 0;
    bool Drawing = false;

    // Commands
    void mnuFileNew_Click();
    void mnuSave_Click();
    void mnuExit_Click();
    void mnuEditSelection_Click();
    void mnuEditAreaProperties_Click();
    void mnuViewOrientation_Click(int index);
    void mnuViewToolbars_Click(int index);
    void mnuviewShips_Click();
    void mnuviewabout_Click();

    void picPic_MouseDown(int button, int shift, float x, float y);
    void picPic_MouseMove(int button, int shift, float x, float y);

protected:
    void Form_Resize() override;
    void Form_Move() override;
    void Form_QueryUnload(int unloadMode) override;
    void Form_Unload() override;
    void Form_GotFocus();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createMenus();

    void imgSplit_MouseMove(int button, QPointF globalPos);
    void imgSplit_MouseUp();
    void scrH_Change();
    void scrV_Change();
    void picMap_MouseMove();
    void txtMap_MouseMove();

    /// The splitter position stored under key; a missing or malformed one is half the client
    /// area, which a hidden window only knows at its first resize.
    int storedSplit(const QString &key);

    bool splitUnset = false;
    /// At the design placement, which frames the design client area: the frame is only known
    /// once the window system has framed the window.
    bool designPlaced = false;
};
