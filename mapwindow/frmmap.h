#pragma once

#include "commondialog.h"
#include "picturebox.h"
#include "recovery.h"
#include "toolkit.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QUndoStack;

/// The caption of the map window and of its messages.
inline const QString ProgramName = QStringLiteral("Varnok Plindar Maker");

/// The pictures the choosers offer. Where the design was made, *.jpg also matches photo.jpeg
/// by its short name.
inline const QString PictureFilter =
    QStringLiteral("Image Formats (*.jpg *.gif *.bmp)|*.jpg;*.jpeg;*.gif;*.bmp");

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
    QMenu *mnuFile = nullptr;
    QAction *mnuFileNew = nullptr;
    QAction *mnuFileOpenSkinCode = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnumakeskin = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuEditSelection = nullptr;
    QAction *mnuEditAreaProperties = nullptr;
    std::array<QAction *, 2> mnuViewOrientation{};
    std::array<QAction *, 2> mnuViewToolbars{};
    QAction *mnuviewShips = nullptr;
    QAction *mnuViewAreaList = nullptr;
    QAction *mnuviewabout = nullptr;
    QAction *mnuViewZoomIn = nullptr;
    QAction *mnuViewZoomOut = nullptr;
    QAction *mnuViewActualSize = nullptr;
    QAction *mnuViewFitPicture = nullptr;
    QAction *mnuViewPixelGrid = nullptr;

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
    void mnuFileOpenSkinCode_Click();
    /// True when the skin code was written.
    bool mnuSave_Click();
    void mnuExit_Click();
    void mnuEditSelection_Click();
    void mnuEditAreaProperties_Click();
    void mnuViewOrientation_Click(int index);
    void mnuViewToolbars_Click(int index);
    void mnuviewShips_Click();
    void mnuViewAreaList_Click();
    void mnuviewabout_Click();
    void mnuViewZoomIn_Click();
    void mnuViewZoomOut_Click();
    void mnuViewActualSize_Click();
    void mnuViewFitPicture_Click();

    // Every road that opens a map (menu, command line, drop, recent list) ends in one of these.
    void openPicturePath(const QString &path);
    void openSkinCodePath(const QString &path);
    /// A file from outside: a skin code or a picture, told apart by its content.
    void openPath(const QString &path);
    /// The picture at path, decoded at most to Qt's 1 GB limit; null, with the reason, when
    /// it cannot be read.
    static QImage readPicture(const QString &path, QString &reason);
    /// The last maps opened or saved, newest first, between two separators in File.
    QList<QAction *> mnuRecent;

    // The map's history, its saved state and its recovery file
    enum class DropReason { Closing, OpeningPicture };
    /// Asks whether to save unsaved work first; false when the author cancels or the save
    /// fails, and the map must stay.
    bool maySafelyDropMap(DropReason reason);
    bool hasUnsavedChanges() const;
    /// The map data with the code pane's text.
    MapRecord mapRecord() const;
    /// One undo step from before to the map as it is now; none when nothing changed.
    void commitChange(const QString &name, const MapRecord &before);
    /// Puts the map back as it was recorded and redraws it.
    void restoreMap(const MapRecord &map);
    /// A new map is on show: no history, nothing unsaved, no recovery file; file is the skin
    /// code it came from, if any.
    void mapOpened(const QString &file = {});
    /// Removes the areas of the given rows; later areas move up. One undo step.
    void deleteAreas(QList<int> rows);
    /// At start-up: offers the map a crash left behind.
    void offerRecovery();
    QUndoStack *undoStack = nullptr;
    /// The map before the area now being named was drawn, and before the alignment now open.
    MapRecord newAreaBefore;
    MapRecord alignmentBefore;

    void picPic_MouseDown(int button, int shift, float x, float y);
    void picPic_MouseMove(int button, int shift, float x, float y);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void Form_Resize() override;
    void Form_Move() override;
    void Form_QueryUnload(int unloadMode) override;
    void Form_Unload() override;
    void Form_GotFocus();

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createFileDrops();
    /// The picture at path, or null once a message has said why it could not be read.
    QImage openPictureFile(const QString &path);
    /// The first steps of every new map: no areas, an empty pane, the picture on show.
    void startMap(QImage picture, const QString &path, const QString &title);

    void noteRecentFile(const QString &path);
    void forgetRecentFile(const QString &path);
    void showRecentFiles();
    void skinCodeSaved(const QString &path);

    /// The undo stack and its Undo and Redo items at the top of the Edit menu.
    void createHistory(QMenu *mnuEdit);

    /// After every change: title, area list, recovery file.
    void mapChanged();
    void updateTitle();
    void keepRecovery();
    void setPaneText(const QString &text);
    void createZoomMenu(QMenu *mnuview);

    void imgSplit_MouseMove(int button, QPointF globalPos);
    void imgSplit_MouseUp();
    void scrH_Change();
    void scrV_Change();
    void picMap_MouseMove();
    void txtMap_MouseMove();
    void picPic_ViewChanged();
    void picPic_ZoomWheel(int steps, QPointF position);

    /// The step of the zoom shown.
    int zoomStep() const;
    /// The step that lies by steps from it, passing over steps that show alike on this screen.
    int zoomStep(int by) const;
    /// What the title shows of the zoom: nothing at 100%.
    QString zoomTitle() const;
    /// Zooms to a step, keeping the picture point at anchor (in the pane) where it is as far
    /// as the scroll bars allow; the scroll bars are ranged to the new size.
    void zoomTo(int step, QPointF anchor);

    /// The splitter position stored under key; a missing or malformed one is half the client
    /// area, which a hidden window only knows at its first resize.
    int storedSplit(const QString &key);
    /// Keeps the splitter 40 pixels from the client area's sides and 80 from its top and
    /// bottom, so that both panes stay in the window.
    void limitSplitter();

    bool splitUnset = false;
    /// At the design placement, which frames the design client area: the frame is only known
    /// once the window system has framed the window.
    bool designPlaced = false;
    QString skinCodeFolder; // of the last skin code opened or saved

    std::int32_t colorBeforeArea = 0;
    MapRecord savedMap;
    QString savedFile;
    QTimer *typingPause = nullptr;
};
