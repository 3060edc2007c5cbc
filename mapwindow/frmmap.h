#pragma once

#include "arrange.h"
#include "commondialog.h"
#include "mapcheck.h"
#include "mapdocument.h"
#include "maphost.h"
#include "picturebox.h"
#include "picturehost.h"
#include "toolkit.h"

#include <QMainWindow>

#include <array>

class AdjustTool;
class DrawTool;
class PictureOverlay;
class PictureTool;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QWheelEvent;
class TrySkinView;

/// The caption of the map window and of its messages.
inline const QString ProgramName = QStringLiteral("Varnok Plindar Maker");

/// The pictures the choosers offer. Where the design was made, *.jpg also matches photo.jpeg
/// by its short name.
inline const QString PictureFilter =
    QStringLiteral("Image Formats (*.jpg *.gif *.bmp)|*.jpg;*.jpeg;*.gif;*.bmp");

/// The map window: picture pane and code pane divided by a splitter, tool and status strips.
/// Its controls and view variables are reachable program-wide, as the area list uses them; the
/// dialogs and the picture's tools see only its hosts (maphost.h, picturehost.h).
/// All control positions are pixels in the client area, the central widget below the menu bar.
class frmMap : public VbForm<QMainWindow>, public MapHost, public PictureHost
{
    Q_OBJECT
public:
    frmMap();
    ~frmMap() override;

    void Form_Load();
    /// A first start: about two thirds of the available screen, centred.
    QRect designFrameTwips() const override;

    /// Draws the outline of every area in RectColor.
    void ShowRects();
    /// Writes the coordinate read-out, kept wholly inside the status strip as it grows.
    void showReadout(const QString &text) override;
    /// Shows the chosen areas on the picture: their handles while adjusting, else marks while
    /// the area list shows them.
    void showChoice();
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
    QLabel *lblEmptyPane = nullptr; // how to begin, while no picture is open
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
    QAction *mnuEditDrawAreas = nullptr;
    QAction *mnuEditAdjustAreas = nullptr;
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
    QAction *mnuViewNextPane = nullptr; // F6 and Shift+F6: the focus to the next pane
    QAction *mnuViewPreviousPane = nullptr;

    // View variables
    bool Vertical = false;
    bool ShowToolbar = false;
    bool ShowStatusBar = false;

    // The two-press gesture on the picture
    int StartX = 0;
    int StartY = 0;
    bool Drawing = false;
    void giveUpBand() override;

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
    /// True when the picture is on show, as a new map.
    bool openPicturePath(const QString &path);
    void openSkinCodePath(const QString &path);
    /// A file from outside: a skin code or a picture, told apart by its content.
    void openPath(const QString &path);
    /// The picture at path, decoded at most to Qt's 1 GB limit; null, with the reason, when
    /// it cannot be read. A large one shows the wait cursor and its name in the status strip.
    QImage readPicture(const QString &path, QString &reason);
    /// The last maps opened or saved, newest first, between two separators in File.
    QList<QAction *> mnuRecent;

    /// The map on show: its areas, history, saved state, recovery file and chosen areas.
    MapDocument &document() const override { return *doc; }
    QWidget *hostWindow() override { return this; }
    PictureBox &surface() const override { return *picPic; }
    void showStatus(const QString &text) override;
    bool banding() const override { return Drawing; }
    void pressBand(int button, int shift, QPointF picture) override;
    void moveBand(int button, int shift, QPointF picture) override;
    void showAreas() override { ShowRects(); }
    void hidePicture() override;
    void dialogClosed(bool raise) override;
    enum class DropReason { Closing, OpeningPicture };
    /// Asks whether to save unsaved work first; false when the author cancels or the save
    /// fails, and the map must stay.
    bool maySafelyDropMap(DropReason reason);
    /// At start-up: offers the map a crash left behind.
    void offerRecovery();

    void picPic_MouseDown(int button, int shift, float x, float y);
    void picPic_MouseMove(int button, int shift, float x, float y);

    // Arranging, duplicating, copying and pasting the chosen areas
    QMenu *mnuEditArrange = nullptr;
    QList<QAction *> mnuEditArrangeItems; // in the order of ArrangeCommands
    QAction *mnuEditDuplicate = nullptr;
    QAction *mnuEditCopyAreas = nullptr;
    QAction *mnuEditPasteAreas = nullptr;
    void arrangeChosen(ArrangeCommand command);
    void mnuEditDuplicate_Click();
    void mnuEditCopyAreas_Click();
    void mnuEditPasteAreas_Click();

    /// The findings of the check of the map as it stands, renewed at every change.
    const QList<MapFinding> &mapFindings() const { return doc->findings(); }
    QToolButton *cmdFindings = nullptr; // the count in the status strip; opens the area list

    /// The picture as the skin's program shows it; presses name the area they would take.
    QAction *mnuViewTrySkin = nullptr;
    TrySkinView *trySkin = nullptr;
    void mnuViewTrySkin_Click();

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
    /// The two tools, their radio items in the Edit menu and their buttons on the tool strip.
    void createTools(QMenu *mnuEdit);
    void chooseTool(PictureTool *chosen);
    bool adjusting() const;
    /// The number and hotspot name of the area under a picture surface position, beside it.
    void showHover(QPoint device);
    void pictureDown(int button, int shift, float x, float y);
    void pictureMove(int button, int shift, float x, float y);
    void pictureUp(int button, int shift, float x, float y);
    /// The picture's own events, seen first: true when one was taken.
    bool pictureEvent(QEvent *event);
    /// A press, drag or band under way ends where it is.
    void finishGesture();

    void updateTitle();
    /// Draws the areas afresh as the document changed them.
    void areasChanged();
    /// Says once, until a write works again, that the map cannot be kept aside, and why.
    void recoveryKept(bool kept, const QString &error);
    void createZoomMenu(QMenu *mnuview);
    void createArrange(QMenu *mnuEdit);
    /// The arrange, duplicate and copy items enabled for the areas chosen.
    void enableArrange();
    /// Appends rows to the area table, chooses them and makes one undo step; refused with the
    /// area limit's message, nothing added, when they would pass it.
    bool addAreas(const QList<std::array<QString, RectColumns>> &rows, const QString &step);
    void createCheck();
    void checkMap();
    /// Places the finding count left of the read-out.
    void placeFindings();
    /// Ends the status text before the finding count and the read-out where they would meet.
    void fitStatusText();
    /// After a save, once: how many findings the map has.
    void sayFindingsAfterSave();
    void createTrySkin(QMenu *mnuview);
    void createPaneKeys(QMenu *mnuview);
    /// Moves the focus by steps through the picture, the code pane and the area list.
    void cyclePanes(int by);

    void imgSplit_MouseMove(int button, QPointF globalPos);
    void imgSplit_MouseUp();
    void scrH_Change();
    void scrV_Change();
    void picMap_MouseMove();
    void txtMap_MouseMove();
    void picPic_ViewChanged();
    void picPic_ZoomWheel(int steps, QPointF position);
    /// The plain wheel over the pane or a scroll bar: scrolls the picture (across only, over
    /// the bottom bar); true when it was taken.
    bool picMap_Wheel(QWheelEvent *event, bool acrossOnly);

    /// The step of the zoom shown.
    int zoomStep() const;
    /// The step that lies by steps from it, passing over steps that show alike on this screen.
    int zoomStep(int by) const;
    /// What the title shows of the zoom: nothing at 100%.
    QString zoomTitle() const;
    /// Zooms to a step, keeping the picture point at anchor (in the pane) where it is as far
    /// as the scroll bars allow; the scroll bars are ranged to the new size.
    void zoomTo(int step, QPointF anchor);

    /// The splitter position stored under key; a missing or malformed one gives the picture
    /// two thirds of the client area, which a hidden window only knows at its first resize.
    int storedSplit(const QString &key);
    /// The splitter's place when none is stored: left edge for portrait, top for landscape.
    QPoint firstSplit() const;
    /// Keeps the splitter 40 pixels from the client area's sides and 80 from its top and
    /// bottom, so that both panes stay in the window.
    void limitSplitter();

    bool splitUnset = false;
    /// At the first-start placement, which is an outer frame: the frame's borders are only
    /// known once the window system has framed the window.
    bool designPlaced = false;
    QString skinCodeFolder; // of the last skin code opened or saved
    /// Where the Open chooser starts: the folder a picture was last chosen in; the first time,
    /// the program's folder for a portable copy, else the user's Pictures folder.
    static QString pictureFolder();
    bool recoveryFailureShown = false;
    bool recoveryUnanswered = false; // while the start-up offer waits for its answers

    QString readoutBeforeBand;
    /// A new map: no word about the map before, and the read-out as at a start, also for a
    /// band begun before and given up later.
    void clearStatusStrip();
    MapDocument *doc = nullptr;
    DrawTool *drawTool = nullptr;
    AdjustTool *adjustTool = nullptr;
    PictureTool *tool = nullptr;
    PictureOverlay *overlay = nullptr;
    QPointF pointerAt;    // of the picture's last mouse event, in its own pixels
    QPoint pointerDevice; // and the device pixel under it, as the picture counts them
    QPoint wheelRest;     // eighths of a degree times pixels, not yet scrolled
};
