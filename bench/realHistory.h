#pragma once

// The shipped draw history, read once, for the benchmarks that run on the real draws.
#include "core/DrawHistory.h"
#include "core/drawText.h"

#include <cstdio>
#include <memory>
#include <vector>

inline const DrawHistoryData& realHistory()
{
    static const DrawHistoryData history = [] {
        std::vector<DrawRecord> draws;
        QString error;
        if (!readDrawTextFile(QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt"), draws, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return DrawHistoryData::build(draws);
    }();
    return history;
}

// The same history shared, as the windows hold their snapshot.
inline std::shared_ptr<const DrawHistoryData> sharedRealHistory()
{
    static const auto shared = std::make_shared<const DrawHistoryData>(realHistory());
    return shared;
}
