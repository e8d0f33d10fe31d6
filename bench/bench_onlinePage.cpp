// The online draw update against a results page that never ends: an HTTP/1.1 answer in chunks of 64 KiB sent by a
// child process as fast as the loopback takes them. BM_EndlessPage runs the update until it gives the page up at
// its cap; BM_SocketReference reads the same answer through a plain socket until more than the cap came, then
// closes it: the least any reader of the page does. Counters: seconds, from the start to the end of the reading (the
// update's finished); past_cap_ms, how much longer the update took than the reference's median, at most its time
// from the cap to its end; closed_ms, from that end until the server saw the connection closed (the transfer over);
// peak_rss_mb, how far the peak resident memory rose over the run, and process_peak_mb, the process's peak over it;
// sent_mb, what the server got sent meanwhile. Goal: a peak within 300 MB, the update ended within a second of
// passing the cap. While the cap was checked on the download's progress, with the network thread reading on into
// the reply's unbounded buffer, the update's peak reached 0.4-4.2 GB in 11 of 21 runs, and it gave up after
// 0.1-15 s. Now (8 cores under a load of 9-11): the update ends after 19-81 ms, -3-61 ms past the reference's
// median of 19-22 ms, the connection closed within 14 ms, its peak 1.8-3.2 MB over a process peak of 16-17 MB, where
// the reference rises 0.6-2.2 MB.
#include "bench/coreMain.h"
#include "bench/procStatus.h"
#include "bench/spread.h"
#include "core/DrawStore.h"
#include "core/onlineUpdate.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/ManualClock.h"
#include "tests/support/StreamingPageServer.h"

#include <QEventLoop>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A results page but for its length.
const QByteArray PageHead = "draws\nchck=8f2a\nperiod:reds-blue\n2004089:01-05-07-08-30-33-01\n";

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The reference's seconds of every run so far, for the update's time past the cap.
std::vector<double>& referenceSeconds()
{
    static std::vector<double> seconds;
    return seconds;
}

struct Figures
{
    double seconds = 0;
    double closedMs = 0;
    double peakMb = 0;
    double processPeakMb = 0;
    double sentMb = 0;
};

// Serves the endless page, runs the reading on it and measures it; false when the reading did not end.
template <typename Read> bool measure(Figures& figures, Read read)
{
    StreamingPageServer server(PageHead, StreamingPageServer::Endless);
    if (!server.isListening())
        return false;
    const PeakRise rise;
    const Clock::time_point start = Clock::now();
    if (!read(server.base()))
        return false;
    figures.seconds = secondsSince(start);
    const Clock::time_point ended = Clock::now();
    const qint64 sent = server.waitForSent(ArrivalWaitMs);
    figures.closedMs = secondsSince(ended) * 1000;
    figures.peakMb = rise.mb();
    figures.processPeakMb = double(statusKb("VmHWM")) / 1024;
    figures.sentMb = double(sent) / (1 << 20);
    return sent >= 0;
}

void report(benchmark::State& state, const Figures& figures)
{
    state.counters["seconds"] = figures.seconds;
    state.counters["closed_ms"] = figures.closedMs;
    state.counters["peak_rss_mb"] = figures.peakMb;
    state.counters["process_peak_mb"] = figures.processPeakMb;
    state.counters["sent_mb"] = figures.sentMb;
}

void BM_SocketReference(benchmark::State& state)
{
    Figures figures;
    for (auto _ : state) {
        const bool ended = measure(figures, [](const QString& base) {
            const QUrl url(base);
            QTcpSocket socket;
            socket.connectToHost(url.host(), quint16(url.port()));
            if (!socket.waitForConnected(ArrivalWaitMs))
                return false;
            socket.write("GET /his311.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            qint64 taken = 0;
            QByteArray piece(OnlineDrawUpdate::ReadBufferSize, Qt::Uninitialized);
            while (taken <= OnlineDrawUpdate::MaxPageBytes && socket.waitForReadyRead(ArrivalWaitMs)) {
                for (qint64 got; (got = socket.read(piece.data(), piece.size())) > 0;)
                    taken += got;
            }
            socket.abort();
            return taken > OnlineDrawUpdate::MaxPageBytes;
        });
        if (!ended) {
            state.SkipWithError("the reference did not read past the cap");
            return;
        }
        referenceSeconds().push_back(figures.seconds);
    }
    report(state, figures);
}

void BM_EndlessPage(benchmark::State& state)
{
    QTemporaryDir dir;
    DrawStore store;
    FakeDialogService dialogs;
    ManualClock clock;
    Figures figures;
    QStringList statuses;
    for (auto _ : state) {
        OnlineDrawUpdate update(store, dialogs, dir.filePath(QStringLiteral("YarvSet.ini")));
        // The time limit never passes: only the cap ends the update.
        update.setClock(&clock);
        QObject::connect(&update, &OnlineDrawUpdate::statusText, [&](const QString& text) { statuses << text; });
        const bool ended = measure(figures, [&](const QString& base) {
            QEventLoop loop;
            QObject::connect(&update, &OnlineDrawUpdate::finished, &loop, &QEventLoop::quit);
            return update.run(base) && (!update.isRunning() || loop.exec() == 0);
        });
        if (!ended || !dialogs.messages().isEmpty()) {
            state.SkipWithError("the update did not end at the cap");
            return;
        }
    }
    report(state, figures);
    state.counters["past_cap_ms"] = (figures.seconds - medianOf(referenceSeconds())) * 1000;
    state.SetLabel(statuses.value(0).toStdString());
}

void nineRuns(benchmark::internal::Benchmark* bench)
{
    withSpread(bench->Iterations(1)->Unit(benchmark::kMillisecond));
}

// The reference first: the update's time past the cap is measured against it.
BENCHMARK(BM_SocketReference)->Apply(nineRuns);
BENCHMARK(BM_EndlessPage)->Apply(nineRuns);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
