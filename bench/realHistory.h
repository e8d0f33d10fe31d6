#pragma once

// The shipped draw history, read once, for the benchmarks that run on the real draws.
#include "core/DrawHistory.h"
#include "core/drawText.h"

#include <QProcess>
#include <QTemporaryDir>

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

// Ten times the shipped history (the shipped draws after generated earlier ones), written by
// bench/makeLongHistory.py into a scratch folder on first use: how the costs grow with the history.
inline const DrawHistoryData& longHistory()
{
    static const DrawHistoryData history = [] {
        std::vector<DrawRecord> draws;
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("draws.txt"));
        const int exit = QProcess::execute(QStringLiteral("python3"),
                                           {QStringLiteral(TAVRIN_SOURCE_DIR "/bench/makeLongHistory.py"), path});
        QString error;
        if (exit != 0 || !readDrawTextFile(path, draws, &error))
            std::fprintf(stderr, "no long history: %s\n", qPrintable(error));
        return DrawHistoryData::build(draws);
    }();
    return history;
}

inline std::shared_ptr<const DrawHistoryData> sharedLongHistory()
{
    static const auto shared = std::make_shared<const DrawHistoryData>(longHistory());
    return shared;
}
