#pragma once

#include "core/SchemeRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>

// The interval manager's rules that need no window: the default scheme, the checks of a save, the picker.
namespace AreaZones {

// 五行分析: five zones, offered while no scheme exists.
ComAreaFilter defaultScheme();

enum class Field { Name, Numbers };
struct RowProblem
{
    int row = -1; // 0-based; -1: every row is accepted
    Field field = Field::Name;
    QString status;
};
// The first row a save refuses, in row order: an empty name, an empty list, or a list without any number
// in 1..33 ("0 0" and "34 40" alike: no reader would count a number of it).
RowProblem checkRows(const QStringList& names, const QStringList& numbers);

// The scheme a save stores: the trimmed name and the first count rows, trimmed.
ComAreaFilter schemeFromRows(const QString& name, int count, const QStringList& names, const QStringList& numbers);

// The picker: the numbers 1..33 a zone's list holds, and the list it writes back ("01 05 12").
std::bitset<34> pickedNumbers(const QString& list);
QString pickedText(const std::bitset<34>& picked);

struct QuickButton
{
    QString objectName;
    QString caption;
    QString hint;
};
// SpeedButton1 … SpeedButton11 in order, and the numbers each ticks (every other number is unticked).
const std::array<QuickButton, 11>& quickButtons();
std::bitset<34> quickButtonSet(int index);

} // namespace AreaZones
