// The filter conditions as a condition file: a snapshot is taken at every cast, shrink and filter run, so
// state → bytes should stay within 2 ms; bytes → state is what a load or a rollback costs before the
// windows show it (goal for the whole load with the windows: 20 ms).
#include "betting/ConditionPanel.h"
#include "betting/conditionFile.h"
#include "betting/conditionTable.h"
#include "core/SchemeRecords.h"

#include <benchmark/benchmark.h>

namespace {

UserSchemes schemes()
{
    UserSchemes s;
    for (int i = 1; i <= 10; ++i) {
        ComAreaFilter a;
        a.Name = QStringLiteral("区间方案%1").arg(i);
        a.aCount = 10;
        for (int z = 0; z < 10; ++z) {
            a.aName[z] = QStringLiteral("第%1区").arg(z + 1);
            a.aNo[z] = QStringLiteral("1 2 3");
        }
        s.AreaSchemes.push_back(a);
        HLTFilter m;
        m.Name = QStringLiteral("矩阵%1").arg(i);
        m.RowCount = 6;
        m.ColCount = 6;
        s.MatrixSchemes.push_back(m);
    }
    return s;
}

// Every condition on, every edit holding a short list of numbers.
ConditionState everythingOn(const UserSchemes& s)
{
    ConditionState state = startUpConditionState();
    ConditionPanel panel(state, s);
    for (const SwitchSpec& sw : conditionTable().switches)
        panel.setChecked(sw.objectName, true);
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.kind == ControlKind::Edit)
            state.setText(c.objectName, QStringLiteral("1 2 3 12 15 33"));
    }
    return state;
}

void BM_SaveFilterConditions(benchmark::State& bm)
{
    const UserSchemes s = schemes();
    const ConditionState state = everythingOn(s);
    for (auto _ : bm)
        benchmark::DoNotOptimize(SaveFilterConditions(state));
}
BENCHMARK(BM_SaveFilterConditions)->Unit(benchmark::kMicrosecond);

void BM_SaveAllOff(benchmark::State& bm)
{
    const ConditionState state = startUpConditionState();
    for (auto _ : bm)
        benchmark::DoNotOptimize(SaveFilterConditions(state));
}
BENCHMARK(BM_SaveAllOff)->Unit(benchmark::kMicrosecond);

void BM_LoadFilterConditions(benchmark::State& bm)
{
    const UserSchemes s = schemes();
    const QByteArray bytes = SaveFilterConditions(everythingOn(s));
    const ConditionState start = startUpConditionState();
    for (auto _ : bm) {
        ConditionState state = start;
        ConditionPanel panel(state, s);
        benchmark::DoNotOptimize(LoadFilterConditions(bytes, panel).ok);
    }
}
BENCHMARK(BM_LoadFilterConditions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
