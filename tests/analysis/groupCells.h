#pragma once

#include "analysis/groups/numberAnalysis.h"

#include <QStringList>

// The texts of one row of a group's result, columns from … to.
inline QStringList rowTexts(const AnalysisGroupResult& result, int row, int from, int to)
{
    QStringList texts;
    for (int col = from; col <= to; ++col)
        texts << result.cell(col, row);
    return texts;
}
