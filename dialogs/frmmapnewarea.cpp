#include "frmmapnewarea.h"

#include "captionfit.h"
#include "mapdata.h"
#include "maphost.h"
#include "namevalidator.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int ClientWidth = 312;
constexpr int ClientHeight = 152;

QFont ArialFont()
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(8.25);
    return font;
}

// Rects column filled from each box, in the order both OK actions store and append.
struct BoxColumn
{
    int box;
    int column;
};
constexpr std::array<BoxColumn, 5> BoxColumns{{{0, 4}, {3, 5}, {4, 6}, {2, 7}, {1, 8}}};

constexpr int HotspotBox = 4;
constexpr int NumberLabel = 5;

} // namespace

frmMapNewArea::frmMapNewArea() : VbForm("frmMapNewArea")
{
    setWindowTitle(u"New Area"_s);
    setFixedClientSize(ClientWidth, ClientHeight);

    static const std::array<const char *, 5> boxTips{
        "Link URL", "Status Bar Text", "Status Bar Text", "ToolTip Text", "Target Window"};
    static const std::array<const char *, 6> labelTexts{
        "Box's", "Ships", "Button's", "Define ALT's", "Define HotSpots", "60"};
    for (int i = 0; i < 5; ++i) {
        auto *box = new QComboBox(this);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The inline completer would take the first Enter to accept its completion.
        box->setCompleter(nullptr);
        box->setGeometry(88, 4 + 24 * i, 220, 21);
        box->setToolTip(QString::fromLatin1(boxTips[i]));
        box->installEventFilter(this); // its line edit takes its keys through the box
        box->setVisible(i == HotspotBox);
        if (i == HotspotBox)
            NameValidator::hold(box->lineEdit());
        cmbMapNewArea[i] = box;
    }
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromLatin1(labelTexts[i]), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (i == 3 || i == 4)
            label->setFont(ArialFont());
        label->setGeometry(4, 8 + 24 * i, 78, 13);
        label->setVisible(i == HotspotBox);
        lblMapNewArea[i] = label;
    }
    for (int i = 0; i < 5; ++i)
        lblMapNewArea[i]->setBuddy(cmbMapNewArea[i]);
    // Named by its label; the name typed or picked is what it holds.
    toolkit::announceAs(cmbMapNewArea[HotspotBox], QAccessible::ComboBox);
    cmbMapNewArea[HotspotBox]->setAccessibleName(lblMapNewArea[HotspotBox]->text());
    lblMapNewArea[NumberLabel]->setGeometry(4, 130, 16, 13);

    scrMapNewArea = new VbScrollBar(Qt::Horizontal, this);
    scrMapNewArea->setRange(1, MaxRects);
    scrMapNewArea->setValue(1);
    scrMapNewArea->setSingleStep(1);
    scrMapNewArea->setPageStep(1);
    scrMapNewArea->setFocusPolicy(Qt::TabFocus);
    scrMapNewArea->setGeometry(24, 128, 101, 20);
    scrMapNewArea->setAccessibleName(u"Area"_s);
    scrMapNewArea->setAccessibleDescription(u"The number of the area to rename"_s);
    scrMapNewArea->hide();
    connect(scrMapNewArea, &VbScrollBar::Change, this,
            [this] { DisplayStep(scrMapNewArea->value()); });
    connect(scrMapNewArea, &VbScrollBar::Scroll, this,
            [this] { DisplayStep(scrMapNewArea->value()); });

    static const std::array<const char *, 3> buttonTexts{"&Cancel", "&OK", "&OK"};
    static const std::array<const char *, 3> buttonTips{"Cancel New Area", "Accept New Area", ""};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(buttonTexts[i]), this);
        button->setAutoDefault(false);
        button->setToolTip(QString::fromLatin1(buttonTips[i]));
        button->setGeometry(i == 0 ? 132 : 224, 128, 81, i == 2 ? 21 : 20);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdMapNewArea_Click(i); });
        cmdMapNewArea[i] = button;
    }

    FitCaptions(this);
    // A stand-in font wider than the design's grows a label leftwards, not cut off.
    for (int i = 0; i < 5; ++i) {
        QLabel *label = lblMapNewArea[i];
        const QRect at = label->geometry();
        const int width = std::max(at.width(), label->sizeHint().width());
        label->setGeometry(at.right() + 1 - width, at.top(), width, at.height());
    }

    setTabOrder(cmbMapNewArea[HotspotBox], cmdMapNewArea[0]);
    setTabOrder(cmdMapNewArea[0], scrMapNewArea);
    setTabOrder(scrMapNewArea, cmdMapNewArea[1]);
    setTabOrder(cmdMapNewArea[1], cmdMapNewArea[2]);
    cmbMapNewArea[HotspotBox]->setFocus();
    SetPropertiesMode(false);
}

void frmMapNewArea::Form_Load()
{
    LoadFormPos(*this);
    FillHotspots(*cmbMapNewArea[HotspotBox]);
}

QRect frmMapNewArea::designFrameTwips() const
{
    return toolkit::centredFrameTwips(this, frameGeometry().size());
}

void frmMapNewArea::cmdMapNewArea_Click(int index)
{
    MapHost &host = *TheMapHost();
    switch (index) {
    case 1: {
        const MapDocument::AreaTexts texts = StoreBoxes();
        SaveFormPos(*this);
        hide();
        host.dialogClosed(false);
        host.document().nameArea(texts);
        break;
    }
    case 2: {
        const int area = scrMapNewArea->value();
        const MapDocument::AreaTexts texts = StoreBoxes();
        SetPropertiesMode(false);
        SaveFormPos(*this);
        hide();
        host.dialogClosed(true);
        // The same name again changes nothing: no step, and text typed into the pane stays.
        host.document().renameArea(area, texts);
        break;
    }
    case 0:
        // Renaming gives nothing up: only the area just drawn is taken back.
        if (PropertiesMode) {
            SetPropertiesMode(false);
        } else {
            host.document().giveUpArea();
        }
        SaveFormPos(*this);
        hide();
        host.dialogClosed(true);
        break;
    default:
        break;
    }
}

void frmMapNewArea::ShowAreaProperties()
{
    show();
    const bool anyArea = RectCount > 0;
    // With no area the range stays 1..1 (a maximum of 0 would also lower the minimum).
    scrMapNewArea->setMaximum(anyArea ? RectCount : 1);
    scrMapNewArea->show();
    scrMapNewArea->setValue(1);
    DisplayStep(1);
    if (!anyArea)
        cmbMapNewArea[HotspotBox]->setEditText(QString());
    scrMapNewArea->setEnabled(anyArea);
    lblMapNewArea[NumberLabel]->setEnabled(anyArea);
    cmdMapNewArea[2]->setEnabled(anyArea);
    lblMapNewArea[NumberLabel]->show();
    SetPropertiesMode(true);
    focusHotspotBox(); // the display step replaced the text the showing selected
}

// Works on the map window, which it disables: never hidden behind it.
QWidget *frmMapNewArea::ownerForm() const
{
    return MapHostWindow();
}

void frmMapNewArea::Form_QueryUnload(int unloadMode)
{
    if (unloadMode == vbFormControlMenu)
        cmdMapNewArea_Click(0);
}

bool frmMapNewArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == cmbMapNewArea[HotspotBox] && selectOnFocus) {
        selectOnFocus = false;
        cmbMapNewArea[HotspotBox]->lineEdit()->selectAll();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!PropertiesMode)
                cmdMapNewArea_Click(1);
            else if (cmdMapNewArea[2]->isEnabled())
                cmdMapNewArea_Click(2);
            return true;
        }
    }
    return VbForm::eventFilter(watched, event);
}

void frmMapNewArea::showEvent(QShowEvent *event)
{
    VbForm::showEvent(event);
    // A window shown again gets back the focus it had when hidden, after a click the button's.
    focusHotspotBox();
    // Without a window manager a window shown again keeps its old place in the stacking order,
    // which may be behind the map window.
    BringToFront(this);
}

void frmMapNewArea::focusHotspotBox()
{
    QComboBox *box = cmbMapNewArea[HotspotBox];
    box->setFocus(Qt::OtherFocusReason);
    box->lineEdit()->selectAll();
    // The line edit drops its selection at the window's activation unless it has the focus by
    // then; selected again as the focus arrives.
    selectOnFocus = !isActiveWindow();
}

void frmMapNewArea::DisplayStep(int n)
{
    cmbMapNewArea[HotspotBox]->setEditText(Rects[n][Col::Hotspot]);
    lblMapNewArea[NumberLabel]->setText(QString::number(n));
}

MapDocument::AreaTexts frmMapNewArea::StoreBoxes()
{
    MapDocument::AreaTexts texts;
    for (const BoxColumn &bc : BoxColumns)
        texts.append({bc.column, cmbMapNewArea[bc.box]->currentText()});
    for (qsizetype i = 0; i < texts.size(); ++i)
        cmbMapNewArea[BoxColumns[i].box]->addItem(texts[i].second);
    return texts;
}

void frmMapNewArea::SetPropertiesMode(bool on)
{
    PropertiesMode = on;
    if (!on) {
        scrMapNewArea->hide();
        lblMapNewArea[NumberLabel]->hide();
        scrMapNewArea->setEnabled(true);
        lblMapNewArea[NumberLabel]->setEnabled(true);
        cmdMapNewArea[2]->setEnabled(true);
    }
    // The two OK buttons lie on each other; only the one on top acts.
    QPushButton *active = cmdMapNewArea[on ? 2 : 1];
    QPushButton *behind = cmdMapNewArea[on ? 1 : 2];
    behind->hide();
    active->show();
    active->raise();
}
