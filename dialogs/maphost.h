#pragma once

class MapDocument;
class QWidget;

/// What the map's dialogs may touch, given them by the map window: the map, which they change
/// only through its edits, and the window that opened them, which stays disabled while one is
/// open and takes the input back as it closes.
class MapHost
{
public:
    virtual MapDocument &document() const = 0;
    virtual QWidget *hostWindow() = 0;
    /// Draws the areas on a fresh copy of the picture.
    virtual void showAreas() = 0;
    /// A dialog that disabled the window closed: the window takes input again, and with raise
    /// comes to the front.
    virtual void dialogClosed(bool raise) = 0;
    /// New Map was cancelled: the picture opened for it goes from view.
    virtual void hidePicture() = 0;

protected:
    ~MapHost() = default;
};

/// The map window's host; null before the window is made and after it is gone.
MapHost *TheMapHost();
void SetMapHost(MapHost *host);
/// The host's window, or null without one.
QWidget *MapHostWindow();
