// The plain editors of the program's files (the scheme managers' names and zones, the batch window's 号码, 个数 and
// 容错, 遗漏值, 开奖号码导入/导出's memo), one of each kind under its typed-text rule, in one shown window, each with
// a text at its field's limit (Arg 1 = 1) against the same editor with a short text (Arg 1 = 0):
//   BM_Paste  Ctrl+V, as the clipboard of another program gives it (UTF-8 bytes): with the text at its limit, the
//             list of all 1,000,000 patterns of six remainders by 10 (6,999,999 bytes), which enters nothing (the
//             editor is full); with the short text, "07";
//   BM_Key    a digit typed at the end (past the limit: refused with the note) and the repaint;
//   BM_Idle   the process's processor time over 2 s with the editor focused (counter cpu_percent).
// Arg 0, the kind: 0 a name (line edit), 1 a name (editable list), 2 a group of reds, 3 a list of counts, 4 a whole
// number, 5 the memo of draws (1,000,000 bytes of exported lines at its limit).
// Goals: a key within 50 ms, a paste within 1 s, idle no more than the cursor's blink. Before the limits each line
// edit took the whole list: 15-18 s a paste and 13-17 s a key after it on a real screen, a core while idle; the
// memo took the list pasted over one of its length in 14-16 s here. Now (8 cores under a load of 12-13), at the
// limit against short: a paste 107-142 ms against 0.06-0.15 ms (reading the list off the clipboard and counting
// its bytes; nothing enters), a key 0.05-0.12 ms against 0.06-0.14 ms, the memo's 5.7 ms against 0.06 ms, idle
// 0.19-0.31 % of a core against 0.17-0.34 % (the cursor's blink).
#include "bench/spread.h"
#include "bench/timing.h"
#include "bench/widgetBench.h"
#include "platform/FieldLimits.h"
#include "platform/TypedText.h"
#include "platform/ui/TextEntryGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

constexpr int Kinds = 6;
const std::array<const char*, Kinds> KindNames = {"name", "name list", "reds", "counts", "whole number", "memo"};

// The patterns of six remainders by 10, 000000 on, blank-separated.
QString patterns(int count)
{
    QString list;
    list.reserve(qsizetype(count) * 7);
    QChar pattern[6];
    for (int k = 0; k < count; ++k) {
        int v = k;
        for (int d = 5; d >= 0; --d, v /= 10)
            pattern[d] = QChar(u'0' + v % 10);
        if (k > 0)
            list += u' ';
        list.append(pattern, 6);
    }
    return list;
}

void sendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

struct Editors
{
    FileDialogs dialogs;
    QWidget window;
    QString list = patterns(1000000);
    std::array<QWidget*, Kinds> editors = {};
    std::array<QString, Kinds> full; // a text at each one's limit
    bool ok = false;

    Editors()
    {
        auto* layout = new QVBoxLayout(&window);
        const auto line = [&](const TypedText::Rule& rule) {
            auto* edit = new QLineEdit(&window);
            edit->setFixedWidth(280);
            layout->addWidget(edit);
            TextEntryGuard::guard(edit, QStringLiteral("字段"), rule, dialogs);
            return edit;
        };
        editors[0] = line(FieldLimits::name());
        auto* box = new QComboBox(&window);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(120);
        box->addItems({QStringLiteral("五行分析"), QStringLiteral("方案")});
        layout->addWidget(box);
        TextEntryGuard::guard(box, QStringLiteral("字段"), FieldLimits::name(), dialogs);
        editors[1] = box;
        editors[2] = line(FieldLimits::redList());
        editors[3] = line(FieldLimits::countList());
        editors[4] = line(FieldLimits::integer());
        auto* memo = new QPlainTextEdit(&window);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setFixedSize(260, 320);
        layout->addWidget(memo);
        TextEntryGuard::guard(memo, QStringLiteral("字段"), FieldLimits::drawLines(), dialogs);
        editors[5] = memo;

        const QString name = QStringLiteral("一二三四五六七八九十");
        QStringList reds;
        for (int n = 1; n <= 33; ++n)
            reds << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString draw = QStringLiteral("2004088:02-10-19-22-24-32-14\n");
        const QString draws = draw.repeated(FieldLimits::DrawLinesBytes / draw.size()) +
                              draw.first(FieldLimits::DrawLinesBytes % draw.size());
        full = {name,
                name,
                reds.join(QStringLiteral("、")),
                QStringLiteral("00、01、02、03、04、05、06"),
                QStringLiteral("2147483647"),
                draws};
        window.resize(400, 700);
        window.show();
        window.activateWindow();
        settle();
        ok = true;
        for (int k = 0; k < Kinds; ++k)
            ok = ok && TypedText::gbkBytes(full[size_t(k)]) == rule(k).maxBytes;
    }

    const TypedText::Rule& rule(int k) const { return TextEntryGuard::of(editors[size_t(k)])->rule(); }

    QString text(int k) const
    {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editors[size_t(k)]))
            return memo->toPlainText();
        if (auto* box = qobject_cast<QComboBox*>(editors[size_t(k)]))
            return box->currentText();
        return static_cast<QLineEdit*>(editors[size_t(k)])->text();
    }

    // The editor focused with its text, the cursor at the end, nothing pending.
    QWidget* focused(int k, bool atLimit)
    {
        QWidget* editor = editors[size_t(k)];
        const QString& text = atLimit ? full[size_t(k)] : QStringLiteral("01");
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
            memo->setPlainText(text);
            memo->moveCursor(QTextCursor::End);
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setEditText(text);
            box->lineEdit()->end(false);
        } else {
            static_cast<QLineEdit*>(editor)->setText(text);
            static_cast<QLineEdit*>(editor)->end(false);
        }
        editor->setFocus();
        settle();
        return editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()) ? editor : nullptr;
    }
};

std::unique_ptr<Editors> madeEditors;

QWidget* focusedEditor(benchmark::State& bm, Editors*& e)
{
    if (!madeEditors)
        madeEditors = std::make_unique<Editors>();
    e = madeEditors.get();
    if (!e->ok) {
        bm.SkipWithError("the editors were not made");
        return nullptr;
    }
    bm.SetLabel(std::string(KindNames[size_t(bm.range(0))]) + (bm.range(1) ? ", at its limit" : ", short"));
    QWidget* editor = e->focused(int(bm.range(0)), bm.range(1) != 0);
    if (!editor)
        bm.SkipWithError("no focused editor");
    return editor;
}

void kindsAndTexts(benchmark::internal::Benchmark* b)
{
    for (int k = 0; k < Kinds; ++k) {
        b->Args({k, 1});
        b->Args({k, 0});
    }
}

void BM_Paste(benchmark::State& bm)
{
    const int k = int(bm.range(0));
    const bool atLimit = bm.range(1) != 0;
    Editors* e = nullptr;
    QWidget* editor = focusedEditor(bm, e);
    if (!editor)
        return;
    const QString pasted = atLimit ? e->list : QStringLiteral("07");
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), pasted.toUtf8());
    QGuiApplication::clipboard()->setMimeData(mime);
    for (auto _ : bm) {
        bm.PauseTiming();
        e->focused(k, atLimit);
        bm.ResumeTiming();
        sendKey(editor, Qt::Key_V, Qt::ControlModifier);
        settle();
    }
    // An editor at its limit keeps its text, a short one takes "07".
    const QString expected = atLimit ? e->full[size_t(k)] : QStringLiteral("0107");
    if (e->text(k) != expected)
        bm.SkipWithError("the paste was not taken by the rule");
    QGuiApplication::clipboard()->clear();
}
BENCHMARK(BM_Paste)->Apply(kindsAndTexts)->Iterations(3)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 3);
});

void BM_Key(benchmark::State& bm)
{
    const int k = int(bm.range(0));
    Editors* e = nullptr;
    QWidget* editor = focusedEditor(bm, e);
    if (!editor)
        return;
    const QString before = e->text(k);
    for (auto _ : bm) {
        sendKey(editor, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        settle();
        bm.PauseTiming();
        if (e->text(k) != before)
            sendKey(editor, Qt::Key_Backspace);
        settle();
        bm.ResumeTiming();
    }
    if (e->text(k) != before)
        bm.SkipWithError("the text changed");
}
BENCHMARK(BM_Key)->Apply(kindsAndTexts)->Iterations(10)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    withSpread(b, 3);
});

void BM_Idle(benchmark::State& bm)
{
    Editors* e = nullptr;
    QWidget* editor = focusedEditor(bm, e);
    if (!editor)
        return;
    double percent = 0;
    for (auto _ : bm)
        percent = idleProcessorPercent();
    bm.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_Idle)->Apply(kindsAndTexts)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { madeEditors.reset(); });
}
