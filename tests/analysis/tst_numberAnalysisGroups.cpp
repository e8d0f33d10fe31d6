/*
 * Tests the table of 29 analysis groups. It checks lookup by check-box name, the order in which
 * ticked groups are ticked again, titles and option controls, each group's tick-step settings, the
 * option combos and their defaults, and the step plans PlanAnalysisTick returns for ticking and
 * unticking with the group's columns already present or not. The last test computes every built
 * group over the whole real history and checks the result's shape. planText renders a plan as one
 * space-separated string, so each expected plan reads as a single literal.
 */
#include "analysis/groups/numberAnalysisGroups.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QSet>
#include <QTest>

#include <algorithm>

// Each private slot runs on its own; no state is shared between tests.
class tst_numberAnalysisGroups : public QObject
{
    Q_OBJECT

private slots:
    void twentyNineBoxes();
    void retickOrder_data();
    void retickOrder();
    void groupsOfThisTab();
    void tickSteps();
    void optionCombos();
    void tickPlans_data();
    void tickPlans();
    void everyGroupFillsItsColumnsOnTheRealHistory();
};

void tst_numberAnalysisGroups::twentyNineBoxes()
{
    // A group's order equals its position plus one. FindAnalysisGroup returns a pointer into this
    // same vector, so lookup is checked by address.
    const std::vector<AnalysisGroup>& groups = AnalysisGroups();
    QCOMPARE(groups.size(), std::size_t(29));
    QSet<QString> boxes;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        QCOMPARE(groups[i].order, int(i) + 1);
        boxes.insert(groups[i].box);
        QCOMPARE(FindAnalysisGroup(groups[i].box), &groups[i]);
    }
    // 29 distinct box names show the names are unique; CK_Analysis_Custom is not a group and
    // lookup gives nullptr.
    QCOMPARE(boxes.size(), 29);
    QVERIFY(!boxes.contains(QStringLiteral("CK_Analysis_Custom")));
    QCOMPARE(FindAnalysisGroup(QStringLiteral("CK_Analysis_Custom")), nullptr);

    // The uncheck order holds the same 29 boxes but in its own arrangement, starting with ComArea
    // and ending with List.
    const QStringList& uncheck = AnalysisUncheckOrder();
    QCOMPARE(uncheck.size(), 29);
    QCOMPARE(QSet<QString>(uncheck.begin(), uncheck.end()), boxes);
    QCOMPARE(uncheck.first(), QStringLiteral("ck_Analysis_ComArea"));
    QCOMPARE(uncheck.last(), QStringLiteral("ck_AnalysisList"));

    QCOMPARE(groups.front().box, QStringLiteral("ck_analysis_bfrq"));
    QCOMPARE(groups[1].box, QStringLiteral("ck_analysis_constant"));
    QCOMPARE(groups[8].box, QStringLiteral("ck_analysis_prime"));
    QCOMPARE(groups[8].caption, QStringLiteral("质数分析"));
    QCOMPARE(groups[20].box, QStringLiteral("ck_analysis_bArea"));
    QCOMPARE(groups[20].page, AnalysisPage::Blue);
    QCOMPARE(groups[28].box, QStringLiteral("ck_Analysis_frq"));
    QCOMPARE(groups[28].page, AnalysisPage::Advanced);
}

void tst_numberAnalysisGroups::retickOrder_data()
{
    // A std::set sorts its names, yet the expected lists differ from that order (bfrq before boe,
    // bDiv and bArea), and constant at position 1 comes before frq at position 28; names that are
    // not groups are dropped.
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("prime then sum") << QStringList{"ck_analysis_prime", "ck_Analysis_sum"}
                                    << QStringList{"ck_Analysis_sum", "ck_analysis_prime"};
    QTest::newRow("blue groups") << QStringList{"ck_analysis_bArea", "ck_analysis_bDiv", "ck_analysis_boe",
                                                "ck_analysis_bfrq"}
                                 << QStringList{"ck_analysis_bfrq", "ck_analysis_boe", "ck_analysis_bDiv",
                                                "ck_analysis_bArea"};
    QTest::newRow("later groups too") << QStringList{"ck_Analysis_frq", "ck_analysis_end", "ck_analysis_constant"}
                                      << QStringList{"ck_analysis_constant", "ck_analysis_end", "ck_Analysis_frq"};
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("not an analysis") << QStringList{"CK_Analysis_Custom"} << QStringList{};
}

void tst_numberAnalysisGroups::retickOrder()
{
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, expected);
    QCOMPARE(AnalysisRetickSequence(std::set<QString>(ticked.begin(), ticked.end())), expected);
}

void tst_numberAnalysisGroups::groupsOfThisTab()
{
    // Every group must be built, have a non-empty done text and a key title with the common
    // prefix, and all 29 key titles must differ.
    QSet<QString> keys;
    for (const AnalysisGroup& group : AnalysisGroups()) {
        QVERIFY2(group.built(), qPrintable(group.box));
        QVERIFY(group.keyTitle().startsWith(QStringLiteral("统计数据|")));
        keys.insert(group.keyTitle());
        QVERIFY(!group.steps.doneText.isEmpty());
    }
    QCOMPARE(keys.size(), 29);
    QCOMPARE(FindAnalysisGroup("ck_Analysis_sum")->keyTitle(), QStringLiteral("统计数据|红球分析|和值分析|和"));
    QCOMPARE(FindAnalysisGroup("ck_analysis_bfrq")->keyTitle(), QStringLiteral("统计数据|蓝球分析|频率分布|分布图|1"));
    // optionControls names the control each group enables; boe has none. optionHint is a callable
    // that may be null, as for div; for area with 2 zones it lists the zone bounds.
    QCOMPARE(FindAnalysisGroup("ck_analysis_bArea")->optionControls, QStringList{"CB_analysis_bArea"});
    QCOMPARE(FindAnalysisGroup("ck_analysis_bDiv")->optionControls, QStringList{"CB_analysis_bDiv"});
    QCOMPARE(FindAnalysisGroup("ck_analysis_area")->optionControls, QStringList{"CB_analysis_area"});
    QVERIFY(FindAnalysisGroup("ck_analysis_boe")->optionControls.isEmpty());
    QCOMPARE(FindAnalysisGroup("ck_analysis_hot")->optionControls, QStringList{"PN_analysis_hot"});
    QCOMPARE(FindAnalysisGroup("ck_analysis_area")->optionHint(2), QStringLiteral("1:1-16,2:17-33"));
    QVERIFY(FindAnalysisGroup("ck_analysis_div")->optionHint == nullptr);

    // Column counts and key titles of the red groups found in the grid.
    const std::pair<const char*, int> counts[] = {
        {"ck_analysis_end", 31},   {"ck_analysis_endyl", 21}, {"ck_analysis_yl", 20},     {"ck_analysis_zf", 8},
        {"ck_analysis_link", 9},   {"ck_analysis_ac", 2},     {"ck_analysis_spaces", 14}, {"ck_analysis_like", 26},
        {"ck_analysis_funny", 10}, {"ck_analysis_div", 35},   {"ck_analysis_area", 35},   {"ck_analysis_hot", 12}};
    for (const auto& [box, count] : counts)
        QCOMPARE(int(FindAnalysisGroup(box)->columns.size()), count);
    QCOMPARE(FindAnalysisGroup("ck_analysis_like")->keyTitle(), QStringLiteral("统计数据|红球分析|关联分析|偏度"));
    QCOMPARE(FindAnalysisGroup("ck_analysis_funny")->keyTitle(),
             QStringLiteral("统计数据|红球分析|奇异号分析|码和反应值|号码(±2范围)"));
    QCOMPARE(FindAnalysisGroup("ck_analysis_div")->keyTitle(), QStringLiteral("统计数据|红球分析|余数分析|红1"));
    QCOMPARE(FindAnalysisGroup("ck_analysis_area")->keyTitle(), QStringLiteral("统计数据|红球分析|区间分析|红1"));
    QCOMPARE(FindAnalysisGroup("ck_analysis_hot")->keyTitle(), QStringLiteral("统计数据|红球分析|冷热分析|热号|号码"));
}

void tst_numberAnalysisGroups::tickSteps()
{
    const AnalysisTickSteps& sum = FindAnalysisGroup("ck_Analysis_sum")->steps;
    // initText is a flag for the header status; sum puts the current column on the last column
    // after creating and on the key column when shown again.
    QVERIFY(sum.initText);
    QCOMPARE(sum.busyText, QStringLiteral("和值分析中..."));
    QCOMPARE(sum.doneText, QStringLiteral("和值分析完成"));
    QVERIFY(!sum.doneOnReshow);
    QCOMPARE(sum.afterCreate, AnalysisCurrentColumn::Last);
    QCOMPARE(sum.afterReshow, AnalysisCurrentColumn::Key);

    const AnalysisTickSteps& even = FindAnalysisGroup("ck_Analysis_even")->steps;
    QCOMPARE(even.doneText, QStringLiteral("偶数分析完成..."));
    QVERIFY(even.doneOnReshow);

    // The blue frequency group shows no header text and two creation texts, uses the wait cursor
    // while creating, adds no summary row and moves to the key column after creating.
    const AnalysisTickSteps& frequency = FindAnalysisGroup("ck_analysis_bfrq")->steps;
    QVERIFY(!frequency.initText);
    QCOMPARE(frequency.createTexts.size(), 2);
    QCOMPARE(frequency.doneText, QStringLiteral("频次分析完成"));
    QVERIFY(frequency.doneOnReshow);
    QVERIFY(frequency.waitCursorOnCreate);
    QVERIFY(!frequency.toSummaryRow);
    QCOMPARE(frequency.afterCreate, AnalysisCurrentColumn::Key);

    const AnalysisTickSteps& zones = FindAnalysisGroup("ck_analysis_bArea")->steps;
    // Blue zones recompute when shown again and leave the current column alone after creating,
    // which is why their plan below has no LastCol.
    QVERIFY(zones.recomputeOnReshow);
    QCOMPARE(zones.afterCreate, AnalysisCurrentColumn::Unchanged);
    QVERIFY(FindAnalysisGroup("ck_analysis_byl")->steps.enableEveryTick);
    QVERIFY(!FindAnalysisGroup("ck_analysis_boe")->steps.enableEveryTick);
    QCOMPARE(FindAnalysisGroup("ck_analysis_boe")->steps.busyText, QStringLiteral("蓝球奇偶分析..."));
    QCOMPARE(FindAnalysisGroup("ck_analysis_constant")->steps.createTexts,
             QStringList{QStringLiteral("正在创建恒值号分析所需要的新列...请稍候")});
}

void tst_numberAnalysisGroups::optionCombos()
{
    // Four combos. Each belongs to a group whose only option control is that combo, and each
    // initial value lies within first to last.
    const std::vector<AnalysisOptionCombo>& combos = AnalysisOptionCombos();
    QCOMPARE(combos.size(), std::size_t(4));
    for (const AnalysisOptionCombo& combo : combos) {
        const AnalysisGroup* group = FindAnalysisGroup(combo.box);
        QVERIFY(group != nullptr);
        QCOMPARE(group->optionControls, QStringList{combo.combo});
        QVERIFY(combo.first <= combo.initial && combo.initial <= combo.last);
    }
    QCOMPARE(combos[3].combo, QStringLiteral("CB_analysis_bArea"));
    QCOMPARE(combos[3].last, 8);
    QCOMPARE(combos[2].last, 10);
    const AnalysisParameters defaults;
    // AnalysisParameters defaults follow the combos' initial values: combo 0 is red zones, 1 the
    // red divisor, 2 the blue divisor and 3 blue zones.
    QCOMPARE(defaults.blueZoneCount, combos[3].initial);
    QCOMPARE(defaults.blueDivisor, combos[2].initial);
    QCOMPARE(defaults.redZoneCount, combos[0].initial);
    QCOMPARE(defaults.redDivisor, combos[1].initial);
}

namespace {

QString planText(const std::vector<AnalysisStep>& steps)
{
    // Indexed by int(action), so the entries must follow the order of AnalysisAction's
    // enumerators.
    static const char* const names[] = {"EnableOption", "DisableOption", "Show",    "Hide",   "",      "DisablePages",
                                        "EnablePages",  "Wait",          "Restore", "Append", "Fill",  "KeyCol",
                                        "LastCol",      "SummaryRow",    "Check",   "Hint",   "Result",
                                        "Choose",       "Retitle"};
    QStringList parts;
    for (const AnalysisStep& step : steps)
        parts << (step.action == AnalysisAction::Status ? QLatin1Char('"') + step.text + QLatin1Char('"')
                                                        : QString::fromLatin1(names[int(step.action)]));
    return parts.join(QLatin1Char(' '));
}

} // namespace

void tst_numberAnalysisGroups::tickPlans_data()
{
    // found says whether the group's columns are already in the grid. Each plan string is the
    // planText rendering of the steps expected from PlanAnalysisTick.
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("plan");
    QTest::newRow("sum new") << "ck_Analysis_sum" << true << false
                             << R"("初始化表头..." DisablePages Append "和值分析中..." Fill "和值分析完成" LastCol )"
                                R"(EnablePages SummaryRow)";
    // Shown again: nothing is computed and the first status text stays.
    QTest::newRow("sum again") << "ck_Analysis_sum" << true << true << R"(Show KeyCol "初始化表头..." SummaryRow)";
    // Unticking a present group only hides it; unticking an absent one gives an empty plan.
    QTest::newRow("sum off") << "ck_Analysis_sum" << false << true << "Hide";
    QTest::newRow("sum off, not there") << "ck_Analysis_sum" << false << false << "";
    QTest::newRow("prime again") << "ck_analysis_prime" << true << true
                                 << R"(Show KeyCol "初始化表头..." "质数分析完成..." SummaryRow)";
    // initText is off for this group, so there is no header text. The column creation runs between
    // Wait and Restore, and no SummaryRow follows because toSummaryRow is off.
    QTest::newRow("frequency new")
        << "ck_analysis_bfrq" << true << false
        << R"(DisablePages Wait "正在创建蓝球频率分布图所需的新列..." Append )"
           R"("正在创建蓝球频率分布图所需的新列...完成...开始频次分析..." Restore Fill "频次分析完成" KeyCol EnablePages)";
    // doneOnReshow is set, so showing the group again repeats its done text.
    QTest::newRow("frequency again") << "ck_analysis_bfrq" << true << true << R"(Show KeyCol "频次分析完成")";
    QTest::newRow("constant new")
        << "ck_analysis_constant" << true << false
        << R"("初始化表头..." DisablePages "正在创建恒值号分析所需要的新列...请稍候" Append "恒值号分析中..." Fill )"
           R"("恒值号分析完成！" LastCol EnablePages SummaryRow)";
    // enableEveryTick makes EnablePages appear even when the columns are only shown again.
    QTest::newRow("omission again") << "ck_analysis_byl" << true << true
                                    << R"(Show KeyCol "初始化表头..." EnablePages SummaryRow)";
    // EnableOption comes first because this group has an option combo; no LastCol follows since
    // afterCreate is Unchanged.
    QTest::newRow("blue zones new") << "ck_analysis_bArea" << true << false
                                    << R"(EnableOption "初始化表头..." DisablePages Append "蓝球区间分析中..." Fill )"
                                       R"("蓝球区间分析完成！" EnablePages SummaryRow)";
    // The option may have changed: the columns are reused and filled again, the pages stay as they are.
    QTest::newRow("blue zones again") << "ck_analysis_bArea" << true << true
                                      << R"(EnableOption Show KeyCol "初始化表头..." "蓝球区间分析中..." Fill )"
                                         R"("蓝球区间分析完成！" SummaryRow)";
    QTest::newRow("remainders off") << "ck_analysis_bDiv" << false << true << "Hide DisableOption";
    // A group with an option disables it on untick even when its columns are absent.
    QTest::newRow("remainders off, not there") << "ck_analysis_bDiv" << false << false << "DisableOption";
    QTest::newRow("tails new") << "ck_analysis_end" << true << false
                               << R"("初始化表头..." DisablePages Append "尾数分析中..." Fill "尾数分析完成" LastCol )"
                                  R"(EnablePages SummaryRow)";
    QTest::newRow("association again") << "ck_analysis_like" << true << true
                                       << R"(Show KeyCol "初始化表头..." EnablePages SummaryRow)";
    QTest::newRow("odd numbers new")
        << "ck_analysis_funny" << true << false
        << R"("初始化表头..." DisablePages "正在创建奇异号分析所需要的新列...请稍候" Append "奇异号分析中..." Fill )"
           R"("分析完成！" LastCol EnablePages SummaryRow)";
    // Shown again: the current row stays where it is.
    QTest::newRow("odd numbers again") << "ck_analysis_funny" << true << true << R"(Show KeyCol "初始化表头...")";
    // The remainder group locks the pages only while it appends its columns, the zone group not at all.
    QTest::newRow("remainders new") << "ck_analysis_div" << true << false
                                    << R"(EnableOption "初始化表头..." DisablePages Append EnablePages )"
                                       R"("正在余数分析..." Fill "余数分析完成！" LastCol SummaryRow)";
    QTest::newRow("remainders again") << "ck_analysis_div" << true << true
                                      << R"(EnableOption Show KeyCol "初始化表头..." "正在余数分析..." Fill )"
                                         R"("余数分析完成！" SummaryRow)";
    // The zone group never locks or unlocks the pages and adds a Hint step after filling.
    QTest::newRow("zones new") << "ck_analysis_area" << true << false
                               << R"(EnableOption "初始化表头……" Append "开始分析……" Fill Hint "区间分析完成！" )"
                                  R"(LastCol SummaryRow)";
    QTest::newRow("zones again") << "ck_analysis_area" << true << true
                                 << R"(EnableOption Show KeyCol "初始化表头……" "开始分析……" Fill Hint )"
                                    R"("区间分析完成！" SummaryRow)";
    QTest::newRow("zones off") << "ck_analysis_area" << false << true << "Hide DisableOption";
    // The edits are checked first, also on untick; every tick recomputes and ends with the next draw's classes.
    QTest::newRow("hot new") << "ck_analysis_hot" << true << false
                             << R"(Check EnableOption DisablePages Append "冷热分析中..." Fill "号码冷热分析完成！" )"
                                R"(LastCol EnablePages SummaryRow Result)";
    QTest::newRow("hot again") << "ck_analysis_hot" << true << true
                               << R"(Check EnableOption Show KeyCol "冷热分析中..." Fill "号码冷热分析完成！" )"
                                  R"(EnablePages SummaryRow Result)";
    QTest::newRow("hot off") << "ck_analysis_hot" << false << true << "Check Hide DisableOption";
    // 期数 is checked once the edit is enabled; every tick refills the columns, between locked pages.
    QTest::newRow("frequency ranks new")
        << "ck_Analysis_frq" << true << false
        << R"(EnableOption Check "初始化表头..." DisablePages Wait "正在创建频次分析所需的新列..." Append )"
           R"("创建频次分析所需的新列...完成...开始频次分析..." Restore "频次分布分析中..." Fill "频次分析完成" KeyCol )"
           R"(EnablePages)";
    QTest::newRow("frequency ranks again")
        << "ck_Analysis_frq" << true << true
        << R"(EnableOption Check Show KeyCol DisablePages "初始化表头..." "频次分布分析中..." Fill "频次分析完成" )"
           R"(EnablePages)";
    QTest::newRow("frequency ranks off") << "ck_Analysis_frq" << false << true << "Hide DisableOption";
    // The group is checked after its columns are shown again; the header text comes only with new columns.
    QTest::newRow("number group new")
        << "ck_AnalysisList" << true << false
        << R"(EnableOption Check DisablePages "初始化表头..." Append "码组分析中..." Fill "自定号码组合分析完成" )"
           R"(KeyCol EnablePages SummaryRow)";
    QTest::newRow("number group again")
        << "ck_AnalysisList" << true << true
        << R"(EnableOption Show KeyCol Check DisablePages "码组分析中..." Fill "自定号码组合分析完成" EnablePages )"
           R"(SummaryRow)";
    // Scheme groups choose their scheme first and take its name in their titles.
    QTest::newRow("matrix new")
        << "ck_Analysis_HLT" << true << false
        << R"(EnableOption Choose "初始化表头..." DisablePages Wait "正在创建『%1』分析所需要的新列……列较多，请等待" )"
           R"(Append Restore "『%1』分析中……" Fill "分析完成！" LastCol EnablePages SummaryRow)";
    QTest::newRow("matrix again")
        << "ck_Analysis_HLT" << true << true
        << R"(EnableOption Choose Show KeyCol DisablePages "初始化表头..." Wait "正在更新『%1』所需要的列……列较多，请等待" )"
           R"(Retitle Restore "『%1』分析中……" Fill "分析完成！" EnablePages SummaryRow)";
    QTest::newRow("intervals again")
        << "ck_Analysis_ComArea" << true << true
        << R"(EnableOption Choose Show DisablePages "初始化表头..." "正在更新自定义分析所需要的新列……" Retitle )"
           R"("『%1』分析中..." Fill "分析完成！" EnablePages SummaryRow)";
    QTest::newRow("expression new")
        << "ck_Analysis_Expression" << true << false
        << R"(EnableOption Choose "初始化表头..." DisablePages "正在创建表达式分析所需要的新列……" Append )"
           R"("『%1』分析中……" Fill "分析完成！" KeyCol EnablePages SummaryRow)";
    QTest::newRow("expression off") << "ck_Analysis_Expression" << false << true << "Hide DisableOption";
}

void tst_numberAnalysisGroups::tickPlans()
{
    QFETCH(QString, box);
    QFETCH(bool, ticked);
    QFETCH(bool, found);
    QFETCH(QString, plan);
    // Every box in the data rows must name a known group before its plan is built.
    const AnalysisGroup* group = FindAnalysisGroup(box);
    QVERIFY(group != nullptr);
    QCOMPARE(planText(PlanAnalysisTick(*group, ticked, found)), plan);
}

void tst_numberAnalysisGroups::everyGroupFillsItsColumnsOnTheRealHistory()
{
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    // The reversed arguments are normalised to cover the whole history, from draw 0 to the last.
    const AnalysisRange range = MakeAnalysisRange(history, history.count() - 1, 0);
    for (const AnalysisGroup& group : AnalysisGroups()) {
        // Groups that are not built have nothing to compute and are skipped.
        if (!group.built())
            continue;
        const AnalysisGroupResult result = group.compute(range);
        QCOMPARE(result.columnCount, int(group.columns.size()));
        // columnsWith(range.parameters) must give as many columns as the static list for the
        // default parameters.
        QCOMPARE(group.columnsWith(range.parameters).size(), group.columns.size());
        QCOMPARE(result.drawRows, history.count());
        // visible is either empty or holds one entry for each column.
        QVERIFY(result.visible.empty() || result.visible.size() == group.columns.size());
        if (result.coded()) {
            // The grid takes a coded result's codes as they are.
            QCOMPARE(result.codes.size(), std::size_t(result.columnCount) * std::size_t(result.drawRows + 1));
            QVERIFY(std::all_of(result.codes.begin(), result.codes.end(),
                                [&result](quint32 code) { return code < result.texts.size(); }));
        }
        // Marks may fall only on draw rows 1 to drawRows, never on the title or summary row.
        for (const AnalysisCellMark& mark : result.marks) {
            QVERIFY(mark.col >= 0 && mark.col < result.columnCount);
            QVERIFY(mark.row >= 1 && mark.row <= result.drawRows);
        }
    }
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
TAVRIN_TEST_GUILESS_MAIN(tst_numberAnalysisGroups)
#include "tst_numberAnalysisGroups.moc"
