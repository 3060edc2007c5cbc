#pragma once

#include <QPointF>

class MapDocument;
class PictureBox;
class QString;

/// What a picture tool may touch, given it by the map window: the map, which it changes only
/// through the document's edits, the picture surface, the status strip's two texts, and the
/// two-press band that draws a new area.
class PictureHost
{
public:
    virtual MapDocument &document() const = 0;
    virtual PictureBox &surface() const = 0;
    /// The status strip's description of what the pointer is over or what to do next.
    virtual void showStatus(const QString &text) = 0;
    /// The coordinate read-out beside it.
    virtual void showReadout(const QString &text) = 0;

    /// True while a band waits for its second corner.
    virtual bool banding() const = 0;
    /// A press at a picture position: the band's first corner, or its second, which ends it
    /// as a new area.
    virtual void pressBand(int button, int shift, QPointF picture) = 0;
    /// The pointer moved to a picture position: the band follows it.
    virtual void moveBand(int button, int shift, QPointF picture) = 0;
    /// Every way of giving up a band ends here: no area, and the outline colour and the
    /// read-out as they were before its first press.
    virtual void giveUpBand() = 0;

protected:
    ~PictureHost() = default;
};
