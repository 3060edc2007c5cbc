#pragma once

#include "toolkit.h"

#include <QWidget>

/// New Area / Area Properties: names the area just drawn, or renames any area.
/// Created hidden at start-up and then only shown and hidden.
class frmMapNewArea : public VbForm<QWidget>
{
    Q_OBJECT
public:
    frmMapNewArea();

    void Form_Load();
    QRect designFrameTwips() const override;
};
