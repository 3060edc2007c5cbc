/*
 * Shows the frmShips form, then brings it to the front.
 */
#include "frmmap.h"
#include "frmships.h"

void frmMap::mnuviewShips_Click()
{
    frmShips &ships = Form<frmShips>();
    ships.show();
    BringToFront(&ships);
}
