/*
 * Keeps one current picture tool, draw or adjust, and passes it the picture's mouse and key
 * events. The filter handler pictureEvent notes the pointer's position first, and pictureDown,
 * pictureMove and pictureUp then hand that to the tool together with the picture coordinates. Menu
 * items, strip buttons and the D and A keys all work the same two checkable actions, whose
 * toggling leads to chooseTool. The overlay's handles and hover label and the picture's marks are
 * redrawn from the area table and the document's choice. createTools has to run before any mouse
 * event arrives, as those handlers use the tool without a test for null.
 */
#include "frmmap.h"

#include "adjusttool.h"
#include "areaediting.h"
#include "drawtool.h"
#include "frmmaparealist.h"
#include "mapdata.h"
#include "pictureoverlay.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

void frmMap::createTools(QMenu *mnuEdit)
{
    drawTool = new DrawTool(*this);
    adjustTool = new AdjustTool(*this);
    // The window becomes the parent of both tools and deletes them with its other children.
    drawTool->setParent(this);
    adjustTool->setParent(this);
    overlay = new PictureOverlay(picPic);
    picPic->setFocusPolicy(Qt::ClickFocus);
    picPic->installEventFilter(this);

    auto *tools = new QActionGroup(this);
    // The keys are the picture's own (pictureEvent): the code pane and the dialogs take these
    // letters as typing. The menu shows them after the tab.
    const auto item = [&](const char *name, const QString &caption, const QString &shown,
                          const QString &tip) {
        QAction *action = mnuEdit->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // A tool button shows this text, so it carries neither the mnemonic nor the key after the
        // tab.
        action->setIconText(shown);
        action->setCheckable(true);
        action->setActionGroup(tools);
        action->setToolTip(tip);
        return action;
    };
    mnuEditDrawAreas = item("mnuEditDrawAreas", u"&Draw Areas\tD"_s, u"Draw Areas"_s,
                            u"Draw Areas (D): press two corners, or drag"_s);
    mnuEditAdjustAreas = item("mnuEditAdjustAreas", u"Ad&just Areas\tA"_s, u"Adjust Areas"_s,
                              u"Adjust Areas (A): choose, move, resize and nudge areas"_s);
    mnuEdit->addSeparator();
    // Checked before the connections below exist, so this does not choose a tool yet; the call at
    // the end does, once the strip is built.
    mnuEditDrawAreas->setChecked(true);
    // Switching toggles both actions, one off and one on; only the one going on chooses a tool.
    connect(mnuEditDrawAreas, &QAction::toggled, this, [this](bool on) {
        if (on)
            chooseTool(drawTool);
    });
    connect(mnuEditAdjustAreas, &QAction::toggled, this, [this](bool on) {
        if (on)
            chooseTool(adjustTool);
    });

    auto *strip = new QHBoxLayout(picToolBar);
    strip->setContentsMargins(2, 1, 2, 1);
    strip->setSpacing(2);
    // Screen readers meet the two tools as a pair of radio buttons in a group of their own.
    auto *grpTools = new QWidget(picToolBar);
    grpTools->setObjectName(u"grpTools"_s);
    toolkit::announceAs(grpTools, QAccessible::Grouping);
    grpTools->setAccessibleName(u"Tools"_s);
    auto *pair = new QHBoxLayout(grpTools);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(strip->spacing());
    strip->addWidget(grpTools);
    for (QAction *action : {mnuEditDrawAreas, mnuEditAdjustAreas}) {
        auto *button = new QToolButton(grpTools);
        // mnuEditDrawAreas gives cmdDrawAreas.
        button->setObjectName(action->objectName().replace(u"mnuEdit"_s, u"cmd"_s));
        toolkit::announceAs(button, QAccessible::RadioButton);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        // A click on a button leaves the keyboard focus where it was, so the picture's keys go on
        // working.
        button->setFocusPolicy(Qt::NoFocus);
        pair->addWidget(button);
    }
    strip->addStretch();

    connect(picPic, &PictureBox::ViewChanged, overlay, &PictureOverlay::viewChanged);
    chooseTool(drawTool);
}

void frmMap::chooseTool(PictureTool *chosen)
{
    // Choosing the current tool again leaves a gesture under way untouched.
    if (tool == chosen)
        return;
    // The outgoing tool ends its own gesture while it is still the current one; on the first call
    // there is none.
    if (tool)
        tool->finish();
    // The other tool would leave the band on the picture until a press took it up again.
    giveUpBand();
    tool = chosen;
    picPic->unsetCursor();
    showChoice();
}

bool frmMap::adjusting() const
{
    return tool == adjustTool;
}

void frmMap::showChoice()
{
    // Handles and marks are both set on every call, so the one that does not apply is cleared with
    // an empty list.
    QList<QRect> pixels;
    for (int area : doc->chosen())
        pixels.append(RowCorners(area).pixels());
    overlay->setHandles(adjusting() ? pixels : QList<QRect>());
    // The list marks its chosen rows while it is open; adjusting, the handles show them.
    const QWidget *list = Loaded<frmMapAreaList>();
    QList<std::pair<QPointF, QPointF>> marks;
    if (!adjusting() && list && list->isVisible()) {
        for (const QRect &r : std::as_const(pixels))
            marks.append({QPointF(r.topLeft()), QPointF(r.bottomRight())});
    }
    picPic->setMarks(marks, RectColor);
}

void frmMap::showHover(QPoint device)
{
    QList<QRect> pixels;
    const int count = std::min<int>(RectCount, MaxRects);
    // During a gesture the list stays empty, which finds no area and takes the label away.
    if (!tool->busy()) {
        for (int area = 1; area <= count; ++area)
            pixels.append(RowCorners(area).pixels());
    }
    // The result holds positions in the list, which count from 0 while areas count from 1:
    // position 2 is area 3, with its name in Rects[3] and its corners in pixels[2].
    const QList<int> under = areasAt(pixels, QPointF(device), picPic->deviceZoom());
    if (under.isEmpty())
        overlay->setLabel(0, {}, {});
    else
        overlay->setLabel(under.front() + 1, Rects[under.front() + 1][Col::Hotspot],
                          pixels[under.front()]);
}

void frmMap::pictureDown(int button, int shift, float x, float y)
{
    overlay->setLabel(0, {}, {});
    tool->press({button, shift, QPointF(x, y), pointerAt, pointerDevice});
}

void frmMap::pictureMove(int button, int shift, float x, float y)
{
    tool->move({button, shift, QPointF(x, y), pointerAt, pointerDevice});
    // After the tool's move, as that can change whether the tool is busy.
    showHover(pointerDevice);
}

void frmMap::pictureUp(int button, int shift, float x, float y)
{
    tool->release({button, shift, QPointF(x, y), pointerAt, pointerDevice});
    // With the gesture over, the label can come back without waiting for the next move.
    showHover(pointerDevice);
}

bool frmMap::pictureEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // The picture reports picture pixels; a drag's distance is measured on the screen.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        pointerAt = mouse->position();
        pointerDevice = picPic->pointerOf(mouse).device;
        // The event is only noted here; it goes on to the picture, which reports it in its own
        // pixels.
        return false;
    }
    case QEvent::ShortcutOverride:
        // Sent before any key reaches a menu item, a shortcut or the picture itself.
        if (adjusting())
            adjustTool->keyComing(static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::KeyPress: {
        // This filter sees the keys before the picture would refuse them while disabled.
        if (!picPic->isEnabled())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The tool has first call on a key, so D and A switch tools only when it has no use for
        // them.
        if (tool->key(key))
            return true;
        // Ctrl+D or Shift+A are left to others; the keypad flag alone does not count as a
        // modifier.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // Triggering the action that is already checked changes nothing, as the group keeps it
        // checked and no toggle follows.
        if (key->key() == Qt::Key_D)
            mnuEditDrawAreas->trigger();
        else if (key->key() == Qt::Key_A)
            mnuEditAdjustAreas->trigger();
        else
            return false;
        return true;
    }
    // No move follows once the pointer is outside, so the label would otherwise stay.
    case QEvent::Leave:
        overlay->setLabel(0, {}, {});
        return false;
    default:
        return false;
    }
}

void frmMap::finishGesture()
{
    // Also called when a skin try starts, whichever tool is current.
    if (tool)
        tool->finish();
}
