/*
 * Supplies the formula manager's combo box choices, turns a listed key text back into a MasterKey,
 * counts the lines of a formula text, and formats its labels.
 */
#include "betting/cast/masterManager.h"

#include <QRegularExpression>

QStringList masterRedChoices()
{
    QStringList items;
    for (int n = 7; n <= 33; ++n)
        items << QString::number(n);
    return items;
}

QStringList masterHitChoices()
{
    return {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
}

// A hit count below 4 yields an empty list. For example, 6 gives "4", "5" and "6".
QStringList masterGuaranteedChoices(int hits)
{
    QStringList items;
    for (int n = 4; n <= hits; ++n)
        items << QString::number(n);
    return items;
}

// 选择 takes every digit that follows it, while 选中 and 保中 take one character each.
// matrixFormulaKey's "(选择=12) (选中=5) (保中=4)" therefore gives 12, 5 and 4. If any of the three is
// absent or not followed by a digit, the result is nullopt.
std::optional<MasterKey> masterKeyFromText(const QString& text)
{
    static const QRegularExpression choose(QStringLiteral("选择=(\\d+)"));
    const auto digitAfter = [&text](const QString& lead) {
        const qsizetype at = text.indexOf(lead);
        if (at < 0 || at + lead.size() >= text.size() || !text.at(at + lead.size()).isDigit())
            return -1;
        return text.at(at + lead.size()).digitValue();
    };
    const QRegularExpressionMatch m = choose.match(text);
    MasterKey key;
    key.choose = m.hasMatch() ? m.captured(1).toInt() : -1;
    key.hit = digitAfter(QStringLiteral("选中="));
    key.guaranteed = digitAfter(QStringLiteral("保中="));
    if (key.choose < 0 || key.hit < 0 || key.guaranteed < 0)
        return std::nullopt;
    return key;
}

int masterLineCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QString t = text;
    // Each CRLF is first turned into a single break so it is counted once. For example,
    // "a\r\nb\r\n" counts 2 and "a\nb" counts 2.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int lines = int(t.count(QLatin1Char('\n'))) + 1;
    if (t.endsWith(QLatin1Char('\n')))
        --lines;
    return lines;
}

QString masterCountText(int formulas)
{
    return QStringLiteral("公式数量：") + QString::number(formulas);
}

QString masterLinesText(int lines)
{
    return QStringLiteral("行数：") + QString::number(lines);
}

QString masterDeletingText(const QString& item)
{
    return QStringLiteral("删除：") + item.trimmed() + QStringLiteral("……");
}

QString masterMissingText(const MasterKey& key)
{
    return QStringLiteral("选择%1个红球的中%2保%3矩阵公式　还未添加！")
        .arg(key.choose)
        .arg(key.hit)
        .arg(key.guaranteed);
}

QString masterHoldsText(const MasterKey& key, int lines)
{
    return QStringLiteral("%1个红球的中%2保%3矩阵公式　共有%4注")
        .arg(key.choose)
        .arg(key.hit)
        .arg(key.guaranteed)
        .arg(lines);
}
