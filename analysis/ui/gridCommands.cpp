#include "analysis/ui/gridCommands.h"

#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridSnapshot.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/DialogService.h"
#include "platform/ui/ExtStringGrid.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

bool g_exporting = false;

} // namespace

GridKeyCommand gridKeyCommand(const QKeyEvent* event)
{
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
    const GridSnapshot snapshot = snapshotOf(grid);
    const GridRect selection = grid.gridSelection();
    const QString text = terminated ? GridCopyTextTerminated(snapshot, selection) : GridCopyText(snapshot, selection);
    QGuiApplication::clipboard()->setText(text);
}

bool exportGrid(const ExtStringGrid& grid, const ExportMember& member, const GridExportHost& host, bool textStartStatus)
{
    if (g_exporting)
        return false;
    g_exporting = true;
    const struct Done
    {
        ~Done() { g_exporting = false; }
    } done;

    const auto status = [&host](const QString& text) {
        if (host.setStatus)
            host.setStatus(text);
    };

    int filter = 0;
    QString name =
        host.dialogs->saveFileName(host.parent, ExportDialogTitle, host.startDir, ExportDialogFilter, &filter);
    if (name.isEmpty())
        return false;
    const ExportForm form = filter == 1 ? ExportForm::Html : ExportForm::Text;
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
            status(ExportWritingStatus);
            QCoreApplication::processEvents();
        }
        written = WriteExportFile(name, lines);
    }
    if (!written) {
        host.dialogs->message(host.parent, ExportCaption, MainTexts::WriteFailed + name, DialogService::Icon::Warning);
        return false;
    }
    host.dialogs->message(host.parent, ExportCaption, ExportDoneMessage, DialogService::Icon::Information);
    status(ExportDoneStatus);
    return true;
}

GridExportHost exportHostOf(TMainFrm& frm)
{
    return {&frm.dialogs(), &frm, frm.AppDir, [&frm](const QString& text) { frm.setStatusText(text); }};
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
    event->accept();
}
