/*
 * Tests `verifyFilterConditions`, which reads a condition file, judges each enabled condition
 * against one stored draw and returns rows with a title, parameters, the draw's value and a
 * verdict. It also returns a summary, and it reports an ended run, unusable values, joined lines,
 * damage or an over-long value. Condition files are made in two ways: `save` replays panel steps
 * through `panelState` and `SaveFilterConditions`, and `writeLines` writes GBK lines by hand. Most
 * tests judge a draw of the four-draw `smallHistory` by its zero-based index and compare the
 * result with expected texts. The last two tests check, over real stored draws, that each verdict
 * equals `FilterChain`'s mark on a bet of the draw's reds, with the history cut before that draw.
 */
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/FilterChain.h"
#include "betting/filter/collectFilterConditions.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/filterVerification.h"
#include "betting/filter/rangeConditions.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "platform/Gbk.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/longLists.h"

#include <QTemporaryDir>
#include <QtTest>

using C = FilterCondition;

namespace {

// 02 10 19 22 24 32 first, then a draw sharing 11 and neighbours with the next, then reds whose remainders
// by 3 are 0 ×0, 1 ×2 and 2 ×4.
const std::vector<DrawRecord> SmallDraws = {
    {2020001, 2, 10, 19, 22, 24, 32, 14},
    {2020002, 1, 3, 10, 11, 23, 33, 5},
    {2020003, 4, 9, 11, 20, 24, 31, 7},
    {2020004, 1, 2, 4, 5, 8, 11, 16},
};

// Built on the first call and shared by every test after that. Index 0 is the first record, so
// index 2 is 04 09 11 20 24 31 and index 3 is 01 02 04 05 08 11.
const DrawHistoryData& smallHistory()
{
    static const DrawHistoryData h = DrawHistoryData::build(SmallDraws);
    return h;
}

// Returns one matrix scheme, M1, and one area scheme, A1. Names the tests use that these schemes
// lack, such as M9, A9 or zone 中, are how `missingSchemes` ends a run.
UserSchemes schemes()
{
    UserSchemes s;
    HLTFilter m;
    m.Name = QStringLiteral("M1");
    m.RowCount = 3;
    m.ColCount = 11;
    for (int v = 1; v <= 33; ++v) {
        // `Row` and `Col` are indexed by the number itself, from 1 to 33. For example, 24 gives
        // row (23/11)+1 = 3 and column 23%11+1 = 2, and 10 gives row 1, column 10, so row 2 of M1
        // holds 12 to 22.
        m.Row[std::size_t(v)] = (v - 1) / 11 + 1;
        m.Col[std::size_t(v)] = (v - 1) % 11 + 1;
    }
    s.MatrixSchemes.push_back(m);
    ComAreaFilter a;
    a.Name = QStringLiteral("A1");
    // Only the first two zones are in use. Zone 低 is written as the range text "1-16", while zone
    // 高 lists 17 to 33 one number at a time, so both forms of zone text are read.
    a.aCount = 2;
    a.aName[0] = QStringLiteral("低");
    a.aNo[0] = QStringLiteral("1-16");
    a.aName[1] = QStringLiteral("高");
    a.aNo[1] = QStringLiteral("17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33");
    s.AreaSchemes.push_back(a);
    return s;
}

// The panel's state after the steps: "ck_X" ticks, "ck_X!" unticks, "ED_X=text" types, "CB_X:item" chooses.
ConditionState panelState(const QStringList& steps, const UserSchemes& s)
{
    // Starts from the start-up state, so every control that no step names keeps its start-up value
    // in the saved file.
    ConditionState state = startUpConditionState();
    ConditionPanel panel(state, s);
    for (const QString& step : steps) {
        // The '=' test comes first, so a step typed as text that also contains ':' stays a typed
        // value. A separator at position 0 does not count, and such a step falls through to a
        // tick. "CB_SelfYL=0" types into a list box instead of choosing one of its items.
        if (const qsizetype eq = step.indexOf(u'='); eq > 0) {
            state.setText(step.left(eq), step.mid(eq + 1));
        } else if (const qsizetype colon = step.indexOf(u':'); colon > 0) {
            const QString list = step.left(colon);
            // An item that is not in the list gives -1. The warning is raised and the step still
            // goes on to `itemChosen` with -1. Because `init` only fails on warnings about
            // `ProfileLookup`, this warning alone does not fail a test.
            const int i = int(state.items(list).indexOf(step.mid(colon + 1)));
            if (i < 0)
                qWarning("no item %s", qPrintable(step));
            panel.itemChosen(list, i);
        } else if (step.endsWith(u'!')) {
            panel.setChecked(step.chopped(1), false);
        } else {
            panel.setChecked(step, true);
        }
    }
    return state;
}

// Returns the first row with an exactly equal title, or null. The pointer points into
// `result.rows`, so it is only valid while that result lives.
const VerificationRow* rowTitled(const VerificationResult& result, const QString& title)
{
    for (const VerificationRow& row : result.rows) {
        if (row.title == title)
            return &row;
    }
    return nullptr;
}

// Met becomes √, Failed becomes ×, and any other verdict becomes an empty text. This lets the data
// tables write "no verdict" as "".
QString verdictText(Verdict v)
{
    return v == Verdict::Met ? QStringLiteral("√") : v == Verdict::Failed ? QStringLiteral("×") : QString();
}

// The range conditions of the condition file in the order the verification shows them.
struct RangeCondition
{
    // The panel check box that turns the section on; it must equal a section's `switchName` in
    // `conditionTable`.
    const char* switchName;
    C condition;
    // The bounds typed into the section's first and second key controls. `min == max` rows, such
    // as `Constants` 0–0, accept only one value.
    int min, max;
};
// The order must be the order in which the verification lists its rows, because
// `matchesTheFilterOnStoredDraws` pairs `result.rows[i]` with the i-th condition. The bounds are
// narrow so that both verdicts appear over the sampled draws.
const RangeCondition RangeConditions[] = {
    {"ck_sum16", C::Sum16, 25, 40},
    {"ck_OpenEnds", C::OpenEnds, 5, 6},
    {"ck_Hends", C::Hends, 2, 3},
    {"ck_Lends", C::Lends, 2, 3},
    {"ck_Oends", C::Oends, 2, 3},
    {"ck_Eends", C::Eends, 2, 3},
    {"ck_Pends", C::Pends, 1, 2},
    {"ck_NPends", C::NPends, 2, 3},
    {"ck_Constants", C::Constants, 0, 0},
    {"ck_zfSum", C::ZfSum, 30, 50},
    {"ck_Sum", C::Sum, 90, 120},
    {"ck_endSum", C::EndSum, 20, 30},
    {"ck_Odd", C::Odd, 2, 3},
    {"ck_OddSum", C::OddSum, 30, 60},
    {"ck_Even", C::Even, 3, 4},
    {"ck_EvenSum", C::EvenSum, 30, 60},
    {"ck_LikePerTerm", C::LikePerTerm, 1, 2},
    {"ck_xbh", C::Xbh, 1, 2},
    {"ck_small", C::Small, 3, 3},
    {"ck_big", C::Big, 3, 4},
    {"ck_area1", C::Area1, 2, 2},
    {"ck_area2", C::Area2, 1, 2},
    {"ck_area3", C::Area3, 2, 3},
    {"ck_AC", C::AC, 7, 9},
    {"ck_dispersive", C::Dispersive, 5, 7},
    {"ck_dispersive2", C::Dispersive2, 4, 8},
    {"ck_Space", C::Space, 20, 28},
    {"ck_MaxSpace", C::MaxSpace, 8, 12},
    {"ck_MinSpace", C::MinSpace, 1, 2},
    {"CK_HCall", C::HCall, 20, 40},
    {"ck_Hot", C::Hot, 3, 4},
    {"ck_Prime", C::Prime, 1, 2},
    {"ck_primeSum", C::PrimeSum, 20, 40},
    {"ck_setOver", C::SetOver, 3, 5},
    {"ck_maxLike", C::MaxLike, 3, 3},
    {"ck_link", C::Link, 2, 2},
    {"ck_EvenLink", C::EvenLink, 0, 0},
    {"ck_Oddlink", C::OddLink, 2, 4},
    {"ck_likeEnd", C::LikeEnd, 2, 2},
    {"ck_link2", C::Link2, 1, 1},
    {"ck_EvenLink2", C::EvenLink2, 0, 0},
    {"ck_Oddlink2", C::OddLink2, 1, 2},
    {"ck_likeEnd2", C::LikeEnd2, 1, 1},
};

} // namespace

// QtTest runs the private slots in the order they are declared. Each `_data` slot fills the rows
// for the test of the same name, and `init` runs before every test function.
class tst_filterVerification : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // A draw index column of 0 means the first stored draw, which has no earlier draw behind it.
    void valuesInTheDrawsOwnContext_data();
    void valuesInTheDrawsOwnContext();
    void remainderPattern_data();
    void remainderPattern();
    void pairsListsAndMutexes_data();
    void pairsListsAndMutexes();
    void longListsAreReadWhole_data();
    void longListsAreReadWhole();
    void listOnSeveralLinesIsJudgedWhole_data();
    void listOnSeveralLinesIsJudgedWhole();
    void batchGroupOnSeveralLines();
    void notesChangeNothing();
    void nothingEnabled();
    void batchGroups();
    void enabledSectionHidesBatchGroups();
    void missingSchemes_data();
    void missingSchemes();
    void unusableNumberEndsTheRun_data();
    void unusableNumberEndsTheRun();
    void unusableSwitchValuesAreNamed_data();
    void unusableSwitchValuesAreNamed();
    void handEditedValues_data();
    void handEditedValues();
    void hugeFileTakesLittleMemory_data();
    void hugeFileTakesLittleMemory();
    void valueTooLongToReadIsRefused_data();
    void valueTooLongToReadIsRefused();
    void noFile();
    void matchesTheFilterOnStoredDraws_data();
    void matchesTheFilterOnStoredDraws();
    void everyRangeRowIsVerified();

private:
    // Both helpers write into `m_dir` under a fixed default name, so each call overwrites the file
    // from the previous call or test. A failure to write aborts the whole run.
    QString save(const QStringList& steps, const QString& name = QStringLiteral("c.txt"));
    QString writeLines(const QStringList& lines, const QString& name = QStringLiteral("h.txt"));

    // One temporary directory for the whole test object; all files the tests write go into it.
    QTemporaryDir m_dir;
    // Built once for each test object and passed to every verification and filter chain, so rows
    // that name M1 or A1 find them.
    UserSchemes m_schemes = schemes();
};

void tst_filterVerification::initTestCase()
{
    // Stops before any test runs if the temporary directory could not be made, because every file
    // path depends on it.
    QVERIFY(m_dir.isValid());
}

void tst_filterVerification::init()
{
    // The reader keeps only the keys a condition file has: every key the verification reads must be one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("ProfileLookup")));
}

QString tst_filterVerification::save(const QStringList& steps, const QString& name)
{
    // The file name `c.txt` is shared: every save replaces the file the previous test left behind.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The file holds exactly what `SaveFilterConditions` produces for the panel state after the
    // steps, so these tests read the same format the panel writes.
    file.write(SaveFilterConditions(panelState(steps, m_schemes)));
    return path;
}

QString tst_filterVerification::writeLines(const QStringList& lines, const QString& name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // Lines are joined with CRLF and CRLF is added after the last line too, so the final key is
    // ended like every other line. For example, {"[F1]","号码=2"} becomes "[F1]\r\n号码=2\r\n" in GBK.
    file.write(Gbk::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return path;
}

void tst_filterVerification::valuesInTheDrawsOwnContext_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    // Holds √, × or "" as produced by `verdictText`; "" expects a row with no verdict.
    QTest::addColumn<QString>("verdict");

    // The first stored draw sees no earlier draw: every omission 0, nothing repeated, swings from 0.
    const struct
    {
        const char* title;
        const char* first;
        const char* middle;
    } rows[] = {
        {"自定遗漏值", "6", "1"},  {"振幅和值", "109", "22"},      {"重号个数", "0", "1"},
        {"斜边号个数", "0", "4"},  {"总间隔(遗漏和)", "0", "9"},   {"热号个数(遗漏值0-4)", "6", "6"},
        {"号码偏度", "0", "3"},    {"多期重号", "0", "2"},         {"最多重号", "0", "1"},
        {"余数遗漏和", "", "1"},   {"3区间的区间遗漏和", "", "1"}, {"红球一振幅", "2", "3"},
        {"红球六振幅", "32", "2"},
    };
    // Each title becomes two rows: one at draw 0 with the "first" value and one at draw 2 with the
    // "middle" value.
    for (const auto& r : rows) {
        // The swings of the first draw add up past the two digits 振幅和值's box holds.
        const bool past = QByteArray(r.title) == "振幅和值";
        QTest::addRow("first %s", r.title)
            << 0 << QString::fromUtf8(r.title) << QString::fromUtf8(r.first) << (*r.first ? (past ? "×" : "√") : "");
        QTest::addRow("middle %s", r.title) << 2 << QString::fromUtf8(r.title) << QString::fromUtf8(r.middle) << "√";
    }
}

void tst_filterVerification::valuesInTheDrawsOwnContext()
{
    QFETCH(int, draw);
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, verdict);
    // Turns on every condition named in the data table with bounds wide enough that each value
    // shown falls inside them; the only exception is 109, which is over the 99 typed for 振幅和值.
    const QString path = save({"ck_selfYL",
                               "CB_SelfYL=0",
                               "CB_MinSelfYL:0",
                               "CB_MaxSelfYL:6",
                               "ck_zfSum",
                               "ed_minzfSum=0",
                               "ed_maxZfSum=99",
                               "ck_LikePerTerm",
                               "ED_MinLikePerTerm=0",
                               "ED_MaxLikePerTerm=6",
                               "ck_xbh",
                               "Ed_MinXbh=0",
                               "Ed_MaxXbh=6",
                               "CK_HCall",
                               "ED_MinHCall=0",
                               "ED_MaxHCall=200",
                               "ck_Hot",
                               "ED_MinHot=0",
                               "ED_MaxHot=6",
                               "ck_setOver",
                               "ED_MinSetOver=0",
                               "ED_MaxSetover=33",
                               "ck_CFilter1",
                               "CB_Cfilter1M:2",
                               "CB_Cfilter1N1:0",
                               "CB_CFilter1N2:6",
                               "ck_maxLike",
                               "ED_MinMaxLike=0",
                               "ed_maxMaxLike=6",
                               "CK_DivRYLSUM",
                               "CB_DivRYLSum:5",
                               "ED_minDivRylSum=0",
                               "ED_maxDivRylSUm=99",
                               "ck_ComAreaYLSum",
                               "CB_ComArea:3",
                               "ED_MinComAreaYLSUM=0",
                               "ED_MaxComAreaYLSUM=99",
                               "ck_ball1",
                               "ck_R1F_ZF",
                               "ed_R1F_minZF=0",
                               "ed_R1F_maxZF=33",
                               "ck_ball6",
                               "ck_R6F_zf",
                               "ed_R6F_minZf=0",
                               "ed_R6F_maxZF=33"});
    // The draw argument is the index into `smallHistory`. `errorText` is printed if the run ends
    // early.
    const VerificationResult result = verifyFilterConditions(path, smallHistory(), draw, m_schemes);
    QVERIFY2(!result.ended, qPrintable(result.errorText));
    // Found by title rather than by position, so the test does not depend on the order of the many
    // rows.
    const VerificationRow* row = rowTitled(result, title);
    QVERIFY(row);
    QCOMPARE(row->value, value);
    QCOMPARE(verdictText(row->verdict), verdict);
}

void tst_filterVerification::remainderPattern_data()
{
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("exclude") << "RB_FIlter_Rmode1"
                             << "排除"
                             << "×";
    QTest::newRow("keep") << "RB_FIlter_Rmode2"
                          << "保留"
                          << "√";
}

void tst_filterVerification::remainderPattern()
{
    QFETCH(QString, keep);
    QFETCH(QString, method);
    QFETCH(QString, verdict);
    // Picks the radio button that is not kept; for example, keep = `RB_FIlter_Rmode1` gives
    // `RB_FIlter_Rmode2`.
    const QString other = keep.endsWith(u'1') ? QStringLiteral("RB_FIlter_Rmode2") : QStringLiteral("RB_FIlter_Rmode1");
    // The other button is unticked before the kept one is ticked, so exactly one of the pair is on
    // whatever the start-up state holds. Choosing item "3" sets the divisor 3, which is checked as
    // `params[1]`.
    const QString path = save({"ck_Filter_Rmode", "CB_Filter_Rmode:3", "ED_Filter_Rmode=5 24 600", other + u'!', keep});
    // Draw 3 is 01 02 04 05 08 11. Its remainders by 3 give the value 24, which is in the list 5
    // 24 600, so 排除 fails (×) and 保留 is met (√).
    const VerificationResult result = verifyFilterConditions(path, smallHistory(), 3, m_schemes);
    // Only this condition is on, so it must be the single row.
    QCOMPARE(result.rows.size(), 1);
    const VerificationRow& row = result.rows[0];
    QCOMPARE(row.title, QStringLiteral("余数比"));
    QCOMPARE(row.params[0], method);
    QCOMPARE(row.params[1], QStringLiteral("3"));
    QCOMPARE(row.value, QStringLiteral("24"));
    QCOMPARE(verdictText(row.verdict), verdict);
}

void tst_filterVerification::pairsListsAndMutexes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("verdict");

    // Draw 02 10 19 22 24 32.
    const QStringList mutex{"ck_ComMutex", "ck_ComMutex1"};
    // The same number in both boxes is shown twice. Draw 0 holds only one 10, so the rule is not
    // broken.
    QTest::newRow("mutex same number") << (mutex + QStringList{"ED_ComMutex1_1=10", "ED_ComMutex1_2=10"})
                                       << "号码互斥一"
                                       << "10 10"
                                       << "√";
    // Typed as 24 then 10, but shown in ascending order. Both numbers are in 02 10 19 22 24 32, so
    // the pair is broken.
    QTest::newRow("mutex both drawn") << (mutex + QStringList{"ED_ComMutex1_1=24", "ED_ComMutex1_2=10"}) << "号码互斥一"
                                      << "10 24"
                                      << "×";
    // Only the drawn number of the pair, 10, is shown; 11 is not drawn, so the pair holds.
    QTest::newRow("mutex one drawn") << (mutex + QStringList{"ED_ComMutex1_1=10", "ED_ComMutex1_2=11"}) << "号码互斥一"
                                     << "10"
                                     << "√";
    QTest::newRow("have nothing asked") << QStringList{"ck_HaveBall"} << "包含号码"
                                        << ""
                                        << "√";
    QTest::newRow("have two of two") << QStringList{"ck_HaveBall", "ED_HaveBall1=10", "ED_HaveBall3=24"} << "包含号码"
                                     << "10 24"
                                     << "√";
    // The 0 typed in the first box is left out of the value, and only 2 is shown; the row expects
    // ×.
    QTest::newRow("have a listed 0") << QStringList{"ck_HaveBall", "ED_HaveBall1=0", "ED_HaveBall2=2"} << "包含号码"
                                     << "2"
                                     << "×";
    // A tail listed twice is shown twice in the value.
    QTest::newRow("tails twice") << QStringList{"ck_HaveEnd", "ED_HaveEnd1=2", "ED_HaveEnd2=2"} << "包含尾数"
                                 << "2 2"
                                 << "√";
    // A number in both lists gives ×, and the value stays empty whatever the verdict.
    QTest::newRow("list mutex one number in both")
        << QStringList{"ck_ListMutex", "ed_List1=10 5", "ed_list2=7 10"} << "组合互斥"
        << ""
        << "×";
    QTest::newRow("list mutex apart") << QStringList{"ck_ListMutex", "ed_List1=5", "ed_list2=7"} << "组合互斥"
                                      << ""
                                      << "√";
    QTest::newRow("listed tails counted twice") << QStringList{"ck_filter_ComEnds", "ED_filter_Comends=2 2 7",
                                                               "CB_filter_minComEnds:2", "CB_filter_maxComEnds:2"}
                                                << "尾数有出号"
                                                << "2"
                                                << "√";
    // The numbers 1 2 3 10 include two of draw 0's reds, 2 and 10. A count of 2 is not in the
    // allowed list "1", so the row fails.
    QTest::newRow("combo count") << QStringList{"ck_Cfilter2", "ED_Cfilter2=1 2 3 10", "ED_Filter_ComNos1=1"}
                                 << "号码组合过滤"
                                 << "2"
                                 << "×";
    // With no counts typed, the row shows no value and has no verdict.
    QTest::newRow("combo empty counts") << QStringList{"ck_Cfilter2", "ED_Cfilter2=1 2 3 10"} << "号码组合过滤"
                                        << ""
                                        << "";
    // The title is built from the divisor and remainder chosen. Reds of draw 0 with a remainder of
    // 2 by 5 are 02, 22 and 32, which makes 3. That is above the maximum of 2, so the row fails.
    QTest::newRow("remainder count title")
        << QStringList{"ck_Cdiv1", "CB_Cdiv1:5", "CB_CDivR1:2", "ED_MinCdiv1=1", "ED_MaxCdiv1=2"} << "除5余2的号码数"
        << "3"
        << "×";
    // Row 2 of M1 covers 12 to 22, so draw 0 contributes 19 and 22, which makes 2. That is within
    // 0 to 3, so the row is met.
    QTest::newRow("zone in matrix row") << QStringList{"ck_Filter_HLT1", "CB_Filter_HLT1_Name:M1", "CB_Filter_HLT1_H:2",
                                                       "CB_Filter_minHLT1:0", "CB_Filter_MaxHLT1:3"}
                                        << "行列图：M1"
                                        << "2"
                                        << "√";
    // Each row of M1 gets two of draw 0's reds (2 and 10, 19 and 22, 24 and 32), so no row is
    // empty. The value 0 is below the minimum of 1, so the row fails.
    QTest::newRow("empty matrix rows") << QStringList{"ck_Filter_HLT_emptyH", "CB_Filter_HLT_emptyH:M1",
                                                      "CB_Filter_HLT_emptyH2:0", "ed_Filter_HLT_minEmptyH=1",
                                                      "ed_Filter_HLT_maxEmptyH=3"}
                                       << "行列图：M1"
                                       << "0"
                                       << "×";
    // Zone 高 of A1 covers 17 to 33 and holds 19, 22, 24 and 32, which makes 4. The bounds are 4 to
    // 4, so the row is met.
    QTest::newRow("interval zone") << QStringList{"ck_Filter_ComArea1", "CB_Filter_ComArea1_Name:A1",
                                                  "CB_Filter_ComArea1_Area:高", "CB_Filter_minComArea1:4",
                                                  "CB_Filter_maxComArea1:4"}
                                   << "自定区间：A1"
                                   << "4"
                                   << "√";
    QTest::newRow("position prime") << QStringList{"ck_ball1", "ck_R1F_prime"} << "红球一质合"
                                    << "2"
                                    << "√";
    // Red two of draw 0 is 10, and 10 % 4 = 2 is the remainder being excluded, so the row fails
    // and shows that remainder.
    QTest::newRow("position remainder") << QStringList{"ck_ball2", "Ck_R2F_Div", "CB_R2F_Div:4", "CB_R2F_divR:2"}
                                        << "红球二排除余数"
                                        << "2"
                                        << "×";
    // Red three is 19, which is not in the list 18,20, so the row fails.
    QTest::newRow("position list") << QStringList{"ck_ball3", "ck_R3F_Comster", "ED_R3F_Comster=18,20"}
                                   << "红球三自定位"
                                   << "19"
                                   << "×";
}

void tst_filterVerification::pairsListsAndMutexes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, verdict);
    // Every row of this table is judged on draw 0, 02 10 19 22 24 32.
    const VerificationResult result = verifyFilterConditions(save(steps), smallHistory(), 0, m_schemes);
    QVERIFY2(!result.ended, qPrintable(result.errorText));
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows[0].title, title);
    QCOMPARE(result.rows[0].value, value);
    QCOMPARE(verdictText(result.rows[0].verdict), verdict);
}

// A list longer than a settings look-up gives back is judged whole: the draw's value stands last in it.
void tst_filterVerification::longListsAreReadWhole_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");

    // Draw 01 02 04 05 08 11: remainders by 3 are 1 2 1 2 2 2, all six reds in the first of 3 zones.
    const QString comma = QStringLiteral(",");
    // Chooses divisor 3 and switches the pattern list from its first radio button to its second,
    // which keeps the listed patterns.
    const QStringList keepPatterns{"CB_Filter_Rmode2:3", "RB_FIlter_Rmode12!", "RB_FIlter_Rmode22"};
    // 399 generated patterns come first and the draw's pattern, 121222, is item 400; it is met
    // only if the read gets past the items before it.
    QTest::newRow("余数模式, item 400") << (QStringList{"ck_Filter_Rmode2"} + keepPatterns +
                                            QStringList{"ED_Filter_Rmode2=" +
                                                        (sixDigitSequences(399, 3, 0) << "121222").join(comma)})
                                        << "余数模式"
                                        << "121222";
    QTest::newRow("区间模式") << QStringList{"ck_filter_Amode", "CB_filter_Amode:3", "RB_FIlter_Amode1!",
                                             "RB_FIlter_Amode2",
                                             "ED_filter_Amode=" +
                                                 (sixDigitSequences(401, 3, 1).mid(1) << "111111").join(comma)}
                              << "区间模式"
                              << "111111";
    // `listPastTheLookup` places the draw's value after enough filler that a single settings
    // look-up stops short of it.
    QTest::newRow("余数比") << QStringList{"ck_Filter_Rmode", "CB_Filter_Rmode:3", "RB_FIlter_Rmode1!",
                                           "RB_FIlter_Rmode2",
                                           "ED_Filter_Rmode=" + listPastTheLookup(numberTexts(100, 600), " ", "24")}
                            << "余数比"
                            << "24";
    QTest::newRow("间距一") << QStringList{"ck_filter_dis1",
                                           "ed_filter_dis1=" + listPastTheLookup(numberTexts(2, 28), " ", "1")}
                            << "间距一"
                            << "1";
    // Uses the full-width comma as the separator, so that separator is read as well.
    QTest::newRow("红球一自定位") << QStringList{"ck_ball1", "ck_R1F_Comster",
                                                 "ED_R1F_Comster=" + listPastTheLookup(numberTexts(2, 33), "，", "1")}
                                  << "红球一自定位"
                                  << "1";
    // The numbers 1 2 4 include three of draw 3's reds, so the count 3, which comes last, is the
    // one that must be found.
    QTest::newRow("号码组合个数") << QStringList{"ck_Cfilter2", "ED_Cfilter2=1 2 4",
                                                 "ED_Filter_ComNos1=" +
                                                     listPastTheLookup({"0", "1", "2", "4", "5", "6"}, " ", "3")}
                                  << "号码组合过滤"
                                  << "3";
}

void tst_filterVerification::longListsAreReadWhole()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, title);
    QFETCH(QString, value);
    // Every row is judged on draw 3, and each list is expected to be met only because its last
    // item matches.
    const VerificationResult result = verifyFilterConditions(save(steps), smallHistory(), 3, m_schemes);
    QVERIFY2(!result.ended, qPrintable(result.errorText));
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows[0].title, title);
    QCOMPARE(result.rows[0].value, value);
    QCOMPARE(verdictText(result.rows[0].verdict), QStringLiteral("√"));
    // The summary counts the one row as checked and correct.
    QCOMPARE(result.summary(), QStringLiteral("总过滤条件数：1　　正确：1　　错误：0"));
}

// A file an earlier version wrote with the list of 余数模式 (by 3, 保留) on three lines, 110222, 222222 and 000101:
// the whole list is judged.
void tst_filterVerification::listOnSeveralLinesIsJudgedWhole_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("on the first line") << 0 << "110222"
                                       << "√";
    QTest::newRow("on the last line") << 1 << "101"
                                      << "√";
    QTest::newRow("on none") << 2 << "120120"
                             << "×";
}

void tst_filterVerification::listOnSeveralLinesIsJudgedWhole()
{
    QFETCH(int, draw);
    QFETCH(QString, value);
    QFETCH(QString, verdict);
    // Draws with known remainders by 3. Draw 0 gives 110222, which is on the first line. Draw 1 (3
    // 6 9 10 12 13) gives 000101, which is shown as 101 and is on the last line. Draw 2 (1–6)
    // gives 120120, which is on no line, so 保留 fails.
    static const DrawHistoryData history = DrawHistoryData::build({
        {2020001, 1, 4, 6, 8, 11, 14, 1},
        {2020002, 3, 6, 9, 10, 12, 13, 2},
        {2020003, 1, 2, 3, 4, 5, 6, 3},
    });
    const VerificationResult result = verifyFilterConditions(
        QStringLiteral(TAVRIN_TEST_DATA "/conditions/listOnLines.txt"), history, draw, m_schemes);
    QVERIFY2(!result.ended, qPrintable(result.errorText));
    QCOMPARE(result.rows.size(), 1);
    const VerificationRow& row = result.rows[0];
    QCOMPARE(row.title, QStringLiteral("余数模式"));
    QCOMPARE(row.params[0], QStringLiteral("保留"));
    // The three lines are joined with single spaces into one list parameter.
    QCOMPARE(row.params[2], QStringLiteral("110222 222222 000101"));
    QCOMPARE(row.value, value);
    QCOMPARE(verdictText(row.verdict), verdict);
    // `joined` names each field whose value was read from more than one line.
    QCOMPARE(result.joined, QStringList{QStringLiteral("“自定义三”页“除…列表中的模式”框")});
}

// A batch group an earlier version wrote on two lines: all its numbers count.
void tst_filterVerification::batchGroupOnSeveralLines()
{
    // The line "19" has no '=', so it continues the 号码 value. The group becomes 2 10 19, all three
    // are in draw 0, and the count 3 is met.
    const QString path = writeLines({"[F1]", "号码=2 10", "19", "个数=3"});
    const VerificationResult result = verifyFilterConditions(path, smallHistory(), 0, m_schemes);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows[0].params[0], QStringLiteral("2 10 19"));
    QCOMPARE(result.rows[0].value, QStringLiteral("3"));
    QCOMPARE(result.rows[0].verdict, Verdict::Met);
    QCOMPARE(result.joined, QStringList{QStringLiteral("第1个条件的号码组合")});
}

// A note never changes a list nor a switch: under a list it is passed over, under 启用=Yes (even one that looks
// empty) the condition stays on.
void tst_filterVerification::notesChangeNothing()
{
    // A line starting with '#' under the list is skipped, so 19 does not join the numbers and
    // nothing is reported as joined.
    const VerificationResult group =
        verifyFilterConditions(writeLines({"[F1]", "号码=2 10", "# 2024-05-01 19", "个数=1 2"}), smallHistory(), 0,
                               m_schemes);
    QCOMPARE(group.rows.size(), 1);
    QCOMPARE(group.rows[0].params[0], QStringLiteral("2 10"));
    QVERIFY(group.joined.isEmpty());
    // The ideographic-space line and the note do not turn the section off or change its bounds.
    // Draw 2 sums to 99, which is inside 0 to 300.
    const VerificationResult sum = verifyFilterConditions(
        writeLines({"[红球和值]", "启用=Yes", QStringLiteral("\u3000"), "最小=0", "# v2", "最大=300"}), smallHistory(), 2,
        m_schemes);
    QCOMPARE(sum.rows.size(), 1);
    QCOMPARE(sum.rows[0].verdict, Verdict::Met);
    QVERIFY(sum.joined.isEmpty());
}

void tst_filterVerification::nothingEnabled()
{
    // Saving the untouched start-up state gives a file that exists but enables nothing that
    // produces a row.
    const VerificationResult result = verifyFilterConditions(save({}), smallHistory(), 1, m_schemes);
    QVERIFY(result.fileFound);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.summary(), QStringLiteral("总过滤条件数：0　　正确：0　　错误：0"));
}

void tst_filterVerification::batchGroups()
{
    // Group 4 lacks its counts: the groups end there.
    const QString path =
        writeLines({"[F1]", "号码=1 2 3 10", "个数=1", "[F2]", "号码=19,22", "个数=0 1", "[F3]", "号码=24", "个数=1",
                    "[F4]", "号码=5", "[F5]", "号码=6", "个数=1", "[容错]", "启用=Yes", "个数一=0", "个数二=1"});
    const VerificationResult result = verifyFilterConditions(path, smallHistory(), 0, m_schemes);
    QCOMPARE(result.rows.size(), 3);
    // For draw 0: F1 (1 2 3 10) holds 2 and 10, which makes 2, against the allowed 1, so it fails.
    // F2 holds 19 and 22, which makes 2, against 0 or 1, so it fails. F3 holds 24, which makes 1,
    // so it is met.
    const QStringList values{"2", "2", "1"};
    const QList<Verdict> verdicts{Verdict::Failed, Verdict::Failed, Verdict::Met};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(result.rows[i].title, QStringLiteral("批量过滤%1").arg(i + 1));
        QCOMPARE(result.rows[i].value, values[i]);
        QCOMPARE(result.rows[i].verdict, verdicts[i]);
    }
    // The group's numbers are shown as typed, including the comma.
    QCOMPARE(result.rows[1].params[0], QStringLiteral("19,22"));
    QCOMPARE(result.summary(), QStringLiteral("总过滤条件数：3　　正确：1　　错误：2"));
}

void tst_filterVerification::enabledSectionHidesBatchGroups()
{
    const QString saved = save({"ck_Sum", "ED_minSum=0", "ED_MaxSum=200"});
    QFile file(saved);
    // The batch group is added after the saved sections, so the same file holds both an enabled
    // section and a group.
    QVERIFY(file.open(QIODevice::Append));
    file.write(Gbk::encode(QStringLiteral("[F1]\r\n号码=1 2 3\r\n个数=0\r\n")));
    file.close();
    const VerificationResult result = verifyFilterConditions(saved, smallHistory(), 0, m_schemes);
    // Only the section's row appears; the appended F1 group is not judged.
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows[0].title, QStringLiteral("红球和值"));
}

void tst_filterVerification::missingSchemes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    // M9 is not a matrix scheme in `m_schemes`.
    QTest::newRow("matrix") << QStringList{"[行列图一]", "启用=Yes", "方案=M9", "行=1", "列=--", "最小=0", "最大=6"}
                            << VerificationTexts::MatrixSchemeMissing;
    QTest::newRow("empty rows") << QStringList{"[行列图空行]", "启用=Yes", "方案=M9", "行出号=0", "最小=0", "最大=6"}
                                << VerificationTexts::MatrixSchemeMissing;
    QTest::newRow("interval") << QStringList{"[自定义分析二]", "启用=Yes", "方案=A9", "区间=低", "最小=0", "最大=6"}
                              << VerificationTexts::AreaSchemeMissing;
    // A1 exists, but it has no zone named 中, only 低 and 高.
    QTest::newRow("zone") << QStringList{"[自定义分析三]", "启用=Yes", "方案=A1", "区间=中", "最小=0", "最大=6"}
                          << VerificationTexts::AreaZoneMissing;
}

void tst_filterVerification::missingSchemes()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    // A section that is judged before the failing one, so the test can check that the rows already
    // made are kept.
    const QStringList before{"[红球和值]", "启用=Yes", "最小=0", "最大=200"};
    const VerificationResult result = verifyFilterConditions(writeLines(before + lines), smallHistory(), 0, m_schemes);
    QVERIFY(result.ended);
    QCOMPARE(result.errorText, message);
    QCOMPARE(result.rows.size(), 2);
    // Draw 0 sums to 2+10+19+22+24+32 = 109.
    QCOMPARE(result.rows[0].value, QStringLiteral("109"));
    // The failing condition leaves a row that shows only its number, 2, with an empty title and
    // parameters.
    QCOMPARE(result.rows[1].number, 2);
    QVERIFY(result.rows[1].title.isEmpty());
    QVERIFY(result.rows[1].params[0].isEmpty());
}

void tst_filterVerification::unusableNumberEndsTheRun_data()
{
    // Saved by the panel (steps) or edited by hand (lines); 首尾和值 stands before and 同尾组数 after.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("named");
    // Sections judged before and after the one with the bad value; only the one before gives a
    // full row.
    const QStringList around{"ck_sum16",    "ed_minSum16=20",   "ed_maxSum16=40",
                             "ck_likeEnd2", "ED_MinLikeEnd2=0", "ED_MaxLikeEnd2=3"};
    // What the key takes follows the value, with its field as the tab shows it.
    const QString sumBound = QStringLiteral("，“基本过滤”页“红球和值”左框应为整数。");
    // The expected text gives the position the divisor list box takes, from 0 to 9, with the item
    // at each end.
    const QString divisor =
        QStringLiteral("，“自定义二”页“除□余数和值”框应为所选项在该框中的位置：0至9（0为“2”，9为“11”）。");
    // "8O" ends in a letter O, not a zero, so it is not a whole number.
    QTest::newRow("bound not a whole number")
        << (around + QStringList{"ck_Sum", "ED_minSum=8O", "ED_MaxSum=200"}) << QStringList()
        << QStringList{"第2项", "红球和值", "最小", "8O", sumBound};
    QTest::newRow("per-position bound empty")
        << (around + QStringList{"ck_ball3", "ck_R3F_position", "ED_MinBall3=", "ED_MaxBall3=30"}) << QStringList()
        << QStringList{"第2项", "红球三", "最小红球", "，“红球1-3”页“红球3…定位”左框应为整数。"};
    QTest::newRow("bound missing") << QStringList() << QStringList{"[红球和值]", "启用=Yes", "最大=200"}
                                   << QStringList{"第2项", "红球和值", "最小", sumBound};
    // A value the load would not put into its box: named by its beginning, with the box's limit.
    const QString sumBox = QStringLiteral("超出了该框的限制，“基本过滤”页“红球和值”左框最多3个字符。");
    QTest::newRow("bound past its box") << QStringList() << QStringList{"[红球和值]", "启用=Yes", "最小=1000", "最大=200"}
                                        << QStringList{"第2项", "红球和值", "最小", "“1000”" + sumBox};
    // Only the first 80 digits and an ellipsis are expected in the message, so the text stays
    // short for any length of value.
    const QString digits(7'000'000, u'7');
    QTest::newRow("bound of 7,000,000 digits")
        << QStringList() << QStringList{"[红球和值]", "启用=Yes", "最小=" + digits, "最大=200"}
        << QStringList{"第2项", "红球和值", "最小", "“" + QString(80, u'7') + "…”" + sumBox};
    // 10 is outside the positions 0 to 9 of the divisor list.
    QTest::newRow("divisor position outside the list")
        << QStringList() << QStringList{"[余数和值]", "启用=Yes", "除数=10", "最小=0", "最大=60"}
        << QStringList{"第2项", "余数和值", "除数", "“10”不在除数列表中" + divisor};
    QTest::newRow("divisor position not a whole number")
        << QStringList() << QStringList{"[余数和值]", "启用=Yes", "除数=x", "最小=0", "最大=60"}
        << QStringList{"第2项", "余数和值", "除数", "“x”不是整数" + divisor};
}

// The rows before stay; the row just begun shows only its number.
void tst_filterVerification::unusableNumberEndsTheRun()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, named);
    const QStringList before{"[首尾和值]", "启用=Yes", "最小=20", "最大=40"};
    const QStringList after{"[同尾组数]", "启用=Yes", "最小=0", "最大=3"};
    // The order of the sections in a hand-edited file does not matter: rows come in the verification's order.
    const QString path = steps.isEmpty() ? writeLines(lines + before + after) : save(steps);
    const VerificationResult result = verifyFilterConditions(path, smallHistory(), 0, m_schemes);
    QVERIFY(result.ended);
    QCOMPARE(result.rows.size(), 2);
    // Draw 0's first and last reds give 2 + 32 = 34, which is within 20 to 40.
    QCOMPARE(result.rows[0].title, QStringLiteral("首尾和值"));
    QCOMPARE(result.rows[0].verdict, Verdict::Met);
    QCOMPARE(result.rows[1].number, 2);
    QVERIFY(result.rows[1].title.isEmpty());
    QVERIFY(result.rows[1].params[0].isEmpty());
    // Each piece of the message (item number, section, key, value and expected form) is checked on
    // its own, so the exact wording around them can vary.
    for (const QString& text : named)
        QVERIFY2(result.errorText.contains(text), qPrintable(result.errorText));
}

// A switch, flag, radio group or method whose value is none the file takes is read as off or as the first choice,
// as the load reads it, and named; the sections it has no rows for are not. A position's rows follow their own
// switches whatever its 启用 says: that is never named, and their values always are.
void tst_filterVerification::unusableSwitchValuesAreNamed_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("rows"); // each row's title and first parameter
    // Lower-case "yes" turns 红球和值 off and gives it no row. 方法=x is read as 排除, and 奇数过滤=2 leaves
    // 红球二's parity row at 偶. [表达式过滤] has no rows, so its "yes" is not named.
    QTest::newRow("switches, flags, radio groups and methods")
        << QStringList{"[红球和值]", "启用=yes",         "最小=0",     "最大=200",     "[余数比]",
                       "启用=Yes",   "方法=x",           "除数=3",     "余数比=123",   "[红球二]",
                       "启用=Yes",   "使用奇偶过滤=Yes", "奇数过滤=2", "[表达式过滤]", "启用=yes"}
        << QStringList{QStringLiteral("[红球和值]启用=yes：“基本过滤”页“红球和值”复选框应为Yes或No"),
                       QStringLiteral("[红球二]奇数过滤=2：“红球1-3”页“红球2…奇偶”单选框应为0（奇数）或1（偶数）"),
                       QStringLiteral("[余数比]方法=x：“自定义三”页“除…余数…列表中余数比”的“排除”“保留”单选框"
                                      "应为1（排除）或2（保留）")}
        << QStringList{"红球二奇偶 偶", "余数比 排除"};
    // The position's 启用=yes is not named, yet its prime row still appears because of its own
    // switch; the bad value 5 is named.
    QTest::newRow("position with a 启用 of no use")
        << QStringList{"[红球一]", "启用=yes", "使用质数过滤=Yes", "质数过滤=5"}
        << QStringList{QStringLiteral("[红球一]质数过滤=5：“红球1-3”页“红球1…质数”单选框应为0（质数）或1（合数）")}
        << QStringList{"红球一质合 合"};
    // 启用=No does not stop the parity row, which follows 使用奇偶过滤.
    QTest::newRow("position switched off")
        << QStringList{"[红球四]", "启用=No", "使用奇偶过滤=Yes", "奇数过滤=x"}
        << QStringList{QStringLiteral("[红球四]奇数过滤=x：“红球4-6”页“红球4…奇偶”单选框应为0（奇数）或1（偶数）")}
        << QStringList{"红球四奇偶 偶"};
    // A switch value that is not accepted turns the parity switch off, so no row is made; the
    // value is still named.
    QTest::newRow("position without 启用")
        << QStringList{"[红球一]", "使用奇偶过滤=yes"}
        << QStringList{QStringLiteral("[红球一]使用奇偶过滤=yes：“红球1-3”页“红球1…奇偶”复选框应为Yes或No")}
        << QStringList();
}

void tst_filterVerification::unusableSwitchValuesAreNamed()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, named);
    QFETCH(QStringList, rows);
    const VerificationResult result = verifyFilterConditions(writeLines(lines), smallHistory(), 0, m_schemes);
    QVERIFY2(!result.ended, qPrintable(result.errorText));
    // Names are compared in order, and each name gives the section, key, value and the form the
    // field takes.
    QCOMPARE(result.unusable, named);
    QStringList checked;
    for (const VerificationRow& row : result.rows)
        checked << row.title + u' ' + row.params[0];
    QCOMPARE(checked, rows);
}

void tst_filterVerification::handEditedValues_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("param1");
    // Every row here has a value that is outside the panel's lists, such as divisor 10, 12 or 0
    // zones, or divisor 0. The condition gives a row with its parameter but no value and no
    // verdict.
    QTest::newRow("remainder counts of 10")
        << QStringList{"[余数比]", "启用=Yes", "方法=1", "除数=10", "余数比=1"} << "余数比"
        << "排除";
    QTest::newRow("12 zones, chosen zone")
        << QStringList{"[自定义区间]", "启用=Yes", "区数=12", "区间=1", "最小=0", "最大=6"} << "12区间某区出号数"
        << "1";
    QTest::newRow("0 zones, chosen zone")
        << QStringList{"[自定义区间]", "启用=Yes", "区数=0", "区间=0", "最小=0", "最大=6"} << "0区间某区出号数"
        << "0";
    QTest::newRow("0 zones, zone sum") << QStringList{"[区间和值]", "启用=Yes", "区数=0", "最大=60", "最小=0"}
                                       << "0区间的区间和值"
                                       << "0";
    QTest::newRow("12 zones, zone omissions")
        << QStringList{"[区间遗漏和]", "启用=Yes", "区数=12", "最大=60", "最小=0"} << "12区间的区间遗漏和"
        << "0";
    QTest::newRow("position divisor 0") << QStringList{"[红球二]", "启用=Yes", "使用余数过滤=Yes", "除数=0", "余数=0"}
                                        << "红球二排除余数"
                                        << "0";
}

void tst_filterVerification::handEditedValues()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, title);
    QFETCH(QString, param1);
    // Judged on draw 2; the summary below counts such rows in the total only.
    const VerificationResult result = verifyFilterConditions(writeLines(lines), smallHistory(), 2, m_schemes);
    QVERIFY2(!result.ended, qPrintable(result.errorText));
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows[0].title, title);
    QCOMPARE(result.rows[0].params[0], param1);
    QVERIFY(result.rows[0].value.isEmpty());
    QCOMPARE(result.rows[0].verdict, Verdict::None);
    QCOMPARE(result.summary(), QStringLiteral("总过滤条件数：1　　正确：0　　错误：0"));
}

void tst_filterVerification::hugeFileTakesLittleMemory_data()
{
    // Read line by line, each line as it comes, keeping only the keys a condition file has: many lines take twice
    // the file's bytes at most. A line past the bounds of a text file (huge blanks around a value, a huge comment,
    // section or key name, a tail of zeros) or more lines than they allow refuse the file at that line, at the cost
    // of that line at most, and nothing is checked.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    // A valid 红球和值 section whose 最大 key comes last, so a refusal before that line leaves the
    // condition unchecked.
    const QByteArray head = Gbk::encode(QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=0\r\n"));
    const QByteArray maxKey = Gbk::encode(QStringLiteral("最大="));
    QByteArray lines = head + maxKey + "300\r\n";
    // Grows to at least 32 MiB. Each pass adds a key line of 60 ones, a section header and a line
    // without '=', and the reader keeps none of these names.
    for (int i = 0; lines.size() < (32 << 20); ++i)
        lines += "k" + QByteArray::number(i) + "=" + QByteArray(60, '1') + "\r\n[s" + QByteArray::number(i) +
                 "]\r\nno key\r\n";
    QTest::newRow("many lines") << lines << false;
    QByteArray shortLines = head + maxKey + "300\r\n";
    // The same size is reached with far shorter lines, so the line count goes past what a text
    // file may hold.
    for (int i = 0; shortLines.size() < (32 << 20); ++i)
        shortLines += "k" + QByteArray::number(i) + "=1\r\n[s" + QByteArray::number(i) + "]\r\nno key\r\n";
    QTest::newRow("more lines than a file may hold") << shortLines << true;
    QTest::newRow("huge blanks before a value") << head + maxKey + QByteArray(32 << 20, ' ') + "300\r\n" << true;
    QTest::newRow("huge blanks after a value") << head + maxKey + "300" + QByteArray(32 << 20, '\t') + "\r\n" << true;
    // 16 Mi pairs of a space and a tab make 32 MiB of mixed blanks after the value.
    QTest::newRow("huge blanks and tabs after a value")
        << head + maxKey + "300" + QByteArray(" \t").repeated(16 << 20) + "\r\n" << true;
    QTest::newRow("huge comment") << head + ";" + QByteArray(32 << 20, 'c') + "\r\n" + maxKey + "300\r\n" << true;
    QTest::newRow("huge section header") << head + maxKey + "300\r\n[" + QByteArray(32 << 20, 'x') + "]\r\n" << true;
    QTest::newRow("huge key name") << head + QByteArray(32 << 20, 'K') + "=1\r\n" + maxKey + "300\r\n" << true;
    // 32 MiB of zero bytes after the last line.
    QTest::newRow("a tail of zeros") << head + maxKey + "300\r\n" + QByteArray(32 << 20, '\0') << true;
}

void tst_filterVerification::hugeFileTakesLittleMemory()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    const QString path = m_dir.filePath(QStringLiteral("huge.txt"));
    const qint64 size = bytes.size();
    {
        // The inner scope closes the file before it is read back.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == size);
    }
    // The expected damage comes from the same bounds check, and the verification must report
    // exactly that.
    const std::optional<TextDamage> damage = findTextDamage(bytes);
    QCOMPARE(damage.has_value(), damaged);
    // Frees the test's copy of the bytes before `PeakMemory` starts measuring, so that copy is not
    // counted against the bound.
    bytes = QByteArray();
    const PeakMemory peak;
    // Draw 2 sums to 99, which is within 0 to 300, so an undamaged file gives one met row.
    const VerificationResult result = verifyFilterConditions(path, smallHistory(), 2, m_schemes);
    QCOMPARE(result.damage, damage);
    if (damage) {
        QVERIFY(result.rows.isEmpty());
    } else {
        QCOMPARE(result.rows.size(), 1);
        QCOMPARE(result.rows[0].verdict, Verdict::Met);
    }
    // A negative growth means the platform gives no peak figure, and the memory check is skipped;
    // the result checks above still count.
    if (peak.growth() < 0)
        QSKIP("no peak memory to compare here");
    // For example, an undamaged 32 MiB file may raise the peak by up to 64 MiB, plus the 8 MiB
    // allowed below. A damaged file may raise it by no more than two of its longest lines.
    const qint64 most = damage ? 2 * TextBounds::MaxLineBytes : 2 * size;
    QVERIFY2(peak.growth() <= most + (8 << 20), qPrintable(QString::number(peak.growth())));
}

// A value longer than a whole read takes, of a condition or of a batch group: nothing is checked, and the value is
// named.
void tst_filterVerification::valueTooLongToReadIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // Seven bytes repeated `MaxWholeValueBytes/7 + 1` times is always more than
    // `MaxWholeValueBytes`, so the list cannot be read whole.
    const QByteArray list = QByteArray("012345,").repeated(ProfileLookup::MaxWholeValueBytes / 7 + 1);
    QTest::newRow("condition") << Gbk::encode(QStringLiteral("[余数模式]\r\n启用=Yes\r\n方法=2\r\n除数=10\r\n模式=")) +
                                      list + "\r\n"
                               << "余数模式"
                               << "模式";
    // The long list is the last key and has no line end after it, so the over-long value is also
    // the end of the file.
    QTest::newRow("batch group") << "[F1]\r\n" + Gbk::encode(QStringLiteral("个数=1\r\n号码=")) + list << "F1"
                                 << "号码";
}

void tst_filterVerification::valueTooLongToReadIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QString path = m_dir.filePath(QStringLiteral("long.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const VerificationResult result = verifyFilterConditions(path, smallHistory(), 2, m_schemes);
    // `longValue` names where the value stands: its section, and its key within that section.
    QVERIFY(result.longValue);
    QCOMPARE(result.longValue->section, section);
    QCOMPARE(result.longValue->key, key);
    QVERIFY(result.rows.isEmpty());
    // A refused value is not an ended run: no row is started and no `errorText` case applies.
    QVERIFY(!result.ended);
}

void tst_filterVerification::noFile()
{
    // An empty path, a file that does not exist and a directory all give `fileFound` false.
    QVERIFY(!verifyFilterConditions(QString(), smallHistory(), 0, m_schemes).fileFound);
    QVERIFY(!verifyFilterConditions(m_dir.filePath("none.txt"), smallHistory(), 0, m_schemes).fileFound);
    QVERIFY(!verifyFilterConditions(m_dir.path(), smallHistory(), 0, m_schemes).fileFound);
}

void tst_filterVerification::matchesTheFilterOnStoredDraws_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("conditions"); // in the order of the rows

    QStringList steps;
    QList<int> conditions;
    for (const RangeCondition& r : RangeConditions) {
        const QString sw = QString::fromLatin1(r.switchName);
        // Finds the section whose switch is this box. Its first two keys are the controls for the
        // minimum and maximum.
        const auto section = std::find_if(conditionTable().sections.begin(), conditionTable().sections.end(),
                                          [&](const SectionSpec& s) { return s.switchName == sw; });
        // A row whose switch is not a section in the table fails here, while the data rows are
        // being built.
        QVERIFY(section != conditionTable().sections.end());
        steps << sw << section->keys[0].control + u'=' + QString::number(r.min)
              << section->keys[1].control + u'=' + QString::number(r.max);
        // Stored as int so the list can be a data column; the test uses it as the bit to keep
        // enabled.
        conditions << int(r.condition);
    }
    // All the range conditions go into one file, so the verification lists them all in the order
    // of `RangeConditions`.
    QTest::newRow("every range section") << steps << conditions;

    // Divisors, zones, positions and omissions, which the file stores in forms of their own.
    using K = FilterPositionKind;
    // "CB_SelfYL=1" types into the list box instead of choosing an item from it.
    QTest::newRow("divisors, zones, positions") << QStringList{"ck_selfYL",
                                                               "CB_SelfYL=1",
                                                               "CB_MinSelfYL:1",
                                                               "CB_MaxSelfYL:2",
                                                               "ck_DivRSum",
                                                               "CB_DivRsum:4",
                                                               "ed_minDivRsum=6",
                                                               "ed_maxDivRsum=10",
                                                               "ck_Cdiv1",
                                                               "CB_Cdiv1:3",
                                                               "CB_CDivR1:1",
                                                               "ED_MinCdiv1=2",
                                                               "ED_MaxCdiv1=3",
                                                               "ck_Cdiv2",
                                                               "CB_CDiv2:5",
                                                               "CB_CDivR2:0",
                                                               "ED_MinCDiv2=1",
                                                               "ED_MaxCdiv2=1",
                                                               "ck_CDiv3",
                                                               "CB_CDiv3:7",
                                                               "CB_CDivR3:6",
                                                               "ED_MinCdiv3=0",
                                                               "ED_maxCdiv3=0",
                                                               "ck_Comends",
                                                               "CB_Comends:3",
                                                               "ED_MinComends=1",
                                                               "ED_maxComends=1",
                                                               "ck_ComArea",
                                                               "CB_ComArea:5",
                                                               "CB_ComArea2:2",
                                                               "CB_minComArea:1",
                                                               "CB_MaxComArea:2",
                                                               "ck_comAreaSum",
                                                               "ED_minComAreaSum=15",
                                                               "ed_maxComAreaSum=20",
                                                               "ck_ball1",
                                                               "ck_R1F_YL",
                                                               "ED_R1F_minYL=0",
                                                               "ED_R1F_MaxYL=5",
                                                               "ck_ball2",
                                                               "ck_R2F_ZF",
                                                               "ed_R2F_MinZF=0",
                                                               "ed_R2F_maxZF=4",
                                                               "ck_ball3",
                                                               "ck_R3F_position",
                                                               "ED_MinBall3=8",
                                                               "ED_MaxBall3=14",
                                                               "ck_CFilter1",
                                                               "CB_Cfilter1M:3",
                                                               "CB_Cfilter1N1:1",
                                                               "CB_CFilter1N2:2",
                                                               "CK_DivRYLSUM",
                                                               "CB_DivRYLSum:7",
                                                               "ED_minDivRylSum=0",
                                                               "ED_maxDivRylSUm=3",
                                                               "ck_ComAreaYLSum",
                                                               "ED_MinComAreaYLSUM=0",
                                                               "ED_MaxComAreaYLSUM=2"}
                                                << QList<int>{int(C::SelfYL),
                                                              int(C::DivRSum),
                                                              int(C::Cdiv1),
                                                              int(C::Cdiv2),
                                                              int(C::CDiv3),
                                                              int(C::Comends),
                                                              int(C::ComArea),
                                                              int(C::ComAreaSum),
                                                              int(positionCondition(0, K::Omission)),
                                                              int(positionCondition(1, K::Swing)),
                                                              int(positionCondition(2, K::Range)),
                                                              int(C::CFilter1),
                                                              int(C::DivRYLSum),
                                                              int(C::ComAreaYLSum)};
}

// Each row's verdict is the filter's verdict on a bet of the draw's reds, the history cut before that draw.
void tst_filterVerification::matchesTheFilterOnStoredDraws()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, conditions);
    // `loadRealDraws` comes from the test support code; more than 1000 draws give 100 samples
    // spread over the history.
    const std::vector<DrawRecord> draws = loadRealDraws();
    QVERIFY(draws.size() > 1000);
    // The full history is given to the verification, which cuts it itself at index k. The chain
    // gets `cut` explicitly.
    const DrawHistoryData history = DrawHistoryData::build(draws);
    const ConditionState state = panelState(steps, m_schemes);
    // `state` and the saved file come from the same steps, so the chain and the verification read
    // the same conditions.
    const QString path = save(steps);

    int verdicts[3] = {};
    // Samples 100 draws, one every `step` records. For example, 2001 draws give step 20 and k = 1,
    // 21, …, 1981. Since 99 × step < size − 1, `draws[k]` always exists.
    const int step = int(draws.size() - 1) / 100;
    for (int n = 0; n < 100; ++n) {
        const int k = 1 + n * step;
        // Keeps only the k draws before the judged draw, which is the history the verification
        // uses for draw k.
        const DrawHistoryData cut = DrawHistoryData::build(std::vector<DrawRecord>(draws.begin(), draws.begin() + k));
        const CollectedConditions collected = CollectFilterConditions(StateConditionReader(state), cut, m_schemes);
        QVERIFY(!collected.refused);
        const VerificationResult result = verifyFilterConditions(path, history, k, m_schemes);
        QCOMPARE(result.rows.size(), conditions.size());
        Bet bet;
        for (int i = 0; i < 6; ++i)
            bet.reds[std::size_t(i)] = std::uint8_t(draws[std::size_t(k)][std::size_t(i + 1)]);
        for (int row = 0; row < conditions.size(); ++row) {
            FilterControls only = collected.controls;
            // The condition must be enabled by the collection before every other condition is
            // cleared. Then a verdict of Met can only mean this one condition passed.
            QVERIFY(only.enabled.test(std::size_t(conditions[row])));
            only.enabled.reset();
            only.enabled.set(std::size_t(conditions[row]));
            // A mark of 2 is taken as the bet being kept.
            const bool kept = FilterChain(collected.params, only, cut, m_schemes).mark(bet) == 2;
            const Verdict verdict = result.rows[row].verdict;
            // Counts each verdict in the three slots of `verdicts`, indexed by the verdict's
            // value.
            ++verdicts[int(verdict)];
            QVERIFY2(
                verdict == (kept ? Verdict::Met : Verdict::Failed),
                qPrintable(
                    QStringLiteral("draw %1, %2 = %3").arg(k).arg(result.rows[row].title, result.rows[row].value)));
        }
    }
    // The bounds are narrow enough that both verdicts occur often.
    const int total = 100 * int(conditions.size());
    // More than a tenth of all verdicts must be Met and more than a tenth Failed, so the equality
    // above is checked in both directions.
    QVERIFY(verdicts[int(Verdict::Met)] > total / 10);
    QVERIFY(verdicts[int(Verdict::Failed)] > total / 10);
}

// Walks the table: every range row saved in a section of its own is verified, at its place, with its title, and
// shows the value the chain tests: a bet of the draw's reds passes bounds at that value and fails beside it.
void tst_filterVerification::everyRangeRowIsVerified()
{
    // Gives a string of nines as long as the box allows, for example "999" for a length of 3. An
    // unknown control, or one with no length, also gives "999".
    const auto largestIn = [](const QString& editor) {
        const ControlSpec* c = conditionTable().control(editor);
        return QString(c && c->maxLength > 0 ? c->maxLength : 3, u'9');
    };
    std::vector<const RangeConditionRow*> rows;
    QStringList steps;
    for (const RangeConditionRow& r : rangeConditions()) {
        // Saved with the digit its section adds and verified by a row of its own (see the divisors above).
        if (r.section == 0) {
            QCOMPARE(r.switchName, QStringLiteral("ck_Comends"));
            continue;
        }
        rows.push_back(&r);
        // The largest number its box takes: a file's longer value is not verified.
        steps << r.switchName << r.minEditor + QStringLiteral("=0") << r.maxEditor + u'=' + largestIn(r.maxEditor);
    }
    // A stable sort, so rows with the same `verifyRank` keep their table order, which is the order
    // of the verification's rows.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->verifyRank < b->verifyRank; });
    const std::vector<DrawRecord> draws = loadRealDraws();
    QVERIFY(draws.size() > 1000);
    const DrawHistoryData history = DrawHistoryData::build(draws);
    const ConditionState state = panelState(steps, m_schemes);
    const QString path = save(steps);

    // 20 samples spread over the history, chosen the same way as the 100 samples above.
    const int step = int(draws.size() - 1) / 20;
    for (int n = 0; n < 20; ++n) {
        const int k = 1 + n * step;
        const DrawHistoryData cut = DrawHistoryData::build(std::vector<DrawRecord>(draws.begin(), draws.begin() + k));
        const CollectedConditions collected = CollectFilterConditions(StateConditionReader(state), cut, m_schemes);
        QVERIFY(!collected.refused);
        const VerificationResult result = verifyFilterConditions(path, history, k, m_schemes);
        QCOMPARE(result.rows.size(), qsizetype(rows.size()));
        Bet bet;
        for (int i = 0; i < 6; ++i)
            bet.reds[std::size_t(i)] = std::uint8_t(draws[std::size_t(k)][std::size_t(i + 1)]);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RangeConditionRow& r = *rows[i];
            const VerificationRow& shown = result.rows[qsizetype(i)];
            // An empty `verifyTitle` means the row is shown under its section's name.
            QCOMPARE(shown.title, r.verifyTitle.isEmpty() ? r.sectionName : r.verifyTitle);
            QCOMPARE(shown.params[0], QStringLiteral("0"));
            QCOMPARE(shown.params[1], largestIn(r.maxEditor));
            QVERIFY(shown.params[2].isEmpty());
            bool number = false;
            const int v = shown.value.toInt(&number);
            QVERIFY(number);
            // The minimum is always 0, so the verdict depends only on whether the value reaches
            // past the largest number the box holds.
            QCOMPARE(shown.verdict, v <= largestIn(r.maxEditor).toInt() ? Verdict::Met : Verdict::Failed);
            // Only this row's condition is enabled, so the chain's mark reflects only it.
            FilterControls only = collected.controls;
            only.enabled.reset();
            only.enabled.set(std::size_t(r.condition));
            FilterParams p = collected.params;
            // Sets both bounds to v−1, then v, then v+1 through the row's member pointer. The bet
            // must be kept only at v, which shows that the value displayed is the one the chain
            // tests.
            for (const int bound : {v - 1, v, v + 1}) {
                p.*r.slot = {bound, bound};
                const bool kept = FilterChain(p, only, cut, m_schemes).mark(bet) == 2;
                QVERIFY2(kept == (bound == v),
                         qPrintable(
                             QStringLiteral("draw %1, %2 = %3, kept at %4").arg(k).arg(shown.title).arg(v).arg(bound)));
            }
        }
    }
}

TAVRIN_TEST_GUILESS_MAIN(tst_filterVerification)
#include "tst_filterVerification.moc"
