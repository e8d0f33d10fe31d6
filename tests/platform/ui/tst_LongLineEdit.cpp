#include "platform/ui/LongLineEdit.h"
#include "tests/support/TestMain.h"
#include "tests/support/longLists.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The editor of any length against a line edit: the same keys, clicks and menu give the same text, cursor,
// selection and steps to undo; over a million values it shows the end the text really has.
class tst_LongLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void looksAndSizesAsALineEdit();
    void keysEditAsALineEditsDo_data();
    void keysEditAsALineEditsDo();
    void clicksSelectAsALineEditsDo_data();
    void clicksSelectAsALineEditsDo();
    void menuIsALineEditsMenu();
    void programSetTextsAndSignals();
    void dropAndInputMethodEnter();
    void millionValuesShowTheirEnd();
};

namespace {

// Keys as a script: a key sequence in its portable text ("Ctrl+Shift+Left"), or "=" and text to type.
void press(QWidget* w, const QString& keys)
{
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (key.startsWith(u'=')) {
            QTest::keyClicks(w, key.mid(1));
            continue;
        }
        const QKeyCombination combination = QKeySequence::fromString(key, QKeySequence::PortableText)[0];
        QTest::keyClick(w, combination.key(), combination.keyboardModifiers());
    }
    // Qt Test leaves the application's modifiers after a key with them: a key without them clears them.
    QTest::keyRelease(w, Qt::Key_Control);
}

struct Shown
{
    QString text;
    int cursor;
    QString selected;
};

template <typename Edit> Shown shown(const Edit& edit)
{
    return {edit.text(), edit.cursorPosition(), edit.selectedText()};
}

} // namespace

void tst_LongLineEdit::looksAndSizesAsALineEdit()
{
    QLineEdit line;
    LongLineEdit edit;
    QCOMPARE(edit.sizeHint(), line.sizeHint());
    QCOMPARE(edit.minimumSizeHint(), line.minimumSizeHint());
    QCOMPARE(edit.sizePolicy(), line.sizePolicy());
    QCOMPARE(edit.focusPolicy(), line.focusPolicy());
    QVERIFY(edit.acceptDrops());
    QVERIFY(edit.testAttribute(Qt::WA_InputMethodEnabled));
}

void tst_LongLineEdit::keysEditAsALineEditsDo_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::newRow("typing and undo") << ""
                                     << "=12 Space =34 Ctrl+Z";
    QTest::newRow("undo after a move") << "110222"
                                       << "=5 Left Right =6 Ctrl+Z";
    QTest::newRow("redo") << "1 2"
                          << "=34 Backspace Backspace Ctrl+Z Ctrl+Z Ctrl+Shift+Z";
    QTest::newRow("words") << "12 345,6  7"
                           << "Home Ctrl+Right Ctrl+Right Ctrl+Shift+Right";
    QTest::newRow("words back") << "12 345,6  7"
                                << "Ctrl+Left Ctrl+Left Ctrl+Shift+Left";
    QTest::newRow("selection collapses") << "000101 110222"
                                         << "Home Shift+Right Shift+Right Right";
    QTest::newRow("typed over a selection") << "000101 110222"
                                            << "Shift+Home =9 Ctrl+Z";
    QTest::newRow("typing after a selection backspaced") << "12 34"
                                                         << "Ctrl+A Backspace =5 Ctrl+Z";
    QTest::newRow("typing after a selection deleted") << "12 34"
                                                      << "Shift+Home Delete =5 =6 Ctrl+Z";
    QTest::newRow("typing after a selection and a backspace") << "12 34"
                                                              << "Shift+Left Shift+Left Backspace Backspace =5 Ctrl+Z";
    QTest::newRow("typing after a word deleted") << "12 345"
                                                 << "Ctrl+Backspace =7 Ctrl+Z";
    QTest::newRow("pasted over a selection") << "12 34"
                                             << "Shift+Left Ctrl+C Home Shift+Right Ctrl+V Ctrl+Z";
    QTest::newRow("pasted after a selection backspaced") << "12 34"
                                                         << "Ctrl+A Ctrl+C Backspace Ctrl+V Ctrl+Z";
    QTest::newRow("delete and backspace runs") << "000101 110222"
                                               << "Home Delete Delete End Backspace Ctrl+Z";
    QTest::newRow("word deletes") << "12 345,6  7"
                                  << "Ctrl+Backspace Home Ctrl+Delete";
    QTest::newRow("select all, cut, paste") << "5 7"
                                            << "Ctrl+A Ctrl+X =1 Ctrl+V Ctrl+Z";
    QTest::newRow("copy and paste at the end") << "5 7"
                                               << "Home Shift+End Ctrl+C End Space Ctrl+V";
    QTest::newRow("surrogates") << "a🎯b"
                                << "Left Left Backspace Right";
    QTest::newRow("Enter changes nothing") << "1 2"
                                           << "Home Return";
}

// The keys, sent to a line edit and to the editor of any length holding the same text, leave both alike.
void tst_LongLineEdit::keysEditAsALineEditsDo()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QGuiApplication::clipboard()->clear();
    QLineEdit line(start);
    LongLineEdit edit;
    edit.setText(start);
    QSignalSpy lineEdited(&line, &QLineEdit::textEdited);
    QSignalSpy edited(&edit, &LongLineEdit::textEdited);
    press(&line, keys);
    const QString lineClipboard = QGuiApplication::clipboard()->text();
    QGuiApplication::clipboard()->clear();
    press(&edit, keys);
    const Shown expected = shown(line);
    const Shown actual = shown(edit);
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.cursor, expected.cursor);
    QCOMPARE(actual.selected, expected.selected);
    QCOMPARE(edit.isUndoAvailable(), line.isUndoAvailable());
    QCOMPARE(edit.isRedoAvailable(), line.isRedoAvailable());
    QCOMPARE(QGuiApplication::clipboard()->text(), lineClipboard);
    QCOMPARE(edited.size(), lineEdited.size());
}

void tst_LongLineEdit::clicksSelectAsALineEditsDo_data()
{
    QTest::addColumn<QString>("clicks"); // c: a click, s: a click with Shift, d: a double click; each at its x
    QTest::newRow("click") << "c40";
    QTest::newRow("click and shift-click") << "c10 s60";
    QTest::newRow("double click on a value") << "d30";
    QTest::newRow("double click on a blank") << "d52";
    QTest::newRow("click past the end") << "c390";
}

void tst_LongLineEdit::clicksSelectAsALineEditsDo()
{
    QFETCH(QString, clicks);
    const QString start = QStringLiteral("000101 110222 121212");
    QLineEdit line(start);
    LongLineEdit edit;
    edit.setText(start);
    for (QWidget* w : {static_cast<QWidget*>(&line), static_cast<QWidget*>(&edit)}) {
        w->resize(400, w->sizeHint().height());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The text fits: both show it from its start.
        QTest::keyClick(w, Qt::Key_Home);
        for (const QString& click : clicks.split(u' ')) {
            const QPoint at(click.mid(1).toInt(), w->height() / 2);
            if (click.front() == u'd')
                QTest::mouseDClick(w, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(w, Qt::LeftButton, click.front() == u's' ? Qt::ShiftModifier : Qt::NoModifier, at);
        }
    }
    QCOMPARE(edit.cursorPosition(), line.cursorPosition());
    QCOMPARE(edit.selectedText(), line.selectedText());
}

// The menu a right click opens: a line edit's items, in its words, enabled alike; 粘贴 enters the clipboard.
void tst_LongLineEdit::menuIsALineEditsMenu()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QLineEdit line(QStringLiteral("1 2"));
    LongLineEdit edit;
    edit.setText(QStringLiteral("1 2"));
    line.setSelection(0, 1);
    edit.setSelection(0, 1);
    std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList lineItems;
    QStringList items;
    for (QAction* a : lineMenu->actions())
        lineItems << a->text() + (a->isEnabled() ? "" : " (off)");
    for (QAction* a : menu->actions())
        items << a->text() + (a->isEnabled() ? "" : " (off)");
    QCOMPARE(items, lineItems);
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    QVERIFY(paste);
    paste->trigger();
    QCOMPARE(edit.text(), QStringLiteral("9 2"));
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("1 2"));
}

// A text the program sets: the cursor after its end, nothing to undo, textChanged but no textEdited, and nothing
// at all for the same text again.
void tst_LongLineEdit::programSetTextsAndSignals()
{
    LongLineEdit edit;
    QSignalSpy changed(&edit, &LongLineEdit::textChanged);
    QSignalSpy edited(&edit, &LongLineEdit::textEdited);
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QCOMPARE(edited.size(), 2);
    edit.setText(QStringLiteral("5 7"));
    QCOMPARE(edit.cursorPosition(), 3);
    QVERIFY(!edit.isUndoAvailable());
    QCOMPARE(changed.size(), 3);
    QCOMPARE(edited.size(), 2);
    edit.setText(QStringLiteral("5 7"));
    QCOMPARE(changed.size(), 3);
    edit.clear();
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edited.size(), 2);
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("5 7"));
    QCOMPARE(changed.last().first().toString(), QStringLiteral("5 7"));
}

void tst_LongLineEdit::dropAndInputMethodEnter()
{
    LongLineEdit edit;
    edit.resize(300, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setText(QStringLiteral("1 2"));
    QMimeData mime;
    mime.setText(QStringLiteral("3 "));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(edit.text(), QStringLiteral("3 1 2"));

    // Composing shows without entering; the commit enters at the cursor.
    edit.end(false);
    QInputMethodEvent composing(QStringLiteral("4"), {});
    QApplication::sendEvent(&edit, &composing);
    QCOMPARE(edit.text(), QStringLiteral("3 1 2"));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral(" 4"));
    QApplication::sendEvent(&edit, &committed);
    QCOMPARE(edit.text(), QStringLiteral("3 1 2 4"));
    QCOMPARE(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), edit.text());
    QCOMPARE(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 7);
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("3 1 2"));
}

// All million patterns of six remainders by 10 (7 MB): the editor shows the end after the text is set and at End,
// the start at Home, the typed key at its place; an input method hears of the text around the cursor only.
void tst_LongLineEdit::millionValuesShowTheirEnd()
{
    const QString list = sixDigitSequences(1000000, 10, 0).join(u' ');
    LongLineEdit edit;
    edit.resize(400, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setText(list);
    QCOMPARE(edit.text().size(), list.size());
    QVERIFY2(edit.shownText().endsWith(u"999998 999999"), qPrintable(edit.shownText()));
    QTest::keyClick(&edit, Qt::Key_Home);
    QVERIFY2(edit.shownText().startsWith(u"000000 000001"), qPrintable(edit.shownText()));
    QTest::keyClick(&edit, Qt::Key_End);
    QCOMPARE(edit.cursorPosition(), list.size());
    QVERIFY2(edit.shownText().endsWith(u"999998 999999"), qPrintable(edit.shownText()));
    // What is shown fills the editor: about 400 pixels of digits, not a few and not all.
    QVERIFY2(edit.shownText().size() > 20 && edit.shownText().size() < 400, qPrintable(edit.shownText()));

    QTest::keyClicks(&edit, QStringLiteral(" 5"));
    QVERIFY(edit.shownText().endsWith(u"999999 5"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), list);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QVERIFY2(edit.shownText().startsWith(u"000000000001"), qPrintable(edit.shownText()));
    QCOMPARE(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), list.left(6 + 512 + 1).remove(6, 1));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), list);
}

TAVRIN_TEST_MAIN(tst_LongLineEdit)
#include "tst_LongLineEdit.moc"
