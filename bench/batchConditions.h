#pragma once

// The batch filter's benchmark conditions: 20 random groups of about a third of the reds, each allowing the
// counts 0, 0..1, … or 0..4.
#include "betting/filter/batchFilterFile.h"

#include <QRandomGenerator>

#include <vector>

inline std::vector<BatchCondition> twentyConditions()
{
    QRandomGenerator rng(20);
    std::vector<BatchCondition> list;
    for (int k = 0; k < 20; ++k) {
        QString group;
        for (int n = 1; n <= 33; ++n) {
            if (rng.bounded(3) == 0)
                group += QString::number(n) + u' ';
        }
        list.push_back({group, QStringLiteral("0 1 2 3 4").mid(0, 2 * (1 + rng.bounded(5)))});
    }
    return list;
}
