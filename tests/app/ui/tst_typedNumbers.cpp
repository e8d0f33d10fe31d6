// Every number the user types, picks in an editable list or loads from a chosen file that sizes a loop, a list, a
// chart's page or a run's marks, as one table of field × value: each value is taken with the result its meaning
// gives (past the meaningful maximum: the maximum's result), or refused by name before any work. And every box of
// one number, as one table of box × typed keys through its window: it takes a key only while it holds a number of
// its range, says so of a key it does not take, and keeps what it took once left.
#include "analysis/groups/redHistoryGroups.h"
#include "analysis/groups/userAnalysisGroups.h"
#include "analysis/ui/LinkPage.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/filterEditors.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/betterComAreaSumEdit.h"
#include "core/DrawHistory.h"
#include "core/mainSettings.h"
#include "core/metrics.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"
#include "platform/IntegerText.h"
#include "platform/TypedText.h"
#include "platform/ui/LongLineEdit.h"
#include "schemes/batch/batchFilterRun.h"
#include "schemes/ui/ComAreaFilter.h"
#include "stats/detail/integerSeries.h"
#include "stats/ui/DetailInteger.h"
#include "stats/ui/detailCastList.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <limits>

namespace typedNumbers {

// What a field made of a typed text: the result of the work it sized, or the refusal it named.
struct Outcome
{
    bool taken = false;
    QString text; // the result when taken, the message when refused
};

// Forty draws: red k + (i mod 28) .. for draw i, so that every count and span below means something.
const DrawHistoryData& history()
{
    static const DrawHistoryData h = [] {
        std::vector<DrawRecord> draws;
        for (int i = 0; i < 40; ++i) {
            const int base = i % 28;
            draws.push_back({2020001 + i, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, i % 16 + 1});
        }
        return DrawHistoryData::build(draws);
    }();
    return h;
}

Outcome sumListHigh(const QString& typed)
{
    const SumListResult r = sumListText(QStringLiteral("180"), typed, 183, {});
    return {r.ok, r.ok ? r.text : r.error};
}

Outcome sumListLow(const QString& typed)
{
    const SumListResult r = sumListText(typed, QStringLiteral("3"), 183, {});
    return {r.ok, r.ok ? r.text : r.error};
}

struct QuietRun : BatchRunHost
{
    void showStatus(const QString&) override {}
    void processEvents() override {}
    void showTimeOut(const QString&) override {}
};

// 容错 2 → typed over five conditions "holds red k", checked against the forty draws.
Outcome batchToleranceMax(const QString& typed)
{
    std::vector<BatchCondition> conditions;
    for (int k = 1; k <= 5; ++k)
        conditions.push_back({QString::number(k * 5), QStringLiteral("1")});
    const BatchRunSettings settings{conditions, true, QStringLiteral("2"), typed};
    const QString refusal = batchToleranceRefusal(settings, true);
    if (!refusal.isEmpty())
        return {false, refusal};
    QuietRun host;
    return {true, runBatchCheck(drawsAsBets(history()), settings, host).message()};
}

Outcome hotCold(int edit, const QString& typed)
{
    std::array<QString, 3> texts{HotColdEditDefaults[0], HotColdEditDefaults[1], HotColdEditDefaults[2]};
    texts[std::size_t(edit)] = typed;
    if (const std::optional<HotColdRefusal> refused = RefusedHotColdEdit(texts[0], texts[1], texts[2]))
        return {false, refused->message};
    std::array<int, 34> classes{};
    ClassifyHotWarmCold(history(), history().DrawHistory.back()[0] + 1, texts[0].toInt(), texts[1].toInt(),
                        texts[2].toInt(), classes);
    return {true, HotColdNextDrawText(classes)};
}

Outcome frequencyDraws(const QString& typed)
{
    const std::optional<int> n = FrequencyDrawCount(typed);
    if (!n)
        return {false, FrequencyDrawsMessage};
    std::array<int, 34> order{};
    SortRedByFrequency(history(), history().DrawHistory.back()[0] + 1, *n, order);
    QStringList numbers;
    for (int place = 1; place <= 33; ++place)
        numbers << QString::number(order[std::size_t(place)]);
    return {true, numbers.join(u' ')};
}

// The bars of 12 values with the typed page size: what the chart shows after the draw and its trackbar action.
Outcome barsPerPage(const QString& typed)
{
    const int bars = 12;
    const int pageSize = BarPageSize(typed);
    TrackRange track;
    const AxisWindow window =
        BarTrackAfterDraw(bars, pageSize, track) ? BarWindow(bars, pageSize, track.position) : BarWindow(bars, 0, 1);
    return {true, QStringLiteral("%1 … %2%3").arg(window.min).arg(window.max).arg(window.scrollVisible ? " ↔" : "")};
}

// The curve of 50 points with the typed page size, after a change of the page size.
Outcome curvePointsPerPage(const QString& typed)
{
    const int points = 50;
    int pageSize = 0;
    if (!parseInteger(typed, pageSize))
        pageSize = 0;
    const TrackRange track = CurvePageSizeTrack(points, pageSize);
    const AxisWindow window = CurveWindow(points, CurvePageSize(typed), track.position);
    return {true, QStringLiteral("%1 … %2%3").arg(window.min).arg(window.max).arg(window.scrollVisible ? " ↔" : "")};
}

// The zones of the values 1 … 20 cut into the typed number of zones.
Outcome zoneCount(const QString& typed)
{
    std::vector<int> values;
    for (int v = 1; v <= 20; ++v)
        values.push_back(v);
    const int parameter = TransformParameter(TransformZone, typed);
    QStringList zones;
    for (int z : TransformValues(values, TransformZone, parameter, {}))
        zones << QString::number(z);
    return {true, zones.join(u' ')};
}

struct Field
{
    const char* name;
    QString maximum; // the meaningful maximum: what the field's meaning takes at most
    std::function<Outcome(const QString&)> read;
};

const std::vector<Field>& fields()
{
    static const std::vector<Field> list = {
        {"出号和值上限", QStringLiteral("183"), sumListHigh},
        {"出号和值下限", QStringLiteral("183"), sumListLow},
        {"容错设置的最大值", QStringLiteral("5"), batchToleranceMax},
        // A span longer than the history counts every draw: the history's length is the longest that means something.
        {"冷热分析中热号的期数", QStringLiteral("40"), [](const QString& t) { return hotCold(0, t); }},
        {"冷热分析中热号出现的次数", QStringLiteral("240"), [](const QString& t) { return hotCold(1, t); }},
        {"冷热分析中冷号的期数", QStringLiteral("40"), [](const QString& t) { return hotCold(2, t); }},
        {"频次分布的期数", QStringLiteral("40"), frequencyDraws},
        {"详细分析的个数", QStringLiteral("12"), barsPerPage},
        {"详细分析的期数", QStringLiteral("50"), curvePointsPerPage},
        {"详细分析的区间", QStringLiteral("20"), zoneCount},
    };
    return list;
}

const Field& field(const QString& name)
{
    for (const Field& f : fields()) {
        if (QString::fromUtf8(f.name) == name)
            return f;
    }
    qFatal("no such field");
}

// What a row expects: the maximum's result, a result of its own (taken), or this refusal.
enum class Expect { AsMaximum, Taken, Refused };

constexpr qint64 IntegerMost = std::numeric_limits<qint32>::max();
constexpr qint64 IntegerLeast = std::numeric_limits<qint32>::min();

// A box of one number, as a window shows it: its field, its range, and where it says what it did not take (no
// status line: a notice box).
struct NumberBox
{
    const char* name;
    QString field;
    qint64 least;
    qint64 most;
    bool statusLine = true;
    // The key filter of the tab's digit editors drops every key but a digit before the box sees it, without a word.
    bool digitKeys = false;
};

// The sum list's editor over the group 1 2 3: its bounds run from 0 to the group's largest sum.
constexpr qint64 SumOfOneTwoThree = 6;

const std::vector<NumberBox>& numberBoxes()
{
    static const std::vector<NumberBox> boxes = {
        {"ed_link", QStringLiteral("号码关联的条件关联一的值"), 0, IntegerMost},
        {"ed_link2", QStringLiteral("号码关联的条件关联二的值"), 0, IntegerMost},
        {"ED_analysis_hot1", MainSettings::HotSpanField, 0, IntegerMost, true, true},
        {"ED_analysis_hot2", MainSettings::HotMinField, 0, IntegerMost, true, true},
        {"ED_analysis_hot3", MainSettings::ColdSpanField, 0, IntegerMost, true, true},
        {"ed_analysis_frq", MainSettings::FrequencyDrawsField, 0, IntegerMost, true, true},
        {"投注列表详细分析 ED_analysis_hot1", MainSettings::HotSpanField, 0, IntegerMost},
        {"投注列表详细分析 ED_analysis_hot2", MainSettings::HotMinField, 0, IntegerMost},
        {"投注列表详细分析 ED_analysis_hot3", MainSettings::ColdSpanField, 0, IntegerMost},
        {"CB_QS1", QStringLiteral("走势曲线图的期数"), 0, IntegerMost},
        {"CB_QS2", QStringLiteral("下期走势曲线的期数"), 0, IntegerMost},
        {"CB_QS3", QStringLiteral("次数柱形图的个数"), 0, IntegerMost},
        {"CB_QS4", QStringLiteral("下期次数统计的个数"), 0, IntegerMost},
        {"CB_lx1", QStringLiteral("走势曲线图的连续"), IntegerLeast, IntegerMost},
        {"CB_LX2", QStringLiteral("下期走势曲线的连续"), IntegerLeast, IntegerMost},
        {"CB_DX1", QStringLiteral("走势曲线图的大小"), IntegerLeast, IntegerMost},
        {"CB_DX2", QStringLiteral("下期走势曲线的大小"), IntegerLeast, IntegerMost},
        {"CB_YS1", QStringLiteral("走势曲线图的余数"), IntegerLeast, IntegerMost},
        {"CB_YS2", QStringLiteral("下期走势曲线的余数"), IntegerLeast, IntegerMost},
        {"CB_QJ1", QStringLiteral("走势曲线图的区间"), 1, IntegerMost},
        {"CB_QJ2", QStringLiteral("下期走势曲线的区间"), 1, IntegerMost},
        {"CB_1", ConditionTexts::SumListLowField, 0, SumOfOneTwoThree, false},
        {"CB_2", ConditionTexts::SumListHighField, 0, SumOfOneTwoThree, false},
        {"ed_minCanError", BatchFilterFields::ToleranceMin, 0, IntegerMost},
        {"ED_MaxCanerror", BatchFilterFields::ToleranceMax, 0, IntegerMost},
    };
    return boxes;
}

template <typename T> T* openedWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
            return found;
    }
    return nullptr;
}

} // namespace typedNumbers

Q_DECLARE_METATYPE(typedNumbers::Expect)

class tst_typedNumbers : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldTakesItsRange_data();
    void everyFieldTakesItsRange();

    void initTestCase();
    void cleanup();
    void everyNumberBoxTakesOnlyItsRange_data();
    void everyNumberBoxTakesOnlyItsRange();

private:
    // The box in its window, opened as the user opens it and enabled; its status line's text, null without one.
    QWidget* openBox(const QString& name);
    PanelStatusBar* panelsOf(const QString& name) const;
    QString statusOf(const QString& name) const;
    void setStatus(const QString& name, const QString& text);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    QList<QPointer<QWidget>> m_opened;
    QPointer<QWidget> m_window; // the window of the box opened last
};

void tst_typedNumbers::everyFieldTakesItsRange_data()
{
    using namespace typedNumbers;
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("refusal"); // for a refused value
    const auto row = [](const char* f, const QString& typed, Expect expect, const QString& refusal = {}) {
        QTest::addRow("%s %s", f, typed.isEmpty() ? "(empty)" : qPrintable(typed))
            << QString::fromUtf8(f) << typed << expect << refusal;
    };
    const auto tenTimes = [](const char* f) {
        return QString::number(field(QString::fromUtf8(f)).maximum.toInt() * 10);
    };
    const QStringList huge{QStringLiteral("99999999"), QStringLiteral("2147483647")};

    for (const char* f : {"出号和值上限", "出号和值下限"}) {
        row(f, QStringLiteral("183"), Expect::Taken);
        for (const QString& v : QStringList{tenTimes(f)} + huge + QStringList{"2147483648", "-1", ""})
            row(f, v, Expect::Refused, integerWithinRefusal(QString::fromUtf8(f), v, 0, 183));
    }

    // Any maximum at or past the number of conditions counts as that number; either bound may be the larger.
    for (const QString& v : QStringList{tenTimes("容错设置的最大值")} + huge)
        row("容错设置的最大值", v, Expect::AsMaximum);
    row("容错设置的最大值", QStringLiteral("-1"), Expect::Taken);
    row("容错设置的最大值", QStringLiteral("2147483648"), Expect::Refused,
        BatchTexts::CheckOutOfRange.arg(QStringLiteral("容错设置的最大值"), QStringLiteral("2147483648")));
    row("容错设置的最大值", QString(), Expect::Refused,
        BatchTexts::CheckNotAnInteger.arg(QStringLiteral("容错设置的最大值"), QString()));

    // A span past the history gives what the whole history gives, a count past six a draw what that count gives.
    const std::array<QString, 3> emptyMessages{HotSpanEmptyMessage, HotMinEmptyMessage, ColdSpanEmptyMessage};
    const char* hotFields[] = {"冷热分析中热号的期数", "冷热分析中热号出现的次数", "冷热分析中冷号的期数"};
    for (int i = 0; i < 3; ++i) {
        for (const QString& v : QStringList{tenTimes(hotFields[i])} + huge)
            row(hotFields[i], v, Expect::AsMaximum);
        for (const QString& v : {QStringLiteral("2147483648"), QStringLiteral("-1")})
            row(hotFields[i], v, Expect::Refused,
                integerWithinRefusal(QString::fromUtf8(hotFields[i]), v, 0, std::numeric_limits<int>::max()));
        row(hotFields[i], QString(), Expect::Refused, emptyMessages[std::size_t(i)]);
    }

    for (const QString& v : QStringList{tenTimes("频次分布的期数")} + huge)
        row("频次分布的期数", v, Expect::AsMaximum);
    for (const QString& v : {QStringLiteral("2147483648"), QStringLiteral("-1"), QString()})
        row("频次分布的期数", v, Expect::Refused, FrequencyDrawsMessage);

    // A page as wide as every bar or point shows them all, as does a page of none or fewer; a text that is no
    // number is drawn with the box's fallback (15 bars), which the box shows once it is left.
    for (const QString& v : QStringList{tenTimes("详细分析的个数")} + huge + QStringList{"2147483648", "-1", ""})
        row("详细分析的个数", v, Expect::AsMaximum);
    for (const QString& v : QStringList{tenTimes("详细分析的期数")} + huge + QStringList{"-1"})
        row("详细分析的期数", v, Expect::AsMaximum);
    // The page-size change reads a text that is no number as 0, its trackbar action as 30 points.
    for (const QString& v : {QStringLiteral("2147483648"), QString()})
        row("详细分析的期数", v, Expect::Taken);
    // More zones than values: the first zones are empty, the values in the last ones.
    for (const QString& v : QStringList{tenTimes("详细分析的区间")} + huge + QStringList{"2147483648", "-1", ""})
        row("详细分析的区间", v, Expect::Taken);
}

void tst_typedNumbers::everyFieldTakesItsRange()
{
    using namespace typedNumbers;
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Expect, expect);
    QFETCH(QString, refusal);
    const Field& f = typedNumbers::field(field);
    const Outcome maximum = f.read(f.maximum);
    QVERIFY(maximum.taken);
    const Outcome outcome = f.read(typed);
    switch (expect) {
    case Expect::AsMaximum:
        QVERIFY2(outcome.taken, qPrintable(outcome.text));
        QCOMPARE(outcome.text, maximum.text);
        break;
    case Expect::Taken:
        QVERIFY2(outcome.taken, qPrintable(outcome.text));
        break;
    case Expect::Refused:
        QVERIFY(!outcome.taken);
        QCOMPARE(outcome.text, refusal);
        break;
    }
}

void tst_typedNumbers::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_typedNumbers::cleanup()
{
    for (const QPointer<QWidget>& window : std::as_const(m_opened))
        delete window.data();
    m_opened.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* tst_typedNumbers::openBox(const QString& name)
{
    using namespace typedNumbers;
    QWidget* box = nullptr;
    m_window = m_frm.get();
    if (name.startsWith(u"ed_link")) {
        page<LinkPage>(m_frm.get())->buildAllContent();
        box = control<QLineEdit>(m_frm.get(), name);
    } else if (name.startsWith(u"ED_analysis_hot") || name == u"ed_analysis_frq") {
        page<NumberAnalysisPage>(m_frm.get())->buildAllContent();
        box = control<QLineEdit>(m_frm.get(), name);
    } else if (name.startsWith(u"投注列表详细分析")) {
        page<BetFilterPage>(m_frm.get())->setBetList(makeBets(3));
        control<QAction>(m_frm.get(), QStringLiteral("detailAnalysis"))->trigger();
        m_window = openedWindow<TdetailCastListFrm>();
        box = m_window ? control<QLineEdit>(m_window, name.section(u' ', 1)) : nullptr;
    } else if (name.startsWith(u"CB_QS") || name.startsWith(u"CB_lx") || name.startsWith(u"CB_LX") ||
               name.startsWith(u"CB_DX") || name.startsWith(u"CB_YS") || name.startsWith(u"CB_QJ")) {
        DetailIntegerSource source;
        for (int i = 0; i < 50; ++i) {
            source.series.Periods.push_back(2020001 + i);
            source.series.Values.push_back(i % 7);
        }
        source.startText = QStringLiteral("3");
        m_window = TDetailIntegerFrm::Open(nullptr, m_dialogs, m_dir->path(), m_frm->state().historySnapshot(), source);
        box = control<QComboBox>(m_window, name);
    } else if (name == u"CB_1" || name == u"CB_2") {
        BetFilterPage* bets = page<BetFilterPage>(m_frm.get());
        bets->buildAllContent();
        control<QCheckBox>(m_frm.get(), QStringLiteral("ck_Filter_betterComArea"))->setChecked(true);
        control<QCheckBox>(m_frm.get(), QStringLiteral("ck_Filter_betterComArea1"))->setChecked(true);
        control<LongLineEdit>(m_frm.get(), QStringLiteral("ED_Filter_betterComArea1"))
            ->setText(QStringLiteral("1 2 3"));
        control<QAbstractButton>(m_frm.get(), QStringLiteral("SB_Filter_betterComArea"))->click();
        m_window = m_frm->findChild<TbetterComAreaSumEditFrm*>();
        box = m_window ? control<QComboBox>(m_window, name) : nullptr;
    } else {
        page<BetFilterPage>(m_frm.get())->setBetList(makeBets(3));
        control<QAction>(m_frm.get(), QStringLiteral("PopM_ComArea"))->trigger();
        m_window = m_frm->findChild<TComAreaFilterFrm*>();
        box = m_window ? control<QLineEdit>(m_window, name) : nullptr;
    }
    if (m_window != m_frm.get())
        m_opened << m_window;
    // Typed as into a box the user reached: its line and window enabled.
    for (QWidget* w = box; w; w = w->parentWidget())
        w->setEnabled(true);
    return box;
}

PanelStatusBar* tst_typedNumbers::panelsOf(const QString& name) const
{
    if (name.startsWith(u"投注列表详细分析"))
        return control<PanelStatusBar>(m_window, QStringLiteral("stat_1"));
    if (qobject_cast<TComAreaFilterFrm*>(m_window.data()))
        return control<PanelStatusBar>(m_window, QStringLiteral("StatusBar1"));
    return nullptr;
}

QString tst_typedNumbers::statusOf(const QString& name) const
{
    if (PanelStatusBar* panels = panelsOf(name))
        return panels->panelText(0);
    if (auto* detail = qobject_cast<TDetailIntegerFrm*>(m_window.data()))
        return detail->statusText(0);
    return m_frm->statusText();
}

void tst_typedNumbers::setStatus(const QString& name, const QString& text)
{
    if (PanelStatusBar* panels = panelsOf(name))
        panels->setPanelText(0, text);
    else if (auto* detail = qobject_cast<TDetailIntegerFrm*>(m_window.data()))
        detail->setStatusText(0, text);
    else
        m_frm->setStatusText(text);
}

void tst_typedNumbers::everyNumberBoxTakesOnlyItsRange_data()
{
    using namespace typedNumbers;
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");    // what the box holds after the keys
    QTest::addColumn<QString>("refused"); // what the box would have held at the key it did not take; none: all taken
    for (const NumberBox& b : numberBoxes()) {
        const auto row = [&](const char* what, const QString& typed, const QString& held, const QString& refused) {
            QTest::addRow("%s, %s", b.name, what) << QString::fromUtf8(b.name) << typed << held << refused;
        };
        // Forty digits, as 1 and zeros: the box holds the longest such number of its range.
        QString held = QStringLiteral("1");
        while ((held + u'0').toLongLong() <= b.most)
            held += u'0';
        row("forty digits", u'1' + QString(39, u'0'), held, held + u'0');
        const QString most = QString::number(b.most);
        row("its most", most, most, QString());
        row("one past its most", QString::number(b.most + 1), most.chopped(1), QString::number(b.most + 1));
        if (b.least < 0)
            row("a minus sign", QStringLiteral("-5"), QStringLiteral("-5"), QString());
        else
            row("a minus sign", QStringLiteral("-5"), QStringLiteral("5"),
                b.digitKeys ? QString() : QStringLiteral("-"));
    }
}

// Typed key by key, a box of one number takes a key only while it then holds a number of its range (or its
// beginning), says of the first key it does not take that it would not hold a number of its range, and keeps what
// it took once left, where a box whose text is no number would show its fallback.
void tst_typedNumbers::everyNumberBoxTakesOnlyItsRange()
{
    using namespace typedNumbers;
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, held);
    QFETCH(QString, refused);
    const NumberBox* shown = nullptr;
    for (const NumberBox& b : numberBoxes()) {
        if (QString::fromUtf8(b.name) == box)
            shown = &b;
    }
    QVERIFY(shown);
    QWidget* editor = openBox(box);
    QVERIFY(editor);
    auto* combo = qobject_cast<QComboBox*>(editor);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
    QVERIFY(line);
    line->clear();
    editor->setFocus();
    m_dialogs.clear();
    setStatus(box, QString());
    // What the status line said after each key: a key taken may give it back to what the window shows.
    QStringList said;
    for (const QChar key : typed) {
        QTest::keyClick(editor, key.toLatin1());
        if (const QString status = statusOf(box); !status.isEmpty() && (said.isEmpty() || said.last() != status))
            said << status;
    }
    QCOMPARE(line->text(), held);
    const QStringList notices =
        refused.isEmpty()
            ? QStringList()
            : QStringList{TypedText::numberNotTakenMessage(shown->field, {shown->least, shown->most}, refused)};
    QCOMPARE(m_dialogs.messageTexts(), shown->statusLine ? QStringList() : notices);
    if (shown->statusLine)
        QCOMPARE(said, notices);
    emit line->editingFinished();
    QCOMPARE(line->text(), held);
}

TAVRIN_TEST_MAIN(tst_typedNumbers)
#include "tst_typedNumbers.moc"
