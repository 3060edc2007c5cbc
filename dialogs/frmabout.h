#pragma once

#include "toolkit.h"

#include <QWidget>

class QLabel;
class QPushButton;

/// The About box. Close hides it; its title-bar close destroys it, so that the next
/// Help > About opens it afresh.
class frmAbout : public VbForm<QWidget>
{
    Q_OBJECT
public:
    frmAbout();

    /// Where the box places itself: its client area, in twips from the screen's top-left.
    QRect designFrameTwips() const override;

    QWidget *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();

protected:
    QWidget *ownerForm() const override;
};
