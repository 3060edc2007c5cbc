#include "frmmap.h"

void frmMap::mnuEditSelection_Click() {}
