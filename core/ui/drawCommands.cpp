/*
 * Implements the draw table's commands using only a DrawEditorHost. Entry windows come from
 * TInsertModifyFrm::create and are given a starting period. Import/export windows get a hint, and
 * only the buttons for their task are enabled. Deletion goes through DrawEditing and reports
 * progress in the host's status text. Each opener returns the shown window, or nullptr when no
 * window could be made.
 */
#include "core/ui/drawCommands.h"

#include "core/Constants.h"
#include "core/DrawStore.h"
#include "core/drawEditing.h"
#include "core/ui/DrawEditorHost.h"
#include "core/ui/InOut.h"
#include "core/ui/InsertModify.h"
#include "platform/DialogService.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace DrawCommands {

namespace {

TInsertModifyFrm* openEntryWindow(DrawEditorHost& host, const QString& period)
{
    // create may give nullptr; that is passed on to the caller and nothing is shown.
    TInsertModifyFrm* frm = TInsertModifyFrm::create(host);
    if (!frm)
        return nullptr;
    frm->ED_termNo->setText(period);
    frm->show();
    return frm;
}

TInOutFrm* newInOutWindow(DrawEditorHost& host, const QString& hint)
{
    auto* frm = new TInOutFrm(host);
    frm->LB_Hint->setText(QStringLiteral("提示：\n") + hint);
    return frm;
}

} // namespace

TInsertModifyFrm* openInsertWindow(DrawEditorHost& host)
{
    const QStringList lines = host.periodLines();
    // The next period is the last line's number plus one: a last line of 1005 gives 1006. A last
    // line holding no number gives 1, through value_or(0).
    const QString period = lines.isEmpty() ? QStringLiteral("2005")
                                           : QString::number(DrawEditing::numberFromText(lines.last()).value_or(0) + 1);
    return openEntryWindow(host, period);
}

TInsertModifyFrm* openModifyWindow(DrawEditorHost& host)
{
    const QStringList selected = host.selectedPeriods();
    return openEntryWindow(host, selected.isEmpty() ? QStringLiteral("2003001") : selected.first());
}

void deleteSelectedPeriods(DrawEditorHost& host)
{
    host.setStatusText(QStringLiteral("开始删除选定的记录..."));
    // The wait cursor covers the deletion and the reload. It is restored on both paths before any
    // message box, so the box never shows it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // Each progress text from the deletion goes straight into the status line.
    const bool ok = DrawEditing::deletePeriods(
        host.drawStore(), host.selectedPeriods(), [&host](const QString& text) { host.setStatusText(text); }, &error);
    // The history is reloaded only after a successful deletion.
    if (ok)
        host.reloadDrawHistory();
    QApplication::restoreOverrideCursor();
    if (!ok) {
        // Not the last period's progress text: nothing was deleted.
        host.setStatusText(DrawEditing::DeleteStoreFailedText);
        host.dialogs().message(host.ownerWindow(), Tavrin::ProductName, error, DialogService::Icon::Error);
        return;
    }
    host.setStatusText(QStringLiteral("删除操作完成!"));
}

TInOutFrm* openImportWindow(DrawEditorHost& host)
{
    TInOutFrm* frm = newInOutWindow(host, QStringLiteral("先选择一个文件，装入到左侧编辑区，再执行导入操作!"));
    // For import, only the file choice starts enabled.
    frm->Btn_Inport->setEnabled(false);
    frm->Btn_Export->setEnabled(false);
    frm->Btn_SelectFile->setEnabled(true);
    frm->show();
    return frm;
}

TInOutFrm* openExportWindow(DrawEditorHost& host)
{
    TInOutFrm* frm = newInOutWindow(host, QStringLiteral("左侧编辑区，可以先进行编辑，再执行导出操作!"));
    frm->Btn_Inport->setEnabled(false);
    frm->Btn_SelectFile->setEnabled(false);
    frm->Btn_Export->setEnabled(true);
    frm->Memo1->setReadOnly(false);
    QStringList lines;
    // On failure the unshown window is deleted, and the store's lastError is shown over the host's
    // window.
    if (!DrawEditing::exportDrawLines(host.drawStore(), lines)) {
        host.dialogs().message(host.ownerWindow(), Tavrin::ProductName, host.drawStore().lastError(),
                               DialogService::Icon::Error);
        delete frm;
        return nullptr;
    }
    // One stored draw per line in the editing area.
    frm->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    frm->show();
    return frm;
}

} // namespace DrawCommands
