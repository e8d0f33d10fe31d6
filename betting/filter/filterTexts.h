#pragma once

#include <QString>

// The texts of the filter run and of the collection of its conditions.
namespace FilterTexts {

inline const QString CaptionHint = QStringLiteral("提示");
inline const QString CaptionBrevikHint = QStringLiteral("Brevik提示");
inline const QString CaptionSorry = QStringLiteral("Tavrin - 抱歉");

inline const QString ExpressionUnreadable =
    QStringLiteral("选择了表达式过滤，但无法读取表达式，本次过滤暂不使用此条件！");
inline const QString ExpressionMinUnreadable =
    QStringLiteral("选择了表达式的值“介于”条件，但无法读取设置的最小值，本次过滤暂不使用此条件！");
inline const QString ExpressionMaxUnreadable =
    QStringLiteral("选择了表达式的值“介于”条件，但无法读取设置的最大值，本次过滤暂不使用此条件！");
inline const QString ExpressionListEmpty =
    QStringLiteral("选择了表达式的值“在列表中”条件，但无法从列表中读取到任何合法的值，本次过滤暂不使用此条件！");
// %1: 一 … 六
inline const QString PositionListEmpty = QStringLiteral("选择了号码%1自定位过滤，但组合框中无法读取有效号码组合！");
// %1: 一 … 三
inline const QString ComboListEmpty = QStringLiteral("选择了号码组合%1过滤，但组合框中无法读取有效号码组合！");
inline const QString MutexList1Empty = QStringLiteral("选择了号码组合互斥过滤，但组合框一中无法读取有效号码组合！");
inline const QString MutexList2Empty = QStringLiteral("选择了号码组合互斥过滤，但组合框二中无法读取有效号码组合！");
// %1: the field as its tab shows it ("“基本过滤”页“红球和值”左框"), %2: its text.
inline const QString NotAnInteger = QStringLiteral("%1不是整数（“%2”），请改正后再过滤。本次过滤未进行！");
// The same for a whole number no Integer holds.
inline const QString OutOfRange =
    QStringLiteral("%1超出整数范围（“%2”不在-2147483648～2147483647之间），请改正后再过滤。本次过滤未进行！");

inline const QString Filtering = QStringLiteral("过滤中...");
// %1: running workers
inline const QString WorkersBusy = QStringLiteral("过滤中...%1个过滤线程正在工作中...注数越多时间越长");
inline const QString TimedOutSuffix = QStringLiteral("个过滤线程超时结束，本次过滤完成后请再过滤一次，确保结果正确！");
// How an expression pass that stopped before it reached every bet begins its end: its time ran out, or one bet's
// evaluation alone ran longer than the engine allows (filtering again would stop there again).
inline const QString ExpressionTimedOut = QStringLiteral("表达式过滤超时结束");
inline const QString ExpressionTooSlow = QStringLiteral("表达式计算每注耗时过长，表达式过滤已停止");
// %1 the stop, %2 the bets of the pass, %3 the bets judged, %4 and %5 those kept and removed, %6 the bets not
// reached; with bets that could not be judged, %6 those, %7 why (as in ExpressionUnjudged), %8 the bets not reached.
inline const QString ExpressionStopTally =
    QStringLiteral("%1：共%2注，已判断%3注（保留%4注，删除%5注），%6注未判断到。");
inline const QString ExpressionStopTallyUnjudged =
    QStringLiteral("%1：共%2注，已判断%3注（保留%4注，删除%5注），%6注无法判断（%7），%8注未判断到。");
// What stays and what the user can do, after the tally: by the stop, and whether bets could not be judged.
inline const QString ExpressionTimedOutAdvice = QStringLiteral("未判断到的投注已保留在列表中，可再过滤一次继续判断！");
inline const QString ExpressionTimedOutUnjudgedAdvice = QStringLiteral(
    "无法判断和未判断到的投注都已保留在列表中；无法判断的投注再过滤一次也不会改变，请检查表达式是否正确！");
inline const QString ExpressionTooSlowAdvice = QStringLiteral("未判断到的投注已保留在列表中，请检查表达式是否正确！");
inline const QString ExpressionTooSlowUnjudgedAdvice =
    QStringLiteral("无法判断和未判断到的投注都已保留在列表中，请检查表达式是否正确！");
// The run's end when the expression could not judge some kept bets. %1: the bets, %2: why (one reason, or
// several with their counts, ExpressionUnjudgedPart, joined by ExpressionUnjudgedJoin).
inline const QString ExpressionUnjudged = QStringLiteral(
    "表达式有%1注无法判断（%2），这些投注已保留在列表中，再过滤一次也不会改变，请检查表达式是否正确！");
// A bound the evaluation ran out of, when the engine gave no words for it (they name the bound, "运算次数超出限制").
inline const QString ExpressionLimitBare = QStringLiteral("计算超出限制");
inline const QString ExpressionErrorReason = QStringLiteral("计算出错：%1");
inline const QString ExpressionErrorBare = QStringLiteral("计算出错");
// %1: the result as the engine gave it
inline const QString ExpressionNotIntegerReason = QStringLiteral("结果不是整数：“%1”");
// %1: bets of this reason, %2: the reason
inline const QString ExpressionUnjudgedPart = QStringLiteral("%1注%2");
inline const QString ExpressionUnjudgedJoin = QStringLiteral("；");
inline const QString EndingTimedOut = QStringLiteral("正在结束超时的线程...请稍候");
inline const QString Regenerating = QStringLiteral("正在重新生成过滤后的投注列表...请稍候");
inline const QString ExpressionPass = QStringLiteral("正在单独进行表达式过滤...");
// %1: bets still to evaluate
inline const QString ExpressionRemaining = QStringLiteral("正在单独进行表达式过滤，剩余%1注...");
inline const QString KeptBets = QStringLiteral("剩余符合条件的投注：%1");
// %1 kept, %2 cost, %3 kept, %4 before
inline const QString FilterDone = QStringLiteral("过滤完成...剩余：%1注,共需：%2元。过滤后/前比例：%3/%4");
inline const QString ErrorResult = QStringLiteral("Error!");
inline const QString NoEvaluator = QStringLiteral("没有可用的表达式计算器，无法进行表达式过滤，本次过滤未进行！");

} // namespace FilterTexts
