// Every number the user types, picks in an editable list or loads from a chosen file that sizes a loop, a list, a
// chart's page or a run's marks, as one table of field × value: each value is taken with the result its meaning
// gives (past the meaningful maximum: the maximum's result), or refused by name before any work.
#include "analysis/groups/redHistoryGroups.h"
#include "analysis/groups/userAnalysisGroups.h"
#include "betting/filter/filterEditors.h"
#include "core/DrawHistory.h"
#include "core/metrics.h"
#include "platform/IntegerText.h"
#include "schemes/batch/batchFilterRun.h"
#include "stats/detail/integerSeries.h"
#include "tests/support/TestMain.h"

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

} // namespace typedNumbers

Q_DECLARE_METATYPE(typedNumbers::Expect)

class tst_typedNumbers : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldTakesItsRange_data();
    void everyFieldTakesItsRange();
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

TAVRIN_TEST_MAIN(tst_typedNumbers)
#include "tst_typedNumbers.moc"
