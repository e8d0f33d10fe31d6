/*
 * Handles four kinds of conditions, each counting how many of a bet's reds fall in a part of a
 * chosen scheme: a zone of an area scheme (three rows), one row or column of a matrix scheme
 * (three rows), the rows or columns of a matrix with a given number of reds, and one zone of the
 * equal zones. Each read function checks the page, switches the condition off when the choice
 * cannot be used, and stores numbers and ranges in FilterParams. Its compile function then builds
 * a predicate or a line table for the chain. Layout and section functions name the same controls,
 * so the page, the saved file and the read code stay in step. The chosen-zone condition shares
 * p.ZoneCount, read from CB_ComArea, with the zone-sum conditions.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

#include "core/SchemeRecords.h"
#include "core/numberList.h"
#include "platform/IntegerText.h"

#include <algorithm>

// The conditions that count the reds a chosen scheme places: in a zone of an area scheme, on a line of a
// matrix scheme, on the lines of a matrix left empty, in one zone of the equal zones.

namespace {

using C = FilterCondition;

// The section of a scheme condition: a key that cannot be applied (the scheme is gone) skips the rest of the
// section instead of stopping the load, and the load runs the switch's operation after ticking it.
SectionSpec schemeSection(int number, const QString& name, const FilterConditionRow& row, QList<KeySpec> keys)
{
    for (KeySpec& key : keys)
        key.guarded = true;
    SectionSpec s = conditionFileEntries::section(number, name, row.switchName, std::move(keys));
    // Loading a scheme key fills its dependent lists, so the switch operation is rerun. The row
    // index is carried too, so the load knows which of the three rows it fills.
    s.runSwitchOperation = true;
    s.index = row.index;
    return s;
}

// Row k (1 … 3) of the numbered conditions.
template <class T> T& numbered(int k, T& first, T& second, T& third)
{
    // Any k other than 1 or 2 picks the third argument.
    return k == 1 ? first : k == 2 ? second : third;
}

} // namespace

void readZoneNumbers(ConditionReading& in, const FilterConditionRow& row)
{
    const C c = *row.condition;
    const int k = row.index;
    if (!in.on(c))
        return;
    const QString base = QStringLiteral("CB_Filter_ComArea") + QString::number(k);
    // The scheme is the list index plus one, so the first item maps to AreaSchemes[1]. Nothing
    // chosen gives 0, which the check below refuses.
    const int scheme = in.index(base + QStringLiteral("_Name")) + 1;
    const int zone = in.index(base + QStringLiteral("_Area"));
    // A blank name or zone, a scheme past the list, or a zone outside 0 … 9 leaves nothing to
    // count against, so the condition is switched off.
    if (in.text(base + QStringLiteral("_Name")).trimmed().isEmpty() ||
        in.text(base + QStringLiteral("_Area")).trimmed().isEmpty() || scheme < 1 ||
        scheme >= int(in.schemes().AreaSchemes.size()) || zone < 0 || zone >= 10) {
        in.switchOff(row.switchName);
        return;
    }
    // The chosen zone's number text is parsed with the arguments 1 and 33.
    const MyStrToInt list =
        ParseNumberList(in.schemes().AreaSchemes[std::size_t(scheme)].aNo[std::size_t(zone)], 1, 33);
    const std::vector<int> numbers(list.Items.begin(), list.Items.end());
    // Both bounds are the selected indexes of their lists.
    const FilterRange r{in.index(QStringLiteral("CB_Filter_minComArea") + QString::number(k)),
                        in.index(QStringLiteral("CB_Filter_maxComArea") + QString::number(k))};
    FilterParams& p = in.params();
    numbered(k, p.ZoneNumbers1, p.ZoneNumbers2, p.ZoneNumbers3) = numbers;
    numbered(k, p.ZoneNumbersRange1, p.ZoneNumbersRange2, p.ZoneNumbersRange3) = r;
}

void compileZoneNumbers(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    const std::vector<int>& list = numbered(row.index, p.ZoneNumbers1, p.ZoneNumbers2, p.ZoneNumbers3);
    // The predicate asks whether a red is in this row's zone list, and chain.additive tests it
    // against the row's stored range.
    chain.additive(*row.condition, numbered(row.index, p.ZoneNumbersRange1, p.ZoneNumbersRange2, p.ZoneNumbersRange3),
                   [&list](int v) { return std::find(list.begin(), list.end(), v) != list.end(); });
}

void readMatrixLine(ConditionReading& in, const FilterConditionRow& row)
{
    const C c = *row.condition;
    const int k = row.index;
    if (!in.on(c))
        return;
    const QString base = QStringLiteral("CB_Filter_HLT") + QString::number(k);
    const int scheme = in.index(base + QStringLiteral("_Name")) + 1;
    const int line = in.index(base + QStringLiteral("_H"));
    const int column = in.index(base + QStringLiteral("_L"));
    // Refused when no scheme name is given, when neither a row nor a column is chosen (both
    // indexes 0), or when the scheme is out of range.
    if (in.text(base + QStringLiteral("_Name")).trimmed().isEmpty() || (line == 0 && column == 0) || scheme < 1 ||
        scheme >= int(in.schemes().MatrixSchemes.size())) {
        in.switchOff(row.switchName);
        return;
    }
    MatrixLineSlot slot;
    slot.Scheme = scheme;
    // When both are set the row wins. Line holds the row number if it is nonzero, else the column
    // number.
    slot.Line = line != 0 ? line : column;
    slot.Range = {in.index(QStringLiteral("CB_Filter_minHLT") + QString::number(k)),
                  in.index((k == 3 ? QStringLiteral("CB_Filter_maxHLT") : QStringLiteral("CB_Filter_MaxHLT")) +
                           QString::number(k))};
    FilterParams& p = in.params();
    numbered(k, p.MatrixLine1, p.MatrixLine2, p.MatrixLine3) = slot;
}

void compileMatrixLine(ChainCompiling& chain, const FilterConditionRow& row)
{
    const C c = *row.condition;
    if (!chain.f.on(c))
        return;
    const FilterParams& p = chain.p;
    const MatrixLineSlot& slot = numbered(row.index, p.MatrixLine1, p.MatrixLine2, p.MatrixLine3);
    const HLTFilter& m = chain.matrix(slot.Scheme);
    // Whether to compare rows or columns is taken from chain.f.matrixRowIndex for this row, not
    // from the slot.
    const bool line = chain.f.matrixRowIndex[std::size_t(row.index - 1)] != 0;
    chain.additive(c, slot.Range, [&](int v) {
        // Values outside 1 … 33 never count, which also keeps the Row/Col lookups in bounds.
        if (v < 1 || v > 33)
            return false;
        return (line ? m.Row[std::size_t(v)] : m.Col[std::size_t(v)]) == slot.Line;
    });
}

// Index 1 is the rows' condition, 2 the columns'.
void readEmptyLines(ConditionReading& in, const FilterConditionRow& row)
{
    const C c = *row.condition;
    const bool rows = row.index == 1;
    if (!in.on(c))
        return;
    const QString suffix = rows ? QStringLiteral("H") : QStringLiteral("L");
    FilterParams& p = in.params();
    const int scheme = in.index(QStringLiteral("CB_Filter_HLT_empty") + suffix) + 1;
    // The scheme is the list index plus one. An index past the matrix list switches the condition
    // off.
    if (scheme < 0 || scheme >= int(in.schemes().MatrixSchemes.size())) {
        in.switchOff(row.switchName); // no such scheme: nothing to count against
        return;
    }
    const HLTFilter& matrix = in.schemes().MatrixSchemes[std::size_t(scheme)];
    // The number of lines is the number of rows or columns of the chosen matrix.
    const int count = rows ? matrix.RowCount : matrix.ColCount;
    int hits = 0;
    const QString hitsSelector = QStringLiteral("CB_Filter_HLT_empty") + suffix + QStringLiteral("2");
    // Text that is not a number counts as 0 hits, and the selector is reset to item 0 so the page
    // matches.
    if (!parseInteger(in.text(hitsSelector), hits)) {
        hits = 0;
        in.resetSelector(hitsSelector, 0);
    }
    FilterRange r;
    // A blank or bad minimum becomes 0, and a bad maximum becomes the line count. A matrix with 6
    // rows and a blank maximum gives 0 … 6.
    if (!parseInteger(in.text(QStringLiteral("ed_Filter_HLT_minEmpty") + suffix), r.Min))
        r.Min = 0;
    if (!parseInteger(in.text(QStringLiteral("ed_Filter_HLT_maxEmpty") + suffix), r.Max))
        r.Max = count;
    if (rows) {
        // Comma expressions: all four fields are stored for the rows' or the columns' condition.
        p.EmptyRowScheme = scheme, p.EmptyRowCount = count, p.EmptyRowHits = hits, p.EmptyRowRange = r;
    } else {
        p.EmptyColumnScheme = scheme, p.EmptyColumnCount = count, p.EmptyColumnHits = hits, p.EmptyColumnRange = r;
    }
}

void compileEmptyLines(ChainCompiling& chain, const FilterConditionRow& row)
{
    const C c = *row.condition;
    if (!chain.f.on(c))
        return;
    const bool rows = row.index == 1;
    const FilterParams& p = chain.p;
    ChainCompiling::Tables::Lines l;
    const HLTFilter& m = chain.matrix(rows ? p.EmptyRowScheme : p.EmptyColumnScheme);
    // The line of each red 1 … 33 comes from the matrix's Row or Col table. Entry 0 keeps its
    // default.
    for (int v = 1; v <= 33; ++v)
        l.lineOf[std::size_t(v)] = rows ? m.Row[std::size_t(v)] : m.Col[std::size_t(v)];
    l.count = rows ? p.EmptyRowCount : p.EmptyColumnCount;
    l.hits = rows ? p.EmptyRowHits : p.EmptyColumnHits;
    chain.t.lines.push_back(l);
    // The step gets the index of the table just pushed, size − 1, so each condition finds its own
    // line table.
    chain.add(c, ChainStepKind::EmptyLines, rows ? p.EmptyRowRange : p.EmptyColumnRange, int(chain.t.lines.size()) - 1);
}

void readChosenZone(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    const QString& owner = row.switchName;
    p.ChosenZoneRange = in.orderedNumbers(owner, QStringLiteral("CB_minComArea"), QStringLiteral("CB_MaxComArea"));
    // ZoneCount is the same field the zone-sum conditions write from CB_ComArea.
    p.ZoneCount = in.number(owner, QStringLiteral("CB_ComArea"));
    p.ChosenZone = in.number(owner, QStringLiteral("CB_ComArea2"));
}

void compileChosenZone(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    // A red counts when its zone, from ZoneOfNumber with 33 and the zone count, is the chosen
    // zone.
    chain.additive(*row.condition, p.ChosenZoneRange,
                   [&](int v) { return ZoneOfNumber(33, v, p.ZoneCount) == p.ChosenZone; });
}

void layoutZoneNumbers(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    static const char* const ordinals[3] = {"一", "二", "三"};
    const int k = row.index;
    const QString n = QString::number(k);
    const QString p = "CB_Filter_ComArea" + n;
    SwitchSpec& s =
        b.addSwitch(row.switchName, "自定义区间过滤" + QString::fromUtf8(ordinals[k - 1]), {}, SwitchRole::AreaScheme);
    s.index = k;
    s.schemeList = p + "_Name";
    b.list(p + "_Name", {}, -1);
    // Row 1's label ends in "_name" while rows 2 and 3 end in "_Name", so the names are built
    // separately.
    b.label(k == 1 ? QStringLiteral("LB_Filter_ComArea1_name") : "LB_Filter_ComArea" + n + "_Name", "方案");
    b.list(p + "_Area", {}, -1);
    b.label("LB_Filter_ComArea" + n + "_AreaName", "的区间");
    b.label("LB_Filter_ComArea" + n, "包含号码个数");
    // The bound lists start at items 0 and 3.
    b.list("CB_Filter_minComArea" + n, numberItems(0, 6), 0);
    b.label("LB_Filter_ComArea" + n + "_", BoundsArrow);
    b.list("CB_Filter_maxComArea" + n, numberItems(0, 6), 3);
    // The scheme box stands before the word 方案, the zone box after it.
    const QString line = "“自定义区间过滤" + QString::fromUtf8(ordinals[k - 1]);
    // Both boxes sit in one line of text, so each is told apart by where the □ stands.
    b.shownAs(p + "_Name", line + QStringLiteral("□方案…”"));
    b.shownAs(p + "_Area", line + QStringLiteral("…方案□的区间”"));
}

SectionSpec zoneNumbersSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    static const char* const ordinals[3] = {"一", "二", "三"};
    const int k = row.index;
    const QString n = QString::number(k);
    QList<KeySpec> keys = {
        trimmedItem("方案", "CB_Filter_ComArea" + n + "_Name"), trimmedItem("区间", "CB_Filter_ComArea" + n + "_Area"),
        trimmedItem("最小", "CB_Filter_minComArea" + n), trimmedItem("最大", "CB_Filter_maxComArea" + n)};
    // Loading the scheme name runs the area-name step, which refills the zone list before the next
    // key loads.
    keys[0].step = LoadStep::AreaNameChange;
    // Rows 1 … 3 use sections 56 … 58.
    return schemeSection(55 + k, "自定义分析" + QString::fromUtf8(ordinals[k - 1]), row, keys);
}

void layoutMatrixLine(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    const int k = row.index;
    const QString n = QString::number(k);
    SwitchSpec& s = b.addSwitch(row.switchName, "行列图", {}, SwitchRole::MatrixScheme);
    s.index = k;
    // schemeList names the list the MatrixScheme role fills for this row.
    s.schemeList = "CB_Filter_HLT" + n + "_Name";
    b.list("CB_Filter_HLT" + n + "_Name", {}, -1);
    b.label("LB_Filter_HLT" + n + "_Name", "的");
    b.list("CB_Filter_HLT" + n + "_H", {}, -1);
    b.label("LB_Filter_HLT" + n + "_H", "行");
    b.list("CB_Filter_HLT" + n + "_L", {}, -1);
    b.label("LB_Filter_HLT" + n + "_L", "列");
    b.label("LB_Filter_HLT" + n, "包含号码个数");
    b.list("CB_Filter_minHLT" + n, numberItems(0, 6), 0);
    b.label("LB_Filter_HLT" + n + "_", BoundsArrow);
    // Row 3's maximum list is the lower-case maxHLT3, matching readMatrixLine.
    b.list(k == 3 ? QStringLiteral("CB_Filter_maxHLT3") : "CB_Filter_MaxHLT" + n, numberItems(0, 6), 3);
    // Three lines alike: told by their places.
    const QString line = QStringLiteral("第%1个").arg(k);
    b.shownAs(row.switchName, line + QStringLiteral("“行列图”"));
    b.shownAs("CB_Filter_HLT" + n + "_Name", line + QStringLiteral("“行列图□的…”"));
    b.shownAs("CB_Filter_HLT" + n + "_H", line + QStringLiteral("“行列图…的□行”"));
    b.shownAs("CB_Filter_HLT" + n + "_L", line + QStringLiteral("“行列图…行□列”"));
    b.shownAs("CB_Filter_minHLT" + n, line + QStringLiteral("“行列图…包含号码个数”"));
}

SectionSpec matrixLineSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    static const char* const ordinals[3] = {"一", "二", "三"};
    const int k = row.index;
    const QString n = QString::number(k);
    QList<KeySpec> keys = {trimmedItem("方案", "CB_Filter_HLT" + n + "_Name"),
                           trimmedItem("行", "CB_Filter_HLT" + n + "_H"), trimmedItem("列", "CB_Filter_HLT" + n + "_L"),
                           trimmedItem("最小", "CB_Filter_minHLT" + n),
                           trimmedItem("最大", k == 3 ? QStringLiteral("CB_Filter_maxHLT3") : "CB_Filter_MaxHLT" + n)};
    // The name, row and column keys each run their own change step, so the row and column lists
    // follow the scheme that has just loaded.
    keys[0].step = LoadStep::MatrixNameChange;
    keys[1].step = LoadStep::MatrixRowChange;
    keys[2].step = LoadStep::MatrixColChange;
    // Rows 1 … 3 use sections 51 … 53.
    return schemeSection(50 + k, "行列图" + QString::fromUtf8(ordinals[k - 1]), row, keys);
}

void layoutEmptyLines(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    const bool rows = row.index == 1;
    const QString x = rows ? QStringLiteral("H") : QStringLiteral("L");
    SwitchSpec& s = b.addSwitch(row.switchName, "行列图", {}, SwitchRole::MatrixScheme);
    // One scheme list serves this condition, with suffix H for rows and L for columns.
    s.schemeList = "CB_Filter_HLT_empty" + x;
    b.list("CB_Filter_HLT_empty" + x, {}, -1);
    b.label("LB_Filter_HLT_empty" + x, rows ? QStringLiteral("每行出号个数") : QStringLiteral("每列出号个数"));
    // The bound editors start at 1 and 2 and take two digits.
    b.edit("ed_Filter_HLT_minEmpty" + x, KeyFilter::Digit, 2, "1");
    b.label("LB_Filter_HLT_empty" + x + "_", BoundsArrow);
    b.edit("ed_Filter_HLT_maxEmpty" + x, KeyFilter::Digit, 2, "2");
    b.label("LB_Filter_HLT_empty" + x + "2", rows ? QStringLiteral("符合的行数有") : QStringLiteral("符合的列数有"));
    b.list("CB_Filter_HLT_empty" + x + "2", numberItems(0, 6), 0);
    const QString each = rows ? QStringLiteral("每行出号个数") : QStringLiteral("每列出号个数");
    b.shownAs(row.switchName, QStringLiteral("“行列图…%1”").arg(each));
    b.shownAs("CB_Filter_HLT_empty" + x, QStringLiteral("“行列图□%1”").arg(each));
}

SectionSpec emptyLinesSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    const bool rows = row.index == 1;
    const QString x = rows ? QStringLiteral("H") : QStringLiteral("L");
    QList<KeySpec> keys = {
        trimmedItem("方案", "CB_Filter_HLT_empty" + x),
        trimmedItem(rows ? QStringLiteral("行出号") : QStringLiteral("列出号"), "CB_Filter_HLT_empty" + x + "2"),
        key("最小", "ed_Filter_HLT_minEmpty" + x, ValueForm::Trimmed, LoadKind::EditorText),
        key("最大", "ed_Filter_HLT_maxEmpty" + x, ValueForm::Trimmed, LoadKind::EditorText)};
    // Only the scheme and hits keys can fail to apply and end the section early. The two editors
    // load as plain text.
    keys[0].guarded = keys[1].guarded = true;
    // Rows use section 54 and columns use 55.
    SectionSpec s = section(rows ? 54 : 55, rows ? QStringLiteral("行列图空行") : QStringLiteral("行列图空列"),
                            row.switchName, keys);
    s.runSwitchOperation = true;
    return s;
}

void layoutChosenZone(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "第");
    // Zones are numbered 1 … 8 in the list, starting at item 0.
    b.list("CB_ComArea2", numberItems(1, 8), 0);
    b.label("LB_ComArea2", "区间包含号码", true);
    b.list("CB_minComArea", numberItems(0, 6), 1);
    b.label("LB_ComArea3", "—");
    b.list("CB_MaxComArea", numberItems(0, 6), 2);
    b.label("LB_ComArea4", "个");
    b.shownAs(row.switchName, QStringLiteral("“第…区间包含号码”"));
    b.shownAs("CB_ComArea2", QStringLiteral("“第□区间包含号码”"));
}

SectionSpec chosenZoneSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    // The zone count loads by item text, with a default of "8". Its change step runs before the
    // zone and bounds load.
    KeySpec zones = key("区数", "CB_ComArea", ValueForm::Text, LoadKind::ItemByText, "8");
    zones.step = LoadStep::ComAreaChange;
    // Section 60.
    return section(60, "自定义区间", row.switchName,
                   {zones, key("区间", "CB_ComArea2", ValueForm::Text, LoadKind::ItemByText, "1"),
                    key("最小", "CB_minComArea", ValueForm::Text, LoadKind::ItemByText),
                    key("最大", "CB_MaxComArea", ValueForm::Text, LoadKind::ItemByText)});
}
