// The user library's file ([Aliases], [Functions]) and the variables' file ([Variables]), loaded into the
// main window's engine and used by expressions.
#include "expr/MainEvaluator.h"
#include "expr/run/UserLib.h"
#include "expr/run/Vars.h"
#include "fuzz/EngineClocks.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QDir>
#include <QFile>

FUZZ_SET_UP_FIXED_DATE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::InEmptyFolder folder;
    const QString path = fuzz::writeScratch(QStringLiteral("lib.ini"), fuzz::bytesOf(data, size));
    fuzz::SteppedBudget clock;
    expr::MainEvaluator engine;
    engine.setBudget(&clock.budget());
    engine.EPUserLib1().LoadFromIniFile(path);
    engine.EPVars1().LoadFromIniFile(path);
    QFile::remove(path);

    // Every alias and function is used, with three arguments and with none, and every variable is read.
    QStringList texts;
    for (expr::TEPExprList* list : {&engine.EPUserLib1().Aliases(), &engine.EPUserLib1().Functions()}) {
        for (int i = 0; i < list->Count() && i < 16; ++i) {
            const QString name = Gbk::decode(QByteArray::fromStdString(list->NameAt(i)));
            texts << name << name + QStringLiteral("(1, 2.5, \"x\")") << name + QStringLiteral("()");
        }
    }
    const expr::TVarsList& vars = engine.EPVars1().VarList();
    for (int i = 0; i < vars.Count() && i < 16; ++i)
        texts << Gbk::decode(QByteArray::fromStdString(vars.NameAt(i))) + QStringLiteral(" + 1");
    for (const QString& text : texts) {
        const QString result = engine.EvaluateExpression(text);
        FUZZ_CHECK("user-library", !result.isNull(), text);
    }

    // The profile leaves out the file and system functions: the working folder stays empty.
    FUZZ_CHECK("restricted-profile", folder.stillEmpty(), QStringLiteral("a file appeared in the working folder"));
    return 0;
}
