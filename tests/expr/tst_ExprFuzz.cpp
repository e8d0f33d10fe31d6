/*
 * Feeds the expression engine random and extreme texts. Each test checks that any failure arrives
 * as an expr::Exception, since other exceptions escape and fail the test, and two tests also check
 * that compiling stays under a processor-time bound. randomText draws its texts from token-like
 * Pieces and raw bytes using seeded generators, so every run repeats the same inputs.
 * compileAndRun splits the text into lines, validates, executes, and times only the compile.
 * randomScannerInput drives TParserScanner alone and checks only that it reaches the end of text.
 */
#include "EngineFixture.h"
#include "expr/parse/ParserScanner.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TestMain.h"

#include <QtTest>
#include <ctime>
#include <random>

using namespace expr;

namespace {

void identity(TParserOperation& op)
{
    // g is registered with -1 parameters, and h takes two; the first operand is read only when
    // there is one.
    if (op.operandCount > 0)
        *op.result = *op.operand1;
}

// Fragments include partial numbers such as 1E and E+, unbalanced brackets and quotes, spaced
// keywords, statement and comment markers, a non-ASCII character and a lone 0xFF byte. The listed
// ")" and " " appear twice, so they are drawn twice as often.
const char* const Pieces[] = {
    "1",  "0",     "23",    "2.5",   "1E",   "E+",    "$F",    "%0",    "%1",    "a",  "b",    "x1",
    "f(", "g(",    "h(",    "(",     ")",    ")",     "[",     "]",     ",",     ".",  "+",    "-",
    "*",  "/",     "^",     "~",     " ",    " ",     "=",     "<",     ">",     "<>", "\"",   "\"\"",
    "'",  " MOD ", " DIV ", " AND ", " OR ", " XOR ", " NOT ", " SHL ", " SHR ", "PI", "NULL", "TRUE",
    ";",  ":=",    "{",     "}",     "//",   " END ", " TO ",  "\t",    "\n",    "中", "\xFF",
};

// Picks a length from 0 to maxLength, then appends until it is reached. Nine draws in ten add a
// piece, and the tenth adds one byte from 1 to 255, so no zero byte appears. A long last piece can
// overshoot, which is why the text is cut at the end; a zero length gives empty text.
std::string randomText(std::mt19937& rng, size_t maxLength)
{
    std::uniform_int_distribution<size_t> pieceOf(0, std::size(Pieces) - 1);
    std::uniform_int_distribution<int> byteOf(1, 255);
    std::uniform_int_distribution<int> mode(0, 9);
    std::string text;
    const size_t length = std::uniform_int_distribution<size_t>(0, maxLength)(rng);
    while (text.size() < length) {
        if (mode(rng) == 0)
            text += char(byteOf(rng));
        else
            text += Pieces[pieceOf(rng)];
    }
    text.resize(std::min(text.size(), maxLength));
    return text;
}

// Processor time of this thread in ms: other work on a busy machine stretches the wall clock, not this.
qint64 threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds become whole milliseconds: 2 s and 345678901 ns give 2345.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Compiles and runs; every failure must be an engine exception. Returns the compile's processor time in ms.
qint64 compileAndRun(EngineFixture& engine, const std::string& text)
{
    const qint64 started = threadMs();
    std::vector<std::string> lines;
    size_t start = 0;
    // The loop runs to text.size() inclusive so the last line is pushed without a trailing
    // newline. A text ending in a newline adds an empty last line, and empty text gives one empty
    // line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    engine.object.SetLines(lines);
    try {
        engine.object.Validate();
    } catch (const expr::Exception&) {
        return threadMs() - started;
    }
    // The measured time covers the line splitting and Validate only; Execute is not timed.
    const qint64 elapsed = threadMs() - started;
    try {
        Value v;
        // Two arguments give %0 and %1 values; runtime failures are expected here and ignored.
        engine.object.Execute({Value::fromInt(3), Value::fromText("x")}, v);
    } catch (const expr::Exception&) {
    }
    return elapsed;
}

} // namespace

class tst_ExprFuzz : public QObject
{
    Q_OBJECT

private slots:
    void randomTexts()
    {
        // A fixed seed makes all 6000 texts the same on every run, so the slowest text named in
        // the failure can be replayed. Every tenth text may reach 300 bytes, and the rest 60.
        std::mt19937 rng(20261212);
        EngineFixture engine;
        engine.functions.AddFunction("f", &identity, fct_Custom, "", 1);
        engine.functions.AddFunction("g", &identity, fct_Custom, "", -1);
        engine.functions.AddFunction("h", &identity, fct_Custom, "", 2);
        qint64 slowest = 0;
        std::string slowestText;
        for (int i = 0; i < 6000; ++i) {
            const std::string text = randomText(rng, i % 10 == 0 ? 300 : 60);
            const qint64 ms = compileAndRun(engine, text);
            if (ms > slowest) {
                slowest = ms;
                slowestText = text;
            }
        }
        QVERIFY2(slowest < 1000, slowestText.c_str());
    }

    void randomScannerInput()
    {
        std::mt19937 rng(7);
        for (int i = 0; i < 3000; ++i) {
            const std::string text = randomText(rng, 200);
            // Splitting each text into two lines also feeds tokens that are cut across a line
            // break.
            std::vector<std::string> lines{text.substr(0, text.size() / 2), text.substr(text.size() / 2)};
            TParserScanner scanner;
            scanner.Start(lines);
            try {
                int guard = 0;
                // The guard fails the test if 1000 tokens pass without tkEndOfText, for example a
                // scanner that stops advancing.
                while (scanner.NextToken() != TParserScanner::tkEndOfText)
                    QVERIFY(++guard < 1000);
            } catch (const expr::Exception&) {
            }
        }
    }

    // Texts built to make the operator splitting retry as much as possible.
    void adversarialTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("negations") << QString("a + -b ").repeated(40);
        QTest::newRow("minus chain") << QString("1-").repeated(149) + "1";
        QTest::newRow("plus chain") << QString("1+").repeated(149) + "1";
        QTest::newRow("mixed chain") << QString("1*2/3-4 MOD 5+").repeated(20) + "1";
        QTest::newRow("powers") << QString("2^").repeated(100) + "2";
        QTest::newRow("calls") << QString("f(g(1,").repeated(40) + QString("))").repeated(40);
        QTest::newRow("brackets and failures") << QString("((a+-b)*").repeated(30) + "1" + QString(")").repeated(30);
        QTest::newRow("commas") << "g(" + QString("1+-a,").repeated(55) + "1)";
        QTest::newRow("members") << QString("a.b(").repeated(50) + QString(")").repeated(50);
        QTest::newRow("indices") << "x" + QString("[1+-a]").repeated(45);
        QTest::newRow("comparisons") << QString("1<>2<=3>=").repeated(30) + "4";
        QTest::newRow("strings") << QString("\"a+b\"+").repeated(50) + "\"c\"";
        // Members, indexes and calls whose object is tried at every dot.
        QTest::newRow("dots") << "x" + QString(".").repeated(43);
        QTest::newRow("empty members") << "x" + QString("..a").repeated(18);
        QTest::newRow("bracketed members") << "x" + QString("(1).").repeated(28);
        QTest::newRow("members of calls") << QString("f(1).").repeated(40) + "a";
        // 204800 additions exceed the 1024-operator limit by far, so this row measures how quickly
        // an oversize text is rejected.
        QTest::newRow("400 KB sum") << QString("1+").repeated(200 * 1024) + "1";
        QTest::newRow("400 KB of dots") << "x" + QString(".").repeated(400 * 1024);
        QTest::newRow("100 KB in a call") << "g(" + QString("1,").repeated(50 * 1024) + "1)";
    }
    void adversarialTexts()
    {
        QFETCH(QString, text);
        EngineFixture engine;
        engine.functions.AddFunction("f", &identity, fct_Custom, "", 1);
        engine.functions.AddFunction("g", &identity, fct_Custom, "", -1);
        // Gbk::encode turns the QString into the bytes handed to the engine.
        const qint64 ms = compileAndRun(engine, Gbk::encode(text).toStdString());
        // A runaway compile takes minutes; the sanitizers' slower code may take a few times the plain second.
        const qint64 bound = TAVRIN_SANITIZED ? 5000 : 1000;
        QVERIFY2(ms < bound, qPrintable(QString::number(ms)));
    }

    void balancedDeepBrackets()
    {
        EngineFixture engine;
        // Ten thousand balanced brackets must stop at the 256 limit; the message starts with the
        // limit text, followed by the source.
        const QString text = QString("(").repeated(10000) + "1" + QString(")").repeated(10000);
        try {
            engine.evaluate(text);
            QFAIL("no error");
        } catch (const ESyntaxError& e) {
            QVERIFY(e.text().startsWith("Expression nested deeper than 256 brackets:\r\n"));
        }
        const QString operators = QString("1+").repeated(5000) + "1";
        // 5000 additions exceed the 1024-operator limit.
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, engine.evaluate(operators));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ExprFuzz)
#include "tst_ExprFuzz.moc"
