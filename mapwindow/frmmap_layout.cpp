/*
 * Builds the panes of the map window and places them by hand, without a Qt layout. The position of
 * imgSplit is the value the rest follows from: dragging or limitSplitter sets it, SizeControls
 * reads it back and fits the panes around it, and SetScrollBars then ranges the bars by the new
 * pane size, so these steps have to run in that order. The scroll bars move picPic inside its
 * clipping parent. Pointer, wheel and show events of the child widgets come in through
 * eventFilter, which hands them to the matching handlers.
 */
#include "frmmap.h"

#include "formpos.h"
#include "frmmaparealist.h"
#include "inifile.h"
#include "mapdata.h"
#include "readoutlabel.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int ToolStripHeight = 25;
constexpr int StatusStripHeight = 18;
constexpr int SplitterThickness = 4;
// The least distance in pixels between the splitter and either edge of the client area:
// PortraitLimit bounds its x with the panes side by side, LandscapeLimit its y with them stacked.
// In a client 600 wide, x may run from 40 to 560.
constexpr int PortraitLimit = 40;
constexpr int LandscapeLimit = 80;

} // namespace

// Creates the widgets with fixed names and no final geometry; SizeControls places them later. Each
// widget has a parent, so Qt deletes it with the window.
void frmMap::createControls()
{
    client = new QWidget(this);
    client->setObjectName(u"client"_s);
    setCentralWidget(client);

    picToolBar = new QWidget(client);
    picToolBar->setObjectName(u"picToolBar"_s);
    picToolBar->hide();

    picStatusBar = new QWidget(client);
    picStatusBar->setObjectName(u"picStatusBar"_s);
    picStatusBar->hide();
    picStatusBar->installEventFilter(this);
    lblMap[0] = new QLabel(picStatusBar);
    lblMap[1] = new ReadoutLabel(picStatusBar); // rewritten on every pointer move
    for (int i = 0; i < 2; ++i)
        lblMap[i]->setObjectName(u"lblMap%1"_s.arg(i));
    lblMap[0]->setToolTip(u"Status"_s);
    lblMap[0]->move(4, 3);
    lblMap[1]->setText(u"(X, Y : X, Y : X, Y)"_s);
    lblMap[1]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblMap[1]->setToolTip(u"Coordinates"_s);
    lblMap[1]->move(lblMap[1]->x(), 3);
    for (QLabel *label : lblMap)
        label->adjustSize();

    picMap = new QFrame(client);
    picMap->setObjectName(u"picMap"_s);
    picMap->setAccessibleName(u"Picture pane"_s);
    picMap->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picMap->setCursor(Qt::CrossCursor);
    picMap->setToolTip(u"Map Window"_s);
    picMap->setMouseTracking(true);
    picMap->installEventFilter(this);
    // Qt clips a child to its parent, so picPic can be larger than this widget and slide beneath
    // its edges while the frame of picMap stays uncovered.
    picMapInside = new QWidget(picMap);
    picMapInside->setObjectName(u"picMapInside"_s);
    picMapInside->setMouseTracking(true);
    picMapInside->installEventFilter(this);
    picPic = new PictureBox(picMapInside);
    picPic->setObjectName(u"picPic"_s);
    toolkit::announceAs(picPic, QAccessible::Graphic);
    picPic->setAccessibleName(u"Picture"_s);
    picPic->setAccessibleDescription(u"Two presses mark the corners of an area"_s);
    picPic->setGeometry(0, 0, 0, 0);
    picPic->hide();
    // From here on, showing or hiding picPic makes eventFilter use lblEmptyPane, so the label
    // below must be made before picPic is first shown.
    picPic->installEventFilter(this);
    // Says where to begin while the pane is empty; presses, moves and drops reach the pane.
    lblEmptyPane = new QLabel(u"Open a skin picture with File > Open (Ctrl+O), or drop one here"_s,
                              picMapInside);
    lblEmptyPane->setObjectName(u"lblEmptyPane"_s);
    lblEmptyPane->setAlignment(Qt::AlignCenter);
    lblEmptyPane->setWordWrap(true);
    lblEmptyPane->setMargin(8);
    lblEmptyPane->setForegroundRole(QPalette::PlaceholderText);
    lblEmptyPane->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(picPic, &PictureBox::MouseDown, this, &frmMap::pictureDown);
    connect(picPic, &PictureBox::MouseMove, this, &frmMap::pictureMove);
    connect(picPic, &PictureBox::MouseUp, this, &frmMap::pictureUp);

    scrH = new VbScrollBar(Qt::Horizontal, client);
    scrH->setObjectName(u"scrH"_s);
    scrH->setAccessibleName(u"Picture across"_s);
    // Sets the thickness alone. SizeControls reads the height of scrH and the width of scrV back
    // as given and works out the other measure.
    scrH->resize(scrH->width(), scrH->sizeHint().height());
    scrV = new VbScrollBar(Qt::Vertical, client);
    scrV->setObjectName(u"scrV"_s);
    scrV->setAccessibleName(u"Picture up and down"_s);
    scrV->resize(scrV->sizeHint().width(), scrV->height());
    // Nothing to scroll until the first picture is ranged.
    for (VbScrollBar *bar : {scrH, scrV})
        bar->setRange(0, 0);
    // Both signals share one slot, which takes the position from the bar itself, so a second call
    // for the same value moves nothing.
    connect(scrH, &VbScrollBar::Change, this, &frmMap::scrH_Change);
    connect(scrH, &VbScrollBar::Scroll, this, &frmMap::scrH_Change);
    connect(scrV, &VbScrollBar::Change, this, &frmMap::scrV_Change);
    connect(scrV, &VbScrollBar::Scroll, this, &frmMap::scrV_Change);

    imgSplit = new QWidget(client);
    imgSplit->setObjectName(u"imgSplit"_s);
    toolkit::announceAs(imgSplit, QAccessible::Splitter);
    imgSplit->setAccessibleName(u"Splitter"_s);
    imgSplit->setToolTip(u"Resize Windows"_s);
    // Without tracking, Qt sends moves only while a button is down, and the status text would not
    // appear on hovering.
    imgSplit->setMouseTracking(true);
    imgSplit->installEventFilter(this);

    auto *code = new VbTextBox(client);
    code->setObjectName(u"txtMap"_s);
    code->setAccessibleName(u"Skin code"_s);
    code->setLineWrapMode(QPlainTextEdit::NoWrap);
    code->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    code->setToolTip(u"Skin Code Window"_s);
    code->viewport()->setMouseTracking(true);
    // In a scrolling text widget the viewport gets the mouse events, so the filter has to sit
    // there and eventFilter compares with the viewport too.
    code->viewport()->installEventFilter(this);
    txtMap = code;
}

// Lays out the client area from the outside in: the strips first, then the panes between T and B,
// divided at the splitter. It trusts the splitter's position as it finds it, so limitSplitter or
// the checks of a drag have to come before.
void frmMap::SizeControls()
{
    const int w = client->width();
    const int height = client->height();

    if (ShowToolbar) {
        picToolBar->setGeometry(0, 0, w, ToolStripHeight);
        picToolBar->show();
    } else {
        // The height has to be 0 as well as the strip hidden, since T is read from it just below.
        picToolBar->setGeometry(0, 0, w, 0);
        picToolBar->hide();
    }
    const int T = picToolBar->height();

    if (ShowStatusBar) {
        picStatusBar->setGeometry(0, height - StatusStripHeight, w, StatusStripHeight);
        picStatusBar->show();
    } else {
        // Set at the bottom edge with no height, so that B, read from its y, becomes the full
        // client height.
        picStatusBar->setGeometry(0, height, w, 0);
        picStatusBar->hide();
    }
    const int B = picStatusBar->y();

    const int hH = scrH->height();
    const int vW = scrV->width();
    if (Vertical) {
        // With w 800, T 25, B 582, m 300 and bars 16 thick: scrH is at (0, 566) and 284 wide, scrV
        // at (284, 25) and 541 high, picMap measures 283 x 540, and txtMap starts at x 304 and is
        // 496 wide. The 1 taken off picMap leaves a gap of one pixel before each bar.
        const int m = imgSplit->x();
        imgSplit->setCursor(Qt::SizeHorCursor);
        imgSplit->setGeometry(m, T, SplitterThickness, B - T);
        scrH->setGeometry(0, B - hH, m - vW, hH);
        scrV->setGeometry(m - vW, T, vW, B - T - hH);
        picMap->setGeometry(0, T, scrV->x() - 1, scrH->y() - T - 1);
        txtMap->setGeometry(m + SplitterThickness, T, w - m - SplitterThickness, B - T);
    } else {
        const int m = imgSplit->y();
        imgSplit->setCursor(Qt::SizeVerCursor);
        imgSplit->setGeometry(0, m, w, SplitterThickness);
        scrH->setGeometry(0, m - hH, w - vW, hH);
        scrV->setGeometry(w - vW, T, vW, m - T - hH);
        picMap->setGeometry(0, T, scrV->x() - 1, scrH->y() - T - 1);
        txtMap->setGeometry(0, m + SplitterThickness, w, B - m - SplitterThickness);
    }
    // The contents rectangle leaves out the frame's border, so the picture cannot cover it.
    picMapInside->setGeometry(picMap->contentsRect());
    lblEmptyPane->setGeometry(picMapInside->rect());
    placeFindings();
}

void frmMap::SetScrollBars()
{
    const auto range = [](VbScrollBar *bar, int picture, int pane) {
        if (picture <= pane) {
            bar->setEnabled(false);
            return;
        }
        bar->setEnabled(true);
        // At the maximum the far edge of the picture meets the far edge of the pane. A picture 900
        // wide in a pane of 400 gives a maximum of 500, a page step of 21 and a single step of 3;
        // the + 1 keeps both steps above zero for short ranges.
        bar->setMaximum(picture - pane);
        const int maximum = bar->maximum();
        bar->setPageStep(maximum / 25 + 1);
        bar->setSingleStep(maximum / 200 + 1);
    };
    const QRect pane = picMap->contentsRect();
    range(scrH, picPic->width(), pane.width());
    range(scrV, picPic->height(), pane.height());
}

void frmMap::Form_Resize()
{
    if (designPlaced && formState() == FormPlacement::Normal) {
        // Cleared before the frame is moved, so a resize that comes out of the move does not place
        // it again.
        designPlaced = false;
        if (frameGeometry() != geometry())
            moveFrameTwips(designFrameTwips());
    }
    // Qt's minimum size keeps the frame at 6000 x 4000 twips or more.
    if (!isMinimized()) {
        if (splitUnset) {
            imgSplit->move(firstSplit());
            splitUnset = false;
        }
        // Runs after the first split is set, so that position is held to the limits as well.
        limitSplitter();
    }
    // Stands before the return below, so it is called for a minimized window too.
    SaveFormPos(*this);
    if (isMinimized())
        return;
    SizeControls();
    SetScrollBars();
    lblMap[1]->adjustSize();
    lblMap[1]->move(client->width() - lblMap[1]->width() - 4, lblMap[1]->y());
    placeFindings();
}

// Holds both coordinates to their limits, whichever way the panes lie, so the unused one is also
// in range when the direction changes. The lower limit is applied last and wins in a client too
// small for both: at a width of 70, x is first cut to 30 and then raised to 40.
void frmMap::limitSplitter()
{
    int left = imgSplit->x();
    if (left > client->width() - PortraitLimit)
        left = client->width() - PortraitLimit;
    if (left < PortraitLimit)
        left = PortraitLimit;
    int top = imgSplit->y();
    if (top > client->height() - LandscapeLimit)
        top = client->height() - LandscapeLimit;
    if (top < LandscapeLimit)
        top = LandscapeLimit;
    imgSplit->move(left, top);
}

// What the file holds is where the window is, also after File > Exit, which writes nothing.
void frmMap::Form_Move()
{
    SaveFormPos(*this);
}

void frmMap::imgSplit_MouseMove(int button, QPointF globalPos)
{
    if (button == 1) {
        // Taken from the global position because the splitter moves under the pointer, which
        // shifts its own coordinates during the drag.
        const QPoint p = client->mapFromGlobal(globalPos.toPoint());
        const int top = picToolBar->height();
        if (Vertical) {
            imgSplit->setCursor(Qt::SizeHorCursor);
            // A pointer beyond the limits is ignored, not clamped: in a client 600 wide, x 570
            // leaves the splitter at the last place it accepted.
            if (p.x() >= PortraitLimit && p.x() <= client->width() - PortraitLimit)
                imgSplit->setGeometry(p.x(), top, SplitterThickness, picStatusBar->y() - top);
        } else {
            imgSplit->setCursor(Qt::SizeVerCursor);
            if (p.y() >= LandscapeLimit && p.y() <= client->height() - LandscapeLimit)
                imgSplit->setGeometry(0, p.y(), client->width(), SplitterThickness);
        }
        SizeControls();
        SetScrollBars();
        if (RectCount > 0)
            ShowRects();
    }
    lblMap[0]->setText(u"Resize windows according to Map Image size."_s);
}

// Written on release, so a drag costs one write rather than one for each move. Each direction has
// its own key and keeps its own position.
void frmMap::imgSplit_MouseUp()
{
    if (Vertical)
        WriteIni(u"form"_s, u"splitv"_s, QString::number(imgSplit->x()), ConfigPath());
    else
        WriteIni(u"form"_s, u"splith"_s, QString::number(imgSplit->y()), ConfigPath());
}

void frmMap::scrH_Change()
{
    // A value of 120 puts the picture at x -120, so the pane begins at its column 120.
    picPic->move(-scrH->value(), picPic->y());
}

void frmMap::scrV_Change()
{
    picPic->move(picPic->x(), -scrV->value());
}

void frmMap::picMap_MouseMove()
{
    lblMap[0]->setText(u"Varnok Plindar Maker By:Quessel."_s);
}

void frmMap::txtMap_MouseMove()
{
    lblMap[0]->setText(u"Displays the code that has been generated."_s);
}

void frmMap::ShowRects()
{
    // RectCount stands at 61 while the area limit's message is up, and its event loop redraws.
    const int n = std::min<int>(RectCount, MaxRects);
    // Areas are numbered from 1, so n itself is included.
    for (int i = 1; i <= n; ++i) {
        const auto &c = CornerNumbers(i).single;
        picPic->DrawRect(QPointF(c[Col::X1], c[Col::Y1]), QPointF(c[Col::X2], c[Col::Y2]),
                         RectColor);
    }
}

// Returning true ends an event here; what is not claimed goes on to the base class and then to the
// widget. Wheel events are taken first, so pictureEvent does not see those of picPic.
bool frmMap::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel && (watched == picPic || watched == picMapInside ||
                                  watched == picMap || watched == scrH || watched == scrV))
        return picMap_Wheel(static_cast<QWheelEvent *>(event), watched == scrH);
    if (watched == picPic && pictureEvent(event))
        return true;
    if (watched == imgSplit) {
        if (type == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Qt reports no single button for a move, so the buttons held down are passed on.
            imgSplit_MouseMove(VbButton(mouse->buttons()), mouse->globalPosition());
        } else if (type == QEvent::MouseButtonRelease) {
            imgSplit_MouseUp();
        }
    } else if (type == QEvent::MouseMove) {
        if (watched == picMap || watched == picMapInside)
            picMap_MouseMove();
        else if (watched == txtMap->viewport())
            txtMap_MouseMove();
    } else if (watched == picPic && (type == QEvent::Show || type == QEvent::Hide)) {
        // isHidden() tells whether picPic itself was hidden. When the whole window is hidden,
        // picPic gets a Hide event too but isHidden() stays false, so the hint does not come up
        // over a loaded picture.
        lblEmptyPane->setVisible(picPic->isHidden());
    } else if (watched == picStatusBar && (type == QEvent::LayoutRequest || type == QEvent::Show)) {
        // The labels size themselves to their text. Qt asks for no layout while the strip is
        // hidden, so a text set then is measured as the strip shows.
        for (QLabel *label : lblMap)
            label->adjustSize();
        // Against the right end, as a resize places it: the read-out may have grown meanwhile.
        if (type == QEvent::Show)
            lblMap[1]->move(client->width() - lblMap[1]->width() - 4, lblMap[1]->y());
    }
    return VbForm::eventFilter(watched, event);
}
