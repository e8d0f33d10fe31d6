/*
 * Turns expression text into a linked chain of TParserOperation objects by trying readings of each
 * part in turn (constant or name, negation, binary split, power, index, call, member). Parts are
 * string views into copies kept by the Compiler, and Source indexes each copy once (quote counts,
 * parenthesis depths, operator and character positions) so that balance and string checks on any
 * part take constant or logarithmic time. Results of isValidOperand, indexBase and validSide are
 * memoized by the part's address, size and kind. compile walks the operand tree iteratively
 * through Node parent links, places each operation one matrix level deeper than its consumer, then
 * links levels deepest first so that operands run before their users. Scratch memory is charged
 * through holdWhileCompiling and released when the Compiler dies; operations and cells are charged
 * to the context and kept.
 */
#include "expr/run/ExprCompiler.h"

#include "expr/parse/Operators.h"
#include "expr/run/EvalObj.h"
#include "expr/value/StackDepth.h"
#include "expr/value/VariantOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>

namespace expr {

// The base lookups report nothing: no user functions, no members, no components and no data
// fields.
TEvalObj* UserFunctionLookup::findUserFunction(std::string_view, int&) const
{
    return nullptr;
}

int ClassRegistryLookup::findMember(std::string_view, bool& isConstructor) const
{
    // -1 with isConstructor false is the "no such member" answer.
    isConstructor = false;
    return -1;
}

bool ComponentResolver::findComponent(std::string_view, Value&) const
{
    return false;
}

bool ComponentResolver::bindDataField(TVariable&, std::string_view sourceName, std::string_view) const
{
    // A resolver that binds nothing itself still tells whether the source exists.
    Value reference;
    return findComponent(sourceName, reference);
}

bool ComponentResolver::findDataField(std::string_view, std::string_view) const
{
    return false;
}

namespace {

constexpr const char* CrLf = "\r\n";

// A part of a text the compile keeps (see Compiler::keep); never a copy.
using Text = std::string_view;

// code is the operation code emitted for a split at this operator; word entries are matched in the
// upper-cased text and only as whole words.
struct OperatorEntry
{
    uint8_t code;
    const char* text;
    bool word;
};
// The order decides binding: trySplit tries entries from its start upward, so earlier entries
// split first and bind loosest; "a+b*c" splits at '+' (position 11) before '*' (position 13) is
// tried.
constexpr OperatorEntry OperatorTable[19] = {
    {21, "OR", true},  {20, "XOR", true}, {22, "AND", true}, {18, "=", false},  {19, "<>", false},
    {14, "<", false},  {15, "<=", false}, {16, ">", false},  {17, ">=", false}, {25, "SHL", true},
    {26, "SHR", true}, {3, "+", false},   {4, "-", false},   {5, "*", false},   {8, "DIV", true},
    {7, "MOD", true},  {6, "/", false},   {23, "NOT", true}, {24, "~", false},
};
// Entries from this position on, NOT and ~, are prefix operators that must stand at the start of
// their part.
constexpr int NotPosition = 17;

// What TrimBlanks leaves of the text; an empty result still points into the text.
Text trimmed(Text text)
{
    // Only spaces are removed, so tabs stay part of the text; "  a " gives "a".
    const size_t first = text.find_first_not_of(' ');
    if (first == Text::npos)
        return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The start of the message of a text nested past a limit, saying which.
std::string nestingLimitText(const char* what, int limit)
{
    return "Expression nested deeper than " + std::to_string(limit) + " " + what + ":";
}

// Counts both parentheses and square brackets and skips double-quoted text: "f(a[1])" gives 2, and
// brackets inside "\"((\"" add nothing.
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
    // At most nine digits, so the largest value, 999999999, fits an int without overflow; an empty
    // or non-digit text gives false.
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
    // Inner quotes must come doubled and stand for one: "\"a\"\"b\"" gives a"b, while a lone inner
    // quote fails the whole literal.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '"') {
            // i + 2 < size keeps the pair from taking the closing quote: the four characters "a""
            // with a quote pair at the end fail.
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

// A text the compile reads, with what the checks of its parts need, found once: every part is then checked
// without reading it again, so that the compile takes time in proportion to the text however deep its parts
// lie inside one another.
class Source
{
public:
    explicit Source(std::string text);

    const std::string& text() const { return m_text; }
    bool contains(Text part) const
    {
        return part.data() >= m_text.data() && part.data() + part.size() <= m_text.data() + m_text.size();
    }
    size_t offset(Text part) const { return size_t(part.data() - m_text.data()); }
    // An odd number of double quotes stands between from and at.
    bool inString(size_t from, size_t at) const { return ((m_quotes[at] - m_quotes[from]) & 1) != 0; }
    // bracketsBalanced of the part from..to.
    bool balanced(size_t from, size_t to) const;
    // Where the operator's text (a word: in capitals) or the character stands, in order.
    const std::vector<uint32_t>& operatorAt(int position) const { return m_operators[size_t(position)]; }
    // Only ^ ( . and , are indexed, so c must be one of them.
    const std::vector<uint32_t>& characterAt(char c) const;

    // What the indexes of a text of that size hold, but for the positions of operators and characters.
    static size_t fixedBytes(size_t size)
    {
        // m_text and m_upper take a byte a position with terminators, and m_quotes, both m_depth
        // arrays and both m_nextLower arrays take four bytes a position each.
        return sizeof(Source) + 2 * (size + 1) + (1 + 2 * 2) * (size + 1) * sizeof(uint32_t);
    }
    // What those positions hold.
    size_t positionBytes() const;

private:
    std::string m_text;
    // Word operators are searched in this upper-cased copy so that "or" and "Or" match "OR".
    std::string m_upper;
    std::vector<uint32_t> m_quotes; // double quotes before each position
    // Parentheses before each position, ( adding 1 and ) taking 1, counted apart by the parity of the quotes
    // before them; with, for each position, the first position after it where the count is lower.
    std::array<std::vector<int32_t>, 2> m_depth;
    // Entries equal to the size of the depth array (text size + 1) mean the count never falls
    // lower after that position.
    std::array<std::vector<uint32_t>, 2> m_nextLower;
    // Indexed like OperatorTable; positions ascend because each search runs left to right.
    std::array<std::vector<uint32_t>, 19> m_operators;
    std::array<std::vector<uint32_t>, 4> m_characters; // ^ ( . ,
};

Source::Source(std::string text) : m_text(std::move(text)), m_upper(upperAscii(m_text))
{
    const size_t n = m_text.size();
    m_quotes.resize(n + 1);
    for (auto& d : m_depth)
        d.resize(n + 1);
    for (size_t i = 0; i < n; ++i) {
        const char c = m_text[i];
        // Prefix counts: m_quotes[i] is the number of double quotes before position i, so quote
        // parity between two positions is one subtraction.
        m_quotes[i + 1] = m_quotes[i] + (c == '"');
        m_depth[0][i + 1] = m_depth[0][i];
        m_depth[1][i + 1] = m_depth[1][i];
        // A parenthesis is counted in the array of the quote parity before it, so one inside a
        // string (odd parity) lands in array 1 and is ignored by checks of parts whose end has
        // even parity; square brackets are not counted.
        if (c == '(' || c == ')')
            m_depth[m_quotes[i] & 1][i + 1] += c == '(' ? 1 : -1;
        const char* found = std::strchr("^(.,", c);
        // strchr also matches the terminator when c is '\0', hence the extra test.
        if (found && c != '\0')
            m_characters[size_t(found - "^(.,")].push_back(uint32_t(i));
    }
    // The count moves by at most 1 a position, so the first lower count after a position is one less than its
    // own: found from the end with the last place each count was seen (a slot for each count the text reaches).
    for (int p = 0; p < 2; ++p) {
        const std::vector<int32_t>& d = m_depth[size_t(p)];
        std::vector<uint32_t>& next = m_nextLower[size_t(p)];
        next.resize(d.size());
        // For "(a)" the depths are 0,1,1,0, base is -1, and the loop gives next = 4,3,3,4: from
        // position 1 the count first drops below 1 at 3.
        const auto [lowest, highest] = std::minmax_element(d.begin(), d.end());
        const int64_t base = int64_t(*lowest) - 1;
        std::vector<uint32_t> seen(size_t(int64_t(*highest) - base + 1), uint32_t(d.size()));
        const auto slot = [base](int32_t count) { return size_t(int64_t(count) - base); };
        for (size_t i = d.size(); i-- > 0;) {
            // The slot for one count below holds the nearest later position with that count, or
            // the array size when there is none.
            next[i] = seen[slot(d[i] - 1)];
            seen[slot(d[i])] = uint32_t(i);
        }
    }
    for (int p = 0; p < 19; ++p) {
        const Text op(OperatorTable[p].text);
        const Text hay = OperatorTable[p].word ? Text(m_upper) : Text(m_text);
        // Every occurrence is listed, including "<" inside "<=" and "OR" inside words or strings;
        // splitAt rejects those whose sides do not read.
        for (size_t at = hay.find(op); at != Text::npos; at = hay.find(op, at + 1))
            m_operators[size_t(p)].push_back(uint32_t(at));
    }
}

size_t Source::positionBytes() const
{
    size_t bytes = 0;
    for (const auto& positions : m_operators)
        bytes += positions.capacity() * sizeof(uint32_t);
    for (const auto& positions : m_characters)
        bytes += positions.capacity() * sizeof(uint32_t);
    return bytes;
}

const std::vector<uint32_t>& Source::characterAt(char c) const
{
    return m_characters[size_t(std::strchr("^(.,", c) - "^(.,")];
}

bool Source::balanced(size_t from, size_t to) const
{
    // Read from the end, a parenthesis counts when an even number of quotes stands after it up to the end:
    // when the quotes before it have the parity of those before the end. The running sum never rising above
    // 0 and ending at 0 is then: the count before every position of the part is at least the count at its
    // end, and equal at its start.
    const int parity = int(m_quotes[to] & 1);
    const std::vector<int32_t>& d = m_depth[size_t(parity)];
    return d[from] == d[to] && m_nextLower[size_t(parity)][from] > to;
}

// code 0 means a reference to an existing cell, 1 a constant, and higher codes an operation whose
// operands are parts still to be compiled as children.
struct Parsed
{
    uint8_t code = 0;
    std::vector<Text> operands;
    std::string name;
    int memberIndex = -1;
    Value* cell = nullptr;
    bool isConstant = false;
    Value constant;
    TFuncObj* function = nullptr;
    TEvalObj* userItem = nullptr;
};

// One operand or operation while compiling, its texts parts of the compile's sources.
struct Node
{
    Text text;
    std::string name;
    std::vector<Text> operands;
    uint8_t code = 0;
    int memberIndex = -1;
    int row = 0;
    int column = 0;
    // The matrix level of the operation that consumes this node; the node's own operation goes one
    // level deeper.
    int consumerLevel = 0;
    // One-based slot in the consumer that receives this node's result.
    int operandIndex = 1;
    // How many of this node's operands have been turned into child nodes so far; the walk climbs
    // past the node when it reaches the operand count.
    int childrenMade = 0;
    Node* parent = nullptr;
    Value* cell = nullptr;
    TFuncObj* function = nullptr;
    TEvalObj* userItem = nullptr;
    TParserOperation* operation = nullptr;
};

class Compiler
{
public:
    Compiler(TCompileContext& context, const std::string& whole) : m_ctx(context), m_whole(whole)
    {
        // The copy of the whole text held in m_whole is charged for the Compiler's lifetime.
        holdWhileCompiling(CompileMeter::heapBytes(whole.size()));
    }
    ~Compiler()
    {
        // Only transient bytes are released; operations and cells charged through the context
        // outlive the Compiler.
        if (m_ctx.meter)
            m_ctx.meter->release(m_transientBytes);
    }
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    TParserOperation* compile(std::string& text, Value* target, TParseNode* prepared);
    bool isValidOperand(Text& text);
    bool assignmentTarget(const std::string& text, TParseNode& node);
    // The compile keeps the text while it lives; every text it checks is a part of one of these, so that a
    // part is known by where it stands and what was found about it is looked up without reading it.
    Text keep(std::string text)
    {
        // The fixed index sizes are charged before building, and the operator and character
        // positions afterwards, when their count is known.
        holdWhileCompiling(Source::fixedBytes(text.size()));
        // A deque keeps earlier elements in place on emplace_back, so views into earlier sources
        // stay valid.
        m_sources.emplace_back(std::move(text));
        holdWhileCompiling(m_sources.back().positionBytes());
        return m_sources.back().text();
    }

private:
    // ok is the answer, and text the part narrowed by the check (the inside of enclosing
    // parentheses), returned to later callers instead of the original.
    struct Memo
    {
        bool ok;
        Text text;
    };
    // Keyed by address and size, not content, so equal texts at different places are separate
    // entries.
    struct MemoKey
    {
        const char* data;
        size_t size;
        int kind;
        bool operator==(const MemoKey&) const = default;
    };
    struct MemoKeyHash
    {
        size_t operator()(const MemoKey& k) const
        {
            return std::hash<const void*>()(k.data) ^ (k.size * 0x9E3779B97F4A7C15ull) ^ (size_t(k.kind) << 48);
        }
    };
    // Memo kinds: 'V' isValidOperand, 'B' indexBase, and for validSide the side and its start position.
    static int sideKind(bool left, int start) { return (left ? 0x100 : 0x200) + start; }
    const Memo* found(Text text, int kind) const
    {
        const auto it = m_memo.find(MemoKey{text.data(), text.size(), kind});
        return it == m_memo.end() ? nullptr : &it->second;
    }
    void remember(Text text, int kind, bool ok, Text result)
    {
        // Bytes are charged only when the entry is new.
        if (m_memo.emplace(MemoKey{text.data(), text.size(), kind}, Memo{ok, result}).second)
            holdWhileCompiling(MemoEntryBytes);
    }
    // A step of this compile holding bytes that go when it ends: its copies and indexes of the text, its
    // nodes and memos.
    void holdWhileCompiling(size_t bytes)
    {
        // Without a meter nothing is counted, and the destructor releases nothing.
        if (m_ctx.meter) {
            m_ctx.meter->charge(bytes);
            m_transientBytes += bytes;
        }
    }
    Node* newNode(std::vector<std::unique_ptr<Node>>& nodes);
    // An operation about to be made, with its operands and name.
    void chargeOperation(int operandCount, size_t nameSize)
    {
        // Charged to the context, not as transient, because the operation survives the Compiler.
        m_ctx.charge(CompileMeter::heapBytes(sizeof(TParserOperation)) +
                     CompileMeter::heapBytes(size_t(std::max(operandCount, 0)) * sizeof(Value*)) + nameSize);
    }

    struct DepthGuard
    {
        Compiler& c;
        explicit DepthGuard(Compiler& compiler) : c(compiler)
        {
            // The depth counts the nested isValidOperand, validSide and indexBase frames currently
            // open.
            if (++c.m_depth > MaxOperatorDepth || StackNearlyFull()) {
                const bool stack = c.m_depth <= MaxOperatorDepth;
                // Decremented here because a constructor that throws skips the destructor.
                --c.m_depth;
                c.tooDeep(stack);
            }
        }
        ~DepthGuard() { --c.m_depth; }
    };

    [[noreturn]] void tooDeep(bool stack) const
    {
        // Nearly full stack gives the stack message; exceeding MaxOperatorDepth gives the limit
        // message followed by the whole text.
        if (stack)
            throw ESyntaxError(StackOverflowText);
        throw ESyntaxError(nestingLimitText("operators", MaxOperatorDepth) + CrLf + m_whole);
    }
    void record(Text text)
    {
        // Only the first failing part since the compile cleared it is kept, for the syntax error
        // message.
        if (m_ctx.firstFailingText.empty())
            m_ctx.firstFailingText = std::string(text);
    }
    const Source& sourceOf(Text text) const
    {
        // Linear over the kept sources; a text from none of them is an internal error.
        for (const Source& s : m_sources)
            if (s.contains(text))
                return s;
        throw EParserInternalError(msg::InternalError);
    }
    bool balanced(Text text) const
    {
        const Source& s = sourceOf(text);
        const size_t from = s.offset(text);
        return s.balanced(from, from + text.size());
    }
    // The inside of a text enclosed in one pair of parentheses.
    bool enclosed(Text text, Text& inside) const
    {
        // "(a)+(b)" is not enclosed: its inside "a)+(b" is unbalanced.
        if (text.size() < 2 || text.front() != '(' || text.back() != ')')
            return false;
        const Text in = text.substr(1, text.size() - 2);
        if (!balanced(in))
            return false;
        inside = in;
        return true;
    }
    // Calls f with each position (in the text) of the character outside double-quoted strings, in order or
    // from the last; stops when f returns true.
    template <typename F> bool eachOutsideStrings(Text text, char c, bool fromLast, F f) const;

    bool resolveName(Text text, Value** cell);
    bool componentRef(Text text, Value** cell);
    bool dataFieldRef(Text text, Value** cell);
    bool simple(Text text, Parsed* out);
    bool classify(Text text, Parsed* out);
    bool validSide(Text& text, int start, bool left);
    bool negation(Text text, Parsed* out);
    bool trySplit(Text text, int start, Parsed* out);
    bool splitAt(int position, Text text, Parsed* out);
    bool power(Text text, Parsed* out);
    bool indexAccess(Text text, Parsed* out);
    bool functionCall(Text text, Parsed* out);
    bool memberAccess(Text text, Parsed* out);
    bool indexBase(Text text);
    bool argumentList(Text inner, std::vector<Text>& args);
    bool enclosedValid(Text text, Text& inside) { return enclosed(text, inside) && isValidOperand(inside); }
    Text nodeText(Text text);
    void classifyNode(Node& node);
    void placeNode(Node& node, TMatrixObj& matrix, int& deepest);
    void fillConsumer(Node& node, Value* cell, TParserOperation* placeholder);
    Value* newCell(Value value);

    TCompileContext& m_ctx;
    std::string m_whole;
    int m_depth = 0;
    std::deque<Source> m_sources; // never moved while the compile lives
    std::unordered_map<MemoKey, Memo, MemoKeyHash> m_memo;
    static constexpr size_t MemoEntryBytes =
        CompileMeter::heapBytes(sizeof(std::pair<const MemoKey, Memo>) + 2 * sizeof(void*)) + sizeof(void*);
    TDBFieldRec m_field;
    size_t m_transientBytes = 0;
};

template <typename F> bool Compiler::eachOutsideStrings(Text text, char c, bool fromLast, F f) const
{
    // Positions are found by binary search in the sorted list, and quote parity is counted from
    // the part's start, so strings opened before the part do not hide characters in it; f receives
    // offsets relative to the part.
    const Source& s = sourceOf(text);
    const size_t from = s.offset(text);
    const size_t to = from + text.size();
    const std::vector<uint32_t>& at = s.characterAt(c);
    auto first = std::lower_bound(at.begin(), at.end(), uint32_t(from));
    auto last = std::lower_bound(first, at.end(), uint32_t(to));
    if (fromLast) {
        for (auto it = last; it != first;) {
            --it;
            if (!s.inString(from, *it) && f(size_t(*it) - from))
                return true;
        }
        return false;
    }
    for (auto it = first; it != last; ++it) {
        if (!s.inString(from, *it) && f(size_t(*it) - from))
            return true;
    }
    return false;
}

Node* Compiler::newNode(std::vector<std::unique_ptr<Node>>& nodes)
{
    // Charges the node and its slot in the nodes vector, both freed when the compile ends.
    holdWhileCompiling(CompileMeter::heapBytes(sizeof(Node)) + 2 * sizeof(void*));
    nodes.push_back(std::make_unique<Node>());
    return nodes.back().get();
}

Value* Compiler::newCell(Value value)
{
    // The cell goes into the context's constants, so it is charged to the context and kept after
    // the compile.
    m_ctx.charge(CompileMeter::heapBytes(sizeof(Value)) + 2 * sizeof(void*));
    m_ctx.constants->push_back(std::make_unique<Value>(std::move(value)));
    return m_ctx.constants->back().get();
}

bool Compiler::resolveName(Text raw, Value** cell)
{
    const Text text = trimmed(raw);
    if (text.empty())
        return false;
    // "%2" grows the argument cells to three, filled with byte 0, and raises the argument count to
    // 3 when lower.
    if (text[0] == '%') {
        int n = -1;
        if (!readArgumentIndex(text.substr(1), n) || n > MaxArgumentIndex || !m_ctx.argumentCells)
            return false;
        auto& cells = *m_ctx.argumentCells;
        while (int(cells.size()) <= n)
            cells.push_back(std::make_unique<Value>(Value::fromByte(0)));
        if (m_ctx.argumentCount && *m_ctx.argumentCount < n + 1)
            *m_ctx.argumentCount = n + 1;
        *cell = cells[size_t(n)].get();
        return true;
    }
    // Looked up in order: the variables in effect, local variables, then automatic variables; only
    // the first records a use on the owner's link.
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
        // With automatic variables present, every valid non-reserved identifier resolves: an
        // unknown one is created at byte 0 and charged.
        if (!v && IsValidIdentifier(text) && !IsReservedWord(text)) {
            m_ctx.chargeVariable(text);
            v = m_ctx.automaticVariables->Add(std::string(text));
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

// The inside of a bracketed component name: an identifier or "Form.Component".
bool componentName(Text inside, std::string& name)
{
    // Only one dot is allowed: in "A.B.C" the second part "B.C" is not an identifier, so the name
    // fails.
    const Text t = trimmed(inside);
    const size_t dot = t.find('.');
    if (dot == Text::npos) {
        if (!IsValidIdentifier(t))
            return false;
        name = std::string(t);
        return true;
    }
    const Text first = trimmed(t.substr(0, dot));
    const Text second = trimmed(t.substr(dot + 1));
    if (!IsValidIdentifier(first) || !IsValidIdentifier(second))
        return false;
    name = std::string(first) + "." + std::string(second);
    return true;
}

bool Compiler::componentRef(Text raw, Value** cell)
{
    const Text text = trimmed(raw);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    std::string name;
    if (!componentName(text.substr(1, text.size() - 2), name) || !m_ctx.referenceVariables)
        return false;
    // "[Form1.Edit1]" gives "__Form1Edit1"; a second reference to the same component reuses that
    // variable.
    std::string varName = "__" + name;
    DeleteChar(varName, '.');
    if (TVariable* v = m_ctx.referenceVariables->Find(varName)) {
        *cell = v->Cell();
        return true;
    }
    // The variable is added before resolution and removed when neither the component resolver nor
    // the class registry knows the name.
    m_ctx.chargeVariable(varName);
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

// A field name: an identifier, where a double-byte character of the system code page counts as a letter (the
// draw table's columns are named in Chinese, whose second bytes fall outside the identifier bytes).
bool isFieldName(Text text)
{
    if (text.empty())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                ++i;
                continue;
            }
        }
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!(letter || (i > 0 && c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool Compiler::dataFieldRef(Text raw, Value** cell)
{
    const Text text = trimmed(raw);
    if (text.empty() || text.front() != '[')
        return false;
    // The last ']' closes the source: "[Form1.Table1].Name" gives source "Form1.Table1" and field
    // "Name".
    const size_t close = text.rfind(']');
    if (close == Text::npos)
        return false;
    const Text rest = trimmed(text.substr(close + 1));
    if (rest.empty() || rest[0] != '.')
        return false;
    const Text field = trimmed(rest.substr(1));
    std::string source;
    if (!isFieldName(field) || !componentName(text.substr(1, close - 1), source))
        return false;
    // An unknown field returns false so other readings can be tried; a known field whose binding
    // then fails throws.
    if (!m_ctx.components || !m_ctx.components->findDataField(source, field) || !m_ctx.referenceVariables)
        return false;
    m_field = TDBFieldRec{source, std::string(field)};
    // For the example the variable is "Form1Table1Name", shared by every reference to that field.
    std::string varName = m_field.componentName + m_field.fieldName;
    DeleteChar(varName, '.');
    TVariable* v = m_ctx.referenceVariables->Find(varName);
    if (!v) {
        m_ctx.chargeVariable(varName);
        v = m_ctx.referenceVariables->Add(varName);
        if (!m_ctx.components->bindDataField(*v, m_field.componentName, m_field.fieldName)) {
            m_ctx.referenceVariables->Remove(v);
            throw EMathParserError(std::string(msg::WrongDataSource) + ": " + m_field.componentName);
        }
    }
    // A use is recorded for every reference, including those that reuse an existing variable.
    if (m_ctx.ownerLink)
        m_ctx.ownerLink->AddUse(&v->Link());
    *cell = v->Cell();
    return true;
}

bool Compiler::simple(Text text, Parsed* out)
{
    Value* cell = nullptr;
    if (resolveName(text, &cell) || componentRef(text, &cell) || dataFieldRef(text, &cell)) {
        if (out) {
            // Code 0: the node is a leaf reading that cell.
            out->code = 0;
            out->cell = cell;
        }
        return true;
    }
    Value constant;
    std::string literal;
    if (ParseConstant(text, constant)) {
        if (out) {
            // Code 1: the constant gets its own cell in classifyNode.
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

bool Compiler::classify(Text text, Parsed* out)
{
    // The first reading that succeeds decides; with out null the call only checks, and its
    // sub-checks still fill the memo.
    return simple(text, out) || negation(text, out) || trySplit(text, 0, out) || power(text, out) ||
           indexAccess(text, out) || functionCall(text, out) || memberAccess(text, out);
}

bool Compiler::isValidOperand(Text& text)
{
    text = trimmed(text);
    // Unbalanced parts are rejected before the memo is consulted, and their result is not stored.
    if (text.empty() || !balanced(text))
        return false;
    if (const Memo* memo = found(text, 'V')) {
        text = memo->text;
        return memo->ok;
    }
    DepthGuard guard(*this);
    Text result = text;
    Text inside;
    bool ok = false;
    // "((a))" narrows twice through the nested call and the memo, leaving "a".
    if (enclosed(text, inside)) {
        ok = isValidOperand(inside);
        if (ok)
            result = inside;
    } else {
        ok = classify(text, nullptr);
    }
    remember(text, 'V', ok, result);
    text = result;
    return ok;
}

bool Compiler::validSide(Text& text, int start, bool left)
{
    // The side and start are part of the key because the same text may read on a left side (with
    // negation) or from one start and not another.
    const int kind = sideKind(left, start);
    if (const Memo* memo = found(text, kind)) {
        text = memo->text;
        return memo->ok;
    }
    DepthGuard guard(*this);
    Text result = text;
    Text inside;
    bool ok = simple(text, nullptr);
    if (!ok && enclosedValid(text, inside)) {
        ok = true;
        result = inside;
    }
    if (!ok) {
        // A leading minus is read as negation only on a left side, and the start limits which
        // operators may split this side.
        ok = (left && negation(text, nullptr)) || trySplit(text, start, nullptr) || power(text, nullptr) ||
             indexAccess(text, nullptr) || functionCall(text, nullptr) || memberAccess(text, nullptr);
    }
    remember(text, kind, ok, result);
    text = result;
    return ok;
}

bool Compiler::negation(Text text, Parsed* out)
{
    if (text.empty() || text[0] != '-')
        return false;
    // For "-a+b" the operand "a+b" fails every reading here, so negation fails and trySplit then
    // splits at '+' with "-a" as a left side.
    Text x = trimmed(text.substr(1));
    Text inside;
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

bool Compiler::trySplit(Text text, int start, Parsed* out)
{
    for (int p = start; p <= 18; ++p)
        if (splitAt(p, text, out))
            return true;
    return false;
}

bool Compiler::splitAt(int p, Text text, Parsed* out)
{
    const OperatorEntry& op = OperatorTable[p];
    const Text opText(op.text);
    const bool unary = p >= NotPosition;
    // "-", DIV, MOD and "/" split at their last occurrence with the left side allowed the same
    // operator: "a-b-c" reads as (a-b)-c, and the right side of DIV, MOD or "/" can be split only
    // by NOT or ~.
    const bool fromRight = p == 12 || (p >= 14 && p <= 16);
    // Other operators split at their first occurrence, the left side using only tighter entries
    // and the right side the same one: "a+b+c" splits into "a" and "b+c".
    int leftStart = p + 1;
    int rightStart = p;
    if (p == 12) {
        leftStart = 12;
        rightStart = 13;
    } else if (p >= 14 && p <= 16) {
        leftStart = 14;
        rightStart = 17;
    }
    if (text.size() < opText.size())
        return false;
    const Source& source = sourceOf(text);
    const size_t from = source.offset(text);

    // An occurrence at position at (in the text): true when the split there holds.
    auto splitsAt = [&](size_t at) {
        // Words match without regard to ASCII case, as whole words.
        if (op.word) {
            // "ORDER" contains "OR" at 0 but is rejected because 'D' follows.
            if (at > 0 && IsWordChar((unsigned char)text[at - 1]))
                return false;
            if (at + opText.size() < text.size() && IsWordChar((unsigned char)text[at + opText.size()]))
                return false;
        }
        // Parity is counted from the part's start, so an operator inside a string of the part is
        // skipped.
        if (source.inString(from, from + at))
            return false;
        // A prefix operator must stand at offset 0; a binary one needs text on both sides.
        if (unary ? at != 0 : !(at > 0 && at + 1 < text.size()))
            return false;
        if (unary) {
            Text operand = trimmed(text.substr(at + opText.size()));
            if (!balanced(operand))
                return false;
            if (!validSide(operand, rightStart, false)) {
                record(operand);
                return false;
            }
            if (out) {
                out->code = op.code;
                out->operands = {operand};
            }
            return true;
        }
        Text left = trimmed(text.substr(0, at));
        Text right = trimmed(text.substr(at + opText.size()));
        if (!balanced(left) || !balanced(right))
            return false;
        if (!validSide(left, leftStart, true)) {
            record(left);
            return false;
        }
        if (!validSide(right, rightStart, false)) {
            record(right);
            return false;
        }
        if (out) {
            out->code = op.code;
            out->operands = {left, right};
        }
        return true;
    };

    // The occurrences that lie wholly in the text, from the first or from the last.
    const std::vector<uint32_t>& at = source.operatorAt(p);
    const auto first = std::lower_bound(at.begin(), at.end(), uint32_t(from));
    // Occurrences must end inside the part, so the last allowed start is size minus the operator's
    // length.
    const auto last = std::upper_bound(first, at.end(), uint32_t(from + text.size() - opText.size()));
    if (fromRight) {
        for (auto it = last; it != first;) {
            --it;
            if (splitsAt(size_t(*it) - from))
                return true;
        }
        return false;
    }
    for (auto it = first; it != last; ++it) {
        // Only an occurrence at the start can make a prefix operator.
        if (unary && *it != from)
            break;
        if (splitsAt(size_t(*it) - from))
            return true;
    }
    return false;
}

bool Compiler::power(Text text, Parsed* out)
{
    bool first = true;
    bool refused = false;
    Parsed parsed;
    const bool ok = eachOutsideStrings(text, '^', false, [&](size_t pos) {
        // A '^' at offset 0 or at the end refuses the whole power reading instead of trying the
        // next '^'.
        if (first && pos < 1) {
            refused = true;
            return true;
        }
        first = false;
        if (pos + 1 >= text.size()) {
            refused = true;
            return true;
        }
        // Splits at the first '^' whose base and exponent both read; the base may not itself be an
        // unparenthesized power.
        Text base = trimmed(text.substr(0, pos));
        Text exponent = trimmed(text.substr(pos + 1));
        if (!balanced(base) || !balanced(exponent))
            return false;
        Value* cell = nullptr;
        Value constant;
        Text inside;
        bool baseOk = resolveName(base, &cell) || dataFieldRef(base, &cell) || ParseConstant(base, constant);
        if (!baseOk && enclosedValid(base, inside)) {
            baseOk = true;
            base = inside;
        }
        if (!baseOk)
            baseOk = indexAccess(base, nullptr) || functionCall(base, nullptr) || memberAccess(base, nullptr);
        if (!baseOk)
            return false;
        uint8_t code = 10;
        bool exponentOk = false;
        if (ParseConstant(exponent, constant)) {
            exponentOk = true;
            try {
                const double e = toReal(constant);
                // "x^2" gives code 11 with operand x alone, "x^5" code 9 with x and 5, and "x^0.5"
                // stays code 10.
                if (e == std::trunc(e))
                    code = e == 2 ? 11 : e == 3 ? 12 : e == 4 ? 13 : 9;
            } catch (const Exception&) {
                // A constant that cannot become a real keeps the general power code.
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
            return false;
        parsed.code = code;
        if (code >= 11)
            parsed.operands = {base};
        else
            parsed.operands = {base, exponent};
        return true;
    });
    // A refusal overrides any later '^' that would have read.
    if (!ok || refused)
        return false;
    if (out) {
        out->code = parsed.code;
        out->operands = std::move(parsed.operands);
    }
    return true;
}

bool Compiler::indexBase(Text text)
{
    if (const Memo* memo = found(text, 'B'))
        return memo->ok;
    // A member's object is an index base, and may be a member access itself: as deep as the dots go.
    DepthGuard guard(*this);
    Value* cell = nullptr;
    const bool ok = resolveName(text, &cell) || componentRef(text, &cell) || dataFieldRef(text, &cell) ||
                    indexAccess(text, nullptr) || functionCall(text, nullptr) || memberAccess(text, nullptr);
    remember(text, 'B', ok, text);
    return ok;
}

bool Compiler::argumentList(Text inner, std::vector<Text>& args)
{
    args.clear();
    Text rest = trimmed(inner);
    // "f()" gives zero arguments.
    if (rest.empty())
        return true;
    while (true) {
        Text next;
        // Cuts at the first comma outside strings whose left part is balanced and valid; commas
        // inside nested calls give unbalanced parts and are passed over, so "a, g(b,c)" yields "a"
        // and "g(b,c)".
        const bool cut = eachOutsideStrings(rest, ',', false, [&](size_t comma) {
            // A comma at the start or end of the rest is skipped, and the last part is then
            // checked whole.
            if (comma < 1 || comma + 1 >= rest.size())
                return false;
            Text part = trimmed(rest.substr(0, comma));
            if (!balanced(part))
                return false;
            if (!isValidOperand(part)) {
                record(part);
                return false;
            }
            args.push_back(part);
            next = trimmed(rest.substr(comma + 1));
            return true;
        });
        if (cut) {
            rest = next;
            continue;
        }
        if (!isValidOperand(rest)) {
            record(rest);
            return false;
        }
        args.push_back(rest);
        return true;
    }
}

bool Compiler::indexAccess(Text text, Parsed* out)
{
    if (text.size() < 2 || text.back() != ']')
        return false;
    int depth = 0;
    bool inString = false;
    size_t open = Text::npos;
    // Scans back from the final ']' for its matching '[', skipping strings: "a[1][2]" opens at 4,
    // leaving base "a[1]" and index "2".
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
    // A '[' at offset 0 has no base, which leaves the text to the component or data-field
    // readings.
    if (open == Text::npos || open == 0)
        return false;
    const Text base = trimmed(text.substr(0, open));
    if (!balanced(base) || !indexBase(base))
        return false;
    std::vector<Text> args;
    if (!argumentList(text.substr(open + 1, text.size() - open - 2), args))
        return false;
    if (out) {
        // Code 35: the base is operand 0 and its text is also the name.
        out->code = 35;
        out->name = std::string(base);
        out->operands = {base};
        out->operands.insert(out->operands.end(), args.begin(), args.end());
    }
    return true;
}

bool Compiler::functionCall(Text text, Parsed* out)
{
    if (text.empty() || text.back() != ')')
        return false;
    size_t open = Text::npos;
    // Takes the first '(' outside strings; the name is everything before it.
    eachOutsideStrings(text, '(', false, [&](size_t at) {
        open = at;
        return true;
    });
    if (open == Text::npos || open == 0)
        return false;
    const Text name = trimmed(text.substr(0, open));
    uint8_t code = 0;
    int expected = -1;
    // Registered functions are tried first, then the user library, then an unknown identifier when
    // automatic variables are present.
    TFuncObj* function = m_ctx.functions ? m_ctx.functions->FindFunction(name) : nullptr;
    TEvalObj* userItem = nullptr;
    if (function) {
        // Call kind 3 is marked 30 here but reported as 27; placeNode checks the kind again when
        // it builds the operation.
        code = function->CallKind() == 3 ? 30 : 27;
        expected = function->ParamCount();
    } else if (m_ctx.userLibrary && (userItem = m_ctx.userLibrary->findUserFunction(name, expected))) {
        code = 28;
    } else if (m_ctx.automaticVariables && IsValidIdentifier(name)) {
        // An unresolved call (code 29) accepts any number of arguments and is served through the
        // owner at run time.
        code = 29;
        expected = -1;
    } else {
        return false;
    }
    std::vector<Text> args;
    if (!argumentList(text.substr(open + 1, text.size() - open - 2), args))
        return false;
    // A count mismatch throws instead of returning false, ending the whole compile: a function of
    // two parameters called as "F(1)" fails here.
    if (expected != -1 && expected != int(args.size()))
        throw EFuncParamsError(std::string(msg::ArgumentsMismatching) + " " + std::string(text));
    if (out) {
        out->code = code == 30 ? 27 : code;
        out->name = std::string(name);
        out->operands = std::move(args);
        out->function = function;
        out->userItem = userItem;
    }
    return true;
}

bool Compiler::memberAccess(Text text, Parsed* out)
{
    // Tries dots from the last: "a.b.c" first gives object "a.b" and member "c".
    return eachOutsideStrings(text, '.', true, [&](size_t dot) {
        if (dot == 0 || dot + 1 >= text.size())
            return false;
        // What follows the dot must read as a member name or call before the object is looked at: the object of
        // every other dot (most of a long chain's) would be read again for each dot of the chain.
        const Text member = trimmed(text.substr(dot + 1));
        const bool plain = IsValidIdentifier(member);
        size_t open = Text::npos;
        bool isConstructor = false;
        if (!plain) {
            eachOutsideStrings(member, '(', false, [&](size_t at) {
                open = at;
                return true;
            });
            if (open == Text::npos || open == 0 || member.back() != ')')
                return false;
            const Text callName = trimmed(member.substr(0, open));
            // A call's name must be an identifier or a member the class registry knows.
            if (!IsValidIdentifier(callName) &&
                !(m_ctx.classRegistry && m_ctx.classRegistry->findMember(callName, isConstructor) >= 0))
                return false;
        }
        const Text object = trimmed(text.substr(0, dot));
        if (!balanced(object) || !balanced(member) || !indexBase(object))
            return false;
        std::string name;
        std::vector<Text> args;
        if (plain) {
            name = std::string(member);
        } else {
            name = std::string(trimmed(member.substr(0, open)));
            if (!argumentList(member.substr(open + 1, member.size() - open - 2), args))
                return false;
        }
        const int index = m_ctx.classRegistry ? m_ctx.classRegistry->findMember(name, isConstructor) : -1;
        if (out) {
            // Code 33 when the registry reports a constructor, otherwise 31; an unknown member
            // keeps index -1.
            out->code = index >= 0 && isConstructor ? 33 : 31;
            out->memberIndex = index;
            out->name = name;
            out->operands = {object};
            out->operands.insert(out->operands.end(), args.begin(), args.end());
        }
        return true;
    });
}

Text Compiler::nodeText(Text raw)
{
    Text text = trimmed(raw);
    Text inside;
    // Removes outer parentheses and, through the memo, nested ones: "((a+b))" gives "a+b".
    if (enclosedValid(text, inside))
        text = inside;
    return text;
}

void Compiler::classifyNode(Node& node)
{
    Parsed parsed;
    if (!classify(node.text, &parsed)) {
        // The message shows the first part that failed inside the text, or the node's own text
        // when none was recorded.
        const std::string shown = m_ctx.firstFailingText.empty() ? std::string(node.text) : m_ctx.firstFailingText;
        throw ESyntaxError(std::string(msg::SyntaxError) + CrLf + shown);
    }
    node.code = parsed.code;
    node.operands = std::move(parsed.operands);
    node.name = std::move(parsed.name);
    node.memberIndex = parsed.memberIndex;
    node.function = parsed.function;
    node.userItem = parsed.userItem;
    // Constants get a fresh cell; references point at the variable or argument cell found.
    node.cell = parsed.isConstant ? newCell(std::move(parsed.constant)) : parsed.cell;
    if (parsed.isConstant && m_ctx.literalCells) {
        m_ctx.charge(2 * sizeof(void*));
        m_ctx.literalCells->push_back(node.cell);
    }
}

void Compiler::fillConsumer(Node& node, Value* cell, TParserOperation* placeholder)
{
    // The root has no parent, so its consumer is the placeholder.
    TParserOperation* consumer = node.parent ? node.parent->operation : placeholder;
    const int index = node.operandIndex - 1;
    // Member operations keep their object apart: slot 1 goes to object and later slots shift down
    // one, so in "o.m(x)" x fills operand 0.
    if (consumer->kind == 31 || consumer->kind == 34) {
        if (index == 0)
            consumer->object = cell;
        else
            consumer->setOperand(index - 1, cell);
        return;
    }
    // Other operations must have the slot; a slot outside their operand count is an internal
    // error.
    if (index < 0 || index >= consumer->operandCount)
        throw EParserInternalError(msg::InternalError);
    consumer->setOperand(index, cell);
}

void Compiler::placeNode(Node& node, TMatrixObj& matrix, int& deepest)
{
    const int level = node.consumerLevel + 1;
    // Positions start at 1 on every level.
    const int position = matrix.GetCounter(level) + 1;
    // Nothing else is placed on this level before the node's last child is made, so the counter may move now.
    matrix.SetCounter(level, position);
    // An unresolved call is reported as unserved when the owner has no OnFunction handler.
    if (node.code == 29 && m_ctx.eventCalls && !(m_ctx.owner && m_ctx.owner->OnFunction))
        m_ctx.eventCalls->unservedCall(node.name);
    const bool member = node.code >= 31 && node.code <= 33;
    // For member operations the object is not counted among the operands.
    const int count = int(node.operands.size()) - (member ? 1 : 0);
    chargeOperation(count, node.name.size());
    TParserOperation* op =
        NewOperation(node.code, m_ctx.owner, node.row, count, OperationHandlerFor(node.code), node.column);
    matrix.PutOperation(level, position, op);
    deepest = std::max(deepest, level);
    node.operation = op;
    // Every operation gets its own result cell, starting at integer 0.
    op->result = newCell(Value::fromInt(0));
    switch (node.code) {
    case 27: {
        TFuncObj* f = node.function;
        op->function = f;
        // Call kind 3 runs through a method instead of a handler.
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
    case 29:
        op->name = node.name;
        op->function = m_ctx.owner;
        break;
    case 31:
    case 32:
    case 33: {
        // Codes 31, 32 and 33 select index 0, 1 and 2.
        static const char* const objectFunctions[] = {"ExecObjMethod", "SetObjProp", "CreateObject"};
        TFuncObj* f = m_ctx.functions ? m_ctx.functions->FindFunction(objectFunctions[node.code - 31]) : nullptr;
        op->kind = 31;
        // This handler stays when the function set lacks the named object function.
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
    // Trims the caller's text in place.
    TrimBlanks(text);
    m_ctx.firstFailingText.clear();
    // Both checks run on the whole text before any index is built.
    if (!bracketsBalanced(text))
        throw EMissMatchingBracket(std::string(msg::MissingBrackets) + msg::ExpressionSuffix + text);
    if (nestingDepth(text) > MaxBracketDepth)
        throw ESyntaxError(nestingLimitText("brackets", MaxBracketDepth) + CrLf + text);
    const Text whole = keep(text);

    const int row = m_ctx.scanner ? m_ctx.scanner->lineIndex() : 0;
    const int column = m_ctx.scanner ? m_ctx.scanner->tokenColumn() : 0;

    TMatrixObj matrix;
    std::vector<std::unique_ptr<Node>> nodes;
    // The placeholder at level 0, position 1 receives the root's result as its first operand.
    chargeOperation(1, 0);
    TParserOperation* placeholder = NewOperation(0, m_ctx.owner, row, 1, &OpNothing, column);
    matrix.PutOperation(0, 1, placeholder);
    int deepest = 0;

    auto freeMatrix = [&matrix]() {
        for (int level = 0; level < matrix.LevelCount(); ++level)
            for (int pos = 0; pos < matrix.PositionCount(level); ++pos)
                FreeOperation(matrix.GetOperation(level, pos));
    };

    try {
        Node* root = newNode(nodes);
        const bool rootClassified = prepared != nullptr;
        // rootClassified makes the walk skip classification of the root, whose code and operands
        // came from ParseAssignmentTarget.
        if (prepared) {
            // An assignment target parsed before: the text becomes its last operand.
            root->code = prepared->code;
            root->name = prepared->name;
            root->memberIndex = prepared->memberIndex;
            root->row = prepared->row;
            root->column = prepared->column;
            for (const std::string& operand : prepared->operandTexts)
                root->operands.push_back(keep(operand));
            root->operands.push_back(nodeText(whole));
        } else {
            root->text = nodeText(whole);
            root->row = row;
            root->column = column;
        }

        // Makes a child for the parent's next operand; operandIndex is one-based.
        auto makeChild = [&](Node* parent) {
            Node* child = newNode(nodes);
            child->text = nodeText(parent->operands[size_t(parent->childrenMade)]);
            child->parent = parent;
            child->consumerLevel = parent->consumerLevel + 1;
            child->operandIndex = ++parent->childrenMade;
            child->row = m_ctx.scanner ? m_ctx.scanner->lineIndex() : 0;
            child->column = m_ctx.scanner ? m_ctx.scanner->tokenColumn() : 0;
            return child;
        };

        Node* node = root;
        bool fresh = true;
        bool first = true;
        // Depth-first walk with parent links instead of recursion, so deep operand trees use heap
        // rather than stack.
        while (true) {
            if (fresh) {
                if (!(first && rootClassified))
                    classifyNode(*node);
                first = false;
                // Codes 0 and 1 are leaves: their cell goes straight into the consumer's slot.
                if (node->code <= 1) {
                    fillConsumer(*node, node->cell, placeholder);
                } else {
                    // Calls (codes 27 to 30) may have no arguments; every other operation must
                    // have operands.
                    const bool needsOperands = !(node->code >= 27 && node->code <= 30);
                    if (needsOperands && node->operands.empty())
                        throw EParserInternalError(msg::InternalError);
                    placeNode(*node, matrix, deepest);
                    fillConsumer(*node, node->operation->result, placeholder);
                    if (!node->operands.empty()) {
                        node = makeChild(node);
                        continue;
                    }
                }
            }
            // The node is finished: make the parent's next child, or climb.
            Node* parent = node->parent;
            // Climbs while the parent has made all its children; reaching the root's null parent
            // ends the walk.
            while (parent && parent->childrenMade >= int(parent->operands.size())) {
                node = parent;
                parent = node->parent;
            }
            if (!parent)
                break;
            node = makeChild(parent);
            fresh = true;
        }

        // Deepest 0 means the text was a single leaf: the placeholder becomes a copy (kind 37)
        // from its first operand into target, or without target its result is that operand's cell.
        if (deepest == 0) {
            placeholder->kind = 37;
            placeholder->handler = &OpCopy;
            placeholder->result = target ? target : placeholder->operand1;
            return placeholder;
        }
        TParserOperation* head = nullptr;
        TParserOperation* tail = nullptr;
        // Deepest level first, so operands are computed before their consumers: in "a+b*c" the '*'
        // at level 2 runs before the '+' at level 1.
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
        // The tail is the last operation of level 1, the root, so its result is written to target.
        if (target)
            tail->result = target;
        FreeOperation(placeholder);
        return head;
    } catch (...) {
        // Frees every operation placed so far, placeholder included, before rethrowing.
        freeMatrix();
        throw;
    }
}

} // namespace

bool ParseConstant(std::string_view raw, Value& value)
{
    const std::string_view text = trimmed(raw);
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
    // A date is 1 to 10 characters between single quotes; an unreadable date fails the constant.
    if (text.size() >= 3 && text.size() <= 12 && text.front() == '\'' && text.back() == '\'') {
        double days = 0;
        if (!readDate(text.substr(1, text.size() - 2), days))
            return false;
        value = Value::fromDate(days);
        return true;
    }
    // Texts ending in 'E' are not read as decimals.
    if (text.back() != 'E') {
        double number = 0;
        bool point = false;
        if (readDecimal(text, number, &point)) {
            // "42" gives integer 42, while "42.0" and "3000000000" give doubles.
            if (!point && number == std::trunc(number) && std::fabs(number) < 2147483647.0)
                value = Value::fromInt(int32_t(number));
            else
                value = Value::fromDouble(number);
            return true;
        }
    }
    if (IsHexLiteral(text) && text.size() > 1) {
        // The digits after the first character are read as an unsigned 32-bit value and kept as
        // its int32_t bits, so all eight digits F give -1.
        value = Value::fromInt(int32_t(uint32_t(std::stoul(std::string(text.substr(1)), nullptr, 16))));
        return true;
    }
    return false;
}

bool IsValidOperand(std::string& text, TCompileContext& context)
{
    // The text comes back narrowed: " (a+b) " returns "a+b".
    Compiler compiler(context, text);
    Text part = compiler.keep(text);
    const bool ok = compiler.isValidOperand(part);
    text = std::string(part);
    return ok;
}

bool Compiler::assignmentTarget(const std::string& raw, TParseNode& node)
{
    // An index becomes code 36 and a plain member code 32; a member call or constructor is not a
    // target.
    const Text text = trimmed(keep(raw));
    if (text.empty() || !balanced(text))
        return false;
    Parsed parsed;
    if (indexAccess(text, &parsed)) {
        node.code = 36;
    } else if (memberAccess(text, &parsed) && parsed.code == 31) {
        node.code = 32;
    } else {
        return false;
    }
    node.text = std::string(text);
    node.name = parsed.name;
    node.memberIndex = parsed.memberIndex;
    // Copied into strings because these views die with this Compiler.
    node.operandTexts.assign(parsed.operands.begin(), parsed.operands.end());
    node.row = m_ctx.scanner ? m_ctx.scanner->lineIndex() : 0;
    node.column = m_ctx.scanner ? m_ctx.scanner->tokenColumn() : 0;
    return true;
}

bool ParseAssignmentTarget(const std::string& text, TCompileContext& context, TParseNode& node)
{
    // Each call builds its own Compiler, so sources and memos do not carry over between calls.
    Compiler compiler(context, text);
    return compiler.assignmentTarget(text, node);
}

TParserOperation* CompileExpression(std::string& text, Value* target, TParseNode* prepared, TCompileContext& context)
{
    Compiler compiler(context, text);
    return compiler.compile(text, target, prepared);
}

} // namespace expr
