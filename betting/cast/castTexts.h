#pragma once

#include <QString>

// The texts of casting and of the wheel shrink. Windows take them from here so that the logic and its
// windows never disagree on a word.
namespace CastTexts {

inline const QString CaptionWarning = QStringLiteral("警告");

// RG_CastType and the cast.
inline const QString CastTypeGroup = QStringLiteral("投注类型");
inline const QString TooManyRedsToShrink =
    QStringLiteral("红球选择太多，进行缩水可能时间较长甚至出现假死！\r\n\r\n是否继续");
inline const QString Combining = QStringLiteral("正在号码组合...");
inline const QString ShrinkingFour = QStringLiteral("进行保4缩水中...");
inline const QString ShrinkingFive = QStringLiteral("进行保5缩水中...");
inline const QString MakingBets = QStringLiteral("生成投注列表...");

// TdragFrm.
inline const QString DragCaption = QStringLiteral("胆号选择(最多三个)");
inline const QString DragStatus = QStringLiteral("选好胆码后关闭，主界面产生投注列表");

// TmasterFrm and the matrix cast.
inline const QString MasterCaption = QStringLiteral("矩阵公式选择");
inline const QString MasterHint = QStringLiteral("提示：选择一行后关闭");
inline const QString NoMatrixFormulaChosen = QStringLiteral("未选择矩阵公式！");
// The formula download page, opened in the system browser.
inline const QString MasterDownloadPage = QStringLiteral("http://www.tavrin.example/master.html");
inline const QString MasterDownloadStatus = QStringLiteral("转入“Brevik彩票”网站下载页面...");

// TaffusionFrm and the injection.
inline const QString AffusionCaption = QStringLiteral("选择要注入的号码");
inline const QString AffusionSelectAll = QStringLiteral("全选");
inline const QString AffusionClearAll = QStringLiteral("全取消");
inline const QString AffusionRowLead = QStringLiteral("每注包含以上选中号码");
inline const QString AffusionRowArrow = QStringLiteral("→");
inline const QString AffusionRowTail = QStringLiteral("个");
inline const QString TooFewToInject = QStringLiteral("选择号码数还不足最小注入数，未能生成列表！");
inline const QString CombiningInjected = QStringLiteral("正在对冷号进行组合...");
inline const QString MakingBetList = QStringLiteral("正在生成投注列表...");
inline const QString AddingBlues = QStringLiteral("新投注列表已经生成...添加蓝球");

// The wheel shrink commands.
inline const QString ShrinkButtonHint = QStringLiteral("对投注列表进行保五缩水");
inline const QString ShrinkButtonStatus =
    QStringLiteral("投注列表保五缩水，如果列表中有某注能中六红，缩水后至少保证一注能中五红。");
inline const QString ShrinkSubMenu = QStringLiteral("列表缩水");
inline const QString ShrinkFourMenu = QStringLiteral("中6保4缩水");
inline const QString ShrinkFiveMenu = QStringLiteral("中6保5缩水");
inline const QString ShrinkLargeList =
    QStringLiteral("投注列表太大，进行缩水可能时间较长甚至出现假死！\r\n\r\n是否继续");
inline const QString ShrinkWaiting = QStringLiteral("线程缩水结果合并校验中...请稍候");
inline const QString ShrinkRearranging = QStringLiteral("正在重新整理投注列表...");
inline const QString ShrinkDone = QStringLiteral("缩水完成");
// A shrink whose result found no memory: the list stays as it was.
inline const QString ShrinkFailed = QStringLiteral("内存不足，缩水未能完成，投注列表保持不变！");

} // namespace CastTexts
