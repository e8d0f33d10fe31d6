/*
 * Checks that FakeDialogService records every message and every file or color request with its
 * arguments. It answers from queues filled ahead of time, and when a queue is empty it falls back
 * to a default answer chosen among the offered buttons. It also checks that AskingWindow scopes
 * redirect the parent of each dialog, nesting and unwinding as they are created and destroyed.
 * Every test builds its own service, so queues and records start empty.
 */
#include "tests/support/FakeDialogService.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_FakeDialogService : public QObject
{
    Q_OBJECT

private slots:
    void recordsEveryMessage()
    {
        FakeDialogService dialogs;
        dialogs.message(nullptr, QStringLiteral("Tavrin"), QStringLiteral("退出确认"), DialogService::Icon::Question,
                        DialogService::Yes | DialogService::No | DialogService::Cancel);
        dialogs.message(nullptr, QStringLiteral("提示"), QStringLiteral("b"), DialogService::Icon::Warning);
        QCOMPARE(dialogs.messages().size(), 2);
        const FakeDialogService::Message first = dialogs.messages().first();
        QCOMPARE(first.caption, QStringLiteral("Tavrin"));
        QCOMPARE(first.text, QStringLiteral("退出确认"));
        QCOMPARE(first.icon, DialogService::Icon::Question);
        QCOMPARE(first.buttons, DialogService::Yes | DialogService::No | DialogService::Cancel);
        QCOMPARE(dialogs.lastMessage().caption, QStringLiteral("提示"));
        // The second message named no buttons and is recorded with Ok alone.
        QCOMPARE(dialogs.lastMessage().buttons, int(DialogService::Ok));
        // messageTexts keeps the order in which the messages were made.
        QCOMPARE(dialogs.messageTexts(), QStringList({QStringLiteral("退出确认"), QStringLiteral("b")}));
        dialogs.clear();
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Inside a scope every dialog goes to the asking window; scopes nest and one without a window keeps the
    // window around it.
    void askingWindowScopes()
    {
        FakeDialogService dialogs;
        // Three distinct addresses stand for windows: the service only hands them on.
        int places[3] = {};
        auto* main = reinterpret_cast<QWidget*>(&places[0]);
        auto* asking = reinterpret_cast<QWidget*>(&places[1]);
        auto* inner = reinterpret_cast<QWidget*>(&places[2]);
        // With no scope open, the parent passed in is the one returned.
        QCOMPARE(dialogs.dialogParent(main), main);
        {
            const DialogService::AskingWindow scope(dialogs, asking);
            dialogs.message(main, "c", "1", DialogService::Icon::None);
            dialogs.openFileName(nullptr, {}, {}, {});
            {
                // A scope with a null window leaves the asking window in force, and the nested one
                // after it overrides both until it is destroyed.
                const DialogService::AskingWindow none(dialogs, nullptr);
                QCOMPARE(dialogs.dialogParent(main), asking);
                const DialogService::AskingWindow nested(dialogs, inner);
                QCOMPARE(dialogs.dialogParent(main), inner);
            }
            // Both inner scopes have ended here, nested first as the later declared, and the outer
            // asking window governs again, even for a null parent.
            QCOMPARE(dialogs.dialogParent(nullptr), asking);
        }
        // Outside every scope the parent given is kept, so this save request records main.
        dialogs.saveFileName(main, {}, {}, {});
        // The message was made inside the scope with main as its parent, yet it was recorded under
        // asking.
        QCOMPARE(dialogs.lastMessage().parent, asking);
        QCOMPARE(dialogs.fileRequests().at(0).parent, asking);
        QCOMPARE(dialogs.fileRequests().at(1).parent, main);
    }

    void scriptedAnswersComeFirst()
    {
        FakeDialogService dialogs;
        dialogs.enqueueAnswer(DialogService::No);
        dialogs.enqueueAnswer(DialogService::Cancel);
        const int yesNoCancel = DialogService::Yes | DialogService::No | DialogService::Cancel;
        QCOMPARE(dialogs.message(nullptr, "c", "1", DialogService::Icon::Question, yesNoCancel), DialogService::No);
        // Queued answers are used first in, first out; one remains after the first message.
        QCOMPARE(dialogs.pendingAnswers(), 1);
        QCOMPARE(dialogs.message(nullptr, "c", "2", DialogService::Icon::Question, yesNoCancel), DialogService::Cancel);
        // With the queue empty the answer falls back to Yes, the first offered button.
        QCOMPARE(dialogs.message(nullptr, "c", "3", DialogService::Icon::Question, yesNoCancel), DialogService::Yes);
    }

    void defaultAnswer_data()
    {
        QTest::addColumn<int>("defaultAnswer");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok offered") << int(DialogService::Ok) << int(DialogService::Ok | DialogService::Cancel)
                                    << int(DialogService::Ok);
        // When the default is not among the buttons, the first offered one is returned, Yes ahead
        // of No.
        QTest::newRow("ok not offered: first of yes/no")
            << int(DialogService::Ok) << int(DialogService::Yes | DialogService::No) << int(DialogService::Yes);
        QTest::newRow("no offered") << int(DialogService::No) << int(DialogService::Yes | DialogService::No)
                                    << int(DialogService::No);
        QTest::newRow("cancel not offered") << int(DialogService::Cancel) << int(DialogService::Yes | DialogService::No)
                                            << int(DialogService::Yes);
        QTest::newRow("no buttons means ok") << int(DialogService::Yes) << int(DialogService::NoButton)
                                             << int(DialogService::Ok);
        // Of YesToAll, All, NoToAll and No, plain No wins: a to-all button is only taken when
        // nothing else is offered.
        QTest::newRow("to-all buttons come last") << int(DialogService::Ok)
                                                  << int(DialogService::YesToAll | DialogService::All |
                                                         DialogService::NoToAll | DialogService::No)
                                                  << int(DialogService::No);
        // Among the to-all buttons alone, All is taken ahead of YesToAll and NoToAll.
        QTest::newRow("all before the others to all") << int(DialogService::Ok)
                                                      << int(DialogService::YesToAll | DialogService::All |
                                                             DialogService::NoToAll)
                                                      << int(DialogService::All);
    }
    void defaultAnswer()
    {
        QFETCH(int, defaultAnswer);
        QFETCH(int, buttons);
        QFETCH(int, answer);
        FakeDialogService dialogs;
        dialogs.setDefaultAnswer(DialogService::Button(defaultAnswer));
        QCOMPARE(int(dialogs.message(nullptr, "c", "t", DialogService::Icon::None, buttons)), answer);
    }

    void scriptedFileNames()
    {
        FakeDialogService dialogs;
        dialogs.enqueueOpenFileName(QStringLiteral("/tmp/a.txt"));
        dialogs.enqueueSaveFileName(QStringLiteral("/tmp/b.txt"));
        // Open and save answers sit in separate queues, so the save gets b although a was queued
        // first.
        QCOMPARE(dialogs.saveFileName(nullptr, "保存", "/tmp", "文本文件|*.txt"), QStringLiteral("/tmp/b.txt"));
        QCOMPARE(dialogs.openFileName(nullptr, "打开", "/d", "f"), QStringLiteral("/tmp/a.txt"));
        QCOMPARE(dialogs.openFileName(nullptr, "打开", "/d", "f"), QString()); // nothing queued: cancelled
        // All three calls are recorded, the cancelled one included, in the order they were made.
        QCOMPARE(dialogs.fileRequests().size(), 3);
        QVERIFY(dialogs.fileRequests().at(0).save);
        QCOMPARE(dialogs.fileRequests().at(0).caption, QStringLiteral("保存"));
        QCOMPARE(dialogs.fileRequests().at(0).dir, QStringLiteral("/tmp"));
        QCOMPARE(dialogs.fileRequests().at(0).filter, QStringLiteral("文本文件|*.txt"));
        QVERIFY(!dialogs.fileRequests().at(1).save);
    }

    void scriptedSaveFilter()
    {
        FakeDialogService dialogs;
        // The 1 is the filter index that this scripted answer hands back through the pointer.
        dialogs.enqueueSaveFileName(QStringLiteral("/tmp/a"), 1);
        dialogs.enqueueSaveFileName(QStringLiteral("/tmp/b"));
        int filter = 0;
        QCOMPARE(dialogs.saveFileName(nullptr, "c", "/tmp", "a|*.a|b|*.b", &filter), QStringLiteral("/tmp/a"));
        QCOMPARE(filter, 1);
        // The request records the filter index as passed in, 0, not the one the answer set.
        QCOMPARE(dialogs.fileRequests().at(0).selectedFilter, 0);
        QCOMPARE(dialogs.saveFileName(nullptr, "c", "/tmp", "a|*.a|b|*.b", &filter), QStringLiteral("/tmp/b"));
        QCOMPARE(filter, 1); // kept: the user left the preset entry
        filter = 0;
        // An empty queue reads as a cancel: the name is empty and the filter index is not written.
        QCOMPARE(dialogs.saveFileName(nullptr, "c", "/tmp", "a|*.a|b|*.b", &filter), QString());
        QCOMPARE(filter, 0);
        QCOMPARE(dialogs.fileRequests().size(), 3);
    }

    void scriptedColors()
    {
        FakeDialogService dialogs;
        dialogs.enqueueColor(0x00FF00);
        // -1 queues a cancel: chooseColor returns false and leaves the color as it was.
        dialogs.enqueueColor(-1);
        int color = 0x123456;
        QVERIFY(dialogs.chooseColor(nullptr, color));
        QCOMPARE(color, 0x00FF00);
        QVERIFY(!dialogs.chooseColor(nullptr, color)); // cancelled
        QVERIFY(!dialogs.chooseColor(nullptr, color)); // nothing queued: cancelled
        QCOMPARE(color, 0x00FF00);
        // Each call counts as a request, cancelled or not.
        QCOMPARE(dialogs.colorRequests(), 3);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_FakeDialogService)
#include "tst_FakeDialogService.moc"
