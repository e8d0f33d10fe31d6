/*
 * Copy, export and status-hint handling for the grids ESG_Detail, ESG_Link and ESG_Blue.
 * connectGridCommandHandlers binds each grid's keyDown, mouseEntered and mouseLeft signals to
 * TMainFrm slots. Every key slot passes the event to gridKeyDown, which gives handleGridKey a copy
 * action and an export action for that grid and its export member. Entering a grid shows a hint in
 * the status bar, and leaving clears it.
 */
#include "analysis/gridExport.h"
#include "analysis/ui/gridCommands.h"
#include "core/ui/main.h"
#include "platform/ui/ExtStringGrid.h"

#include <QKeyEvent>

// Ctrl+C, Ctrl+S and the status hints of the number-analysis, linkage and blue-zone grids; the grids of the
// probability and companionship tabs have theirs beside their views.

namespace {

// The hint for ESG_Detail also tells the user that double-clicking a cell opens the detailed
// period analysis.
const QString DetailHint = QStringLiteral("[Ctrl+C]-复制　[Ctrl+S]-导出　双击数据表中任意一格进行上下期详细分析");
const QString LinkHint = QStringLiteral("提示：[Ctrl+C]-复制选定　[Ctrl+S]-导出结果　双击左键进入上下期详细分析");

// The copy and export lambdas capture the arguments by reference, so they are valid only during
// this call. Which action runs, if any, depends on handleGridKey and the event.
void gridKeyDown(TMainFrm& frm, ExtStringGrid& grid, const ExportMember& member, QKeyEvent* event)
{
    handleGridKey(
        event, [&grid] { copyGridSelection(grid); },
        [&frm, &grid, &member] { exportGrid(grid, member, exportHostOf(frm)); });
}

} // namespace

// Connects to whatever the three grid pointers hold at call time, so it must run after the tabs
// have created those grids.
void TMainFrm::connectGridCommandHandlers()
{
    connect(ESG_Detail, &ExtStringGrid::keyDown, this, &TMainFrm::ESG_DetailKeyDown);
    connect(ESG_Detail, &ExtStringGrid::mouseEntered, this, &TMainFrm::ESG_DetailMouseEnter);
    connect(ESG_Detail, &ExtStringGrid::mouseLeft, this, &TMainFrm::ESG_DetailMouseLeave);
    connect(ESG_Link, &ExtStringGrid::keyDown, this, &TMainFrm::ESG_LinkKeyDown);
    connect(ESG_Link, &ExtStringGrid::mouseEntered, this, &TMainFrm::ESG_LinkMouseEnter);
    connect(ESG_Link, &ExtStringGrid::mouseLeft, this, &TMainFrm::ESG_LinkMouseLeave);
    connect(ESG_Blue, &ExtStringGrid::keyDown, this, &TMainFrm::ESG_BlueKeyDown);
    connect(ESG_Blue, &ExtStringGrid::mouseEntered, this, &TMainFrm::ESG_BlueMouseEnter);
    connect(ESG_Blue, &ExtStringGrid::mouseLeft, this, &TMainFrm::ESG_BlueMouseLeave);
}

void TMainFrm::ESG_DetailKeyDown(QKeyEvent* event)
{
    gridKeyDown(*this, *ESG_Detail, ExportMembers::detail(), event);
}

void TMainFrm::ESG_DetailMouseEnter()
{
    setStatusText(DetailHint);
}

void TMainFrm::ESG_DetailMouseLeave()
{
    // An empty text clears the hint, so the hint shows only while the pointer is over the grid.
    setStatusText(QString());
}

void TMainFrm::ESG_LinkKeyDown(QKeyEvent* event)
{
    gridKeyDown(*this, *ESG_Link, ExportMembers::link(), event);
}

void TMainFrm::ESG_LinkMouseEnter()
{
    setStatusText(LinkHint);
}

void TMainFrm::ESG_LinkMouseLeave()
{
    setStatusText(QString());
}

void TMainFrm::ESG_BlueKeyDown(QKeyEvent* event)
{
    gridKeyDown(*this, *ESG_Blue, ExportMembers::blue(), event);
}

void TMainFrm::ESG_BlueMouseEnter()
{
    // The blue grid uses the shared copy/export hint instead of one of this file's two texts.
    setStatusText(GridHintCopyExport);
}

void TMainFrm::ESG_BlueMouseLeave()
{
    setStatusText(QString());
}
