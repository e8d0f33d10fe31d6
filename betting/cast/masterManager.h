#pragma once

#include "betting/cast/MasterStore.h"

#include <QString>
#include <QStringList>

#include <optional>

// The texts and small rules of the formula manager TMasterManFrm.
namespace MasterTexts {

inline const QString Caption = QStringLiteral("Tavrin - 矩阵管理");
inline const QString Listed = QStringLiteral("已有矩阵");
inline const QString Reds = QStringLiteral("红球数");
inline const QString Hits = QStringLiteral("选中数");
inline const QString Guaranteed = QStringLiteral("保中数");
inline const QString Delete = QStringLiteral("删除选中");
inline const QString Commit = QStringLiteral("提交");
inline const QString DownloadHint = QStringLiteral("到网站下载公式文件！");
inline const QString CaptionHint = QStringLiteral("提示");
inline const QString ChooseReds = QStringLiteral("请选择红球数!");
inline const QString ChooseHits = QStringLiteral("请选择选中数!");
inline const QString ChooseGuaranteed = QStringLiteral("请选择保中数!");
inline const QString Committed = QStringLiteral("提交完成");
inline const QString Opening = QStringLiteral("正在打开矩阵公式管理界面，请稍候...");

} // namespace MasterTexts

// The choices of CB_xuanze ("7" … "33"), CB_xuanzhong ("4", "5", "6") and CB_baozhong ("4" … hits).
QStringList masterRedChoices();
QStringList masterHitChoices();
QStringList masterGuaranteedChoices(int hits);
// The key of a key text: 选择 the digits after "选择=", 选中 and 保中 the one character after "选中=" and
// "保中="; none when the text does not hold them.
std::optional<MasterKey> masterKeyFromText(const QString& text);
// Lines of a formula text as a memo counts them: none for an empty text, a last line break starts no line.
int masterLineCount(const QString& text);
// "公式数量：" n; "行数：" n; "删除：" item "……".
QString masterCountText(int formulas);
QString masterLinesText(int lines);
QString masterDeletingText(const QString& item);
// LB_Hit: the key has no formula / has one of that many lines.
QString masterMissingText(const MasterKey& key);
QString masterHoldsText(const MasterKey& key, int lines);
