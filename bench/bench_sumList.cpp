// 出号和值's list editor at an upper bound of 99999999, which it refuses before a sum is listed, against 100, which it
// lists and writes back, in the same run: the time of the "X" click, from the bounds to the refusal or the written
// list (goal: the refusal no slower than the reference).
#include "bench/spread.h"
#include "bench/timing.h"
#include "bench/widgetBench.h"
#include "betting/ui/betterComAreaSumEdit.h"

#include <QComboBox>
#include <QPointer>

namespace {

// Every red from 27 to 33: the lists run from 0 to 183.
const QString Group = QStringLiteral("27 28 29 30 31 32 33");

void BM_SumListEditorClick(benchmark::State& bm, const QString& high)
{
    FileDialogs dialogs;
    qint64 written = 0;
    for (auto _ : bm) {
        QPointer<TbetterComAreaSumEditFrm> editor = new TbetterComAreaSumEditFrm(Group, dialogs, nullptr);
        QObject::connect(editor, &TbetterComAreaSumEditFrm::written,
                         [&](const QString& text) { written = text.size(); });
        editor->findChild<QComboBox*>(QStringLiteral("CB_1"))->setEditText(QStringLiteral("0"));
        editor->findChild<QComboBox*>(QStringLiteral("CB_2"))->setEditText(high);
        const Clock::time_point start = Clock::now();
        editor->SB_1Click();
        bm.SetIterationTime(secondsSince(start));
        delete editor.data();
        settle();
        benchmark::ClobberMemory();
    }
    bm.counters["refusals"] = benchmark::Counter(double(dialogs.messages), benchmark::Counter::kAvgIterations);
    bm.counters["written_chars"] = double(written);
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* high : {"100", "99999999"}) {
        const QString bound = QString::fromLatin1(high);
        withSpread(benchmark::RegisterBenchmark((QStringLiteral("SumListEditorClick/") + bound).toUtf8().constData(),
                                                [bound](benchmark::State& bm) { BM_SumListEditorClick(bm, bound); }))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return runWidgetBenchmarks(argc, argv);
}
