#include "readoutlabel.h"
#include "toolkit.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The read-out draws its text from glyphs looked up once; it must look exactly as a label that
// lays the same text out, and be as wide as that label's size hint.
class TestReadoutLabel : public QObject
{
    Q_OBJECT
private slots:
    void looksAsLaidOut_data();
    void looksAsLaidOut();
};

void TestReadoutLabel::looksAsLaidOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("designFont");

    const int readout = Qt::AlignRight | Qt::AlignTop;
    const QString drawing = u"(12, 40 : 52, 100 : 40, 60) - (300, 300 : 417, 188 : 117, -112)"_s;
    QTest::newRow("drawing") << drawing << readout << true << true;
    QTest::newRow("drawing, disabled") << drawing << readout << false << true;
    QTest::newRow("decimals and exponents")
        << u"(0.5, -2.25 : 1E+07, 3 : 1E+07, 5.25)"_s << readout << true << true;
    QTest::newRow("design text") << u"(X, Y : X, Y : X, Y)"_s << readout << true << true;
    // Letters are laid out as by any label.
    QTest::newRow("other characters") << u"Area 7 = (1, 2)"_s << readout << true << true;
    QTest::newRow("left") << drawing << int(Qt::AlignLeft | Qt::AlignVCenter) << true << true;
    QTest::newRow("centred") << drawing << int(Qt::AlignCenter) << true << true;
    QTest::newRow("bottom left") << drawing << int(Qt::AlignLeft | Qt::AlignBottom) << true << true;
    QTest::newRow("bottom right") << drawing << int(Qt::AlignRight | Qt::AlignBottom) << true
                                  << true;
    QTest::newRow("another font") << drawing << readout << true << false;
}

void TestReadoutLabel::looksAsLaidOut()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, enabled);
    QFETCH(bool, designFont);

    QWidget window;
    QLabel laidOut(&window);
    ReadoutLabel readout(&window);
    for (QLabel *label : {static_cast<QLabel *>(&laidOut), static_cast<QLabel *>(&readout)}) {
        if (designFont) {
            label->setFont(DesignFont());
        } else {
            QFont font = label->font();
            font.setPointSize(14);
            label->setFont(font);
        }
        label->setAlignment(Qt::Alignment(alignment));
        label->setEnabled(enabled);
    }
    // First a shorter text, so the size follows the text and is not merely kept.
    readout.setReadout(u"(1, 2)"_s);
    readout.setReadout(text);
    laidOut.setText(text);
    QCOMPARE(readout.text(), text);
    QCOMPARE(readout.width(), laidOut.sizeHint().width());
    laidOut.resize(readout.size() + QSize(0, 6));
    readout.setFixedSize(laidOut.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(readout.grab().toImage(), laidOut.grab().toImage());
}

QTEST_MAIN(TestReadoutLabel)
#include "tst_readoutlabel.moc"
