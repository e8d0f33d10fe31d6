#include "betting/filter/conditions/conditionRows.h"

#include "core/SchemeRecords.h"
#include "core/numberList.h"
#include "platform/IntegerText.h"

#include <algorithm>

// The conditions that count the reds a chosen scheme places: in a zone of an area scheme, on a line of a
// matrix scheme, on the lines of a matrix left empty, in one zone of the equal zones.

namespace {

using C = FilterCondition;

// Row k (1 … 3) of the numbered conditions.
template <class T> T& numbered(int k, T& first, T& second, T& third)
{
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
    const int scheme = in.index(base + QStringLiteral("_Name")) + 1;
    const int zone = in.index(base + QStringLiteral("_Area"));
    if (in.text(base + QStringLiteral("_Name")).trimmed().isEmpty() ||
        in.text(base + QStringLiteral("_Area")).trimmed().isEmpty() || scheme < 1 ||
        scheme >= int(in.schemes().AreaSchemes.size()) || zone < 0 || zone >= 10) {
        in.switchOff(row.switchName);
        return;
    }
    const MyStrToInt list =
        ParseNumberList(in.schemes().AreaSchemes[std::size_t(scheme)].aNo[std::size_t(zone)], 1, 33);
    const std::vector<int> numbers(list.Items.begin(), list.Items.end());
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
    if (in.text(base + QStringLiteral("_Name")).trimmed().isEmpty() || (line == 0 && column == 0) || scheme < 1 ||
        scheme >= int(in.schemes().MatrixSchemes.size())) {
        in.switchOff(row.switchName);
        return;
    }
    MatrixLineSlot slot;
    slot.Scheme = scheme;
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
    const bool line = chain.f.matrixRowIndex[std::size_t(row.index - 1)] != 0;
    chain.additive(c, slot.Range, [&](int v) {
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
    if (scheme < 0 || scheme >= int(in.schemes().MatrixSchemes.size())) {
        in.switchOff(row.switchName); // no such scheme: nothing to count against
        return;
    }
    const HLTFilter& matrix = in.schemes().MatrixSchemes[std::size_t(scheme)];
    const int count = rows ? matrix.RowCount : matrix.ColCount;
    int hits = 0;
    const QString hitsSelector = QStringLiteral("CB_Filter_HLT_empty") + suffix + QStringLiteral("2");
    if (!parseInteger(in.text(hitsSelector), hits)) {
        hits = 0;
        in.resetSelector(hitsSelector, 0);
    }
    FilterRange r;
    if (!parseInteger(in.text(QStringLiteral("ed_Filter_HLT_minEmpty") + suffix), r.Min))
        r.Min = 0;
    if (!parseInteger(in.text(QStringLiteral("ed_Filter_HLT_maxEmpty") + suffix), r.Max))
        r.Max = count;
    if (rows) {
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
    for (int v = 1; v <= 33; ++v)
        l.lineOf[std::size_t(v)] = rows ? m.Row[std::size_t(v)] : m.Col[std::size_t(v)];
    l.count = rows ? p.EmptyRowCount : p.EmptyColumnCount;
    l.hits = rows ? p.EmptyRowHits : p.EmptyColumnHits;
    chain.t.lines.push_back(l);
    chain.add(c, ChainStepKind::EmptyLines, rows ? p.EmptyRowRange : p.EmptyColumnRange, int(chain.t.lines.size()) - 1);
}

void readChosenZone(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    const QString& owner = row.switchName;
    p.ChosenZoneRange = in.orderedNumbers(owner, QStringLiteral("CB_minComArea"), QStringLiteral("CB_MaxComArea"));
    p.ZoneCount = in.number(owner, QStringLiteral("CB_ComArea"));
    p.ChosenZone = in.number(owner, QStringLiteral("CB_ComArea2"));
}

void compileChosenZone(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    chain.additive(*row.condition, p.ChosenZoneRange,
                   [&](int v) { return ZoneOfNumber(33, v, p.ZoneCount) == p.ChosenZone; });
}
