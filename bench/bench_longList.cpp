// The filter tabs with all 1,000,000 patterns of 余数模式 by 10 (6,999,999 bytes) in the editor of the list, against
// the same page with the 400 patterns of 余数模式 by 3 (2,799 bytes), two bet pages side by side in one shown window
// (Arg 0: the long list, 1: the short one), each as wide as the main window at 1280 × 1024:
//   BM_Key        End or Home in the focused editor, and the repaint;
//   BM_Type       a digit typed at the end (the typed-text rule, the condition state) and the repaint;
//   BM_Click      a click into the editor, and one on 保存过滤条件 up to its file dialog (which answers nothing);
//   BM_Idle       the process's processor time over 2 s with the editor focused and its cursor blinking
//                 (counter cpu_percent);
//   BM_Paste      Ctrl+V of the list, as the clipboard of another program gives it (UTF-8 bytes), into the empty
//                 editor; counters rss_rise_mb (resident memory after the paste over before it), peak_rise_mb
//                 (its peak during the paste over before it) and list_mb (the list's text as the program holds
//                 it, two bytes a character);
//   BM_Load       载入过滤条件 of a file with the list, over the start-up conditions; counter longest_stall_ms (the
//                 longest the window's thread went without handling its events, sampled by a 10 ms timer);
//   BM_Filter     过滤 of 10,000 bets; counter first_status_ms (from the click to the first text of the status
//                 line, which the run paints at once).
// Goals: with the long list a key or click within 50 ms, no processor use while idle, the memory within 3 × the
// list's text, the paste and the load holding the window at most 1 s each, 过滤's first status within 0.3 s.
// Before the editor laid out only what it shows (a line edit laid out the whole text at each change and paint): a
// key or click took about 5 s, the idle window held a core, 800-850 MB, the paste held the window 9.5 s, the load
// 8-10 s, 过滤 showed nothing for 4.6 s. Now (8 cores under a load of 8-12), long against short: a key 0.14 ms against
// 0.15 ms, a typed key 13 ms against 0.17 ms (the typed-text rule's passes over the text), a click into the editor
// 0.2 ms against 0.2 ms and on 保存过滤条件 2.2 ms against 0.005 ms, idle 0.3-0.4 % of a core against 0.3 % (the
// cursor's blink), the paste 62-65 ms against 0.3 ms with 13.4 MB more memory (the list's text once), the load's
// longest stall 58-87 ms against 1 ms, 过滤's first status after 21-94 ms against 1-2 ms.
#include "bench/pageHost.h"
#include "bench/procStatus.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/ui/BetFilterPage.h"
#include "platform/ui/LongLineEdit.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/ErrorExpressionEvaluator.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <memory>

namespace {

const QString Editor = QStringLiteral("ED_Filter_Rmode2");

// The patterns of six remainders by the divisor, 000000 on, blank-separated.
QString patterns(int count, int divisor)
{
    QString list;
    list.reserve(qsizetype(count) * 7);
    QChar pattern[6];
    for (int k = 0; k < count; ++k) {
        int v = k;
        for (int d = 5; d >= 0; --d, v /= divisor)
            pattern[d] = QChar(u'0' + v % divisor);
        if (k > 0)
            list += u' ';
        list.append(pattern, 6);
    }
    return list;
}

// The page host that notes when the status line first shows a text after a mark.
class StatusHost : public BenchPageHost
{
public:
    using BenchPageHost::BenchPageHost;
    void setStatusText(const QString& text) override
    {
        BenchPageHost::setStatusText(text);
        if (!firstStatus)
            firstStatus = Clock::now();
    }
    std::optional<Clock::time_point> firstStatus;
};

void sendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

void click(QWidget* w, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

struct Pages
{
    FileDialogs dialogs;
    StatusHost host{&dialogs};
    QTemporaryDir dir;
    std::array<QString, 2> lists = {patterns(1000000, 10), patterns(400, 3)};
    std::array<QString, 2> files;
    std::array<QString, 2> emptied; // the same conditions with an empty list
    QString startUp;
    std::array<BetFilterPage*, 2> pages = {};
    std::array<LongLineEdit*, 2> editors = {};
    bool ok = false;

    Pages()
    {
        host.shared.AppDir = dir.path() + u'/';
        startUp = dir.filePath(QStringLiteral("startUp.txt"));
        if (!writeFile(startUp, SaveFilterConditions(startUpConditionState())))
            return;
        // 余数模式 on, 保留, by 10 for the long list and by 3 for the short one.
        for (int k = 0; k < 2; ++k) {
            ConditionState state = startUpConditionState();
            state[QStringLiteral("ck_Filter_Rmode2")].checked = true;
            state[QStringLiteral("RB_FIlter_Rmode12")].checked = false;
            state[QStringLiteral("RB_FIlter_Rmode22")].checked = true;
            state.selectText(QStringLiteral("CB_Filter_Rmode2"), k == 0 ? QStringLiteral("10") : QStringLiteral("3"));
            emptied[size_t(k)] = dir.filePath(QStringLiteral("emptied%1.txt").arg(k));
            if (!writeFile(emptied[size_t(k)], SaveFilterConditions(state)))
                return;
            state.setText(Editor, lists[size_t(k)]);
            files[size_t(k)] = dir.filePath(QStringLiteral("list%1.txt").arg(k));
            if (!writeFile(files[size_t(k)], SaveFilterConditions(state)))
                return;
        }
        // Each page as wide as the main window at 1280 × 1024.
        host.owner.resize(2560, 900);
        for (int k = 0; k < 2; ++k) {
            auto* page = new BetFilterPage(host);
            page->setParent(&host.owner);
            page->setGeometry(k * 1280, 0, 1280, 900);
            page->setExpressionEvaluator(std::make_unique<ErrorExpressionEvaluator>());
            page->buildAllContent();
            page->findChild<QTabWidget*>(QStringLiteral("PageCtrl_Filter"))->setCurrentIndex(6);
            pages[size_t(k)] = page;
            editors[size_t(k)] = page->findChild<LongLineEdit*>(Editor);
        }
        host.owner.show();
        host.owner.activateWindow();
        settle();
        for (int k = 0; k < 2; ++k)
            load(k, files[size_t(k)]);
        ok = editors[0] && editors[1] && editors[0]->text() == lists[0] && editors[1]->text() == lists[1] &&
             QApplication::activeWindow() == &host.owner;
    }

    void load(int k, const QString& file)
    {
        dialogs.fileName = file;
        pages[size_t(k)]->Btn_LoadFilterClick();
        settle();
    }

    // The editor focused, its cursor at the end, nothing pending.
    LongLineEdit* focused(int k)
    {
        LongLineEdit* editor = editors[size_t(k)];
        editor->setFocus();
        editor->end(false);
        settle();
        return editor->hasFocus() ? editor : nullptr;
    }
};

std::unique_ptr<Pages> madePages;

Pages* pages(benchmark::State& bm)
{
    if (!madePages)
        madePages = std::make_unique<Pages>();
    if (!madePages->ok) {
        bm.SkipWithError("the pages were not made");
        return nullptr;
    }
    return madePages.get();
}

// The editor of the page of Arg 0 focused, its cursor at the end; null, the benchmark skipped, when there is none.
LongLineEdit* focusedEditor(benchmark::State& bm, Pages*& p)
{
    p = pages(bm);
    LongLineEdit* editor = p ? p->focused(int(bm.range(0))) : nullptr;
    if (p && !editor)
        bm.SkipWithError("no focused editor");
    return editor;
}

void BM_Key(benchmark::State& bm)
{
    Pages* p = nullptr;
    LongLineEdit* editor = focusedEditor(bm, p);
    if (!editor)
        return;
    bool home = true;
    for (auto _ : bm) {
        sendKey(editor, home ? Qt::Key_Home : Qt::Key_End);
        settle();
        home = !home;
    }
    if (!editor->shownText().endsWith(u"999999") && bm.range(0) == 0)
        bm.SkipWithError("End did not show the end");
}
BENCHMARK(BM_Key)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 5);
});

void BM_Type(benchmark::State& bm)
{
    const int k = int(bm.range(0));
    Pages* p = nullptr;
    LongLineEdit* editor = focusedEditor(bm, p);
    if (!editor)
        return;
    for (auto _ : bm) {
        sendKey(editor, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        settle();
        bm.PauseTiming();
        sendKey(editor, Qt::Key_Backspace);
        settle();
        bm.ResumeTiming();
    }
    if (editor->text() != p->lists[size_t(k)])
        bm.SkipWithError("the list changed");
}
BENCHMARK(BM_Type)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 5);
});

// Arg 1: 0 a click into the editor, 1 one on 保存过滤条件.
void BM_Click(benchmark::State& bm)
{
    const int k = int(bm.range(0));
    Pages* p = nullptr;
    LongLineEdit* editor = focusedEditor(bm, p);
    if (!editor)
        return;
    bm.SetLabel(bm.range(1) == 0 ? "editor" : "保存过滤条件");
    auto* save = p->pages[size_t(k)]->findChild<QPushButton*>(QStringLiteral("Btn_SaveFilter"));
    int x = 20;
    for (auto _ : bm) {
        if (bm.range(1) == 0) {
            click(editor, QPoint(x, editor->height() / 2));
            x = x == 20 ? 60 : 20;
        } else {
            save->click();
        }
        settle();
    }
}
BENCHMARK(BM_Click)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->Apply([](auto* b) { withSpread(b, 5); });

void BM_Idle(benchmark::State& bm)
{
    Pages* p = nullptr;
    LongLineEdit* editor = focusedEditor(bm, p);
    if (!editor)
        return;
    double percent = 0;
    for (auto _ : bm)
        percent = idleProcessorPercent();
    bm.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_Idle)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 3);
});

void BM_Paste(benchmark::State& bm)
{
    const int k = int(bm.range(0));
    Pages* p = nullptr;
    LongLineEdit* editor = focusedEditor(bm, p);
    if (!editor)
        return;
    const QString& list = p->lists[size_t(k)];
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), list.toUtf8());
    QGuiApplication::clipboard()->setMimeData(mime);
    double rise = 0;
    double peak = 0;
    for (auto _ : bm) {
        bm.PauseTiming();
        p->load(k, p->emptied[size_t(k)]);
        editor->setFocus();
        settle();
        const PeakRise peakRise;
        const long before = statusKb("VmRSS");
        bm.ResumeTiming();
        sendKey(editor, Qt::Key_V, Qt::ControlModifier);
        settle();
        bm.PauseTiming();
        rise = double(statusKb("VmRSS") - before) / 1024.0;
        peak = peakRise.mb();
        bm.ResumeTiming();
    }
    bm.counters["rss_rise_mb"] = rise;
    bm.counters["peak_rise_mb"] = peak;
    bm.counters["list_mb"] = double(list.size()) * 2 / (1024.0 * 1024.0);
    if (editor->text() != list)
        bm.SkipWithError("the paste was not taken whole");
    QGuiApplication::clipboard()->clear();
}
BENCHMARK(BM_Paste)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 5);
});

void BM_Load(benchmark::State& bm)
{
    Pages* p = pages(bm);
    if (!p)
        return;
    const int k = int(bm.range(0));
    StallWatch stalls;
    Clock::duration worst{};
    for (auto _ : bm) {
        bm.PauseTiming();
        p->load(k, p->startUp);
        bm.ResumeTiming();
        stalls.restart();
        p->load(k, p->files[size_t(k)]);
        worst = std::max(worst, stalls.longest());
    }
    bm.counters["longest_stall_ms"] = std::chrono::duration<double, std::milli>(worst).count();
    if (p->editors[size_t(k)]->text() != p->lists[size_t(k)])
        bm.SkipWithError("the list was not loaded whole");
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 5);
});

void BM_Filter(benchmark::State& bm)
{
    Pages* p = pages(bm);
    if (!p)
        return;
    const int k = int(bm.range(0));
    BetFilterPage* page = p->pages[size_t(k)];
    auto* filter = page->findChild<QPushButton*>(QStringLiteral("Btn_Filter"));
    const BetList bets = makeBets(10000);
    double firstStatus = 0;
    for (auto _ : bm) {
        bm.PauseTiming();
        page->setBetList(bets);
        page->ResetUndoHistory();
        settle();
        p->host.firstStatus.reset();
        const Clock::time_point start = Clock::now();
        bm.ResumeTiming();
        filter->click();
        settle();
        bm.PauseTiming();
        if (p->host.firstStatus)
            firstStatus =
                std::max(firstStatus, std::chrono::duration<double, std::milli>(*p->host.firstStatus - start).count());
        bm.ResumeTiming();
    }
    bm.counters["first_status_ms"] = firstStatus;
    bm.counters["kept"] = double(page->betList().count());
}
BENCHMARK(BM_Filter)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 5);
});

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { madePages.reset(); });
}
