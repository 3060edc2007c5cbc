#include "frmmapnewareaalignment.h"

#include "captionfit.h"
#include "formpos.h"
#include "mapdata.h"
#include "mapdocument.h"
#include "maphost.h"
#include "numbers.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int DesignClientWidth = 306;
constexpr int DesignClientHeight = 174;
constexpr int AreaSlider = 4;
constexpr double DesignTwipsPerPixel = 15;

} // namespace

frmMapNewAreaAlignment::frmMapNewAreaAlignment() : VbForm("frmMapNewAreaAlignment")
{
    setWindowTitle(u"Area Alignment"_s);
    setFixedClientSize(DesignClientWidth, DesignClientHeight);

    Frame1 = new QGroupBox(u"Individual Alignment"_s, this);
    Frame1->setGeometry(4, 4, 297, 129);

    static const std::array<const char *, 5> names{"Left", "Top", "Width", "Height", "Area"};
    for (int i = 0; i < 5; ++i) {
        const int top = 20 + 20 * i;
        auto *slider = new VbScrollBar(Qt::Horizontal, Frame1);
        slider->setGeometry(i == AreaSlider ? 56 : 57, top, 189, 17);
        slider->setMinimum(i == AreaSlider ? 1 : 0);
        slider->setValue(1);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setFocusPolicy(Qt::StrongFocus);
        connect(slider, &VbScrollBar::Change, this,
                [this, i] { scrMapNewAreaAlignment_Change(i); });
        connect(slider, &VbScrollBar::Scroll, this,
                [this, i] { scrMapNewAreaAlignment_Scroll(i); });
        scrMapNewAreaAlignment[i] = slider;

        // The design's room for the value; the label takes the size of its text once fitted.
        auto *value = new QLabel(u"99999"_s, Frame1);
        value->setGeometry(252, top + 1, 35, 13);
        lblMapNewAreaAlignment[i] = value;

        auto *name = new QLabel(QString::fromLatin1(names[i]), Frame1);
        name->setGeometry(8, top + 1, 45, 13);
        name->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Named by its label, not by the frame's title that all five share.
        name->setBuddy(slider);
        lblMapNewAreaAlignment[5 + i] = name;
    }

    // The labels beside these two show the size; the sliders set the second corner.
    scrMapNewAreaAlignment[2]->setAccessibleDescription(u"The right edge of the area"_s);
    scrMapNewAreaAlignment[3]->setAccessibleDescription(u"The bottom edge of the area"_s);

    static const std::array<std::pair<const char *, const char *>, 2> options{{
        {"Individual", "Indivdually Align Areas"},
        {"Group", "Align All Areas"},
    }};
    static const std::array<std::pair<const char *, const char *>, 2> buttons{{
        {"&Cancel", "Cancel Alignment"},
        {"&OK", "Accept Alignment"},
    }};
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(options[i].first), this);
        option->setGeometry(8, 140 + 18 * i, 101, 13);
        option->setToolTip(QString::fromLatin1(options[i].second));
        connect(option, &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                optMapNewAreaAlignment_Click(i);
        });
        optMapNewAreaAlignment[i] = option;

        auto *button = new QPushButton(QString::fromLatin1(buttons[i].first), this);
        button->setGeometry(128 + 88 * i, 144, 81, 21);
        button->setToolTip(QString::fromLatin1(buttons[i].second));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, i] { cmdMapNewAreaAlignment_Click(i); });
        cmdMapNewAreaAlignment[i] = button;
    }

    grown = FitCaptions(this);
    for (int i = 0; i < 5; ++i)
        lblMapNewAreaAlignment[i]->adjustSize();

    const std::array<QWidget *, 9> focusOrder{
        scrMapNewAreaAlignment[0], scrMapNewAreaAlignment[1], scrMapNewAreaAlignment[2],
        scrMapNewAreaAlignment[3], scrMapNewAreaAlignment[4], optMapNewAreaAlignment[0],
        optMapNewAreaAlignment[1], cmdMapNewAreaAlignment[0], cmdMapNewAreaAlignment[1]};
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
}

void frmMapNewAreaAlignment::Form_Load()
{
    TheMapHost()->document().beginAlignment();

    LoadFormPos(*this);

    // Setting up the sliders raises their notifications; none of them is the author's move.
    const QScopedValueRollback settingUp(loading, true);
    optMapNewAreaAlignment[0]->setChecked(true);

    const QSize picture = TheMapHost()->document().pictureSize();
    scrMapNewAreaAlignment[Col::X1]->setMaximum(picture.width());
    scrMapNewAreaAlignment[Col::X2]->setMaximum(picture.width());
    scrMapNewAreaAlignment[Col::Y1]->setMaximum(picture.height());
    scrMapNewAreaAlignment[Col::Y2]->setMaximum(picture.height());

    scrMapNewAreaAlignment[AreaSlider]->setMaximum(RectCount);
    scrMapNewAreaAlignment[AreaSlider]->setValue(RectCount);

    if (RectCount == 0) {
        // Nothing to align: every slider rests at 0 and cannot be moved.
        for (int k = Col::X1; k <= Col::Y2; ++k)
            scrMapNewAreaAlignment[k]->setValue(0);
        for (VbScrollBar *slider : scrMapNewAreaAlignment)
            slider->setEnabled(false);
        optMapNewAreaAlignment[1]->setEnabled(false);
    } else if (RectCount == 1) {
        // The area slider already stands at 1, so no notification has loaded the area.
        ApplyAlignment(AreaSlider);
    }
}

QRect frmMapNewAreaAlignment::designFrameTwips() const
{
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize client(Grown(DesignClientWidth, grown.width()),
                       Grown(DesignClientHeight, grown.height()));
    return toolkit::centredFrameTwips(this, client + frameExtra);
}

void frmMapNewAreaAlignment::ShowRects()
{
    TheMapHost()->showAreas();
}

void frmMapNewAreaAlignment::Form_Resize()
{
    const int clientHeight = height();
    const qreal down = grown.height();
    for (QPushButton *button : cmdMapNewAreaAlignment)
        button->move(button->x(), clientHeight - Grown(29, down));
    optMapNewAreaAlignment[0]->move(optMapNewAreaAlignment[0]->x(), clientHeight - Grown(30, down));
    optMapNewAreaAlignment[1]->move(optMapNewAreaAlignment[1]->x(), clientHeight - Grown(14, down));
}

void frmMapNewAreaAlignment::optMapNewAreaAlignment_Click(int index)
{
    const bool individual = index == 0;
    scrMapNewAreaAlignment[AreaSlider]->setVisible(individual);
    lblMapNewAreaAlignment[4]->setVisible(individual);
    lblMapNewAreaAlignment[9]->setVisible(individual);
    Frame1->resize(Frame1->width(), Grown(individual ? 128 : 108, grown.height()));
    Frame1->setTitle(individual ? u"Individual Alignment"_s : u"Group Alignment"_s);
    setOuterHeightTwips(individual ? IndividualHeightTwips : GroupHeightTwips);
}

void frmMapNewAreaAlignment::scrMapNewAreaAlignment_Change(int index)
{
    ApplyAlignment(index);
}

void frmMapNewAreaAlignment::scrMapNewAreaAlignment_Scroll(int index)
{
    ApplyAlignment(index);
}

void frmMapNewAreaAlignment::ApplyAlignment(int index)
{
    const auto value = [this](int i) { return scrMapNewAreaAlignment[i]->value(); };
    setValueLabel(0, value(0));
    setValueLabel(1, value(1));
    setValueLabel(2, value(2) - value(0));
    setValueLabel(3, value(3) - value(1));
    setValueLabel(4, value(4));

    // Without areas the area slider stands at 0, and row 0 is never an area.
    if (RectCount > 0) {
        if (optMapNewAreaAlignment[0]->isChecked()) {
            if (index != AreaSlider) {
                if (!loading)
                    TheMapHost()->document().alignCorner(value(AreaSlider), index, value(index));
            } else {
                // Each assignment that moves a slider runs its own apply step, nested. The
                // area stays as it is: a slider rounds its corner, or stops at the picture's
                // edge.
                const QScopedValueRollback loadingArea(loading, true);
                for (int k = Col::X1; k <= Col::Y2; ++k)
                    scrMapNewAreaAlignment[k]->setValue(
                        RoundHalfEven(Rects[value(AreaSlider)][k].toDouble()));
            }
        } else if (index != AreaSlider && !loading) {
            TheMapHost()->document().alignCorner(0, index, value(index));
        }
    }

    redraw();
}

// The map window paints the picture afresh and draws the areas on it, as ShowRects does.
void frmMapNewAreaAlignment::redraw()
{
    TheMapHost()->document().areasEdited();
}

void frmMapNewAreaAlignment::setValueLabel(int index, int value)
{
    QLabel *label = lblMapNewAreaAlignment[index];
    label->setText(QString::number(value));
    label->adjustSize();
}

void frmMapNewAreaAlignment::setOuterHeightTwips(int twips)
{
    outerHeightTwips = twips;
    fitOuterHeight();
}

void frmMapNewAreaAlignment::fitOuterHeight()
{
    const int titleAndBorders = frameGeometry().height() - height();
    // Grown rows may need more than the twips give at a larger font.
    const double designPixels = outerHeightTwips / DesignTwipsPerPixel;
    const double pixels =
        std::max(outerHeightTwips / TwipsPerPixelY(this),
                 (designPixels - titleAndBorders) * grown.height() + titleAndBorders);
    setFixedHeight(qRound(pixels) - titleAndBorders);
}

void frmMapNewAreaAlignment::moveEvent(QMoveEvent *event)
{
    VbForm::moveEvent(event);
    // The title bar's height is known only once the window system has framed the window.
    fitOuterHeight();
}

void frmMapNewAreaAlignment::cmdMapNewAreaAlignment_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    finishAlignment(index == 0);
    // Hidden first: from the close control, close() is already under way and returns at once,
    // and the map window takes input only once the dialog is gone.
    hide();
    close();
    TheMapHost()->dialogClosed(false);
}

// Works on the map window, which it disables: never hidden behind it.
QWidget *frmMapNewAreaAlignment::ownerForm() const
{
    return MapHostWindow();
}

void frmMapNewAreaAlignment::Form_QueryUnload(int unloadMode)
{
    // The window's own close control counts as Cancel, so the saved coordinates come back.
    if (unloadMode == vbFormControlMenu)
        cmdMapNewAreaAlignment_Click(0);
}

void frmMapNewAreaAlignment::finishAlignment(bool cancel)
{
    // Nothing moved leaves the pane as it is, also text typed into it.
    TheMapHost()->document().endAlignment(cancel);
    SaveFormPos(*this);
}
