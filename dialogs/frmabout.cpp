#include "frmabout.h"

#include "maphost.h"
#include "skincode.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Its client area, from the screen's top-left.
constexpr QRect DesignClient(3525, 1230, 4575, 4335);

// The box is laid out in twips; the screen's resolution decides the pixels.
QRect pixels(const QWidget *form, const QRect &twips)
{
    // Position and size are each rounded on their own. At 15 twips a pixel, {600, 120, 3255, 255}
    // becomes {40, 8, 217, 17}.
    const double tx = TwipsPerPixelX(form);
    const double ty = TwipsPerPixelY(form);
    return {qRound(twips.x() / tx), qRound(twips.y() / ty), qRound(twips.width() / tx),
            qRound(twips.height() / ty)};
}

QLabel *label(QWidget *parent, const QString &text, const QRect &twips)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scale is taken from the top-level window, as the parent may be Picture1; the position
    // stays relative to the parent.
    label->setGeometry(pixels(parent->window(), twips));
    return label;
}

} // namespace

frmAbout::frmAbout() : VbForm("frmAbout")
{
    setWindowTitle(u"About"_s);
    const QRect client = pixels(this, DesignClient);
    setFixedClientSize(client.width(), client.height());
    setGeometry(client);

    Picture1 = new QWidget(this);
    Picture1->setGeometry(pixels(this, {600, 120, 3255, 255}));
    Label1 = label(Picture1, u"Varnok Plindar Maker (BETA)"_s, {360, 0, 2655, 375});
    Label2 = label(this, u"Coded By: Quessel"_s, {600, 600, 1935, 255});
    // At 15 twips a pixel the designed width is 169; a longer address can widen the line to 305 -
    // 40 = 265 at most, a shorter one keeps 169.
    Label3 = label(this, u"Email: "_s + ContactAddress(), {600, 840, 2535, 255});
    // The address is chosen at build time: the line takes the width it needs, up to the edge.
    Label3->resize(std::max(Label3->width(),
                            std::min(Label3->sizeHint().width(), client.width() - Label3->x())),
                   Label3->height());
    Label4 = label(this,
                   u"This is a test release, and I would welcome help from experienced "
                   u"programmers to finish it. Still to be done: zooming in and out, dragging "
                   u"the ship pictures into the main area and back out of it, and an option "
                   u"for the ALT hotspots. Anyone who helps will get the source code. Once "
                   u"these are done, the final release will be made public."_s,
                   {600, 1200, 3255, 2415});
    Label4->setWordWrap(true);

    Command1 = new QPushButton(u"Close"_s, this);
    Command1->setGeometry(pixels(this, {3000, 3840, 1095, 375}));
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);
}

QRect frmAbout::designFrameTwips() const
{
    return DesignClient;
}

void frmAbout::Command1_Click()
{
    hide();
}

// Where the window system places windows itself (Wayland), opened over the map window, as no
// window may be active as the menu closes. Elsewhere it stays free of the map window, which
// is usable beside it.
QWidget *frmAbout::ownerForm() const
{
    return toolkit::positionKnown() ? nullptr : MapHostWindow();
}
