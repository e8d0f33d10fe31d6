/*
 * Builds the fixed groups of the batch filter's quick-input list and the remainder or zone classes
 * of the numbers 1..33, then turns ticked classes into batch conditions. numberClasses fills a
 * NumberClasses whose classOf drives both the per-number sorting and latestDrawClassTicks.
 * planClassConditions reads those classes with the ticks to produce either a refusal or a
 * question, the conditions and a tolerance range.
 */
#include "schemes/batch/batchHelpers.h"

#include "betting/filter/pasteMenus.h"
#include "core/metrics.h"

#include <functional>

namespace {

// Tests every number of the closed range first..last in ascending order, so each group's list is
// ascending; an empty range or a predicate that rejects all gives the text of an empty list.
QString numbersWhere(int first, int last, const std::function<bool(int)>& keep)
{
    QList<int> out;
    for (int n = first; n <= last; ++n) {
        if (keep(n))
            out.append(n);
    }
    return numberListText(out);
}

QuickInputGroup group(const char* caption, int first, int last, const std::function<bool(int)>& keep)
{
    return {QString::fromUtf8(caption), numbersWhere(first, last, keep)};
}

// Only called on positive numbers here, so n % 2 is never negative.
bool odd(int n)
{
    return n % 2 == 1;
}
bool even(int n)
{
    return n % 2 == 0;
}
bool any(int)
{
    return true;
}

} // namespace

const QList<QuickInputGroup>& quickInputGroups()
{
    // Built once on first call and shared by every later call; the result is 1 empty entry, 20
    // fixed groups and 18 remainder groups.
    static const QList<QuickInputGroup> groups = [] {
        QList<QuickInputGroup> g = {
            {QStringLiteral("快速输入号码"), QString()},
            group("奇数", 1, 33, odd),
            group("偶数", 1, 33, even),
            group("质数", 1, 33, IsPrimeNumber),
            group("大号", 17, 33, any),
            group("小号", 1, 16, any),
            group("小奇数", 1, 16, odd),
            group("大奇数", 17, 33, odd),
            group("小偶数", 1, 16, even),
            group("大偶数", 17, 33, even),
            group("小质数", 1, 16, IsPrimeNumber),
            group("大质数", 17, 33, IsPrimeNumber),
            group("一区号码", 1, 11, any),
            group("二区号码", 12, 22, any),
            group("三区号码", 23, 33, any),
            group("一区奇数", 1, 11, odd),
            group("一区偶数", 1, 11, even),
            group("二区奇数", 12, 22, odd),
            group("二区偶数", 12, 22, even),
            group("三区奇数", 23, 33, odd),
            group("三区偶数", 23, 33, even),
        };
        // Divisors 3 to 6 give 3+4+5+6 = 18 groups, with remainders from 0 to d-1 for each
        // divisor.
        for (int d = 3; d <= 6; ++d) {
            for (int r = 0; r < d; ++r)
                g.append({QStringLiteral("除%1余%2号码").arg(d).arg(r), remainderNumbers(d, r)});
        }
        return g;
    }();
    return groups;
}

int NumberClasses::classOf(int number) const
{
    // Both numbers outside 1..33 and a parameter below 1 map to no class, so callers can skip them
    // by testing for -1.
    if (number < 1 || number > 33 || parameter < 1)
        return -1;
    switch (kind) {
    case ClassKind::Remainder: return number % parameter;
    // The result of ZoneOfNumber is reduced by one to give a 0-based index like the remainder
    // case.
    case ClassKind::Zone: return ZoneOfNumber(33, number, parameter) - 1;
    case ClassKind::None: break;
    }
    return -1;
}

NumberClasses numberClasses(ClassKind kind, int parameter)
{
    NumberClasses classes;
    classes.kind = kind;
    classes.parameter = parameter;
    // An unset kind or a parameter below 1 leaves captions empty, so count() is 0 and
    // planClassConditions refuses with NotSet.
    if (kind == ClassKind::None || parameter < 1)
        return classes;
    for (int k = 0; k < parameter; ++k) {
        classes.captions.append(kind == ClassKind::Remainder ? QStringLiteral("除%1余%2").arg(parameter).arg(k)
                                                             : QStringLiteral("第%1区").arg(k + 1));
        classes.numbers.emplace_back();
    }
    // Indexes by classOf without a check, so every number 1..33 must fall in 0..parameter-1; for
    // remainders, 7 with parameter 3 goes to class 1.
    for (int n = 1; n <= 33; ++n)
        classes.numbers[std::size_t(classes.classOf(n))].append(n);
    return classes;
}

QList<bool> latestDrawClassTicks(const NumberClasses& classes, const std::array<int, 6>& latestReds, bool repeat)
{
    // Every class starts at the opposite of repeat, and each class hit by a red flips to repeat;
    // repeated reds in one class only set it again.
    QList<bool> ticks(classes.count(), !repeat);
    for (const int red : latestReds) {
        const int k = classes.classOf(red);
        if (k >= 0)
            ticks[k] = repeat;
    }
    return ticks;
}

ClassConditionPlan planClassConditions(const NumberClasses& classes, const QString& parameterText,
                                       const QList<bool>& ticks, bool withNumbers, int lo, int hi)
{
    using Refusal = ClassConditionPlan::Refusal;
    ClassConditionPlan plan;
    if (classes.count() == 0) {
        plan.refusal = Refusal::NotSet;
        return plan;
    }
    QStringList ticked;
    std::vector<int> tickedClasses;
    // A ticks list shorter than the classes leaves the extra classes unticked.
    for (int k = 0; k < classes.count() && k < ticks.size(); ++k) {
        if (ticks[k]) {
            ticked.append(classes.captions[k]);
            tickedClasses.push_back(k);
        }
    }
    const int n = int(tickedClasses.size());
    if (n == 0) {
        plan.refusal = Refusal::NoneTicked;
        return plan;
    }
    if (hi < lo)
        std::swap(lo, hi);
    // lo is not checked against zero; only an upper bound above the ticked count is refused.
    if (hi > n) {
        plan.refusal = Refusal::BadRange;
        return plan;
    }
    const bool zones = classes.kind == ClassKind::Zone;
    QString question = zones ? parameterText + QStringLiteral("区间中：")
                             : QStringLiteral("除") + parameterText + QStringLiteral("余数中：");
    question += QStringLiteral("\n\n");
    for (const QString& caption : ticked)
        question += caption + QStringLiteral("　");
    question += u'\n';
    question += withNumbers ? QStringLiteral("有出号的") : QStringLiteral("不出号的");
    question += zones ? QStringLiteral("区间数") : QStringLiteral("余数个数");
    question += QStringLiteral("：%1→%2\n\n").arg(lo).arg(hi);
    question += QStringLiteral("是否添加到批量过滤条件中？【原有条件将被全部清除】");
    plan.question = question;

    // With numbers, a class must hold one to six of the drawn numbers; without, it must hold none.
    const QString counts = withNumbers ? QStringLiteral("1 2 3 4 5 6") : QStringLiteral("0");
    for (const int k : tickedClasses)
        plan.conditions.push_back({numberListText(classes.numbers[std::size_t(k)]), counts});
    // Example: 5 ticked classes with lo 2 and hi 3 give toleranceMin "2" and toleranceMax "3".
    plan.toleranceMin = QString::number(n - hi);
    plan.toleranceMax = QString::number(n - lo);
    return plan;
}
