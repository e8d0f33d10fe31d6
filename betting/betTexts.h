/*
 * Holds the words shown by the bet list, the number pickers, the list files and the undo history
 * as inline QString constants, grouped by the window or command that shows them. As inline
 * variables, each name is one object shared by every translation unit that includes the header. A
 * few texts are joined from several literals when the program starts, and none of them holds
 * logic.
 */
#pragma once

#include <QString>

// The texts the bet list, the number pickers, the list files and the undo history show. Windows take them
// from here so that the logic and its windows never disagree on a word.
namespace BetTexts {

// Captions of message boxes.
inline const QString CaptionTavrin = QStringLiteral("Tavrin");
// Captions stay separate constants even where their words overlap, so one box's caption can change
// without touching another's.
inline const QString CaptionHint = QStringLiteral("提示");
inline const QString CaptionTavrinHint = QStringLiteral("Tavrin－提示");
inline const QString CaptionAsk = QStringLiteral("询问");
inline const QString CaptionChoose = QStringLiteral("请选择");
inline const QString CaptionCongratulations = QStringLiteral("恭喜");
inline const QString CaptionExportOverwrite = QStringLiteral("Brevik提示");

// Page view of the bet list.
inline const QString HintHome = QStringLiteral("首页");
// The four navigation hints run first, previous, next, last; HintPageSelector names the
// page-number choice beside them.
inline const QString HintPrevious = QStringLiteral("上一页");
inline const QString HintNext = QStringLiteral("下一页");
inline const QString HintEnd = QStringLiteral("末页");
inline const QString HintPageSelector = QStringLiteral("选择页号");
inline const QString MenuCopy = QStringLiteral("复制");
inline const QString MenuDetailAnalysis = QStringLiteral("详细分析");

// Detail analysis hand-over.
inline const QString DetailTooLarge = QStringLiteral("投注列表格太大，不支持详细分析。");
// DetailTooLarge refuses on size and DetailBadFormat on a list that cannot be read; the two texts
// after them are the progress and completion texts.
inline const QString DetailBadFormat = QStringLiteral("投注列表格式有误，无法进行投注列表的详细分析。");
inline const QString DetailInitialising = QStringLiteral("初始化投注列表...");
inline const QString DetailDone = QStringLiteral("完成");

// Picking panels.
inline const QString RedPanelHint = QStringLiteral("红色球号码：");
inline const QString BluePanelHint = QStringLiteral("蓝色球号码：");
// CastButtonHint and InfoAtStartUp both state the minimum of six reds and one blue in their words,
// so a changed minimum means editing both texts.
inline const QString CastButtonHint = QStringLiteral("『至少选择6红和1蓝后“投注“按钮才生效』");
inline const QString InfoAtStartUp = QStringLiteral("提示：至少选择6红和1蓝后，『投注』按钮才能使用！");
inline const QString RedLayoutMenuTitle = QStringLiteral("红球排列方式选择");
inline const QString SaveSelectedBalls = QStringLiteral("保存选号结果");
inline const QString LoadSelectedBalls = QStringLiteral("载入选号结果");
inline const QString LoadSelectedBallsMenu = QStringLiteral("载入选号记录");
inline const QString MatrixDistributionMenu = QStringLiteral("矩阵分布");

// Selection file.
inline const QString SelectionRedHeader = QStringLiteral("=红球=");
// These are the red and blue header lines of the selection file; SelectionNotPicks quotes the red
// header inside its own text, so the two must change together.
inline const QString SelectionBlueHeader = QStringLiteral("=蓝球=");
inline const QString SelectionSaved = QStringLiteral("选号结果保存成功!");
inline const QString SelectionWrongFormat = QStringLiteral("文件格式不正确!");
// After SelectionWrongFormat on a line of its own, followed by the file: a file of another kind, or an empty one.
inline const QString SelectionNotPicks = QStringLiteral("第一行不是“=红球=”，未作任何改动：");
// A milder warning than SelectionWrongFormat: the file may be wrong and should be checked.
inline const QString SelectionBadLine = QStringLiteral("文件格式可能不正确!请检查。");

// Shared by the file commands.
inline const QString SaveFilter = QStringLiteral("文本文件(*.txt)|*.TXT");
// Each filter is a caption and a pattern joined by a bar, with the pattern in upper case; the save
// and open filters differ only in their caption.
inline const QString OpenFilter = QStringLiteral("投注列表(.txt)|*.TXT");
inline const QString OverwriteQuestion = QStringLiteral("是否覆盖已经存在的文件？");

// Matrix distribution of the bet list.
inline const QString MatrixListTooLarge =
    QStringLiteral("投注列表太大，不要使用矩阵分布功能，否则占用大量资源容易产生无法响应！");
// The two texts mark two size levels: MatrixListTooLarge only warns against going on, while
// MatrixListLarge asks whether to continue.
inline const QString MatrixListLarge = QStringLiteral("投注列表较大，使用矩阵模拟分布功能可能较慢，是否继续？");
inline const QString MatrixNoScheme = QStringLiteral("无可用行列图(矩阵)方案可供调用，请先设置！");

// Bet-list commands: captions and hints of the controls.
inline const QString MenuCastList = QStringLiteral("投注管理(&L)");
// Each command comes as a Hint text and a shorter Menu caption; select-all and invert have a
// caption only.
inline const QString HintClear = QStringLiteral("清空列表");
inline const QString MenuClear = QStringLiteral("清空");
inline const QString HintDelete = QStringLiteral("删除选定");
inline const QString MenuDelete = QStringLiteral("删除");
inline const QString MenuSelectAll = QStringLiteral("全选");
inline const QString MenuSelectOther = QStringLiteral("反选");
// Copies the bets with spaces between the numbers, for pasting into online batch betting, as the
// hint says.
inline const QString MenuCopySpace = QStringLiteral("复制(空格)");
inline const QString HintCopySpace = QStringLiteral("以空格作为号码间隔，直接用于在线批量投注。");
inline const QString HintSave = QStringLiteral("保存列表");
inline const QString MenuSave = QStringLiteral("保存");
inline const QString HintLoad = QStringLiteral("载入列表");
inline const QString MenuLoad = QStringLiteral("载入...");
// Add merges a file into the current list rather than replacing it, as its hint states, unlike
// Load.
inline const QString MenuAdd = QStringLiteral("加入...");
inline const QString HintAdd = QStringLiteral("加入投注列表，与当前投注列表合并");
inline const QString HintExport = QStringLiteral("导出列表");
inline const QString MenuExport = QStringLiteral("导出...");

// Bet-list save, load and merge.
inline const QString SaveEmptyList = QStringLiteral("投注列表为空,不用保存!");
inline const QString ListSaved = QStringLiteral("投注列表保存成功!");
// These are the load progress texts, read in step order: opening, checking the format, loading,
// then StatusLoading again with a completion suffix.
inline const QString StatusOpening = QStringLiteral("打开投注列表...");
inline const QString StatusChecking = QStringLiteral("检查投注列表格式中...请等待");
inline const QString StatusLoading = QStringLiteral("载入投注列表...");
inline const QString StatusLoadDone = QStringLiteral("载入投注列表...完成");
inline const QString StatusBadFormat = QStringLiteral("错误的投注列表格式！");
// A file without a line (an empty file): followed by the file. Its load, its merge and its red count take nothing.
inline const QString NoBetsRead = QStringLiteral("所选择的文件中没有投注，未作任何改动：");
// Ends a bad line's message on a line of its own, followed by the file: nothing of the file was taken.
inline const QString ListFileUnchanged = QStringLiteral("未作任何改动：");
// Joined from three literals at start-up; the \n\r\n\r between them leaves a gap between the
// question and the reminder that removing duplicates is slow. ExportLargeQuestion is built the
// same way.
inline const QString MergeDedupQuestion = QStringLiteral("“加入”过程中是否自动过滤掉重复的投注内容？") +
                                          QStringLiteral("\n\r\n\r") +
                                          QStringLiteral("提醒：去掉重复内容速度较慢，需要耐心等待！");
inline const QString StatusMergeChecking = QStringLiteral("正在检查加入的投注列表的格式...请等待");
inline const QString StatusMergeDone = QStringLiteral("合并投注列表...完成");
// A relative file path, not a shown text; it names no base directory of its own.
inline const QString DeletedFile = QStringLiteral("temp/Deleted.txt");

// Formatted export.
inline const QString ExportCaption = QStringLiteral("投注列表自定义导出");
// Labels of the export dialog; ExportSpaceEntry is the choice that stands for a space as
// separator.
inline const QString ExportPlainSave = QStringLiteral("直接保存");
inline const QString ExportFormatted = QStringLiteral("按格式导出");
inline const QString ExportOptions = QStringLiteral("导出选项");
inline const QString ExportRedSeparatorLabel = QStringLiteral("红球之间的间隔符");
inline const QString ExportBlueSeparatorLabel = QStringLiteral("红蓝球之间的间隔符");
inline const QString ExportBetsPerLineLabel = QStringLiteral("每行包含的注数");
inline const QString ExportRedsOnly = QStringLiteral("仅导出红球部分");
inline const QString ExportSlowNote = QStringLiteral("大投注列表替换间隔符容易假死");
inline const QString ExportButton = QStringLiteral("确定");
inline const QString ExportSpaceEntry = QStringLiteral("空格");
inline const QString ExportEmptyList = QStringLiteral("投注列表为空！");
inline const QString ExportLargeQuestion = QStringLiteral("投注列表较大，如果按指定格式导出，速度较慢甚至可能假死？") +
                                           QStringLiteral("\n\r\n\r") + QStringLiteral("是否继续？");
inline const QString ExportOverwriteQuestion = QStringLiteral("选定的文件已经存在，是否覆盖？");
// Export status texts in step order: formatting, cutting out the reds, replacing the red
// separator, then replacing the red-to-blue separator; ExportDone follows them.
inline const QString StatusExportFormatting = QStringLiteral("正在按设置格式化投注列表，请稍候...");
inline const QString StatusExportRedsOnly = QStringLiteral("正在截取红球...");
inline const QString StatusExportRedSeparator = QStringLiteral("正在替换红球间隔符...");
inline const QString StatusExportBlueSeparator = QStringLiteral("正在替换红蓝球间隔符...");
inline const QString ExportDone = QStringLiteral("已经成功导出投注列表！");

// Undo history.
inline const QString UndoButton = QStringLiteral("撤销过滤操作");
// These are the undo chooser texts; the rollback statuses describe rewriting the list and then
// reloading the filter conditions.
inline const QString UndoButtonHint = QStringLiteral("返回某次过滤操作前的结果");
inline const QString UndoChooserCaption = QStringLiteral("选择投注列表回退点");
inline const QString UndoLoadCondition = QStringLiteral("同时载入当时使用的过滤条件");
inline const QString UndoLoadKilled = QStringLiteral("仅恢复该次过滤被删除的部分");
inline const QString UndoRollbackButton = QStringLiteral("回退");
inline const QString UndoPartialButton = QStringLiteral("部分恢复");
inline const QString UndoChooserStatus = QStringLiteral("选中希望回退到的位置后关闭");
inline const QString StatusRollbackList = QStringLiteral("撤销缩水/过滤操作...重写投注列表");
inline const QString StatusRollbackConditions = QStringLiteral("撤销缩水/过滤操作...重载过滤条件");
inline const QString StatusRollbackDone = QStringLiteral("成功执行摊销操作!");
inline const QString ConditionRestoreFailed = QStringLiteral("所选择的文件格式可能不正确，请检查!");
// States a limit of 10000 bets in its words; the limit itself is not held in this header.
inline const QString PartialTooFar = QStringLiteral("部分回退超出10000注的限制，请选择较近的回退点！");
inline const QString StatusPreparingPartial = QStringLiteral("正在整理可恢复的投注列表...请稍候...");
inline const QString PartialCaption = QStringLiteral("Tavrin—投注列表部分恢复");
inline const QString PartialClearFirst = QStringLiteral("先清空投注列表");
inline const QString PartialRestoreButton = QStringLiteral("恢复");
inline const QString PartialCancelButton = QStringLiteral("取消");
// Same words as MenuSelectAll and MenuSelectOther, but kept apart as the partial-restore window's
// own buttons.
inline const QString PartialSelectAll = QStringLiteral("全选");
inline const QString PartialClearAll = QStringLiteral("全清");
inline const QString PartialInvert = QStringLiteral("反选");
inline const QString PartialCandidatesLabel = QStringLiteral("可恢复注数：");
inline const QString PartialChosenLabel = QStringLiteral("选定要恢复注数：");

} // namespace BetTexts
