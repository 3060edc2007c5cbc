#pragma once

#include "toolkit.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

/// New Map: asks for the author's name once File > Open has loaded a picture. Created for
/// each opening and destroyed on either way out; the map window is disabled meanwhile.
class frmMapNew : public VbForm<QWidget>
{
    Q_OBJECT
public:
    frmMapNew();

    void Form_Load();
    QRect designFrameTwips() const override;

    // Controls; there is no cmdMapNew(0), its index stands for the close command.
    std::array<QLabel *, 1> lblMapNew{};
    std::array<QLineEdit *, 1> txtMapNew{};
    std::array<QPushButton *, 2> cmdMapNew{};

    void txtMapNew_GotFocus();
    /// Setting KeyAscii to 0 consumes the key.
    void txtMapNew_KeyPress(int &KeyAscii);
    /// 1: OK; 0: the close action.
    void cmdMapNew_Click(int index);

protected:
    QWidget *ownerForm() const override;
    void Form_QueryUnload(int unloadMode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void acceptMap();
    void closeMap();
};
