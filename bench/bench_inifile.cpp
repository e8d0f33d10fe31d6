// Reading and rewriting large scheme files: start-up reads UserSet/Areas.txt and UserSet/Matrix.txt whole,
// and a manager rewrites its file after every save. The time must grow with the file's size, no faster.
#include "core/schemeLoading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// An interval file of n schemes of three zones each, about 190 bytes a scheme (57,000 schemes make 10 MB).
QByteArray areaFile(int n)
{
    // Each scheme gets a header, a name, a zone count and three zones. Zone z lists 11 consecutive
    // numbers from 11z-10 to 11z, so zone 1 holds 1–11, zone 2 holds 12–22 and zone 3 holds 23–33.
    QStringList lines;
    for (int i = 1; i <= n; ++i) {
        lines << QStringLiteral("[Area%1]").arg(i) << QStringLiteral("Name=区间方案%1").arg(i)
              << QStringLiteral("aCount=3");
        for (int z = 1; z <= 3; ++z)
            lines << QStringLiteral("aName%1=第%1区").arg(z)
                  << QStringLiteral("aNo%1=%2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12")
                         .arg(z)
                         .arg(11 * z - 10)
                         .arg(11 * z - 9)
                         .arg(11 * z - 8)
                         .arg(11 * z - 7)
                         .arg(11 * z - 6)
                         .arg(11 * z - 5)
                         .arg(11 * z - 4)
                         .arg(11 * z - 3)
                         .arg(11 * z - 2)
                         .arg(11 * z - 1)
                         .arg(11 * z);
    }
    // The [Used] section comes once, after all n schemes.
    lines << QStringLiteral("[Used]") << QStringLiteral("idx=1");
    // Lines are joined with CRLF, a final CRLF is added, and the whole text is GBK-encoded before
    // it is written.
    return Gbk::encode(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

// A matrix file of n schemes of 11 columns and 3 rows.
QByteArray matrixFile(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i) {
        lines << QStringLiteral("[matrix%1]").arg(i) << QStringLiteral("Name=行列图%1").arg(i)
              << QStringLiteral("ColCount=11") << QStringLiteral("RowCount=3");
        // The 33 entries cover the 11 × 3 grid row by row. Col is (r-1)%11+1 and Row is
        // (r-1)/11+1, so r=12 gives Col 1, Row 2 and r=33 gives Col 11, Row 3.
        for (int r = 1; r <= 33; ++r)
            lines << QStringLiteral("Col%1=%2").arg(r).arg((r - 1) % 11 + 1)
                  << QStringLiteral("Row%1=%2").arg(r).arg((r - 1) / 11 + 1);
    }
    lines << QStringLiteral("[Used]") << QStringLiteral("idx=1");
    return Gbk::encode(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure, as does a failed open; the && skips the write when open
    // fails.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A program folder whose UserSet holds the given file.
struct SchemeFolder
{
    // QTemporaryDir removes the folder and its contents when the struct is destroyed.
    QTemporaryDir dir;
    QString appDir;
    bool ok = false;
    SchemeFolder(const QString& file, const QByteArray& bytes)
    {
        // The trailing slash lets file names such as SchemeLoading::AreasFile be appended
        // directly. mkpath creates UserSet before the file inside it is written.
        appDir = dir.path() + QLatin1Char('/');
        ok = dir.isValid() && QDir().mkpath(appDir + QStringLiteral("UserSet")) && writeFile(appDir + file, bytes);
    }
};

void BM_LoadAreaSchemes(benchmark::State& state)
{
    const int n = int(state.range(0));
    // The bytes are kept after the folder is written so the MB counter can report the file's size.
    const QByteArray bytes = areaFile(n);
    SchemeFolder folder(SchemeLoading::AreasFile, bytes);
    if (!folder.ok) {
        state.SkipWithError("cannot write the scheme file");
        return;
    }
    for (auto _ : state) {
        UserSchemes schemes;
        SchemeLoading::LoadAreaSchemes(folder.appDir, schemes);
        // A count other than n + 1 marks the benchmark as failed, and the loop ends at its next
        // pass.
        if (int(schemes.AreaSchemes.size()) != n + 1)
            state.SkipWithError("not every scheme was read");
        benchmark::DoNotOptimize(schemes);
    }
    // MB uses decimal megabytes, so 50,000 schemes at about 190 bytes each report roughly 9.5.
    state.counters["MB"] = double(bytes.size()) / 1e6;
    // Records n as the size that the benchmark's time is set against.
    state.SetComplexityN(n);
}
BENCHMARK(BM_LoadAreaSchemes)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_LoadMatrixSchemes(benchmark::State& state)
{
    const int n = int(state.range(0));
    SchemeFolder folder(SchemeLoading::MatrixFile, matrixFile(n));
    if (!folder.ok) {
        state.SkipWithError("cannot write the scheme file");
        return;
    }
    for (auto _ : state) {
        UserSchemes schemes;
        SchemeLoading::LoadMatrixSchemes(folder.appDir, schemes);
        if (int(schemes.MatrixSchemes.size()) != n + 1)
            state.SkipWithError("not every scheme was read");
        benchmark::DoNotOptimize(schemes);
    }
}
BENCHMARK(BM_LoadMatrixSchemes)->Arg(500)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// A manager's save: the file is read, emptied and written again with every scheme.
void BM_WriteAreaFile(benchmark::State& state)
{
    const int n = int(state.range(0));
    SchemeFolder folder(SchemeLoading::AreasFile, areaFile(n));
    UserSchemes schemes;
    // Loading happens once, outside the timed loop. Each iteration then rewrites the same file
    // from the same schemes, so its size stays the same from pass to pass.
    SchemeLoading::LoadAreaSchemes(folder.appDir, schemes);
    const QString path = folder.appDir + SchemeLoading::AreasFile;
    for (auto _ : state) {
        // A failed write marks the benchmark as failed instead of timing a write that did not
        // happen.
        if (!SchemeLoading::WriteAreaFile(path, schemes.AreaSchemes, 1))
            state.SkipWithError("cannot write the scheme file");
    }
}
BENCHMARK(BM_WriteAreaFile)->Arg(500)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
