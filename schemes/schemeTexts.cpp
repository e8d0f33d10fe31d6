/*
 * Builds the managers' questions and status lines by wrapping a scheme name or a red number in 〖〗
 * inside fixed wording. The number goes in as plain decimal, so 7 shows as 7, not 07.
 */
#include "schemes/schemeTexts.h"

namespace SchemeTexts {

QString deleteQuestion(const QString& name)
{
    return QStringLiteral("确定要删除名称为〖") + name + QStringLiteral("〗的方案吗？");
}

QString useQuestion(const QString& name)
{
    return QStringLiteral("确定要使用名称为〖") + name + QStringLiteral("〗的方案进行分析？");
}

QString unplacedNumberMessage(int number)
{
    return QStringLiteral("无法正确定位号码〖") + QString::number(number) + QStringLiteral("〗的位置，请检查！");
}

QString matrixOverwriteQuestion(const QString& name)
{
    return QStringLiteral("方案：〖") + name + QStringLiteral("〗已经存在，是否修改该方案参数！");
}

QString matrixUndefinedStatus(const QString& name)
{
    return QStringLiteral("方案：〖") + name + QStringLiteral("〗未定义");
}

QString matrixCountsWrongStatus(const QString& name)
{
    return QStringLiteral("方案：〖") + name + QStringLiteral("〗的行列数定义可能不正确，请检查。");
}

QString matrixNoDistributionStatus(const QString& name)
{
    return QStringLiteral("方案：〖") + name + QStringLiteral("〗未定义，不能调用分布功能，请先定义好后保存");
}

} // namespace SchemeTexts
