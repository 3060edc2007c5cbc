/*
 * Builds the Arrange submenu, its toolbar buttons and the duplicate, copy and paste commands, and
 * carries those commands out on the chosen areas. createArrange wires everything once; after that
 * the document's signals run enableArrange, which matches the commands to the number of areas
 * chosen. The commands read area rows from the shared Rects table, work out new corners or rows,
 * and hand them to the document instead of writing the table themselves. Duplicate and paste both
 * go through addAreas, so a refusal shows the same message for either.
 */
#include "frmmap.h"

#include "arrange.h"
#include "clipboardtext.h"
#include "frmmaparealist.h"
#include "mapdata.h"
#include "skincode.h"
#include "skincodereader.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <array>

using namespace Qt::StringLiterals;

namespace {

/// A 16-pixel picture of the command: the guide line it lines up to and two or three areas.
QIcon arrangeIcon(ArrangeCommand command, const QPalette &palette)
{
    // The guide stays a null rectangle for commands that line up to nothing, and filling it then
    // paints nothing.
    struct Shape
    {
        QRect guide;
        QList<QRect> areas;
    };
    // Called on the spot, so that the shape can be const. Coordinates are x, y, width, height: for
    // AlignLeft the guide is column 1 and both areas start at column 3, ending at 13 and 9. For
    // DistributeHorizontally the areas cover columns 1 to 3, 6 to 8 and 11 to 13, which leaves two
    // equal gaps of 2 pixels.
    const auto shape = [command]() -> Shape {
        switch (command) {
        case ArrangeCommand::AlignLeft:
            return {{1, 0, 1, 16}, {{3, 3, 11, 4}, {3, 9, 7, 4}}};
        case ArrangeCommand::AlignRight:
            return {{14, 0, 1, 16}, {{2, 3, 11, 4}, {6, 9, 7, 4}}};
        case ArrangeCommand::AlignTop:
            return {{0, 1, 16, 1}, {{3, 3, 4, 11}, {9, 3, 4, 7}}};
        case ArrangeCommand::AlignBottom:
            return {{0, 14, 16, 1}, {{3, 2, 4, 11}, {9, 6, 4, 7}}};
        case ArrangeCommand::AlignHorizontalCentres:
            return {{7, 0, 2, 16}, {{2, 3, 12, 4}, {4, 9, 8, 4}}};
        case ArrangeCommand::AlignVerticalCentres:
            return {{0, 7, 16, 2}, {{3, 2, 4, 12}, {9, 4, 4, 8}}};
        case ArrangeCommand::SameWidth:
            return {{3, 7, 10, 2}, {{3, 1, 10, 4}, {3, 11, 10, 4}}};
        case ArrangeCommand::SameHeight:
            return {{7, 3, 2, 10}, {{1, 3, 4, 10}, {11, 3, 4, 10}}};
        case ArrangeCommand::SameSize:
            return {{}, {{1, 1, 6, 6}, {9, 9, 6, 6}}};
        case ArrangeCommand::DistributeHorizontally:
            return {{}, {{1, 3, 3, 10}, {6, 5, 3, 6}, {11, 2, 3, 12}}};
        case ArrangeCommand::DistributeVertically:
            return {{}, {{3, 1, 10, 3}, {5, 6, 6, 3}, {2, 11, 12, 3}}};
        }
        // Reached only by a value outside the enumeration; the icon is then fully transparent.
        return {};
    }();
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (const QRect &area : shape.areas) {
        painter.fillRect(area, palette.color(QPalette::Highlight));
        painter.setPen(palette.color(QPalette::WindowText));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size. Shrinking an
        // 11 by 4 area to 10 by 3 keeps the outline on the filled pixels.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    painter.fillRect(shape.guide, palette.color(QPalette::WindowText));
    painter.end();
    return QIcon(picture);
}

/// The menu captions, with their keys, in the order of ArrangeCommands.
const std::array<QString, std::size(ArrangeCommands)> Captions{
    u"Align &Left"_s,
    u"Align &Right"_s,
    u"Align &Top"_s,
    u"Align &Bottom"_s,
    u"Align &Horizontal Centres"_s,
    u"Align &Vertical Centres"_s,
    u"Same &Width"_s,
    u"Same H&eight"_s,
    u"&Same Size"_s,
    u"&Distribute Horizontally"_s,
    u"Distribute Verti&cally"_s,
};

QString areasWord(qsizetype count)
{
    return count == 1 ? u"1 area"_s : u"%1 areas"_s.arg(count);
}

} // namespace

// Needs the tool bar's horizontal layout, with its stretch as the last item, and the document and
// picture pane to exist already. The layout cast is unchecked.
void frmMap::createArrange(QMenu *mnuEdit)
{
    mnuEdit->addSeparator();
    mnuEditArrange = mnuEdit->addMenu(u"Arra&nge"_s);
    mnuEditArrange->setObjectName(u"mnuEditArrange"_s);
    // The strip's buttons follow the tool buttons, before the strip's closing stretch.
    auto *strip = static_cast<QHBoxLayout *>(picToolBar->layout());
    // Index of the closing stretch. Each insertion goes in at this index and then advances it, so
    // the buttons keep their order and the stretch stays last.
    int at = strip->count() - 1;
    strip->insertSpacing(at++, 8);
    for (ArrangeCommand command : ArrangeCommands) {
        // Lining up, sizing and spacing, each group apart.
        if (command == ArrangeCommand::SameWidth ||
            command == ArrangeCommand::DistributeHorizontally) {
            mnuEditArrange->addSeparator();
            strip->insertSpacing(at++, 6);
        }
        const QString name = ArrangeCommandName(command);
        // The list's size before the append below is this command's index, so captions, actions
        // and ArrangeCommands stay in step only if every pass appends exactly one action.
        QAction *action = mnuEditArrange->addAction(arrangeIcon(command, palette()),
                                                    Captions[mnuEditArrangeItems.size()]);
        action->setObjectName(u"mnuEdit"_s + QString(name).remove(u' '));
        action->setToolTip(MinimumAreas(command) == 2
                               ? u"%1: choose two areas or more"_s.arg(name)
                               : u"%1: choose three areas or more"_s.arg(name));
        connect(action, &QAction::triggered, this, [this, command] { arrangeChosen(command); });
        mnuEditArrangeItems.append(action);

        auto *button = new QToolButton(picToolBar);
        button->setObjectName(action->objectName().replace(u"mnuEdit"_s, u"cmd"_s));
        // The button takes its icon, tooltip and enabled state from the action, so enableArrange
        // has to touch only the actions.
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        strip->insertWidget(at++, button);
    }

    const auto item = [&](const char *name, const QString &caption, QKeyCombination key,
                          void (frmMap::*slot)()) {
        QAction *action = mnuEdit->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        // Only while the picture pane (or the area list) has the input: in the code pane these
        // keys copy and paste its text.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A widget shortcut works through the widgets that hold the action; the menu alone would
        // not make the key work in the picture pane.
        picMap->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuEditDuplicate = item("mnuEditDuplicate", u"D&uplicate Areas"_s, Qt::CTRL | Qt::Key_D,
                            &frmMap::mnuEditDuplicate_Click);
    mnuEditCopyAreas = item("mnuEditCopyAreas", u"&Copy Areas"_s, Qt::CTRL | Qt::Key_C,
                            &frmMap::mnuEditCopyAreas_Click);
    mnuEditPasteAreas = item("mnuEditPasteAreas", u"&Paste Areas"_s, Qt::CTRL | Qt::Key_V,
                             &frmMap::mnuEditPasteAreas_Click);
    // Starts disabled, and enableArrange leaves it alone, since pasting does not depend on which
    // areas are chosen.
    mnuEditPasteAreas->setEnabled(false);

    connect(doc, &MapDocument::chosenChanged, this, &frmMap::enableArrange);
    connect(doc, &MapDocument::areasChanged, this, &frmMap::enableArrange);
    // Sets the first state, as no signal has arrived yet. It must come after the items are
    // created, because enableArrange uses their pointers unchecked.
    enableArrange();
}

// Pairs each action with the command at the same index and enables it from the minimum that
// command needs: with two areas chosen, a command that needs three stays grey.
void frmMap::enableArrange()
{
    const qsizetype chosen = doc->chosen().size();
    for (qsizetype i = 0; i < mnuEditArrangeItems.size(); ++i)
        mnuEditArrangeItems[i]->setEnabled(chosen >= MinimumAreas(ArrangeCommands[i]));
    mnuEditDuplicate->setEnabled(chosen > 0);
    mnuEditCopyAreas->setEnabled(chosen > 0);
}

// Computes all new corners from one snapshot of the choice, then passes on only the areas that
// really move. Results are matched to areas by position, so Arrange must return them in the order
// given.
void frmMap::arrangeChosen(ArrangeCommand command)
{
    const QList<int> areas = doc->chosen();
    if (!isEnabled() || areas.size() < MinimumAreas(command))
        return;
    QList<PixelCorners> corners;
    for (int area : areas)
        corners.append(RowCorners(area));
    const QList<PixelCorners> arranged = Arrange(command, corners);

    MapDocument::Corners moved;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // An area left where it is keeps its texts, decimals included.
        if (arranged[i] != corners[i])
            moved.append({areas[i], arranged[i]});
    }
    // With nothing to move the document is not called at all; the status text tells the user why
    // the picture did not change.
    if (moved.isEmpty()) {
        lblMap[0]->setText(
            u"%1: the chosen areas are already in place."_s.arg(ArrangeCommandName(command)));
        return;
    }
    doc->arrange(ArrangeCommandName(command), moved);
}

// Returns false after telling the user when the document refuses the rows; callers then leave the
// status text as it was. The step text is handed to the document along with the rows.
bool frmMap::addAreas(const QList<std::array<QString, RectColumns>> &rows, const QString &step)
{
    if (!doc->addAreas(rows, step)) {
        QMessageBox::information(this, u"Plindar Maker"_s, u"Only 60 Areas Permitted!"_s);
        return false;
    }
    return true;
}

void frmMap::mnuEditDuplicate_Click()
{
    const QList<int> areas = doc->chosen();
    if (!isEnabled() || areas.isEmpty())
        return;
    QList<PixelCorners> corners;
    for (int area : areas)
        corners.append(RowCorners(area));
    const QList<PixelCorners> copies = Duplicated(corners);
    QList<std::array<QString, RectColumns>> rows;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // A copy of the whole row, so the duplicate keeps the hotspot name and other columns of
        // its source while WriteCorners puts in the shifted corners.
        auto row = Rects[areas[i]];
        WriteCorners(row, copies[i]);
        rows.append(row);
    }
    if (addAreas(rows, areas.size() == 1 ? u"Duplicate Area"_s : u"Duplicate Areas"_s))
        lblMap[0]->setText(u"Duplicated %1, %2 pixels right and down."_s.arg(
            areasWord(rows.size()), QString::number(DuplicateOffset)));
}

// Changes no area. With nothing chosen it returns early, so the clipboard keeps what it held.
void frmMap::mnuEditCopyAreas_Click()
{
    const QList<int> &areas = doc->chosen();
    if (areas.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(AreaLinesOf(areas));
    lblMap[0]->setText(u"Copied %1 as skin code lines."_s.arg(areasWord(areas.size())));
}

void frmMap::mnuEditPasteAreas_Click()
{
    if (!isEnabled() || !mnuEditPasteAreas->isEnabled())
        return;
    // Waits for at most the second given here. No value means no answer, while an empty text still
    // goes on to the reader and ends in its summary.
    const std::optional<QString> text = ClipboardText(std::chrono::seconds(1));
    if (!text) {
        lblMap[0]->setText(u"Nothing pasted: the clipboard did not answer."_s);
        return;
    }
    const PastedAreas pasted = ReadAreaLines(*text);
    if (pasted.areas.isEmpty()) {
        lblMap[0]->setText(PasteSummary(pasted));
        return;
    }
    QList<std::array<QString, RectColumns>> rows;
    for (const SkinCodeArea &area : pasted.areas) {
        // Starts with empty texts, unlike a duplicate's row. The corners fill the leading columns
        // in order and the name goes into its own; whatever the line did not supply stays empty.
        std::array<QString, RectColumns> row;
        std::copy(area.corners.cbegin(), area.corners.cend(), row.begin());
        row[Col::Hotspot] = area.name;
        rows.append(row);
    }
    if (addAreas(rows, rows.size() == 1 ? u"Paste Area"_s : u"Paste Areas"_s))
        lblMap[0]->setText(PasteSummary(pasted));
}
