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

#include <algorithm>
#include <optional>

FUZZ_SET_UP_FIXED_DATE()

namespace {

// The alias expansion done plainly, as it was first written: pass after pass, each alias of the list in turn put
// in place of its name where a search of the whole text from the start finds it, one occurrence after the other
// inserted into the list of lines. Quadratic, so only for short texts: none when the text grows past a few
// kilobytes or does not settle within the engine's passes.
int plainFind(std::string_view text, std::string_view word)
{
    std::string hay(text);
    std::string needle(word);
    for (std::string* s : {&hay, &needle})
        for (char& c : *s)
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
    const auto wordChar = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC0;
    };
    for (size_t from = 0; !needle.empty();) {
        const size_t pos = hay.find(needle, from);
        if (pos == std::string::npos || hay.substr(0, pos).find("//") != std::string::npos)
            return -1;
        const bool outside = std::count(text.begin(), text.begin() + long(pos), '"') % 2 == 0;
        const bool whole = (pos == 0 || !wordChar((unsigned char)text[pos - 1])) &&
                           (pos + needle.size() >= text.size() || !wordChar((unsigned char)text[pos + needle.size()]));
        if (outside && whole)
            return int(pos);
        from = pos + 1;
    }
    return -1;
}

bool plainFindInLines(const std::vector<std::string>& lines, std::string_view word, size_t from, size_t& line,
                      size_t& column)
{
    for (line = from; line < lines.size(); ++line) {
        const int pos = plainFind(lines[line], word);
        if (pos >= 0) {
            column = size_t(pos);
            return true;
        }
    }
    return false;
}

struct PlainAlias
{
    std::string name;
    std::optional<std::vector<std::string>> lines; // as the engine expanded them; none for an alias not compiled
};

std::optional<std::vector<std::string>> plainExpansion(std::vector<std::string> lines,
                                                       const std::vector<PlainAlias>& aliases)
{
    constexpr size_t MostBytes = 4096;
    size_t bytes = 0;
    for (const std::string& l : lines)
        bytes += l.size();
    for (int pass = 0; pass < 100; ++pass) {
        bool expanded = false;
        for (const PlainAlias& alias : aliases) {
            size_t line = 0;
            size_t column = 0;
            if (alias.name.empty() || !plainFindInLines(lines, alias.name, 0, line, column))
                continue;
            if (!alias.lines)
                return std::nullopt;
            const std::vector<std::string>& inserted = *alias.lines;
            size_t insertedBytes = 0;
            for (const std::string& l : inserted)
                insertedBytes += l.size();
            expanded = true;
            do {
                const std::string whole = lines[line];
                const std::string before = whole.substr(0, column);
                const std::string after = whole.substr(column + alias.name.size());
                size_t at = line;
                if (before.empty()) {
                    lines.erase(lines.begin() + long(at));
                } else {
                    lines[at] = before;
                    ++at;
                }
                lines.insert(lines.begin() + long(at), inserted.begin(), inserted.end());
                at += inserted.size();
                if (!after.empty())
                    lines.insert(lines.begin() + long(at), after);
                bytes += insertedBytes - alias.name.size();
                if (bytes > MostBytes)
                    return std::nullopt;
                line = at;
            } while (plainFindInLines(lines, alias.name, line, line, column));
        }
        if (!expanded)
            return lines;
    }
    return std::nullopt;
}

QString shown(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << Gbk::decode(QByteArray::fromStdString(line));
    return texts.join(QStringLiteral(" | "));
}

// The engine's own expansion of the expression it last compiled against the plain one over the same aliases: the
// same lines when the plain one comes to an end, and no alias refused as naming itself then.
void checkExpansion(expr::MainEvaluator& engine)
{
    expr::TEvalObj& expression = engine.Expression();
    std::string refused;
    {
        expr::RunLimits limits = engine.runLimits();
        const expr::RunLimitsScope scope(limits);
        try {
            // Compiled again within limits when the evaluation failed, to learn why.
            if (!expression.Compiled())
                expression.Validate(false);
        } catch (const expr::Exception& e) {
            refused = e.message();
        }
    }
    std::vector<PlainAlias> aliases;
    const expr::TEPExprList& list = engine.EPUserLib1().Aliases();
    for (int i = 0; i < list.Count(); ++i) {
        expr::TEvalObj* alias = list.Items(i);
        aliases.push_back({alias->Name(), std::nullopt});
        // Only as compiled by the evaluation: a compile here would run without limits.
        if (alias->Compiled() && !alias->CompileError())
            aliases.back().lines = alias->ExpandedLines();
    }
    if (!refused.empty()) {
        // Only a refusal of an alias that names itself once expanded is the expansion's own; other circular
        // references (a link, a compile within its own compile) and other errors are not compared. Nor are names
        // with other characters than a word's: there the occurrence of one alias may overlap another's, so that
        // putting in the other can take away the name the first put back, and the plain expansion may end.
        const bool words = std::all_of(aliases.begin(), aliases.end(), [](const PlainAlias& a) {
            return std::all_of(a.name.begin(), a.name.end(), [](char c) { return expr::IsWordChar((unsigned char)c); });
        });
        if (!words)
            return;
        const std::string prefix = std::string(expr::msg::CircularReference) + ": ";
        if (refused.rfind(prefix, 0) != 0)
            return;
        const std::string name = refused.substr(prefix.size());
        const auto named = std::find_if(aliases.begin(), aliases.end(),
                                        [&](const PlainAlias& a) { return expr::sameTextAscii(a.name, name); });
        size_t line = 0;
        size_t column = 0;
        if (named == aliases.end() || !named->lines || !plainFindInLines(*named->lines, name, 0, line, column))
            return;
    } else if (!expression.Compiled() || expression.CompileError()) {
        return;
    }
    const std::optional<std::vector<std::string>> plain = plainExpansion(expression.Lines(), aliases);
    if (!plain)
        return;
    FUZZ_CHECK("alias-circular", refused.empty(),
               QString::fromStdString(refused) + QStringLiteral(": ") + shown(*plain));
    if (refused.empty())
        FUZZ_CHECK("alias-expansion", expression.ExpandedLines() == *plain,
                   shown(expression.ExpandedLines()) + QStringLiteral(" / ") + shown(*plain));
}

} // namespace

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
        checkExpansion(engine);
    }

    // The profile leaves out the file and system functions: the working folder stays empty.
    FUZZ_CHECK("restricted-profile", folder.stillEmpty(), QStringLiteral("a file appeared in the working folder"));
    return 0;
}
