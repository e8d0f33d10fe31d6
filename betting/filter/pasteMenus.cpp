/*
 * Builds the paste menus of the filter window and works out the number lists their entries paste
 * into a box. pm1Items, pm2Items and comNoItems return fixed menu trees whose entries name the
 * click operation to run. BuildPasteMenus adds trees built from the user's area and matrix
 * schemes, plus automatic zones and remainders; each leaf there carries its numbers in list and
 * uses the PasteMenuItemHint operation, which writes that list as the target's text. The other
 * functions turn the latest draw, tail omissions, hot/warm/cold classes or frequency order into
 * blank-separated numbers.
 */
#include "betting/filter/pasteMenus.h"

#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "core/mainSettings.h"
#include "core/metrics.h"
#include "core/numberList.h"
#include "platform/FieldLimits.h"
#include "platform/IntegerText.h"
#include "platform/QuotedValue.h"

namespace {

// Generated scheme entries pass an empty name; the fixed menus pass the object name that their
// operation is tied to.
PasteMenuItem item(const QString& name, const QString& caption, const QString& operation = {}, const QString& hint = {})
{
    PasteMenuItem i;
    i.objectName = name;
    i.caption = caption;
    i.operation = operation;
    i.hint = hint;
    return i;
}

// A caption of a single dash is what marks the entry as a separator; it gets no operation or hint.
PasteMenuItem separator(const QString& name)
{
    return item(name, QStringLiteral("-"));
}

// A leaf with no object name: hint and list hold the same numbers, so the hint shows what a click
// will paste.
PasteMenuItem listItem(const QString& caption, const QString& list)
{
    PasteMenuItem i;
    i.caption = caption;
    i.hint = list;
    i.list = list;
    i.operation = QStringLiteral("PasteMenuItemHint");
    return i;
}

} // namespace

// Joins the numbers with single blanks in the given order, keeping duplicates, e.g. {3, 7, 12}
// gives "3 7 12"; an empty list gives an empty string.
QString numberListText(const QList<int>& numbers)
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (const int n : numbers)
        parts.append(QString::number(n));
    return parts.join(u' ');
}

QList<PasteMenuItem> pm1Items()
{
    return {
        item("Menu_C", "复制", "Menu_CClick"),
        item("Menu_P", "粘贴", "Menu_PClick"),
        separator("N19"),
        item("Menu_PH", "粘贴热号", "Menu_PHClick"),
        item("Menu_PW", "粘贴温号", "Menu_PWClick"),
        item("Menu_PC", "粘贴冷号", "Menu_PCClick"),
        separator("N60"),
        item("N68", "粘贴左斜边号", "N68Click"),
        item("N69", "粘贴右斜边号", "N69Click"),
        item("N71", "粘贴斜边号", "N71Click"),
        item("N70", "粘贴孤码", "N70Click"),
        separator("N22"),
        item("menu_pHN", "粘贴高频号", "menu_pHNClick"),
        item("menu_PMN", "粘贴中频号", "menu_PMNClick"),
        item("Menu_PLN", "粘贴低频号", "Menu_PLNClick"),
        separator("N74"),
        item("Menu_ComArea", "自定区间"),
        item("Menu_HLT", "行列图"),
        item("Menu_AutoArea", "自动区间"),
        item("Menu_AutoDiv", "自动余数"),
    };
}

QList<PasteMenuItem> pm2Items()
{
    return {
        item("N10", "粘贴", "N10Click"),
        separator("N18"),
        item("N01", "遗漏值0的尾数", "N01Click"),
        item("N110", "遗漏值1的尾数", "N110Click"),
        item("N21", "遗漏值2的尾数", "N21Click"),
        item("N351", "遗漏值3-5的尾数", "N351Click"),
        item("N51", "遗漏值大于5的尾数", "N51Click"),
    };
}

// Each start entry opens a submenu of end counts running from its start, e.g. start 2 has five
// ends captioned 2 … 6, so every range stops at 6; all ends share the N03Click operation.
QList<PasteMenuItem> comNoItems()
{
    const QString startHint = QStringLiteral("快速输入号码个数：起始");
    const QString endHint = QStringLiteral("快速输入号码个数：结束");
    struct Start
    {
        const char* name;
        int start;
        QList<const char*> ends;
    };
    const QList<Start> starts = {
        {"N02", 0, {"N03", "N112", "N211", "N34", "N42", "N53", "N62"}},
        {"N111", 1, {"N113", "N213", "N38", "N46", "N58", "N67"}},
        {"N210", 2, {"N212", "N37", "N45", "N57", "N66"}},
        {"N33", 3, {"N35", "N44", "N56", "N65"}},
        {"N41", 4, {"N43", "N54", "N64"}},
        {"N52", 5, {"N55", "N63"}},
    };
    QList<PasteMenuItem> items = {item("N31", "个数", {}, "选择开出个数的起始和结束"), separator("N32")};
    for (const Start& s : starts) {
        PasteMenuItem parent = item(s.name, QString::number(s.start), {}, startHint);
        for (int i = 0; i < s.ends.size(); ++i)
            parent.items.append(item(s.ends[i], QString::number(s.start + i), "N03Click", endHint));
        items.append(parent);
    }
    // Six gets no submenu, because a range starting at 6 can only end at 6.
    PasteMenuItem six = item("N61", "6", "N61Click", "快速输入号码个数：6");
    six.list = "6";
    items.append(six);
    items.append(separator("N40"));
    // These four entries paste fixed sets of counts from 0 … 6 instead of a range.
    PasteMenuItem odd = item("N47", "奇数个", "N47Click");
    odd.list = "1 3 5";
    PasteMenuItem even = item("N48", "偶数个", "N48Click");
    even.list = "0 2 4 6";
    PasteMenuItem prime = item("N49", "质数个", "N49Click");
    prime.list = "2 3 5";
    PasteMenuItem composite = item("N50", "合数个", "N50Click");
    composite.list = "0 1 4 6";
    items << odd << even << prime << composite;
    return items;
}

// Pairs each further paste target with its Tag; Memo_SelectRed is the memo, with Tag 2.
QList<PasteTarget> pm1OtherTargets()
{
    return {{"Memo_SelectRed", 2}, {"ed_AnalysisList", 0}, {"ED_AnalysisList2", 0}, {"ED_Link_List", 0}};
}

QList<PasteMenuItem> BuildPasteMenus(const UserSchemes& schemes)
{
    PasteMenuItem areas = item("Menu_ComArea", "自定区间");
    // Index 0 of each scheme list is skipped here, so only entries from 1 on get a menu.
    for (std::size_t i = 1; i < schemes.AreaSchemes.size(); ++i) {
        const ComAreaFilter& s = schemes.AreaSchemes[i];
        // A name an earlier version let grow long is shown by its beginning.
        PasteMenuItem scheme = item({}, FieldLimits::shownName(s.Name));
        // Bounded by both aCount and the size of aName, so a count larger than the stored names
        // cannot index past them.
        for (int z = 0; z < s.aCount && z < int(s.aName.size()); ++z)
            scheme.items.append(listItem(FieldLimits::shownName(s.aName[std::size_t(z)]), s.aNo[std::size_t(z)]));
        areas.items.append(scheme);
    }
    PasteMenuItem matrices = item("Menu_HLT", "行列图");
    for (std::size_t i = 1; i < schemes.MatrixSchemes.size(); ++i) {
        const HLTFilter& s = schemes.MatrixSchemes[i];
        PasteMenuItem scheme = item({}, FieldLimits::shownName(s.Name));
        PasteMenuItem rows = item({}, QStringLiteral("行"));
        for (int r = 1; r <= s.RowCount; ++r)
            rows.items.append(listItem(QStringLiteral("第%1行").arg(r), matrixRowNumbers(s, r)));
        PasteMenuItem columns = item({}, QStringLiteral("列"));
        for (int c = 1; c <= s.ColCount; ++c)
            columns.items.append(listItem(QStringLiteral("第%1列").arg(c), matrixColumnNumbers(s, c)));
        scheme.items << rows << columns;
        matrices.items.append(scheme);
    }
    PasteMenuItem zones = item("Menu_AutoArea", "自动区间");
    // Splits 1 … 33 into 2 to 11 zones; each count has one leaf per zone, e.g. "3区间" has three
    // leaves.
    for (int n = 2; n <= 11; ++n) {
        PasteMenuItem count = item({}, QStringLiteral("%1区间").arg(n));
        for (int k = 1; k <= n; ++k)
            count.items.append(listItem(QStringLiteral("%1区间的第%2区").arg(n).arg(k), zoneNumbers(n, k)));
        zones.items.append(count);
    }
    PasteMenuItem remainders = item("Menu_AutoDiv", "自动余数");
    for (int n = 2; n <= 11; ++n) {
        PasteMenuItem divisor = item({}, QStringLiteral("除%1余数").arg(n));
        // One leaf per remainder 0 … n-1, e.g. divisor 3 and remainder 0 gives "3 6 9 … 33".
        for (int r = 0; r < n; ++r)
            divisor.items.append(listItem(QStringLiteral("除%1余%2").arg(n).arg(r), remainderNumbers(n, r)));
        remainders.items.append(divisor);
    }
    return {areas, matrices, zones, remainders};
}

void pasteNumberList(ControlState& target, int targetTag, const QString& list)
{
    Q_UNUSED(targetTag); // a memo (Tag 2) gets the list as its lines, an edit as its text: one line either way
    // The list replaces the whole text, so whatever the box held before is lost.
    target.text = list;
}

void PasteMenuItemHint(ControlState& target, int targetTag, const PasteMenuItem& item)
{
    pasteNumberList(target, targetTag, item.list);
}

// Lists each red minus one, in the order of reds, dropping the 0 that red 1 would give; e.g. reds
// 1 5 6 … give "4 5 …". Duplicates and numbers that are reds themselves stay.
QString leftNeighbours(const std::array<int, 6>& reds)
{
    QList<int> out;
    for (const int r : reds) {
        if (r - 1 != 0)
            out.append(r - 1);
    }
    return numberListText(out);
}

// The same on the right: red 33 would give 34, which is dropped.
QString rightNeighbours(const std::array<int, 6>& reds)
{
    QList<int> out;
    for (const int r : reds) {
        if (r + 1 != 34)
            out.append(r + 1);
    }
    return numberListText(out);
}

// Walks 1 … 33 in ascending order, so each number next to some red appears once; the break stops a
// number next to two reds from being added twice.
QString bothNeighbours(const std::array<int, 6>& reds)
{
    QList<int> out;
    for (int n = 1; n <= 33; ++n) {
        for (const int r : reds) {
            if (n == r + 1 || n == r - 1) {
                out.append(n);
                break;
            }
        }
    }
    return numberListText(out);
}

// Keeps the numbers that are neither a red nor next to one, e.g. red 10 removes 9, 10 and 11.
QString isolatedNumbers(const std::array<int, 6>& reds)
{
    QList<int> out;
    for (int n = 1; n <= 33; ++n) {
        bool near = false;
        for (const int r : reds)
            near = near || n == r || n == r + 1 || n == r - 1;
        if (!near)
            out.append(n);
    }
    return numberListText(out);
}

// Fields 1 … 6 of the last record are the reds; field 0 is the draw number, which the list
// functions below add one to. With no history, all six stay 0.
std::array<int, 6> latestReds(const DrawHistoryData& history)
{
    std::array<int, 6> reds{};
    if (!history.empty()) {
        const DrawRecord& last = history.DrawHistory.back();
        for (int i = 0; i < 6; ++i)
            reds[std::size_t(i)] = last[std::size_t(i + 1)];
    }
    return reds;
}

// Keeps each number whose zone, found by ZoneOfNumber over 33 numbers, equals zone.
QString zoneNumbers(int zoneCount, int zone)
{
    QList<int> out;
    for (int n = 1; n <= 33; ++n) {
        if (ZoneOfNumber(33, n, zoneCount) == zone)
            out.append(n);
    }
    return numberListText(out);
}

QString remainderNumbers(int divisor, int remainder)
{
    QList<int> out;
    for (int n = 1; n <= 33; ++n) {
        if (n % divisor == remainder)
            out.append(n);
    }
    return numberListText(out);
}

// scheme.Row is indexed by the number itself (1 … 33) and holds that number's row; Col below works
// the same way.
QString matrixRowNumbers(const HLTFilter& scheme, int row)
{
    QList<int> out;
    for (int k = 1; k <= 33; ++k) {
        if (scheme.Row[std::size_t(k)] == row)
            out.append(k);
    }
    return numberListText(out);
}

QString matrixColumnNumbers(const HLTFilter& scheme, int column)
{
    QList<int> out;
    for (int k = 1; k <= 33; ++k) {
        if (scheme.Col[std::size_t(k)] == column)
            out.append(k);
    }
    return numberListText(out);
}

// Gives an empty string when start is past end.
QString countRange(int start, int end)
{
    QList<int> out;
    for (int n = start; n <= end; ++n)
        out.append(n);
    return numberListText(out);
}

// tailOmissionRow holds the omission of tail d at index d + 1. Mode 0, 1 or 2 wants that exact
// omission, 3 wants 3 … 5, and 5 wants more than 5; any other Mode gives an empty list.
QString TailsWithOmission(const std::array<int, 11>& tailOmissionRow, int Mode)
{
    QList<int> out;
    for (int d = 0; d <= 9; ++d) {
        const int o = tailOmissionRow[std::size_t(d + 1)];
        bool take = false;
        if (Mode >= 0 && Mode <= 2)
            take = o == Mode;
        else if (Mode == 3)
            take = o >= 3 && o <= 5;
        else if (Mode == 5)
            take = o > 5;
        if (take)
            out.append(d);
    }
    return numberListText(out);
}

QString TailsWithOmission(const DrawHistoryData& history, int Mode)
{
    // With no omission rows there is nothing to read, so nothing is pasted.
    if (history.TailOmissionTable.empty())
        return {};
    return TailsWithOmission(history.TailOmissionTable.back(), Mode);
}

PasteListResult hotWarmColdList(const DrawHistoryData& history, const QString& hotSpan, const QString& hotMin,
                                const QString& coldSpan, int cls)
{
    int values[3] = {};
    const QString* texts[3] = {&hotSpan, &hotMin, &coldSpan};
    const QString* fields[3] = {&MainSettings::HotSpanField, &MainSettings::HotMinField, &MainSettings::ColdSpanField};
    // The first text that does not parse stops the run, and the error names that field and its
    // quoted value.
    for (int i = 0; i < 3; ++i) {
        if (!parseInteger(*texts[i], values[i]))
            return {false, {}, ConditionTexts::HotColdValueBad.arg(*fields[i], quotedValue(*texts[i]))};
    }
    // Classes are worked out for the draw after the last one (its number plus one), or for draw 0
    // when there is no history.
    const int next = history.empty() ? 0 : history.DrawHistory.back()[0] + 1;
    std::array<int, 34> classes{};
    ClassifyHotWarmCold(history, next, values[0], values[1], values[2], classes);
    QList<int> out;
    // classes is indexed by the number 1 … 33; only numbers whose class equals cls are pasted.
    for (int n = 1; n <= 33; ++n) {
        if (classes[std::size_t(n)] == cls)
            out.append(n);
    }
    return {true, numberListText(out), {}};
}

PasteListResult frequencyList(const DrawHistoryData& history, const QString& window, int third)
{
    int n = 0;
    if (!parseInteger(window, n))
        return {false, {}, ConditionTexts::FrequencyWindowBad};
    const int next = history.empty() ? 0 : history.DrawHistory.back()[0] + 1;
    std::array<int, 34> order{};
    SortRedByFrequency(history, next, n, order);
    QList<int> out;
    // third picks a block of eleven places in the frequency order: 0 gives places 1 … 11, 1 gives
    // 12 … 22 and 2 gives 23 … 33.
    for (int place = third * 11 + 1; place <= third * 11 + 11; ++place)
        out.append(order[std::size_t(place)]);
    return {true, numberListText(out), {}};
}

// Only a positive bet count opens the batch filter; zero or a negative count does not.
bool batchFilterOpens(qint64 betCount)
{
    return betCount > 0;
}
