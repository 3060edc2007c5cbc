/*
 * Table-driven checks of colour and number helpers. Colours come in as decimal text, with red in
 * the lowest byte, and go out as hex digits, an inverse or an outline colour that must stand out
 * against them; the rounding and number formatting rows pin down ties, limits and digits. Each
 * test fetches one row and shares no state with the others.
 */
#include "colors.h"
#include "numbers.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

class tst_Colors : public QObject
{
    Q_OBJECT

private slots:
    void colors_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("inverse");

        // 5649426 is 0x563412, and its inverse is 16777215 - 5649426 = 11127789.
        QTest::newRow("mixed") << u"5649426"_s << u"563412"_s << 11127789;
        QTest::newRow("red") << u"255"_s << u"0000FF"_s << 16776960;
        QTest::newRow("black") << u"0"_s << u"000000"_s << 16777215;
        QTest::newRow("white") << u"16777215"_s << u"FFFFFF"_s << 0;
        // -1 prints as its 32 bits, eight digits instead of six, and has 0 as its inverse.
        QTest::newRow("no colour") << u"-1"_s << u"FFFFFFFF"_s << 0;
    }

    void colors()
    {
        QFETCH(QString, value);
        QFETCH(QString, hex);
        QFETCH(int, inverse);
        QCOMPARE(HexColor(value), hex);
        QCOMPARE(InverseColor(value), inverse);
    }

    void outlineColor_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("outline");

        QTest::newRow("mixed: the inverse") << u"5649426"_s << 11127789;
        QTest::newRow("black: the inverse") << u"0"_s << 0xffffff;
        QTest::newRow("white: the inverse") << u"16777215"_s << 0;
        QTest::newRow("no colour: black") << u"-1"_s << 0;
        // 8421504 is 0x808080, whose inverse 0x7f7f7f would hardly show on it, so black is
        // expected instead.
        QTest::newRow("mid-grey: black") << u"8421504"_s << 0;
        QTest::newRow("just below mid-grey: white") << u"8355711"_s << 0xffffff;
        QTest::newRow("grey 96, still too close: white") << u"6316128"_s << 0xffffff;
        // Grey 95 inverts to 160, 65 steps away; grey 96 in the row above inverts to 159, only 63
        // away, and falls back to white.
        QTest::newRow("grey 95, far enough: the inverse") << u"6250335"_s << 0xa0a0a0;
        // Red 150, green 110 and blue 130 average 130, above the middle, but weighted for the eye,
        // where green counts most, the colour is on the dark side, so white is expected.
        QTest::newRow("greyish, darker as the eye sees it: white") << u"8547990"_s << 0xffffff;
        QTest::newRow("grey with no blue: the inverse") << u"32896"_s << 16744319;
    }

    void outlineColor()
    {
        QFETCH(QString, value);
        QFETCH(int, outline);
        QCOMPARE(OutlineColor(value), outline);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");

        QTest::newRow("12.5") << 12.5 << 12;
        QTest::newRow("13.5") << 13.5 << 14;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("-3.5") << -3.5 << -4;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("below a half") << 2.4999 << 2;
        QTest::newRow("above a half") << 2.5001 << 3;
        // Values out of range stop at the int limits and NaN becomes 0, as a plain conversion of
        // such a double to int is undefined in C++.
        QTest::newRow("too large") << 1e12 << std::numeric_limits<int>::max();
        QTest::newRow("too small") << -1e12 << std::numeric_limits<int>::min();
        QTest::newRow("nan") << std::nan("") << 0;
    }

    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(RoundHalfEven(value), expected);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("asFloat");
        QTest::addColumn<QString>("expected");

        QTest::newRow("whole float") << 60.0 << true << u"60"_s;
        QTest::newRow("negative float") << -50.0 << true << u"-50"_s;
        QTest::newRow("fraction float") << 12.25 << true << u"12.25"_s;
        // As a float, 0.1 must give the shortest digits that identify the float; widened to double
        // first, it would read 0.10000000149011612.
        QTest::newRow("shortest float digits") << 0.1 << true << u"0.1"_s;
        QTest::newRow("no exponent") << 1e7 << false << u"10000000"_s;
        QTest::newRow("no exponent float") << 1e7 << true << u"10000000"_s;
        QTest::newRow("small, no exponent") << 0.0001 << false << u"0.0001"_s;
        QTest::newRow("negative zero") << -0.0 << false << u"0"_s;
    }

    void numberText()
    {
        QFETCH(double, value);
        QFETCH(bool, asFloat);
        QFETCH(QString, expected);
        QCOMPARE(asFloat ? NumberText(float(value)) : NumberText(value), expected);
    }
};

QTEST_APPLESS_MAIN(tst_Colors)
#include "tst_colors.moc"
