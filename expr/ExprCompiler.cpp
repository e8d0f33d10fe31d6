/*
 * Turns one expression text into a linked chain of TParserOperation. The Compiler recognises a
 * text by trying fixed forms in order: a name or literal, unary minus, the operators of
 * OperatorTable, power, indexing, a function call and member access. Validity checks of sub-texts
 * are memoised per text. compile() walks a tree of TParseNode without recursion and places one
 * operation per non-leaf node in a TMatrixObj, one level below its consumer. It wires each node's
 * cell into its consumer's operand slot, then links the levels deepest first. Names resolve to
 * argument, variable, reference or constant cells held by the context, and each use is recorded on
 * the owner's link.
 */
#include "expr/ExprCompiler.h"

#include "expr/EvalObj.h"
#include "expr/Operators.h"
#include "expr/VariantOps.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace expr {

// The base lookup finds nothing, so functionCall moves on to automatic variables or fails.
TEvalObj* UserFunctionLookup::findUserFunction(std::string_view, int&) const
{
    return nullptr;
}

// Reports no member, so member forms get index -1 and code 31.
int ClassRegistryLookup::findMember(std::string_view, bool& isConstructor) const
{
    isConstructor = false;
    return -1;
}

// The base resolver knows no components, so a bracketed name must come from the class registry or
// the compile fails.
bool ComponentResolver::findComponent(std::string_view, Value&) const
{
    return false;
}

bool ComponentResolver::findDataField(std::string_view, std::string_view) const
{
    return false;
}

namespace {

constexpr const char* CrLf = "\r\n";

// word marks operators spelled with letters. These match without regard to ASCII case, and only as
// whole words.
struct OperatorEntry
{
    uint8_t code;
    const char* text;
    bool word;
};
// trySplit walks this table from index 0 upward and keeps the first split that works, so an
// earlier entry binds more loosely. OR splits before AND, comparisons before +, and + before *.
constexpr OperatorEntry OperatorTable[19] = {
    {21, "OR", true},  {20, "XOR", true}, {22, "AND", true}, {18, "=", false},  {19, "<>", false},
    {14, "<", false},  {15, "<=", false}, {16, ">", false},  {17, ">=", false}, {25, "SHL", true},
    {26, "SHR", true}, {3, "+", false},   {4, "-", false},   {5, "*", false},   {8, "DIV", true},
    {7, "MOD", true},  {6, "/", false},   {23, "NOT", true}, {24, "~", false},
};
// Entries from this index on (NOT and ~) are prefix operators and are only accepted at position 0.
constexpr int NotPosition = 17;

// What TrimBlanks leaves of the text, copied once.
std::string trimmedCopy(std::string_view text)
{
    // Only spaces are trimmed; an empty or all-space text gives an empty string.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The inside of a text enclosed in one pair of parentheses.
bool enclosed(std::string_view text, std::string& inside)
{
    // Accepts only when the inner text passes bracketsBalanced; otherwise the outer pair is not
    // treated as one enclosing pair.
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    const std::string_view in = text.substr(1, text.size() - 2);
    if (!bracketsBalanced(in))
        return false;
    inside.assign(in);
    return true;
}

// Positions (0-based) of a character outside double-quoted strings.
std::vector<size_t> positionsOutsideStrings(std::string_view text, char c)
{
    // A doubled quote toggles the state twice, so an escaped quote inside a string leaves the
    // state unchanged.
    std::vector<size_t> out;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            inString = !inString;
        else if (!inString && text[i] == c)
            out.push_back(i);
    }
    return out;
}

// Round and square brackets count together outside strings: "f(a[1])" gives 2.
int nestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (char c : text) {
        if (c == '"')
            inString = !inString;
        else if (inString)
            continue;
        else if (c == '(' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == ')' || c == ']')
            --depth;
    }
    return deepest;
}

bool readArgumentIndex(std::string_view text, int& index)
{
    // At most nine digits are read, so n stays below 10^9 and cannot overflow int. Signs and
    // spaces are rejected.
    if (text.empty() || text.size() > 9)
        return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    index = n;
    return true;
}

bool stringLiteral(std::string_view text, std::string& value)
{
    // An inner quote must be doubled: "a""b" yields a"b. The i + 2 < size test stops the closing
    // quote from pairing with an inner one, so "a"" is rejected.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '"') {
            if (i + 2 < text.size() && text[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            return false;
        }
        out += text[i];
    }
    value = out;
    return true;
}

// Result of classifying one text. Code 0 means a resolved cell and 1 a constant; other codes
// select an operation whose operand sub-texts are compiled later.
struct Parsed
{
    uint8_t code = 0;
    std::vector<std::string> operands;
    std::string name;
    int memberIndex = -1;
    Value* cell = nullptr;
    bool isConstant = false;
    Value constant;
    TFuncObj* function = nullptr;
    TEvalObj* userItem = nullptr;
};

class Compiler
{
public:
    // The whole text is kept for the too-deep error message.
    Compiler(TCompileContext& context, const std::string& whole) : m_ctx(context), m_whole(whole) {}

    TParserOperation* compile(std::string& text, Value* target, TParseNode* prepared);
    bool isValidOperand(std::string& text);
    bool assignmentTarget(const std::string& text, TParseNode& node);

private:
    // Holds the verdict together with the text stripped of enclosing brackets, so a cached hit
    // also rewrites the caller's text.
    struct Memo
    {
        bool ok;
        std::string text;
    };
    // Bounds the recursion through isValidOperand and validSide. The counter is lowered before the
    // throw, because a destructor does not run for a constructor that throws.
    struct DepthGuard
    {
        Compiler& c;
        explicit DepthGuard(Compiler& compiler) : c(compiler)
        {
            if (++c.m_depth > MaxOperatorDepth) {
                --c.m_depth;
                c.tooDeep();
            }
        }
        ~DepthGuard() { --c.m_depth; }
    };

    [[noreturn]] void tooDeep() const { throw ESyntaxError(std::string(msg::SyntaxError) + CrLf + m_whole); }
    // Keeps only the first failing sub-text, which classifyNode shows in its syntax error in place
    // of the whole node.
    void record(const std::string& text)
    {
        if (m_ctx.firstFailingText.empty())
            m_ctx.firstFailingText = text;
    }

    bool resolveName(std::string_view text, Value** cell);
    bool componentRef(std::string_view text, Value** cell);
    bool dataFieldRef(std::string_view text, Value** cell);
    bool simple(const std::string& text, Parsed* out);
    bool classify(const std::string& text, Parsed* out);
    bool validSide(std::string& text, int start, bool left);
    bool negation(const std::string& text, Parsed* out);
    bool trySplit(const std::string& text, int start, Parsed* out);
    // upper: the text through upperAscii, where the operator words are looked for.
    bool splitAt(int position, const std::string& text, std::string_view upper, Parsed* out);
    bool power(const std::string& text, Parsed* out);
    bool indexAccess(const std::string& text, Parsed* out);
    bool functionCall(const std::string& text, Parsed* out);
    bool memberAccess(const std::string& text, Parsed* out);
    bool indexBase(const std::string& text);
    bool argumentList(std::string_view inner, std::vector<std::string>& args);
    bool enclosedValid(const std::string& text, std::string& inside)
    {
        return enclosed(text, inside) && isValidOperand(inside);
    }
    std::string nodeText(std::string_view text);
    void classifyNode(TParseNode& node);
    void placeNode(TParseNode& node, TMatrixObj& matrix, int& deepest);
    void fillConsumer(TParseNode& node, Value* cell, TParserOperation* placeholder);
    Value* newCell(Value value);

    TCompileContext& m_ctx;
    std::string m_whole;
    int m_depth = 0;
    // Keys carry a prefix naming the caller and its start index, so different checks of the same
    // text do not share entries.
    std::unordered_map<std::string, Memo> m_memo;
    // The data field last matched by dataFieldRef.
    TDBFieldRec m_field;
};

// The context's constants vector owns every cell. Each unique_ptr keeps its Value at a fixed
// address as the vector grows, so operations can hold raw pointers to it.
Value* Compiler::newCell(Value value)
{
    m_ctx.constants->push_back(std::make_unique<Value>(std::move(value)));
    return m_ctx.constants->back().get();
}

// Lookup order: %n arguments, then variables, then local variables, then automatic variables,
// which are created on demand.
bool Compiler::resolveName(std::string_view raw, Value** cell)
{
    const std::string text = trimmedCopy(raw);
    if (text.empty())
        return false;
    if (text[0] == '%') {
        int n = -1;
        if (!readArgumentIndex(std::string_view(text).substr(1), n) || n > MaxArgumentIndex || !m_ctx.argumentCells)
            return false;
        auto& cells = *m_ctx.argumentCells;
        // Cells below n are created too, so %3 alone makes cells 0 to 3, each starting as Byte 0,
        // and raises the count to 4.
        while (int(cells.size()) <= n)
            cells.push_back(std::make_unique<Value>(Value::fromByte(0)));
        if (m_ctx.argumentCount && *m_ctx.argumentCount < n + 1)
            *m_ctx.argumentCount = n + 1;
        *cell = cells[size_t(n)].get();
        return true;
    }
    // Only these variables record a use on the owner's link; local variables record neither a use
    // nor an entry in usedVariables.
    if (m_ctx.variables) {
        if (TVariable* v = m_ctx.variables->Find(text)) {
            if (m_ctx.ownerLink)
                m_ctx.ownerLink->AddUse(&v->Link());
            if (m_ctx.usedVariables)
                m_ctx.usedVariables->Add(v->Name(), v);
            *cell = v->Cell();
            return true;
        }
    }
    if (m_ctx.localVariables) {
        if (TVariable* v = m_ctx.localVariables->Find(text)) {
            *cell = v->Cell();
            return true;
        }
    }
    if (m_ctx.automaticVariables) {
        TVariable* v = m_ctx.automaticVariables->Find(text);
        // Any unreserved identifier becomes a new automatic variable starting at Byte 0, so when
        // this list is given an unknown identifier never fails here.
        if (!v && IsValidIdentifier(text) && !IsReservedWord(text)) {
            v = m_ctx.automaticVariables->Add(text);
            *v->Cell() = Value::fromByte(0);
        }
        if (v) {
            if (m_ctx.usedVariables)
                m_ctx.usedVariables->Add(v->Name(), v);
            *cell = v->Cell();
            return true;
        }
    }
    return false;
}

namespace {

// The inside of a bracketed component name: an identifier or "Form.Component".
bool componentName(std::string_view inside, std::string& name)
{
    // Accepts "Name" or "Form.Name" with spaces around either part, and rebuilds the name without
    // them. Only the first dot splits.
    std::string t = trimmedCopy(inside);
    const size_t dot = t.find('.');
    if (dot == std::string::npos) {
        if (!IsValidIdentifier(t))
            return false;
        name = t;
        return true;
    }
    const std::string first = trimmedCopy(std::string_view(t).substr(0, dot));
    const std::string second = trimmedCopy(std::string_view(t).substr(dot + 1));
    if (!IsValidIdentifier(first) || !IsValidIdentifier(second))
        return false;
    name = first + "." + second;
    return true;
}

} // namespace

// Each bracketed component gets one reference variable named "__" plus the name without its dot,
// so [Form1.Edit1] uses __Form1Edit1. A first reference is looked up among components, then in the
// class registry. If neither knows it, the new variable is removed again and an error is thrown.
bool Compiler::componentRef(std::string_view raw, Value** cell)
{
    const std::string text = trimmedCopy(raw);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    std::string name;
    if (!componentName(std::string_view(text).substr(1, text.size() - 2), name) || !m_ctx.referenceVariables)
        return false;
    std::string varName = "__" + name;
    DeleteChar(varName, '.');
    if (TVariable* v = m_ctx.referenceVariables->Find(varName)) {
        *cell = v->Cell();
        return true;
    }
    TVariable* v = m_ctx.referenceVariables->Add(varName);
    Value reference;
    if ((!m_ctx.components || !m_ctx.components->findComponent(name, reference)) &&
        (!m_ctx.classRegistry || !m_ctx.classRegistry->findClassRef(name, reference))) {
        m_ctx.referenceVariables->Remove(v);
        throw EMathParserError(std::string(msg::WrongComponent) + ": " + name);
    }
    *v->Cell() = reference;
    *cell = v->Cell();
    return true;
}

// Matches [Source].Field. The variable is the source and field names joined without dots, so
// [Table1].Amount uses Table1Amount. Unlike componentRef, every match records a use on the owner's
// link, and the component is only looked up when the variable is new.
bool Compiler::dataFieldRef(std::string_view raw, Value** cell)
{
    const std::string text = trimmedCopy(raw);
    if (text.empty() || text.front() != '[')
        return false;
    const size_t close = text.rfind(']');
    if (close == std::string::npos)
        return false;
    std::string rest = trimmedCopy(std::string_view(text).substr(close + 1));
    if (rest.empty() || rest[0] != '.')
        return false;
    const std::string field = trimmedCopy(std::string_view(rest).substr(1));
    std::string source;
    if (!IsValidIdentifier(field) || !componentName(std::string_view(text).substr(1, close - 1), source))
        return false;
    if (!m_ctx.components || !m_ctx.components->findDataField(source, field) || !m_ctx.referenceVariables)
        return false;
    m_field = TDBFieldRec{source, field};
    std::string varName = m_field.componentName + m_field.fieldName;
    DeleteChar(varName, '.');
    TVariable* v = m_ctx.referenceVariables->Find(varName);
    if (!v) {
        v = m_ctx.referenceVariables->Add(varName);
        Value reference;
        if (!m_ctx.components->findComponent(m_field.componentName, reference)) {
            m_ctx.referenceVariables->Remove(v);
            throw EMathParserError(std::string(msg::WrongDataSource) + ": " + m_field.componentName);
        }
    }
    if (m_ctx.ownerLink)
        m_ctx.ownerLink->AddUse(&v->Link());
    *cell = v->Cell();
    return true;
}

// Names and references are tried before constants, so a variable list holding a name such as TRUE
// wins over the literal.
bool Compiler::simple(const std::string& text, Parsed* out)
{
    Value* cell = nullptr;
    if (resolveName(text, &cell) || componentRef(text, &cell) || dataFieldRef(text, &cell)) {
        if (out) {
            out->code = 0;
            out->cell = cell;
        }
        return true;
    }
    Value constant;
    std::string literal;
    if (ParseConstant(text, constant)) {
        if (out) {
            out->code = 1;
            out->isConstant = true;
            out->constant = constant;
        }
        return true;
    }
    if (stringLiteral(text, literal)) {
        if (out) {
            out->code = 1;
            out->isConstant = true;
            out->constant = Value::fromBytes(literal);
        }
        return true;
    }
    return false;
}

// The order fixes precedence among forms: operators come before power, so "a^b+c" splits at "+"
// first.
bool Compiler::classify(const std::string& text, Parsed* out)
{
    return simple(text, out) || negation(text, out) || trySplit(text, 0, out) || power(text, out) ||
           indexAccess(text, out) || functionCall(text, out) || memberAccess(text, out);
}

// Trims the caller's text, and on success replaces it with the text stripped of redundant outer
// brackets: "((a+b))" becomes "a+b".
bool Compiler::isValidOperand(std::string& text)
{
    TrimBlanks(text);
    if (text.empty() || !bracketsBalanced(text))
        return false;
    // The "V" prefix keeps these entries apart from validSide's entries, whose keys start with "L"
    // or "R".
    const std::string key = "V" + text;
    if (const auto it = m_memo.find(key); it != m_memo.end()) {
        text = it->second.text;
        return it->second.ok;
    }
    DepthGuard guard(*this);
    std::string result = text;
    std::string inside;
    bool ok = false;
    if (enclosed(text, inside)) {
        ok = isValidOperand(inside);
        if (ok)
            result = inside;
    } else {
        ok = classify(text, nullptr);
    }
    m_memo[key] = Memo{ok, result};
    text = result;
    return ok;
}

bool Compiler::validSide(std::string& text, int start, bool left)
{
    // The key includes the start index, because a side's validity depends on which table entries
    // it may still split at.
    const std::string key = std::string(1, left ? 'L' : 'R') + char('A' + start) + text;
    if (const auto it = m_memo.find(key); it != m_memo.end()) {
        text = it->second.text;
        return it->second.ok;
    }
    DepthGuard guard(*this);
    std::string result = text;
    std::string inside;
    // A side that is a name, reference or constant, or an enclosed valid operand, needs no further
    // splitting.
    bool ok = simple(text, nullptr);
    if (!ok && enclosedValid(text, inside)) {
        ok = true;
        result = inside;
    }
    if (!ok) {
        // Unary minus is tried only on a left side, and the split search begins at start rather
        // than 0, so a side never splits at a looser operator.
        ok = (left && negation(text, nullptr)) || trySplit(text, start, nullptr) || power(text, nullptr) ||
             indexAccess(text, nullptr) || functionCall(text, nullptr) || memberAccess(text, nullptr);
    }
    m_memo[key] = Memo{ok, result};
    text = result;
    return ok;
}

// After the minus comes a bracketed operand, a name, a data field, a constant, or a power, index,
// call or member form. So "-a^2" negates a^2, while "-a+b" fails here and is split at "+" instead.
bool Compiler::negation(const std::string& text, Parsed* out)
{
    if (text.empty() || text[0] != '-')
        return false;
    std::string x = trimmedCopy(std::string_view(text).substr(1));
    std::string inside;
    Value* cell = nullptr;
    Value constant;
    if (enclosedValid(x, inside)) {
        x = inside;
    } else if (!(resolveName(x, &cell) || dataFieldRef(x, &cell) || ParseConstant(x, constant) || power(x, nullptr) ||
                 indexAccess(x, nullptr) || functionCall(x, nullptr) || memberAccess(x, nullptr))) {
        return false;
    }
    if (out) {
        out->code = 2;
        out->operands = {x};
    }
    return true;
}

bool Compiler::trySplit(const std::string& text, int start, Parsed* out)
{
    // Uppercases once for all word operators, then tries each table entry from start; the first
    // split found wins.
    const std::string upper = upperAscii(text);
    for (int p = start; p <= 18; ++p)
        if (splitAt(p, text, upper, out))
            return true;
    return false;
}

// Splits text at one operator and checks each side with validSide. The left side may split only at
// tighter entries; the right side may also reuse this entry, except for "-", DIV, MOD and "/".
bool Compiler::splitAt(int p, const std::string& text, std::string_view upper, Parsed* out)
{
    const OperatorEntry& op = OperatorTable[p];
    const std::string_view opText(op.text);
    const bool unary = p >= NotPosition;
    const bool fromRight = p == 12 || (p >= 14 && p <= 16);
    // With "-" the rightmost occurrence is tried first, and the right side may not split at "-",
    // so "a-b-c" becomes "a-b" and "c". With "+" the leftmost is tried first, so "a+b+c" becomes
    // "a" and "b+c".
    int leftStart = p + 1;
    int rightStart = p;
    if (p == 12) {
        leftStart = 12;
        rightStart = 13;
    } else if (p >= 14 && p <= 16) {
        leftStart = 14;
        rightStart = 17;
    }

    // Words match without regard to ASCII case.
    const std::string_view hay = op.word ? upper : std::string_view(text);
    if (hay.find(opText) == std::string_view::npos)
        return false;
    // Quote parity before each position, so that each occurrence is checked in constant time.
    std::vector<char> inString(text.size() + 1, 0);
    for (size_t i = 0; i < text.size(); ++i)
        inString[i + 1] = char(inString[i] ^ (text[i] == '"'));
    std::vector<size_t> occurrences;
    for (size_t pos = hay.find(opText); pos != std::string_view::npos; pos = hay.find(opText, pos + 1)) {
        if (op.word) {
            // Word operators need non-word characters around them, so "ORDER" does not split at
            // OR.
            if (pos > 0 && IsWordChar((unsigned char)text[pos - 1]))
                continue;
            if (pos + opText.size() < text.size() && IsWordChar((unsigned char)text[pos + opText.size()]))
                continue;
        }
        if (inString[pos])
            continue;
        // Prefix operators must start the text; binary ones need text on both sides.
        if (unary ? pos != 0 : !(pos > 0 && pos + 1 < text.size()))
            continue;
        occurrences.push_back(pos);
    }
    if (fromRight)
        std::reverse(occurrences.begin(), occurrences.end());

    for (size_t pos : occurrences) {
        if (unary) {
            std::string operand = trimmedCopy(std::string_view(text).substr(pos + opText.size()));
            if (!bracketsBalanced(operand))
                continue;
            if (!validSide(operand, rightStart, false)) {
                record(operand);
                continue;
            }
            if (out) {
                out->code = op.code;
                out->operands = {operand};
            }
            return true;
        }
        std::string left = trimmedCopy(std::string_view(text).substr(0, pos));
        std::string right = trimmedCopy(std::string_view(text).substr(pos + opText.size()));
        if (!bracketsBalanced(left) || !bracketsBalanced(right))
            continue;
        if (!validSide(left, leftStart, true)) {
            record(left);
            continue;
        }
        if (!validSide(right, rightStart, false)) {
            record(right);
            continue;
        }
        if (out) {
            out->code = op.code;
            out->operands = {left, right};
        }
        return true;
    }
    return false;
}

bool Compiler::power(const std::string& text, Parsed* out)
{
    const std::vector<size_t> carets = positionsOutsideStrings(text, '^');
    // A caret at position 0 leaves no base.
    if (carets.empty() || carets.front() < 1)
        return false;
    for (size_t pos : carets) {
        // Carets are tried left to right, so "x^2" gives base "x" and exponent "2".
        if (pos + 1 >= text.size())
            return false;
        std::string base = trimmedCopy(std::string_view(text).substr(0, pos));
        std::string exponent = trimmedCopy(std::string_view(text).substr(pos + 1));
        if (!bracketsBalanced(base) || !bracketsBalanced(exponent))
            continue;
        Value* cell = nullptr;
        Value constant;
        std::string inside;
        bool baseOk = resolveName(base, &cell) || dataFieldRef(base, &cell) || ParseConstant(base, constant);
        if (!baseOk && enclosedValid(base, inside)) {
            baseOk = true;
            base = inside;
        }
        if (!baseOk)
            baseOk = indexAccess(base, nullptr) || functionCall(base, nullptr) || memberAccess(base, nullptr);
        if (!baseOk)
            continue;
        uint8_t code = 10;
        bool exponentOk = false;
        // A constant exponent chooses the code. An integral 2, 3 or 4 gives codes 11, 12 and 13,
        // which keep only the base as operand. Another integral value such as 5 gives code 9, and
        // 2.5 keeps code 10 with both operands.
        if (ParseConstant(exponent, constant)) {
            exponentOk = true;
            try {
                const double e = toReal(constant);
                if (e == std::trunc(e))
                    code = e == 2 ? 11 : e == 3 ? 12 : e == 4 ? 13 : 9;
            } catch (const Exception&) {
                // If the constant cannot become a real number, the general code is kept.
                code = 10;
            }
        } else if (resolveName(exponent, &cell) || dataFieldRef(exponent, &cell)) {
            exponentOk = true;
        } else if (enclosedValid(exponent, inside)) {
            exponentOk = true;
            exponent = inside;
        } else {
            exponentOk =
                indexAccess(exponent, nullptr) || functionCall(exponent, nullptr) || memberAccess(exponent, nullptr);
        }
        if (!exponentOk)
            continue;
        if (out) {
            out->code = code;
            if (code >= 11)
                out->operands = {base};
            else
                out->operands = {base, exponent};
        }
        return true;
    }
    return false;
}

// Only a name, a reference, or an index, call or member form may stand before "[" or ".".
bool Compiler::indexBase(const std::string& text)
{
    Value* cell = nullptr;
    return resolveName(text, &cell) || componentRef(text, &cell) || dataFieldRef(text, &cell) ||
           indexAccess(text, nullptr) || functionCall(text, nullptr) || memberAccess(text, nullptr);
}

// Cuts at the first comma whose left part is a valid operand, so commas inside brackets are passed
// over. For "a, g(b, c)": "a" is cut off first, the part "g(b" is unbalanced, and "g(b, c)"
// becomes the last argument. An empty inside gives no arguments.
bool Compiler::argumentList(std::string_view inner, std::vector<std::string>& args)
{
    args.clear();
    std::string rest = trimmedCopy(inner);
    if (rest.empty())
        return true;
    while (true) {
        bool cut = false;
        for (size_t comma : positionsOutsideStrings(rest, ',')) {
            // A comma at either end cannot cut; the remaining text then has to be valid on its
            // own.
            if (comma < 1 || comma + 1 >= rest.size())
                continue;
            std::string part = trimmedCopy(std::string_view(rest).substr(0, comma));
            if (!bracketsBalanced(part))
                continue;
            if (!isValidOperand(part)) {
                record(part);
                continue;
            }
            args.push_back(part);
            rest = trimmedCopy(std::string_view(rest).substr(comma + 1));
            cut = true;
            break;
        }
        if (cut)
            continue;
        if (!isValidOperand(rest)) {
            record(rest);
            return false;
        }
        args.push_back(rest);
        return true;
    }
}

// Scans backwards for the "[" that matches the final "]", so "m[1][2]" has base "m[1]" and
// argument "2". The operands are the base text followed by the indexes.
bool Compiler::indexAccess(const std::string& text, Parsed* out)
{
    if (text.size() < 2 || text.back() != ']')
        return false;
    int depth = 0;
    bool inString = false;
    size_t open = std::string::npos;
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
        } else if (!inString) {
            if (c == ']') {
                ++depth;
            } else if (c == '[' && --depth == 0) {
                open = i;
                break;
            }
        }
    }
    // An opening bracket at position 0 means a bare [Name], which belongs to componentRef.
    if (open == std::string::npos || open == 0)
        return false;
    const std::string base = trimmedCopy(std::string_view(text).substr(0, open));
    if (!bracketsBalanced(base) || !indexBase(base))
        return false;
    std::vector<std::string> args;
    if (!argumentList(std::string_view(text).substr(open + 1, text.size() - open - 2), args))
        return false;
    if (out) {
        out->code = 35;
        out->name = base;
        out->operands = {base};
        out->operands.insert(out->operands.end(), args.begin(), args.end());
    }
    return true;
}

// The name runs up to the first "(" outside strings, and the text must end in ")". Sources are
// tried in order: the function list (code 27, or 30 for CallKind 3), then the user library (28),
// then any identifier when automatic variables are in use (29, any count). classify tries
// operators first, so "f(a)+g(b)" is split at "+" before it reaches here.
bool Compiler::functionCall(const std::string& text, Parsed* out)
{
    const std::vector<size_t> opens = positionsOutsideStrings(text, '(');
    if (opens.empty() || opens.front() == 0 || text.back() != ')')
        return false;
    const size_t open = opens.front();
    const std::string name = trimmedCopy(std::string_view(text).substr(0, open));
    uint8_t code = 0;
    int expected = -1;
    TFuncObj* function = m_ctx.functions ? m_ctx.functions->FindFunction(name) : nullptr;
    TEvalObj* userItem = nullptr;
    if (function) {
        code = function->CallKind() == 3 ? 30 : 27;
        expected = function->ParamCount();
    } else if (m_ctx.userLibrary && (userItem = m_ctx.userLibrary->findUserFunction(name, expected))) {
        code = 28;
    } else if (m_ctx.automaticVariables && IsValidIdentifier(name)) {
        code = 29;
        expected = -1;
    } else {
        return false;
    }
    std::vector<std::string> args;
    if (!argumentList(std::string_view(text).substr(open + 1, text.size() - open - 2), args))
        return false;
    // A count mismatch throws rather than returning false, so no later form is tried. An expected
    // count of -1 accepts any count.
    if (expected != -1 && expected != int(args.size()))
        throw EFuncParamsError(std::string(msg::ArgumentsMismatching) + " " + text);
    if (out) {
        // Code 30 is stored as 27; placeNode sets kind 30 again from the function's CallKind.
        out->code = code == 30 ? 27 : code;
        out->name = name;
        out->operands = args;
        out->function = function;
        out->userItem = userItem;
    }
    return true;
}

// Dots are tried from the right, so "a.b.c" gives object "a.b" and member "c". The member is a
// bare identifier or a call "name(args)". A call is taken when the class registry knows the name
// or the name is an identifier.
bool Compiler::memberAccess(const std::string& text, Parsed* out)
{
    std::vector<size_t> dots = positionsOutsideStrings(text, '.');
    for (auto it = dots.rbegin(); it != dots.rend(); ++it) {
        const size_t dot = *it;
        if (dot == 0 || dot + 1 >= text.size())
            continue;
        const std::string object = trimmedCopy(std::string_view(text).substr(0, dot));
        const std::string member = trimmedCopy(std::string_view(text).substr(dot + 1));
        if (!bracketsBalanced(object) || !bracketsBalanced(member) || !indexBase(object))
            continue;
        std::string name;
        std::vector<std::string> args;
        bool isConstructor = false;
        if (IsValidIdentifier(member)) {
            name = member;
        } else {
            const std::vector<size_t> opens = positionsOutsideStrings(member, '(');
            if (opens.empty() || opens.front() == 0 || member.back() != ')')
                continue;
            name = trimmedCopy(std::string_view(member).substr(0, opens.front()));
            const bool known = m_ctx.classRegistry && m_ctx.classRegistry->findMember(name, isConstructor) >= 0;
            if (!known && !IsValidIdentifier(name))
                continue;
            if (!argumentList(std::string_view(member).substr(opens.front() + 1, member.size() - opens.front() - 2),
                              args))
                continue;
        }
        // The lookup is repeated for both member shapes, and isConstructor is reset each time. A
        // known constructor gets code 33 and everything else 31; the operands are the object, then
        // the arguments.
        const int index = m_ctx.classRegistry ? m_ctx.classRegistry->findMember(name, isConstructor) : -1;
        if (out) {
            out->code = index >= 0 && isConstructor ? 33 : 31;
            out->memberIndex = index;
            out->name = name;
            out->operands = {object};
            out->operands.insert(out->operands.end(), args.begin(), args.end());
        }
        return true;
    }
    return false;
}

// All redundant outer brackets go: "((a))" gives "a".
std::string Compiler::nodeText(std::string_view raw)
{
    std::string text = trimmedCopy(raw);
    std::string inside;
    if (enclosedValid(text, inside))
        text = inside;
    return text;
}

// A failure shows the first failing sub-text if one was recorded. A constant gets a fresh cell,
// which is also listed in literalCells when that list is given.
void Compiler::classifyNode(TParseNode& node)
{
    Parsed parsed;
    if (!classify(node.text, &parsed)) {
        const std::string& shown = m_ctx.firstFailingText.empty() ? node.text : m_ctx.firstFailingText;
        throw ESyntaxError(std::string(msg::SyntaxError) + CrLf + shown);
    }
    node.code = parsed.code;
    node.operandTexts = std::move(parsed.operands);
    node.name = std::move(parsed.name);
    node.memberIndex = parsed.memberIndex;
    node.function = parsed.function;
    node.userItem = parsed.userItem;
    node.cell = parsed.isConstant ? newCell(std::move(parsed.constant)) : parsed.cell;
    if (parsed.isConstant && m_ctx.literalCells)
        m_ctx.literalCells->push_back(node.cell);
}

// operandIndex is 1-based, and the root uses the level-0 placeholder. For member kinds 31 and 34,
// operand 1 is the object, so in "obj.m(x)" x has operandIndex 2 and fills slot 0.
void Compiler::fillConsumer(TParseNode& node, Value* cell, TParserOperation* placeholder)
{
    TParserOperation* consumer = node.parent ? node.parent->operation : placeholder;
    const int index = node.operandIndex - 1;
    if (consumer->kind == 31 || consumer->kind == 34) {
        if (index == 0)
            consumer->object = cell;
        else
            consumer->setOperand(index - 1, cell);
        return;
    }
    if (index < 0 || index >= consumer->operandCount)
        throw EParserInternalError(msg::InternalError);
    consumer->setOperand(index, cell);
}

void Compiler::placeNode(TParseNode& node, TMatrixObj& matrix, int& deepest)
{
    // The node goes one level below its consumer, at the next free position there.
    const int level = node.consumerLevel + 1;
    const int position = matrix.GetCounter(level) + 1;
    // Nothing else is placed on this level before the node's last child is made, so the counter may move now.
    matrix.SetCounter(level, position);
    const bool member = node.code >= 31 && node.code <= 33;
    const int count = int(node.operandTexts.size()) - (member ? 1 : 0);
    TParserOperation* op =
        NewOperation(node.code, m_ctx.owner, node.row, count, OperationHandlerFor(node.code), node.column);
    matrix.PutOperation(level, position, op);
    deepest = std::max(deepest, level);
    node.operation = op;
    // Each operation writes into its own result cell from the constants pool until compile()
    // redirects the last one to target.
    op->result = newCell(Value::fromInt(0));
    switch (node.code) {
    // CallKind 3 gives a method-style call of kind 30, with method and handler data; other kinds
    // use the function's handler and native object.
    case 27: {
        TFuncObj* f = node.function;
        op->function = f;
        if (f->CallKind() == 3) {
            op->kind = 30;
            op->handler = nullptr;
            op->method = f->Method();
            op->handlerData = f->HandlerData();
        } else {
            op->handler = f->Handler();
            op->handlerData = f->NativeObject();
        }
        if (m_ctx.ownerLink)
            m_ctx.ownerLink->AddUse(&f->Link());
        break;
    }
    case 28:
        op->function = node.userItem;
        if (m_ctx.ownerLink && node.userItem)
            m_ctx.ownerLink->AddUse(&node.userItem->Link());
        break;
    // Only the name and the owner are kept; no function is bound at compile time.
    case 29:
        op->name = node.name;
        op->function = m_ctx.owner;
        break;
    case 31:
    case 32:
    case 33: {
        // Code 31 maps to ExecObjMethod, 32 to SetObjProp and 33 to CreateObject. If the list
        // lacks that entry, OpMemberWithoutObjectFunctions stays the handler.
        static const char* const objectFunctions[] = {"ExecObjMethod", "SetObjProp", "CreateObject"};
        TFuncObj* f = m_ctx.functions ? m_ctx.functions->FindFunction(objectFunctions[node.code - 31]) : nullptr;
        op->kind = 31;
        op->handler = &OpMemberWithoutObjectFunctions;
        if (f) {
            op->function = f;
            if (f->CallKind() == 3) {
                op->kind = 34;
                op->handler = nullptr;
                op->method = f->Method();
                op->handlerData = f->HandlerData();
            } else {
                op->handler = f->Handler();
                op->handlerData = f->NativeObject();
            }
            if (m_ctx.ownerLink)
                m_ctx.ownerLink->AddUse(&f->Link());
        }
        op->name = node.name;
        op->memberIndex = node.memberIndex;
        op->ownerLink = m_ctx.ownerLink;
        break;
    }
    case 35:
    case 36:
        op->name = node.name;
        break;
    default:
        break;
    }
}

TParserOperation* Compiler::compile(std::string& text, Value* target, TParseNode* prepared)
{
    TrimBlanks(text);
    // Cleared so a syntax error reports a sub-text of this expression only.
    m_ctx.firstFailingText.clear();
    if (!bracketsBalanced(text))
        throw EMissMatchingBracket(std::string(msg::MissingBrackets) + msg::ExpressionSuffix + text);
    // Both checks run before any classification, so overly deep nesting fails before the recursion
    // starts.
    if (nestingDepth(text) > MaxBracketDepth)
        throw ESyntaxError(std::string(msg::SyntaxError) + CrLf + text);

    const int row = m_ctx.scanner ? m_ctx.scanner->lineIndex() : 0;
    const int column = m_ctx.scanner ? m_ctx.scanner->tokenColumn() : 0;

    TMatrixObj matrix;
    std::vector<std::unique_ptr<TParseNode>> nodes;
    // Level 0 holds a one-operand placeholder that receives the root's value, and it becomes the
    // whole chain when the expression is a single name or constant.
    TParserOperation* placeholder = NewOperation(0, m_ctx.owner, row, 1, &OpNothing, column);
    matrix.PutOperation(0, 1, placeholder);
    int deepest = 0;

    // On any exception, every operation placed so far is freed, the placeholder included.
    auto freeMatrix = [&matrix]() {
        for (int level = 0; level < matrix.LevelCount(); ++level)
            for (int pos = 0; pos < matrix.PositionCount(level); ++pos)
                FreeOperation(matrix.GetOperation(level, pos));
    };

    try {
        TParseNode* root = prepared;
        // A prepared node from ParseAssignmentTarget is already classified; the expression text is
        // added as its last operand.
        bool rootClassified = prepared != nullptr;
        if (!root) {
            nodes.push_back(std::make_unique<TParseNode>());
            root = nodes.back().get();
            root->text = nodeText(text);
            root->row = row;
            root->column = column;
        } else {
            root->operandTexts.push_back(nodeText(text));
        }
        root->parent = nullptr;
        root->consumerLevel = 0;
        root->consumerPosition = 1;
        root->operandIndex = 1;
        root->childrenMade = 0;

        // Children are made one at a time in operand order. childrenMade indexes the next operand
        // text and then becomes the child's 1-based operandIndex.
        auto makeChild = [&](TParseNode* parent) {
            nodes.push_back(std::make_unique<TParseNode>());
            TParseNode* child = nodes.back().get();
            child->text = nodeText(parent->operandTexts[size_t(parent->childrenMade)]);
            child->parent = parent;
            child->consumerLevel = parent->consumerLevel + 1;
            child->operandIndex = ++parent->childrenMade;
            child->row = m_ctx.scanner ? m_ctx.scanner->lineIndex() : 0;
            child->column = m_ctx.scanner ? m_ctx.scanner->tokenColumn() : 0;
            return child;
        };

        TParseNode* node = root;
        bool fresh = true;
        bool first = true;
        // A pre-order walk without recursion: a node is classified, placed and wired to its
        // consumer, then its first child is made. A finished node climbs to the nearest ancestor
        // with operands left. Leaves (codes 0 and 1) place no operation and only hand over their
        // cell.
        while (true) {
            if (fresh) {
                if (!(first && rootClassified))
                    classifyNode(*node);
                first = false;
                if (node->code <= 1) {
                    fillConsumer(*node, node->cell, placeholder);
                } else {
                    // Calls may have no arguments; every other operation needs at least one
                    // operand.
                    const bool needsOperands = !(node->code >= 27 && node->code <= 30);
                    if (needsOperands && node->operandTexts.empty())
                        throw EParserInternalError(msg::InternalError);
                    placeNode(*node, matrix, deepest);
                    fillConsumer(*node, node->operation->result, placeholder);
                    if (!node->operandTexts.empty()) {
                        node = makeChild(node);
                        continue;
                    }
                }
            }
            // The node is finished: make the parent's next child, or climb.
            TParseNode* parent = node->parent;
            while (parent && parent->childrenMade >= int(parent->operandTexts.size())) {
                node = parent;
                parent = node->parent;
            }
            if (!parent)
                break;
            node = makeChild(parent);
            fresh = true;
        }

        // A depth of 0 means the root was a leaf. The placeholder becomes a copy into target or,
        // with no target, its result is its own operand cell.
        if (deepest == 0) {
            placeholder->kind = 37;
            placeholder->handler = &OpCopy;
            placeholder->result = target ? target : placeholder->operand1;
            return placeholder;
        }
        TParserOperation* head = nullptr;
        TParserOperation* tail = nullptr;
        // Deepest level first, so each operation runs after the ones feeding it. In "a*(b+c)", "*"
        // sits on level 1 and "+" on level 2, so the chain runs "+" then "*".
        for (int level = deepest; level >= 1; --level) {
            for (int pos = 1; pos < matrix.PositionCount(level); ++pos) {
                TParserOperation* op = matrix.GetOperation(level, pos);
                if (!op)
                    continue;
                if (tail)
                    tail->next = op;
                else
                    head = op;
                tail = op;
            }
        }
        // Only the last operation writes into target; the others keep their own cells.
        if (target)
            tail->result = target;
        // The placeholder was only a wiring target here and is not part of the chain.
        FreeOperation(placeholder);
        return head;
    } catch (...) {
        freeMatrix();
        throw;
    }
}

} // namespace

// The words PI, -PI, TRUE, FALSE, NULL and UNASSIGNED match without regard to ASCII case. A date
// is 1 to 10 characters between single quotes.
bool ParseConstant(std::string_view raw, Value& value)
{
    const std::string text = trimmedCopy(raw);
    if (text.empty())
        return false;
    if (sameTextAscii(text, "PI")) {
        value = Value::fromDouble(3.1415926535897932385);
        return true;
    }
    if (sameTextAscii(text, "-PI")) {
        value = Value::fromDouble(-3.1415926535897932385);
        return true;
    }
    if (sameTextAscii(text, "TRUE") || sameTextAscii(text, "FALSE")) {
        value = Value::fromBool(sameTextAscii(text, "TRUE"));
        return true;
    }
    if (sameTextAscii(text, "NULL")) {
        value = Value::makeNull();
        return true;
    }
    if (sameTextAscii(text, "UNASSIGNED")) {
        value = Value();
        return true;
    }
    if (text.size() >= 3 && text.size() <= 12 && text.front() == '\'' && text.back() == '\'') {
        double days = 0;
        if (!readDate(std::string_view(text).substr(1, text.size() - 2), days))
            return false;
        value = Value::fromDate(days);
        return true;
    }
    // A whole decimal without a point and below 2147483647 in magnitude becomes an int: "42" gives
    // an int, while "42.0" and "3000000000" give doubles. A text ending in "E" skips this reader.
    if (text.back() != 'E') {
        double number = 0;
        bool point = false;
        if (readDecimal(text, number, &point)) {
            if (!point && number == std::trunc(number) && std::fabs(number) < 2147483647.0)
                value = Value::fromInt(int32_t(number));
            else
                value = Value::fromDouble(number);
            return true;
        }
    }
    // The first character is dropped, the rest is read in base 16, and the 32-bit pattern is taken
    // as a signed int.
    if (IsHexLiteral(text) && text.size() > 1) {
        value = Value::fromInt(int32_t(uint32_t(std::stoul(text.substr(1), nullptr, 16))));
        return true;
    }
    return false;
}

// A fresh Compiler is made for each call, so the memo lasts for one check only; text is rewritten
// as isValidOperand does.
bool IsValidOperand(std::string& text, TCompileContext& context)
{
    Compiler compiler(context, text);
    return compiler.isValidOperand(text);
}

// Accepts only an indexed form (code 36) or a member form that is not a constructor (31 becomes
// 32). Its operands are not classified here; compile() does that and adds the value text as the
// last operand.
bool Compiler::assignmentTarget(const std::string& raw, TParseNode& node)
{
    const std::string text = trimmedCopy(raw);
    if (text.empty() || !bracketsBalanced(text))
        return false;
    Parsed parsed;
    if (indexAccess(text, &parsed)) {
        node.code = 36;
    } else if (memberAccess(text, &parsed) && parsed.code == 31) {
        node.code = 32;
    } else {
        return false;
    }
    node.text = text;
    node.name = parsed.name;
    node.memberIndex = parsed.memberIndex;
    node.operandTexts = std::move(parsed.operands);
    node.row = m_ctx.scanner ? m_ctx.scanner->lineIndex() : 0;
    node.column = m_ctx.scanner ? m_ctx.scanner->tokenColumn() : 0;
    return true;
}

bool ParseAssignmentTarget(const std::string& text, TCompileContext& context, TParseNode& node)
{
    Compiler compiler(context, text);
    return compiler.assignmentTarget(text, node);
}

// Returns the head of the linked chain. On error, every operation made so far is freed and the
// exception propagates.
TParserOperation* CompileExpression(std::string& text, Value* target, TParseNode* prepared, TCompileContext& context)
{
    Compiler compiler(context, text);
    return compiler.compile(text, target, prepared);
}

} // namespace expr
