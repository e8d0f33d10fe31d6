/*
 * Builds, once, the table of the 29 analysis groups of the grid and turns a tick or untick of a
 * group's box into the ordered list of steps the tab carries out. buildGroups assembles each group
 * with three helpers: entry for its box, caption and page, with for its columns, compute function
 * and busy/done texts, and namedByChoice for groups whose titles follow a chosen scheme or
 * expression. It then adjusts the tick rules in group.steps group by group. The table lives in a
 * function-local static that AnalysisGroups returns, and every lookup here walks it in build
 * order. PlanAnalysisTick reads only the group's fields and the two flags it is passed, and adds
 * Status steps only for non-empty texts.
 */
#include "analysis/groups/numberAnalysisGroups.h"

#include "analysis/groups/blueAnalysisGroups.h"
#include "analysis/groups/expressionGroup.h"
#include "analysis/groups/redAnalysisGroups.h"
#include "analysis/groups/redHistoryGroups.h"
#include "analysis/groups/redPatternGroups.h"

#include <tuple>
#include <utility>

namespace {

// The box name is an object name and goes through Latin-1, while the caption holds Chinese text
// and so is read as UTF-8.
AnalysisGroup entry(const char* box, const char* caption, AnalysisPage page, QStringList optionControls = {})
{
    AnalysisGroup group;
    group.box = QString::fromLatin1(box);
    group.caption = QString::fromUtf8(caption);
    group.page = page;
    group.optionControls = std::move(optionControls);
    return group;
}

// Returns nothing when the three hot/cold edits are accepted; otherwise it passes on the refusal's
// message and the edit to focus as an input problem.
std::optional<AnalysisInputProblem> checkHotColdEdits(const AnalysisParameters& parameters)
{
    const auto& texts = parameters.hotColdTexts;
    const std::optional<HotColdRefusal> refused = RefusedHotColdEdit(texts[0], texts[1], texts[2]);
    if (!refused)
        return std::nullopt;
    AnalysisInputProblem problem;
    problem.message = refused->message;
    problem.focus = refused->edit;
    return problem;
}

// A group whose columns carry the name of the scheme or expression it runs on; it is refilled on every tick.
AnalysisGroup& namedByChoice(AnalysisGroup& group, std::vector<AnalysisColumn> (*columnsFor)(const AnalysisParameters&),
                             const QString& titlePrefix, QString (*choiceName)(const AnalysisParameters&))
{
    group.columnsFor = columnsFor;
    group.titlePrefix = titlePrefix;
    group.choiceName = choiceName;
    // These three flags make the plan retitle and refill the columns on every re-tick and wrap it
    // in DisablePages/EnablePages, and put a ChooseScheme step before the show.
    group.steps.recomputeOnReshow = true;
    group.steps.lockEveryTick = true;
    group.steps.choosesScheme = true;
    return group;
}

// Returns the same group, so a call can be chained, as in with(...).steps.doneOnReshow = true, or
// nested inside namedByChoice.
AnalysisGroup& with(AnalysisGroup& group, std::vector<AnalysisColumn> columns, AnalysisCompute compute,
                    const char* busy, const char* done)
{
    group.columns = std::move(columns);
    group.compute = compute;
    group.steps.busyText = QString::fromUtf8(busy);
    group.steps.doneText = QString::fromUtf8(done);
    return group;
}

std::vector<AnalysisGroup> buildGroups()
{
    using P = AnalysisPage;
    using C = AnalysisCurrentColumn;
    std::vector<AnalysisGroup> groups;
    // The table holds exactly 29 groups, and add hands back references into the vector. Without
    // this reserve, a push_back that reallocates would leave the references held by earlier locals
    // dangling. A 30th group needs a larger reserve.
    groups.reserve(29); // the references handed out below stay valid
    const auto add = [&groups](AnalysisGroup group) -> AnalysisGroup& {
        // Orders are 1-based and follow the call order below: bfrq gets 1 and ck_Analysis_frq gets
        // 29.
        group.order = int(groups.size()) + 1;
        groups.push_back(std::move(group));
        return groups.back();
    };

    // The busy text is empty, so status() adds no Status step for it, and this group's plan goes
    // straight from the create texts to Fill.
    AnalysisGroup& bfrq = add(entry("ck_analysis_bfrq", "频率分布", P::Blue));
    with(bfrq, BlueFrequencyColumns(), ComputeBlueFrequencyGroup, "", "频次分析完成");
    bfrq.steps.initText = false;
    bfrq.steps.createTexts = {QStringLiteral("正在创建蓝球频率分布图所需的新列..."),
                              QStringLiteral("正在创建蓝球频率分布图所需的新列...完成...开始频次分析...")};
    bfrq.steps.waitCursorOnCreate = true;
    bfrq.steps.doneOnReshow = true;
    bfrq.steps.afterCreate = C::Key;
    bfrq.steps.toSummaryRow = false;

    AnalysisGroup& constant = add(entry("ck_analysis_constant", "恒值分析", P::Basic));
    with(constant, ConstantSumGroupColumns(), ComputeConstantSumGroup, "恒值号分析中...", "恒值号分析完成！");
    constant.steps.createTexts = {QStringLiteral("正在创建恒值号分析所需要的新列...请稍候")};

    with(add(entry("ck_Analysis_sum", "和值分析", P::Basic)), SumGroupColumns(), ComputeSumGroup, "和值分析中...",
         "和值分析完成");
    with(add(entry("ck_Analysis_odd", "奇数分析", P::Basic)), RedClassGroupColumns(RedClass::Odd), ComputeOddGroup,
         "奇数分析中...", "奇数分析完成")
        .steps.doneOnReshow = true;
    with(add(entry("ck_Analysis_even", "偶数分析", P::Basic)), RedClassGroupColumns(RedClass::Even), ComputeEvenGroup,
         "偶数分析中...", "偶数分析完成...")
        .steps.doneOnReshow = true;
    with(add(entry("ck_analysis_end", "尾数分析", P::Basic)), TailGroupColumns(), ComputeTailGroup, "尾数分析中...",
         "尾数分析完成");
    with(add(entry("ck_analysis_link", "连号分析", P::Basic)), LinkGroupColumns(), ComputeLinkGroup, "连号分析中...",
         "连号分析完成");
    with(add(entry("ck_analysis_like", "关联分析", P::Basic)), AssociationGroupColumns(), ComputeAssociationGroup,
         "关联分析中...", "关联分析完成！")
        .steps.enableEveryTick = true;
    with(add(entry("ck_analysis_prime", "质数分析", P::Basic)), RedClassGroupColumns(RedClass::Prime),
         ComputePrimeGroup, "质数分析中...", "质数分析完成...")
        .steps.doneOnReshow = true;
    with(add(entry("ck_analysis_ac", "AC值分析", P::Basic)), AcGroupColumns(), ComputeAcGroup, "AC值分析中...",
         "AC值分析完成");
    with(add(entry("ck_analysis_zf", "振幅分析", P::Basic)), PositionAmplitudeGroupColumns(),
         ComputePositionAmplitudeGroup, "振幅分析中...", "振幅分析完成");
    with(add(entry("ck_analysis_yl", "遗漏分析", P::Basic)), OmissionGroupColumns(), ComputeOmissionGroup,
         "遗漏值分析中...", "遗漏分析完成");
    // With AroundAppend, the pages are locked only while the columns are appended and unlocked
    // before the fill. With None, as for zones below, no DisablePages is planned at all.
    AnalysisGroup& remainders =
        with(add(entry("ck_analysis_div", "余数分析", P::Advanced, {"CB_analysis_div"})), RedClassOmissionColumns(false),
             ComputeRedRemainderGroup, "正在余数分析...", "余数分析完成！");
    remainders.steps.recomputeOnReshow = true;
    remainders.steps.pageLock = AnalysisPageLock::AroundAppend;
    AnalysisGroup& zones = with(add(entry("ck_analysis_area", "区间分析", P::Advanced, {"CB_analysis_area"})),
                                RedClassOmissionColumns(true), ComputeRedZoneGroup, "开始分析……", "区间分析完成！");
    zones.steps.initStatus = QStringLiteral("初始化表头……");
    zones.steps.recomputeOnReshow = true;
    zones.steps.pageLock = AnalysisPageLock::None;
    zones.optionHint = ZoneLayoutText;
    with(add(entry("ck_analysis_spaces", "分布分析", P::Basic)), SpacingGroupColumns(), ComputeSpacingGroup,
         "分布分析中...", "间距分析完成");

    with(add(entry("ck_analysis_boe", "奇偶分析", P::Blue)), BlueOddEvenColumns(), ComputeBlueOddEvenGroup,
         "蓝球奇偶分析...", "蓝球奇偶分析完成！");
    with(add(entry("ck_analysis_bprime", "质数分析", P::Blue)), BluePrimeColumns(), ComputeBluePrimeGroup,
         "蓝球质合分析中...", "蓝球质数分析完成！");
    with(add(entry("ck_analysis_byl", "遗漏分析", P::Blue)), BlueOmissionColumns(), ComputeBlueOmissionGroup,
         "蓝球遗漏值分析中...", "蓝球遗漏分析完成！")
        .steps.enableEveryTick = true;
    with(add(entry("ck_analysis_bzf", "振幅分析", P::Blue)), BlueAmplitudeColumns(), ComputeBlueAmplitudeGroup,
         "蓝球振幅分析中...", "蓝球振幅分析完成！")
        .steps.enableEveryTick = true;
    // One loop builds both blue class groups: kind chooses the caption and the compute function,
    // while the box, the option combo and the texts come from the tuple.
    for (auto [box, combo, kind, busy, done] :
         {std::tuple{"ck_analysis_bDiv", "CB_analysis_bDiv", BlueClassKind::Remainder, "蓝球余数分析中...",
                     "蓝球余数分析完成！"},
          std::tuple{"ck_analysis_bArea", "CB_analysis_bArea", BlueClassKind::Zone, "蓝球区间分析中...",
                     "蓝球区间分析完成！"}}) {
        AnalysisGroup& classes =
            with(add(entry(box, kind == BlueClassKind::Zone ? "区间分析" : "余数分析", P::Blue, {combo})),
                 BlueClassColumns(kind), kind == BlueClassKind::Zone ? ComputeBlueZoneGroup : ComputeBlueRemainderGroup,
                 busy, done);
        classes.steps.recomputeOnReshow = true;
        classes.steps.doneOnReshow = true;
        classes.steps.afterCreate = C::Unchanged;
    }

    // checkAt First makes CheckInputs the very first step of both a tick and an untick.
    // resultStatus adds ResultStatus after a first build and after each refill.
    AnalysisGroup& hot = with(add(entry("ck_analysis_hot", "冷热分析", P::Advanced, {"PN_analysis_hot"})),
                              HotColdGroupColumns(), ComputeHotColdGroup, "冷热分析中...", "号码冷热分析完成！");
    hot.steps.initText = false;
    hot.steps.recomputeOnReshow = true;
    hot.steps.enableEveryTick = true;
    hot.steps.checkAt = AnalysisCheckAt::First;
    hot.steps.resultStatus = true;
    hot.checkInputs = checkHotColdEdits;
    AnalysisGroup& numbers =
        with(add(entry("ck_AnalysisList", "码组分析", P::Basic, {"ed_AnalysisList", "ED_AnalysisList2", "LB_AnalysisList"})),
             NumberGroupColumns(), ComputeNumberGroup, "码组分析中...", "自定号码组合分析完成");
    numbers.steps.initText = false;
    numbers.steps.createTexts = {AnalysisInitStatus};
    numbers.steps.recomputeOnReshow = true;
    numbers.steps.lockEveryTick = true;
    // Inputs are checked after the columns are shown, not at the start, so a refusal comes with
    // the group's columns already visible.
    numbers.steps.checkAt = AnalysisCheckAt::AfterShow;
    numbers.steps.afterCreate = C::Key;
    numbers.checkInputs = CheckNumberGroup;
    AnalysisGroup& odd = with(add(entry("ck_analysis_funny", "奇异分析", P::Basic)), OddNumberGroupColumns(),
                              ComputeOddNumberGroup, "奇异号分析中...", "分析完成！");
    odd.steps.createTexts = {QStringLiteral("正在创建奇异号分析所需要的新列...请稍候")};
    odd.steps.summaryRowOnReshow = false;
    // The busy text and the create and retitle texts hold a %1 placeholder. The captureless lambda
    // converts to the function pointer that namedByChoice takes for choiceName.
    AnalysisGroup& matrix =
        namedByChoice(with(add(entry("ck_Analysis_HLT", "行列图分析", P::Advanced, {"CB_Analysis_SelfHLT"})),
                           MatrixGroupColumns({}), ComputeMatrixGroup, "『%1』分析中……", "分析完成！"),
                      MatrixGroupColumns, MatrixTitlePrefix, [](const AnalysisParameters& p) { return p.matrix.Name; });
    matrix.steps.createTexts = {QStringLiteral("正在创建『%1』分析所需要的新列……列较多，请等待")};
    matrix.steps.retitleTexts = {QStringLiteral("正在更新『%1』所需要的列……列较多，请等待")};
    matrix.steps.waitCursorOnCreate = true;
    AnalysisGroup& area =
        namedByChoice(with(add(entry("ck_Analysis_ComArea", "自定义分析", P::Advanced, {"CB_Analysis_ComArea"})),
                           AreaGroupColumns({}), ComputeAreaGroup, "『%1』分析中...", "分析完成！"),
                      AreaGroupColumns, AreaTitlePrefix, [](const AnalysisParameters& p) { return p.area.Name; });
    area.steps.createTexts = {QStringLiteral("正在创建自定义分析所需要的新列……")};
    area.steps.retitleTexts = {QStringLiteral("正在更新自定义分析所需要的新列……")};
    area.steps.afterCreate = C::Unchanged;
    area.steps.afterReshow = C::Unchanged;
    AnalysisGroup& expression = namedByChoice(
        with(add(entry("ck_Analysis_Expression", "表达式分析", P::Advanced, {"CB_Analysis_Expression"})),
             ExpressionGroupColumns({}), ComputeExpressionGroup, "『%1』分析中……", "分析完成！"),
        ExpressionGroupColumns, ExpressionTitlePrefix, [](const AnalysisParameters& p) { return p.expressionName; });
    expression.steps.createTexts = {QStringLiteral("正在创建表达式分析所需要的新列……")};
    expression.steps.retitleTexts = {QStringLiteral("正在更新表达式分析所需要的新列……")};
    expression.steps.afterCreate = C::Key;
    with(add(entry("ck_analysis_endyl", "尾数遗漏", P::Advanced)), TailOmissionGroupColumns(), ComputeTailOmissionGroup,
         "尾数遗漏值分析中...", "尾数遗漏值分析完成");
    AnalysisGroup& frequency =
        with(add(entry("ck_Analysis_frq", "频次分布图", P::Advanced, {"ed_analysis_frq", "SB_Analysis_frq"})),
             FrequencyRankColumns(), ComputeFrequencyRankGroup, "频次分布分析中...", "频次分析完成");
    frequency.steps.createTexts = {QStringLiteral("正在创建频次分析所需的新列..."),
                                   QStringLiteral("创建频次分析所需的新列...完成...开始频次分析...")};
    frequency.steps.waitCursorOnCreate = true;
    frequency.steps.recomputeOnReshow = true;
    frequency.steps.lockEveryTick = true;
    // AfterOption puts the check of the typed draw count after EnableOption and ChooseScheme and
    // before any columns are shown.
    frequency.steps.checkAt = AnalysisCheckAt::AfterOption;
    frequency.steps.afterCreate = C::Key;
    frequency.steps.toSummaryRow = false;
    frequency.checkInputs = CheckFrequencyDraws;
    return groups;
}

} // namespace

const std::vector<AnalysisGroup>& AnalysisGroups()
{
    // Built on the first call only; C++ runs the initialisation of a local static once, even when
    // the first calls come from several threads.
    static const std::vector<AnalysisGroup> groups = buildGroups();
    return groups;
}

// A linear search over the 29 groups; an unknown box yields nullptr.
const AnalysisGroup* FindAnalysisGroup(const QString& box)
{
    for (const AnalysisGroup& group : AnalysisGroups()) {
        if (group.box == box)
            return &group;
    }
    return nullptr;
}

// Names each of the 29 boxes once, in an order of its own that differs from the build order above.
const QStringList& AnalysisUncheckOrder()
{
    static const QStringList order{
        QStringLiteral("ck_Analysis_ComArea"), QStringLiteral("ck_Analysis_HLT"),
        QStringLiteral("ck_analysis_funny"),   QStringLiteral("ck_Analysis_frq"),
        QStringLiteral("ck_analysis_bfrq"),    QStringLiteral("ck_Analysis_Expression"),
        QStringLiteral("ck_analysis_endyl"),   QStringLiteral("ck_analysis_constant"),
        QStringLiteral("ck_Analysis_sum"),     QStringLiteral("ck_Analysis_odd"),
        QStringLiteral("ck_Analysis_even"),    QStringLiteral("ck_analysis_prime"),
        QStringLiteral("ck_analysis_end"),     QStringLiteral("ck_analysis_link"),
        QStringLiteral("ck_analysis_ac"),      QStringLiteral("ck_analysis_spaces"),
        QStringLiteral("ck_analysis_like"),    QStringLiteral("ck_analysis_area"),
        QStringLiteral("ck_analysis_div"),     QStringLiteral("ck_analysis_zf"),
        QStringLiteral("ck_analysis_yl"),      QStringLiteral("ck_analysis_bDiv"),
        QStringLiteral("ck_analysis_bArea"),   QStringLiteral("ck_analysis_bzf"),
        QStringLiteral("ck_analysis_byl"),     QStringLiteral("ck_analysis_bprime"),
        QStringLiteral("ck_analysis_boe"),     QStringLiteral("ck_analysis_hot"),
        QStringLiteral("ck_AnalysisList"),
    };
    return order;
}

// The result follows table order, not the order of the set, so groups are re-ticked bfrq first and
// frequency last. Boxes in the set that have no group are dropped.
QStringList AnalysisRetickSequence(const std::set<QString>& tickedBoxes)
{
    QStringList sequence;
    for (const AnalysisGroup& group : AnalysisGroups()) {
        if (tickedBoxes.count(group.box) != 0)
            sequence << group.box;
    }
    return sequence;
}

// Ties each of the four class combos to the box of the group that lists it among its option
// controls.
const std::vector<AnalysisOptionCombo>& AnalysisOptionCombos()
{
    static const std::vector<AnalysisOptionCombo> combos{
        {QStringLiteral("CB_analysis_area"), 2, 11, 8, QStringLiteral("ck_analysis_area")},
        {QStringLiteral("CB_analysis_div"), 2, 11, 8, QStringLiteral("ck_analysis_div")},
        {QStringLiteral("CB_analysis_bDiv"), 2, 10, 4, QStringLiteral("ck_analysis_bDiv")},
        {QStringLiteral("CB_analysis_bArea"), 2, 8, 4, QStringLiteral("ck_analysis_bArea")},
    };
    return combos;
}

// Steps for one tick (ticked) or untick of a group; found tells whether its columns already exist
// in the grid. For example, unticking hot with found columns gives CheckInputs, HideColumns and
// DisableOption.
std::vector<AnalysisStep> PlanAnalysisTick(const AnalysisGroup& group, bool ticked, bool found)
{
    using A = AnalysisAction;
    std::vector<AnalysisStep> steps;
    // A group without built content yields no steps at all, not even a check.
    if (!group.built())
        return steps;
    const AnalysisTickSteps& rules = group.steps;
    const bool hasOption = !group.optionControls.isEmpty();
    const auto add = [&steps](A action) { steps.push_back({action, QString()}); };
    const auto status = [&steps](const QString& text) {
        if (!text.isEmpty())
            steps.push_back({A::Status, text});
    };
    const auto fill = [&add, &group] {
        add(A::Fill);
        if (group.optionHint != nullptr)
            add(A::OptionHint);
    };
    const auto currentColumn = [&add](AnalysisCurrentColumn where) {
        if (where == AnalysisCurrentColumn::Key)
            add(A::CurrentColumnKey);
        else if (where == AnalysisCurrentColumn::Last)
            add(A::CurrentColumnLast);
    };
    // rules.checkAt holds one value, so a plan holds at most one CheckInputs. An untick can add it
    // only at First, since the other two points come after the early return.
    const auto checkAt = [&add, &rules](AnalysisCheckAt at) {
        if (rules.checkAt == at)
            add(A::CheckInputs);
    };

    checkAt(AnalysisCheckAt::First);
    if (!ticked) {
        if (found)
            add(A::HideColumns);
        if (hasOption)
            add(A::DisableOption);
        return steps;
    }

    if (hasOption)
        add(A::EnableOption);
    if (rules.choosesScheme)
        add(A::ChooseScheme);
    checkAt(AnalysisCheckAt::AfterOption);
    // A re-shown group first gets its columns back and then the current column its afterReshow
    // rule asks for; Unchanged adds no step.
    if (found) {
        add(A::ShowColumns);
        currentColumn(rules.afterReshow);
    }
    checkAt(AnalysisCheckAt::AfterShow);
    if (found && rules.lockEveryTick)
        add(A::DisablePages);
    if (rules.initText)
        status(rules.initStatus);
    // Found and not recomputed means the old cells stay as they are: no Fill, only the done text
    // when doneOnReshow asks for it.
    if (found && !rules.recomputeOnReshow) {
        if (rules.doneOnReshow)
            status(rules.doneText);
    } else if (found) {
        // Only groups named by a choice retitle their columns before the refill, since the chosen
        // scheme may have changed their titles.
        if (group.columnsFor != nullptr) {
            if (rules.waitCursorOnCreate)
                add(A::WaitCursor);
            for (const QString& text : rules.retitleTexts)
                status(text);
            add(A::RetitleColumns);
            if (rules.waitCursorOnCreate)
                add(A::RestoreCursor);
        }
        status(rules.busyText);
        fill();
        status(rules.doneText);
    } else {
        // Columns are created only in this first-build branch. The first create text comes before
        // AppendColumns and the rest after it: for frequency that means "正在创建…" before and
        // "…完成…开始频次分析..." after.
        const bool lock = rules.pageLock != AnalysisPageLock::None;
        if (lock)
            add(A::DisablePages);
        if (rules.waitCursorOnCreate)
            add(A::WaitCursor);
        if (!rules.createTexts.isEmpty())
            status(rules.createTexts.front());
        add(A::AppendColumns);
        for (qsizetype i = 1; i < rules.createTexts.size(); ++i)
            status(rules.createTexts[i]);
        if (rules.waitCursorOnCreate)
            add(A::RestoreCursor);
        // AroundAppend unlocks before the busy text and the fill. AroundBuild waits until after
        // the fill and the current-column move.
        if (rules.pageLock == AnalysisPageLock::AroundAppend)
            add(A::EnablePages);
        status(rules.busyText);
        fill();
        status(rules.doneText);
        currentColumn(rules.afterCreate);
        if (rules.pageLock == AnalysisPageLock::AroundBuild)
            add(A::EnablePages);
    }
    // This unlock applies only to re-shows, so a first build gets at most the one EnablePages of
    // its page-lock rule. enableEveryTick adds it even though the plan had no matching
    // DisablePages.
    if (found && (rules.enableEveryTick || rules.lockEveryTick))
        add(A::EnablePages);
    // The current row goes to the summary row after a first build. After a re-show it does so only
    // when summaryRowOnReshow is also set; the odd-number group clears it.
    if (rules.toSummaryRow && (!found || rules.summaryRowOnReshow))
        add(A::CurrentRowSummary);
    // ResultStatus follows a first build or a refill, never a re-show that keeps the old cells.
    if (rules.resultStatus && (!found || rules.recomputeOnReshow))
        add(A::ResultStatus);
    return steps;
}
