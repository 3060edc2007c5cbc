#include "frmmap.h"

void frmMap::picPic_MouseDown(int, int, float, float) {}

void frmMap::picPic_MouseMove(int, int, float, float) {}

void frmMap::mnuEditAreaProperties_Click() {}
