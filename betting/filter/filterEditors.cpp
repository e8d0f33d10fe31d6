/*
 * Holds the logic behind two small filter-tab editors, the sum-list editor and the pick list,
 * apart from their widgets. For the sum-list editor, sumListLimit turns the number group into the
 * largest sum it can reach, sumListItems turns that limit into the items of both bound lists, and
 * sumListText turns the chosen bounds and radio classes into the listed sums or a refusal. For the
 * pick list, a numbers text becomes one tick per item, quick-tick buttons change those ticks, and
 * pickListText turns the ticks back into text.
 */
#include "betting/filter/filterEditors.h"

#include "core/metrics.h"
#include "core/numberList.h"
#include "platform/IntegerText.h"

#include <algorithm>

QList<ControlSpec> sumListEditorControls()
{
    // Every control starts enabled inside TbetterComAreaSumEditFrm. Only the radio groups get
    // items and a start index, and each of them starts on its first item (全部).
    const auto control = [](const char* name, ControlKind kind, const QString& caption, const QStringList& items = {},
                            int startIndex = -1) {
        ControlSpec c;
        c.objectName = QString::fromLatin1(name);
        c.kind = kind;
        c.caption = caption;
        c.items = items;
        c.startIndex = startIndex;
        c.startEnabled = true;
        c.container = QStringLiteral("TbetterComAreaSumEditFrm");
        return c;
    };
    QList<ControlSpec> controls = {
        control("pnl1", ControlKind::Panel, ConditionTexts::SumListTitle),
        control("SB_1", ControlKind::Button, QStringLiteral("X")),
        control("LB_1", ControlKind::Label, QStringLiteral("出号和值介于")),
        control("CB_1", ControlKind::EditableList, {}),
        control("LB_2", ControlKind::Label, QStringLiteral("→")),
        control("CB_2", ControlKind::EditableList, {}),
        control("RG_1", ControlKind::RadioGroup, QStringLiteral("奇偶"), {"全部", "奇数", "偶数"}, 0),
        control("RG_2", ControlKind::RadioGroup, QStringLiteral("质和"), {"全部", "质数", "合数"}, 0),
        control("RG_3", ControlKind::RadioGroup, QStringLiteral("除3余数"), {"全部", "余0", "余1", "余2"}, 0),
    };
    // Index 1 is SB_1, the only control moved into the panel pnl1. The index follows the list's
    // order, so inserting a control before it would move the wrong one.
    controls[1].container = QStringLiteral("pnl1");
    return controls;
}

std::optional<int> sumListLimit(const QString& group)
{
    const MyStrToInt numbers = ParseNumberList(group, 1, 33);
    if (numbers.Count == 0)
        return std::nullopt;
    QVector<int> sorted = numbers.Items;
    // The list is sorted largest first so that the loop adds the six largest numbers. The group
    // 1..33 gives 33+32+31+30+29+28 = 183; the group 2 5 9 gives 16.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    int sum = 0;
    for (int i = 0; i < sorted.size() && i < 6; ++i)
        sum += sorted[i];
    return sum;
}

QStringList sumListItems(int limit)
{
    QStringList items;
    for (int i = 0; i <= limit; ++i)
        items.append(QString::number(i));
    return items;
}

SumListResult sumListText(const QString& low, const QString& high, int limit, const SumListClasses& classes)
{
    // Each bound must lie in 0..limit. The low bound is checked first, so when both are bad the
    // refusal names only the low field.
    const std::optional<int> first = integerWithin(low, 0, limit);
    if (!first)
        return {false, {}, integerWithinRefusal(ConditionTexts::SumListLowField, low, 0, limit)};
    const std::optional<int> second = integerWithin(high, 0, limit);
    if (!second)
        return {false, {}, integerWithinRefusal(ConditionTexts::SumListHighField, high, 0, limit)};
    int lo = *first;
    int hi = *second;
    if (hi < lo)
        std::swap(lo, hi);
    // When all three groups are on 全部, every sum is taken; otherwise a sum is taken if it falls in
    // any chosen class. For example, oddEven 1 with remainder3 1 over 3..6 takes 3, 5 and 6
    // (remainder 0) but not 4.
    const bool all = classes.oddEven == 0 && classes.primeComposite == 0 && classes.remainder3 == 0;
    QStringList listed;
    for (int n = lo; n <= hi; ++n) {
        bool take = all;
        if (classes.oddEven == 1 && n % 2 != 0)
            take = true;
        if (classes.oddEven == 2 && n % 2 == 0)
            take = true;
        if (classes.primeComposite == 1 && IsPrimeNumber(n))
            take = true;
        if (classes.primeComposite == 2 && !IsPrimeNumber(n))
            take = true;
        // remainder3 is the radio index, so 1, 2 and 3 ask for remainder 0, 1 and 2.
        if (classes.remainder3 > 0 && n % 3 == classes.remainder3 - 1)
            take = true;
        if (take)
            listed.append(QString::number(n));
    }
    return {true, listed.join(u' '), {}};
}

QString spacingPickerCaption(int k)
{
    // k picks ordinals[k - 1], so it is taken as 1..5.
    static const char* const ordinals[5] = {"一", "二", "三", "四", "五"};
    return QStringLiteral("请通过鼠标点击选择要保留的间距") + QString::fromUtf8(ordinals[k - 1]) +
           QStringLiteral("的值。");
}

QList<bool> spacingPickerTicks(const QString& text)
{
    return pickListTicks(text, 1, 28);
}

QList<bool> pickListTicks(const QString& text, int from, int to)
{
    // Each parsed number v ticks index v - from. With 1..28, the text "3 7" ticks indexes 2 and 6.
    QList<bool> ticks(to - from + 1, false);
    const MyStrToInt numbers = ParseNumberList(text, from, to);
    for (const int v : numbers.Items)
        ticks[v - from] = true;
    return ticks;
}

QString pickListText(const QStringList& items, const QList<bool>& ticks)
{
    QStringList chosen;
    // Items and ticks are paired only up to the shorter list. Ticked texts keep item order.
    for (int i = 0; i < items.size() && i < ticks.size(); ++i) {
        if (ticks[i])
            chosen.append(items[i]);
    }
    return chosen.join(u' ').trimmed();
}

QStringList pickListQuickButtons()
{
    return {QStringLiteral("奇"), QStringLiteral("偶"), QStringLiteral("质"), QStringLiteral("合"),
            QStringLiteral("大"), QStringLiteral("小"), QStringLiteral("0"),  QStringLiteral("1"),
            QStringLiteral("2"),  QStringLiteral("全"), QStringLiteral("清")};
}

void pickListQuickTick(const QString& button, const QStringList& items, QList<bool>& ticks)
{
    const int count = int(items.size());
    ticks.resize(count);
    // Big and small are split by position, not by value. With 28 items small is 1..14 and big is
    // 15..28; with 33 items the split is 16/17. Any other count makes positions 1..3 small and
    // 4..7 big.
    int bigFrom = 4, smallTo = 3;
    if (count == 28) {
        bigFrom = 15;
        smallTo = 14;
    } else if (count == 33) {
        bigFrom = 17;
        smallTo = 16;
    }
    for (int i = 0; i < count; ++i) {
        const int n = items[i].toInt();
        const int position = i + 1;
        bool tick = false;
        if (button == QStringLiteral("奇"))
            tick = n % 2 != 0;
        else if (button == QStringLiteral("偶"))
            tick = n % 2 == 0;
        else if (button == QStringLiteral("质"))
            tick = IsPrimeNumber(n);
        else if (button == QStringLiteral("合"))
            tick = !IsPrimeNumber(n);
        else if (button == QStringLiteral("大"))
            tick = count == 28 || count == 33 ? position >= bigFrom : position >= 4 && position <= 7;
        else if (button == QStringLiteral("小"))
            tick = position <= smallTo;
        else if (button.size() == 1 && button[0] >= u'0' && button[0] <= u'2')
            tick = n % 3 == button[0].unicode() - u'0';
        else if (button == QStringLiteral("全"))
            tick = true;
        // 清 unticks every item. Every other button only adds ticks, so pressing 奇 and then 质
        // leaves both sets ticked. An unknown caption changes nothing.
        if (button == QStringLiteral("清"))
            ticks[i] = false;
        else if (tick)
            ticks[i] = true;
    }
}
