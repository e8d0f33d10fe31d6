/*
 * Loads user functions and aliases from GBK-encoded ini files, or builds them directly, then runs
 * expressions through a parser wired to them. It checks argument counts, ini key rules, in-place
 * alias expansion, circular references, limits on alias expansion, rules for renaming items, and
 * property streaming. The anonymous helpers write an ini file into a temporary directory and read
 * an item's source lines back. Engine links one function set to both the library and the parser
 * before anything is evaluated, so both resolve names against the same set. Most checks compare
 * the displayed value or the text of the thrown error.
 */
#include "EngineFixture.h"
#include "SteppedLimits.h"
#include "expr/classes/ExFuncs.h"
#include "expr/run/ExPars.h"
#include "expr/run/UserLib.h"
#include "expr/value/PropertyStream.h"
#include "platform/Gbk.h"
#include "tests/support/TestMain.h"
#include "tests/support/threadTime.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace expr;

namespace {

// Line breaks become CRLF and the text is encoded as GBK before writing. An empty path comes back
// when the file cannot be opened.
QString writeLibIni(const QTemporaryDir& dir, const QString& text)
{
    const QString path = dir.filePath("lib.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(Gbk::encode(QString(text).replace("\n", "\r\n")));
    return path;
}

// IndexOf finds the item by name; when SourceAt gives null, the list stays empty. Each stored GBK
// line is decoded back to text.
QStringList sourceOf(const TEPExprList& list, const char* name)
{
    QStringList lines;
    if (const std::vector<std::string>* source = list.SourceAt(list.IndexOf(name)))
        for (const std::string& line : *source)
            lines << Gbk::decode(QByteArray::fromStdString(line));
    return lines;
}

// A parser wired to a library and a function set, as the main window wires its own.
struct Engine
{
    // The components below are created with form as their parent argument; form is declared first
    // so it exists before them.
    TEngineComponent form;
    TEPRegFuncs* functions = new TEPRegFuncs(&form);
    TEPUserLib* library = new TEPUserLib(&form);
    TExParser* parser = new TExParser(&form);

    // SetRegFuncs on both sides shares one function set, and the parser is also given the library
    // so names in its text can resolve to user functions and aliases.
    Engine()
    {
        library->SetRegFuncs(functions);
        parser->SetRegFuncs(functions);
        parser->SetUserLib(library);
    }

    // The text replaces the parser's lines as one GBK line and runs with no arguments, and the
    // value's display text comes back. Errors propagate as exceptions.
    QString evaluate(const QString& text)
    {
        parser->ReplaceExpressionLines({Gbk::encode(text).toStdString()});
        Value result;
        parser->Execute({}, result);
        return displayOf(result);
    }
};

} // namespace

class tst_UserLib : public QObject
{
    Q_OBJECT

private slots:
    // Rows expect either the displayed value or the error text. Twice has a one-line source using
    // %0, so it takes one argument. Sum3's value 3 counts the numbered lines @Sum3.1 to @Sum3.3,
    // which use %0 to %2, so it takes three. Broken's text ends in "+" and does not compile, so
    // calling it yields Empty, shown as the empty string.
    void functionsTakeTheirArguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one argument") << "Twice(4)"
                                      << "8";
        QTest::newRow("nested") << "Twice(Twice(1)) + Sum3(1, 2, 3)"
                                << "10";
        // Names match in any case, and 0.5 * 2 displays as 1.
        QTest::newRow("any case") << "TWICE(0.5)"
                                  << "1";
        // A call with the wrong number of arguments raises an error that quotes the call as
        // written.
        QTest::newRow("too many") << "Twice(1, 2)"
                                  << "Arguments mismatching Twice(1, 2)";
        QTest::newRow("too few") << "Sum3(1)"
                                 << "Arguments mismatching Sum3(1)";
        QTest::newRow("item that does not compile gives Empty") << "Broken(1)"
                                                                << "";
        // Answer uses no %n, so it takes no arguments: 42 + 1 = 43.
        QTest::newRow("no arguments") << "Answer() + 1"
                                      << "43";
    }

    void functionsTakeTheirArguments()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = writeLibIni(dir, "[Functions]\n"
                                           "Twice=%0*2\n"
                                           "Sum3=3\n"
                                           "@Sum3.1=%0 +\n"
                                           "@Sum3.2=%1 +\n"
                                           "@Sum3.3=%2\n"
                                           "Broken=%0 +\n"
                                           "Answer=42\n");
        Engine engine;
        engine.library->SetIniFile(path);
        // Four items in file order. ArgCountAt gives 1 for Twice, 3 for Sum3, -1 for Broken, which
        // did not compile, and 0 for index 9, past the end.
        QCOMPARE(engine.library->Functions().Count(), 4);
        QCOMPARE(engine.library->Functions().ArgCountAt(0), 1);
        QCOMPARE(engine.library->Functions().ArgCountAt(1), 3);
        QCOMPARE(engine.library->Functions().ArgCountAt(2), -1);
        QCOMPARE(engine.library->Functions().ArgCountAt(9), 0);
        QString got;
        try {
            got = engine.evaluate(text);
        } catch (const Exception& e) {
            got = e.text();
        }
        QCOMPARE(got, expected);
    }

    // section is written under [Functions] and holds one item F; lines is F's expected source and
    // descr its description. The value of F's own key is either a one-line source or, with
    // numbered @F.n keys, the count of lines.
    void iniKeys_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("descr");
        QTest::newRow("numbered lines, count not part of the source") << "F=2\n@F.1=%0 +\n@F.2=1\n"
                                                                      << QStringList{"%0 +", "1"} << "";
        // When a description key is present, the one-line value F=%0+1 is not kept as source,
        // which leaves the source empty.
        QTest::newRow("description drops a one-line source") << "F=%0+1\n@F.DESCR=加一\n" << QStringList{} << "加一";
        // A description key between numbered lines drops the line read before it, so only b
        // remains.
        QTest::newRow("description between lines") << "F=2\n@F.1=a\n@F.descr=d\n@F.2=b\n" << QStringList{"b"} << "d";
        // The character between the item name and the line number may be a dot, an underscore or a
        // space.
        QTest::newRow("any separator") << "F=2\n@F_1=a\n@F 2=b\n" << QStringList{"a", "b"} << "";
        // Keys of another item, line numbers of 0 or below, and numbers that are not numeric are
        // all ignored, leaving the one-line source.
        QTest::newRow("other item and bad numbers ignored") << "F=%0\n@G.1=x\n@F.0=y\n@F.x=z\n@F.-1=w\n"
                                                            << QStringList{"%0"} << "";
        // When a line number repeats, the first value counts and the later one is dropped.
        QTest::newRow("repeated line key reads the first value") << "F=3\n@F.1=a\n@F.1=b\n@F.2=c\n@F.3=d\n"
                                                                 << QStringList{"a", "c", "d"} << "";
        // @F.2 comes before @F.1 in the file, and only a is kept as source.
        QTest::newRow("lines in key order") << "F=2\n@F.2=b\n@F.1=a\n" << QStringList{"a"} << "";
        // A second F key is skipped together with the numbered keys after it, so the first
        // one-line source stands.
        QTest::newRow("duplicate key skipped with its keys") << "F=%0+1\nF=2\n@F.1=x\n@F.2=y\n"
                                                             << QStringList{"%0+1"} << "";
        // Here the repeated key comes after the numbered lines. It and the description after it
        // are skipped, leaving a and no description.
        QTest::newRow("duplicate after numbered lines") << "F=1\n@F.1=a\nF=%0\n@F.DESCR=z\n" << QStringList{"a"} << "";
    }

    void iniKeys()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, lines);
        QFETCH(QString, descr);
        QTemporaryDir dir;
        const QString path = writeLibIni(dir, "[Functions]\n" + section);
        TEPUserLib library;
        library.SetIniFile(path);
        // Loading must leave exactly one item and no update left open, so UpdateCount is 0.
        QCOMPARE(library.Functions().Count(), 1);
        QCOMPARE(sourceOf(library.Functions(), "F"), lines);
        QCOMPARE(Gbk::decode(QByteArray::fromStdString(library.Functions().Items(0)->Description())), descr);
        QCOMPARE(library.UpdateCount(), 0);
    }

    // The alias text is pasted as written, so "Two * 3" becomes 1 + 1 * 3 = 4, while brackets in
    // the script give (1 + 1) * 3 = 6. The second text expands to three lines: "(", "1 + 1" and ")
    // * 3".
    void aliasExpandsInPlace()
    {
        Engine engine;
        const std::vector<std::string> onePlusOne{"1 + 1"};
        engine.library->Aliases().Add("Two", &onePlusOne);
        // The text around the alias stays where it was: no brackets are added.
        QCOMPARE(engine.evaluate("Two * 3"), QString("4"));
        QCOMPARE(engine.evaluate("(Two) * 3"), QString("6"));
        QCOMPARE(engine.parser->EvalObj().ExpandedLines().size(), size_t(3));
        // Renaming the alias makes the text that used it compile again.
        QVERIFY(engine.parser->EvalObj().Compiled());
        engine.library->Aliases().Items(0)->SetName("Deux");
        QVERIFY(!engine.parser->EvalObj().Compiled());
    }

    // aliases go under [Aliases] and expression is evaluated; name is the alias the Circular
    // reference error must name. Mutual, self-naming and ring references must all fail, each
    // within a second of the thread's processor time.
    void circularAliasFails_data()
    {
        QTest::addColumn<QString>("aliases");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("name"); // the alias the error names
        QTest::newRow("each other") << "A=B+1\nB=A+1\n"
                                    << "A"
                                    << "A";
        QTest::newRow("itself") << "A=A+1\n"
                                << "A"
                                << "A";
        QTest::newRow("swapping names") << "A=B\nB=A\n"
                                        << "A"
                                        << "A";
        QTest::newRow("three in a ring") << "A=B\nB=C\nC=A\n"
                                         << "A"
                                         << "A";
        // Names the compile knows without the alias: the alias's own text compiles, and each pass once doubled
        // the occurrences.
        QTest::newRow("doubling a constant") << "Pi=Pi+Pi\n"
                                             << "2 * Pi"
                                             << "Pi";
        // A number can be an alias name. 1=1+1 would keep replacing each 1 with two, so the
        // expansion has to be stopped as circular instead of growing.
        QTest::newRow("doubling a number") << "1=1+1\n"
                                           << "1"
                                           << "1";
        QTest::newRow("doubling through another") << "A=Pi\nPi=A+A\n"
                                                  << "A - 1"
                                                  << "A";
        // B is defined before Pi and Pi's text names itself, so the error names Pi even though the
        // expression starts with B.
        QTest::newRow("named by a later alias") << "B=2\nPi=Pi*B\n"
                                                << "B + Pi"
                                                << "Pi";
    }

    void circularAliasFails()
    {
        QFETCH(QString, aliases);
        QFETCH(QString, expression);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = writeLibIni(dir, "[Aliases]\n" + aliases);
        Engine engine;
        // Variables of the alias names let each alias compile on its own.
        TEPVars vars;
        // The same vars serve both the library and the parser, and both pointers are reset at the
        // end, before vars is destroyed.
        for (const char* name : {"A", "B", "C"})
            vars.AddVariable(nullptr, name, "");
        engine.library->SetVariables(&vars);
        engine.parser->SetUserVars(&vars);
        engine.library->SetIniFile(path);
        // threadProcessorMs counts only this thread's processor time, so the 1000 ms bound catches
        // an expansion that runs long without depending on wall-clock load.
        const qint64 started = threadProcessorMs();
        try {
            engine.evaluate(expression);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), "Circular reference: " + name);
        }
        QVERIFY(threadProcessorMs() - started < 1000);
        engine.parser->SetUserVars(nullptr);
        engine.library->SetVariables(nullptr);
    }

    // Aliases that expand to an end give the text they always gave: each occurrence outside strings and before a
    // comment is replaced by the alias's lines, the text around it on lines of its own, one alias after the other
    // in the list's order, the rest of a line searched as a line of its own.
    void aliasesExpandAsBefore_data()
    {
        QTest::addColumn<QString>("aliases");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("expanded");
        QTest::addColumn<QString>("value");
        // Each of the three matches splits the line, giving five lines. Joined, they read 1 + 1 *
        // 1 + 1 + 1 + 1, which is 5 by precedence.
        QTest::newRow("several on a line") << "Two=1 + 1\n"
                                           << "Two*Two+Two" << QStringList{"1 + 1", "*", "1 + 1", "+", "1 + 1"}
                                           << "5";
        // The quoted "Two" stays text, so the result is the string Two followed by 2.
        QTest::newRow("not in a string") << "Two=1 + 1\n"
                                         << "Concat(\"Two\", Two)" << QStringList{"Concat(\"Two\", ", "1 + 1", ")"}
                                         << "Two2";
        QTest::newRow("not after a comment") << "Two=1 + 1\n"
                                             << "Two // Two" << QStringList{"1 + 1", " // Two"} << "2";
        // Twofold is a whole word and is not matched as Two followed by fold, while two and TWO
        // match in any case. The joined text is 4 + 1 + 1 * 1 + 1 = 7.
        QTest::newRow("whole words, any case") << "Two=1 + 1\nTwofold=4\n"
                                               << "Twofold + two * TWO"
                                               << QStringList{"4", " + ", "1 + 1", " * ", "1 + 1"} << "7";
        // Four comes first in the list and expands to "Two * 2"; the next alias, Two, then expands
        // inside that result and in the rest. The joined text is 1 + 1 * 2 + 1 + 1 = 5.
        QTest::newRow("a chain") << "Four=Two * 2\nTwo=1 + 1\n"
                                 << "Four + Two" << QStringList{"1 + 1", " * 2", " + ", "1 + 1"} << "5";
        // An alias of numbered lines inserts each line, so the joined text is 1 + 1 * 3 = 4.
        QTest::newRow("an alias of lines") << "Two=2\n@Two.1=1 +\n@Two.2=1\n"
                                           << "Two * 3" << QStringList{"1 +", "1", " * 3"} << "4";
        // A name that is no word: after the first, the rest of the line starts a word of its own.
        QTest::newRow("a name that is no word") << "+1=+2\n"
                                                << "(+1+1)" << QStringList{"(", "+2", "+2", ")"} << "4";
    }

    void aliasesExpandAsBefore()
    {
        QFETCH(QString, aliases);
        QFETCH(QString, expression);
        QFETCH(QStringList, expanded);
        QFETCH(QString, value);
        QTemporaryDir dir;
        Engine engine;
        engine.library->SetIniFile(writeLibIni(dir, "[Aliases]\n" + aliases));
        // evaluate must run first, because ExpandedLines is read from the parser after the text
        // has been evaluated.
        QCOMPARE(engine.evaluate(expression), value);
        QStringList lines;
        for (const std::string& line : engine.parser->EvalObj().ExpandedLines())
            lines << Gbk::decode(QByteArray::fromStdString(line));
        QCOMPARE(lines, expanded);
    }

    // Aliases that name the one before twice expand to a text that doubles with each: the expansion counts
    // against the memory total and the clock of the limits in force, as the compile does, and stops with their
    // error; what it held is no longer counted once it has stopped.
    void aliasExpansionWithinLimits_data()
    {
        // Each alias An is A(n-1)+A(n-1), so An expands to 2^(n-1) ones. A8 gives 128, while A24
        // would give 2^23 = 8388608 ones, which the rows expect to exceed the 1 MiB memory bound
        // or, with 1 GiB allowed, the one-second clock.
        QTest::addColumn<int>("aliases");
        QTest::addColumn<qint64>("heldBytes");
        QTest::addColumn<int>("seconds"); // the clock bound, none for 0
        QTest::addColumn<QString>("outcome"); // the value's text, or the error
        const qint64 oneMiB = 1024 * 1024;
        QTest::newRow("memory") << 24 << oneMiB << 0 << "Memory limit exceeded";
        QTest::newRow("clock") << 24 << 1024 * oneMiB << 1 << "Time limit exceeded";
        QTest::newRow("within both") << 8 << oneMiB << 1 << "128";
    }

    void aliasExpansionWithinLimits()
    {
        QFETCH(int, aliases);
        QFETCH(qint64, heldBytes);
        QFETCH(int, seconds);
        QFETCH(QString, outcome);
        QString ini = "[Aliases]\nA1=1\n";
        for (int i = 2; i <= aliases; ++i)
            ini += QString("A%1=A%2+A%2\n").arg(i).arg(i - 1);
        QTemporaryDir dir;
        Engine engine;
        engine.library->SetIniFile(writeLibIni(dir, ini));
        engine.parser->ReplaceExpressionLines({QString("A%1").arg(aliases).toStdString()});
        // The scope puts the limits in force only while Execute runs, so heldBytes and the budget
        // can be read after it ends.
        SteppedLimits run(size_t(heldBytes), seconds);
        RunLimits& limits = run.limits;
        QString shown;
        {
            RunLimitsScope scope(limits);
            try {
                Value result;
                engine.parser->Execute({}, result);
                shown = displayOf(result);
            } catch (const EMathParserError& e) {
                shown = e.text();
                // A parser error raised here must come from a limit, so exceeded has to be set.
                QVERIFY(limits.exceeded);
            }
        }
        QCOMPARE(shown, outcome);
        // The budget counts as spent only in the row that ends with the time error.
        QCOMPARE(run.budget.spent(), outcome == TimeLimitText);
        // Whatever the expansion held is released once it stops, whether it finished or failed.
        QCOMPARE(limits.heldBytes, size_t(0));
    }

    // A function whose text calls itself is refused as it is added, and the set stays empty.
    void selfCallingFunctionIsCircular()
    {
        Engine engine;
        const std::vector<std::string> loop{"Loop(%0)"};
        QVERIFY_THROWS_EXCEPTION(EMathParserError, engine.library->Functions().Add("Loop", &loop));
        QCOMPARE(engine.library->Functions().Count(), 0);
    }

    // Quad calls Twice twice, so Quad(3) is 3 * 2 * 2 = 12, and Twice counts as referenced by
    // Quad.
    void itemRules()
    {
        Engine engine;
        TEPExprList& functions = engine.library->Functions();
        const std::vector<std::string> twice{"%0*2"};
        const std::vector<std::string> quad{"Twice(Twice(%0))"};
        functions.Add("Twice", &twice);
        functions.Add("Quad", &quad);
        QCOMPARE(engine.evaluate("Quad(3)"), QString("12"));
        // Names compare without case, so adding twice fails while Twice exists.
        try {
            functions.Add("twice");
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Duplicated identifier"));
        }
        // An item that another item calls cannot be renamed. Quad, which nothing calls, still
        // cannot take a name that matches Twice in another case.
        try {
            functions.Items(0)->SetName("Double");
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("This item is referenced by another!"));
        }
        try {
            functions.Items(1)->SetName("TWICE");
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Duplicated identifier"));
        }
        QVERIFY(functions.IsReferenced(functions.Items(0)));
        QVERIFY(!functions.IsReferenced(functions.Items(1)));
        int kind = 0;
        // FindName matches in any case, returns the index (Quad is 1) and sets kind to 1 for this
        // function; an unknown name gives -1 for both.
        QCOMPARE(engine.library->FindName("quad", kind), 1);
        QCOMPARE(kind, 1);
        QCOMPARE(engine.library->FindName("none", kind), -1);
        QCOMPARE(kind, -1);
        // Replacing an item's text reaches the texts that call it.
        functions.Items(0)->SetLines({"%0*10"});
        // Once Quad recompiles against Twice's new text, Quad(3) is 3 * 10 * 10 = 300.
        QCOMPARE(engine.evaluate("Quad(3)"), QString("300"));
        // Freeing the items leaves no reference behind: the name is an event call again.
        functions.ClearItems();
        QVERIFY(!engine.parser->EvalObj().Compiled());
        // The cleared text has to compile anew, and the call then evaluates to 0.
        QCOMPARE(engine.evaluate("Quad(3)"), QString("0"));
    }

    // None of these paths loads: one does not exist, one is a bare relative name, and one fails
    // while being read. Items added before stay as they were.
    void missingIniKeepsItems()
    {
        TEPUserLib library;
        library.Functions().Add("Kept");
        library.SetIniFile("/nonexistent/lib.ini");
        library.SetIniFile("win.ini");
        library.SetIniFile("/proc/self/mem"); // a file that fails as it is read
        QCOMPARE(library.Functions().Count(), 1);
    }

    // Writing the library's properties and reading them back carries both lists to a fresh Engine.
    // The reader hands each property name to ReadProperty until the data ends.
    void streamedItems()
    {
        Engine engine;
        const std::vector<std::string> twice{"%0*2"};
        const std::vector<std::string> two{"1 +", "1"};
        engine.library->Functions().Add("Twice", &twice)->SetDescription(std::string(100, 'd'));
        engine.library->Aliases().Add("Two", &two);
        TPropertyWriter writer;
        engine.library->WriteProperties(writer);

        Engine copy;
        TPropertyReader reader(writer.data());
        while (!reader.AtEnd()) {
            const std::string property = reader.ReadIdent();
            copy.library->ReadProperty(property, reader);
        }
        QCOMPARE(copy.library->Functions().Count(), 1);
        QCOMPARE(copy.library->Aliases().Count(), 1);
        // The 100-character description reads back as 80 characters.
        QCOMPARE(copy.library->Functions().Items(0)->Description(), std::string(80, 'd'));
        QCOMPARE(sourceOf(copy.library->Aliases(), "Two"), (QStringList{"1 +", "1"}));
        // Two expands to 1 + 1 inside the call and Twice doubles it, giving 4.
        QCOMPARE(copy.evaluate("Twice(Two)"), QString("4"));
    }

    // The stream builds a UserFuncs list by hand. It starts with an entry in the older form (a
    // name string, a line count and that many lines), followed by entries made of Name, Source (a
    // count and its lines) and Descr properties.
    void streamedItemsOlderFormAndBadItems()
    {
        TPropertyWriter writer;
        writer.WriteListBegin();
        writer.WriteString("Old");
        writer.WriteInteger(1);
        writer.WriteString("%0+1");
        // "old" matches Old in any case and is the duplicate that gets skipped.
        writer.WriteIdent("Name");
        writer.WriteString("old");
        writer.WriteIdent("Source");
        writer.WriteInteger(0);
        writer.WriteIdent("Descr");
        writer.WriteString(Gbk::encode("描述").toStdString());
        // Other's single line "%0 +" does not compile, but the item is still kept.
        writer.WriteIdent("Name");
        writer.WriteString("Other");
        writer.WriteIdent("Source");
        writer.WriteInteger(1);
        writer.WriteString("%0 +");
        writer.WriteListEnd();
        Engine engine;
        // Gone is added before the read. With only Old and Other counted afterwards, reading the
        // list replaces the items already there.
        engine.library->Functions().Add("Gone");
        TPropertyReader reader(writer.data());
        engine.library->ReadProperty("UserFuncs", reader);
        // The duplicate is skipped; an item that does not compile is kept as it is.
        QCOMPARE(engine.library->Functions().Count(), 2);
        QCOMPARE(sourceOf(engine.library->Functions(), "Old"), QStringList{"%0+1"});
        // The description written in the stream reads back on the second item.
        QCOMPARE(Gbk::decode(QByteArray::fromStdString(engine.library->Functions().Items(1)->Description())),
                 QString("描述"));
        // Old(1) is 1 + 1 = 2.
        QCOMPARE(engine.evaluate("Old(1)"), QString("2"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_UserLib)
#include "tst_UserLib.moc"
