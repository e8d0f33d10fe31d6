/*
 * Checks LinearTokenForm, which parses expressions made only of tokens and whole numbers joined by
 * +, - and *, and LinearShortcutEvaluator, which computes such forms directly and otherwise leaves
 * them to the expression engine. Each value check substitutes the token values into the text with
 * substituteTokens and runs expr::MainEvaluator on the result. The shortcut must then agree: value
 * yields an int only where it can, the rounded results match roundedExpressionResult applied to
 * the engine's text, and evaluate returns that text. A seeded random run compares many generated
 * forms, and absoluteDifference is checked against CompiledExpressionEvaluator.
 */
#include "schemes/expression/LinearTokenForm.h"

#include "expr/MainEvaluator.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Fixed values for the reds, blue, omissions and next period; ac is left as constructed and set
// only by tests that use <AC>.
ExpressionTokens tokens(int period, bool twoDigits)
{
    ExpressionTokens t;
    t.nextPeriod = period;
    t.reds = {3, 8, 9, 21, 30, 33};
    t.blue = 7;
    t.redOmission = {0, 4, 12, 1, 40, 6};
    t.blueOmission = 15;
    t.twoDigitNumbers = twoDigits;
    return t;
}

QString shownValue(std::optional<int> value)
{
    // An empty optional is shown as "nothing", so a failed QCOMPARE prints a readable value on
    // both sides.
    return value ? QString::number(*value) : QStringLiteral("nothing");
}

} // namespace

class tst_LinearTokenForm : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("linear");
        // Accepted texts are tokens and unsigned whole numbers joined by +, - or *, with blanks
        // allowed between them.
        QTest::newRow("sum of the reds") << "①+②+③+④+⑤+⑥" << true;
        QTest::newRow("products and differences") << "2*○-⑴+10" << true;
        QTest::newRow("blanks") << "  ① +  ② " << true;
        QTest::newRow("period and AC") << "<T>-<AC>*3" << true;
        // A lone 0 is accepted, while "07" below is refused for its leading zero.
        QTest::newRow("zero") << "0+①" << true;
        QTest::newRow("tokens side by side") << "①②" << false;
        QTest::newRow("number before a token") << "1①" << false;
        QTest::newRow("leading sign") << "-①+②" << false;
        QTest::newRow("operator at the end") << "①+" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("division") << "①/2" << false;
        QTest::newRow("brackets") << "(①+②)" << false;
        QTest::newRow("mod") << "①%2" << false;
        QTest::newRow("leading zero") << "07+①" << false;
        // Ten digits are refused; the random test stays within nine.
        QTest::newRow("ten digits") << "1234567890+①" << false;
        QTest::newRow("decimal") << "1.5+①" << false;
        QTest::newRow("other text") << "①+x" << false;
    }

    void parse()
    {
        QFETCH(QString, expression);
        QFETCH(bool, linear);
        QCOMPARE(LinearTokenForm::parse(expression).has_value(), linear);
    }

    // The shortcut gives what the engine gives for the substituted text, and where it cannot be sure it
    // leaves the answer to the engine.
    void valuesAreTheEngines_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("twoDigits");
        QTest::addColumn<bool>("shortcut");
        // The last column is false only where the exact value leaves the int range. 2147483600 +
        // 100 exceeds 2147483647, 2026001 × 2026001 is about 4.1e12, and 0 - 2 × 2147483600 is
        // below -2147483648.
        QTest::newRow("sum") << "①+②+③+④+⑤+⑥" << 2026001 << false << true;
        QTest::newRow("sum, two digits") << "①+②+③+④+⑤+⑥+○" << 2026001 << true << true;
        QTest::newRow("products") << "2*○-⑴*⑵+10-★" << 2026001 << true << true;
        QTest::newRow("below zero") << "①-⑥*3" << 2026001 << false << true;
        QTest::newRow("AC") << "<AC>+①" << 2026001 << false << true;
        QTest::newRow("period") << "<T>-2026000" << 2026001 << false << true;
        QTest::newRow("sum beyond an Integer") << "<T>+100" << 2147483600 << false << false;
        QTest::newRow("product beyond an Integer") << "<T>*<T>-<T>" << 2026001 << false << false;
        QTest::newRow("difference below an Integer") << "0-<T>-<T>" << 2147483600 << false << false;
    }

    void valuesAreTheEngines()
    {
        QFETCH(QString, expression);
        QFETCH(int, period);
        QFETCH(bool, twoDigits);
        QFETCH(bool, shortcut);
        ExpressionTokens t = tokens(period, twoDigits);
        if (expression.contains(QLatin1String("<AC>")))
            t.ac = 9;
        expr::MainEvaluator engine;
        const QString text = engine.EvaluateExpression(substituteTokens(expression, t));
        const std::optional<LinearTokenForm> form = LinearTokenForm::parse(expression);
        // Every row parses, including those whose value would overflow.
        QVERIFY(form);
        int value = 0;
        // value returns false instead of a wrapped number; its result is compared with the engine
        // only when it succeeds.
        QCOMPARE(form->value(t, value), shortcut);
        if (shortcut)
            QCOMPARE(QString::number(value), text);
        LinearShortcutEvaluator evaluator;
        evaluator.setExpression(expression);
        // evaluateRounded must match the engine's rounded text even where the shortcut is refused,
        // so the fallback is covered.
        QCOMPARE(shownValue(evaluator.evaluateRounded(t)), shownValue(roundedExpressionResult(text)));
        int rounded = 0;
        const bool ok = evaluator.evaluateRoundedTo(t, rounded);
        // evaluateRoundedTo gives the same answer through a bool and an out parameter.
        QCOMPARE(ok ? shownValue(rounded) : shownValue(std::nullopt), shownValue(roundedExpressionResult(text)));
        // evaluate returns the engine's own text, not a reformatted number.
        QCOMPARE(evaluator.evaluate(t), text);
    }

    // Random sums and products of tokens and whole numbers, with tokens of every size, against the engine.
    void randomFormsAreTheEngines()
    {
        // Seed 40 makes the 400 expressions the same on every run.
        QRandomGenerator random(40);
        static const QStringList tokenTexts{"<T>", "①", "②", "③", "④", "⑤", "⑥", "○",
                                            "⑴",   "⑵", "⑶", "⑷", "⑸", "⑹", "★", "<AC>"};
        expr::MainEvaluator engine;
        int shortcuts = 0;
        for (int n = 0; n < 400; ++n) {
            QString expression;
            // Between one and seven operands, joined by a random +, - or *, with 0 to 2 blanks
            // before each and 0 to 1 after. A quarter of them are numbers below 1e9, so they have
            // at most nine digits and no leading zero.
            const int factors = random.bounded(1, 8);
            for (int k = 0; k < factors; ++k) {
                if (k > 0)
                    expression += QStringLiteral("+-*").at(random.bounded(3));
                expression += QString(random.bounded(3), u' ');
                expression += random.bounded(4) == 0 ? QString::number(random.bounded(0, 1000000000))
                                                     : tokenTexts.at(random.bounded(tokenTexts.size()));
                expression += QString(random.bounded(2), u' ');
            }
            // Half the periods lie in 2147480000..2147482999, so most sums or products involving
            // <T> overflow.
            ExpressionTokens t =
                tokens(random.bounded(2) == 0 ? 2026001 : 2147480000 + random.bounded(3000), random.bounded(2) == 0);
            // A third of the red omissions go up to 2e9, which makes products overflow.
            for (int k = 0; k < 6; ++k)
                t.redOmission[std::size_t(k)] =
                    random.bounded(3) == 0 ? random.bounded(2000000000) : random.bounded(50);
            if (expression.contains(QLatin1String("<AC>")))
                t.ac = random.bounded(11);
            const QString text = engine.EvaluateExpression(substituteTokens(expression, t));
            LinearShortcutEvaluator evaluator;
            evaluator.setExpression(expression);
            // Every generated text must parse as linear, whatever its value.
            QVERIFY2(evaluator.linear(), qPrintable(expression));
            int value = 0;
            // Counts the direct computations; the rounded comparison below is made either way.
            shortcuts += LinearTokenForm::parse(expression)->value(t, value) ? 1 : 0;
            QVERIFY2(shownValue(evaluator.evaluateRounded(t)) == shownValue(roundedExpressionResult(text)),
                     qPrintable(expression + QStringLiteral(" gives ") + text));
        }
        // Most take the shortcut; the rest leave the Integer range.
        QVERIFY(shortcuts > 100);
    }

    void negativeTokensGoToTheEngine()
    {
        ExpressionTokens t = tokens(2026001, false);
        // A negative red makes value refuse, and the evaluator's engine fallback must match the
        // engine's rounded text.
        t.reds[0] = -3;
        const std::optional<LinearTokenForm> form = LinearTokenForm::parse(QStringLiteral("②-①"));
        int value = 0;
        QVERIFY(!form->value(t, value));
        LinearShortcutEvaluator evaluator;
        evaluator.setExpression(QStringLiteral("②-①"));
        expr::MainEvaluator engine;
        QCOMPARE(shownValue(evaluator.evaluateRounded(t)),
                 shownValue(roundedExpressionResult(engine.EvaluateExpression(substituteTokens(QStringLiteral("②-①"), t)))));
    }

    void otherExpressionsRunOnTheEngine()
    {
        LinearShortcutEvaluator evaluator;
        evaluator.setExpression(QStringLiteral("(①+②)/2"));
        QVERIFY(!evaluator.linear());
        const ExpressionTokens t = tokens(2026001, false);
        // Reds 3 and 8 give (3+8)/2 = 5.5.
        QCOMPARE(evaluator.evaluateRounded(t), std::optional<int>(6)); // 5.5 to the even 6
        evaluator.setExpression(QStringLiteral("①+"));
        // An incomplete expression gives a non-empty compile error.
        QVERIFY(!evaluator.compileError(t).isEmpty());
    }

    void absoluteDifference_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("shortcut");
        // absoluteDifference accepts only plain integer texts: an optional leading '-', no leading
        // zero, no blanks, at most nine digits, and not "-0".
        QTest::newRow("plain") << "14"
                               << "7" << true;
        QTest::newRow("below zero") << "-5"
                                    << "3" << true;
        QTest::newRow("zero") << "0"
                              << "0" << true;
        // |-999999999 - 999999999| = 1999999998 still fits in an int.
        QTest::newRow("largest") << "-999999999"
                                 << "999999999" << true;
        QTest::newRow("decimal") << "3.5"
                                 << "1" << false;
        QTest::newRow("exponent") << "1E5"
                                  << "1" << false;
        QTest::newRow("Error!") << "Error!"
                                << "1" << false;
        QTest::newRow("minus zero") << "-0"
                                    << "1" << false;
        QTest::newRow("leading zero") << "014"
                                      << "1" << false;
        QTest::newRow("ten digits") << "1234567890"
                                    << "1" << false;
        QTest::newRow("blank") << " 4"
                               << "1" << false;
    }

    void absoluteDifference()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, shortcut);
        int value = 0;
        QCOMPARE(LinearTokenForm::absoluteDifference(a, b, value), shortcut);
        // An accepted pair must give exactly the text CompiledExpressionEvaluator produces.
        if (shortcut) {
            CompiledExpressionEvaluator engine;
            QCOMPARE(QString::number(value), engine.absoluteDifference(a, b));
        }
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_LinearTokenForm)
#include "tst_LinearTokenForm.moc"
