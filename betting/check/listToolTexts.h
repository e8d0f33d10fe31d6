/*
 * Holds the fixed Chinese texts of the prize check, red count and blue replacement windows as
 * inline constants, so every translation unit that includes this header shares one object per
 * text. Logic code builds messages from them. prizeCheck.cpp joins PrizeFixedTotalPrefix, a number
 * and PrizeFixedTotalSuffix, appends PrizeHighLevels, and frames winner lists with
 * PrizeWinnersAll, PrizeWinnersSome and PrizeWinnersMore. blueReplace.cpp shows BlueNoneTicked.
 */
#pragma once

#include <QString>

// The texts of the prize check, the red counts and the blue replacement, shared by their logic and windows.
namespace ListToolTexts {

// Caption of the red counts' refusal; the other message boxes take theirs from BetTexts.
inline const QString CaptionReminder = QStringLiteral("提醒");

// Openers on the bet-list panel.
inline const QString ListCheckHint = QStringLiteral("检索投注列表的中奖情况，以『开奖号码』区中显示的号码为基准");
inline const QString ListCheckMenu = QStringLiteral("对奖");
inline const QString RedCountMenu = QStringLiteral("红球统计");
inline const QString BlueReplaceMenu = QStringLiteral("替换蓝球");
inline const QString BlueReplacePopup = QStringLiteral("蓝球替换/新增");
inline const QString BlueReplaceHint = QStringLiteral("将指定蓝球替换或新增");

// Prize check window.
inline const QString PrizeCaption = QStringLiteral("Tavrin—投注列表对奖");
inline const QString PrizePeriodLabel = QStringLiteral("投注期号");
inline const QString PrizeStartButton = QStringLiteral("开始");
inline const QString PrizeDrawnLabel = QStringLiteral("开出号码");
inline const QString PrizeHeading = QStringLiteral("投注列表共中出");
// One label per prize level, in the order of the levels. Each ends in a full-width colon, so a
// count can follow directly.
inline const QString PrizeLevelLabels[6] = {
    QStringLiteral("一等奖："), QStringLiteral("二等奖："), QStringLiteral("三等奖："),
    QStringLiteral("四等奖："), QStringLiteral("五等奖："), QStringLiteral("六等奖："),
};
inline const QString PrizeNotChecked = QStringLiteral("未检索");
// prizeSummaryText shows this text alone when the fixed prizes total 0.
inline const QString PrizeGoodLuck = QStringLiteral("祝您好运！");
// The total goes between prefix and suffix with no blank, exactly as QString::number writes it.
inline const QString PrizeFixedTotalPrefix = QStringLiteral("命中固定奖的总奖金是：");
inline const QString PrizeFixedTotalSuffix = QStringLiteral("元");
// Appended on a new line of the summary whenever level 1 or 2 has any winner, since fixedPrize
// gives those levels 0.
inline const QString PrizeHighLevels = QStringLiteral("高等奖的奖金请到中彩网查询！");
// Body of the warning that prizeDrawNotChosenNotice returns.
inline const QString PrizeChooseDraw = QStringLiteral("请先选择投注期号！");
// PrizeWinnersAll heads the list when every winner of the level is shown. PrizeWinnersSome heads
// it when there are more than PrizeWinnersShown, and PrizeWinnersMore then closes the list.
inline const QString PrizeWinnersAll = QStringLiteral("命中的投注内容是：");
inline const QString PrizeWinnersSome = QStringLiteral("命中的投注内容包括：");
inline const QString PrizeWinnersMore = QStringLiteral("......");
inline const QString StatusPrizeChecking = QStringLiteral("正在检索...");
inline const QString StatusPrizeDone = QStringLiteral("对奖结束!祝你好运!");

// Red counts window.
inline const QString RedCountCaption = QStringLiteral("红球统计");
inline const QString RedCountTargetGroup = QStringLiteral("统计目标  ");
inline const QString RedCountTargetList = QStringLiteral("投注列表");
inline const QString RedCountTargetFile = QStringLiteral("列表文件");
inline const QString RedCountChooseFileButton = QStringLiteral("...");
inline const QString RedCountChooseFileHint = QStringLiteral("选择投注列表文件");
inline const QString RedCountButton = QStringLiteral("统计");
inline const QString RedCountByNumber = QStringLiteral("号码排序");
inline const QString RedCountByCount = QStringLiteral("次数排序");
inline const QString RedCountNumberTitle = QStringLiteral("号码");
inline const QString RedCountCountTitle = QStringLiteral("次数");
inline const QString RedCountCopyHint = QStringLiteral("<Ctrl+C>复制");
inline const QString RedCountInvalidTarget = QStringLiteral("统计目标无效，请重新选择！");
inline const QString StatusRedCounting = QStringLiteral("正在进行统计...请等待！");
inline const QString StatusRedCountDone = QStringLiteral("统计完成！");

// Blue replacement window.
inline const QString BlueCaption = QStringLiteral("蓝球替换/增加");
inline const QString BlueReplaceChoice = QStringLiteral("替换");
inline const QString BlueAddChoice = QStringLiteral("增加");
inline const QString BlueStartButton = QStringLiteral("开始处理");
// Body of noBlueTickedNotice, a warning with the hint caption and a single OK button.
inline const QString BlueNoneTicked = QStringLiteral("未选择要增加的蓝球号码！");
inline const QString StatusBlueAdding = QStringLiteral("正在注入新的蓝球号码...请等待");
inline const QString StatusBlueUpdating = QStringLiteral("蓝球替换完成，正在更新投注列表...");
inline const QString StatusBlueDone = QStringLiteral("完成");

} // namespace ListToolTexts
