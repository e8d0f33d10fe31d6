/*
 * Drives the bet-list prize check window through the main window. The window opens only when the
 * bet page holds a list and shows the latest draw by default. Pressing the check button counts
 * winners per prize level and sums the fixed prizes, and clicking a level's count lists its
 * winning bets. The main window and a temporary directory with two draws are built once. Each test
 * sets the bet list and opens the window with openCheck, and dialogs go to a fake service whose
 * recorded messages the tests inspect.
 */
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/chkFrm.h"
#include "core/ui/ClickLabel.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Turns lines such as "01-02-03-04-05-06+07" into bets: splitting on '-' or '+' gives six red
// numbers and then the blue one, so each line needs at least seven parts.
BetList betsOf(const QStringList& lines)
{
    std::vector<Bet> bets;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("[-+]")));
        Bet b;
        for (int i = 0; i < 6; ++i)
            b.reds[std::size_t(i)] = std::uint8_t(parts[i].toInt());
        b.blue = std::uint8_t(parts[6].toInt());
        bets.push_back(b);
    }
    return BetList(std::move(bets));
}

} // namespace

class tst_chkFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnlyOnAList();
    void levelsAndFixedPrizeTotal();
    void firstLevelAloneWishesLuck();
    void moreThanTwentyWinners();
    void otherPeriod();

private:
    TchkFrm* openCheck();
    // Delivers pending deleteLater deletions now, as no event loop runs between test steps.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    template <typename T> T* in(QObject* w, const char* name) { return control<T>(w, QString::fromLatin1(name)); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_chkFrm::initTestCase()
{
    // Each record holds a period, six red numbers and the blue one; the later period, 2020002, is
    // the one the window shows on opening.
    m_dir = std::make_unique<TempAppDir>(
        std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}});
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_chkFrm::init()
{
    m_dialogs.clear();
}

void tst_chkFrm::cleanup()
{
    for (TchkFrm* frm : m_frm->findChildren<TchkFrm*>())
        frm->close();
    settle();
}

// Looks the window up by object name after the click and returns null when none opened; the lookup
// would also match a window from an earlier test still among the main window's children.
TchkFrm* tst_chkFrm::openCheck()
{
    in<QToolButton>(m_frm.get(), "Btn_listChk")->click();
    return m_frm->findChild<TchkFrm*>(QStringLiteral("chkFrm"));
}

void tst_chkFrm::opensOnlyOnAList()
{
    betPage()->setBetList(BetList());
    QVERIFY(!openCheck());
    betPage()->setBetList(betsOf({QStringLiteral("01-02-03-04-05-06+07")}));
    TchkFrm* frm = openCheck();
    QVERIFY(frm);
    QVERIFY(frm->isVisible());
    QCOMPARE(frm->windowModality(), Qt::WindowModal);
    QCOMPARE(frm->windowTitle(), QStringLiteral("Tavrin—投注列表对奖"));
    QCOMPARE(in<QComboBox>(frm, "ComboBox1")->currentText(), QStringLiteral("2020002"));
    QCOMPARE(in<QLabel>(frm, "LB_Red")->text(), QStringLiteral("07 08 09 10 11 12"));
    QCOMPARE(in<QLabel>(frm, "LB_Blue")->text(), QStringLiteral("02"));
    // Each level's count shows a not-searched text until the check button is pressed.
    QCOMPARE(in<QLabel>(frm, "LB_1")->text(), QStringLiteral("未检索"));
    QCOMPARE(in<QLabel>(frm, "Label6")->text(), QStringLiteral("祝您好运！"));
    frm->close();
    settle();
    // The main menu item opens the same window.
    in<QAction>(m_frm.get(), "Menu_CastListChk")->trigger();
    QVERIFY(m_frm->findChild<TchkFrm*>(QStringLiteral("chkFrm")));
}

void tst_chkFrm::levelsAndFixedPrizeTotal()
{
    // Drawn: 07 08 09 10 11 12 + 02.
    betPage()->setBetList(betsOf({
        QStringLiteral("07-08-09-10-11-13+02"), // 5 + blue: level 3
        QStringLiteral("01-02-03-04-05-06+02"), // 0 + blue: level 6
        QStringLiteral("07-13-14-15-16-17+02"), // 1 + blue: level 6
        QStringLiteral("07-08-09-20-21-22+01"), // 3 without blue: nothing
        QStringLiteral("07-08-09-10-11-12+05"), // 6 without blue: level 2
        QStringLiteral("07-08-09-10-20-21+01"), // 4 without blue: level 5
    }));
    TchkFrm* frm = openCheck();
    QVERIFY(frm);
    in<QPushButton>(frm, "BitBtn1")->click();
    // Winners per level 1 to 6 from the six bets above: one each at levels 2, 3 and 5, two at
    // level 6, and none for the three-reds-without-blue bet.
    const QStringList expected{"0", "1", "1", "0", "1", "2"};
    for (int level = 1; level <= 6; ++level)
        QCOMPARE(in<QLabel>(frm, qPrintable(QStringLiteral("LB_%1").arg(level)))->text(), expected[level - 1]);
    // With a level 2 winner, the fixed-prize total is followed by a note to look up the higher
    // prizes elsewhere; the shorter list below has no level 1 or 2 winner and shows the total
    // alone.
    QCOMPARE(in<QLabel>(frm, "Label6")->text(),
             QStringLiteral("命中固定奖的总奖金是：3020元\n高等奖的奖金请到中彩网查询！"));
    QCOMPARE(m_frm->statusText(), QStringLiteral("对奖结束!祝你好运!"));

    betPage()->setBetList(betsOf({QStringLiteral("07-08-09-10-11-13+02"), QStringLiteral("01-02-03-04-05-06+02"),
                                  QStringLiteral("07-13-14-15-16-17+02")}));
    in<QPushButton>(frm, "BitBtn1")->click();
    QCOMPARE(in<QLabel>(frm, "Label6")->text(), QStringLiteral("命中固定奖的总奖金是：3010元"));

    // A level without winners shows nothing; a level with some lists them.
    emit in<ClickLabel>(frm, "LB_1")->clicked();
    QVERIFY(m_dialogs.messages().isEmpty());
    emit in<ClickLabel>(frm, "LB_3")->clicked();
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("恭喜"));
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("命中的投注内容是：\r\n\r\n07-08-09-10-11-13+02\r\n"));
}

void tst_chkFrm::firstLevelAloneWishesLuck()
{
    betPage()->setBetList(betsOf({QStringLiteral("07-08-09-10-11-12+02")}));
    TchkFrm* frm = openCheck();
    QVERIFY(frm);
    in<QPushButton>(frm, "BitBtn1")->click();
    QCOMPARE(in<QLabel>(frm, "LB_1")->text(), QStringLiteral("1"));
    // A level 1 winner alone shows no total, only the greeting shown on opening plus the
    // higher-prize note.
    QCOMPARE(in<QLabel>(frm, "Label6")->text(), QStringLiteral("祝您好运！\n高等奖的奖金请到中彩网查询！"));
}

void tst_chkFrm::moreThanTwentyWinners()
{
    QStringList lines;
    for (int k = 0; k < 21; ++k)
        lines << QStringLiteral("%1-14-15-16-17-18+02").arg(k + 13, 2, 10, QLatin1Char('0'));
    betPage()->setBetList(betsOf(lines));
    TchkFrm* frm = openCheck();
    QVERIFY(frm);
    in<QPushButton>(frm, "BitBtn1")->click();
    QCOMPARE(in<QLabel>(frm, "LB_6")->text(), QStringLiteral("21"));
    emit in<ClickLabel>(frm, "LB_6")->clicked();
    // With more than 20 winners the heading is worded differently, and only the first 20 bets are
    // listed, followed by a line of dots.
    QString expected = QStringLiteral("命中的投注内容包括：\r\n\r\n");
    for (int k = 0; k < 20; ++k)
        expected += lines[k] + QStringLiteral("\r\n");
    expected += QStringLiteral("......\r\n");
    QCOMPARE(m_dialogs.lastMessage().text, expected);
}

void tst_chkFrm::otherPeriod()
{
    betPage()->setBetList(betsOf({QStringLiteral("01-02-03-04-05-06+01")}));
    TchkFrm* frm = openCheck();
    QVERIFY(frm);
    auto* periods = in<QComboBox>(frm, "ComboBox1");
    QCOMPARE(periods->count(), 2);
    periods->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which only user interaction sends, so the signal is
    // emitted by hand to make the window load period 2020001.
    emit periods->activated(0);
    QCOMPARE(in<QLabel>(frm, "LB_Red")->text(), QStringLiteral("01 02 03 04 05 06"));
    QCOMPARE(in<QLabel>(frm, "LB_Blue")->text(), QStringLiteral("01"));
    in<QPushButton>(frm, "BitBtn1")->click();
    // The bet equals draw 2020001 in all six reds and the blue, so it wins level 1.
    QCOMPARE(in<QLabel>(frm, "LB_1")->text(), QStringLiteral("1"));
}

TAVRIN_TEST_MAIN(tst_chkFrm)
#include "tst_chkFrm.moc"
