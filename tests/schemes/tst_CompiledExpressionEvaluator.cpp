#include "schemes/CompiledExpressionEvaluator.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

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

} // namespace

class tst_CompiledExpressionEvaluator : public QObject
{
    Q_OBJECT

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
        };
        for (const auto& [text, once] : corpus)
            QTest::newRow(text) << QString::fromUtf8(text) << once;
    }

    // Bet by bet, the compiled pass gives what substituting the tokens and evaluating the text gives.
    void equalsPerBetPath()
    {
        QFETCH(QString, expression);
        QFETCH(bool, compiledOnce);
        CompiledExpressionEvaluator evaluator;
        expr::MainEvaluator reference;
        evaluator.setExpression(expression);
        if (compiledOnce)
            QVERIFY(evaluator.compiledOnce());
        QRandomGenerator random(1234);
        const bool withAC = expression.contains(QLatin1String("<AC>"));
        for (int bet = 0; bet < 1000; ++bet) {
            const ExpressionTokens tokens = randomTokens(random, withAC);
            const QString text = substituteTokens(expression, tokens);
            const QString expected = reference.EvaluateExpression(text);
            const QString actual = evaluator.evaluate(tokens);
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3").arg(text, actual, expected)));
        }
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
};

QTEST_GUILESS_MAIN(tst_CompiledExpressionEvaluator)
#include "tst_CompiledExpressionEvaluator.moc"
