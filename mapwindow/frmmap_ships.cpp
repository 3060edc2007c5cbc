#include "frmmap.h"

void frmMap::mnuviewShips_Click() {}
