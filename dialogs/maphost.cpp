/*
 * Keeps the one unowned pointer through which dialogs reach the map window.
 */
#include "maphost.h"

namespace {

MapHost *host = nullptr;

} // namespace

MapHost *TheMapHost()
{
    return host;
}

void SetMapHost(MapHost *mapHost)
{
    host = mapHost;
}

QWidget *MapHostWindow()
{
    return host ? host->hostWindow() : nullptr;
}
