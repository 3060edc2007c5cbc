/*
 * Builds the skin code text from the program-wide map data. Each credit, image and area line
 * brings its own line end, so the pieces can be joined as they are.
 */
#include "skincode.h"

#include "mapdata.h"

using namespace Qt::StringLiterals;

QString NewLine()
{
    return QStringLiteral("\r\n");
}

QString Quote()
{
    return QStringLiteral("\"");
}

QString ContactAddress()
{
    return QStringLiteral(PLINDAR_CONTACT);
}

QString HeaderLines()
{
    // ParseSkinCode knows the credits by this shape, three comment lines and an empty one; in
    // another shape they would be listed as skipped lines.
    return u";Varnok Plindar Maker (BETA)"_s + NewLine() + u";Coded By: Quessel"_s + NewLine() +
           u";"_s + ContactAddress() + NewLine() + NewLine();
}

QString ImageLine()
{
    return u";Img SRC:"_s + Quote() + MapInfo[1] + Quote() + u" Made By:"_s + MapInfo[2] +
           NewLine();
}

QString AreaLine(int n)
{
    const auto &row = Rects[n];
    return row[Col::Hotspot] + u" = ("_s + row[Col::X1] + u',' + row[Col::Y1] + u',' +
           row[Col::X2] + u',' + row[Col::Y2] + u')' + NewLine();
}

QString AreaLines()
{
    const int count = RectCount;
    QString text;
    for (int n = 1; n <= count; ++n)
        text += AreaLine(n);
    return text;
}

QString AreaLinesOf(const QList<int> &rows)
{
    QString text;
    for (int n : rows)
        text += AreaLine(n);
    return text;
}
