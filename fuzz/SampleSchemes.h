#pragma once

// A small set of user schemes for the targets whose files name schemes: two interval schemes of three
// zones, two matrices and three expressions.
#include "core/SchemeRecords.h"

namespace fuzz {

inline UserSchemes sampleSchemes()
{
    UserSchemes schemes;
    for (const char* name : {"A", "B"}) {
        ComAreaFilter area;
        area.Name = QString::fromLatin1(name);
        area.aCount = 3;
        for (int z = 0; z < 3; ++z) {
            area.aName[size_t(z)] = area.Name + QString::number(z + 1);
            area.aNo[size_t(z)] = QStringLiteral("%1 %2 %3").arg(z * 11 + 1).arg(z * 11 + 5).arg(z * 11 + 11);
        }
        schemes.AreaSchemes.push_back(area);
        HLTFilter matrix;
        matrix.Name = QStringLiteral("M") + QString::fromLatin1(name);
        matrix.RowCount = 4;
        matrix.ColCount = 9;
        for (int n = 1; n <= 33; ++n) {
            matrix.Col[size_t(n)] = (n - 1) % 9 + 1;
            matrix.Row[size_t(n)] = (n - 1) / 9 + 1;
        }
        schemes.MatrixSchemes.push_back(matrix);
    }
    schemes.ExpressionNames = QStringList{"e1", "e2", "e3"};
    schemes.Expressions = QStringList{"①+②", "(①+②+③)%3", "○*2"};
    return schemes;
}

} // namespace fuzz
