/*
 * Holds the fixed interface texts of smart selection and its back-test as inline constants, so the
 * logic and the window use the same strings.
 */
#pragma once

#include <QString>

// The texts of smart selection and its back-test, shared by the logic and its window.
namespace SmartTexts {

// Window caption, notice title, and the notice asking for complete draw data.
inline const QString Caption = QStringLiteral("智能选号");
inline const QString CaptionNote = QStringLiteral("提示");
inline const QString DataNotice = QStringLiteral("为保证选号效果和验证结果的正确，请确保开奖数据的完整！");

// Texts of the selection tab: labels, hints, group titles and the message shown when a selection
// thread ends abnormally.
inline const QString SelectTab = QStringLiteral("选号");
inline const QString TermsLabel = QStringLiteral("选择智能分析的截止期号：");
inline const QString TermsLabelHint = QStringLiteral("Brevik提示：\n"
                                                     "\u3000\u3000例如你选择的截止期号是[2005150]，"
                                                     "则生成的号码是[2005151]期的推荐号码。");
inline const QString TermsHint = QStringLiteral("Brevik提示：\n"
                                                "\u3000\u3000★.例如你选择的截止期号是[2005150]，"
                                                "则生成的号码是[2005151]期的推荐号码。\n"
                                                "\u3000\u3000★.2003010之前的期数无效，"
                                                "原因是开奖期数比较短，软件无法分析开奖号码的规律!");
inline const QString CountLabel = QStringLiteral("选择要推荐的号码个数：");
inline const QString RedLabel = QStringLiteral("红");
inline const QString BlueLabel = QStringLiteral("蓝");
inline const QString PickRedsBox = QStringLiteral("在[主界面 － 选择红球]中选中以下红球");
inline const QString PickBluesBox = QStringLiteral("在[主界面 － 选择蓝球]中选中以下蓝球");
inline const QString RedGroup = QStringLiteral("下期推荐红球");
inline const QString BlueGroup = QStringLiteral("下期推荐蓝球");
inline const QString RedPictureHint = QStringLiteral("点击可以在[主界面 - 选择红球]中<选中/取消>该号码！");
inline const QString BluePictureHint = QStringLiteral("点击可以在[主界面 - 选择蓝球]中<选中/取消>该号码！");
inline const QString SelectionLate = QStringLiteral("本次选号线程非正常结束，请重新选号，确保结果正确！");

// Texts of the back-test tab and its grid column titles.
inline const QString TestTab = QStringLiteral("验证");
inline const QString TestButton = QStringLiteral("验证");
inline const QString HitsLabel = QStringLiteral("命中情况");
inline const QString PeriodTitle = QStringLiteral("期号");
inline const QString RedsTitle = QStringLiteral("选择红球");
inline const QString BluesTitle = QStringLiteral("选择蓝球");
inline const QString HitTitle = QStringLiteral("验证");
// evaluateBacktest puts this in the period cell of the last row, the draw not yet known.
inline const QString NextDraw = QStringLiteral("下一期");
// The hit cell of that same row, since there is no draw to compare against.
inline const QString UnknownHit = QStringLiteral("?+?");
// %1 red and %2 blue workers not yet reported.
inline const QString WorkersRunning = QStringLiteral("仍有%1个选红球线程及%2个选蓝球线程未结束...请稍等");
// Shown when a back-test worker did not report in time.
inline const QString TestLate = QStringLiteral("本次验证有线程超时，请重新验证，以确保结果正确！");
inline const QString TestDone = QStringLiteral("验证完成!");

} // namespace SmartTexts
