/*
 * Puts nothing, a picture, plain text or text with HTML on the clipboard and checks that the paste
 * keys insert just the plain text into the code pane, a text box and an editable combo box. The
 * key test picks its control by name, fills the clipboard, sends the key and reads the control
 * back; the selection test calls the pane's mime data functions directly, with no clipboard or
 * window. Both build their input with mimeData and their expected result with pasted, so those two
 * must agree. Settings, map data and forms are reset around each row.
 */
#include "frmmap.h"
#include "frmmapnew.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Content { Nothing, ImageOnly, Text, TextAndHtml };

/// What a clipboard or selection holds: no format at all (after a login, or once the program
/// that copied has quit), a picture, or text.
QMimeData *mimeData(Content content)
{
    // Ownership passes to the caller: the clipboard takes the object over in one test, a
    // unique_ptr holds it in the other.
    auto *data = new QMimeData;
    switch (content) {
    case Content::Nothing:
        break;
    case Content::ImageOnly: {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        break;
    }
    case Content::Text:
        data->setText(u"quit"_s);
        break;
    case Content::TextAndHtml:
        data->setText(u"quit"_s);
        data->setHtml(u"<b>quit</b>"_s);
        break;
    }
    return data;
}

// The text must be the same literal that mimeData stores. The null string for the other contents
// compares equal to an empty control.
QString pasted(Content content)
{
    return content == Content::Text || content == Content::TextAndHtml ? u"quit"_s : QString();
}

/// The code pane's kind with its mime data entry points in reach, as the selection's middle
/// click reaches them on a window system that has one.
class PasteProbe : public VbTextBox
{
public:
    using VbTextBox::canInsertFromMimeData;
    using VbTextBox::insertFromMimeData;
};

} // namespace

class tst_Paste : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pasteKeysInsertOnlyText_data();
    void pasteKeysInsertOnlyText();
    void selectionInsertsOnlyText_data();
    void selectionInsertsOnlyText();
};

void tst_Paste::init()
{
    // Comes before the map is shown, so settings left by an earlier row are gone when the form
    // opens. A missing file only makes remove return false.
    QFile::remove(ConfigPath());
    ResetMapData();
    showMap();
}

void tst_Paste::cleanup()
{
    // The clipboard outlives the forms, so its content would otherwise reach the next row.
    QApplication::clipboard()->clear();
    Unload<frmMapNew>();
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

void tst_Paste::pasteKeysInsertOnlyText_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Content>("content");
    QTest::addColumn<QKeyCombination>("key");

    const QKeyCombination ctrlV = Qt::CTRL | Qt::Key_V;
    const QKeyCombination shiftInsert = Qt::SHIFT | Qt::Key_Insert;
    for (const char *control : {"code pane", "author box", "hotspot box"}) {
        // Fills the first column and returns the row, so the caller appends content and key in
        // column order. Three controls with five rows each give 15 rows, such as "code pane,
        // text".
        const auto row = [control](const char *what) -> QTestData & {
            return QTest::addRow("%s, %s", control, what) << QString::fromLatin1(control);
        };
        row("empty clipboard, Ctrl+V") << Content::Nothing << ctrlV;
        row("empty clipboard, Shift+Insert") << Content::Nothing << shiftInsert;
        row("image only") << Content::ImageOnly << ctrlV;
        row("text") << Content::Text << shiftInsert;
        row("rich text as plain") << Content::TextAndHtml << ctrlV;
    }
}

void tst_Paste::pasteKeysInsertOnlyText()
{
    QFETCH(QString, control);
    QFETCH(Content, content);
    QFETCH(QKeyCombination, key);
    frmMap &map = Form<frmMap>();
    QWidget *target = nullptr;
    std::function<QString()> text;
    if (control == u"code pane"_s) {
        target = map.txtMap;
        text = [&map] { return map.txtMap->toPlainText(); };
    } else if (control == u"author box"_s) {
        frmMapNew &naming = Form<frmMapNew>();
        naming.show();
        target = naming.txtMapNew[0];
        text = [&naming] { return naming.txtMapNew[0]->text(); };
    } else {
        frmMapNewArea &area = Form<frmMapNewArea>();
        area.show();
        QComboBox *box = area.cmbMapNewArea[4];
        // Empties the edit field so that the final comparison sees only what the key inserted.
        box->clearEditText();
        target = box->lineEdit();
        text = [box] { return box->currentText(); };
    }
    QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    target->window()->activateWindow();
    target->setFocus();
    QApplication::clipboard()->setMimeData(mimeData(content));

    // The key event is handled before keyClick returns, so the text can be compared without
    // waiting.
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    QCOMPARE(text(), pasted(content));
}

void tst_Paste::selectionInsertsOnlyText_data()
{
    QTest::addColumn<Content>("content");
    QTest::newRow("empty selection") << Content::Nothing;
    QTest::newRow("image only") << Content::ImageOnly;
    QTest::newRow("text") << Content::Text;
    QTest::newRow("rich text as plain") << Content::TextAndHtml;
}

void tst_Paste::selectionInsertsOnlyText()
{
    QFETCH(Content, content);
    PasteProbe pane;
    const std::unique_ptr<QMimeData> data(mimeData(content));
    QCOMPARE(pane.canInsertFromMimeData(data.get()), !pasted(content).isEmpty());
    // Called even when canInsertFromMimeData has answered false: the insertion itself must also
    // leave the pane empty for a picture or no format.
    pane.insertFromMimeData(data.get());
    QCOMPARE(pane.toPlainText(), pasted(content));
}

QTEST_MAIN(tst_Paste)
#include "tst_paste.moc"
