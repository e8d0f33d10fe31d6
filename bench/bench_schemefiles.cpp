// Loading each of the user's scheme files at its largest (about 10 MB, written by bench/makeSchemeFiles.py, never
// kept in the repository) against the plainest read of the same file: all its bytes at once, decoded from GBK in
// one call of Qt's decoder and split into line views, none of the project's reading code. Both are timed in the
// same iteration, one after the other (goal: the load at most 3 times the reference).
#include "bench/coreMain.h"
#include "bench/spread.h"
#include "core/schemeLoading.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

// A program folder whose UserSet holds the three large files.
const QString& appDir()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString folder = dir.path() + QLatin1Char('/');
        const int exit = QProcess::execute(QStringLiteral("python3"),
                                           {QStringLiteral(TAVRIN_SOURCE_DIR "/bench/makeSchemeFiles.py"), folder});
        if (exit != 0)
            std::fprintf(stderr, "the scheme files could not be written\n");
        return folder;
    }();
    return path;
}

qsizetype readDecodeSplit(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QStringDecoder("GBK")(file.readAll());
    qsizetype lines = 0;
    qsizetype characters = 0;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        characters += line.size();
        ++lines;
    }
    benchmark::DoNotOptimize(characters);
    return lines;
}

// The schemes loaded, as the start loads them.
size_t load(int kind)
{
    UserSchemes schemes;
    switch (kind) {
    case 0:
        SchemeLoading::LoadAreaSchemes(appDir(), schemes);
        return schemes.AreaSchemes.size() - 1;
    case 1:
        SchemeLoading::LoadMatrixSchemes(appDir(), schemes);
        return schemes.MatrixSchemes.size() - 1;
    default:
        SchemeLoading::LoadExpressions(appDir(), appDir() + QStringLiteral("YarvSet.ini"), schemes);
        return size_t(schemes.Expressions.size());
    }
}

const QString Files[] = {SchemeLoading::AreasFile, SchemeLoading::MatrixFile, SchemeLoading::ExpressionFile};

void BM_LoadSchemeFile(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const QString path = appDir() + Files[kind];
    state.SetLabel(Files[kind].toStdString());
    double loadSeconds = 0;
    double referenceSeconds = 0;
    size_t schemes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const qsizetype lines = readDecodeSplit(path);
        const auto t1 = std::chrono::steady_clock::now();
        schemes = load(kind);
        const auto t2 = std::chrono::steady_clock::now();
        if (lines <= 0 || schemes == 0)
            state.SkipWithError("the file was not read");
        referenceSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double seconds = std::chrono::duration<double>(t2 - t1).count();
        loadSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["schemes"] = double(schemes);
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
    state.counters["reference_ms"] = referenceSeconds * 1e3 / double(state.iterations());
    state.counters["vs_read_decode_split"] = loadSeconds / referenceSeconds;
    state.counters["goal_vs_read_decode_split"] = 3;
}
BENCHMARK(BM_LoadSchemeFile)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond));
});

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
