#pragma once

#include "analysis/numberAnalysis.h"

#include <QString>
#include <QStringList>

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
    bool checkInputs = false;  // the group's inputs are checked first, on tick and untick alike
    bool resultStatus = false; // the status text of the result comes last
};

struct AnalysisGroup
{
    QString box; // objectName of the check box
    QString caption;
    AnalysisPage page = AnalysisPage::Basic;
    int order = 0;         // 1 … 29
    QString optionControl; // the group's combo or panel, enabled while the box is ticked; empty when none
    std::vector<AnalysisColumn> columns;
    AnalysisTickSteps steps;
    AnalysisCompute compute = nullptr;
    QString (*optionHint)(int option) = nullptr; // the option control's hint after a fill, when it has one

    // The title of the first column, by which the group is found in the grid.
    QString keyTitle() const { return columns.empty() ? QString() : columns.front().title; }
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
    CheckInputs,  // the handler stops here when an input is missing (the group's message, focus on it)
    OptionHint,   // the option control's hint for the current option
    ResultStatus, // the status text the computation left
};

struct AnalysisStep
{
    AnalysisAction action;
    QString text; // AnalysisAction::Status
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
