/*
 * Qt Test cases check that TextEntryGuard, attached to line edits, editable combo boxes, plain
 * text memos and LongLineEdit, passes user-entered text through a TypedText::Rule on each entry
 * path: keys, Ctrl+V, Shift+Insert, the context menu, the middle button, drops, input methods,
 * undo and redo. Each case builds a guarded editor, either inline or through editor(), feeds it
 * text directly or through enter(), and compares three things: the shown text, the notices
 * FakeDialogService recorded and the status notes gathered in m_status. init() empties both
 * records before every test function, so each notice count starts at zero. Data-driven cases store
 * Kind and Path as ints in their rows and cast them back.
 */
#include "platform/FieldLimits.h"
#include "platform/ProfileLookup.h"
#include "platform/ui/LongLineEdit.h"
#include "platform/ui/TextEntryGuard.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QtTest>

#include <memory>

namespace {

// The editors whose text goes into a GBK file, by kind, and the ways a user's text comes into them.
enum Kind { LineEdit, List, Memo, Digits, Long };
// The data functions loop from LineEdit to Long and from Keys to Redo, and index their row-name
// arrays by these values, so reordering either enum would mislabel rows.
enum Path { Keys, CtrlV, ShiftInsert, MenuKey, RightClick, MiddleButton, Drop, InputMethod, Undo, Redo };

// An editor under the rule, with what its listeners heard.
struct Editor
{
    // Owns the editor, so the widget is destroyed together with the Editor.
    std::unique_ptr<QWidget> widget;
    QWidget* receiver = nullptr; // where keys, the input method's text and the menu key go: a list itself
    QWidget* surface = nullptr;  // where the mouse and drops land: a list's line edit, a memo's page
    // The same rule handed to guard(); the path test also uses it to check that each heard text
    // needs no turning.
    TypedText::Rule rule;
    // The field name given to guard(); expected notices are built from it.
    QString field;
    // Every text the editor's change signals carried, in order; tests compare its last entry with
    // what is shown.
    QStringList heard;

    // Reads the visible text by trying each editor type in turn; the final branch serves the
    // LineEdit and Digits kinds, which are plain QLineEdits.
    QString shown() const
    {
        if (auto* box = qobject_cast<QComboBox*>(widget.get()))
            return box->currentText();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget.get()))
            return memo->toPlainText();
        if (auto* longEdit = qobject_cast<LongLineEdit*>(widget.get()))
            return longEdit->text();
        return static_cast<QLineEdit*>(widget.get())->text();
    }
};

// Scans the top-level widgets for a visible popup menu and returns the first one found, or null,
// which the callers check with QVERIFY.
QMenu* shownMenu()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            return m;
    }
    return nullptr;
}

// Finds the paste item by its label ending in a tab followed by the platform's native Paste
// shortcut, so it works whatever language the label itself is in; returns the first match or null.
QAction* pasteItem(QMenu* menu)
{
    const QString shortcut = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->text().endsWith(shortcut))
            return action;
    }
    return nullptr;
}

} // namespace

class tst_TextEntryGuard : public QObject
{
    Q_OBJECT

private:
    // Handed to every guard; records each notice box as a caption and text, so a test can count
    // the boxes and compare their texts exactly.
    FakeDialogService m_dialogs;
    // Filled only by the status callbacks given to guard(); an editor guarded without one, like
    // the memo, never adds to it.
    QStringList m_status;

    // Builds a comma-separated rule whose byte limit is maxLength; guardedList() passes the
    // default when length is not what a test is checking.
    static TypedText::Rule listRule(qsizetype maxLength = 0)
    {
        TypedText::Rule rule;
        rule.separator = QStringLiteral(",");
        rule.maxBytes = maxLength;
        return rule;
    }
    // Returns a shown line edit guarded for one field with the list rule, its status notes going
    // into m_status.
    std::unique_ptr<QLineEdit> guardedList(qsizetype maxLength = 0)
    {
        auto edit = std::make_unique<QLineEdit>();
        TextEntryGuard::guard(edit.get(), QStringLiteral("过滤条件[余数模式]"), listRule(maxLength), m_dialogs,
                              [this](const QString& note) { m_status << note; });
        edit->show();
        return edit;
    }
    // Sets the clipboard before sending the platform's Paste shortcut, because the clipboard is
    // shared by every test and still holds whatever an earlier one put there.
    static void paste(QWidget* w, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(w, QKeySequence::Paste);
    }
    static void keys(QWidget* w, const QKeySequence& sequence)
    {
        QTest::keySequence(w, sequence);
        // Qt Test leaves the application's modifiers set after the key's release: a key without them clears them.
        QTest::keyRelease(w, Qt::Key_Control);
        QTest::keyRelease(w, Qt::Key_Shift);
    }
    // number: the rule's range of a box of one number.
    Editor editor(Kind kind, std::optional<TypedText::NumberRange> number = std::nullopt);
    // Does what the path does with the text, in the editor.
    static void enter(Editor& e, Path path, const QString& text);

private slots:
    // Runs before each test function, so each test's counts of notices and status notes start at
    // zero.
    void init()
    {
        m_dialogs.clear();
        m_status.clear();
    }

    // Each _data function fills the rows for the slot of the same name, and Qt Test runs that slot
    // once per row.
    void everyKindTakesTextByTheRuleOnEveryPath_data();
    void everyKindTakesTextByTheRuleOnEveryPath();
    void programSetTextKeepsItsCharactersWhileTheUserTypes_data();
    void programSetTextKeepsItsCharactersWhileTheUserTypes();
    void numberBoxTakesOnlyNumbersOfItsRange_data();
    void numberBoxTakesOnlyNumbersOfItsRange();
    void numberBoxWithoutStatusLineShowsOneBoxForATyping();
    void fieldThatHoldsNoMoreKeepsItOnEveryPath_data();
    void fieldThatHoldsNoMoreKeepsItOnEveryPath();

    // The pasted column's CRLF breaks turn into commas and its trailing break adds none: "9," plus
    // "110222\r\n000101\r\n" gives "9,110222,000101", and the typed ",7" follows.
    void pastedColumnBecomesAListAndUndoesInOneStep()
    {
        auto edit = guardedList();
        QTest::keyClicks(edit.get(), QStringLiteral("9,"));
        paste(edit.get(), QStringLiteral("110222\r\n000101\r\n"));
        QTest::keyClicks(edit.get(), QStringLiteral(",7"));
        QCOMPARE(edit->text(), QStringLiteral("9,110222,000101,7"));
        QVERIFY(m_dialogs.messages().isEmpty());
        // The first undo removes only the typed ",7"; the second removes the whole paste in one
        // step, because the turned text entered as a single edit.
        edit->undo();
        QCOMPARE(edit->text(), QStringLiteral("9,110222,000101"));
        edit->undo();
        QCOMPARE(edit->text(), QStringLiteral("9,"));
        edit->redo();
        QCOMPARE(edit->text(), QStringLiteral("9,110222,000101"));
    }

    // Both characters that GBK lacks are dropped and the rest is kept, with a single notice naming
    // the field and each refused code point.
    void charactersGbkLacksAreRefusedAndTheRestTaken()
    {
        auto edit = guardedList();
        paste(edit.get(), QStringLiteral("120🎯120,방"));
        QCOMPARE(edit->text(), QStringLiteral("120120,"));
        QCOMPARE(m_dialogs.messages().size(), 1);
        const FakeDialogService::Message m = m_dialogs.lastMessage();
        QCOMPARE(m.caption, QStringLiteral("提示"));
        QVERIFY2(m.text.contains(u"过滤条件[余数模式]") && m.text.contains(u"U+1F3AF") && m.text.contains(u"U+BC29"),
                 qPrintable(m.text));

        // Typed, or composed by an input method.
        QTest::sendKeyEvent(QTest::Press, edit.get(), Qt::Key_unknown, QStringLiteral("🎯"), Qt::NoModifier);
        // A key whose only text is refused leaves the text as it was, yet still raises a notice;
        // the composition then takes "5" and refuses the emoji, which makes three notices: paste,
        // key and composition.
        QCOMPARE(edit->text(), QStringLiteral("120120,"));
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("5🎯"));
        QApplication::sendEvent(edit.get(), &composed);
        QCOMPARE(edit->text(), QStringLiteral("120120,5"));
        QCOMPARE(m_dialogs.messages().size(), 3);
    }

    void droppedTextEntersByTheRule()
    {
        auto edit = guardedList();
        // The emoji is refused and the line breaks become commas, with the trailing one dropped:
        // "1\n2🎯\n" shows as "1,2".
        QMimeData mime;
        mime.setText(QStringLiteral("1\n2🎯\n"));
        // A drop reaches an editor that a drag has entered.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.get(), &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.get(), &drop);
        // The drop must be accepted even though part of its text was refused.
        QVERIFY(drop.isAccepted());
        QCOMPARE(edit->text(), QStringLiteral("1,2"));
        QCOMPARE(m_dialogs.messages().size(), 1);
    }

    void contextMenuPasteEntersByTheRule()
    {
        auto edit = guardedList();
        QGuiApplication::clipboard()->setText(QStringLiteral("3\n4"));
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(edit.get(), &request);
        QMenu* menu = nullptr;
        // Keeps the last visible menu found, which is the one the request just opened.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menu = m;
        }
        QVERIFY(menu);
        const QString shortcut = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction* pasteAction = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text().endsWith(shortcut))
                pasteAction = action;
        }
        QVERIFY(pasteAction);
        pasteAction->trigger();
        // Closing the menu leaves no visible menu behind for a later scan of the top-level widgets
        // to pick up.
        menu->close();
        QCOMPARE(edit->text(), QStringLiteral("3,4"));
    }

    // With a 10-byte limit, "1," plus "22,333,4444" would be 13 bytes, so the paste stops after
    // "333," at 9 bytes, keeping whole values and the separator that ends them, and one status
    // note names the limit.
    void limitCutsWhereAValueEndsAndSaysSo()
    {
        auto edit = guardedList(10);
        QTest::keyClicks(edit.get(), QStringLiteral("1,"));
        paste(edit.get(), QStringLiteral("22,333,4444"));
        QCOMPARE(edit->text(), QStringLiteral("1,22,333,"));
        QCOMPARE(m_status.size(), 1);
        QVERIFY(m_status.first().contains(u"10"));
        // At the limit a typed key is not taken either.
        QTest::keyClicks(edit.get(), QStringLiteral("5"));
        // "5" brings the text to exactly 10 bytes and is taken; "6" would make 11, so it is
        // refused with a second status note.
        QCOMPARE(edit->text(), QStringLiteral("1,22,333,5"));
        QTest::keyClicks(edit.get(), QStringLiteral("6"));
        QCOMPARE(edit->text(), QStringLiteral("1,22,333,5"));
        QCOMPARE(m_status.size(), 2);
        // A longer text the program sets (an earlier version's file) stays whole.
        edit->setText(QStringLiteral("1,2,3,4,5,6,7,8"));
        QCOMPARE(edit->text(), QStringLiteral("1,2,3,4,5,6,7,8"));
    }

    // Text the program sets keeps a U+FFFD, raises no notice and only has its CRLF turned into the
    // list's comma.
    void programSetTextKeepsItsCharactersButNotItsLineBreaks()
    {
        auto edit = guardedList();
        edit->setText(QStringLiteral("1\uFFFD2\r\n3"));
        QCOMPARE(edit->text(), QStringLiteral("1\uFFFD2,3"));
        QVERIFY(m_dialogs.messages().isEmpty());
    }

    // A default rule on an editable combo box turns the line break into a blank and refuses the
    // emoji; the field name given to guard() can be read back through TextEntryGuard::of().
    void editableListAndMemo()
    {
        QComboBox box;
        box.setEditable(true);
        TextEntryGuard::guard(&box, QStringLiteral("方案名称"), TypedText::Rule(), m_dialogs);
        box.show();
        paste(box.lineEdit(), QStringLiteral("方案A\n方案B🎯"));
        QCOMPARE(box.currentText(), QStringLiteral("方案A 方案B"));
        QCOMPARE(m_dialogs.messages().size(), 1);
        QCOMPARE(TextEntryGuard::of(&box)->field(), QStringLiteral("方案名称"));

        QPlainTextEdit memo;
        // A multiLine rule keeps the line break, and the single undo empties the memo because the
        // paste entered as one step.
        TypedText::Rule lines;
        lines.multiLine = true;
        TextEntryGuard::guard(&memo, QStringLiteral("开奖号码"), lines, m_dialogs);
        memo.show();
        paste(&memo, QStringLiteral("我的备注🎯\n2003001:01-02-03-04-05-06+07"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("我的备注\n2003001:01-02-03-04-05-06+07"));
        QCOMPARE(m_dialogs.messages().size(), 2);
        memo.undo();
        QCOMPARE(memo.toPlainText(), QString());
    }

    // The editor of lists of any length takes text by the rule on every path a line edit does.
    void longLineEditTakesTextByTheRule()
    {
        // listRule(12) gives a 12-byte limit; "9," plus the pasted "11,22" is 7 bytes, so
        // everything fits apart from the refused emoji.
        LongLineEdit edit;
        TextEntryGuard::guard(static_cast<QWidget*>(&edit), QStringLiteral("过滤条件[余数模式]"), listRule(12),
                              m_dialogs, [this](const QString& note) { m_status << note; });
        edit.show();
        QCOMPARE(TextEntryGuard::of(&edit)->field(), QStringLiteral("过滤条件[余数模式]"));
        QTest::keyClicks(&edit, QStringLiteral("9,"));
        paste(&edit, QStringLiteral("11\r\n22🎯\r\n"));
        QCOMPARE(edit.text(), QStringLiteral("9,11,22"));
        QCOMPARE(m_dialogs.messages().size(), 1);
        edit.undo();
        QCOMPARE(edit.text(), QStringLiteral("9,"));
        // The redo brings back "9,11,22", so the composed ",3" lands after it, making 9 bytes.
        edit.redo();

        // Typed, composed, dropped, pasted from the menu.
        QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QStringLiteral("🎯"), Qt::NoModifier);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral(",3🎯"));
        QApplication::sendEvent(&edit, &composed);
        QCOMPARE(edit.text(), QStringLiteral("9,11,22,3"));
        QCOMPARE(m_dialogs.messages().size(), 3);
        // Cleared so the drop starts from an empty text; "4\n5" then shows as "4,5".
        edit.setText(QString());
        QMimeData mime;
        mime.setText(QStringLiteral("4\n5"));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        QCOMPARE(edit.text(), QStringLiteral("4,5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("6\n7"));
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&edit, &request);
        QMenu* menu = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menu = m;
        }
        QVERIFY(menu);
        // The paste item is found by its object name rather than by its label.
        menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
        menu->close();
        // The paste goes in at the cursor with no separator added before it, so "6,7" joins the
        // "5" to make "56".
        QCOMPARE(edit.text(), QStringLiteral("4,56,7"));

        // The limit cuts where a value ends and says so; a program-set text keeps its length, not its breaks.
        paste(&edit, QStringLiteral(",88,999"));
        QCOMPARE(edit.text(), QStringLiteral("4,56,7,88,"));
        QCOMPARE(m_status.size(), 1);
        // A program-set text of 17 bytes, above the 12-byte limit, stays whole and only has its
        // CRLF turned into a comma.
        edit.setText(QStringLiteral("1\r\n2,3,4,5,6,7,8,9"));
        QCOMPARE(edit.text(), QStringLiteral("1,2,3,4,5,6,7,8,9"));
    }
};

// Builds one editor of the given kind, each kind with its own field name and rule, guards it,
// connects its change signals to heard, then shows it with the focus on its receiver so that keys
// sent there are taken.
Editor tst_TextEntryGuard::editor(Kind kind, std::optional<TypedText::NumberRange> number)
{
    Editor e;
    const auto heard = [&e](const QString& text) { e.heard << text; };
    switch (kind) {
    case LineEdit:
    case Digits: {
        auto* edit = new QLineEdit;
        e.widget.reset(edit);
        e.receiver = e.surface = edit;
        // Line edits, Digits boxes and lists start from TypedText::settingsList(); the number
        // range is applied on top before guard() is called, so the guard sees the final rule.
        e.rule = TypedText::settingsList();
        e.field = kind == Digits ? QStringLiteral("冷热分析中热号的期数") : QStringLiteral("红球分布的自定排列");
        // The validator makes the Digits kind refuse anything but digits, blanks included, which
        // is why its rows differ in the path test.
        if (kind == Digits)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        e.rule.number = number;
        TextEntryGuard::guard(edit, e.field, e.rule, m_dialogs, [this](const QString& note) { m_status << note; });
        QObject::connect(edit, &QLineEdit::textChanged, edit, heard);
        break;
    }
    case List: {
        auto* box = new QComboBox;
        box->setEditable(true);
        box->addItems({QStringLiteral("10"), QStringLiteral("20")});
        // An editable combo box with items would otherwise start showing its first item, "10";
        // clearing it lets every kind start from an empty text.
        box->setEditText(QString());
        e.widget.reset(box);
        e.receiver = box;
        e.surface = box->lineEdit();
        e.rule = TypedText::settingsList();
        e.field = QStringLiteral("走势曲线图的期数");
        e.rule.number = number;
        TextEntryGuard::guard(box, e.field, e.rule, m_dialogs, [this](const QString& note) { m_status << note; });
        // Both signals feed heard, so a text the box reports through either one is checked.
        QObject::connect(box, &QComboBox::editTextChanged, box, heard);
        QObject::connect(box, &QComboBox::currentTextChanged, box, heard);
        break;
    }
    case Long: {
        auto* edit = new LongLineEdit;
        e.widget.reset(edit);
        e.receiver = e.surface = edit;
        e.rule.separator = QStringLiteral(" ");
        // Long editors use a blank separator and the whole-value byte limit that ProfileLookup
        // defines.
        e.rule.maxBytes = ProfileLookup::MaxWholeValueBytes;
        e.field = QStringLiteral("过滤条件[余数模式]");
        e.rule.number = number;
        TextEntryGuard::guard(edit, e.field, e.rule, m_dialogs, [this](const QString& note) { m_status << note; });
        QObject::connect(edit, &LongLineEdit::textChanged, edit, heard);
        break;
    }
    case Memo: {
        auto* memo = new QPlainTextEdit;
        e.widget.reset(memo);
        e.receiver = memo;
        e.surface = memo->viewport();
        e.rule.multiLine = true;
        e.field = QStringLiteral("开奖号码导入/导出的文字");
        e.rule.number = number;
        // The memo is guarded without a status callback, so all of its notes go to the dialog
        // service.
        TextEntryGuard::guard(memo, e.field, e.rule, m_dialogs);
        // textChanged carries no text for a memo, so the handler reads the plain text itself.
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, heard] { heard(memo->toPlainText()); });
        break;
    }
    }
    // The height comes from the size hint; the width of 200 gives the surface room for the point
    // near its corner that enter() uses.
    e.widget->resize(200, e.widget->sizeHint().height());
    e.widget->show();
    e.widget->activateWindow();
    e.receiver->setFocus();
    return e;
}

// Sends text along one path the way Qt would deliver it; Undo and Redo paste first, then undo, and
// Redo redoes as well, so their rows expect the text from before and after the paste.
void tst_TextEntryGuard::enter(Editor& e, Path path, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A point 2 pixels inside the surface's lower-right corner, so middle-button pastes and drops
    // land past the held text and add to its end.
    const QPoint end(e.surface->width() - 2, e.surface->height() - 2);
    switch (path) {
    case Keys:
        // The whole string travels as the text of a single key event, press and release, as one
        // key bringing several characters would.
        QTest::sendKeyEvent(QTest::Press, e.receiver, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, e.receiver, Qt::Key_unknown, text, Qt::NoModifier);
        break;
    case CtrlV:
    case Undo:
    case Redo:
        clipboard->setText(text);
        keys(e.receiver, QKeySequence(Qt::ControlModifier | Qt::Key_V));
        if (path != CtrlV)
            keys(e.receiver, QKeySequence::Undo);
        if (path == Redo)
            keys(e.receiver, QKeySequence::Redo);
        break;
    case ShiftInsert:
        clipboard->setText(text);
        keys(e.receiver, QKeySequence(Qt::ShiftModifier | Qt::Key_Insert));
        break;
    case MenuKey:
    case RightClick: {
        clipboard->setText(text);
        // The menu key goes to the editor that has the focus, a list itself; a right click to what is under the
        // mouse, a list's line edit, which leaves it to the list.
        QWidget* target = path == MenuKey ? e.receiver : e.surface;
        const auto reason = path == MenuKey ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse;
        QContextMenuEvent request(reason, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &request);
        QMenu* menu = shownMenu();
        QVERIFY(menu);
        QAction* item = pasteItem(menu);
        QVERIFY(item);
        item->trigger();
        menu->close();
        break;
    }
    case MiddleButton:
        // The middle button pastes from the selection clipboard, not from the main one.
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(e.surface, Qt::MiddleButton, {}, end);
        break;
    case Drop: {
        QMimeData mime;
        mime.setText(text);
        // The enter and move events come before the drop, so the surface has been entered by a
        // drag when the drop arrives.
        QDragEnterEvent dragged(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.surface, &dragged);
        QDragMoveEvent moved(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.surface, &moved);
        QDropEvent drop(QPointF(end), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.surface, &drop);
        break;
    }
    case InputMethod: {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(e.receiver, &composed);
        break;
    }
    }
}

// Builds one row per kind and path, named "kind, path", with the text sent, the text expected
// afterwards and the exact notices expected.
void tst_TextEntryGuard::everyKindTakesTextByTheRuleOnEveryPath_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("path");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("notices");

    const QString kinds[] = {QStringLiteral("line edit"), QStringLiteral("editable list"), QStringLiteral("memo"),
                             QStringLiteral("digit-only box"), QStringLiteral("long-list editor")};
    const QString paths[] = {QStringLiteral("keys"),         QStringLiteral("Ctrl+V"),
                             QStringLiteral("Shift+Insert"), QStringLiteral("menu key"),
                             QStringLiteral("right click"),  QStringLiteral("middle button"),
                             QStringLiteral("drop"),         QStringLiteral("input method"),
                             QStringLiteral("undo"),         QStringLiteral("redo")};
    // A column with a character GBK lacks and a control character; a key that brings both.
    const QString column = QStringLiteral("12🎯\r\n3\u00074\r\n");
    // The key carries a control character (\x01) and the refused emoji; only "5" should be taken.
    const QString key = QStringLiteral("5\x01🎯");
    // A column the Digits kind can take; its Undo and Redo rows use it, because the full column
    // would be refused and leave nothing to undo.
    const QString digits = QStringLiteral("12🎯\r\n");
    // Builds the single expected notice for a text from which the emoji, and any given control
    // characters, were left out.
    const auto leftOut = [](const QString& field, const QString& controls) {
        TypedText::Entered e;
        e.refused = QStringLiteral("🎯");
        e.controls = controls;
        return QStringList{TypedText::leftOutMessage(field, e)};
    };
    for (int kind = LineEdit; kind <= Long; ++kind) {
        // Must match the field names editor() gives each kind, or the expected notices will not
        // compare equal.
        const QString field = kind == LineEdit ? QStringLiteral("红球分布的自定排列")
                              : kind == List   ? QStringLiteral("走势曲线图的期数")
                              : kind == Memo   ? QStringLiteral("开奖号码导入/导出的文字")
                              : kind == Long   ? QStringLiteral("过滤条件[余数模式]")
                                               : QStringLiteral("冷热分析中热号的期数");
        for (int path = Keys; path <= Redo; ++path) {
            const QString row = kinds[kind] + QStringLiteral(", ") + paths[path];
            const auto add = [&](const QString& incoming, const QString& shown, const QStringList& notices) {
                QTest::newRow(qPrintable(row)) << kind << path << incoming << shown << notices;
            };
            // Each editor holds "7" typed before.
            if (path == Keys) {
                add(key, kind == Digits ? QStringLiteral("75") : QStringLiteral("7 5"),
                    leftOut(field, QStringLiteral("\x01")));
            } else if (path == Undo) {
                // After the undo the held text is back, yet the notice from the paste still
                // stands.
                add(kind == Digits ? digits : column, kind == Digits ? QStringLiteral("7") : QStringLiteral("7 "),
                    leftOut(field, kind == Digits ? QString() : QStringLiteral("\x07")));
            } else if (kind == Digits && path == Redo) {
                add(digits, QStringLiteral("712"), leftOut(field, QString()));
            } else if (kind == Digits) {
                // A blank between two values is no digit: none of it is taken, and the notice says so.
                add(column, QStringLiteral("7"), {TypedText::NotTakenText.arg(field, QStringLiteral("12🎯 34"))});
            } else {
                add(column, kind == Memo ? QStringLiteral("7 12\n34\n") : QStringLiteral("7 12 34"),
                    leftOut(field, QStringLiteral("\x07")));
            }
        }
    }
}

// The rule holds on every path a user's text takes into every kind of editor, sent where Qt sends it (an
// editable list takes keys, input-method text and the menu key itself); undo and redo step over what entered as
// a line edit does; and the editor's listeners only ever hear what it shows.
void tst_TextEntryGuard::everyKindTakesTextByTheRuleOnEveryPath()
{
    QFETCH(int, kind);
    QFETCH(int, path);
    QFETCH(QString, incoming);
    QFETCH(QString, shown);
    QFETCH(QStringList, notices);
    Editor e = editor(Kind(kind));
    // The Digits kind is given "7" alone, because its validator would refuse the blank.
    QTest::keyClicks(e.receiver, kind == Digits ? QStringLiteral("7") : QStringLiteral("7 "));
    const QString before = e.shown();
    QCOMPARE(before, kind == Digits ? QStringLiteral("7") : QStringLiteral("7 "));
    // The middle button pastes only where the system has a selection (X11, not the test's own platform).
    if (path == MiddleButton && !QGuiApplication::clipboard()->supportsSelection()) {
        shown = before;
        notices.clear();
    }

    enter(e, Path(path), incoming);
    QCOMPARE(e.shown(), shown);
    // Exactly the expected notices and no more: these paths reach no limit, so the status line
    // stays empty.
    QCOMPARE(m_dialogs.messageTexts(), notices);
    QVERIFY(m_status.isEmpty());
    // Anything the editor reported, including the intermediate texts of undo and redo, must
    // already satisfy the rule.
    for (const QString& text : std::as_const(e.heard))
        QVERIFY2(!TypedText::needsTurning(text, e.rule), qPrintable(text));
    QCOMPARE(e.heard.last(), e.shown());
}

void tst_TextEntryGuard::programSetTextKeepsItsCharactersWhileTheUserTypes_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("line edit") << int(LineEdit);
    QTest::newRow("editable list") << int(List);
    QTest::newRow("memo") << int(Memo);
    QTest::newRow("long-list editor") << int(Long);
}

// A file's broken byte (U+FFFD) stays in view while the user types or pastes around it: only what the user
// enters is taken by the rule, and nothing is said of the character the program set.
void tst_TextEntryGuard::programSetTextKeepsItsCharactersWhileTheUserTypes()
{
    QFETCH(int, kind);
    Editor e = editor(Kind(kind));
    const QString broken = QStringLiteral("1\uFFFD2");
    if (auto* box = qobject_cast<QComboBox*>(e.widget.get()))
        box->setEditText(broken);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(e.widget.get()))
        memo->setPlainText(broken);
    else if (auto* longEdit = qobject_cast<LongLineEdit*>(e.widget.get()))
        longEdit->setText(broken);
    else
        static_cast<QLineEdit*>(e.widget.get())->setText(broken);
    // A memo needs Ctrl+End to reach the end of the whole text rather than the end of a line.
    QTest::keyClick(e.receiver, Qt::Key_End, kind == Memo ? Qt::ControlModifier : Qt::NoModifier);
    QTest::keyClicks(e.receiver, QStringLiteral("3"));
    QCOMPARE(e.shown(), QStringLiteral("1\uFFFD23"));
    paste(e.receiver, QStringLiteral("4🎯"));
    // Same reason as in keys(): the Control held for the paste would otherwise stay set and alter
    // the following keys.
    QTest::keyRelease(e.receiver, Qt::Key_Control);
    QCOMPARE(e.shown(), QStringLiteral("1\uFFFD234"));
    // Only the emoji the user pasted is named; the U+FFFD the program set is neither refused nor
    // mentioned.
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{TypedText::RefusedText.arg(e.field, QStringLiteral("U+1F3AF（🎯）"))});
    QCOMPARE(e.heard.last(), e.shown());
    // It leaves when the user deletes it.
    QTest::keyClick(e.receiver, Qt::Key_Home, kind == Memo ? Qt::ControlModifier : Qt::NoModifier);
    QTest::keyClick(e.receiver, Qt::Key_Right);
    QTest::keyClick(e.receiver, Qt::Key_Delete);
    QCOMPARE(e.shown(), QStringLiteral("1234"));
    QCOMPARE(e.heard.last(), e.shown());
}

void tst_TextEntryGuard::fieldThatHoldsNoMoreKeepsItOnEveryPath_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("path"); // -1: the program sets the text
    const char* paths[] = {"keys",          "Ctrl+V", "Shift+Insert", "menu key", "right click",
                           "middle button", "drop",   "input method", "undo",     "redo"};
    for (const bool list : {false, true}) {
        const char* kind = list ? "editable list" : "line edit";
        // Each kind also gets a row in which the program sets the text.
        QTest::addRow("%s, set by the program", kind) << list << -1;
        for (int path = Keys; path <= Redo; ++path) {
            // The middle button pastes only where the system has a selection (X11, not the test's own platform).
            if (path != MiddleButton)
                QTest::addRow("%s, %s", kind, paths[path]) << list << path;
        }
    }
}

// A name of 20 bytes holding "方案" (4): a text of 23 bytes enters by no path, with the note on the status line,
// and an undo or redo after it never brings more; set by the program, it keeps the 20 bytes it begins with.
void tst_TextEntryGuard::fieldThatHoldsNoMoreKeepsItOnEveryPath()
{
    QFETCH(bool, list);
    QFETCH(int, path);
    Editor e;
    // Per the comment above, a 20-byte name limit; "方案" counts 2 GBK bytes per character, 4 in
    // all.
    e.rule = FieldLimits::name();
    e.field = QStringLiteral("区间方案名称");
    QLineEdit* line = nullptr;
    const auto status = [this](const QString& note) { m_status << note; };
    if (list) {
        auto* box = new QComboBox;
        box->setEditable(true);
        box->addItems({QStringLiteral("五行分析"), QStringLiteral("方案")});
        box->setEditText(QString());
        e.widget.reset(box);
        e.receiver = box;
        e.surface = line = box->lineEdit();
        TextEntryGuard::guard(box, e.field, e.rule, m_dialogs, status);
    } else {
        line = new QLineEdit;
        e.widget.reset(line);
        e.receiver = e.surface = line;
        TextEntryGuard::guard(line, e.field, e.rule, m_dialogs, status);
    }
    e.widget->resize(200, e.widget->sizeHint().height());
    e.widget->show();
    e.widget->activateWindow();
    e.receiver->setFocus();
    // Guarding sets the line edit's maxLength to the byte limit.
    QCOMPARE(line->maxLength(), int(FieldLimits::NameBytes));
    QTest::sendKeyEvent(QTest::Press, e.receiver, Qt::Key_unknown, QStringLiteral("方案"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, e.receiver, Qt::Key_unknown, QStringLiteral("方案"), Qt::NoModifier);
    QCOMPARE(e.shown(), QStringLiteral("方案"));
    // Ten characters of 2 bytes plus three of 1 byte make 23 bytes, more than the 16 still free,
    // so no path can take it.
    const QString past = QStringLiteral("一二三四五六七八九十ABC");
    if (path < 0) {
        // Set by the program, the text is cut to "方案" plus eight characters, 20 bytes in all,
        // without a status note.
        line->setText(QStringLiteral("方案") + past);
        QCOMPARE(e.shown(), QStringLiteral("方案一二三四五六七八"));
        QVERIFY(m_status.isEmpty());
        return;
    }
    enter(e, Path(path), past);
    // After an undo or redo the exact text is not compared, only its byte count.
    if (path != Undo && path != Redo)
        QCOMPARE(e.shown(), QStringLiteral("方案"));
    QVERIFY(TypedText::gbkBytes(e.shown()) <= FieldLimits::NameBytes);
    // A single status note on each path, naming the field and the limit; no dialog box is raised.
    QCOMPARE(m_status, QStringList{TypedText::CutText.arg(e.field).arg(FieldLimits::NameBytes)});
    QVERIFY(m_dialogs.messages().isEmpty());
}

TAVRIN_TEST_MAIN(tst_TextEntryGuard)

void tst_TextEntryGuard::numberBoxTakesOnlyNumbersOfItsRange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("path");
    QTest::addColumn<qint64>("least");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("notice");
    // The largest 32-bit signed integer, which is the top of every range used here.
    constexpr qint64 Most = 2147483647;
    const QString count = QStringLiteral("冷热分析中热号的期数");
    const QString bound = QStringLiteral("过滤条件[余数模式]");
    const QString list = QStringLiteral("走势曲线图的期数");
    const auto refused = [](const QString& field, qint64 least, const QString& text) {
        return TypedText::numberNotTakenMessage(field, {least, 2147483647}, text);
    };
    const std::pair<int, const char*> paths[] = {
        {Keys, "keys"}, {CtrlV, "Ctrl+V"}, {Drop, "drop"}, {InputMethod, "input method"}};
    for (const auto& entry : paths) {
        const int path = entry.first;
        const char* const pathName = entry.second;
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(pathName))));
        };
        // "214748364" followed by "7" makes exactly 2147483647, the top of the range, so it is
        // taken without a notice.
        row("count at its most") << int(Digits) << path << qint64(0) << "214748364"
                                 << "7" << "2147483647" << QString();
        // "0" would make 21474836470, above the top, so the text stays as it was and the notice
        // quotes the number that would have resulted.
        row("count past its most") << int(Digits) << path << qint64(0) << "2147483647"
                                   << "0" << "2147483647" << refused(count, 0, "21474836470");
        row("count of 40 digits") << int(Digits) << path << qint64(0) << ""
                                  << QString(40, u'9') << "" << refused(count, 0, QString(40, u'9'));
        // The least is -2147483648; adding "9" would make -2147483649, below it.
        row("signed bound below its least") << int(Long) << path << -Most - 1 << "-214748364"
                                            << "9" << "-214748364" << refused(bound, -Most - 1, "-2147483649");
        // A lone minus sign is taken where the range allows negatives, but refused in a list whose
        // least is 0.
        row("signed bound, a minus sign") << int(Long) << path << -Most - 1 << "" << "-" << "-" << QString();
        row("signed bound, a letter") << int(Long) << path << -Most - 1 << "-1"
                                      << "x" << "-1" << refused(bound, -Most - 1, "-1x");
        row("count in a list, a minus sign") << int(List) << path << qint64(0) << "" << "-" << ""
                                             << refused(list, 0, "-");
        row("count in a list, digits") << int(List) << path << qint64(0) << "1" << "23" << "123" << QString();
        // What the program set (a file's text) stays editable: the load has named it.
        row("program-set text") << int(Long) << path << -Most - 1 << "1e3" << "4" << "1e34" << QString();
    }
}

// A box of one number takes what keeps it a number of its range, on every path a text comes, and names the field
// and the range of what would leave it: a count of 40 digits is refused as it is typed.
void tst_TextEntryGuard::numberBoxTakesOnlyNumbersOfItsRange()
{
    // The number box keeps what it held whenever what it would hold is not a number of its range.
    QFETCH(int, kind);
    QFETCH(int, path);
    QFETCH(qint64, least);
    QFETCH(QString, held);
    QFETCH(QString, incoming);
    QFETCH(QString, shown);
    QFETCH(QString, notice);
    // Builds a one-number editor whose range runs from the row's least to the 32-bit maximum.
    Editor e = editor(Kind(kind), TypedText::NumberRange{least, 2147483647});
    if (auto* box = qobject_cast<QComboBox*>(e.widget.get()))
        box->setEditText(held);
    else if (auto* longEdit = qobject_cast<LongLineEdit*>(e.widget.get()))
        longEdit->setText(held);
    else
        static_cast<QLineEdit*>(e.widget.get())->setText(held);
    enter(e, Path(path), incoming);
    QCOMPARE(e.shown(), shown);
    // A typed key's refusal stands on the status line; a text that came whole is refused by a notice box.
    const QStringList notices = notice.isEmpty() ? QStringList() : QStringList{notice};
    // The same refusal goes to the dialog service on the other paths and to m_status for keys,
    // never to both.
    QCOMPARE(m_dialogs.messageTexts(), Path(path) == Keys ? QStringList() : notices);
    QCOMPARE(m_status, Path(path) == Keys ? notices : QStringList());
}

// Without a status line, a run of keys past the range brings one notice box; a key that changes the text begins
// another run.
void tst_TextEntryGuard::numberBoxWithoutStatusLineShowsOneBoxForATyping()
{
    QLineEdit edit;
    TypedText::Rule rule;
    rule.number = TypedText::NumberRange{0, 2147483647};
    const QString field = QStringLiteral("冷热分析中热号的期数");
    // No status callback is given, so a typed refusal has to go to a notice box.
    TextEntryGuard::guard(&edit, field, rule, m_dialogs);
    edit.show();
    edit.setFocus();
    // Forty keys: the first nine make 987654321; the "0" would make 9876543210, above the top, and
    // from there every key is refused, yet only one box appears for the whole run.
    QTest::keyClicks(&edit, QString("9876543210").repeated(4));
    QCOMPARE(edit.text(), QStringLiteral("987654321"));
    const QString refused = TypedText::numberNotTakenMessage(field, *rule.number, u"9876543210");
    QCOMPARE(m_dialogs.messageTexts(), QStringList{refused});
    // Backspace leaves "98765432" and the first "9" makes "987654329"; the next "9" would make
    // 9876543299, which starts a new run and a second box, and the two after it add none.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("9999"));
    QCOMPARE(edit.text(), QStringLiteral("987654329"));
    QCOMPARE(m_dialogs.messageTexts(),
             (QStringList{refused, TypedText::numberNotTakenMessage(field, *rule.number, u"9876543299")}));
}

#include "tst_TextEntryGuard.moc"
