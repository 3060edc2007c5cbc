#include "frmmap.h"

#include "frmmaparealist.h"
#include "tryskinview.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

void frmMap::createPaneKeys(QMenu *mnuview)
{
    // Tab types a tab in the code pane, so the panes need a key of their own.
    const auto item = [&](const char *name, const QString &caption, QKeyCombination key, int by) {
        QAction *action = mnuview->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, by] { cyclePanes(by); });
        return action;
    };
    mnuview->addSeparator();
    mnuViewNextPane = item("mnuViewNextPane", u"&Next Pane"_s, Qt::Key_F6, 1);
    mnuViewPreviousPane =
        item("mnuViewPreviousPane", u"Pre&vious Pane"_s, Qt::SHIFT | Qt::Key_F6, -1);
}

void frmMap::cyclePanes(int by)
{
    // The picture, or the try over it; the code pane; the area list while it shows.
    QList<QWidget *> panes;
    if (picPic->isVisible())
        panes << (trySkin->isVisible() ? static_cast<QWidget *>(trySkin) : picPic);
    panes << txtMap;
    frmMapAreaList *list = Loaded<frmMapAreaList>();
    if (list && list->isVisible() && list->isEnabled())
        panes << list->lstAreas;

    const QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < panes.size(); ++i) {
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            at = i;
    }
    // From anywhere else (a scroll bar, the splitter) forwards goes to the first pane.
    const qsizetype count = panes.size();
    const qsizetype next = at < 0 ? (by > 0 ? 0 : count - 1) : ((at + by) % count + count) % count;
    QWidget *pane = panes[next];
    if (pane->window() != QApplication::activeWindow())
        BringToFront(pane->window());
    pane->setFocus(Qt::ShortcutFocusReason);
}
