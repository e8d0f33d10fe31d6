// The number-analysis grid over the whole history (range 全部): the base rows and every column group, one at
// a time and all together; the groups fed by the user's inputs and schemes have bench_usergroups. Goals: the groups of
// the first set (sum, odd, even, prime, blue and constant-sum groups) together within 300 ms; the red groups from the
// tails to hot and cold together within 1 s. Every group with the base rows, written into the grid
// (everyGroupIntoGrid), within 0.3 s on the real history, and within 11 × that on ten times the history
// (bench/makeLongHistory.py; the real-history run is timed in the same benchmark as its reference); each group's own
// growth is printed as vs_real.
// everyGroupInWindow: the click on 全部 in the whole main window (1280 × 1024) with every group ticked, fed by a
// number group, an expression and the default matrix and interval schemes, until it is painted; goal: within
// 0.3 s and within 1.5 × its reference, timed in the same iteration: every ticked group computed over the same
// range (computation_ms) plus one paint of the grid's visible cells (paint_ms). Offscreen unless QT_QPA_PLATFORM
// names another platform (xcb under xvfb-run with a window manager is the window as the user sees it).
#include "analysis/groups/numberAnalysisGroups.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "bench/mainWindow.h"
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "core/schemeLoading.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtGridModel.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/areaZones.h"
#include "schemes/matrix/matrixLayout.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double GoalMilliseconds = 300.0;
constexpr double RedGroupsGoalMilliseconds = 1000.0;

// The groups that run on the user's inputs and schemes.
bool isUserGroup(const AnalysisGroup& group)
{
    static const QStringList boxes{QStringLiteral("ck_Analysis_frq"), QStringLiteral("ck_Analysis_Expression"),
                                   QStringLiteral("ck_AnalysisList"), QStringLiteral("ck_Analysis_HLT"),
                                   QStringLiteral("ck_Analysis_ComArea")};
    return boxes.contains(group.box);
}

// The red groups with a goal of their own.
bool isLaterRedGroup(const AnalysisGroup& group)
{
    static const QStringList boxes{
        QStringLiteral("ck_analysis_end"),    QStringLiteral("ck_analysis_endyl"), QStringLiteral("ck_analysis_yl"),
        QStringLiteral("ck_analysis_zf"),     QStringLiteral("ck_analysis_link"),  QStringLiteral("ck_analysis_ac"),
        QStringLiteral("ck_analysis_spaces"), QStringLiteral("ck_analysis_like"),  QStringLiteral("ck_analysis_funny"),
        QStringLiteral("ck_analysis_div"),    QStringLiteral("ck_analysis_area"),  QStringLiteral("ck_analysis_hot")};
    return boxes.contains(group.box);
}

AnalysisRange wholeRange(const DrawHistoryData& history = realHistory())
{
    return MakeAnalysisRange(history, 0, history.count() - 1);
}

// The best of three runs of work, in seconds.
template <typename F> double bestOfThree(F&& work)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void baseRows(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        benchmark::DoNotOptimize(rows.cells.data());
    }
}
BENCHMARK(baseRows)->Unit(benchmark::kMillisecond);

void oneGroup(benchmark::State& state, const AnalysisGroup* group)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult result = group->compute(range);
        benchmark::DoNotOptimize(result.cells.data());
    }
}

// The best of three computations of the group, each timed without freeing its result.
double bestComputation(const AnalysisGroup& group, const AnalysisRange& range)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const AnalysisGroupResult result = group.compute(range);
        benchmark::DoNotOptimize(result.cells.data());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// The group on ten times the history; vs_real: against the real history, timed in the same iteration (goal 11).
// The best of three of each: the first runs on the long history mostly wait for the system to map fresh memory for
// the result, which everyGroupIntoGridLong includes; the later ones show the computation.
void oneGroupLong(benchmark::State& state, const AnalysisGroup* group)
{
    const AnalysisRange real = wholeRange();
    const AnalysisRange range = wholeRange(longHistory());
    double reference = 0;
    double grown = 0;
    for (auto _ : state) {
        reference += bestComputation(*group, real);
        const double seconds = bestComputation(*group, range);
        grown += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["vs_real"] = grown / reference;
    state.counters["goal_vs_real"] = 11;
}

void firstGroups(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        benchmark::DoNotOptimize(rows.cells.data());
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group) || isLaterRedGroup(group))
                continue;
            AnalysisGroupResult result = group.compute(range);
            benchmark::DoNotOptimize(result.cells.data());
        }
    }
    state.counters["goal_ms"] = GoalMilliseconds;
    state.counters["rows"] = range.rows();
}
BENCHMARK(firstGroups)->Unit(benchmark::kMillisecond);

void laterRedGroups(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group) || !isLaterRedGroup(group))
                continue;
            AnalysisGroupResult result = group.compute(range);
            benchmark::DoNotOptimize(result.cells.data());
        }
    }
    state.counters["goal_ms"] = RedGroupsGoalMilliseconds;
    state.counters["rows"] = range.rows();
}
BENCHMARK(laterRedGroups)->Unit(benchmark::kMillisecond);

void everyGroup(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        benchmark::DoNotOptimize(rows.cells.data());
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group))
                continue;
            AnalysisGroupResult result = group.compute(range);
            benchmark::DoNotOptimize(result.cells.data());
        }
    }
    state.counters["goal_ms"] = GoalMilliseconds + RedGroupsGoalMilliseconds;
    state.counters["rows"] = range.rows();
}
BENCHMARK(everyGroup)->Unit(benchmark::kMillisecond);

// The same, written into a grid model as the tab does: columns appended with title and colour, a group's cells
// handed over as codes, marked cells given their looks.
void fillGrid(const AnalysisRange& range)
{
    {
        ExtGridModel model;
        model.beginUpdate();
        model.setRowCount(range.rows() + 2);
        model.setColCount(AnalysisBaseColumnCount);
        const AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        for (int col = 0; col < AnalysisBaseColumnCount; ++col) {
            const AnalysisColumn& column = AnalysisBaseColumns()[std::size_t(col)];
            model.setCells(col, 0, column.title);
            model.setColumnColor(col, VclColor::toQColor(AnalysisColumnColor(column, col)));
            model.setColumnCells(col, 1, std::span(rows.cells).subspan(std::size_t(col)),
                                 std::size_t(rows.columnCount));
        }
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group))
                continue;
            // As the tab does: the columns appended with their titles and looks, then the group computed and
            // its columns filled.
            const int first = model.addColumnGroup(group.keyTitle(), int(group.columns.size()));
            for (int c = 0; c < int(group.columns.size()); ++c) {
                const AnalysisColumn& column = group.columns[std::size_t(c)];
                model.setCells(first + c, 0, column.title);
                model.setColumnColor(first + c, VclColor::toQColor(AnalysisColumnColor(column, first + c)));
                if (column.fontColor >= 0)
                    model.setColumnFontColor(first + c, VclColor::toQColor(column.fontColor));
            }
            AnalysisGroupResult result = group.compute(range);
            if (result.columnCount > 0) {
                AnalysisCodedColumns coded = CodeAnalysisColumns(
                    result, model.gridRowCount(), [&model, first](int c, int r) { return model.cells(first + c, r); });
                model.adoptCodedColumns(first, result.columnCount, std::move(coded.texts), std::move(coded.codes));
            }
            for (int c = 0; c < result.columnCount; ++c)
                model.setColumnVisible(first + c, result.columnVisible(c));
            for (const AnalysisCellMark& mark : result.marks) {
                model.setCellColor(first + mark.col, mark.row, VclColor::toQColor(mark.color));
                if (mark.fontColor >= 0)
                    model.setCellFont(first + mark.col, mark.row, VclColor::toQColor(mark.fontColor), mark.bold);
            }
        }
        model.endUpdate();
        benchmark::DoNotOptimize(model.colCount());
    }
}

void everyGroupIntoGrid(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state)
        fillGrid(range);
    state.counters["goal_ms"] = 300;
}

// Ten times the history; vs_real: against everyGroupIntoGrid on the real history, timed here as well.
void everyGroupIntoGridLong(benchmark::State& state)
{
    const AnalysisRange real = wholeRange();
    const AnalysisRange range = wholeRange(longHistory());
    const double reference = bestOfThree([&] { fillGrid(real); });
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        fillGrid(range);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["rows"] = range.rows();
    state.counters["vs_real"] = best / reference;
    state.counters["goal_vs_real"] = 11;
}

template <typename T> T* named(QWidget* in, const char* name)
{
    return in->findChild<T*>(QString::fromLatin1(name));
}

// What the page's groups run with, read from its controls as the page reads them.
AnalysisParameters pageParameters(QWidget* page, const UserSchemes& schemes)
{
    const auto number = [page](const char* combo) { return named<QComboBox>(page, combo)->currentText().toInt(); };
    const auto text = [page](const char* edit) { return named<QLineEdit>(page, edit)->text(); };
    AnalysisParameters p;
    p.redZoneCount = number("CB_analysis_area");
    p.redDivisor = number("CB_analysis_div");
    p.blueZoneCount = number("CB_analysis_bArea");
    p.blueDivisor = number("CB_analysis_bDiv");
    p.hotSpan = text("ED_analysis_hot1").toInt();
    p.hotMin = text("ED_analysis_hot2").toInt();
    p.coldSpan = text("ED_analysis_hot3").toInt();
    p.hotColdTexts = {text("ED_analysis_hot1"), text("ED_analysis_hot2"), text("ED_analysis_hot3")};
    p.frequencyDraws = text("ed_analysis_frq");
    p.numberGroup = text("ed_AnalysisList");
    p.ignoredNumbers = text("ED_AnalysisList2");
    p.expression = schemes.Expressions.value(named<QComboBox>(page, "CB_Analysis_Expression")->currentIndex());
    p.expressionName = named<QComboBox>(page, "CB_Analysis_Expression")->currentText();
    p.matrix = schemes.MatrixSchemes.at(std::size_t(named<QComboBox>(page, "CB_Analysis_SelfHLT")->currentIndex() + 1));
    p.area = schemes.AreaSchemes.at(std::size_t(named<QComboBox>(page, "CB_Analysis_ComArea")->currentIndex() + 1));
    return p;
}

void everyGroupInWindow(benchmark::State& bm)
{
    BenchMainWindow window;
    if (window.error) {
        bm.SkipWithError(window.error);
        return;
    }
    window.frm->resize(1280, 1024);
    const QString folder = window.env.appDir + QLatin1Char('/');
    if (!QDir().mkpath(folder + QStringLiteral("UserSet")) ||
        !SchemeLoading::WriteExpressionFile(folder + SchemeLoading::ExpressionFile, {QStringLiteral("和值")},
                                            {QStringLiteral("①+②+③+④+⑤+⑥")}, 1) ||
        !SchemeLoading::WriteMatrixFile(folder + SchemeLoading::MatrixFile,
                                        {HLTFilter(), MatrixLayout::defaultScheme()}, 1) ||
        !SchemeLoading::WriteAreaFile(folder + SchemeLoading::AreasFile,
                                      {ComAreaFilter(), AreaZones::defaultScheme()}, 1)) {
        bm.SkipWithError("the scheme files could not be written");
        return;
    }
    window.frm->LoadExpressions();
    window.frm->LoadMatrixSchemes();
    window.frm->LoadAreaSchemes();
    auto* page = window.frm->findChild<NumberAnalysisPage*>();
    auto* tabs = window.frm->findChild<QTabWidget*>(QStringLiteral("PageCtr_Main"));
    if (!page || !tabs) {
        bm.SkipWithError("no number-analysis page");
        return;
    }
    tabs->setCurrentWidget(page);
    settle();
    auto* grid = named<ExtStringGrid>(page, "ESG_Detail");
    named<QLineEdit>(page, "ed_AnalysisList")->setText(QStringLiteral("1 5 9 13 22 30"));
    int ticked = 0;
    for (const AnalysisGroup& group : AnalysisGroups()) {
        auto* box = page->findChild<QCheckBox*>(group.box);
        box->setChecked(true);
        settle();
        ticked += box->isChecked() ? 1 : 0;
    }
    const DrawHistoryData& history = window.frm->state().history();
    double inWindow = 0;
    double computation = 0;
    double paint = 0;
    double slowest = 0;
    for (auto _ : bm) {
        page->Label40Click(30);
        settle();

        auto start = Clock::now();
        page->Label40Click(0);
        settle();
        const double clicked = secondsSince(start);
        bm.SetIterationTime(clicked);
        inWindow += clicked;
        slowest = std::max(slowest, clicked);

        start = Clock::now();
        grid->viewport()->repaint();
        paint += secondsSince(start);

        start = Clock::now();
        const AnalysisRange range =
            MakeAnalysisRange(history, 0, history.count() - 1, pageParameters(page, window.frm->state().schemes()));
        AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        benchmark::DoNotOptimize(rows.cells.data());
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!page->findChild<QCheckBox*>(group.box)->isChecked())
                continue;
            AnalysisGroupResult result = group.compute(range);
            benchmark::DoNotOptimize(result.cells.data());
        }
        computation += secondsSince(start);
    }
    const double n = double(bm.iterations());
    bm.counters["groups"] = ticked;
    bm.counters["computation_ms"] = computation * 1e3 / n;
    bm.counters["paint_ms"] = paint * 1e3 / n;
    bm.counters["vs_reference"] = inWindow / (computation + paint);
    bm.counters["goal_vs_reference"] = 1.5;
    bm.counters["slowest_ms"] = slowest * 1e3;
    bm.counters["goal_ms"] = GoalMilliseconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const AnalysisGroup& group : AnalysisGroups()) {
        if (group.built() && !isUserGroup(group)) {
            benchmark::RegisterBenchmark(group.box.toUtf8().constData(), oneGroup, &group)
                ->Unit(benchmark::kMillisecond);
            withSpread(benchmark::RegisterBenchmark((group.box + QStringLiteral("/long")).toUtf8().constData(),
                                                    oneGroupLong, &group),
                       5)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
        }
    }
    withSpread(benchmark::RegisterBenchmark("everyGroupIntoGrid", everyGroupIntoGrid))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    withSpread(benchmark::RegisterBenchmark("everyGroupIntoGridLong", everyGroupIntoGridLong), 5)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    withSpread(benchmark::RegisterBenchmark("everyGroupInWindow", everyGroupInWindow), 5)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (realHistory().empty())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
