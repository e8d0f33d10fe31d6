// The typed-text rule on the 余数模式 editor of the bet page, against the plain editor of before (the same page
// with the rule's guard taken off): all 1,000,000 patterns of ÷10 (about 7 MB) pasted as a list, pasted as a
// column one a line (what a copy from a text file or a spreadsheet gives), and loaded by 载入条件 from a condition
// file that holds them. Each time includes the repaint that follows. Goal: the rule at most 1.2 × the plain path;
// run with --benchmark_enable_random_interleaving=true so that a busy machine weighs on both alike. Since the editor
// lays out only what it shows, the plain paste shares the clipboard's text and costs next to nothing (0.03 ms), so the
// ratio no longer says much: the rule's passes over the text add 17 ms to the list and 67 ms to the column.
#include "bench/pageHost.h"
#include "bench/spread.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/ui/BetFilterPage.h"
#include "platform/ui/LongLineEdit.h"
#include "platform/ui/TextEntryGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString Editor = QStringLiteral("ED_Filter_Rmode2");

// 000000 … 999999, one after the other.
QString allPatterns(const QString& separator)
{
    QString text;
    text.reserve(1000000 * (6 + separator.size()));
    for (int v = 0; v < 1000000; ++v) {
        if (v > 0)
            text += separator;
        text += QStringLiteral("%1").arg(v, 6, 10, QLatin1Char('0'));
    }
    return text;
}

// Two bet pages side by side in one window, their 余数模式 tab shown and switched on: the first with the rule
// as the program has it, the second without its guard.
struct Pages
{
    FileDialogs dialogs;
    BenchPageHost host{&dialogs};
    QTemporaryDir dir;
    QString empty, full;
    QString list = allPatterns(QStringLiteral(" "));
    QString column = allPatterns(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    BetFilterPage* pages[2] = {};
    LongLineEdit* editors[2] = {};
    bool ok = false;

    Pages()
    {
        empty = dir.filePath(QStringLiteral("empty.txt"));
        full = dir.filePath(QStringLiteral("full.txt"));
        // Both files switch 余数模式 on: the first empties the editor, the second fills it.
        ConditionState state = startUpConditionState();
        state[QStringLiteral("ck_Filter_Rmode2")].checked = true;
        const QByteArray emptied = SaveFilterConditions(state);
        state.setText(Editor, list);
        if (!writeFile(empty, emptied) || !writeFile(full, SaveFilterConditions(state)))
            return;
        host.owner.resize(1280, 900);
        for (int k = 0; k < 2; ++k) {
            BetFilterPage* page = new BetFilterPage(host);
            page->setParent(&host.owner);
            page->setGeometry(k * 640, 0, 640, 900);
            page->buildAllContent();
            page->findChild<QTabWidget*>(QStringLiteral("PageCtrl_Filter"))->setCurrentIndex(6);
            page->findChild<QCheckBox*>(QStringLiteral("ck_Filter_Rmode2"))->setChecked(true);
            pages[k] = page;
            editors[k] = page->findChild<LongLineEdit*>(Editor);
        }
        delete TextEntryGuard::of(editors[1]);
        host.owner.show();
        QApplication::processEvents();
        ok = editors[0]->isEnabled() && editors[1]->isEnabled() && TextEntryGuard::of(editors[0]) &&
             !TextEntryGuard::of(editors[1]);
    }
};

// A paste takes about a second and a busy machine spreads the times wide: fifteen of each.
void repetitions(benchmark::internal::Benchmark* bench)
{
    withSpread(bench, 15);
}

// Made by the first benchmark that needs them, gone before the application.
std::unique_ptr<Pages> madePages;

Pages& pages()
{
    if (!madePages)
        madePages = std::make_unique<Pages>();
    return *madePages;
}

void pasteInto(LongLineEdit* editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
}

// Arg 0: the rule's editor, 1: the plain one. The editor starts empty; its undo steps go with the text.
void paste(benchmark::State& bm, const QString& text)
{
    Pages& p = pages();
    if (!p.ok) {
        bm.SkipWithError("the pages were not made");
        return;
    }
    LongLineEdit* editor = p.editors[bm.range(0)];
    QGuiApplication::clipboard()->setText(text);
    for (auto _ : bm) {
        bm.PauseTiming();
        editor->setText(QString());
        QApplication::processEvents();
        bm.ResumeTiming();
        pasteInto(editor);
    }
    if (editor->text().size() < p.list.size())
        bm.SkipWithError("the paste was not taken whole");
}

void BM_PasteList(benchmark::State& bm)
{
    paste(bm, pages().list);
}
BENCHMARK(BM_PasteList)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(repetitions);

void BM_PasteColumn(benchmark::State& bm)
{
    paste(bm, pages().column);
}
BENCHMARK(BM_PasteColumn)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(repetitions);

// Btn_LoadFilterClick of the file that holds the list, over the start-up conditions.
void BM_Load(benchmark::State& bm)
{
    Pages& p = pages();
    if (!p.ok) {
        bm.SkipWithError("the pages were not made");
        return;
    }
    BetFilterPage* page = p.pages[bm.range(0)];
    for (auto _ : bm) {
        bm.PauseTiming();
        p.dialogs.fileName = p.empty;
        page->Btn_LoadFilterClick();
        QApplication::processEvents();
        p.dialogs.fileName = p.full;
        bm.ResumeTiming();
        page->Btn_LoadFilterClick();
        QApplication::processEvents();
    }
    if (p.editors[bm.range(0)]->text() != p.list)
        bm.SkipWithError("the list was not loaded whole");
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(repetitions);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { madePages.reset(); });
}
