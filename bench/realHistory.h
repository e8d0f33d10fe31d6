#pragma once

// The real draw history of data/draws.txt, as the benchmarks of windows open it.
#include "core/DrawHistory.h"
#include "core/drawText.h"

#include <cstdio>
#include <memory>

inline std::shared_ptr<const DrawHistoryData> realHistory()
{
    std::vector<DrawRecord> draws;
    QString error;
    if (!readDrawTextFile(QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt"), draws, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(draws));
}
