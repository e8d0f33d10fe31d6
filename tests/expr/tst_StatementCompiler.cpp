/*
 * Tests that statement scripts compile and run through a Script fixture built on EngineFixture.
 * The scripts cover assignments, IF, FOR, WHILE, REPEAT, BEGIN/END blocks, TRY and BREAK.
 * Data-driven slots pair a script text with the displayed RESULT, or with the syntax error's text,
 * row and column. Other slots check the nesting limit, compiling under run limits, the loop
 * variable's final value, array element targets, and that nothing of a failed compile stays on the
 * object. The last slot checks that an assignment reaches another evaluator already compiled
 * against the same variables.
 */
#include "EngineFixture.h"
#include "SteppedLimits.h"
#include "expr/run/StatementCompiler.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// Implementation behind f and g: it copies the single operand into the result, so f(x) yields x;
// used as a statement, that value is dropped.
void copyOperand(TParserOperation& op)
{
    *op.result = *op.operand1;
}

// A script object with its own variables only (no automatic variables) and the functions f and g.
struct Script : EngineFixture
{
    // Passing false builds the fixture without automatic variables. f and g are registered with
    // one argument each, and a and c become fixture variables, so scripts read them without
    // creating locals.
    Script() : EngineFixture(false)
    {
        functions.AddFunction("f", &copyOperand, fct_Custom, "", 1);
        functions.AddFunction("g", &copyOperand, fct_Custom, "", 1);
        variables.Add("a");
        variables.Add("c");
    }
    // Looks the name up only among the locals the script created by assignment. It returns -999
    // when absent, so a missing variable fails the comparison instead of dereferencing null.
    double local(const char* name)
    {
        TVariable* v = object.LocalVariables().Find(name);
        return v ? toReal(v->value()) : -999;
    }
};

} // namespace

class tst_StatementCompiler : public QObject
{
    Q_OBJECT

private slots:
    void results_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("bare expression") << "1+2"
                                         << "3";
        QTest::newRow("RESULT assigned") << "RESULT := 1+2"
                                         << "3";
        // A bare expression ended by ";" is a statement whose value is dropped, so RESULT keeps
        // its starting value and displays 0.
        QTest::newRow("expression statement dropped") << "1+2;"
                                                      << "0";
        QTest::newRow("new local variable") << "x := 1; RESULT := x + 1"
                                            << "2";
        QTest::newRow("call statement") << "x := 1; f(x);"
                                        << "0";
        QTest::newRow("block") << "BEGIN RESULT := 4; END"
                               << "4";
        // Compiling stops at the top-level END, so RESULT := 5 never runs and, in the next row,
        // the unbalanced ")))" is never parsed.
        QTest::newRow("text after top-level END") << "BEGIN RESULT := 1; END; RESULT := 5"
                                                  << "1";
        QTest::newRow("text after END not compiled") << "BEGIN RESULT := 1; END; )))"
                                                     << "1";
        QTest::newRow("FOR sum") << "FOR i := 1 TO 3 DO RESULT := RESULT + i"
                                 << "6";
        // With start above end the body never runs, yet i still holds 3, so RESULT is 0 + 3.
        QTest::newRow("FOR 3 TO 1") << "FOR i := 3 TO 1 DO RESULT := 9; RESULT := RESULT + i"
                                    << "3";
        QTest::newRow("FOR 1 TO 2.5") << "FOR i := 1 TO 2.5 DO RESULT := RESULT + i"
                                      << "3";
        // Both bounds round half to even: 0.5 becomes 0 and 2.5 becomes 2. RESULT then goes 0*10+0
        // = 0, 0*10+1 = 1, 1*10+2 = 12.
        QTest::newRow("FOR bounds half to even") << "FOR i := 0.5 TO 2.5 DO RESULT := RESULT * 10 + i"
                                                 << "12";
        QTest::newRow("FOR DOWNTO") << "FOR i := 3 DOWNTO 1 DO RESULT := RESULT * 10 + i"
                                    << "321";
        QTest::newRow("FOR block BREAK") << "FOR i := 1 TO 5 DO BEGIN RESULT := RESULT + i; IF i = 2 THEN BREAK; END"
                                         << "3";
        // After the loop ends normally, i holds one past the end: 3 + 1 = 4.
        QTest::newRow("FOR variable after loop") << "FOR i := 1 TO 3 DO ; RESULT := i"
                                                 << "4";
        QTest::newRow("WHILE BREAK") << "WHILE 1 DO BREAK; RESULT := 7"
                                     << "7";
        QTest::newRow("WHILE") << "x := 0; WHILE x < 5 DO x := x + 1; RESULT := x"
                               << "5";
        QTest::newRow("REPEAT") << "x := 0; REPEAT x := x + 1; UNTIL x > 3; RESULT := x"
                                << "4";
        QTest::newRow("REPEAT BREAK") << "REPEAT RESULT := RESULT + 1; BREAK; UNTIL 0"
                                      << "1";
        QTest::newRow("TRY EXCEPT") << "TRY x := 1 DIV 0; EXCEPT x := 7; END; RESULT := x"
                                    << "7";
        QTest::newRow("TRY FINALLY") << "TRY x := 1; FINALLY y := 2; END; RESULT := x + y"
                                     << "3";
        // For i = 1 and 2 the TRY body completes and adds 1 + 2 = 3. At i = 3 BREAK leaves the
        // loop without running EXCEPT, so 99 never appears.
        QTest::newRow("BREAK through TRY EXCEPT")
            << "FOR i := 1 TO 10 DO TRY IF i = 3 THEN BREAK; EXCEPT RESULT := 99; END; RESULT := RESULT + i"
            << "3";
        // BREAK on the first pass still runs FINALLY once, giving 1.
        QTest::newRow("BREAK through TRY FINALLY") << "FOR i := 1 TO 5 DO TRY BREAK; FINALLY RESULT := RESULT + 1; END"
                                                   << "1";
        QTest::newRow("IF ELSE") << "c := 0; IF c THEN RESULT := 1 ELSE RESULT := 2"
                                 << "2";
        QTest::newRow("IF without ELSE") << "IF 0 THEN RESULT := 1; RESULT := RESULT + 5"
                                         << "5";
        // ELSE binds to the inner IF, so the inner false condition selects RESULT := 2.
        QTest::newRow("dangling ELSE") << "IF 1 THEN IF 0 THEN RESULT := 1 ELSE RESULT := 2"
                                       << "2";
        QTest::newRow("ELSE after block") << "IF 0 THEN BEGIN RESULT := 1; END ELSE RESULT := 3"
                                          << "3";
        QTest::newRow("ELSE after call") << "IF 0 THEN f(1) ELSE RESULT := 4"
                                         << "4";
        QTest::newRow("keywords any case") << "for i := 1 to 2 do result := result + i"
                                           << "3";
        QTest::newRow("line comment") << "RESULT := 5; // RESULT := 6"
                                      << "5";
        // Everything between the braces is skipped, so RESULT is 0 + 2.
        QTest::newRow("brace comment") << "{ RESULT := 1; } RESULT := RESULT + 2"
                                       << "2";
        QTest::newRow("two lines") << "x := 2;\nRESULT := x * x"
                                   << "4";
        QTest::newRow("argument target") << "%0 := 5; RESULT := %0 + 1"
                                         << "6";
        // Keywords inside a string literal are not parsed as statements.
        QTest::newRow("keyword in string") << "RESULT := \"IF x THEN;\""
                                           << "IF x THEN;";
        QTest::newRow("empty statements") << ";; RESULT := 1;;"
                                          << "1";
    }
    // Each row gets a fresh Script. An engine Exception becomes QFAIL with its text, so a failing
    // row shows the engine's message instead of an uncaught exception.
    void results()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        Script s;
        try {
            QCOMPARE(displayOf(s.evaluate(text)), result);
        } catch (const Exception& e) {
            QFAIL(qPrintable(e.text()));
        }
    }

    // Statements nest at most MaxStatementDepth deep; deeper texts fail to compile with a message naming the
    // limit and the statement up to where it passed it, however deep they go.
    void nestingLimit_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::newRow("IF") << "IF 1 THEN " << "";
        QTest::newRow("IF ELSE") << "IF 0 THEN x := 1 ELSE " << "";
        QTest::newRow("WHILE") << "WHILE x < 1 DO " << "";
        QTest::newRow("FOR") << "FOR i := 1 TO 1 DO " << "";
        QTest::newRow("REPEAT") << "REPEAT " << " UNTIL 1;";
        QTest::newRow("TRY FINALLY") << "TRY " << " FINALLY END;";
        QTest::newRow("TRY EXCEPT") << "TRY " << " EXCEPT END;";
    }
    void nestingLimit()
    {
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        // For opening "IF 1 THEN " and depth 2 this builds "x := 0; IF 1 THEN IF 1 THEN x := 7;
        // RESULT := x". For REPEAT, the last closing ";" plus the following "; " gives an empty
        // statement, which compiles.
        const auto nested = [&](int depth) {
            // REPEAT and TRY bodies are statement lists: each inner statement ends with ";".
            const QString inner = closing.isEmpty() ? QStringLiteral("x := 7") : QStringLiteral("x := 7;");
            return QStringLiteral("x := 0; ") + opening.repeated(depth) + inner + closing.repeated(depth) +
                   QStringLiteral("; RESULT := x");
        };
        Script s;
        // The top-level list is one level: so many statements inside it still compile and run.
        QCOMPARE(displayOf(s.evaluate(nested(MaxStatementDepth - 1))), QString("7"));
        // The error starts with this line and "\r\n", followed by the statement text up to where
        // nesting passed the limit.
        const QString limit = QString("Statements nested deeper than %1:\r\n").arg(MaxStatementDepth);
        // Depth exactly at the limit and a far deeper one must fail with the same message prefix.
        for (const int depth : {MaxStatementDepth, 30000}) {
            try {
                s.evaluate(nested(depth));
                QFAIL("no error");
            } catch (const ESyntaxError& e) {
                // The innermost statement's body passes the limit.
                QVERIFY2(e.text().startsWith(limit + opening.repeated(MaxStatementDepth - 1).trimmed()),
                         qPrintable(e.text().left(200)));
            }
        }
    }

    // Compiling under run limits counts against their memory total and clock: the generated text of a script
    // that never runs an operation ("IF 0 THEN BEGIN", assignments, "END; RESULT := 1") stops while it compiles,
    // with the error a run gets; the same text in fewer statements compiles and runs, and what its compile held
    // is no longer counted once it is done.
    void compileWithinLimits_data()
    {
        QTest::addColumn<int>("statements");
        QTest::addColumn<qint64>("heldBytes");
        QTest::addColumn<int>("seconds"); // the clock bound, none for 0
        QTest::addColumn<QString>("outcome"); // the value's text, or the error
        const qint64 oneMiB = 1024 * 1024;
        QTest::newRow("memory") << 10000 << oneMiB << 0 << "Memory limit exceeded";
        QTest::newRow("clock") << 10000 << qint64(DefaultHeldBytesLimit) << 1 << "Time limit exceeded";
        QTest::newRow("within both") << 1000 << oneMiB << 1 << "1";
    }
    // The body sits under IF 0, so none of it runs. Any limit reached must come from compiling the
    // 10000 or 1000 assignments.
    void compileWithinLimits()
    {
        QFETCH(int, statements);
        QFETCH(qint64, heldBytes);
        QFETCH(int, seconds);
        QFETCH(QString, outcome);
        const QString text = "IF 0 THEN BEGIN " + QString("X := 1; ").repeated(statements) + "END; RESULT := 1";
        SteppedLimits run(size_t(heldBytes), seconds);
        RunLimits& limits = run.limits;
        Script s;
        QString shown;
        {
            // The limits apply only inside this scope. The checks after the block run once it has
            // closed.
            RunLimitsScope scope(limits);
            try {
                shown = displayOf(s.evaluate(text));
            } catch (const EMathParserError& e) {
                shown = e.text();
                // Both the object's compile-error flag and the limits' exceeded flag must be set,
                // showing the compile itself stopped.
                QVERIFY(s.object.CompileError());
                QVERIFY(limits.exceeded);
                // Stopped inside the text, at the statement it had come to.
                QCOMPARE(e.row(), 1);
                QVERIFY2(e.column() > 1 && e.column() < text.size(), qPrintable(QString::number(e.column())));
            }
        }
        QCOMPARE(shown, outcome);
        // Budget spending is expected only in the clock row, matching the time-limit text.
        QCOMPARE(run.budget.spent(), outcome == TimeLimitText);
        // The clock is looked at every few statements, not at each.
        QVERIFY2(run.clock.readings() < statements, qPrintable(QString::number(run.clock.readings())));
        // Only after a successful compile and run must the held byte count be back to 0.
        if (outcome == "1")
            QCOMPARE(limits.heldBytes, size_t(0));
    }

    // FOR 3 TO 1 runs no iteration but still stores the start value 3, as a Double. BREAK at i = 4
    // leaves i at 4 rather than advancing it to the next value.
    void loopVariable()
    {
        Script s;
        s.evaluate("FOR i := 3 TO 1 DO x := 1");
        QCOMPARE(s.local("i"), 3.0);
        QCOMPARE(typeOf(s.object.LocalVariables().Find("i")->value()), QString("Double"));
        s.evaluate("FOR i := 1 TO 5 DO IF i = 4 THEN BREAK");
        QCOMPARE(s.local("i"), 4.0);
    }

    // arr has bounds 0 to 3 and is created through the fixture's variables. Element 0 is never
    // set, and the sum still displays 7. Index 5 lies outside the bounds and must raise
    // ESyntaxError.
    void elementTarget()
    {
        Script s;
        TVariable* a = s.variables.Add("arr");
        *a->Cell() = Value::makeArray(varVariant, {ArrayBound{0, 3}});
        QCOMPARE(displayOf(s.evaluate("arr[1] := 7; RESULT := arr[1] + arr[0]")), QString("7"));
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, s.evaluate("arr[5] := 1"));
    }

    // Rows and columns are 1-based. Errors at the end of the text report row 2, column 1.
    // Otherwise the column is where the offending token starts: in "IF a > 1 THEN b := 1; ELSE b
    // := 2", ELSE begins at character 23. The echoed statement runs up to that token.
    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("EOF after expression") << "x := 1; x + 1"
                                              << "Unexpected EOF. Statement: x + 1" << 2 << 1;
        QTest::newRow("ELSE after ;") << "IF a > 1 THEN b := 1; ELSE b := 2"
                                      << "Unexpected token: ELSE. Statement: ELSE" << 1 << 23;
        QTest::newRow("END without ;") << "BEGIN x := 1 END"
                                       << "Semicolon expected. Statement: BEGIN x := 1" << 1 << 14;
        QTest::newRow("BEGIN in block") << "BEGIN BEGIN x := 1; END; END"
                                        << "BEGIN not expected. Statement: BEGIN" << 1 << 7;
        QTest::newRow("BEGIN in REPEAT") << "REPEAT BEGIN"
                                         << "BEGIN not expected. Statement: REPEAT" << 1 << 8;
        QTest::newRow("BREAK outside loop") << "BREAK"
                                            << "BREAK not within cycle. Statement: BREAK" << 1 << 1;
        QTest::newRow("FINALLY without ;") << "TRY x := 1 FINALLY y := 2; END"
                                           << "Semicolon expected. Statement: TRY x := 1" << 1 << 12;
        QTest::newRow("UNTIL without ;") << "REPEAT x := x + 1 UNTIL x > 3"
                                         << "Semicolon expected. Statement: REPEAT x := x + 1" << 1 << 19;
        QTest::newRow("ELSE call needs ;") << "IF c THEN f(1) ELSE g(2)"
                                           << "Unexpected EOF. Statement: IF c THEN f(1) ELSE g(2)" << 2 << 1;
        // The column points at ":=" after y (character 10), the token where a semicolon was
        // required.
        QTest::newRow("two assignments") << "x := 1 y := 2"
                                         << "Semicolon expected. Statement: x := 1 y" << 1 << 10;
        QTest::newRow("empty right side") << "x :="
                                          << "Invalid assignment. Statement: x :=" << 2 << 1;
        QTest::newRow("no identifier") << "1 := 2"
                                       << "Valid identifier expected: 1" << 1 << 3;
        QTest::newRow("FOR without :=") << "FOR 1 TO 2 DO x := 1"
                                        << "Equation - \":=\", expected in statement. Statement: FOR 1" << 1 << 7;
        QTest::newRow("FOR variable") << "FOR 2 := 1 TO 2 DO x := 1"
                                      << "Valid identifier expected: 2" << 1 << 7;
        QTest::newRow("FOR without TO") << "FOR i := 1 DO x := 1;"
                                        << "TO expected in statement. Statement: FOR i := 1" << 1 << 12;
        QTest::newRow("FOR without DO") << "FOR i := 1 TO 3 x := 1;"
                                        << "DO expected in statement. Statement: FOR i := 1 TO 3 x" << 1 << 19;
        QTest::newRow("FOR empty start") << "FOR i := TO 3 DO x := 1;"
                                         << "Invalid FOR cycle. Statement: FOR i :=" << 1 << 10;
        QTest::newRow("FOR empty end") << "FOR i := 1 TO DO x := 1;"
                                       << "Invalid FOR cycle. Statement: FOR i := 1 TO" << 1 << 15;
        QTest::newRow("WHILE empty") << "WHILE DO x := 1;"
                                     << "Invalid condition. Statement: WHILE" << 1 << 7;
        QTest::newRow("UNTIL empty") << "REPEAT x := 1; UNTIL ;"
                                     << "Invalid condition. Statement: UNTIL" << 1 << 22;
        QTest::newRow("IF without THEN") << "IF 1 x := 2;"
                                         << "THEN expected in statement. Statement: IF 1 x" << 1 << 8;
        QTest::newRow("IF empty") << "IF THEN x := 2;"
                                  << "Invalid condition. Statement: IF" << 1 << 4;
        QTest::newRow("END alone") << "END"
                                   << "END without BEGIN. Statement: END" << 1 << 1;
        QTest::newRow("END missing") << "BEGIN x := 1;"
                                     << "END expected" << 2 << 1;
        QTest::newRow("UNTIL missing") << "REPEAT x := 1;"
                                       << "UNTIL expected" << 2 << 1;
        QTest::newRow("UNTIL alone") << "UNTIL 1"
                                     << "UNTIL not expected. Statement: UNTIL" << 1 << 1;
        QTest::newRow("TRY unfinished") << "TRY x := 1;"
                                        << "FINALLY or EXCEPT expected" << 2 << 1;
        QTest::newRow("FINALLY alone") << "FINALLY"
                                       << "FINALLY not expected. Statement: FINALLY" << 1 << 1;
        QTest::newRow("EXCEPT alone") << "x := 1; EXCEPT"
                                      << "EXCEPT not expected. Statement: EXCEPT" << 1 << 9;
        QTest::newRow("THEN out of place") << "THEN x := 1"
                                           << "Unexpected token: THEN" << 1 << 1;
        QTest::newRow("DO out of place") << "x := 1; y DO"
                                         << "Unexpected token: DO. Statement: y" << 1 << 11;
        QTest::newRow("text before keyword") << "x WHILE 1 DO ;"
                                             << "Semicolon expected. Statement: x" << 1 << 3;
        QTest::newRow("third line") << "x := 1;\ny := 2;\nz := ;"
                                    << "Invalid assignment. Statement: z :=" << 3 << 6;
        QTest::newRow("expression error") << "x := (1;"
                                          << "Missing brackets in expression. Expression: (1" << 1 << 8;
        QTest::newRow("string past the end") << "x := \"abc"
                                             << "The string exceeds the end of the script. Expression: " << 2 << 3;
    }
    // After any failure, the compile-error flag is set and no statements or locals remain. In "x
    // := 1; x + 1" the first statement had compiled, yet x must not survive as a local.
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(int, column);
        Script s;
        try {
            s.evaluate(text);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), message);
            QCOMPARE(e.row(), row);
            QCOMPARE(e.column(), column);
        }
        QVERIFY(s.object.CompileError());
        QCOMPARE(s.object.Statements().size(), size_t(0));
        QCOMPARE(s.object.LocalVariables().Count(), 0);
    }

    // Random statement texts: every failure is an engine error and nothing of a failed compile remains.
    void randomStatementsCompileOrFail()
    {
        // Each text joins 1 to 13 random pieces with spaces. The fixed seed makes the 3000 texts
        // the same on every run.
        const char* const pieces[] = {"IF",     "THEN",  "ELSE",  "FOR",   ":=",    "TO",  "DOWNTO",  "DO",     "WHILE",
                                      "REPEAT", "UNTIL", "BEGIN", "END",   "BREAK", "TRY", "FINALLY", "EXCEPT", ";",
                                      "x",      "a",     "1",     "2.5",   "+",     "(",   ")",       "f(",     "\n",
                                      "//",     "{",     "}",     "\"s\"", "%0",    "[1]", ".y",      "RESULT"};
        QRandomGenerator random(18);
        for (int i = 0; i < 3000; ++i) {
            QString text;
            const int length = int(random.bounded(1, 14));
            for (int k = 0; k < length; ++k)
                text += QString::fromLatin1(pieces[random.bounded(int(std::size(pieces)))]) + ' ';
            Script s;
            s.object.SetText(text);
            // Texts that validate are accepted unchecked. An exception other than an engine
            // Exception escapes and fails the test.
            try {
                s.object.Validate();
            } catch (const Exception&) {
                QVERIFY(s.object.CompileError());
                QVERIFY(s.object.Statements().empty());
                QVERIFY(s.object.ErrorRow() >= 1);
            }
        }
    }

    // Division by zero escapes the TRY as EMathError, but the FINALLY body has already run, so y
    // is 2.
    void runErrorInTryFinallyRunsBoth()
    {
        Script s;
        QVERIFY_THROWS_EXCEPTION(EMathError, s.evaluate("TRY x := 1 DIV 0; FINALLY y := 2; END"));
        QCOMPARE(s.local("y"), 2.0);
    }

    // reader is a separate TEvalObj compiled against the fixture's variables while x is still 0.
    // After the script assigns 21, re-evaluating reader gives 42 without recompiling, so the
    // assignment wrote into the variable reader already refers to.
    void assignmentTellsTheVariable()
    {
        Script s;
        TVariable* x = s.variables.Add("x");
        TEvalObj reader;
        reader.environment().variables = &s.variables;
        reader.SetText("x * 2");
        QCOMPARE(displayOf(reader.Evaluate()), QString("0"));
        QVERIFY(reader.Compiled());
        s.evaluate("x := 21");
        QCOMPARE(displayOf(x->value()), QString("21"));
        QCOMPARE(displayOf(reader.Evaluate()), QString("42"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_StatementCompiler)
#include "tst_StatementCompiler.moc"
