#pragma once

class DrawEditorHost;
class TInOutFrm;
class TInsertModifyFrm;

// The main window's commands on the draw table, on the host alone so that they run without the main window.
namespace DrawCommands {

// 添加: the entry window with the period after the last one of the list (2005 when the list is empty).
TInsertModifyFrm* openInsertWindow(DrawEditorHost& host);
// 修改: the entry window with the first selected period ("2003001" when none is selected).
TInsertModifyFrm* openModifyWindow(DrawEditorHost& host);
// 删除: deletes the selected periods without asking, then reloads the history.
void deleteSelectedPeriods(DrawEditorHost& host);
// 导入: the import/export window ready to load a file.
TInOutFrm* openImportWindow(DrawEditorHost& host);
// 导出: the import/export window filled with every stored draw.
TInOutFrm* openExportWindow(DrawEditorHost& host);

} // namespace DrawCommands
