#pragma once

#include "analysis/gridExport.h"

#include <QString>

#include <functional>

class DialogService;
class ExtStringGrid;
class QKeyEvent;
class QWidget;
class PageHost;

// The keyboard protocol of the analysis grids: Ctrl+C copies the selection, Ctrl+S exports the whole grid.

enum class GridKeyCommand { None, Copy, Export };

// Copy or Export only for the C or S key with Ctrl as the only shift key held.
GridKeyCommand gridKeyCommand(const QKeyEvent* event);

// Puts the copy text of the grid's selection on the clipboard; terminated: a TAB after every cell and CR LF
// after every row.
void copyGridSelection(const ExtStringGrid& grid, bool terminated = false);

// What an export needs of the window it runs in.
struct GridExportHost
{
    DialogService* dialogs = nullptr;
    QWidget* parent = nullptr;
    QString startDir;
    std::function<void(const QString&)> setStatus;
    // Where the HTML form's status texts go; empty: setStatus.
    std::function<void(const QString&)> setHtmlStatus;
};

// The main window as the host of an export: its dialogs, the program folder and its status line.
GridExportHost exportHostOf(PageHost& host);

// Asks for a file name (the chosen filter entry decides text or HTML table), asks before overwriting, writes
// the member's export of the grid and reports the outcome. textStartStatus: the text form first shows
// "开始导出数据...". Pending window messages run between the steps, as the progress texts need; a second
// export asked for meanwhile is ignored. True when a file was written.
bool exportGrid(const ExtStringGrid& grid, const ExportMember& member, const GridExportHost& host,
                bool textStartStatus = true);

// A click on a fixed cell: a title cell selects its column over the data rows, a cell of a fixed column its
// row across every column.
void selectFixedCellLine(ExtStringGrid& grid, int col, int row);

// A grid's key handler: Ctrl+C runs copy, Ctrl+S runs exportFile, and the event is taken from the grid; every
// other key passes on unchanged.
void handleGridKey(QKeyEvent* event, const std::function<void()>& copy, const std::function<void()>& exportFile);
