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
#include <QtTest>

#include <memory>

class tst_TextEntryGuard : public QObject
{
    Q_OBJECT

private:
    FakeDialogService m_dialogs;
    QStringList m_status;

    static TypedText::Rule listRule(qsizetype maxLength = 0)
    {
        TypedText::Rule rule;
        rule.separator = QStringLiteral(",");
        rule.maxBytes = maxLength;
        return rule;
    }
    std::unique_ptr<QLineEdit> guardedList(qsizetype maxLength = 0)
    {
        auto edit = std::make_unique<QLineEdit>();
        TextEntryGuard::guard(edit.get(), QStringLiteral("过滤条件[余数模式]"), listRule(maxLength), m_dialogs,
                              [this](const QString& note) { m_status << note; });
        edit->show();
        return edit;
    }
    static void paste(QWidget* w, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(w, QKeySequence::Paste);
    }

private slots:
    void init()
    {
        m_dialogs.clear();
        m_status.clear();
    }

    void pastedColumnBecomesAListAndUndoesInOneStep()
    {
        auto edit = guardedList();
        QTest::keyClicks(edit.get(), QStringLiteral("9,"));
        paste(edit.get(), QStringLiteral("110222\r\n000101\r\n"));
        QTest::keyClicks(edit.get(), QStringLiteral(",7"));
        QCOMPARE(edit->text(), QStringLiteral("9,110222,000101,7"));
        QVERIFY(m_dialogs.messages().isEmpty());
        edit->undo();
        QCOMPARE(edit->text(), QStringLiteral("9,110222,000101"));
        edit->undo();
        QCOMPARE(edit->text(), QStringLiteral("9,"));
        edit->redo();
        QCOMPARE(edit->text(), QStringLiteral("9,110222,000101"));
    }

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
        QMimeData mime;
        mime.setText(QStringLiteral("1\n2🎯\n"));
        // A drop reaches an editor that a drag has entered.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.get(), &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.get(), &drop);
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
        menu->close();
        QCOMPARE(edit->text(), QStringLiteral("3,4"));
    }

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
        QCOMPARE(edit->text(), QStringLiteral("1,22,333,5"));
        QTest::keyClicks(edit.get(), QStringLiteral("6"));
        QCOMPARE(edit->text(), QStringLiteral("1,22,333,5"));
        QCOMPARE(m_status.size(), 2);
        // A longer text the program sets (an earlier version's file) stays whole.
        edit->setText(QStringLiteral("1,2,3,4,5,6,7,8"));
        QCOMPARE(edit->text(), QStringLiteral("1,2,3,4,5,6,7,8"));
    }

    void programSetTextKeepsItsCharactersButNotItsLineBreaks()
    {
        auto edit = guardedList();
        edit->setText(QStringLiteral("1\uFFFD2\r\n3"));
        QCOMPARE(edit->text(), QStringLiteral("1\uFFFD2,3"));
        QVERIFY(m_dialogs.messages().isEmpty());
    }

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
        edit.redo();

        // Typed, composed, dropped, pasted from the menu.
        QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QStringLiteral("🎯"), Qt::NoModifier);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral(",3🎯"));
        QApplication::sendEvent(&edit, &composed);
        QCOMPARE(edit.text(), QStringLiteral("9,11,22,3"));
        QCOMPARE(m_dialogs.messages().size(), 3);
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
        menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
        menu->close();
        QCOMPARE(edit.text(), QStringLiteral("4,56,7"));

        // The limit cuts where a value ends and says so; a program-set text keeps its length, not its breaks.
        paste(&edit, QStringLiteral(",88,999"));
        QCOMPARE(edit.text(), QStringLiteral("4,56,7,88,"));
        QCOMPARE(m_status.size(), 1);
        edit.setText(QStringLiteral("1\r\n2,3,4,5,6,7,8,9"));
        QCOMPARE(edit.text(), QStringLiteral("1,2,3,4,5,6,7,8,9"));
    }
};

TAVRIN_TEST_MAIN(tst_TextEntryGuard)
#include "tst_TextEntryGuard.moc"
