/*
 * Asks for an author's name in a small fixed-size window and hands it to the map document, or
 * drops the opened picture if the window is closed instead. Clicking OK, pressing Enter in the
 * name box and closing by the title bar all end in cmdMapNew_Click, whose index picks acceptMap or
 * closeMap. Both save the window position, close the form and report to the map host last.
 */
#include "frmmapnew.h"

#include "captionfit.h"
#include "mapdata.h"
#include "mapdocument.h"
#include "maphost.h"
#include "namevalidator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmMapNew::frmMapNew() : VbForm("frmMapNew")
{
    setWindowTitle(u"New Map"_s);
    setFixedClientSize(305, 70);

    lblMapNew[0] = new QLabel(u"Your Name:"_s, this);
    lblMapNew[0]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblMapNew[0]->setGeometry(4, 8, 71, 13);

    txtMapNew[0] = new QLineEdit(this);
    txtMapNew[0]->setGeometry(80, 8, 220, 21);
    txtMapNew[0]->setToolTip(u"Map Name"_s);
    txtMapNew[0]->installEventFilter(this);
    NameValidator::hold(txtMapNew[0]);
    lblMapNew[0]->setBuddy(txtMapNew[0]);

    cmdMapNew[1] = new QPushButton(u"&OK"_s, this);
    cmdMapNew[1]->setGeometry(120, 40, 81, 25);
    cmdMapNew[1]->setToolTip(u"Accept New Map"_s);
    connect(cmdMapNew[1], &QPushButton::clicked, this, [this] { cmdMapNew_Click(1); });

    FitCaptions(this);

    setTabOrder(txtMapNew[0], cmdMapNew[1]);
    txtMapNew[0]->setFocus();
}

void frmMapNew::Form_Load()
{
    LoadFormPos(*this);
}

QRect frmMapNew::designFrameTwips() const
{
    return toolkit::centredFrameTwips(this, frameGeometry().size());
}

void frmMapNew::txtMapNew_GotFocus()
{
    // Selects the whole name on focus, so that typing replaces it.
    txtMapNew[0]->setSelection(0, int(txtMapNew[0]->text().size()));
}

void frmMapNew::txtMapNew_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        cmdMapNew_Click(1);
        KeyAscii = 0;
    }
}

void frmMapNew::cmdMapNew_Click(int index)
{
    switch (index) {
    case 0:
        closeMap();
        break;
    case 1:
        acceptMap();
        break;
    default:
        break;
    }
}

// Works on the map window, which it disables: never hidden behind it.
QWidget *frmMapNew::ownerForm() const
{
    return MapHostWindow();
}

void frmMapNew::Form_QueryUnload(int unloadMode)
{
    // acceptMap and closeMap call close() themselves, so acting on every unload mode could run the
    // close action on top of theirs.
    if (unloadMode == vbFormControlMenu)
        cmdMapNew_Click(0);
}

bool frmMapNew::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != txtMapNew[0])
        return VbForm::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        txtMapNew_GotFocus();
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        int KeyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            KeyAscii = 13;
        else if (!key->text().isEmpty())
            KeyAscii = key->text().front().unicode();
        // Keys without text, such as the arrows, leave 0 here and go on to the line edit. Enter
        // becomes 13, which txtMapNew_KeyPress turns into 0 after accepting, so the line edit
        // never sees it; a typed "a" stays 97 and passes through.
        if (KeyAscii != 0) {
            txtMapNew_KeyPress(KeyAscii);
            return KeyAscii == 0;
        }
    }
    return VbForm::eventFilter(watched, event);
}

void frmMapNew::acceptMap()
{
    const QString author = txtMapNew[0]->text();
    SaveFormPos(*this);
    MapHost &map = *TheMapHost();
    map.document().newMap(author);
    // The name is already with the document; from here on only the host is used, not the form's
    // members.
    close();
    map.dialogClosed(false);
}

void frmMapNew::closeMap()
{
    SaveFormPos(*this);
    close();
    MapHost &map = *TheMapHost();
    map.hidePicture();
    map.document().opened();
    map.dialogClosed(false);
}
