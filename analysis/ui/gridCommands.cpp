/*
 * Provides the keyboard copy and export commands of the analysis grids. gridKeyCommand maps Ctrl+C
 * and Ctrl+S to commands, and handleGridKey runs the caller's copy or export function, accepting
 * the key only then. copyGridSelection places the selected block on the clipboard. exportGrid asks
 * for a file, takes a snapshot of the grid, builds text or HTML lines with progress in the status
 * line, writes them and reports the result. exportHostOf and selectFixedCellLine supply a page's
 * host values and the selection made from a fixed cell.
 */
#include "analysis/ui/gridCommands.h"

#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridSnapshot.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"
#include "core/writeProblem.h"
#include "platform/DialogService.h"
#include "platform/ui/ExtStringGrid.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

GridKeyCommand gridKeyCommand(const QKeyEvent* event)
{
    // The keypad flag is masked off so Ctrl with a keypad key still counts; any other added
    // modifier, such as Shift, gives None.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (held != Qt::ControlModifier)
        return GridKeyCommand::None;
    if (event->key() == Qt::Key_C)
        return GridKeyCommand::Copy;
    if (event->key() == Qt::Key_S)
        return GridKeyCommand::Export;
    return GridKeyCommand::None;
}

void copyGridSelection(const ExtStringGrid& grid, bool terminated)
{
    // Only the selected block is read: a grid of the whole history is large.
    const GridRect selection = grid.gridSelection();
    GridSnapshot snapshot;
    // A hidden flag is kept for every column, not only the selected ones.
    snapshot.hidden.resize(static_cast<std::size_t>(std::max(0, grid.colCount())));
    for (int c = 0; c < grid.colCount(); ++c)
        snapshot.hidden[static_cast<std::size_t>(c)] = !grid.columnVisible(c);
    if (!selection.isEmpty()) {
        // Rows are sized to bottom + 1 so an index equals a grid row; rows above the selection
        // stay empty, and columns left of it get empty texts to keep their positions.
        snapshot.rows.resize(static_cast<std::size_t>(selection.bottom + 1));
        for (int r = selection.top; r <= selection.bottom; ++r) {
            QStringList& row = snapshot.rows[static_cast<std::size_t>(r)];
            for (int c = 0; c <= selection.right; ++c)
                row.append(c >= selection.left ? grid.cells(c, r) : QString());
        }
    }
    const QString text = terminated ? GridCopyTextTerminated(snapshot, selection) : GridCopyText(snapshot, selection);
    QGuiApplication::clipboard()->setText(text);
}

bool exportGrid(const ExtStringGrid& grid, const ExportMember& member, const GridExportHost& host, bool textStartStatus)
{
    // The steps let window messages run, and a key press among them must not start a second export inside
    // the first: there is one user-interface thread, so one flag suffices.
    static bool exporting = false;
    if (exporting)
        return false;
    exporting = true;
    // The flag is cleared on every return path, early returns included.
    const struct Done
    {
        ~Done() { exporting = false; }
    } done;

    int filter = 0;
    QString name =
        host.dialogs->saveFileName(host.parent, ExportDialogTitle, host.startDir, ExportDialogFilter, &filter);
    if (name.isEmpty())
        return false;
    // Filter index 1 means HTML; any other index writes text.
    const ExportForm form = filter == 1 ? ExportForm::Html : ExportForm::Text;
    // HTML uses its own status callback when the host gives one, otherwise the plain one; the
    // status lambda ignores an empty callback.
    const auto& target = form == ExportForm::Html && host.setHtmlStatus ? host.setHtmlStatus : host.setStatus;
    const auto status = [&target](const QString& text) {
        if (target)
            target(text);
    };

    // The name is adjusted to the chosen form before the existence check, so the overwrite
    // question concerns the file that will actually be written.
    name = ExportFileName(name, form);
    if (QFileInfo::exists(name)) {
        const DialogService::Button answer =
            host.dialogs->message(host.parent, ExportCaption, ExportOverwriteQuestion(name),
                                  DialogService::Icon::Question, DialogService::Ok | DialogService::Cancel);
        if (answer != DialogService::Ok)
            return false;
    }

    // Taken before any message runs, so a grid refilled meanwhile cannot change what is written.
    const GridSnapshot snapshot = snapshotOf(grid);
    QStringList lines;
    bool written = false;
    {
        if (form == ExportForm::Html) {
            status(ExportHtmlStartStatus);
            QCoreApplication::processEvents();
        }
        // The wait cursor ends with this block, before any result dialog appears.
        WaitCursor wait;
        if (form == ExportForm::Html) {
            lines = GridExportHtml(snapshot, member);
        } else {
            if (textStartStatus) {
                status(ExportTextStartStatus);
                QCoreApplication::processEvents();
            }
            lines = GridExportText(snapshot, member, [&status](int row, int rows) {
                status(ExportProgressText(row, rows));
                QCoreApplication::processEvents();
            });
            if (member.textWritingStatus) {
                status(ExportWritingStatus);
                QCoreApplication::processEvents();
            }
        }
        written = WriteExportFile(name, lines);
    }
    if (!written) {
        // Not left at the progress the steps showed, as if the export went on.
        const QString failed = Tavrin::writeProblemText(name, QString());
        status(failed);
        host.dialogs->message(host.parent, ExportCaption, failed, DialogService::Icon::Warning);
        return false;
    }
    host.dialogs->message(host.parent, ExportCaption, ExportDoneMessage, DialogService::Icon::Information);
    status(ExportDoneStatus);
    return true;
}

GridExportHost exportHostOf(PageHost& host)
{
    // Status text goes to the host's status line; no separate HTML callback is given, so HTML
    // falls back to it.
    return {&host.dialogs(), host.ownerWindow(), host.state().AppDir,
            [&host](const QString& text) { host.setStatusText(text); }, {}};
}

void selectFixedCellLine(ExtStringGrid& grid, int col, int row)
{
    const int lastRow = grid.rowCount() - 1;
    // A click on the title row of a grid with fixed rows selects that column from row 1 to the
    // last row; in a 20-row grid, column 3 gets rows 1 to 19. A click in a fixed column selects
    // its whole row.
    if (row == 0 && grid.fixedRows() > 0) {
        if (lastRow >= 1)
            grid.setGridSelection({col, 1, col, lastRow});
    } else if (col < grid.fixedCols()) {
        grid.setGridSelection({0, row, grid.colCount() - 1, row});
    }
}

void handleGridKey(QKeyEvent* event, const std::function<void()>& copy, const std::function<void()>& exportFile)
{
    switch (gridKeyCommand(event)) {
    case GridKeyCommand::Copy:
        copy();
        break;
    case GridKeyCommand::Export:
        exportFile();
        break;
    case GridKeyCommand::None:
        return;
    }
    // Reached only for copy or export; for None the event returns unaccepted.
    event->accept();
}
