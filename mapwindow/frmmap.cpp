/*
 * Builds the map window with its menus and carries its view settings from one run to the next.
 * Form_Load() reads the window's place, the orientation, the splitter and the two strips from the
 * configuration file, and Form_QueryUnload() writes them back. In between, the View menu's
 * handlers change Vertical, ShowToolbar and ShowStatusBar, set the check marks to match and lay
 * the controls out again. The window registers itself as the map host while it lives, and it ends
 * a gesture under way when it loses the input or is disabled.
 */
#include "frmmap.h"

#include "frmmaparealist.h"
#include "frmmapnewarea.h"
#include "inifile.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Pixels of the client area without the menu bar, whose height is added wherever these are used.
constexpr int DesignClientWidth = 503;
constexpr int DesignClientHeight = 235;
// These measure the whole frame: at 15 twips to the pixel, 6000 twips are 400 pixels.
constexpr int MinimumFrameWidth = 6000; // twips
constexpr int MinimumFrameHeight = 4000;

QString boolText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

// A first start, or an option missing: what an author needs to begin. Portrait gives the
// picture the full height of a wide screen, and the status strip shows the corners.
constexpr bool FirstStartPortrait = true;
// The tool strip holds the tools: without it nobody would find them.
constexpr bool FirstStartToolbar = true;
constexpr bool FirstStartStatusBar = true;

// The first-start value stands in only where the file yields no truth value; a stored False stays
// False.
bool storedOption(const QString &key, bool firstStart)
{
    return IniBool(ReadIni(u"form"_s, key, ConfigPath())).value_or(firstStart);
}

} // namespace

frmMap::frmMap() : VbForm("frmMap")
{
    SetMapHost(this);
    setWindowTitle(ProgramName);
    createControls();
    createMenus();
    createFileDrops();
    createCheck();
    setMinimumFrameTwips(MinimumFrameWidth, MinimumFrameHeight);
    // This comes after createMenus(), because the menu bar's size hint depends on the menus in it.
    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
}

void frmMap::createMenus()
{
    const auto item = [this](QMenu *menu, const char *name, const QString &caption,
                             QKeyCombination key, bool enabled) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // A default key combination means no shortcut, as for Make Skin and About.
        if (key != QKeyCombination())
            action->setShortcut(key);
        action->setEnabled(enabled);
        return action;
    };
    const QKeyCombination none;

    mnuFile = menuBar()->addMenu(u"&File"_s);
    mnuFile->setObjectName(u"mnuFile"_s);
    mnuFileNew = item(mnuFile, "mnuFileNew", u"&Open"_s, Qt::CTRL | Qt::Key_O, true);
    mnuFileOpenSkinCode = item(mnuFile, "mnuFileOpenSkinCode", u"Open Skin &Code..."_s,
                               Qt::CTRL | Qt::SHIFT | Qt::Key_O, true);
    mnuSave = item(mnuFile, "mnuSave", u"&Save"_s, Qt::CTRL | Qt::Key_S, true);
    mnuExit = item(mnuFile, "mnuExit", u"&Exit"_s, Qt::CTRL | Qt::Key_E, true);
    mnumakeskin = item(mnuFile, "mnumakeskin", u"&Make Skin"_s, none, false);

    QMenu *mnuEdit = menuBar()->addMenu(u"&Edit"_s);
    mnuEdit->setObjectName(u"mnuEdit"_s);
    // Items stand in the order they are added, so the place of these helper calls among the others
    // decides where their entries appear in the menu.
    createHistory(mnuEdit);
    createTools(mnuEdit);
    mnuEditSelection =
        item(mnuEdit, "mnuEditSelection", u"&Selection"_s, Qt::CTRL | Qt::Key_B, true);
    mnuEditAreaProperties =
        item(mnuEdit, "mnuEditAreaProperties", u"&Area Properties"_s, Qt::CTRL | Qt::Key_A, true);

    QMenu *mnuview = menuBar()->addMenu(u"&View"_s);
    mnuview->setObjectName(u"mnuview"_s);
    mnuViewOrientation[0] =
        item(mnuview, "mnuViewOrientation0", u"&Landscape"_s, Qt::CTRL | Qt::Key_L, true);
    mnuViewOrientation[1] =
        item(mnuview, "mnuViewOrientation1", u"&Portrait"_s, Qt::CTRL | Qt::Key_P, true);
    mnuview->addSeparator();
    // The design swapped these two captions; each caption now names the strip it toggles.
    mnuViewToolbars[0] =
        item(mnuview, "mnuViewToolbars0", u"&Toolbar"_s, Qt::CTRL | Qt::Key_Y, false);
    mnuViewToolbars[1] =
        item(mnuview, "mnuViewToolbars1", u"&Status Bar"_s, Qt::CTRL | Qt::Key_Z, true);
    mnuview->addSeparator();
    mnuviewShips = item(mnuview, "mnuviewShips", u"&ShipSet"_s, Qt::CTRL | Qt::Key_X, false);
    createZoomMenu(mnuview);
    mnuview->addSeparator();
    mnuViewAreaList = item(mnuview, "mnuViewAreaList", u"Area &List"_s, Qt::Key_F4, true);
    mnuViewAreaList->setCheckable(true);
    createArrange(mnuEdit);
    createTrySkin(mnuview);
    createPaneKeys(mnuview);

    QMenu *mnuhelp = menuBar()->addMenu(u"&Help"_s);
    mnuhelp->setObjectName(u"mnuhelp"_s);
    mnuviewabout = item(mnuhelp, "mnuviewabout", u"&About"_s, none, true);

    // The items are checkable but in no exclusive group here; the click handlers set the marks
    // themselves.
    for (int i = 0; i < 2; ++i) {
        mnuViewOrientation[i]->setCheckable(true);
        mnuViewToolbars[i]->setCheckable(true);
        connect(mnuViewOrientation[i], &QAction::triggered, this,
                [this, i] { mnuViewOrientation_Click(i); });
        connect(mnuViewToolbars[i], &QAction::triggered, this,
                [this, i] { mnuViewToolbars_Click(i); });
    }
    connect(mnuFileNew, &QAction::triggered, this, &frmMap::mnuFileNew_Click);
    connect(mnuFileOpenSkinCode, &QAction::triggered, this, &frmMap::mnuFileOpenSkinCode_Click);
    connect(mnuSave, &QAction::triggered, this, &frmMap::mnuSave_Click);
    connect(mnuExit, &QAction::triggered, this, &frmMap::mnuExit_Click);
    connect(mnuEditSelection, &QAction::triggered, this, &frmMap::mnuEditSelection_Click);
    connect(mnuEditAreaProperties, &QAction::triggered, this, &frmMap::mnuEditAreaProperties_Click);
    connect(mnuviewShips, &QAction::triggered, this, &frmMap::mnuviewShips_Click);
    connect(mnuViewAreaList, &QAction::triggered, this, &frmMap::mnuViewAreaList_Click);
    connect(mnuviewabout, &QAction::triggered, this, &frmMap::mnuviewabout_Click);
}

QRect frmMap::designFrameTwips() const
{
    const double tx = TwipsPerPixelX(this);
    const double ty = TwipsPerPixelY(this);
    const QSize frameExtra = frameGeometry().size() - size();
    // The larger, in each direction, of the design size with its borders and the minimum frame.
    // The minimum is rounded up, so 4000 twips at 15 to the pixel give 267 pixels; the tiny amount
    // taken off first keeps a quotient such as 400.0000000001 from becoming 401.
    const QSize smallest =
        QSize(DesignClientWidth + frameExtra.width(),
              DesignClientHeight + menuBar()->sizeHint().height() + frameExtra.height())
            .expandedTo(QSize(int(std::ceil(MinimumFrameWidth / tx - 1e-9)),
                              int(std::ceil(MinimumFrameHeight / ty - 1e-9))));
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen this size is invalid, and the calculation below falls back to the smallest
    // frame.
    const QSize available = screen ? screen->availableGeometry().size() : QSize();
    // An available area of 1920 by 1080 gives a frame of 1280 by 720. On a small screen the
    // smallest frame wins, even where it is larger than the screen.
    return toolkit::centredFrameTwips(
        this, (available * 2 / 3).expandedTo(smallest).boundedTo(available.expandedTo(smallest)));
}

int frmMap::storedSplit(const QString &key)
{
    const std::optional<int> stored = IniInt(ReadIni(u"form"_s, key, ConfigPath()));
    // A number outside the 16-bit range is treated like a missing one.
    if (stored && *stored >= std::numeric_limits<std::int16_t>::min() &&
        *stored <= std::numeric_limits<std::int16_t>::max())
        return *stored;
    // The client area has no dependable size before the window is shown, so 0 is only a
    // placeholder. The flag marks it as such and keeps Form_QueryUnload() from storing it.
    if (!isVisible()) {
        splitUnset = true;
        return 0;
    }
    return key == u"splitv"_s ? firstSplit().x() : firstSplit().y();
}

QPoint frmMap::firstSplit() const
{
    // A client area of 900 by 600 gives 600 for portrait and 400 for landscape.
    return {client->width() * 2 / 3, client->height() * 2 / 3};
}

void frmMap::Form_Load()
{
    LoadFormPos(*this);
    // The comparison needs the place LoadFormPos() has just given the window, so it cannot come
    // earlier.
    designPlaced = frameTwips() == designFrameTwips();
    Vertical = storedOption(u"vertical"_s, FirstStartPortrait);
    if (Vertical) {
        mnuViewOrientation[1]->setChecked(true);
        imgSplit->move(storedSplit(u"splitv"_s), imgSplit->y());
    } else {
        mnuViewOrientation[0]->setChecked(true);
        imgSplit->move(imgSplit->x(), storedSplit(u"splith"_s));
    }
    // Both strips start switched off and a click toggles, so calling the handler once turns the
    // strip on, mark and layout included. This relies on Form_Load() running once, with the flags
    // still false.
    if (storedOption(u"toolbar"_s, FirstStartToolbar))
        mnuViewToolbars_Click(0);
    if (storedOption(u"statusbar"_s, FirstStartStatusBar))
        mnuViewToolbars_Click(1);
    showRecentFiles();
    Form<frmMapNewArea>();
}

void frmMap::mnuViewOrientation_Click(int)
{
    if (Vertical) {
        Vertical = false;
        // The place comes from the configuration file, not from where the splitter stood when this
        // orientation was last on show.
        imgSplit->move(imgSplit->x(), storedSplit(u"splith"_s));
    } else {
        Vertical = true;
        imgSplit->move(storedSplit(u"splitv"_s), imgSplit->y());
    }
    // A position stored in a larger window would put the code pane outside this one.
    limitSplitter();
    // Qt has already toggled the mark of the item clicked, so both are set from Vertical.
    // setChecked() does not emit triggered, so this handler is not called again.
    mnuViewOrientation[0]->setChecked(!Vertical);
    mnuViewOrientation[1]->setChecked(Vertical);
    SizeControls();
    SetScrollBars();
}

void frmMap::mnuViewToolbars_Click(int index)
{
    if (index == 0) {
        ShowToolbar = !ShowToolbar;
        mnuViewToolbars[0]->setChecked(ShowToolbar);
    } else {
        ShowStatusBar = !ShowStatusBar;
        mnuViewToolbars[1]->setChecked(ShowStatusBar);
    }
    SizeControls();
}

void frmMap::mnuExit_Click()
{
    // Asked first: if the author cancels or the save fails, the recovery file must still be there.
    if (!maySafelyDropMap(DropReason::Closing))
        return;
    RemoveRecovery(RecoveryFolder());
    EndProgram();
}

void frmMap::Form_QueryUnload(int)
{
    const QString file = ConfigPath();
    WriteIni(u"form"_s, u"vertical"_s, boolText(Vertical), file);
    WriteIni(u"form"_s, u"toolbar"_s, boolText(ShowToolbar), file);
    WriteIni(u"form"_s, u"statusbar"_s, boolText(ShowStatusBar), file);
    // A window closed before it was ever laid out has no splitter place worth keeping.
    if (!splitUnset) {
        // Only the key of the present orientation is written, so the place stored for the other
        // one survives.
        if (Vertical)
            WriteIni(u"form"_s, u"splitv"_s, QString::number(imgSplit->x()), file);
        else
            WriteIni(u"form"_s, u"splith"_s, QString::number(imgSplit->y()), file);
    }
    SaveFormPos(*this);
}

frmMap::~frmMap()
{
    // Another host may have been registered since, and it must not be cleared by this window's
    // end.
    if (TheMapHost() == this)
        SetMapHost(nullptr);
}

void frmMap::dialogClosed(bool raise)
{
    // A disabled window cannot take the input, so it is enabled before it is raised. Enabling also
    // reaches the area list, through changeEvent().
    SetFormEnabled(this, true);
    if (raise)
        BringToFront(this);
}

void frmMap::hidePicture()
{
    picPic->hide();
}

void frmMap::Form_Unload()
{
    EndProgram();
}

void frmMap::Form_GotFocus()
{
    ShowRects();
}

void frmMap::changeEvent(QEvent *event)
{
    VbForm::changeEvent(event);
    // The list works on the map: a dialog that holds the map holds the list too.
    // A drag or band under way ends where it is as the window loses the input.
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::EnabledChange && !isEnabled()))
        finishGesture();
    if (event->type() == QEvent::EnabledChange) {
        // The list is null while it is not loaded, and then there is nothing to enable.
        if (QWidget *list = Loaded<frmMapAreaList>())
            list->setEnabled(isEnabled());
    }
    // Becoming the active window counts as the form getting the focus, which draws the outlines
    // afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_GotFocus();
}
