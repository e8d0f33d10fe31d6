/*
 * Drives the blue-ball replace/add window through the main window's actions, using bet lists built
 * here. The temporary application folder, the fake dialog service and the fake launcher are shared
 * by every test. Each test sets the bet page's list, opens the window, sets its controls and
 * clicks BitBtn1. It then compares the bet texts, the status text or the recorded messages.
 * Windows left open are closed after each test, so the next test's findChild sees only its own
 * window.
 */
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/BlueReplace.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Bets 01-02-03-04-05-(06+k) with the given blues, in order.
BetList betsWithBlues(const QList<int>& blues)
{
    std::vector<Bet> bets;
    for (int k = 0; k < blues.size(); ++k) {
        Bet b;
        for (int i = 0; i < 6; ++i)
            b.reds[std::size_t(i)] = std::uint8_t(i + 1);
        // The loop above sets the last red to 06, and this overwrites it, so the bets end in 06,
        // 07, 08 and so on. That keeps the result texts apart and shows their order.
        b.reds[5] = std::uint8_t(6 + k);
        b.blue = std::uint8_t(blues[k]);
        bets.push_back(b);
    }
    return BetList(std::move(bets));
}

// Texts come out in list order, so the comparisons check order and duplicates as well as content.
QStringList textsOf(const BetList& bets)
{
    QStringList texts;
    for (qint64 i = 0; i < bets.count(); ++i)
        texts << bets.text(i);
    return texts;
}

} // namespace

class tst_BlueReplace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnlyOnAList();
    void presets_data();
    void presets();
    void replaceKeepsEqualBets();
    void addOnlyOtherTickedBlues();
    void addWithNothingTicked();

private:
    TBlueReplaceFrm* openReplace();
    // Sends any pending deferred deletions, so a window that removed itself is really gone before
    // findChild is called again.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    template <typename T> T* in(QObject* w, const char* name) { return control<T>(w, QString::fromLatin1(name)); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_BlueReplace::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}});
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_BlueReplace::init()
{
    // Recorded messages are cleared so that each test's message checks see only its own dialogs.
    m_dialogs.clear();
}

void tst_BlueReplace::cleanup()
{
    // Every replace window a test left open is closed, then settle() removes the deleted ones.
    for (TBlueReplaceFrm* frm : m_frm->findChildren<TBlueReplaceFrm*>())
        frm->close();
    settle();
}

TBlueReplaceFrm* tst_BlueReplace::openReplace()
{
    in<QAction>(m_frm.get(), "PopM_BlueReplace")->trigger();
    // Returns null when the action opened no window, which opensOnlyOnAList relies on for an empty
    // list.
    return m_frm->findChild<TBlueReplaceFrm*>(QStringLiteral("BlueReplaceFrm"));
}

void tst_BlueReplace::opensOnlyOnAList()
{
    betPage()->setBetList(BetList());
    // With an empty list the popup action opens nothing. The one-bet list is then opened through
    // the menu action, so both routes are covered.
    QVERIFY(!openReplace());
    betPage()->setBetList(betsWithBlues({1}));
    in<QAction>(m_frm.get(), "Menu_BlueReplace")->trigger();
    auto* frm = m_frm->findChild<TBlueReplaceFrm*>(QStringLiteral("BlueReplaceFrm"));
    QVERIFY(frm);
    QVERIFY(frm->isVisible());
    QCOMPARE(frm->windowModality(), Qt::WindowModal);
    QCOMPARE(frm->windowTitle(), QStringLiteral("蓝球替换/增加"));
    QVERIFY(in<QRadioButton>(frm, "RadioButton1")->isChecked());
    QVERIFY(in<QComboBox>(frm, "CB_1")->isEnabled());
    QVERIFY(!in<QComboBox>(frm, "CB_3")->isEnabled());
    QVERIFY(!in<QListWidget>(frm, "CheckListBox1")->isEnabled());
    in<QRadioButton>(frm, "RadioButton2")->setChecked(true);
    QVERIFY(!in<QComboBox>(frm, "CB_1")->isEnabled());
    QVERIFY(!in<QComboBox>(frm, "CB_2")->isEnabled());
    QVERIFY(in<QComboBox>(frm, "CB_3")->isEnabled());
    QVERIFY(in<QListWidget>(frm, "CheckListBox1")->isEnabled());
    // One entry per blue, in order: entry i stands for blue i+1, as addOnlyOtherTickedBlues relies
    // on.
    QCOMPARE(in<QListWidget>(frm, "CheckListBox1")->count(), 16);
}

void tst_BlueReplace::presets_data()
{
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The first bet's blue is preset as the source in CB_1 and CB_3. The target is 02 for 01, and
    // the number below for 07 and 16. The second bet's blue 3 shows that only the first bet
    // decides.
    QTest::newRow("01") << 1 << "01"
                        << "02";
    QTest::newRow("07") << 7 << "07"
                        << "06";
    QTest::newRow("16") << 16 << "16"
                        << "15";
}

void tst_BlueReplace::presets()
{
    QFETCH(int, blue);
    QFETCH(QString, from);
    QFETCH(QString, to);
    betPage()->setBetList(betsWithBlues({blue, 3}));
    TBlueReplaceFrm* frm = openReplace();
    QVERIFY(frm);
    QCOMPARE(in<QComboBox>(frm, "CB_1")->currentText(), from);
    QCOMPARE(in<QComboBox>(frm, "CB_2")->currentText(), to);
    QCOMPARE(in<QComboBox>(frm, "CB_3")->currentText(), from);
    QCOMPARE(in<QLabel>(frm, "LB_Rtype1")->text(),
             QStringLiteral("将所有蓝球「%1」替换为「%2」(不留原号)").arg(from, to));
    QCOMPARE(in<QLabel>(frm, "LB_Rtype2")->text(),
             QStringLiteral("将蓝球「%1」替换为列表中的号码（保留原号）").arg(from));
    // A changed choice refreshes its label.
    auto* target = in<QComboBox>(frm, "CB_2");
    // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's choice
    // would send it. Index 10 is "11" because the list starts at 01.
    target->setCurrentIndex(10);
    emit target->activated(10);
    QCOMPARE(in<QLabel>(frm, "LB_Rtype1")->text(), QStringLiteral("将所有蓝球「%1」替换为「11」(不留原号)").arg(from));
}

void tst_BlueReplace::replaceKeepsEqualBets()
{
    std::vector<Bet> bets(3);
    for (Bet& b : bets)
        for (int i = 0; i < 6; ++i)
            b.reds[std::size_t(i)] = std::uint8_t(i + 1);
    bets[0].blue = 1;
    bets[1].blue = 2;
    bets[2].blue = 3;
    betPage()->setBetList(BetList(std::move(bets)));
    TBlueReplaceFrm* frm = openReplace();
    QVERIFY(frm);
    // The presets replace 01 with 02. The first bet then equals the second, both are kept, and the
    // bet with blue 03 is untouched. The window closes itself afterwards.
    in<QPushButton>(frm, "BitBtn1")->click();
    settle();
    QVERIFY(!m_frm->findChild<TBlueReplaceFrm*>());
    QCOMPARE(textsOf(betPage()->betList()),
             (QStringList{"01-02-03-04-05-06+02", "01-02-03-04-05-06+02", "01-02-03-04-05-06+03"}));
    QCOMPARE(m_frm->statusText(), QStringLiteral("完成"));
}

void tst_BlueReplace::addOnlyOtherTickedBlues()
{
    betPage()->setBetList(betsWithBlues({3, 4, 3}));
    TBlueReplaceFrm* frm = openReplace();
    QVERIFY(frm);
    QCOMPARE(in<QComboBox>(frm, "CB_3")->currentText(), QStringLiteral("03"));
    in<QRadioButton>(frm, "RadioButton2")->setChecked(true);
    auto* ticks = in<QListWidget>(frm, "CheckListBox1");
    // Ticking 03, which is the source itself, adds nothing. Ticking 05 appends a copy of each bet
    // whose blue is 03 (the ones ending 06 and 08), after the originals and in their order. The
    // bet with blue 04 gets no copy.
    ticks->item(2)->setCheckState(Qt::Checked); // 03
    ticks->item(4)->setCheckState(Qt::Checked); // 05
    in<QPushButton>(frm, "BitBtn1")->click();
    settle();
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(textsOf(betPage()->betList()),
             (QStringList{"01-02-03-04-05-06+03", "01-02-03-04-05-07+04", "01-02-03-04-05-08+03",
                          "01-02-03-04-05-06+05", "01-02-03-04-05-08+05"}));
}

void tst_BlueReplace::addWithNothingTicked()
{
    betPage()->setBetList(betsWithBlues({3}));
    TBlueReplaceFrm* frm = openReplace();
    QVERIFY(frm);
    in<QRadioButton>(frm, "RadioButton2")->setChecked(true);
    // With nothing ticked, a notice appears over the replace window, which stays open, and the
    // list still holds its single bet.
    in<QPushButton>(frm, "BitBtn1")->click();
    settle();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("未选择要增加的蓝球号码！"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().parent, frm); // it opens above the window that asks
    QVERIFY(m_frm->findChild<TBlueReplaceFrm*>());
    QCOMPARE(betPage()->betList().count(), 1);
}

TAVRIN_TEST_MAIN(tst_BlueReplace)
#include "tst_BlueReplace.moc"
