#include "frmmapnewarea.h"

frmMapNewArea::frmMapNewArea() : VbForm("frmMapNewArea") {}

void frmMapNewArea::Form_Load() {}

QRect frmMapNewArea::designFrameTwips() const
{
    return {};
}
