#pragma once

#include "analysis/groups/numberAnalysis.h"
#include "analysis/groups/userAnalysisGroups.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

// The 29 analyses of the number-analysis tab, one entry each, in the order in which a range change ticks
// them again (which is also the order of their columns after it). An entry whose columns are still empty
// belongs to an analysis whose group is built elsewhere; its box already takes part in the range change.

enum class AnalysisPage { Basic, Advanced, Blue }; // 基本, 高级, 蓝球

// Where the current column goes after a tick.
enum class AnalysisCurrentColumn { Unchanged, Key, Last };

// When a build disables the analysis pages: around the whole build, only while the columns are appended, or
// not at all.
enum class AnalysisPageLock { AroundBuild, AroundAppend, None };

// Where a tick checks the group's inputs: never; first, on tick and untick alike; once the option controls
// are enabled; once the found columns are shown again.
enum class AnalysisCheckAt { Never, First, AfterOption, AfterShow };

// Stands in a status text for the name of the chosen scheme or expression.
inline const QString AnalysisNameMark = QStringLiteral("%1");

// What a tick does around the computation: status texts, current cell, page lock.
struct AnalysisTickSteps
{
    bool initText = true; // initStatus on every tick
    QString initStatus = AnalysisInitStatus;
    QStringList createTexts; // before the columns are appended
    QString busyText;        // before the rows are filled
    QString doneText;
    bool doneOnReshow = false;      // the done text also when hidden columns were only shown again
    bool recomputeOnReshow = false; // the option changes the values: every tick recomputes
    bool waitCursorOnCreate = false;
    bool enableEveryTick = false; // the pages are enabled at the end of every tick, not only after a build
    AnalysisCurrentColumn afterCreate = AnalysisCurrentColumn::Last;
    AnalysisCurrentColumn afterReshow = AnalysisCurrentColumn::Key;
    bool toSummaryRow = true;
    bool summaryRowOnReshow = true; // toSummaryRow also when the columns were only shown again
    AnalysisPageLock pageLock = AnalysisPageLock::AroundBuild;
    AnalysisCheckAt checkAt = AnalysisCheckAt::Never;
    bool resultStatus = false;  // the status text of the result comes last
    bool lockEveryTick = false; // the pages are disabled on every tick and enabled at its end
    bool choosesScheme = false; // the option combo chooses the scheme or expression the group runs on
    QStringList retitleTexts;   // before found columns take the titles of the current choice
};

struct AnalysisGroup
{
    QString box; // objectName of the check box
    QString caption;
    AnalysisPage page = AnalysisPage::Basic;
    int order = 0;         // 1 … 29
    // The group's combo, edits or panel, enabled while the box is ticked (the first one is the option whose
    // hint follows a fill); empty when none.
    QStringList optionControls;
    std::vector<AnalysisColumn> columns;
    AnalysisTickSteps steps;
    AnalysisCompute compute = nullptr;
    QString (*optionHint)(int option) = nullptr; // the option control's hint after a fill, when it has one
    // Groups titled with a scheme's name: the columns for the current choice, the text by which the first
    // column is found (it is contained in its title), and the name that stands for AnalysisNameMark.
    std::vector<AnalysisColumn> (*columnsFor)(const AnalysisParameters&) = nullptr;
    QString titlePrefix;
    QString (*choiceName)(const AnalysisParameters&) = nullptr;
    // The group's inputs; a problem stops the tick (see AnalysisCheckAt).
    std::optional<AnalysisInputProblem> (*checkInputs)(const AnalysisParameters&) = nullptr;

    // The title of the first column, by which the group is found in the grid (unless it has a title prefix).
    QString keyTitle() const { return columns.empty() ? QString() : columns.front().title; }
    std::vector<AnalysisColumn> columnsWith(const AnalysisParameters& parameters) const
    {
        return columnsFor != nullptr ? columnsFor(parameters) : columns;
    }
    bool built() const { return compute != nullptr; }
};

// The 29 groups in re-tick order (order 1 … 29).
const std::vector<AnalysisGroup>& AnalysisGroups();
const AnalysisGroup* FindAnalysisGroup(const QString& box);
// The boxes in the order in which all analyses are unticked.
const QStringList& AnalysisUncheckOrder();
// The boxes a range change ticks again, in order, for the ticked boxes given.
QStringList AnalysisRetickSequence(const std::set<QString>& tickedBoxes);

// What a box's handler does, step by step, so that one handler serves every group.
enum class AnalysisAction {
    EnableOption, // the group's option control
    DisableOption,
    ShowColumns, // the found group's columns (the group's visibility rule applies after a fill)
    HideColumns,
    Status, // status line: text, then pending messages run once so that it is painted
    DisablePages,
    EnablePages,
    WaitCursor,
    RestoreCursor,
    AppendColumns, // at the right end: title, width, colour by AnalysisColumnColor, font colour
    Fill,          // compute, then write the rows, the summary row, the marks and the column visibility
    CurrentColumnKey,
    CurrentColumnLast,
    CurrentRowSummary,
    CheckInputs,    // the handler stops here when an input is bad (AnalysisInputProblem)
    OptionHint,     // the option control's hint for the current option
    ResultStatus,   // the status text the computation left
    ChooseScheme,   // the combo's choice, the first when none; without any the manager opens and the box is
                    // unticked, which ends the tick
    RetitleColumns, // the found columns take the titles of the current choice
};

struct AnalysisStep
{
    AnalysisAction action;
    QString text; // AnalysisAction::Status; AnalysisNameMark stands for the chosen name
};

// The steps of a tick (ticked) or an untick, with or without the group's columns in the grid (found).
// Empty for a group whose computation is not here yet.
std::vector<AnalysisStep> PlanAnalysisTick(const AnalysisGroup& group, bool ticked, bool found);

// The option combos: their items first … last, the default, and the group they rerun.
struct AnalysisOptionCombo
{
    QString combo;
    int first = 0;
    int last = 0;
    int initial = 0;
    QString box;
};
const std::vector<AnalysisOptionCombo>& AnalysisOptionCombos();
