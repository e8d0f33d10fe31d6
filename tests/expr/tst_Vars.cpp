/*
 * Tests the TEPVars variable component in five ways. It loads variables from an INI file written
 * in GBK with CRLF line ends, either into an empty list or over one that already holds variables.
 * It reports a bad DATASOURCE name, both at once and after a deferred load. It streams its
 * variables as children of a form and reads them back into another component. It drops compiled
 * expressions when its function set changes. writeVarsIni makes each file in a temporary folder,
 * and every slot then checks the result through VarList.
 */
#include "EngineFixture.h"
#include "expr/classes/ExFuncs.h"
#include "expr/run/ExPars.h"
#include "expr/run/Vars.h"
#include "expr/value/PropertyStream.h"
#include "platform/Gbk.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace expr;

namespace {

// Turns each "\n" into "\r\n" and encodes the text as GBK before writing. If the file cannot be
// opened it returns an empty path, and the loader then gets an empty file name.
QString writeVarsIni(const QTemporaryDir& dir, const QString& text)
{
    const QString path = dir.filePath("vars.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // The copy into a QString is needed because replace changes the string in place and text is
    // const.
    file.write(Gbk::encode(QString(text).replace("\n", "\r\n")));
    return path;
}

// Copies the expression lines into a QStringList so QCOMPARE can compare them with the expected
// row.
QStringList linesOf(const TVariable* variable)
{
    QStringList lines;
    for (const std::string& line : variable->Expression())
        lines << QString::fromStdString(line);
    return lines;
}

} // namespace

class tst_Vars : public QObject
{
    Q_OBJECT

private slots:
    // The count written as X's value decides which numbered lines reach the expression: 10 keeps
    // both @X.1 and @X.2, and 9 keeps only @X.2.
    void expressionLinesByCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("eight attributes and two lines") << 10 << QStringList{"A+", "B"};
        QTest::newRow("one line at a time") << 9 << QStringList{"B"};
    }

    void expressionLinesByCount()
    {
        QFETCH(int, count);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        // @Y.1 belongs to no declared variable, so X is the only entry. The Chinese description is
        // written in GBK and decoded back below.
        const QString path = writeVarsIni(dir, QString("[Variables]\n"
                                                   "X=%1\n"
                                                   "@X.DESCR=价格\n"
                                                   "@X.TYPE=2\n"
                                                   "@X.VALUE=12\n"
                                                   "@X.DATASOURCE=\n"
                                                   "@X.DATAFIELD=Price\n"
                                                   "@X.RESULTSOURCE=\n"
                                                   "@X.RESULTFIELD=Total\n"
                                                   "@X.SAVERESULT=1\n"
                                                   "@Y.1=ignored\n"
                                                   "@X.1=A+\n"
                                                   "@X.2=B\n")
                                               .arg(count));
        TEPVars vars;
        vars.SetIniFile(path);
        QCOMPARE(vars.VarList().Count(), 1);
        const TVariable* x = vars.VarList().Find("X");
        QVERIFY(x);
        QCOMPARE(linesOf(x), lines);
        QCOMPARE(Gbk::decode(QByteArray::fromStdString(x->Descr())), QString("价格"));
        QCOMPARE(x->ValueType(), vvExpression);
        QCOMPARE(displayOf(x->value()), QString("12"));
        QCOMPARE(QString::fromStdString(x->DataField()), QString("Price"));
        QCOMPARE(QString::fromStdString(x->ResultField()), QString("Total"));
        QVERIFY(x->SaveResult());
        // Loading a stored VALUE does not mark the variable as calculated.
        QVERIFY(!x->Calculated());
    }

    void sectionReadsSeveralVariables()
    {
        QTemporaryDir dir;
        // The section name is lower case and "@rate_value" differs in case and separator, yet Rate
        // still gets 0.5. The unknown "@Name.Other" raises no error.
        const QString path = writeVarsIni(dir, "[variables]\n"
                                           "Rate=9\n"
                                           "@rate_value=0.5\n"
                                           "Name=9\n"
                                           "@Name.VALUE=abc\n"
                                           "@Name.Other=1\n"
                                           "Twice=9\n"
                                           "@Twice.TYPE=2\n"
                                           "@Twice.1=Rate * 2\n"
                                           "Flag=9\n"
                                           "@Flag.VALUE=TRUE\n");
        TEPRegFuncs functions;
        TEPVars vars;
        vars.SetRegFuncs(&functions);
        // Old is added before the load to show that LoadFromIniFile replaces the list instead of
        // merging into it.
        vars.AddVariable(nullptr, "Old", "");
        vars.LoadFromIniFile(path);
        QCOMPARE(vars.VarList().Count(), 4);
        QVERIFY(!vars.VarList().Find("Old"));
        QCOMPARE(displayOf(vars.VarList().Find("Rate")->GetValue()), QString("0.5"));
        QCOMPARE(displayOf(vars.VarList().Find("Name")->GetValue()), QString("abc"));
        // Twice evaluates Rate * 2 with the loaded Rate of 0.5, which gives 1.
        QCOMPARE(displayOf(vars.VarList().Find("Twice")->GetValue()), QString("1"));
        QCOMPARE(displayOf(vars.VarList().Find("Flag")->GetValue()), QString("True"));
    }

    void dataSourceMustBeOne()
    {
        QTemporaryDir dir;
        // Button1 exists on the owning form, yet the loader refuses it as a data source and throws
        // EMathParserError.
        const QString path = writeVarsIni(dir, "[Variables]\n"
                                           "X=8\n"
                                           "@X.DATASOURCE=Button1\n");
        TEngineComponent form;
        auto* button = new TEngineComponent(&form);
        button->SetName("Button1");
        // Given form as its owner, the same form that holds Button1.
        auto* vars = new TEPVars(&form);
        try {
            vars->SetIniFile(path);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Wrong DataSource component: Button1"));
        }
        // What was read before the failure stays, and the update bracket is closed.
        QVERIFY(vars->VarList().Find("X"));
        QVERIFY(!vars->IsUpdating());
    }

    void missingFileKeepsVariables_data()
    {
        // Each row gives a name the loader cannot use: an empty name, a missing path, a bare name
        // with no folder, and a file that opens but fails while it is read.
        QTest::addColumn<QString>("fileName");
        QTest::newRow("empty") << "";
        QTest::newRow("missing") << "/nonexistent/vars.ini";
        QTest::newRow("bare name") << "win.ini";
        QTest::newRow("fails as it is read") << "/proc/self/mem";
    }

    void missingFileKeepsVariables()
    {
        QFETCH(QString, fileName);
        TEPVars vars;
        vars.AddVariable(nullptr, "Kept", "");
        // An unusable file leaves the list alone, unlike a successful load, which replaces it.
        vars.SetIniFile(fileName);
        QCOMPARE(vars.VarList().Count(), 1);
    }

    void loadedComponentReportsIniErrors()
    {
        QTemporaryDir dir;
        // Between BeginLoading and EndLoading, SetIniFile reads nothing. EndLoading then does the
        // load and passes the bad data source to the form's error handler instead of throwing.
        // Reading stops after X, so Y is never added and the count is 1.
        const QString path = writeVarsIni(dir, "[Variables]\n"
                                           "X=8\n"
                                           "@X.DATASOURCE=Nothing\n"
                                           "Y=8\n");
        TEngineComponent form;
        QStringList shown;
        form.SetErrorHandler([&](const Exception& e) { shown << e.text(); });
        auto* vars = new TEPVars(&form);
        vars->BeginLoading();
        vars->SetIniFile(path);
        QCOMPARE(vars->VarList().Count(), 0);
        vars->EndLoading();
        QCOMPARE(shown, QStringList{"Wrong DataSource component: Nothing"});
        QCOMPARE(vars->VarList().Count(), 1);
    }

    void storedChildren()
    {
        TEngineComponent form;
        TEPRegFuncs functions;
        auto* vars = new TEPVars(&form);
        vars->SetName("EPVars1");
        vars->SetRegFuncs(&functions);
        TVariable* a = vars->AddVariable(&form, "A", "基数");
        a->SetValue(Value::fromInt(4));
        TVariable* b = vars->AddVariable(&form, "B", "");
        b->SetExpression({"A * 2"});
        b->SetValueType(vvExpression);
        b->SetSaveResult(true);
        vars->AddVariable(nullptr, "Elsewhere", "");
        TPropertyWriter writer;
        // Only variables owned by form are written, so Elsewhere, which has no owner, is left out
        // and the copy holds 2.
        vars->WriteChildren(writer, &form);

        TEngineComponent copyForm;
        auto* copy = new TEPVars(&copyForm);
        copy->SetRegFuncs(&functions);
        TPropertyReader reader(writer.data());
        copy->ReadChildren(reader, &copyForm);
        QCOMPARE(copy->VarList().Count(), 2);
        TVariable* copyA = copy->VarList().Find("A");
        TVariable* copyB = copy->VarList().Find("B");
        QVERIFY(copyA && copyB);
        QCOMPARE(copyA->Owner(), &copyForm);
        // The stored component name joins the component's name and the variable's name: "EPVars1"
        // + "A".
        QCOMPARE(QString::fromStdString(copyA->componentName()), QString("EPVars1A"));
        QCOMPARE(copyA->Descr(), a->Descr());
        QCOMPARE(copyB->ValueType(), vvExpression);
        QVERIFY(copyB->SaveResult());
        // B is recomputed from its expression with the shared functions: A is 4, so A * 2 gives 8.
        QCOMPARE(displayOf(copyB->GetValue()), QString("8"));
    }

    void replacedComponentsRecompileExpressions()
    {
        TEPRegFuncs functions;
        TEPVars vars;
        vars.SetRegFuncs(&functions);
        TVariable* x = vars.AddVariable(nullptr, "X", "");
        x->SetExpression({"SQRT(9)"});
        x->SetValueType(vvExpression);
        QCOMPARE(displayOf(x->GetValue()), QString("3"));
        QVERIFY(x->Expr()->Compiled());
        TEPRegFuncs other;
        // Assigning a new function set drops compiled expressions, and the next GetValue compiles
        // again against the new set.
        vars.SetRegFuncs(&other);
        QVERIFY(!x->Expr()->Compiled());
        QCOMPARE(displayOf(x->GetValue()), QString("3"));
        // The function set going away leaves the component without one.
        {
            TEPRegFuncs temporary;
            // temporary is destroyed at the end of this block while it is still assigned, so
            // RegFuncs must be null afterwards.
            vars.SetRegFuncs(&temporary);
        }
        QVERIFY(!vars.RegFuncs());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_Vars)
#include "tst_Vars.moc"
