#pragma once

#include <QString>
#include <QStringList>

// The fixed items of the two condition selectors of the linkage tab: item 0 means "no condition", items
// 1 to 21 are the built-in kinds; the user's expressions follow from item FixedItems on.
namespace LinkConditions {

inline const QString FirstTitle = QStringLiteral("条件关联一");
inline const QString SecondTitle = QStringLiteral("条件关联二");

inline const QStringList Kinds = {
    QStringLiteral("和值"),      QStringLiteral("AC值"),      QStringLiteral("奇和"),     QStringLiteral("偶和"),
    QStringLiteral("质和"),      QStringLiteral("尾和"),      QStringLiteral("间距和"),   QStringLiteral("遗漏和"),
    QStringLiteral("振幅和"),    QStringLiteral("余数和/3"),  QStringLiteral("余数和/4"), QStringLiteral("余数和/5"),
    QStringLiteral("余数和/6"),  QStringLiteral("余数和/7"),  QStringLiteral("余数和/8"), QStringLiteral("余数和/9"),
    QStringLiteral("余数和/10"), QStringLiteral("余数和/11"), QStringLiteral("间隔N期"),  QStringLiteral("散度一"),
    QStringLiteral("散度二"),
};

constexpr int FixedItems = 22;

// The status text of a condition (its selector's title) whose expression was deleted or renamed.
inline QString goneExpressionText(const QString& title, const QString& expressionName)
{
    return title + QStringLiteral("的表达式『") + expressionName + QStringLiteral("』已不存在，条件已取消");
}

// The fixed items of one selector, its title first.
inline QStringList fixedItems(const QString& title)
{
    return QStringList{title} + Kinds;
}

} // namespace LinkConditions
