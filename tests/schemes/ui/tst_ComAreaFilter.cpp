#include "betting/ui/BetFilterPage.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/main.h"
#include "platform/Gbk.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/TComAreaFilterThread.h"
#include "schemes/ui/ComAreaFilter.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QtTest>

namespace {

std::vector<DrawRecord> draws()
{
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 13, 14, 15, 16, 17, 18, 3}};
}

Bet bet(int first)
{
    Bet b;
    for (int i = 0; i < 6; ++i)
        b.reds[std::size_t(i)] = std::uint8_t(first + i);
    b.blue = 1;
    return b;
}

// Bets k = 1..n: the reds k .. k+5.
BetList bets(int n)
{
    std::vector<Bet> list;
    for (int k = 1; k <= n; ++k)
        list.push_back(bet(k));
    return BetList(std::move(list));
}

// Tells a held worker that a warning has been shown.
class WarningDialogs : public FakeDialogService
{
public:
    QSemaphore warned;
    Button message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                   Buttons buttons = Ok) override
    {
        const Button b = FakeDialogService::message(parent, caption, text, icon, buttons);
        if (icon == Icon::Warning)
            warned.release();
        return b;
    }
};

} // namespace

class tst_ComAreaFilter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensFromTheListMenu();
    void addAndDelete();
    void filterRun_data();
    void filterRun();
    void undoAfterABatchRun();
    void timeOutWarnsWithItsCount();
    void checkRunKeepsTheList();
    void saveAndLoad();
    void closingDuringARunWaits();

private:
    template <typename T> T* ctl(const char* name) { return control<T>(m_window, QString::fromLatin1(name)); }
    void open(int betCount);
    void add(const QString& numbers, const QString& counts);
    QString gridStatus() { return ctl<PanelStatusBar>("StatusBar1")->panelText(0); }

    std::unique_ptr<TempAppDir> m_dir;
    WarningDialogs m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    BetFilterPage* m_page = nullptr;
    QPointer<TComAreaFilterFrm> m_window;
};

void tst_ComAreaFilter::init()
{
    m_dir = std::make_unique<TempAppDir>(draws());
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Ok);
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    m_page = page<BetFilterPage>(m_frm);
}

void tst_ComAreaFilter::cleanup()
{
    delete m_window.data();
    m_frm.reset();
    m_dir.reset();
}

void tst_ComAreaFilter::open(int betCount)
{
    m_page->setBetList(bets(betCount));
    m_page->ResetUndoHistory();
    control<QAction>(m_frm, QStringLiteral("PopM_ComArea"))->trigger();
    m_window = m_frm->findChild<TComAreaFilterFrm*>();
    QVERIFY(m_window);
}

void tst_ComAreaFilter::add(const QString& numbers, const QString& counts)
{
    ctl<QLineEdit>("ED_ComArea")->setText(numbers);
    ctl<QLineEdit>("ED_Count")->setText(counts);
    ctl<QPushButton>("Btn_add")->click();
}

void tst_ComAreaFilter::opensFromTheListMenu()
{
    open(3);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->windowModality(), Qt::WindowModal);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("批量号码组合过滤"));
    QCOMPARE(m_window->size(), QSize(477, 418));
    QCOMPARE(TComAreaFilterFrm::ComAreaFilterFrm, m_window.data());
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：0"));
    QVERIFY(!ctl<QLineEdit>("ed_minCanError")->isEnabled());
    ctl<QCheckBox>("ck_canerror")->setChecked(true);
    QVERIFY(ctl<QLineEdit>("ed_minCanError")->isEnabled());
    QVERIFY(ctl<QLineEdit>("ED_MaxCanerror")->isEnabled());
    QTest::keyClicks(ctl<QLineEdit>("ED_MaxCanerror"), QStringLiteral("1a-2"));
    QCOMPARE(ctl<QLineEdit>("ED_MaxCanerror")->text(), QStringLiteral("12"));
}

void tst_ComAreaFilter::addAndDelete()
{
    open(3);
    add(QStringLiteral(" "), QStringLiteral("1"));
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("号码列表为空！"));
    QCOMPARE(m_window->conditionCount(), 0);
    for (int k = 1; k <= 5; ++k)
        add(QStringLiteral(" %1 ").arg(k), QStringLiteral("1"));
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：5"));
    auto* grid = ctl<ExtStringGrid>("ESG_1");
    QCOMPARE(grid->cells(1, 1), QStringLiteral("1")); // trimmed
    grid->setCells(3, 4, QStringLiteral("50.00%"));
    grid->setGridSelection({0, 2, 3, 3});
    ctl<QPushButton>("Btn_delete")->click();
    QCOMPARE(m_window->conditionCount(), 3);
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(grid->cells(0, r), QString::number(r));
        QCOMPARE(grid->cells(3, r), QStringLiteral("?"));
    }
    QCOMPARE(grid->cells(1, 2), QStringLiteral("4"));

    m_window->setConditions({{QStringLiteral("1"), QStringLiteral("1")}});
    grid->setGridSelection({0, 1, 3, 1});
    ctl<QPushButton>("Btn_delete")->click();
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：0"));
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->cells(1, 1).isEmpty());
}

void tst_ComAreaFilter::filterRun_data()
{
    QTest::addColumn<QString>("counts");
    QTest::addColumn<int>("kept");
    QTest::newRow("nothing removed") << "0 1" << 5;
    QTest::newRow("all removed") << "x" << 0;
    QTest::newRow("some removed") << "0" << 4; // bet 1 holds red 1
}

void tst_ComAreaFilter::filterRun()
{
    QFETCH(QString, counts);
    QFETCH(int, kept);
    open(5);
    add(QStringLiteral("1"), counts);
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_page->betList().count(), qint64(kept));
    const bool undo = kept > 0 && kept < 5;
    QCOMPARE(control<QPushButton>(m_frm, QStringLiteral("Btn_UndoFilter"))->isEnabled(), undo);
    QCOMPARE(control<QPushButton>(m_frm, QStringLiteral("Btn_Filter"))->isEnabled(), kept > 0);
    QCOMPARE(control<QPushButton>(m_frm, QStringLiteral("Btn_Shrin"))->isEnabled(), kept > 0);
    QVERIFY(m_frm->statusText().endsWith(QStringLiteral("%1/5").arg(kept)));
    QByteArray killed;
    QVERIFY(Gbk::readBytes(m_dir->filePath(QStringLiteral("temp/Killed.txt")), killed));
    QCOMPARE(killed.count('\n'), 5 - kept);
    QVERIFY(m_window->isEnabled() && ctl<QPushButton>("Btn_filter")->isEnabled());
}

void tst_ComAreaFilter::undoAfterABatchRun()
{
    open(5);
    add(QStringLiteral("1"), QStringLiteral("0"));
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_page->betList().count(), qint64(4));
    // The point holds the new list and the removed bet; the one before it the list the run started from.
    const UndoHistory& undo = m_page->undoHistory();
    QCOMPARE(undo.pointCount(), 2);
    QCOMPARE(undo.betListAt(0).toText(), bets(5).toText());
    QCOMPARE(undo.betListAt(1).toText(), m_page->betList().toText());
    QCOMPARE(undo.killedBetsAt(1).toText(), QStringLiteral("01-02-03-04-05-06+01\n"));
}

void tst_ComAreaFilter::timeOutWarnsWithItsCount()
{
    open(5);
    add(QStringLiteral("1 2 3 4 5 6"), QStringLiteral("9"));
    m_window->timeLimit = std::chrono::milliseconds(0);
    // The worker is held until the warning has been shown; it then finds the run stopped.
    const auto before = m_dialogs.messages().size();
    m_window->workerMade = [&](TComAreaFilter& w) { w.onStart = [&] { m_dialogs.warned.acquire(); }; };
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_dialogs.messages().at(before).text,
             QStringLiteral("1个过滤线程超时结束，本次过滤完成后请再过滤一次，确保结果正确！"));
    QCOMPARE(m_page->betList().count(), qint64(5)); // no bet was examined: all keep their start mark
}

void tst_ComAreaFilter::checkRunKeepsTheList()
{
    open(5);
    add(QStringLiteral("1 2"), QStringLiteral("0 1 2 3 4 5 6"));
    add(QStringLiteral("1"), QStringLiteral("1"));
    ctl<QPushButton>("BitBtn1")->click();
    auto* grid = ctl<ExtStringGrid>("ESG_1");
    QCOMPARE(grid->cells(3, 1), QStringLiteral("100.00%"));
    QCOMPARE(grid->cells(3, 2), QStringLiteral("33.33%"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("校验结果"));
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("校验完成全部历史开奖号码，按当前设置：\r\n\r\n　　命中：1\r\n　　失败：2"));
    QCOMPARE(m_page->betList().toText(), bets(5).toText());
    QVERIFY(!ctl<QCheckBox>("ck_canerror")->isChecked());
}

void tst_ComAreaFilter::saveAndLoad()
{
    open(3);
    add(QStringLiteral("1 2"), QStringLiteral("1"));
    ctl<QCheckBox>("ck_canerror")->setChecked(true);
    ctl<QLineEdit>("ed_minCanError")->setText(QStringLiteral("1"));
    const QString name = m_dir->filePath(QStringLiteral("cond"));
    m_dialogs.enqueueSaveFileName(name);
    ctl<QPushButton>("Btn_save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("条件已经保存!"));
    QVERIFY(QFile::exists(name + QStringLiteral(".txt")));

    // A write that fails is reported, not praised.
    m_dialogs.enqueueSaveFileName(m_dir->filePath(QStringLiteral("no/such/x.txt")));
    ctl<QPushButton>("Btn_save")->click();
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("no/such/x.txt")));

    // An unreadable file keeps the grid.
    m_dialogs.enqueueOpenFileName(m_dir->filePath(QStringLiteral("missing.txt")));
    ctl<QPushButton>("Btn_load")->click();
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("missing.txt")));
    QCOMPARE(m_window->conditionCount(), 1);

    ctl<QPushButton>("Btn_Clear")->click();
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QPushButton>("Btn_Clear")->click();
    QCOMPARE(m_window->conditionCount(), 0);
    ctl<QCheckBox>("ck_canerror")->setChecked(false);
    m_dialogs.enqueueOpenFileName(name + QStringLiteral(".txt"));
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("条件成功载入!"));
    QCOMPARE(m_window->conditions(), (std::vector<BatchCondition>{{QStringLiteral("1 2"), QStringLiteral("1")}}));
    QVERIFY(ctl<QCheckBox>("ck_canerror")->isChecked());
    QCOMPARE(ctl<QLineEdit>("ed_minCanError")->text(), QStringLiteral("1"));
    QCOMPARE(ctl<ExtStringGrid>("ESG_1")->cells(3, 1), QStringLiteral("?"));
}

void tst_ComAreaFilter::closingDuringARunWaits()
{
    open(5);
    add(QStringLiteral("1"), QStringLiteral("0"));
    QSemaphore release;
    bool visibleAfterClose = false;
    bool inputRefused = false;
    m_window->workerMade = [&](TComAreaFilter& w) { w.onStart = [&] { release.acquire(); }; };
    QTimer::singleShot(0, m_window, [&] {
        inputRefused = !ctl<QPushButton>("Btn_add")->isEnabled() && !ctl<QCheckBox>("ck_canerror")->isEnabled();
        m_window->close();
        visibleAfterClose = m_window->isVisible();
        release.release();
    });
    ctl<QPushButton>("Btn_filter")->click();
    QVERIFY(inputRefused);
    QVERIFY(visibleAfterClose);
    QCOMPARE(m_page->betList().count(), qint64(4)); // the run finished
    QTRY_VERIFY(!m_window); // then the window closed (and freed itself)
}

QTEST_MAIN(tst_ComAreaFilter)
#include "tst_ComAreaFilter.moc"
