#pragma once

#include "frmmap.h"
#include "mapdata.h"
#include "modalanswers.h"
#include "toolkit.h"

#include <QImage>
#include <QPlainTextEdit>

#include <array>

/// Everything File > Open may change, to compare before and after.
struct MapState
{
    std::uint8_t rectCount = 0;
    RectTable rects;
    std::array<QString, 6> mapInfo;
    QString code;
    QImage picture;
    bool pictureVisible = false;
    int drawings = 0;

    static MapState now()
    {
        const frmMap &map = Form<frmMap>();
        return {RectCount,
                Rects,
                MapInfo,
                map.txtMap->toPlainText(),
                map.picPic->picture(),
                map.picPic->isVisibleTo(map.picMap),
                map.picPic->drawingCount()};
    }
    bool operator==(const MapState &) const = default;
};
