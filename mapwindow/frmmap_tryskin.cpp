/*
 * Switches the map window in and out of trying the skin, where a view laid over the picture takes
 * the place of the areas' drawings and the overlay. mnuViewTrySkin_Click is the one switch: the
 * menu item, Escape and the loss of the picture all go through it. While the view is visible it
 * follows changes of the areas and of the picture's view, and its own changes are reported in the
 * first label.
 */
#include "frmmap.h"

#include "mapdata.h"
#include "pictureoverlay.h"
#include "tryskinview.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

void frmMap::createTrySkin(QMenu *mnuview)
{
    trySkin = new TrySkinView(picPic);
    mnuViewTrySkin = mnuview->addAction(u"&Try Skin"_s);
    mnuViewTrySkin->setObjectName(u"mnuViewTrySkin"_s);
    mnuViewTrySkin->setShortcut(Qt::Key_F5);
    mnuViewTrySkin->setCheckable(true);
    // Connected to triggered, not toggled: the handler sets the check mark itself and would
    // otherwise call itself again.
    connect(mnuViewTrySkin, &QAction::triggered, this, &frmMap::mnuViewTrySkin_Click);

    // Escape ends a try from anywhere in the window; the rest of the time it is free.
    auto *endTry = new QAction(this);
    endTry->setObjectName(u"trySkinEscape"_s);
    endTry->setShortcut(Qt::Key_Escape);
    endTry->setEnabled(false);
    addAction(endTry);
    connect(endTry, &QAction::triggered, this, [this] {
        if (trySkin->isVisible())
            mnuViewTrySkin_Click();
    });
    // The check mark turns the Escape action on and off, so the key is taken only during a try.
    connect(mnuViewTrySkin, &QAction::toggled, endTry, &QAction::setEnabled);

    connect(doc, &MapDocument::areasChanged, trySkin, [this] {
        if (trySkin->isVisible())
            trySkin->follow();
    });
    mnuViewTrySkin->setEnabled(false);
    // A try needs a picture; paste too, as areas go on a map that has been started.
    connect(picPic, &PictureBox::ViewChanged, trySkin, [this] {
        const bool picture = !picPic->picture().isNull();
        mnuViewTrySkin->setEnabled(picture);
        mnuEditPasteAreas->setEnabled(picture);
        // A picture taken away ends the try; any other change, such as a zoom, only makes the view
        // follow.
        if (trySkin->isVisible() && !picture)
            mnuViewTrySkin_Click();
        else if (trySkin->isVisible())
            trySkin->follow();
    });
    connect(trySkin, &TrySkinView::changed, this, [this] {
        const int area = trySkin->area();
        // Area 0 means none, so it must not go on to the table lookup.
        if (area == 0) {
            lblMap[0]->setText(u"Try Skin: no area here."_s);
            return;
        }
        const QString &name = Rects[area][Col::Hotspot];
        const QString shown = name.isEmpty() ? u"(no hotspot name)"_s : name;
        lblMap[0]->setText(trySkin->pressed()
                               ? u"Try Skin: pressed %1 (area %2)."_s.arg(shown).arg(area)
                               : u"Try Skin: %1 (area %2)"_s.arg(shown).arg(area));
    });
}

void frmMap::mnuViewTrySkin_Click()
{
    // Read from the view, not the check mark: a menu click has already flipped the mark, while
    // Escape has not.
    const bool trying = !trySkin->isVisible();
    if (trying) {
        finishGesture();
        // A band under way is given up: a try starts no area.
        giveUpBand();
        picPic->setDrawingsShown(false);
        overlay->hide();
        // Brought up to date before it is shown, so that it does not appear with an earlier state.
        trySkin->follow();
        trySkin->show();
        trySkin->raise();
        trySkin->setFocus();
        lblMap[0]->setText(u"Try Skin: point at the picture as the skin's program shows it; "
                           u"Escape ends it."_s);
    } else {
        trySkin->hide();
        overlay->show();
        picPic->setDrawingsShown(true);
        lblMap[0]->setText(u"Try Skin ended."_s);
    }
    // After a menu click the mark already agrees; after Escape or a lost picture this is what
    // clears it.
    mnuViewTrySkin->setChecked(trying);
}
