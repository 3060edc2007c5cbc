#pragma once

#include "frmmap.h"
#include "frmmapnew.h"
#include "inifile.h"
#include "mapdata.h"
#include "modalanswers.h"
#include "toolkit.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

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

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

/// An empty map with nothing unsaved, so that the file commands go ahead without asking.
inline void clearMap()
{
    QFile::remove(ConfigPath());
    ResetMapData();
    frmMap &map = Form<frmMap>();
    map.txtMap->clear();
    map.picPic->setPicture(QImage());
    map.picPic->hide();
    SetFormEnabled(&map, true);
    map.document().opened();
}

/// Ends a test's answers: each window it expected came, and no other.
inline void finishAnswers(ModalAnswers *answers)
{
    const bool pending = answers->pending();
    const QStringList unexpected = answers->unexpected;
    delete answers;
    Unload<frmMapNew>();
    QVERIFY2(!pending, "a window the test expected never appeared");
    QVERIFY2(unexpected.isEmpty(),
             qPrintable(QStringLiteral("unexpected: ") + unexpected.join(u"; ")));
}

/// The New Map dialog that opening shows, answered with author and Enter.
inline void nameAuthor(const QString &author = {})
{
    QTRY_VERIFY(Loaded<frmMapNew>() && Loaded<frmMapNew>()->isActiveWindow());
    QLineEdit *box = Loaded<frmMapNew>()->txtMapNew[0];
    QTest::keyClicks(box, author);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(!Loaded<frmMapNew>());
}
