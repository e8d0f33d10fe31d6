/*
 * Table-driven Qt tests for the bet list view helpers, using generated lists whose bet at each
 * index is predictable. Row counts are checked against the page counts, page slices, status texts
 * and page-button targets computed by the free functions. Further tests cover the page selector
 * model, copying and deleting selected lines, which controls each list command enables, and the
 * size limits and row parsing of detail analysis.
 */
#include "betting/list/PageNumberModel.h"
#include "betting/list/betListView.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

// Bet i (0-based) of a test list: reds 1-6, blue 1-16 and the rest of i spread over the reds.
Bet pagedBet(int i)
{
    // Worked example: i = 17 gives blue 1 + 17 % 16 = 2, reds[0] = 1 + 1 % 33 = 2 and reds[1] = 1
    // + 0 = 1.
    Bet bet{{1, 2, 3, 4, 5, 6}, std::uint8_t(1 + i % 16), 0};
    bet.reds[0] = std::uint8_t(1 + (i / 16) % 33);
    bet.reds[1] = std::uint8_t(1 + (i / 16 / 33) % 33);
    return bet;
}

// Bet i sits at index i, so any expected line can be rebuilt with pagedBet(index) instead of being
// stored.
BetList listOf(int count)
{
    BetList list;
    for (int i = 0; i < count; ++i)
        list.append(pagedBet(i));
    return list;
}

} // namespace

class tst_betListView : public QObject
{
    Q_OBJECT

private slots:
    void refresh_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selectorItems");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("shownPage");
        QTest::addColumn<int>("shownBets");
        QTest::addColumn<QString>("status");
        // Up to 100 bets fit on one page, with one selector item, no panel and shownPage 0. Above
        // that the page count is rounded up, for example 101 gives 2 and 17721088 gives 177211,
        // and the status adds the page position.
        QTest::newRow("0") << 0 << 1 << false << 0 << 0 << QStringLiteral("共0注");
        QTest::newRow("100") << 100 << 1 << false << 0 << 100 << QStringLiteral("共100注");
        QTest::newRow("101") << 101 << 2 << true << 1 << 100 << QStringLiteral("共101注，第1页/共2页");
        QTest::newRow("300") << 300 << 3 << true << 1 << 100 << QStringLiteral("共300注，第1页/共3页");
        QTest::newRow("full cast") << 17721088 << 177211 << true << 1 << 100
                                   << QStringLiteral("共17721088注，第1页/共177211页");
    }

    void refresh()
    {
        QFETCH(int, count);
        QFETCH(int, selectorItems);
        QFETCH(bool, panel);
        QFETCH(int, shownPage);
        QFETCH(int, shownBets);
        QFETCH(QString, status);
        // The selector item count from the view state feeds betListPage, so both functions are
        // tested together on the first page.
        const BetListViewState state = betListViewState(count);
        QCOMPARE(state.selectorItems, selectorItems);
        QCOMPARE(state.pagePanelVisible, panel);
        QCOMPARE(state.shownPage, shownPage);
        const BetListPage page = betListPage(count, state.shownPage, state.selectorItems);
        QCOMPARE(page.first, 0);
        QCOMPARE(page.count, shownBets);
        QCOMPARE(page.statusText, status);
    }

    void pages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("status");
        // Pages here are 1-based: first is (page - 1) * 100 and shown is what remains, capped at
        // 100. For example, 250 on page 3 gives first 200 and 50 shown.
        QTest::newRow("101 page 2") << 101 << 2 << 100 << 1 << QStringLiteral("共101注，第2页/共2页");
        QTest::newRow("250 page 3") << 250 << 3 << 200 << 50 << QStringLiteral("共250注，第3页/共3页");
        QTest::newRow("300 page 3") << 300 << 3 << 200 << 100 << QStringLiteral("共300注，第3页/共3页");
        QTest::newRow("300 page 2") << 300 << 2 << 100 << 100 << QStringLiteral("共300注，第2页/共3页");
    }

    void pages()
    {
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(int, first);
        QFETCH(int, shown);
        QFETCH(QString, status);
        const BetList list = listOf(count);
        const BetListPage shownPage = betListPage(count, page, betListViewState(count).selectorItems);
        QCOMPARE(shownPage.first, first);
        QCOMPARE(shownPage.count, shown);
        QCOMPARE(shownPage.statusText, status);
        // The first and last lines are compared with bets at absolute indexes, which proves the
        // slice is taken at page.first.
        const QStringList lines = betListPageLines(list, shownPage);
        QCOMPARE(lines.size(), shown);
        QCOMPARE(lines.first(), formatBetLine(pagedBet(first)));
        QCOMPARE(lines.last(), formatBetLine(pagedBet(first + shown - 1)));
    }

    void pageButtons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("end");
        // -1 means the button has nowhere to go. Home and previous give -1 on index 0, and next
        // and end give -1 on the last item.
        QTest::newRow("one page") << 0 << 1 << -1 << -1 << -1 << -1;
        QTest::newRow("first of 3") << 0 << 3 << -1 << -1 << 1 << 2;
        QTest::newRow("middle of 3") << 1 << 3 << 0 << 0 << 2 << 2;
        QTest::newRow("last of 3") << 2 << 3 << 0 << 1 << -1 << -1;
    }

    void pageButtons()
    {
        QFETCH(int, index);
        QFETCH(int, items);
        QFETCH(int, home);
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(int, end);
        QCOMPARE(pageHomeIndex(index), home);
        QCOMPARE(pagePreviousIndex(index), previous);
        QCOMPARE(pageNextIndex(index, items), next);
        QCOMPARE(pageEndIndex(index, items), end);
    }

    void endTwiceOn300()
    {
        int index = 0;
        // Once end has moved to the last page, a second end press gives -1 rather than 2 again.
        index = pageEndIndex(index, 3);
        QCOMPARE(index, 2);
        QCOMPARE(pageEndIndex(index, 3), -1);
    }

    void selectorModel()
    {
        PageNumberModel model;
        // The tester watches every later reset or row change for model-contract violations.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        model.setPageCount(betListViewState(17721088).selectorItems);
        QCOMPARE(model.rowCount(), 177211);
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("1"));
        // Row labels are 1-based, so the last row, 177210, shows 177211.
        QCOMPARE(model.index(177210).data().toString(), QStringLiteral("177211"));
        // Shrinking from 177211 rows back to 1 checks that the row removal is signalled
        // consistently.
        model.setPageCount(1);
        QCOMPARE(model.rowCount(), 1);
    }

    void copyThreeLinesOfPage2()
    {
        const BetList list = listOf(300);
        // Page 2 with 3 selector items starts at bet 100, so line k of the page is bet 100 + k.
        const BetListPage page = betListPage(300, 2, 3);
        QStringList lines = betListPageLines(list, page);
        lines[7] = QStringLiteral("  ") + lines[7] + QStringLiteral(" ");
        // Selected rows {50, 3, 7} are emitted in ascending order: 103, 107, 150, each ending in a
        // newline.
        const QString expected = formatBetLine(pagedBet(103)) + u'\n' + formatBetLine(pagedBet(107)) + u'\n' +
                                 formatBetLine(pagedBet(150)) + u'\n';
        QCOMPARE(copiedBetsText(lines, {50, 3, 7}), expected);
        QCOMPARE(copiedBetsText(lines, {}), QString());
        // With the flag set, the dash and plus separators come out as spaces.
        QCOMPARE(copiedBetsText({QStringLiteral("01-02-03-04-05-06+07")}, {0}, true),
                 QStringLiteral("01 02 03 04 05 06 07\n"));
    }

    void deleteRemovesFirstEqual()
    {
        const Bet twin{{1, 2, 3, 4, 5, 6}, 7, 0};
        const Bet other{{8, 9, 10, 11, 12, 13}, 1, 0};
        BetList list;
        for (const Bet& bet : {twin, other, twin, other})
            list.append(bet);
        // A copy is kept so the second case can start from the same four bets.
        const BetList before = list;
        // The second twin is selected; the first one goes.
        deleteSelectedBets(list, betListPage(4, 0, 1), {2});
        QCOMPARE(list.toText(),
                 formatBetLine(other) + u'\n' + formatBetLine(twin) + u'\n' + formatBetLine(other) + u'\n');
        // The copy still holds 4 bets after the deletion, so changes to list do not reach before.
        QCOMPARE(before.count(), 4);
        // Both twins selected: both go.
        list = before;
        // Rows 0, 2 and 3 remove both twins and the trailing other, leaving a single other.
        deleteSelectedBets(list, betListPage(4, 0, 1), {0, 2, 3});
        QCOMPARE(list.toText(), formatBetLine(other) + u'\n');
    }

    void controlStates_data()
    {
        // Btn_Filter, Btn_Shrin, Menu_CastListCopy, PopM_ListCopy, PopM_Delete: 1 on, 0 off, -1 left alone.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("states");
        // A refresh of an empty list leaves every control alone, while a non-empty refresh only
        // turns on the first two.
        QTest::newRow("refresh, empty") << int(ListCommand::Refresh) << 0 << QList<int>{-1, -1, -1, -1, -1};
        QTest::newRow("refresh") << int(ListCommand::Refresh) << 1 << QList<int>{1, 1, -1, -1, -1};
        QTest::newRow("clear") << int(ListCommand::Clear) << 0 << QList<int>{0, 0, 0, 0, -1};
        QTest::newRow("delete, some left") << int(ListCommand::Delete) << 3 << QList<int>{-1, -1, -1, -1, -1};
        QTest::newRow("delete, none left") << int(ListCommand::Delete) << 0 << QList<int>{0, 0, 0, 0, -1};
        QTest::newRow("load, empty") << int(ListCommand::LoadOrMerge) << 0 << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("merge") << int(ListCommand::LoadOrMerge) << 5 << QList<int>{1, 1, 1, 1, 1};
    }

    void controlStates()
    {
        QFETCH(int, command);
        QFETCH(int, count);
        QFETCH(QList<int>, states);
        const ListControlStates s = listControlStates(ListCommand(command), count);
        // An empty optional maps to -1, so "left alone" is compared as a value in the same list as
        // on and off.
        auto value = [](const std::optional<bool>& state) { return state ? int(*state) : -1; };
        QCOMPARE((QList<int>{value(s.Btn_Filter), value(s.Btn_Shrin), value(s.Menu_CastListCopy),
                             value(s.PopM_ListCopy), value(s.PopM_Delete)}),
                 states);
    }

    void detail_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << 0 << int(DetailAnalysis::Nothing);
        // 5000 bets is the largest count that opens. One more is too large, and 0 gives Nothing.
        QTest::newRow("5000") << 5000 << int(DetailAnalysis::Open);
        QTest::newRow("5001") << 5001 << int(DetailAnalysis::TooLarge);
    }

    void detail()
    {
        QFETCH(int, count);
        QFETCH(int, result);
        QCOMPARE(int(detailAnalysisCheck(count)), result);
    }

    void detailRows()
    {
        QStringList cells;
        // Row 0 is numbered "1", and the seven numbers follow in the order written, without
        // sorting.
        QVERIFY(detailAnalysisRow(QStringLiteral("06-05-04-03-02-01+09"), 0, cells));
        QCOMPARE(cells, (QStringList{"1", "06", "05", "04", "03", "02", "01", "09"}));
        // Only the fixed columns are read.
        QVERIFY(detailAnalysisRow(QStringLiteral(" 01 02 03 04 05 06 07 "), 4, cells));
        QCOMPARE(cells.first(), QStringLiteral("5"));
        // A cell with letters makes the parse fail.
        QVERIFY(!detailAnalysisRow(QStringLiteral("01-02-ab-04-05-06+07"), 0, cells));
        QCOMPARE(detailProgressText(3), QStringLiteral("初始化投注列表...第3注"));
        QCOMPARE(detailCaptionSuffix(42), QStringLiteral("(进行共：42注的详细分析)"));
    }
};

// The moc include is needed because the Q_OBJECT test class is declared inside this .cpp file.
TAVRIN_TEST_GUILESS_MAIN(tst_betListView)
#include "tst_betListView.moc"
