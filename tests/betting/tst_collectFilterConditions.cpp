/*
 * Checks CollectFilterConditions, which reads the filter tabs through a ConditionReader and
 * combines them with the draw history and user schemes. Its result is a CollectedConditions:
 * worker parameters, the controls saying which conditions are on, editor texts to write back,
 * selector indexes to reset, switches to untick, messages and a refused flag. FakeReader answers
 * each reader call from tables keyed by objectName. Each test ticks switches, sets texts and
 * chooses indexes, then checks what was derived, which editors were written and what was switched
 * off, with or without a message.
 */
#include "betting/filter/collectFilterConditions.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/filter/filterTexts.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"

#include <QtTest>

using C = FilterCondition;
using K = FilterPositionKind;

namespace {

// The tabs as a table of objectNames.
class FakeReader : public ConditionReader
{
public:
    // Switch names that read as checked; every other name reads as unchecked.
    QSet<QString> ticked;
    QHash<QString, QString> texts;
    // An index not set here reads as -1, meaning nothing is chosen.
    QHash<QString, int> indexes;

    bool checked(QStringView name) const override { return ticked.contains(name.toString()); }
    QString text(QStringView name) const override { return texts.value(name.toString()); }
    int index(QStringView name) const override { return indexes.value(name.toString(), -1); }
    // Every list reads as empty.
    QStringList items(QStringView) const override { return {}; }

    // Each setter returns the reader so calls can be chained.
    FakeReader& tick(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            ticked.insert(QString::fromLatin1(n));
        return *this;
    }
    FakeReader& set(const char* name, const QString& text)
    {
        texts.insert(QString::fromLatin1(name), text);
        return *this;
    }
    FakeReader& choose(const char* name, int index)
    {
        indexes.insert(QString::fromLatin1(name), index);
        return *this;
    }
};

// Schemes shared by every test: matrix scheme m with 5 rows and 7 columns, and area scheme a whose
// second area lists 3 4 40 5. There are two expressions, the second empty.
UserSchemes collectSchemes()
{
    UserSchemes s;
    HLTFilter m;
    m.Name = QStringLiteral("m");
    m.RowCount = 5;
    m.ColCount = 7;
    s.MatrixSchemes.push_back(m);
    ComAreaFilter a;
    a.Name = QStringLiteral("a");
    a.aCount = 2;
    a.aNo[1] = QStringLiteral("3 4 40 5");
    s.AreaSchemes.push_back(a);
    s.Expressions = QStringList{QStringLiteral("①+②"), QString()};
    return s;
}

CollectedConditions collect(const FakeReader& r)
{
    // fiveDraws is the five-draw history from the support fixtures.
    return CollectFilterConditions(r, fiveDraws(), collectSchemes());
}

// Returns the text written for an editor, matched by exact name, or <unwritten> when the collector
// wrote none.
QString text(const CollectedConditions& c, const char* editor)
{
    for (const auto& [name, value] : c.editorTexts)
        if (name == QLatin1String(editor))
            return value;
    return QStringLiteral("<unwritten>");
}

} // namespace

class tst_collectFilterConditions : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAndDerivedBounds();
    void orderedSelectorsSwapTheStoredPair();
    void derivedTables();
    void listsAndTexts();
    void switchedOffSilently();
    void messagesInOrder();
    void notAnIntegerRefusesTheRun_data();
    void notAnIntegerRefusesTheRun();
    void expressionBounds();
    void controlsForTheWorkers();
};

void tst_collectFilterConditions::defaultsAndDerivedBounds()
{
    FakeReader r;
    r.tick({"ck_Sum", "ck_DivRSum", "CK_DivRYLSUM", "ck_comAreaSum", "ck_AC", "ck_R1F_position", "ck_Odd"})
        .set("CB_DivRsum", "5")
        .set("CB_DivRYLSum", "11")
        .set("CB_ComArea", "3")
        .set("ED_MinOdd", "2")
        .set("ED_MaxOdd", "")
        .set("ED_MinAC", "7");
    const CollectedConditions c = collect(r);
    QVERIFY(!c.refused);
    // The empty Sum editors take 60 and 140; both are written back and used as the range.
    QCOMPARE(text(c, "ED_minSum"), QStringLiteral("60"));
    QCOMPARE(text(c, "ED_MaxSum"), QStringLiteral("140"));
    QCOMPARE(c.params.SumRange, (FilterRange{60, 140}));
    // Divisor 5 gives bounds 10 and 15, CB_DivRYLSum 11 gives 1 and 13, and 3 zones give 6 and 12.
    // Each pair is written into its editors.
    QCOMPARE(text(c, "ed_minDivRsum"), QStringLiteral("10"));
    QCOMPARE(text(c, "ed_maxDivRsum"), QStringLiteral("15"));
    QCOMPARE(c.params.RemainderSumRange, (FilterRange{10, 15}));
    QCOMPARE(text(c, "ED_minDivRylSum"), QStringLiteral("1"));
    QCOMPARE(text(c, "ED_maxDivRylSUm"), QStringLiteral("13"));
    QCOMPARE(text(c, "ED_minComAreaSum"), QStringLiteral("6"));
    QCOMPARE(text(c, "ed_maxComAreaSum"), QStringLiteral("12"));
    QCOMPARE(c.params.ZoneCount, 3);
    // The empty odd maximum becomes 5 in the range only. ED_MinOdd, which held 2, is not written
    // back.
    QCOMPARE(c.params.OddCountRange, (FilterRange{2, 5}));
    QCOMPARE(text(c, "ED_MinOdd"), QStringLiteral("<unwritten>"));
    // An AC minimum of 7 with no maximum yields 7..10. The first position range, with empty
    // editors, is 1..15.
    QCOMPARE(c.params.ACRange, (FilterRange{7, 10}));
    QCOMPARE(c.params.PositionRange[0], (FilterRange{1, 15}));
    // A range condition keeps a maximum below its minimum as it stands.
    r.set("ED_minSum", "90").set("ED_MaxSum", "70");
    QCOMPARE(collect(r).params.SumRange, (FilterRange{90, 70}));
}

void tst_collectFilterConditions::orderedSelectorsSwapTheStoredPair()
{
    FakeReader r;
    r.tick({"ck_selfYL", "ck_CFilter1", "ck_ComArea"})
        .set("CB_SelfYL", " ")
        .set("CB_MinSelfYL", "4")
        .set("CB_MaxSelfYL", "1")
        .set("CB_Cfilter1N1", "3")
        .set("CB_CFilter1N2", "0")
        .set("CB_Cfilter1M", "5")
        .set("CB_minComArea", "2")
        .set("CB_MaxComArea", "1")
        .set("CB_ComArea", "4")
        .set("CB_ComArea2", "2");
    const CollectedConditions c = collect(r);
    // Minimum 4 and maximum 1 are stored swapped as 1..4. The blank CB_SelfYL text becomes 1 and
    // is written back.
    QCOMPARE(c.params.ChosenOmissionRange, (FilterRange{1, 4}));
    QCOMPARE(text(c, "CB_SelfYL"), QStringLiteral("1"));
    QCOMPARE(c.params.ChosenOmission, 1);
    QCOMPARE(text(c, "CB_MinSelfYL"), QStringLiteral("<unwritten>")); // the selectors keep their choice
    QVERIFY(c.selectorIndexes.isEmpty());
    // CB_Cfilter1N1 3 and CB_CFilter1N2 0 give the range 0..3 over CB_Cfilter1M's 5 draws. The
    // zone pair 2 and 1 is swapped the same way, and the chosen zone 2 comes from CB_ComArea2.
    QCOMPARE(c.params.RecentRepeatRange, (FilterRange{0, 3}));
    QCOMPARE(c.params.RecentDrawCount, 5);
    QCOMPARE(c.params.ChosenZoneRange, (FilterRange{1, 2}));
    QCOMPARE(c.params.ChosenZone, 2);
}

void tst_collectFilterConditions::derivedTables()
{
    FakeReader r;
    // Divisor 3 and 3 zones are the only inputs; the tables come from fiveDraws.
    r.tick({"CK_DivRYLSUM", "ck_ComAreaYLSum"}).set("CB_DivRYLSum", "3").set("CB_ComArea", "3");
    const CollectedConditions c = collect(r);
    // Remainders of the latest draw 5 12 16 24 27 33: 2, 0, 1, 0, 0, 0; every class drawn in it.
    QCOMPARE(c.params.RemainderOmission[0], 0);
    QCOMPARE(c.params.RemainderOmission[1], 0);
    QCOMPARE(c.params.RemainderOmission[2], 0);
    QCOMPARE(c.params.RemainderOmission[3], 5); // no red leaves remainder 3: every draw counts
    // The maximum is written under the exact name ED_maxDivRylSUm, so the other capitalisation
    // stays unwritten.
    QCOMPARE(text(c, "ED_MaxDivRylSUm"), QStringLiteral("<unwritten>"));
    QCOMPARE(text(c, "ED_maxDivRylSUm"), QStringLiteral("1"));
    QCOMPARE(text(c, "ED_MaxComAreaYLSUM"), QStringLiteral("2"));
    QCOMPARE(c.params.ZoneOmission[1], 0);
    QCOMPARE(c.params.ZoneOmission[4], 5);
    // Slot 0 stays 0, so the reds sit at positions 1 to 6.
    QCOMPARE(c.params.LatestDrawReds, (std::array<int, 7>{0, 5, 12, 16, 24, 27, 33}));
    // Red 5 came in the latest draw, red 1 has been absent for four draws, and red 9 counts all
    // five draws.
    QCOMPARE(c.params.CurrentRedOmission[5], 0);
    QCOMPARE(c.params.CurrentRedOmission[1], 4);
    QCOMPARE(c.params.CurrentRedOmission[9], 5);
}

void tst_collectFilterConditions::listsAndTexts()
{
    FakeReader r;
    r.tick({"ck_filter_ComEnds", "ck_HaveBall", "ck_ComMutex", "ck_ComMutex1", "ck_ComMutex2", "ck_ball1",
            "ck_R1F_Comster", "ck_HaveEnd", "ck_Filter_ComArea1", "ck_Cfilter2", "ck_ListMutex", "ck_filter_dis1",
            "ck_Filter_Rmode"})
        .set("ED_filter_Comends", "3 3 7 12")
        .choose("CB_filter_minComEnds", 1)
        .choose("CB_filter_maxComEnds", 2)
        .set("ED_HaveBall1", "7")
        .set("ED_HaveBall2", "0")
        .set("ED_HaveBall3", " 21 ")
        .set("ED_ComMutex1_1", "5")
        .set("ED_ComMutex1_2", "12")
        .set("ED_ComMutex2_1", "5")
        .set("ED_R1F_Comster", "1,2;030")
        .set("ED_HaveEnd1", "3")
        .set("ED_HaveEnd3", "7")
        .set("CB_Filter_ComArea1_Name", "a")
        .choose("CB_Filter_ComArea1_Name", 0)
        .set("CB_Filter_ComArea1_Area", "z2")
        .choose("CB_Filter_ComArea1_Area", 1)
        .choose("CB_Filter_minComArea1", 1)
        .choose("CB_Filter_maxComArea1", 3)
        .set("ED_Cfilter2", "x5 y06")
        .set("ED_Filter_ComNos1", "")
        .set("ed_List1", "1 2")
        .set("ed_list2", "3")
        .set("ed_filter_dis1", "0 1 28 29 5")
        .set("ED_Filter_Rmode", "33 123")
        .set("CB_Filter_Rmode", "2");
    const CollectedConditions c = collect(r);
    QVERIFY(c.messages.isEmpty());
    // The tail list 3 3 7 12 keeps 3 and 7 once each and drops 12. The range comes from selector
    // indexes 1 and 2.
    QCOMPARE(c.params.ListedTails.Items, (QVector<int>{3, 7}));
    QCOMPARE(c.params.ListedTailRange, (FilterRange{1, 2}));
    // A required number 0 shows as "-"; the others are trimmed and padded to two digits.
    QCOMPARE(c.params.RequiredNumberTexts,
             (std::array<QString, 3>{QStringLiteral("07"), QStringLiteral("-"), QStringLiteral("21")}));
    // Each mutex number is padded to two digits and followed by a dash.
    QCOMPARE(c.params.MutexPair1.First, QStringLiteral("05-"));
    QCOMPARE(c.params.MutexPair1.Second, QStringLiteral("12-"));
    QVERIFY(c.params.MutexPair2.First.isEmpty()); // one edit blank: not prepared, and skipped by the workers
    QVERIFY(c.controls.on(C::ComMutex1));
    QVERIFY(!c.controls.on(C::ComMutex2));
    // Commas, semicolons and a leading zero give way to single spaces, with a space added at each
    // end.
    QCOMPARE(c.params.PositionNumberTexts[0], QStringLiteral(" 1 2 30 "));
    // The empty second tail edit reads as 10.
    QCOMPARE(c.params.RequiredTails, (std::array<int, 3>{3, 10, 7}));
    // Area a's second area, chosen by index 1, supplies 3 4 5 with 40 dropped. Its count range
    // comes from selector indexes 1 and 3.
    QCOMPARE(c.params.ZoneNumbers1, (std::vector<int>{3, 4, 5}));
    QCOMPARE(c.params.ZoneNumbersRange1, (FilterRange{1, 3}));
    // The letters in x5 y06 are skipped, leaving 5 and 6. With the count edit empty, every count
    // stays 0.
    QCOMPARE(c.params.ComboNumbers1, (std::vector<int>{5, 6}));
    QCOMPARE(c.params.ComboCounts1, (std::array<std::uint8_t, 7>{}));
    QVERIFY(c.controls.on(C::Cfilter2)); // an empty count list is not switched off
    QCOMPARE(c.params.ExclusiveList1, (std::vector<int>{1, 2}));
    QCOMPARE(c.params.ExclusiveList2, (std::vector<int>{3}));
    // From 0 1 28 29 5, gaps 1, 5 and 28 are allowed in the first table, while gap 2 is not.
    QCOMPARE(c.params.AllowedGaps[0][1], std::uint8_t(1));
    QCOMPARE(c.params.AllowedGaps[0][5], std::uint8_t(1));
    QCOMPARE(c.params.AllowedGaps[0][28], std::uint8_t(1));
    QCOMPARE(c.params.AllowedGaps[0][2], std::uint8_t(0));
    // Patterns keep their digits as whole numbers, and the divisor comes from CB_Filter_Rmode.
    QCOMPARE(c.params.RemainderPatterns, (std::vector<std::int64_t>{33, 123}));
    QCOMPARE(c.params.RemainderPatternDivisor, 2);
}

void tst_collectFilterConditions::switchedOffSilently()
{
    FakeReader r;
    r.tick({"ck_Filter_HLT1", "ck_filter_ComEnds", "ck_filter_dis2", "ck_Filter_ComArea2", "ck_Filter_Rmode2",
            "ck_Filter_betterComArea", "ck_Filter_betterComArea1", "ck_Filter_HLT_emptyH", "ck_Sum"})
        .set("CB_Filter_HLT1_Name", "m")
        .choose("CB_Filter_HLT1_Name", 0)
        .choose("CB_Filter_HLT1_H", 0)
        .choose("CB_Filter_HLT1_L", 0)
        .set("ED_filter_Comends", "abc")
        .set("ed_filter_dis2", "0 29")
        .set("CB_Filter_ComArea2_Name", " ")
        .set("ED_Filter_Rmode2", "x")
        .set("ED_Filter_betterComArea1", "0 34")
        .choose("CB_Filter_HLT_emptyH", 0)
        .set("CB_Filter_HLT_emptyH2", "")
        .set("ed_Filter_HLT_minEmptyH", "x")
        .set("ed_Filter_HLT_maxEmptyH", "");
    const CollectedConditions c = collect(r);
    QVERIFY(c.messages.isEmpty());
    QVERIFY(!c.refused);
    // Each input here is unusable, so its switch is listed for unticking without a message. The
    // list follows the collector's own order, not the tick order, and includes
    // ck_Filter_betterComArea2.
    QCOMPARE(c.switchesOff, (QStringList{"ck_Filter_betterComArea", "ck_Filter_betterComArea1",
                                         "ck_Filter_betterComArea2", "ck_filter_ComEnds", "ck_Filter_ComArea2",
                                         "ck_Filter_HLT1", "ck_filter_dis2", "ck_Filter_Rmode2"}));
    QVERIFY(!c.controls.on(C::HLT1));
    QVERIFY(!c.controls.on(C::BetterComArea1));
    // Sum stays on with no texts, so bad input in one condition leaves the others running.
    QVERIFY(c.controls.on(C::Sum));
    // The empty-row condition falls back: hits 0 with its selector reset, bounds 0 and the row count.
    QVERIFY(c.controls.on(C::HLTEmptyH));
    QCOMPARE(c.params.EmptyRowScheme, 1);
    QCOMPARE(c.params.EmptyRowHits, 0);
    QCOMPARE(c.params.EmptyRowRange, (FilterRange{0, 5}));
    // Only the blank second selector is listed for reset, to index 0.
    QCOMPARE(c.selectorIndexes, (QList<QPair<QString, int>>{{QStringLiteral("CB_Filter_HLT_emptyH2"), 0}}));
}

void tst_collectFilterConditions::messagesInOrder()
{
    FakeReader r;
    r.tick({"ck_Filter_Expression", "ck_R2F_Comster", "ck_R6F_Comster", "ck_Cfilter2", "ck_Cfilter4", "ck_ListMutex",
            "ck_Sum"})
        .choose("CB_Filter_Expression", 1) // an empty expression
        .set("ED_R2F_Comster", "ab")
        .set("ed_R6F_Comster", "")
        .set("ed_List1", "-")
        .set("ed_list2", "");
    const CollectedConditions c = collect(r);
    // Messages come in the collector's order, not the tick order. The expression comes first and
    // is the only warning, then the position lists, the Cfilter2 combination, the two mutex lists,
    // and Cfilter4 last.
    const QList<FilterMessage> expected{
        {FilterTexts::ExpressionUnreadable, FilterTexts::CaptionHint, true},
        {QStringLiteral("选择了号码二自定位过滤，但组合框中无法读取有效号码组合！"), FilterTexts::CaptionBrevikHint,
         false},
        {QStringLiteral("选择了号码六自定位过滤，但组合框中无法读取有效号码组合！"), FilterTexts::CaptionBrevikHint,
         false},
        {QStringLiteral("选择了号码组合一过滤，但组合框中无法读取有效号码组合！"), FilterTexts::CaptionBrevikHint,
         false},
        {FilterTexts::MutexList1Empty, FilterTexts::CaptionBrevikHint, false},
        {FilterTexts::MutexList2Empty, FilterTexts::CaptionBrevikHint, false},
        {QStringLiteral("选择了号码组合三过滤，但组合框中无法读取有效号码组合！"), FilterTexts::CaptionBrevikHint,
         false},
    };
    QCOMPARE(c.messages, expected);
    // ck_ListMutex is listed before ck_Cfilter4, matching the messages. ed_List1 holding only "-"
    // counts as empty.
    QCOMPARE(c.switchesOff, (QStringList{"ck_Filter_Expression", "ck_R2F_Comster", "ck_R6F_Comster", "ck_Cfilter2",
                                         "ck_ListMutex", "ck_Cfilter4"}));
    // An unreadable expression switches the whole expression condition off.
    QVERIFY(!c.expression.on);

    // No entry chosen counts as an empty expression.
    FakeReader none;
    none.tick({"ck_Filter_Expression"});
    const CollectedConditions n = collect(none);
    QCOMPARE(n.messages.size(), 1);
    QCOMPARE(n.messages[0].text, FilterTexts::ExpressionUnreadable);
    QCOMPARE(n.switchesOff, QStringList{"ck_Filter_Expression"});
}

void tst_collectFilterConditions::notAnIntegerRefusesTheRun_data()
{
    // Each row ticks one switch and puts one bad text into one control. The field column is the
    // wording the notice must use for that control.
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field"); // as the notice names it: by the words of its tab
    QTest::newRow("pasted bound") << "ck_Sum"
                                  << "ED_minSum"
                                  << "12a"
                                  << "“基本过滤”页“红球和值”左框";
    QTest::newRow("too large") << "ck_AC"
                               << "ED_MaxAC"
                               << "99999999999"
                               << "“高级过滤”页“AC值”右框";
    QTest::newRow("typed omission") << "ck_selfYL"
                                    << "CB_SelfYL"
                                    << "x"
                                    << "“自定义一”页“自定义遗漏值过滤…遗漏值”框";
    // An empty divisor refuses the run just as a non-number does.
    QTest::newRow("empty divisor") << "ck_DivRSum"
                                   << "CB_DivRsum"
                                   << ""
                                   << "“自定义二”页“除□余数和值”框";
    QTest::newRow("remainder count divisor") << "ck_Cdiv1"
                                             << "CB_Cdiv1"
                                             << ""
                                             << "“自定义二”页第1个“包含除□余…数”框";
    QTest::newRow("position divisor") << "Ck_R3F_Div"
                                      << "CB_R3F_Div"
                                      << "?"
                                      << "“红球1-3”页“红球3…不除”框";
    QTest::newRow("required tail") << "ck_HaveEnd"
                                   << "ED_HaveEnd2"
                                   << "abc"
                                   << "“高级过滤”页“必须包含尾数”第2框";
    // A tolerant run with a bound left empty would keep only the bets that failed nothing.
    QTest::newRow("tolerance upper empty") << "ck_Filter_CanError"
                                           << "ed_filter_Canerror2"
                                           << ""
                                           << "“自定义一”页“允许错误条件数(不含表达式)”右框";
    // Spaces alone count as empty.
    QTest::newRow("tolerance lower blank") << "ck_Filter_CanError"
                                           << "ed_filter_Canerror"
                                           << "  "
                                           << "“自定义一”页“允许错误条件数(不含表达式)”左框";
    QTest::newRow("tolerance lower no integer") << "ck_Filter_CanError"
                                                << "ed_filter_Canerror"
                                                << "1-2"
                                                << "“自定义一”页“允许错误条件数(不含表达式)”左框";
    // 2147483648 is one past the largest 32-bit signed value.
    QTest::newRow("tolerance upper past the Integer") << "ck_Filter_CanError"
                                                      << "ed_filter_Canerror2"
                                                      << "2147483648"
                                                      << "“自定义一”页“允许错误条件数(不含表达式)”右框";
}

void tst_collectFilterConditions::notAnIntegerRefusesTheRun()
{
    QFETCH(QString, switchName);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, field);
    FakeReader r;
    // The base texts make every other ticked condition readable, so only the control under test
    // can refuse. ck_R1F_Comster has no text and would produce a message if collection got that
    // far.
    r.ticked = {switchName, QStringLiteral("ck_Sum"), QStringLiteral("ck_R1F_Comster"), QStringLiteral("ck_ball3")};
    r.texts = {{QStringLiteral("CB_SelfYL"), QStringLiteral("1")},
               {QStringLiteral("CB_MinSelfYL"), QStringLiteral("0")},
               {QStringLiteral("CB_MaxSelfYL"), QStringLiteral("2")},
               {QStringLiteral("CB_DivRsum"), QStringLiteral("5")},
               {QStringLiteral("CB_Cdiv1"), QStringLiteral("3")},
               {QStringLiteral("CB_CDivR1"), QStringLiteral("1")},
               {QStringLiteral("CB_R3F_Div"), QStringLiteral("3")},
               {QStringLiteral("CB_R3F_divR"), QStringLiteral("1")},
               {QStringLiteral("ed_filter_Canerror"), QStringLiteral(" 1 ")},
               {QStringLiteral("ed_filter_Canerror2"), QStringLiteral("1")}};
    // insert replaces the base text when the control already has one.
    r.texts.insert(control, text);
    const CollectedConditions c = collect(r);
    QVERIFY(c.refused);
    QVERIFY(!c.messages.isEmpty());
    // The refusing message is the last one, since collection stops there.
    const FilterMessage& last = c.messages.last();
    QVERIFY(last.warning);
    // The field as the tabs name it, never a control's inner name, and the text as the control shows it.
    QCOMPARE(conditionControlName(switchName, control), field);
    // A whole number no Integer holds is out of range, not "no integer".
    const bool outOfRange = text == QLatin1String("2147483648") || text == QLatin1String("99999999999");
    QCOMPARE(last.text, (outOfRange ? FilterTexts::OutOfRange : FilterTexts::NotAnInteger).arg(field, text));
    // The position list comes later and was not reached: its message is not shown.
    QVERIFY(std::none_of(c.messages.begin(), c.messages.end(),
                         [](const FilterMessage& m) { return m.text.contains(QStringLiteral("自定位")); }));
}

void tst_collectFilterConditions::expressionBounds()
{
    FakeReader r;
    r.tick({"ck_Filter_Expression", "ck_filter_Expression_between", "ck_filter_Expression_inList",
            "ck_filter_Expression_OE"})
        .choose("CB_Filter_Expression", 0)
        .set("ed_filter_minExpression", "x")
        .set("ed_filter_maxExpression", "")
        .set("ed_filter_ExpressionList", "a b")
        .choose("RG_Filter_Expression_OE", 1);
    // Unreadable bounds and an empty list each give a message and untick their own sub-switch. The
    // expression and its parity check stay on, with the chosen index 1.
    CollectedConditions c = collect(r);
    QCOMPARE(c.params.FilterExpression, QStringLiteral("①+②"));
    QCOMPARE(c.messages.size(), 3);
    QCOMPARE(c.messages[0].text, FilterTexts::ExpressionMinUnreadable);
    QCOMPARE(c.messages[1].text, FilterTexts::ExpressionMaxUnreadable);
    QCOMPARE(c.messages[2].text, FilterTexts::ExpressionListEmpty);
    QCOMPARE(c.switchesOff, (QStringList{"ck_filter_Expression_between", "ck_filter_Expression_inList"}));
    QVERIFY(c.expression.on && c.expression.parity && !c.expression.between && !c.expression.inList);
    QCOMPARE(c.expression.parityIndex, 1);

    // Once readable, the bounds keep their sign and order, and the list drops x without a message.
    r.set("ed_filter_minExpression", "-3").set("ed_filter_maxExpression", "8").set("ed_filter_ExpressionList", "1 x 7");
    c = collect(r);
    QVERIFY(c.messages.isEmpty());
    QCOMPARE(c.params.ExpressionRange, (FilterRange{-3, 8}));
    QCOMPARE(c.params.ExpressionValues.Items, (QVector<int>{1, 7}));
}

void tst_collectFilterConditions::controlsForTheWorkers()
{
    FakeReader r;
    r.tick({"ck_R1F_position", "ck_R2F_position", "ck_ball2", "ck_ComMutex1", "ck_Filter_betterComArea2",
            "ck_Filter_CanError", "RB_FIlter_Amode1"})
        .set("ED_ComMutex1_1", "5")
        .set("ED_ComMutex1_2", "6")
        .choose("CB_Comends", 7)
        .choose("CB_Filter_HLT2_H", 3)
        .choose("RadioG_R4F_oe", 1)
        .set("ed_filter_Canerror", " 2 ")
        .set("ed_filter_Canerror2", "0");
    const CollectedConditions c = collect(r);
    const FilterControls& f = c.controls;
    QVERIFY(!f.on(positionCondition(0, K::Range))); // its group switch is off
    QVERIFY(f.on(positionCondition(1, K::Range)));
    QVERIFY(!f.on(C::ComMutex1));      // ck_ComMutex is off
    QVERIFY(!f.on(C::BetterComArea2)); // its group switch is off
    // ck_Filter_CanError sets tolerant, and RB_FIlter_Amode1 sets zoneSequenceExclude.
    QVERIFY(f.tolerant);
    QVERIFY(f.zoneSequenceExclude && !f.remainderPatternExclude);
    // Indexes pass straight through: CB_Comends 7, the second matrix condition's row selector 3,
    // and the fourth position's parity choice 1.
    QCOMPARE(f.tailDigitIndex, 7);
    QCOMPARE(f.matrixRowIndex[1], 3);
    QCOMPARE(f.positionParityIndex[3], 1);
    // Texts reach the controls raw: the mutex text as typed and the tolerance minimum with its
    // spaces.
    QCOMPARE(f.mutexTexts[0], QStringLiteral("5"));
    QCOMPARE(c.toleranceMin, QStringLiteral(" 2 "));
}

TAVRIN_TEST_GUILESS_MAIN(tst_collectFilterConditions)
#include "tst_collectFilterConditions.moc"
