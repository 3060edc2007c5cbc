#include "frmmap.h"

void frmMap::mnuFileNew_Click() {}

void frmMap::mnuSave_Click() {}

void frmMap::mnuviewabout_Click() {}
