#include "frmmap.h"

#include "colors.h"
#include "frmmapnewarea.h"
#include "mapdata.h"
#include "numbers.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString AreaReadout(const QString &x1, const QString &y1, const QString &x2, const QString &y2,
                    const QString &w, const QString &h)
{
    return x1 + u", "_s + y1 + u" : "_s + x2 + u", "_s + y2 + u" : "_s + w + u", "_s + h;
}

// The advance of a read-out text: it holds digits and a few signs, which most fonts set
// without kerning between them, so the sum of the characters' advances spares shaping the text
// on each move. A font that kerns any pair of them has the text shaped.
qreal ReadoutAdvance(const QFont &font, const QString &text)
{
    static const QString signs = u"0123456789-.,:() "_s;
    static QFont measured;
    static std::array<qreal, 128> advances{}; // 0: not one of the signs
    static bool kerned = true;
    const QFontMetricsF metrics(font);
    if (advances[u'0'] == 0 || measured != font) {
        measured = font;
        advances.fill(0);
        for (const QChar c : signs)
            advances[c.unicode()] = metrics.horizontalAdvance(c);
        kerned = false;
        for (const QChar a : signs) {
            for (const QChar b : signs) {
                const QString pair = QString(a) + b;
                kerned = kerned || metrics.horizontalAdvance(pair) !=
                                       advances[a.unicode()] + advances[b.unicode()];
            }
        }
    }
    qreal sum = 0;
    for (const QChar c : text) {
        const qreal advance = c.unicode() < advances.size() ? advances[c.unicode()] : 0;
        if (kerned || advance == 0)
            return metrics.horizontalAdvance(text);
        sum += advance;
    }
    return sum;
}

// The read-out is as wide as its text and keeps its left edge. Held at that size, it asks the
// status strip for no layout, which would measure both labels again on every pointer move; and
// the text's advance, rounded up, is the width its size hint finds by laying the text out.
void SetReadout(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setFixedSize(int(std::ceil(ReadoutAdvance(label->font(), text))), label->height());
}

} // namespace

void frmMap::picPic_MouseDown(int, int, float x, float y)
{
    if (!Drawing) {
        colorBeforeArea = RectColor;
        StartX = RoundHalfEven(x);
        StartY = RoundHalfEven(y);
        RectColor = InverseColor(QString::number(picPic->Point(StartX, StartY)));
        Drawing = true;
        return;
    }

    Drawing = false;
    newAreaBefore = mapRecord();
    newAreaBefore.rectColor = colorBeforeArea;
    ++RectCount;
    if (RectCount > MaxRects) {
        QMessageBox::information(this, u"Plindar Maker"_s, u"Only 60 Areas Permitted!"_s);
        RectCount = MaxRects;
        return;
    }
    auto &row = Rects[RectCount];
    row[Col::X1] = QString::number(StartX);
    row[Col::Y1] = QString::number(StartY);
    row[Col::X2] = NumberText(x);
    row[Col::Y2] = NumberText(y);
    ShowRects();
    SetFormEnabled(this, false);
    Form<frmMapNewArea>().show();
}

void frmMap::picPic_MouseMove(int, int, float x, float y)
{
    if (Drawing) {
        picPic->PaintPicture();
        picPic->DrawRect(QPointF(StartX, StartY), QPointF(x, y), RectColor);
        ShowRects();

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
        SetReadout(lblMap[1], readout + drawn + u")"_s);
    }
    lblMap[0]->setText(u"Displays the Map Image along with current selected areas."_s);
}

void frmMap::mnuEditAreaProperties_Click()
{
    // Renaming an area while another is completed on the picture would name the wrong row.
    SetFormEnabled(this, false);
    Form<frmMapNewArea>().ShowAreaProperties();
}
