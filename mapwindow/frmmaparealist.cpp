#include "frmmaparealist.h"

#include "frmmap.h"
#include "frmmapnewarea.h"
#include "mapcheck.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultWidth = 440; // pixels, outer frame, with room for the reasons
constexpr int DefaultHeight = 320;
constexpr int MinimumWidthTwips = 3000;
constexpr int MinimumHeightTwips = 2000;

// The tree's columns after the number, filled from these Rects columns; the reasons last.
constexpr std::array<int, 5> ShownColumns{Col::Hotspot, Col::X1, Col::Y1, Col::X2, Col::Y2};
constexpr int ReasonsColumn = 1 + int(ShownColumns.size());

} // namespace

frmMapAreaList::frmMapAreaList() : VbForm("frmMapAreaList")
{
    setWindowTitle(u"Areas"_s);
    // A tool window: the window system names its owner only for dialogs and tools, and keeps
    // it above the map window it works on.
    setWindowFlag(Qt::Tool);

    lstAreas = new QTreeWidget(this);
    lstAreas->setObjectName(u"lstAreas"_s);
    lstAreas->setColumnCount(ReasonsColumn + 1);
    lstAreas->setHeaderLabels(
        {u"Area"_s, u"Hotspot"_s, u"X1"_s, u"Y1"_s, u"X2"_s, u"Y2"_s, u"Findings"_s});
    lstAreas->setRootIsDecorated(false);
    lstAreas->setUniformRowHeights(true);
    lstAreas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstAreas->setAllColumnsShowFocus(true);
    lstAreas->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The reasons take the rest of the width, cut with an ellipsis; the tip holds them whole.
    lstAreas->header()->setSectionResizeMode(ReasonsColumn, QHeaderView::Stretch);
    lstAreas->installEventFilter(this);
    lstAreas->setAccessibleName(u"Areas"_s);
    connect(lstAreas, &QTreeWidget::itemSelectionChanged, this, [this] {
        cmdDelete->setEnabled(!lstAreas->selectedItems().isEmpty());
        if (!choosing)
            Form<frmMap>().document().setChosen(chosenAreas());
    });
    connect(lstAreas, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        openProperties(lstAreas->indexOfTopLevelItem(item) + 1);
    });

    cmdDelete = new QPushButton(u"&Delete"_s, this);
    cmdDelete->setObjectName(u"cmdDelete"_s);
    cmdDelete->setToolTip(u"Delete the chosen areas"_s);
    cmdDelete->setAutoDefault(false);
    cmdDelete->setEnabled(false);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMapAreaList::deleteChosen);

    lblFindings = new QLabel(this);
    lblFindings->setObjectName(u"lblFindings"_s);
    // Only the room beside the button: the text is cut to it with an ellipsis.
    lblFindings->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblFindings->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblFindings, 1);
    buttons->addWidget(cmdDelete);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lstAreas);
    layout->addLayout(buttons);

    setMinimumFrameTwips(MinimumWidthTwips, MinimumHeightTwips);
    resize(DefaultWidth, DefaultHeight);
}

void frmMapAreaList::Form_Load()
{
    LoadFormPos(*this);
    frmMap &map = Form<frmMap>();
    // The map's menu commands work here too, by their keys (the areas' own among them);
    // Escape closes the list.
    for (const QMenu *menu : map.menuBar()->findChildren<QMenu *>())
        addActions(menu->actions());
    auto *closeList = new QAction(this);
    closeList->setShortcut(Qt::Key_Escape);
    connect(closeList, &QAction::triggered, this, &QWidget::close);
    addAction(closeList);
    setEnabled(map.isEnabled());
    connect(&map.document(), &MapDocument::areasChanged, this, &frmMapAreaList::follow);
    connect(&map.document(), &MapDocument::chosenChanged, this, &frmMapAreaList::showChosen);
    // The signals only tell of later changes, so the first fill is made by hand.
    follow();
}

// Beside the map window's right edge, where it covers the least of the picture.
QRect frmMapAreaList::designFrameTwips() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QRect frame(0, 0, DefaultWidth, DefaultHeight);
    if (const frmMap *map = Loaded<frmMap>()) {
        const QRect owner = map->frameGeometry();
        // QRect's right edge is its last pixel, hence the 1: a map window at x 100 and 800 wide
        // ends at 899, and the list starts at 900. If the list would pass the screen's right edge
        // it is moved back and overlaps the map window.
        frame.moveTopLeft(owner.topRight() + QPoint(1, 0));
        if (frame.right() > available.right())
            frame.moveRight(available.right());
    } else {
        frame.moveCenter(available.center());
    }
    // The frame was worked out in pixels and is returned in twips: at 15 twips per pixel the width
    // of 330 becomes 4950.
    const double tx = TwipsPerPixelX(this);
    const double ty = TwipsPerPixelY(this);
    return {qRound(frame.x() * tx), qRound(frame.y() * ty), qRound(frame.width() * tx),
            qRound(frame.height() * ty)};
}

void frmMapAreaList::follow()
{
    // Rows taken away are no choice of the author's.
    choosing = true;
    const int count = std::min<int>(RectCount, MaxRects);
    while (shownCount > count) {
        // The last row goes first, so the others keep their places. With 7 rows, row 6 is taken
        // and the entries of area 7 are cleared; a later row 7 starts without a tip, and a tip
        // left in the array would make showFindings() pass it over. A taken item belongs to the
        // caller, hence the delete.
        delete lstAreas->takeTopLevelItem(--shownCount);
        shown[shownCount + 1] = {};
        shownTips[shownCount + 1].clear();
    }
    for (int area = 1; area <= count; ++area) {
        auto &cells = shown[area];
        // Areas are visited in ascending order, so an item appended here gets the row that matches
        // its number.
        if (area > shownCount) {
            auto *item = new QTreeWidgetItem(lstAreas);
            item->setText(0, QString::number(area));
            item->setTextAlignment(0, Qt::AlignRight);
            for (int c = 1; c < 1 + Columns; ++c)
                item->setTextAlignment(c, c == 1 ? Qt::AlignLeft : Qt::AlignRight);
            shownCount = area;
            for (int c = 0; c < Columns; ++c) {
                cells[c] = Rects[area][ShownColumns[c]];
                item->setText(1 + c, cells[c]);
            }
            continue;
        }
        for (int c = 0; c < Columns; ++c) {
            const QString &stored = Rects[area][ShownColumns[c]];
            // Compared with the kept copy, so a cell that did not change costs no call to the
            // tree.
            if (cells[c] != stored) {
                cells[c] = stored;
                lstAreas->topLevelItem(area - 1)->setText(1 + c, stored);
            }
        }
    }
    choosing = false;
    // Needs the rows in place, since it selects by row, and sets the choosing flag for itself.
    showChosen();
    showFindings();
}

void frmMapAreaList::showFindings()
{
    const MapDocument &document = Form<frmMap>().document();
    // The rows follow every preview of a dialog or drag; the findings only change with a check.
    if (document.checkRun() == shownRun && shownCount == shownRunRows)
        return;
    shownRun = document.checkRun();
    shownRunRows = shownCount;
    const QList<MapFinding> &findings = document.findings();
    for (int area = 1; area <= shownCount; ++area) {
        const QString tip = AreaTip(findings, area);
        if (tip == shownTips[area])
            continue;
        shownTips[area] = tip;
        QTreeWidgetItem *item = lstAreas->topLevelItem(area - 1);
        item->setIcon(0, tip.isEmpty() ? QIcon()
                                       : style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setText(ReasonsColumn, oneLine(tip));
        // What a screen reader says of every cell of the row, beside the cell's own text.
        for (int c = 0; c <= ReasonsColumn; ++c) {
            item->setToolTip(c, tip);
            item->setData(c, Qt::AccessibleDescriptionRole, tip);
        }
    }
    const QString mapWide = AreaTip(findings, 0);
    findingsText.clear();
    if (shownCount > 0) {
        findingsText = FindingCountText(findings.size());
        if (!mapWide.isEmpty())
            findingsText += u": "_s + oneLine(mapWide);
    }
    lblFindings->setToolTip(mapWide);
    lblFindings->setAccessibleDescription(findingsText);
    elideFindings();
}

QString frmMapAreaList::oneLine(const QString &reasons)
{
    return QString(reasons).replace(u'\n', u"; "_s);
}

void frmMapAreaList::elideFindings()
{
    lblFindings->setText(lblFindings->fontMetrics().elidedText(
        findingsText, Qt::ElideRight, lblFindings->contentsRect().width()));
}

QList<int> frmMapAreaList::chosenAreas() const
{
    QList<int> areas;
    // Walks the rows in place of selectedItems(), so the numbers ascend whatever order the rows
    // were picked in.
    for (int i = 0; i < shownCount; ++i) {
        if (lstAreas->topLevelItem(i)->isSelected())
            areas.append(i + 1);
    }
    return areas;
}

void frmMapAreaList::showChosen()
{
    const QList<int> &chosen = Form<frmMap>().document().chosen();
    const QList<int> shownChoice = chosenAreas();
    // Not QList's ==, which Qt 6.4 lets hand an empty list with no data to memcmp.
    if (std::equal(shownChoice.cbegin(), shownChoice.cend(), chosen.cbegin(), chosen.cend()))
        return;
    choosing = true;
    QItemSelection rows;
    for (int area : chosen) {
        const QModelIndex row = lstAreas->model()->index(area - 1, 0);
        rows.select(row, row.siblingAtColumn(ReasonsColumn));
    }
    lstAreas->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    if (!chosen.isEmpty())
        lstAreas->scrollToItem(lstAreas->topLevelItem(chosen.last() - 1));
    choosing = false;
}

void frmMapAreaList::deleteChosen()
{
    const QList<int> areas = chosenAreas();
    if (areas.isEmpty() || !isEnabled())
        return;
    MapDocument &document = Form<frmMap>().document();
    document.deleteAreas(areas);
    // The row after the removed ones stays chosen, so Delete can go on down the list.
    if (shownCount > 0) {
        // The rows have already followed the deletion, so shownCount is the new count. Deleting 3
        // and 4 of 6 gives min(3, 4) = 3, the former area 5; deleting 5 and 6 gives min(5, 4) = 4,
        // the last one left.
        const int next = std::min(areas.first(), shownCount);
        document.setChosen({next});
        // Moves the keyboard's current row along; NoUpdate leaves the selection just made as it
        // is.
        lstAreas->setCurrentItem(lstAreas->topLevelItem(next - 1), 0,
                                 QItemSelectionModel::NoUpdate);
    }
}

void frmMapAreaList::openProperties(int area)
{
    // Also stops an item that is not in the tree, whose index of -1 arrives here as area 0.
    if (area < 1 || area > RectCount)
        return;
    Form<frmMap>().mnuEditAreaProperties_Click();
    frmMapNewArea &properties = Form<frmMapNewArea>();
    properties.scrMapNewArea->setValue(area);
    BringToFront(&properties);
}

// Works on the map window: never hidden behind it.
QWidget *frmMapAreaList::ownerForm() const
{
    return Loaded<frmMap>();
}

void frmMapAreaList::Form_Resize()
{
    SaveFormPos(*this);
}

void frmMapAreaList::Form_QueryUnload(int)
{
    SaveFormPos(*this);
    // Without a window manager nothing hands the input back to the map window.
    frmMap *map = Loaded<frmMap>();
    if (isActiveWindow() && map && map->isVisible())
        map->activateWindow();
}

void frmMapAreaList::moveEvent(QMoveEvent *event)
{
    VbForm::moveEvent(event);
    // Moves made before the window is on show, or while the program is ending, are not the user's
    // placing and are not stored.
    if (isVisible() && !ProgramEnded())
        SaveFormPos(*this);
}

void frmMapAreaList::showEvent(QShowEvent *event)
{
    VbForm::showEvent(event);
    // Loaded() can give null, so the window can be shown or hidden without a map window.
    if (frmMap *map = Loaded<frmMap>()) {
        map->mnuViewAreaList->setChecked(true);
        map->showChoice();
    }
}

void frmMapAreaList::hideEvent(QHideEvent *event)
{
    VbForm::hideEvent(event);
    if (frmMap *map = Loaded<frmMap>()) {
        map->mnuViewAreaList->setChecked(false);
        map->showChoice();
    }
}

bool frmMapAreaList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblFindings && event->type() == QEvent::Resize)
        elideFindings();
    if (watched == lstAreas && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            deleteChosen();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QTreeWidgetItem *item = lstAreas->currentItem())
                openProperties(lstAreas->indexOfTopLevelItem(item) + 1);
            return true;
        }
    }
    return VbForm::eventFilter(watched, event);
}
