#include "betting/filter/filterTexts.h"
#include "core/EvaluationBudget.h"
#include "core/metrics.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"
#include "tests/support/makeBet.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

ExpressionTokens randomTokens(QRandomGenerator& random, bool withAC)
{
    ExpressionTokens t;
    t.nextPeriod = 2026000 + random.bounded(200);
    std::vector<int> pool(33);
    for (int i = 0; i < 33; ++i)
        pool[size_t(i)] = i + 1;
    std::array<int, 6> reds{};
    for (int k = 0; k < 6; ++k) {
        const int pick = random.bounded(33 - k);
        reds[size_t(k)] = pool[size_t(pick)];
        pool.erase(pool.begin() + pick);
    }
    std::sort(reds.begin(), reds.end());
    for (int k = 0; k < 6; ++k) {
        t.reds[size_t(k)] = reds[size_t(k)];
        t.redOmission[size_t(k)] = random.bounded(40);
    }
    t.blue = random.bounded(1, 17);
    t.blueOmission = random.bounded(60);
    if (withAC)
        t.ac = random.bounded(11);
    return t;
}

// Tokens as other callers than the bet list hand them: a token may be below 0 (a sign in the text), and the
// reds and the blue may be written as plain decimals.
ExpressionTokens unusualTokens(QRandomGenerator& random, bool withAC)
{
    ExpressionTokens t = randomTokens(random, withAC);
    t.twoDigitNumbers = random.bounded(2) == 0;
    const int negative = random.bounded(CompiledExpressionEvaluator::SlotCount + 4);
    if (negative < CompiledExpressionEvaluator::SlotCount && (negative != CompiledExpressionEvaluator::AC || withAC)) {
        const int value = -1 - random.bounded(20);
        if (negative == CompiledExpressionEvaluator::Period)
            t.nextPeriod = value;
        else if (negative < CompiledExpressionEvaluator::Blue)
            t.reds[size_t(negative - CompiledExpressionEvaluator::Red1)] = value;
        else if (negative == CompiledExpressionEvaluator::Blue)
            t.blue = value;
        else if (negative < CompiledExpressionEvaluator::BlueOmission)
            t.redOmission[size_t(negative - CompiledExpressionEvaluator::RedOmission1)] = value;
        else if (negative == CompiledExpressionEvaluator::BlueOmission)
            t.blueOmission = value;
        else
            t.ac = value;
    }
    return t;
}

// The tokens of a stored draw as the analysis tabs give them: plain decimals, the omissions before the draw.
ExpressionTokens drawTokens(const DrawHistoryData& history, int drawIndex, bool withAC)
{
    const DrawRecord& draw = history.DrawHistory[size_t(drawIndex)];
    const auto& omissions = history.OmissionTable[size_t(drawIndex)];
    ExpressionTokens t;
    t.twoDigitNumbers = false;
    t.nextPeriod = draw[0];
    for (int k = 0; k < 6; ++k) {
        t.reds[size_t(k)] = draw[size_t(k + 1)];
        t.redOmission[size_t(k)] = omissions[size_t(DrawHistoryData::redOmissionColumn(t.reds[size_t(k)]))];
    }
    t.blue = draw[7];
    t.blueOmission = omissions[size_t(DrawHistoryData::blueOmissionColumn(t.blue))];
    if (withAC)
        t.ac = ComputeAC(t.reds);
    return t;
}

class PassHost : public FilterRunHost
{
public:
    QList<FilterMessage> timeOuts;
    QList<FilterMessage> errors;
    void showStatus(const QString&) override {}
    void showTimeOut(const FilterMessage& message) override { timeOuts << message; }
    void showExpressionError(const FilterMessage& message) override { errors << message; }
};

QString shown(std::optional<int> value)
{
    return value ? QString::number(*value) : QStringLiteral("nothing");
}

} // namespace

Q_DECLARE_METATYPE(expr::Value)

class tst_CompiledExpressionEvaluator : public QObject
{
    Q_OBJECT

    void compareWithText(const QString& expression, bool compiledOnce,
                         ExpressionTokens (*makeTokens)(QRandomGenerator&, bool))
    {
        CompiledExpressionEvaluator evaluator;
        expr::MainEvaluator reference;
        evaluator.setExpression(expression);
        if (compiledOnce)
            QVERIFY(evaluator.compiledOnce());
        QRandomGenerator random(1234);
        const bool withAC = expression.contains(QLatin1String("<AC>"));
        for (int bet = 0; bet < 1000; ++bet) {
            const ExpressionTokens tokens = makeTokens(random, withAC);
            const QString text = substituteTokens(expression, tokens);
            const QString expected = reference.EvaluateExpression(text);
            const QString actual = evaluator.evaluate(tokens);
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3").arg(text, actual, expected)));
            const std::optional<int> rounded = evaluator.evaluateRounded(tokens);
            if (rounded != roundedExpressionResult(expected))
                QFAIL(qPrintable(QStringLiteral("%1: %2 read as %3").arg(text, expected, shown(rounded))));
            int value = 0;
            const bool number = evaluator.evaluateRoundedTo(tokens, value);
            if (number != rounded.has_value() || (number && value != *rounded))
                QFAIL(qPrintable(QStringLiteral("%1: %2 as a flag and a value").arg(text, shown(rounded))));
        }
    }

private slots:
    void equalsPerBetPath_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("compiledOnce");
        const QList<std::pair<const char*, bool>> corpus = {
            {"(①+②+③)%3", true},
            {"(①+②+③+④+⑤+⑥)/6+⑴*0.5", true},
            {"①+②*③-④/⑤", true},
            {"① DIV ② + ⑥ MOD ○", true},
            {"⑥-①", true},
            {"<T> MOD 7 + ★ * ③ - ⑵", true},
            {"<AC>*2+①", true},
            {"①^2 + ⑶^2", true},
            {"2^①", false},
            {"○^0.5", false},
            {"①^⑵", false},
            {"-①", false},
            {"1 - -②", false},
            {"① + -②", false},
            {"① MOD -②", false},
            {"NOT ①", true},
            {"(① AND ②) + (① OR ○) + (① XOR ⑥) + (① SHL 2) + (⑥ SHR 1)", true},
            {"(① > ②) + (① = ⑵) * 2 + (① <> ②) * 4 + (① >= ⑶) * 8 + (① <= ★) * 16", true},
            {"(①+②)/3 > 20", true},
            {"①%②%③", true},
            {"INC(5) + ①", true},
            {"INC(①) + ①", true},
            {"DEC(⑴) * ⑴", true},
            {"MAX()", true},
            {"MAX(①, ②, ⑥)", true},
            {"abc+①", true},
            {"abc := ①; RESULT := abc * 2", false},
            {"x := ①", false},
            {"\"①\" + ①", false},
            {"'①'", false},
            {"\"%\"", true},
            {"ExecScript(\"%0+1\", ①)", true},
            {"ExecScript(\"①+1\")", false},
            {"① / (② - ②)", true},
            {"① DIV (⑥ - ⑥)", true},
            {"SQRT(① - 40)", true},
            {"\"a\" + ①", true},
            {"①①", false},
            {"(①", false},
            {"", false},
            {"SQRT(①) + ABS(⑴ - ⑵) + ROUND(⑴ / 3)", true},
            {"1E+①", false},
            {"①E2", false},
            {"①.5", false},
            {"TRUE", true},
            {"NULL", true},
            {"UNASSIGNED", true},
            {"①;", false},
            {"IF ① > 16 THEN RESULT := 1 ELSE RESULT := 2", false},
            {"①*1.1", true},
            {"(①+②+③+④+⑤+⑥)/7", true},
            {"① * 10000000000 * ⑥", true},
            {"<T>", true},
            {"ArcTan(①) + Log2(⑥) + Log10(○)", true},
            {"[①]", false},
            {"0.1 + 0.2 + ① * 0", true},
            {"① / 3", true},
            {"① / 7 * 7", true},
            {"① * 0.1 + ② * 0.7", true},
            {"(① - 17) / 2", true},
            {"(① - ②) / 4 + ⑴ * 0.25", true},
            {"1E15 + ①", true},
            {"1E16 * ①", true},
            {"-0.5 * (① MOD 3)", true},
            {"2.5 + ① * 0", true},
            {"1.4999999999999998 + ① * 0", true},
            {"① * 1E300 * 1E10", true},
            {"① * 1E-300", true},
            {"2147483647 + ① / 2", true},
            {"-2147483647 - ① / 2", true},
            {"2147483646 + ① / 66", true},
            {"(① > ②) / 8 + (① = ①)", true},
            {"① > ②", true},
            {"① * 100000000", true},
            {"7 + ○()", false},
            {"①()", false},
            {"MAX(①(), 1)", false},
            {"<T> ()", false},
            {"①[1]", false},
            {"①.x", false},
            {"(①).x + 1", false},
        };
        for (const auto& [text, once] : corpus)
            QTest::newRow(text) << QString::fromUtf8(text) << once;
    }

    // Bet by bet, the compiled pass gives what substituting the tokens and evaluating the text gives, and the
    // value it hands the filter is what the filter reads from that text.
    void equalsPerBetPath()
    {
        QFETCH(QString, expression);
        QFETCH(bool, compiledOnce);
        compareWithText(expression, compiledOnce, randomTokens);
    }

    // The same with tokens below 0 and reds written as plain decimals: a negative token the expression holds
    // takes the text's path, one it does not hold changes nothing.
    void equalsPerBetPathForUnusualTokens_data() { equalsPerBetPath_data(); }
    void equalsPerBetPathForUnusualTokens()
    {
        QFETCH(QString, expression);
        QFETCH(bool, compiledOnce);
        compareWithText(expression, compiledOnce, unusualTokens);
    }

    void roundedValues_data()
    {
        QTest::addColumn<expr::Value>("value");
        using expr::Value;
        const double halves[] = {2.5,          -0.5,         -2.5,          0.5,          1.5, 99999999999999.5,
                                 2147483646.5, 2147483647.5, -2147483648.5, -2147483647.5};
        for (double d : halves)
            QTest::addRow("half %.17g", d) << Value::fromDouble(d);
        const double reals[] = {0.1 + 0.2,
                                1.0 / 3,
                                2.0 / 3,
                                5.0 / 7 * 7,
                                0.49999999999999994,
                                1.4999999999999998,
                                2.5000000000000004,
                                -2.4999999999999996,
                                2147483646.4999998,
                                2147483646.5000002,
                                2147483647.4999998,
                                2147483647.5000005,
                                -2147483648.4999998,
                                -2147483648.5000005,
                                2147483649.9,
                                -2147483650.1,
                                1e14 + 0.25,
                                1e15,
                                1e16,
                                1e20,
                                1e300,
                                -1e300,
                                1.5e-7,
                                1e-300,
                                5e-324,
                                -0.0,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
        for (double d : reals)
            QTest::addRow("real %.17g", d) << Value::fromDouble(d);
        for (float f : {2.5f, 0.1f, 1.4999999f, 16777217.0f, 3e38f})
            QTest::addRow("single %.9g", double(f)) << Value::fromSingle(f);
        for (int64_t scaled :
             {int64_t(25000), int64_t(35000), int64_t(-25000), int64_t(15001), int64_t(-5000), int64_t(10000),
              int64_t(21474836475000), int64_t(-21474836485000), std::numeric_limits<int64_t>::max()})
            QTest::addRow("currency %lld", static_cast<long long>(scaled)) << Value::fromCurrencyScaled(scaled);
        QTest::newRow("integer max") << Value::fromInt(INT32_MAX);
        QTest::newRow("integer min") << Value::fromInt(INT32_MIN);
        QTest::newRow("int64 beyond") << Value::fromInt64(int64_t(INT32_MAX) + 1);
        QTest::newRow("int64 far") << Value::fromInt64(9007199254740993);
        QTest::newRow("long word") << Value::fromLongWord(4294967295u);
        QTest::newRow("byte") << Value::fromByte(200);
        QTest::newRow("short int") << Value::fromShortInt(-7);
        QTest::newRow("boolean") << Value::fromBool(true);
        QTest::newRow("number string") << Value::fromBytes("12.5");
        QTest::newRow("other string") << Value::fromBytes("abc");
        QTest::newRow("date") << Value::fromDate(45000.5);
        QTest::newRow("empty") << Value();
        QTest::newRow("null") << Value::makeNull();
    }

    // Every value reads as what the filter makes of its result text.
    void roundedValues()
    {
        QFETCH(expr::Value, value);
        QString text;
        try {
            text = expr::ResultText(value);
        } catch (...) {
            text = QStringLiteral("Error!");
        }
        QCOMPARE(shown(roundedResultValue(value)), shown(roundedExpressionResult(text)));
    }

    void compileErrors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("compiles");
        QTest::newRow("sum") << "(①+②+③)%3" << true;
        QTest::newRow("run-time error") << "① / (② - ②)" << true;
        QTest::newRow("automatic variable") << "abc+①" << true;
        QTest::newRow("token in a string") << "\"①\" + ①" << true;
        QTest::newRow("exponent") << "2^①" << true;
        QTest::newRow("dangling operator") << "①+" << false;
        QTest::newRow("open bracket") << "(①" << false;
        QTest::newRow("two tokens") << "①①" << false;
        QTest::newRow("blank") << " " << false;
    }

    // The message comes from compiling the text with this bet's values.
    void compileErrors()
    {
        QFETCH(QString, expression);
        QFETCH(bool, compiles);
        CompiledExpressionEvaluator evaluator;
        evaluator.setExpression(expression);
        ExpressionTokens tokens;
        tokens.reds = {5, 12, 23, 24, 30, 33};
        tokens.blue = 7;
        const QString error = evaluator.compileError(tokens);
        QCOMPARE(error.isEmpty(), compiles);
        QVERIFY2(!error.contains(QLatin1String("ZZTK")), qPrintable(error));
        // Only the memory total refuses a text for every bet; a fault in it is an error of each.
        QVERIFY(!evaluator.compileRefused());
        if (!compiles)
            QCOMPARE(evaluator.evaluate(tokens), QStringLiteral("Error!"));
    }

    // The compile made once is bounded by one evaluation's limits, as the main entry's is: a text whose compile
    // would hold more than their memory total is refused there and takes the main entry, which refuses it too.
    void compileIsBoundedAsOnTheMainEntry()
    {
        CompiledExpressionEvaluator evaluator;
        // The indexes of a 4 MB text take far more than 64 MiB while it compiles.
        evaluator.setExpression("①+Length(\"" + QString(4 * 1024 * 1024, u'x') + "\")");
        QVERIFY(!evaluator.compiledOnce());
        // Known before any bet: a pass can end without compiling a bet's text.
        QVERIFY(evaluator.compileRefused());
        ExpressionTokens tokens;
        tokens.reds = {5, 12, 23, 24, 30, 33};
        tokens.blue = 7;
        QCOMPARE(evaluator.compileError(tokens), QStringLiteral("占用内存超出限制"));
        QCOMPARE(evaluator.evaluate(tokens), QString("Error!"));
        // The refusal holds for every bet of the pass, and a new text starts afresh.
        tokens.reds = {1, 2, 3, 4, 5, 6};
        QCOMPARE(evaluator.evaluate(tokens), QString("Error!"));
        QCOMPARE(evaluator.evaluateRounded(tokens), std::nullopt);
        QCOMPARE(evaluator.compileError(tokens), QStringLiteral("占用内存超出限制"));
        evaluator.setExpression("①+Length(\"xy\")");
        QVERIFY(!evaluator.compileRefused());
        QCOMPARE(evaluator.evaluate(tokens), QString("3"));
    }

    void newExpressionReplacesTheOld()
    {
        CompiledExpressionEvaluator evaluator;
        ExpressionTokens tokens;
        tokens.reds = {5, 12, 23, 24, 30, 33};
        tokens.blue = 7;
        evaluator.setExpression("①%3");
        QCOMPARE(evaluator.evaluate(tokens), QString("2"));
        evaluator.setExpression("①+");
        QCOMPARE(evaluator.evaluate(tokens), QString("Error!"));
        evaluator.setExpression("(①+②+③)%3");
        QCOMPARE(evaluator.evaluate(tokens), QString("1"));
    }

    // Scripts: statements, assignments and loops run on the form compiled once when no token is written, in a
    // string or date literal, under a sign or beside a comment; else on the substituted text. Once or not, every
    // bet gives what its substituted text gives, also when a bet before it failed, left its variables set or
    // set RESULT in another branch. Over the draws of a small history, then over random bets.
    void scriptsEqualPerBetPath_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("compiledOnce");
        QTest::addColumn<int>("bets"); // random bets after the draws
        const QList<std::tuple<const char*, bool, int>> scripts = {
            {"x := ①; RESULT := x * 2", true, 300},
            {"abc := ①; RESULT := abc * 2", true, 300},
            {"x := ①", true, 100},
            {"①;", true, 100},
            {"IF ① > 16 THEN RESULT := 1 ELSE RESULT := 2", true, 300},
            // RESULT set in one branch only: 0 in the others, whatever the bet before set.
            {"IF ① > 3 THEN RESULT := ① ELSE IF ② > 10 THEN RESULT := \"b\"", true, 300},
            // Read before written: every bet starts from the compile's values.
            {"RESULT := y + ①; y := ②", true, 300},
            {"x := x + ①; RESULT := x", true, 300},
            {"s := s + \"a\"; RESULT := Length(s) + ①", true, 100},
            {"FOR i := ① TO ⑥ DO t := t + i; RESULT := t", true, 300},
            {"i := 0; WHILE i * i < <T> MOD 1000 DO i := i + 1; RESULT := i + ○", true, 100},
            {"i := ⑥; REPEAT i := i - 1; UNTIL i < ①; RESULT := i * ★", true, 100},
            {"IF 0 THEN BEGIN x := 1; x := 2; END; RESULT := ①+②+<AC>", true, 100},
            // Errors in some bets only, also caught by the script.
            {"IF ① MOD 2 = 0 THEN x := ① DIV 0; RESULT := ①", true, 300},
            {"TRY x := ② DIV (① MOD 3); EXCEPT x := -1; END; RESULT := x", true, 300},
            {"s := \"\"; FOR i := 1 TO ① DO s := s + \"ab\"; RESULT := Length(s)", true, 100},
            {"INC(①); RESULT := ①", true, 100},
            {"RESULT := ① // \"②\"", true, 100},
            {"{\"} RESULT := ① + 0 {\"}", true, 100},
            {"RESULT := ① {\"}", false, 20},
            // Tokens the text's path has to answer.
            {"s := \"①\"; RESULT := s + ①", false, 100},
            {"{\"} s := \"①\"; RESULT := s", false, 100},
            {"d := '①'; RESULT := ①", false, 50},
            {"x := -①; RESULT := x", false, 50},
            {"x := 2^①; RESULT := x", false, 50},
            {"① := 1; RESULT := ①", false, 20},
            {"FOR ① := 1 TO 2 DO x := 1; RESULT := x", false, 20},
            {"x := ①; RESULT := x +", false, 20},
        };
        for (const auto& [text, once, bets] : scripts)
            QTest::newRow(text) << QString::fromUtf8(text) << once << bets;
    }

    void scriptsEqualPerBetPath()
    {
        QFETCH(QString, script);
        QFETCH(bool, compiledOnce);
        QFETCH(int, bets);
        CompiledExpressionEvaluator evaluator;
        expr::MainEvaluator reference;
        evaluator.setExpression(script);
        QCOMPARE(evaluator.compiledOnce(), compiledOnce);
        const bool withAC = script.contains(QLatin1String("<AC>"));
        std::vector<ExpressionTokens> all;
        for (int drawIndex = 0; drawIndex < fiveDraws().count(); ++drawIndex)
            all.push_back(drawTokens(fiveDraws(), drawIndex, withAC));
        QRandomGenerator random(4321);
        for (int bet = 0; bet < bets; ++bet)
            all.push_back(randomTokens(random, withAC));
        for (const ExpressionTokens& tokens : all) {
            const QString text = substituteTokens(script, tokens);
            const QString expected = reference.EvaluateExpression(text);
            const QString actual = evaluator.evaluate(tokens);
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3").arg(text, actual, expected)));
            int value = 0;
            const std::optional<int> rounded = roundedExpressionResult(expected);
            if (evaluator.evaluateRoundedTo(tokens, value) != rounded.has_value() || (rounded && value != *rounded))
                QFAIL(qPrintable(QStringLiteral("%1: %2 read otherwise").arg(text, expected)));
        }
    }

    // The filter's pass on the engine, by a clock that moves a millisecond at every look: a bet whose evaluation
    // alone runs longer than one may stops the pass as too slow (filtering again would stop there again); a pass
    // whose own time runs out first has timed out. Either way the pass removes nothing it did not finish, shows no
    // message of its own, and its end says that it reached neither bet.
    void slowExpressionStopsThePass_data()
    {
        QTest::addColumn<int>("passMs");
        QTest::addColumn<QString>("message");
        QTest::newRow("one evaluation's time")
            << 30000
            << "表达式计算每注耗时过长，表达式过滤已停止：共2注，已判断0注（保留0注，删除0注），2注未判断到。"
               "未判断到的投注已保留在列表中，请检查表达式是否正确！";
        QTest::newRow("the pass's end") << 100
                                        << "表达式过滤超时结束：共2注，已判断0注（保留0注，删除0注），2注未判断到。"
                                           "未判断到的投注已保留在列表中，可再过滤一次继续判断！";
    }
    void slowExpressionStopsThePass()
    {
        QFETCH(int, passMs);
        QFETCH(QString, message);
        FakeClock clock(std::chrono::milliseconds(1));
        EvaluationBudget budget(std::chrono::milliseconds(passMs), clock.now());
        CompiledExpressionEvaluator evaluator;
        FilterParams params;
        params.FilterExpression = QStringLiteral("WHILE 1 DO x := x + ①; RESULT := 2");
        ExpressionSettings settings;
        settings.on = true;
        settings.parity = true; // "奇": a result 2 would remove its bet
        const std::vector<Bet> kept{makeBet({1, 2, 3, 4, 5, 6}), makeBet({2, 3, 4, 5, 6, 7})};
        PassHost host;
        ExpressionPassEnd end;
        const std::vector<qint64> removed =
            expressionRemovals(kept, params, settings, fiveDraws(), evaluator, host, budget, &end);
        QVERIFY(evaluator.compiledOnce());
        QVERIFY(end.stopped());
        QCOMPARE(removed, std::vector<qint64>{});
        QCOMPARE(end.message(), message);
        QVERIFY(host.timeOuts.isEmpty());
        QVERIFY(host.errors.isEmpty());
    }

    // Why an expression gives no number for a bet, on the form compiled once and on the bet's text alike: the
    // bound the run ran out of (also where an EXCEPT block swallowed it), the engine's error, or the result that
    // reads as no Integer.
    void failuresSayWhy_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("compiledOnce");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const int limit = int(ExpressionFailure::Kind::Limit);
        const int error = int(ExpressionFailure::Kind::Error);
        const int notInteger = int(ExpressionFailure::Kind::NotInteger);
        // A token in a string literal takes the substituting path.
        const QString text = QStringLiteral("T := \"①\"; ");
        for (bool once : {true, false}) {
            const QString start = once ? QString() : text;
            const char* path = once ? "compiled" : "text";
            QTest::addRow("endless loop, %s", path)
                << start + "WHILE 1 DO X := 1; RESULT := ①" << once << limit << "运算次数超出限制";
            QTest::addRow("loop to the Integer's end, %s", path)
                << start + "FOR I := 1 TO 2147483647 DO X := 1; RESULT := ①" << once << limit
                << "运算次数超出限制";
            QTest::addRow("limit swallowed, %s", path)
                << start + "WHILE 1 DO TRY X := X + 1; EXCEPT END; RESULT := ①" << once << limit
                << "运算次数超出限制";
            QTest::addRow("doubling string, %s", path)
                << start + "S := \"ab\"; WHILE 1 DO S := S + S; RESULT := ①" << once << limit << "字符串长度超出限制";
            QTest::addRow("division by zero, %s", path)
                << start + "RESULT := ① DIV (② - ②)" << once << error << "Division by zero";
            QTest::addRow("text and number, %s", path)
                << start + "RESULT := \"x\" + ①" << once << error
                << "Could not convert variant of type (String) into type (Double)";
            QTest::addRow("text result, %s", path)
                << start + "RESULT := Copy(\"abc\", ①, 2)" << once << notInteger << "ab";
            QTest::addRow("beyond an Integer, %s", path)
                << start + "RESULT := ① * 1E20" << once << notInteger << "1E20";
        }
    }
    void failuresSayWhy()
    {
        QFETCH(QString, expression);
        QFETCH(bool, compiledOnce);
        QFETCH(int, kind);
        QFETCH(QString, text);
        CompiledExpressionEvaluator evaluator;
        evaluator.setExpression(expression);
        QCOMPARE(evaluator.compiledOnce(), compiledOnce);
        ExpressionTokens tokens;
        tokens.reds = {1, 2, 3, 4, 5, 6};
        tokens.blue = 7;
        int value = 0;
        QVERIFY(!evaluator.evaluateRoundedTo(tokens, value));
        const ExpressionFailure failure = evaluator.lastFailure();
        QCOMPARE(int(failure.kind), kind);
        QCOMPARE(failure.text, text);
    }

    // Sums and absolute differences of result texts give what their texts give on the main entry.
    void resultArithmeticEqualsTheText_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        const QList<std::pair<const char*, const char*>> pairs = {
            {"21", "3.5"},
            {"-5", "-3"},
            {"1E20", "3"},
            {"1.5E-7", "-1.5E-7"},
            {"2147483647", "1"},
            {"-2147483648", "0"},
            {"999999999", "1"},
            {"1234567890", "-1"},
            {"0.1", "0.2"},
            {"1E308", "1E308"},
            {"1E5", "-0"},
            {"66296.9999999993", "3.5"},
            {"-0.125", "1.23456E-7"},
            {"True", "1"},
            {"a b", "1"},
            {"", "1"},
            {"abc", "2"},
            {"1.", "2"},
            {"1E", "2"},
            {"--1", "2"},
            // Decimals of up to 15 digits and powers up to 1E22 either way, and just beyond either limit.
            {"12345678.9012345", "0.3"},
            {"123456789012345.6", "4.35"},
            {"-0.0000001234", "9.99999999999999E22"},
            {"1.5E-20", "1.5E-23"},
            {"0.00000000000000000000123", "1E23"},
            {"-0.0", "2.675"},
        };
        for (const auto& [a, b] : pairs)
            QTest::addRow("%s, %s", a, b) << QString::fromLatin1(a) << QString::fromLatin1(b);
    }

    void resultArithmeticEqualsTheText()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        CompiledExpressionEvaluator evaluator;
        expr::MainEvaluator main;
        for (int twice = 0; twice < 2; ++twice) {
            QCOMPARE(evaluator.addResults(a, b), main.EvaluateExpression(a + "+" + b));
            QCOMPARE(evaluator.absoluteDifference(a, b), main.EvaluateExpression("ABS(" + a + "-" + b + ")"));
            QCOMPARE(evaluator.absoluteDifference(b, a), main.EvaluateExpression("ABS(" + b + "-" + a + ")"));
        }
    }

    // A running sum held as a value shows, after every step, the text a chain of texts on the main entry gives;
    // a step giving "Error!" leaves it as it was.
    void runningSumEqualsTheTextChain_data()
    {
        QTest::addColumn<QStringList>("addends");
        QTest::newRow("thirds and sixths") << QStringList{
            "0.333333333333333", "1.66666666666667", "2.5", "-0.1", "66296.9999999993", "0.2", "-66299.5"};
        QTest::newRow("integers past nine digits")
            << QStringList{"999999998", "1", "1", "2147483640", "7", "1", "-2147483647", "-3000000000"};
        QTest::newRow("exponents and overflow")
            << QStringList{"1.5E-7", "1E15", "-1E15", "1E308", "1E308", "1", "-1.5E-7", "1E-300"};
        QTest::newRow("no numbers") << QStringList{"3", "abc", "Error!", "True", "", "0.5", "-3.5"};
        QStringList many;
        for (int k = 1; k <= 600; ++k)
            many << expr::MainEvaluator().EvaluateExpression(QString::number(k * 37 % 101) + "/7-" +
                                                             QString::number(k % 13) + "*0.35");
        QTest::newRow("six hundred sevenths") << many;
    }

    void runningSumEqualsTheTextChain()
    {
        QFETCH(QStringList, addends);
        CompiledExpressionEvaluator evaluator;
        expr::MainEvaluator main;
        CompiledExpressionEvaluator::ResultSum sum;
        QString chain = "0";
        for (const QString& addend : addends) {
            const QString added = main.EvaluateExpression(chain + "+" + addend);
            if (added != "Error!")
                chain = added;
            evaluator.addToSum(sum, addend);
            QCOMPARE(CompiledExpressionEvaluator::sumText(sum), chain);
        }
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_CompiledExpressionEvaluator)
#include "tst_CompiledExpressionEvaluator.moc"
