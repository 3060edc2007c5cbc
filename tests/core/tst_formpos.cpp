/*
 * Checks that a window's place and state survive a trip through the file at ConfigPath().
 * LoadFormPos reads five keys from the section named after the form plus "pos" and applies them to
 * the window, and SaveFormPos writes them back. FakeForm takes the place of a real window and logs
 * the calls that change it, so both values and order can be compared. The cases share that one
 * file, so they must not run side by side.
 */
#include "filefixture.h"
#include "formpos.h"
#include "inifile.h"

#include <QFile>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// A window as the placement procedures see it, recording what is done to it.
class FakeForm : public FormPlacement
{
public:
    // The stored rows, this frame and the design differ in their numbers, so a result shows which
    // of them it came from.
    QRect frame{100, 200, 3000, 4000};
    QRect design{1500, 1200, 9000, 6000};
    int state = Normal;
    bool known = true;
    // Only the two changing methods add to this list. An empty list means the window was read but
    // not touched.
    QStringList calls;

    QString formName() const override { return u"frmTest"_s; }
    QRect frameTwips() const override { return frame; }
    QRect designFrameTwips() const override { return design; }
    int formState() const override { return state; }
    void setFormState(int newState) override
    {
        state = newState;
        calls << u"state %1"_s.arg(newState);
    }
    void moveFrameTwips(const QRect &to) override
    {
        frame = to;
        calls << u"move"_s;
    }
    bool positionKnown() const override { return known; }
};

// Builds a whole section as bytes. It is input for loading and also the exact expected result of
// saving, so the key order, the upper case and the CR LF ends all matter.
QByteArray placement(const QByteArray &state, const QByteArray &left, const QByteArray &top,
                     const QByteArray &width, const QByteArray &height)
{
    return "[frmTestpos]\r\nWINDOWSTATE=" + state + "\r\nLEFT=" + left + "\r\nTOP=" + top +
           "\r\nWIDTH=" + width + "\r\nHEIGHT=" + height + "\r\n";
}

} // namespace

class tst_FormPos : public QObject
{
    Q_OBJECT

private slots:
    // This pair runs around each data row, so no row sees the file of the one before. A file
    // already lying at ConfigPath() is deleted too.
    void init() { QFile::remove(ConfigPath()); }
    void cleanup() { QFile::remove(ConfigPath()); }

    void loadFormPos_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("state");

        // The same numbers as FakeForm::design: a row that expects them shows that the stored
        // frame was missing or refused.
        const QRect design(1500, 1200, 9000, 6000);
        QTest::newRow("normal") << placement("0", "300", "450", "7000", "5000")
                                << QRect(300, 450, 7000, 5000) << 0;
        QTest::newRow("minimized")
            << placement("1", "300", "450", "7000", "5000") << QRect(300, 450, 7000, 5000) << 1;
        QTest::newRow("maximized")
            << placement("2", "300", "450", "7000", "5000") << QRect(300, 450, 7000, 5000) << 2;
        QTest::newRow("no file") << QByteArray() << design << 0;
        QTest::newRow("another window's section")
            << "[frmOtherpos]\r\nWINDOWSTATE=2\r\nLEFT=1\r\n"_ba << design << 0;
        // A state other than 0, 1 or 2 opens as normal, while the four frame numbers still count.
        QTest::newRow("unknown state")
            << placement("3", "300", "450", "7000", "5000") << QRect(300, 450, 7000, 5000) << 0;
        // 258 is 256 + 2, so keeping only the low byte would turn it into 2, maximized.
        QTest::newRow("state beyond a byte")
            << placement("258", "300", "450", "7000", "5000") << QRect(300, 450, 7000, 5000) << 0;
        // Each piece falls back on its own. Only the width is a number here, so 1500, 1200 and
        // 6000 come from the design.
        QTest::newRow("malformed pieces from the design")
            << placement("max", "", "x", "7000", "5e") << QRect(1500, 1200, 7000, 6000) << 0;
        QTest::newRow("only the state") << "[frmTestpos]\r\nWINDOWSTATE=2\r\n"_ba << design << 2;
        QTest::newRow("halves to even")
            << placement("0", "12.5", "13.5", "7000.5", "5001.5") << QRect(12, 14, 7000, 5002) << 0;
        // At 15 twips a pixel, 16 bits end at 2184 pixels.
        QTest::newRow("right half of a wide screen")
            << placement("0", "45000", "-33000", "40000", "30000")
            << QRect(45000, -33000, 40000, 30000) << 0;
        // 2147483648 is one more than the largest int, so the left is malformed and only that
        // piece comes from the design.
        QTest::newRow("beyond 32 bits") << placement("0", "2147483648", "450", "7000", "5000")
                                        << QRect(1500, 450, 7000, 5000) << 0;
        // Here the left fits an int by itself, but 2147480000 + 7000 passes 2147483647. No single
        // piece is wrong, so the whole frame is dropped for the design.
        QTest::newRow("right edge beyond the int range")
            << placement("0", "2147480000", "450", "7000", "5000") << design << 0;
    }

    void loadFormPos()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, frame);
        QFETCH(int, state);
        if (!file.isEmpty())
            store(ConfigPath(), file);
        FakeForm form;

        LoadFormPos(form);

        // Exactly one move and then one state call are expected, even without a file or for a
        // normal window.
        QCOMPARE(form.calls, (QStringList{u"move"_s, u"state %1"_s.arg(state)}));
        QCOMPARE(form.frame, frame);
        QCOMPARE(contents(ConfigPath()), file);
    }

    // Each piece is its own read of the file, and none of them writes. Closes are watched too:
    // inotify merges identical events that follow one another.
    void loadReadsFiveTimes()
    {
        const QByteArray file = placement("0", "300", "450", "7000", "5000");
        store(ConfigPath(), file);
        // Non-blocking, so that the read loop below ends once the queue is empty instead of
        // waiting for further events.
        const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watcher >= 0);
        // The watch begins after store, so the opening and writing done there are not counted.
        QVERIFY(::inotify_add_watch(watcher, QFile::encodeName(ConfigPath()).constData(),
                                    IN_OPEN | IN_CLOSE_NOWRITE | IN_MODIFY | IN_ATTRIB) >= 0);
        FakeForm form;

        LoadFormPos(form);

        // The kernel packs several records into one buffer, and the alignment allows its bytes to
        // be read as inotify_event.
        alignas(inotify_event) char buffer[4096];
        int opens = 0;
        int changes = 0;
        // read returns the number of bytes filled in. With nothing left it returns -1, which ends
        // the loop.
        for (ssize_t got; (got = ::read(watcher, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                opens += event->mask & IN_OPEN ? 1 : 0;
                changes += event->mask & (IN_MODIFY | IN_ATTRIB) ? 1 : 0;
                // A record is the fixed part plus len bytes of name, so a step of the fixed size
                // alone could land inside a record.
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watcher);
        QCOMPARE(opens, 5);
        QCOMPARE(changes, 0);
    }

    void saveFormPos_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("positionKnown");
        QTest::addColumn<QByteArray>("after"); // empty: no file

        // The stored numbers differ from FakeForm's frame of 100, 200, 3000, 4000, so it is plain
        // which ones were kept.
        const QByteArray normal = placement("0", "300", "450", "7000", "5000");
        const QByteArray other = "[form]\r\nVERTICAL=True\r\n"_ba;
        QTest::newRow("normal, new file")
            << QByteArray() << 0 << true << placement("0", "100", "200", "3000", "4000");
        QTest::newRow("normal over an old placement")
            << other + placement("2", "300", "450", "7000", "5000") << 0 << true
            << other + placement("0", "100", "200", "3000", "4000");
        // For a maximized or minimized window only WINDOWSTATE changes. The frame it has at that
        // moment is not the one to return to, so the stored 300, 450, 7000, 5000 stay.
        QTest::newRow("maximized keeps the normal placement")
            << normal << 2 << true << placement("2", "300", "450", "7000", "5000");
        QTest::newRow("minimized keeps the normal placement")
            << normal << 1 << true << placement("1", "300", "450", "7000", "5000");
        // With no normal placement known, no frame is written. Loading such a file takes the frame
        // from the design, as the row "only the state" shows.
        QTest::newRow("maximized, new file")
            << QByteArray() << 2 << true << "[frmTestpos]\r\nWINDOWSTATE=2\r\n"_ba;
        QTest::newRow("unknown state writes nothing") << normal << 7 << true << normal;
        QTest::newRow("unknown state creates no file")
            << QByteArray() << -1 << true << QByteArray();
        // Where the window system never tells, the left and top asked for are not written.
        QTest::newRow("normal, position unknown, new file")
            << QByteArray() << 0 << false
            << "[frmTestpos]\r\nWINDOWSTATE=0\r\nWIDTH=3000\r\nHEIGHT=4000\r\n"_ba;
        // The size is still known and goes from 7000 by 5000 to 3000 by 4000, while the stored 300
        // and 450 remain.
        QTest::newRow("normal, position unknown, keeps the old position")
            << normal << 0 << false << placement("0", "300", "450", "3000", "4000");
    }

    void saveFormPos()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, state);
        QFETCH(bool, positionKnown);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            store(ConfigPath(), before);
        FakeForm form;
        form.state = state;
        form.known = positionKnown;

        SaveFormPos(form);

        // Existence is checked apart from the bytes, since an empty file would otherwise pass for
        // no file.
        QCOMPARE(QFile::exists(ConfigPath()), !after.isEmpty());
        QCOMPARE(contents(ConfigPath()), after);
        QVERIFY(form.calls.isEmpty());
    }

    void wideScreenPlacementWrittenInFull()
    {
        FakeForm form;
        // Each of these numbers lies outside the signed 16-bit range of -32768 to 32767, so
        // cutting one to 16 bits would change the text.
        form.frame = QRect(-45000, 40000, 40000, 32768);
        SaveFormPos(form);
        QCOMPARE(contents(ConfigPath()), placement("0", "-45000", "40000", "40000", "32768"));
    }

    // Stored maximized, a window opens at its last normal placement first, then maximizes.
    void maximizedRoundTrip()
    {
        // The first save, in the normal state, stores all five values. The second, maximized,
        // changes only the state, so the frame at -60, -60 does not reach the file.
        FakeForm window;
        window.frame = QRect(300, 450, 7000, 5000);
        SaveFormPos(window);
        window.state = FormPlacement::Maximized;
        window.frame = QRect(-60, -60, 30000, 20000);
        SaveFormPos(window);

        // A fresh form has its own frame, so the values compared below can come only from the
        // file.
        FakeForm next;
        LoadFormPos(next);
        QCOMPARE(next.calls, (QStringList{u"move"_s, u"state 2"_s}));
        QCOMPARE(next.frame, QRect(300, 450, 7000, 5000));
        QCOMPARE(next.state, 2);
    }
};

QTEST_GUILESS_MAIN(tst_FormPos)
#include "tst_formpos.moc"
