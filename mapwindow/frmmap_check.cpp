#include "frmmap.h"

#include "frmmaparealist.h"
#include "mapcheck.h"
#include "mapdata.h"
#include "picturetool.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int FindingsGap = 12; // pixels between the count and the read-out

} // namespace

void frmMap::createCheck()
{
    cmdFindings = new QToolButton(picStatusBar);
    cmdFindings->setObjectName(u"cmdFindings"_s);
    cmdFindings->setAutoRaise(true);
    cmdFindings->setFocusPolicy(Qt::NoFocus);
    cmdFindings->hide();
    connect(cmdFindings, &QToolButton::clicked, this, [this] {
        if (!Loaded<frmMapAreaList>() || !Loaded<frmMapAreaList>()->isVisible())
            mnuViewAreaList_Click();
        else
            BringToFront(Loaded<frmMapAreaList>());
    });
    // Only changes are checked, never pointer moves: the areas, and the picture they lie on.
    connect(doc, &MapDocument::areasChanged, this, &frmMap::checkMap);
    connect(picPic, &PictureBox::ViewChanged, this, &frmMap::checkMap);
    checkMap();
}

void frmMap::checkMap()
{
    // A drag shows on the picture at every pointer move; its areas are checked as it ends,
    // when the gesture's undo step (or its giving up) changes them once more.
    if (adjusting() && tool->busy())
        return;
    doc->check(picPic->picture().size());
    const QList<MapFinding> &findings = doc->findings();
    // A map without areas would only show that every name is missing.
    const bool shown = RectCount > 0;
    if (shown) {
        cmdFindings->setText(FindingCountText(findings.size()));
        QString tip = u"Show the findings in the area list"_s;
        const QString mapWide = AreaTip(findings, 0);
        if (!mapWide.isEmpty())
            tip += u"\n"_s + mapWide;
        cmdFindings->setToolTip(tip);
        placeFindings();
    }
    cmdFindings->setVisible(shown);
    fitStatusText();
    if (frmMapAreaList *list = Loaded<frmMapAreaList>())
        list->showFindings();
}

void frmMap::placeFindings()
{
    if (!cmdFindings)
        return;
    cmdFindings->adjustSize();
    cmdFindings->resize(cmdFindings->width(), picStatusBar->height());
    cmdFindings->move(lblMap[1]->x() - cmdFindings->width() - FindingsGap, 0);
}

void frmMap::sayFindingsAfterSave()
{
    if (RectCount == 0)
        return;
    const QList<MapFinding> &findings = doc->findings();
    lblMap[0]->setText(findings.isEmpty() ? u"Saved; the check has no findings."_s
                                          : u"Saved with %1: the Area List (F4) marks %2."_s.arg(
                                                FindingCountText(findings.size()).toLower(),
                                                findings.size() == 1 ? u"it"_s : u"them"_s));
}
