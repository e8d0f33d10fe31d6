/*
 * Drives the red-ball count window through the main window's popup action, against the bet page's
 * list or a text file. Counts appear in two grids: ExtStringGrid1 in number order and
 * ExtStringGrid2 sorted by count. The folder, the fake dialogs and the main window are built once
 * and shared. Each test clears the recorded messages first and closes its count windows
 * afterwards.
 */
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/RedBallCount.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class tst_RedBallCount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyListChoosesTheFile();
    void oneBetCountsAndSort();
    void fileCountsAndCopy();

private:
    TRedBallCountFrm* openCounts();
    // Delivers pending deferred deletions, so closed windows are gone before the next lookup.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    template <typename T> T* in(QObject* w, const char* name) { return control<T>(w, QString::fromLatin1(name)); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_RedBallCount::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}});
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_RedBallCount::init()
{
    // Recorded messages are cleared so each test sees only its own dialogs.
    m_dialogs.clear();
}

void tst_RedBallCount::cleanup()
{
    // Every count window left open is closed, then settle() removes the deleted ones.
    for (TRedBallCountFrm* frm : m_frm->findChildren<TRedBallCountFrm*>())
        frm->close();
    settle();
}

TRedBallCountFrm* tst_RedBallCount::openCounts()
{
    in<QAction>(m_frm.get(), "PopM_RBCount")->trigger();
    // Returns null if the action opened no window.
    return m_frm->findChild<TRedBallCountFrm*>(QStringLiteral("RedBallCountFrm"));
}

void tst_RedBallCount::emptyListChoosesTheFile()
{
    betPage()->setBetList(BetList());
    TRedBallCountFrm* frm = openCounts();
    QVERIFY(frm);
    QVERIFY(frm->isVisible());
    // Unlike the replace window, this one is not modal. With an empty list the list source is
    // disabled, so the file is the only target left.
    QCOMPARE(frm->windowModality(), Qt::NonModal);
    QVERIFY(!in<QRadioButton>(frm, "RadioButton1")->isEnabled());
    QVERIFY(in<QRadioButton>(frm, "RadioButton2")->isChecked());
    QVERIFY(in<QLineEdit>(frm, "Edit1")->isEnabled());
    QVERIFY(in<QPushButton>(frm, "BitBtn1")->isEnabled());
    // No file named: refused.
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提醒"));
    // After the refusal the count grid is still blank.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("统计目标无效，请重新选择！"));
    QCOMPARE(in<ExtStringGrid>(frm, "ExtStringGrid1")->cells(1, 1), QString());
}

void tst_RedBallCount::oneBetCountsAndSort()
{
    std::vector<Bet> one(1);
    for (int i = 0; i < 6; ++i)
        one[0].reds[std::size_t(i)] = std::uint8_t(i + 1);
    // Blue 7 alongside reds 1 to 6: byCount later shows 7 with count 0, so the blue is not counted
    // as a red.
    one[0].blue = 7;
    betPage()->setBetList(BetList(std::move(one)));
    TRedBallCountFrm* frm = openCounts();
    QVERIFY(frm);
    QVERIFY(in<QRadioButton>(frm, "RadioButton1")->isChecked());
    QVERIFY(!in<QLineEdit>(frm, "Edit1")->isEnabled());
    in<QPushButton>(frm, "BitBtn2")->click();
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(m_frm->statusText(), QStringLiteral("统计完成！"));
    auto* byNumber = in<ExtStringGrid>(frm, "ExtStringGrid1");
    auto* byCount = in<ExtStringGrid>(frm, "ExtStringGrid2");
    QCOMPARE(byNumber->cells(0, 0), QStringLiteral("号码"));
    QCOMPARE(byNumber->cells(1, 0), QStringLiteral("次数"));
    // Row r: positions r, r + 11, r + 22.
    QCOMPARE(byNumber->cells(0, 1), QStringLiteral("1"));
    QCOMPARE(byNumber->cells(1, 1), QStringLiteral("1"));
    QCOMPARE(byNumber->cells(3, 1), QStringLiteral("12"));
    QCOMPARE(byNumber->cells(4, 1), QStringLiteral("0"));
    QCOMPARE(byNumber->cells(6, 11), QStringLiteral("33"));
    // Sorted: 1 … 6 with 1 first, then 7 … 33 with 0.
    for (int r = 1; r <= 11; ++r) {
        QCOMPARE(byCount->cells(0, r), QString::number(r));
        QCOMPARE(byCount->cells(1, r), QString::number(r <= 6 ? 1 : 0));
        QCOMPARE(byCount->cells(3, r), QString::number(r + 11));
        QCOMPARE(byCount->cells(6, r), QString::number(r + 22));
    }
    // A click on a title selects its column; Ctrl+C copies it, one cell a line.
    emit byCount->fixedCellClicked(1, 0);
    QTest::keyClick(byCount, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0"));
}

void tst_RedBallCount::fileCountsAndCopy()
{
    const QString path = m_dir->filePath(QStringLiteral("counts.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file has a full bet, plain text, a bet with no blue and a line of three numbers. Nine is
    // counted once, so the bet without a blue counts. The three-number line does not, since
    // otherwise 3 would reach 3 and 1 and 2 would appear.
    f.write("03-04-05-06-07-08+01\r\nnot a bet\r\n03-04-05-06-07-09\r\n01-02-03\r\n");
    f.close();
    betPage()->setBetList(BetList());
    TRedBallCountFrm* frm = openCounts();
    QVERIFY(frm);
    // The fake dialog returns this path when BitBtn1 asks for a file, and the window puts it in
    // Edit1.
    m_dialogs.enqueueOpenFileName(path);
    in<QPushButton>(frm, "BitBtn1")->click();
    QCOMPARE(in<QLineEdit>(frm, "Edit1")->text(), path);
    in<QPushButton>(frm, "BitBtn2")->click();
    QVERIFY(m_dialogs.messages().isEmpty());
    auto* byCount = in<ExtStringGrid>(frm, "ExtStringGrid2");
    // 3 … 7 twice, then 8 and 9 once, the rest none.
    const QStringList numbers{"3", "4", "5", "6", "7", "8", "9"};
    const QStringList counts{"2", "2", "2", "2", "2", "1", "1"};
    for (int r = 1; r <= 7; ++r) {
        QCOMPARE(byCount->cells(0, r), numbers[r - 1]);
        QCOMPARE(byCount->cells(1, r), counts[r - 1]);
    }
    // The row after the seven counted numbers starts the zero counts.
    QCOMPARE(byCount->cells(1, 8), QStringLiteral("0"));
}

TAVRIN_TEST_MAIN(tst_RedBallCount)
#include "tst_RedBallCount.moc"
