#include "frmmap.h"
#include "frmmapnewareaalignment.h"

void frmMap::mnuEditSelection_Click()
{
    SetFormEnabled(this, false);
    // A dialog closed a moment ago may still wait for its deferred deletion; every opening
    // starts from the initial state.
    Unload<frmMapNewAreaAlignment>();
    Form<frmMapNewAreaAlignment>().show();
}
