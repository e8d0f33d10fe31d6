#pragma once

#include "analysis/linkage/linkageSearch.h"

#include <QString>
#include <QStringList>

#include <vector>

// The condition-linkage report: the conditions of the last search, how many draws matched and what the next
// draws brought, as an HTML page.
namespace LinkageReport {

inline const QString NoMatchText = QStringLiteral("当前没有符合条件的开奖记录，不能生成报告");
inline const QString NoConditionText = QStringLiteral("未使用任一关联条件，不能生成报告");
inline const QString WindowCaption =
    QStringLiteral("双色球条件关联报告--《Tavrin》自动生成　　　提示：在状态栏上点右键可保存关联报告");

struct Page
{
    QString html;    // lines joined by CR LF
    QString refusal; // the status text when no report can be made
    bool refused() const { return !refusal.isEmpty(); }
};

// rows: the listed draws as the linkage grid shows them, 16 cells each (Linkage::Rows): cells 8 … 15 are the
// next draw's period, reds and blue, empty for the latest draw. Refused when nothing matched or no selector
// and no condition was in use.
Page build(const Linkage::Query& query, const std::vector<QStringList>& rows);

// The page without the checks (an all-ALL search too).
QString html(const Linkage::Query& query, const std::vector<QStringList>& rows);

// The conditions the search ran with, as the page's conditions line shows them.
QString conditionsText(const Linkage::Query& query);

} // namespace LinkageReport
