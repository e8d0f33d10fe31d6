/*
 * Qt Test cases for TExParser, which runs a TEvalObj with a function set, a user library, user
 * variables and an unknown-name callback, and for the component path lookups. The run helper
 * replaces the parser's lines with Gbk-encoded text and executes it with the given arguments.
 * Data-driven slots check how unknown names reach OnVariable, how SetVariables merges into a
 * TEPVars list, and which setter changes invalidate the compiled expression. Components on a form
 * are deleted during tests to check that the parser forgets them.
 */
#include "EngineFixture.h"
#include "expr/classes/ExFuncs.h"
#include "expr/run/ExPars.h"
#include "expr/run/UserLib.h"
#include "platform/Gbk.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// The text passes through Gbk::encode before it reaches the parser, and Execute writes into a
// default-constructed result.
Value run(TCustomParser& parser, const QString& text, const std::vector<Value>& arguments = {})
{
    parser.ReplaceExpressionLines({Gbk::encode(text).toStdString()});
    Value result;
    parser.Execute(arguments, result);
    return result;
}

} // namespace

class tst_ExPars : public QObject
{
    Q_OBJECT

private slots:
    // Unknown names become automatic variables filled by OnVariable, which answers only when the
    // sender is the parser. With the handler, a=3 and b=5 give 35, and "A + a" gives 3 + 3 = 6.
    // Without a handler the names count as 0. "%0 - %1" uses the byte arguments, so 3 - 2 = 1.
    void executeAsksForUnknownNames_data()
    {
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("handler") << true << "a * 10 + b"
                                 << "35";
        QTest::newRow("handler, same name twice") << true << "A + a"
                                                  << "6";
        QTest::newRow("no handler") << false << "a * 10 + b"
                                    << "0";
        QTest::newRow("arguments") << false << "%0 - %1"
                                   << "1";
    }

    void executeAsksForUnknownNames()
    {
        QFETCH(bool, handler);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TExParser parser;
        QStringList asked;
        if (handler) {
            parser.OnVariable = [&](void* sender, const std::string& name) {
                asked << QString::fromStdString(name);
                return sender == &parser ? Value::fromInt(name == "b" ? 5 : 3) : Value();
            };
        }
        // Every row passes the byte arguments 3 and 2, but only the arguments row uses them, and
        // the handler is asked once per automatic variable.
        QCOMPARE(displayOf(run(parser, text, {Value::fromByte(3), Value::fromByte(2)})), expected);
        if (handler)
            QCOMPARE(asked.size(), parser.AutomaticVariables().Count());
        // A new text starts with new automatic variables.
        run(parser, "1");
        QCOMPARE(parser.AutomaticVariables().Count(), 0);
    }

    // A parser with no text yields 0. Compile errors throw from Execute and also reach
    // OnCompileError once it is set.
    void emptyParserAndCompileErrors()
    {
        TExParser parser;
        Value result;
        parser.Execute({}, result);
        QCOMPARE(displayOf(result), QString("0"));
        QVERIFY_THROWS_EXCEPTION(EMathParserError, run(parser, "1 +"));
        QString reported;
        parser.OnCompileError() = [&](TEvalObj*, const Exception& e) { reported = e.text(); };
        QVERIFY_THROWS_EXCEPTION(EMathParserError, run(parser, "(1"));
        QVERIFY(!reported.isEmpty());
        // The expression setter compiles at once and keeps the old lines when that fails.
        parser.SetExpression({"2 * 21"});
        QVERIFY(parser.EvalObj().Compiled());
        QVERIFY_THROWS_EXCEPTION(EMathParserError, parser.SetExpression({"2 *"}));
        QCOMPARE(parser.Expression(), std::vector<std::string>{"2 * 21"});
        parser.Execute({}, result);
        QCOMPARE(displayOf(result), QString("42"));
    }

    // Each row lists the names given to SetVariables. A bad identifier or a reserved word must
    // throw EBadName with a message naming it.
    void variablesSetter_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("new and kept") << QStringList{"Keep", "Fresh"} << "";
        QTest::newRow("bad name") << QStringList{"Keep", "1st"} << "Invalid identifier name: 1st";
        QTest::newRow("reserved word") << QStringList{"BEGIN"} << "Invalid identifier name: BEGIN";
    }

    // SetVariables merges the given list into the TEPVars: Keep takes the given value 10, Fresh is
    // added, and Drop, not listed, is removed, so Keep + 1 gives 11. On EBadName the TEPVars must
    // not be left in its updating state, and SetVariables(nullptr) leaves the list as it was.
    void variablesSetter()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        TExParser parser;
        TEPVars vars;
        parser.SetUserVars(&vars);
        vars.AddVariable(nullptr, "Keep", "")->SetValue(Value::fromInt(1));
        vars.AddVariable(nullptr, "Drop", "");
        QCOMPARE(displayOf(run(parser, "Keep + 1")), QString("2"));
        TVarsList given;
        for (int i = 0; i < names.size(); ++i)
            given.Add(names[i].toStdString())->SetValue(Value::fromInt(10 + i));
        try {
            parser.SetVariables(&given);
            QVERIFY(error.isEmpty());
        } catch (const EBadName& e) {
            QCOMPARE(e.text(), error);
            QVERIFY(!vars.IsUpdating());
            return;
        }
        QCOMPARE(&parser.Variables(), &vars.VarList());
        QCOMPARE(vars.VarList().Count(), names.size());
        QVERIFY(!vars.VarList().Find("Drop"));
        QCOMPARE(displayOf(vars.VarList().Find("Keep")->GetValue()), QString("10"));
        // A variable was added: the expression compiles again and sees the new value.
        QVERIFY(!parser.EvalObj().Compiled());
        Value result;
        parser.Execute({}, result);
        QCOMPARE(displayOf(result), QString("11"));
        parser.SetVariables(nullptr);
        QCOMPARE(vars.VarList().Count(), names.size());
    }

    // Each row pairs a component to change with a text that does or does not use something from
    // it. Only texts that use it must lose their compiled form.
    void settersInvalidateOnlyUsers_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("invalidated");
        QTest::newRow("function set, used") << "RegFuncs"
                                            << "SQRT(4) + Twice(1) + X" << true;
        QTest::newRow("function set, unused") << "RegFuncs"
                                              << "1 + 1" << false;
        QTest::newRow("user library, used") << "UserLib"
                                            << "Twice(1)" << true;
        QTest::newRow("user library, unused") << "UserLib"
                                              << "SQRT(4)" << false;
        QTest::newRow("variables, used") << "UserVars"
                                         << "X + 1" << true;
        QTest::newRow("variables, unused") << "UserVars"
                                           << "Twice(1)" << false;
    }

    // Builds a form with a function set, a user library whose Twice is the script "%0*2" on that
    // set, variables with X = 1, and a parser using all three. Setting the same component again
    // keeps the compiled form. Deleting the set, swapping the library or dropping the variables
    // invalidates the parser only when the text used them, and deleting the set also clears the
    // parser's pointer.
    void settersInvalidateOnlyUsers()
    {
        QFETCH(QString, component);
        QFETCH(QString, text);
        QFETCH(bool, invalidated);
        TEngineComponent form;
        auto* functions = new TEPRegFuncs(&form);
        auto* library = new TEPUserLib(&form);
        auto* vars = new TEPVars(&form);
        auto* parser = new TExParser(&form);
        library->SetRegFuncs(functions);
        const std::vector<std::string> twice{"%0*2"};
        library->Functions().Add("Twice", &twice);
        vars->AddVariable(nullptr, "X", "")->SetValue(Value::fromInt(1));
        parser->SetRegFuncs(functions);
        parser->SetUserLib(library);
        parser->SetUserVars(vars);
        run(*parser, text);
        QVERIFY(parser->EvalObj().Compiled());
        // The same component again changes nothing.
        parser->SetRegFuncs(functions);
        parser->SetUserLib(library);
        parser->SetUserVars(vars);
        QVERIFY(parser->EvalObj().Compiled());
        if (component == "RegFuncs")
            delete functions;
        else if (component == "UserLib")
            parser->SetUserLib(new TEPUserLib(&form));
        else
            parser->SetUserVars(nullptr);
        QCOMPARE(!parser->EvalObj().Compiled(), invalidated);
        if (component == "RegFuncs")
            QVERIFY(!parser->RegFuncs());
    }

    // Deleting the library and the variables component clears the parser's pointers, and Variables
    // switches to a list other than the deleted one, so later runs still work.
    void removedComponentsAreForgotten()
    {
        TEngineComponent form;
        auto* library = new TEPUserLib(&form);
        auto* vars = new TEPVars(&form);
        auto* parser = new TExParser(&form);
        parser->SetUserLib(library);
        parser->SetUserVars(vars);
        QCOMPARE(&parser->Variables(), &vars->VarList());
        const auto* usersList = &vars->VarList();
        delete library;
        delete vars;
        QVERIFY(!parser->UserLib());
        QVERIFY(!parser->UserVars());
        QVERIFY(&parser->Variables() != usersList);
        QCOMPARE(displayOf(run(*parser, "2 + 2")), QString("4"));
    }

    // A single name matches a child of the form case-insensitively, and a dotted path names a
    // globally registered component and then its child. An unregistered or unknown owner gives
    // null, as does a bare name of another form's child. FindDataSource throws for a component
    // that is not a data source and for a missing name, and FindDataSetField returns null for
    // both.
    void componentsByPath()
    {
        TEngineComponent form;
        form.SetName("MainFrm");
        auto* button = new TEngineComponent(&form);
        button->SetName("Button1");
        TEngineComponent other;
        other.SetName("Form2");
        auto* edit = new TEngineComponent(&other);
        edit->SetName("Edit1");
        RegisterGlobalComponent(&other);
        QCOMPARE(FindComponentByPath(&form, "button1"), button);
        QCOMPARE(FindComponentByPath(&form, "Form2.Edit1"), edit);
        QCOMPARE(FindComponentByPath(&form, "Form2.Button1"), nullptr);
        QCOMPARE(FindComponentByPath(&form, "Edit1"), nullptr);
        QCOMPARE(FindComponentByPath(&form, "Nowhere.Edit1"), nullptr);
        UnregisterGlobalComponent(&other);
        QCOMPARE(FindComponentByPath(&form, "Form2.Edit1"), nullptr);
        for (const char* path : {"Button1", "Missing"}) {
            try {
                FindDataSource(&form, path);
                QFAIL("no error");
            } catch (const EMathParserError& e) {
                QCOMPARE(e.text(), QString("Wrong DataSource component: ") + path);
            }
            QCOMPARE(FindDataSetField(&form, path, "Price"), nullptr);
        }
        // Without data sources a data-field reference is no name the compiler knows.
        TExParser parser(&form);
        QVERIFY_THROWS_EXCEPTION(EMathParserError, run(parser, "[Button1].Price + 1"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ExPars)
#include "tst_ExPars.moc"
