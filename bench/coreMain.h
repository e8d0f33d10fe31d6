#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark that needs only Qt's core: an application object for the Qt classes, then every
// registered benchmark.
inline int runCoreBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
