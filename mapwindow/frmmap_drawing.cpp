/*
 * Lets the user draw a new area with two presses: the first fixes a corner and starts a band, the
 * second completes the area and opens the window for its details. Between them, each pointer move
 * repaints the picture, the band and the read-out. Drawing tells the two presses apart, and StartX
 * and StartY hold the first corner.
 */
#include "frmmap.h"

#include "colors.h"
#include "frmmapnewarea.h"
#include "mapdata.h"
#include "numbers.h"

#include <QLabel>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

// What the read-out shows from the start, before any band.
const QString NoReadout = u"(X, Y : X, Y : X, Y)"_s;

QString AreaReadout(const QString &x1, const QString &y1, const QString &x2, const QString &y2,
                    const QString &w, const QString &h)
{
    return x1 + u", "_s + y1 + u" : "_s + x2 + u", "_s + y2 + u" : "_s + w + u", "_s + h;
}

} // namespace

void frmMap::picPic_MouseDown(int, int, float x, float y)
{
    if (!Drawing) {
        readoutBeforeBand = lblMap[1]->text();
        // The first corner is rounded to whole pixels, halves to the even neighbour (2.5 gives 2,
        // 3.5 gives 4); the second keeps the pointer's own value.
        StartX = RoundHalfEven(x);
        StartY = RoundHalfEven(y);
        doc->beginBand(OutlineColor(QString::number(picPic->Point(StartX, StartY))));
        Drawing = true;
        return;
    }

    // Cleared before the message box, whose event loop could otherwise let pointer moves go on
    // drawing the band.
    Drawing = false;
    if (!doc->beginArea(
            {QString::number(StartX), QString::number(StartY), NumberText(x), NumberText(y)})) {
        QMessageBox::information(this, u"Plindar Maker"_s, u"Only 60 Areas Permitted!"_s);
        doc->refuseArea();
        return;
    }
    SetFormEnabled(this, false);
    Form<frmMapNewArea>().show();
}

void frmMap::picPic_MouseMove(int, int, float x, float y)
{
    if (Drawing) {
        // Repainting the picture wipes the previous band; the finished areas must then be drawn
        // again.
        picPic->PaintPicture();
        picPic->DrawRect(QPointF(StartX, StartY), QPointF(x, y), RectColor);
        ShowRects();

        // From 10, 20 to 30, 45 the size is 20, 25; it turns negative when the pointer is left of
        // or above the start.
        const QString drawn = AreaReadout(
            QString::number(StartX), QString::number(StartY), NumberText(x), NumberText(y),
            NumberText(x - float(StartX)), NumberText(y - float(StartY)));
        QString readout = u"("_s;
        if (RectCount > 0) {
            const auto &last = Rects[RectCount];
            const auto &c = CornerNumbers(RectCount).exact;
            readout += AreaReadout(last[Col::X1], last[Col::Y1], last[Col::X2], last[Col::Y2],
                                   NumberText(c[Col::X2] - c[Col::X1]),
                                   NumberText(c[Col::Y2] - c[Col::Y1])) +
                       u") - ("_s;
        }
        showReadout(readout + drawn + u")"_s);
    }
    lblMap[0]->setText(u"Displays the Map Image along with current selected areas."_s);
}

void frmMap::pressBand(int button, int shift, QPointF picture)
{
    picPic_MouseDown(button, shift, float(picture.x()), float(picture.y()));
}

void frmMap::moveBand(int button, int shift, QPointF picture)
{
    picPic_MouseMove(button, shift, float(picture.x()), float(picture.y()));
}

void frmMap::showStatus(const QString &text)
{
    lblMap[0]->setText(text);
}

// Does nothing unless a band is open, so it can be called at any time.
void frmMap::giveUpBand()
{
    if (!Drawing)
        return;
    Drawing = false;
    doc->giveUpBand();
    areasChanged();
    showReadout(readoutBeforeBand);
}

void frmMap::clearStatusStrip()
{
    lblMap[0]->clear();
    // Also replaced here, so that giving up a band later cannot bring back the old numbers.
    readoutBeforeBand = NoReadout;
    showReadout(NoReadout);
}

void frmMap::mnuEditAreaProperties_Click()
{
    // Renaming an area while another is completed on the picture would name the wrong row.
    SetFormEnabled(this, false);
    Form<frmMapNewArea>().ShowAreaProperties();
}
