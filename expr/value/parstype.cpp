/*
 * Provides the parser's structural helpers. Operations and statements are allocated and freed
 * here, and a statement owns its operation chains and nested statement lists. A named list can be
 * kept sorted case-insensitively, and a level-by-position table holds operations with a counter
 * per level. Further helpers test identifiers and keywords, and searches skip double-quoted
 * strings and, on request, "//" comments. The rest convert between Value, text and argument
 * records and build unique component names; case folding throughout touches only ASCII letters.
 */
#include "expr/value/parstype.h"

#include "expr/value/SortedSearch.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstdio>

namespace expr {

// Keeps the operands array and the operand1..operand3 shortcuts in step; index must be below
// operandCount, since no bound is checked here.
void TParserOperation::setOperand(int index, Value* cell)
{
    operands[index] = cell;
    if (index == 0)
        operand1 = cell;
    else if (index == 1)
        operand2 = cell;
    else if (index == 2)
        operand3 = cell;
}

// Every operand slot starts as nullptr, and with operandCount 0 no array is made. The caller owns
// the result and releases it with FreeOperation or FreeChain.
TParserOperation* NewOperation(uint8_t kind, TEvalObj* owner, int row, int operandCount, OperationHandler handler,
                               int column)
{
    auto* op = new TParserOperation;
    op->kind = kind;
    op->owner = owner;
    op->row = row;
    op->column = column;
    op->handler = handler;
    op->operandCount = operandCount;
    if (operandCount > 0) {
        op->operands = std::make_unique<Value*[]>(size_t(operandCount));
        for (int i = 0; i < operandCount; ++i)
            op->operands[i] = nullptr;
    }
    return op;
}

void FreeOperation(TParserOperation* operation)
{
    delete operation;
}

// Reads next before freeing each node, because the node is gone once FreeOperation returns.
void FreeChain(TParserOperation* chain)
{
    while (chain) {
        TParserOperation* next = chain->next;
        FreeOperation(chain);
        chain = next;
    }
}

TStatement* NewStatement(uint8_t kind, StatementHandler handler, Value* targetCell, TVariable* targetVariable)
{
    auto* st = new TStatement;
    st->kind = kind;
    st->handler = handler;
    st->target = targetCell;
    st->targetVariable = targetVariable;
    return st;
}

// Frees both operation chains and, recursively, both nested statement lists before the statement
// itself. A null statement is ignored.
void FreeStatement(TStatement* statement)
{
    if (!statement)
        return;
    FreeChain(statement->chain1);
    FreeChain(statement->chain2);
    FreeStatementList(statement->list1);
    FreeStatementList(statement->list2);
    delete statement;
}

// Clearing the list afterwards leaves no pointers to statements that have already been freed.
void FreeStatementList(TStatementList& list)
{
    for (TStatement* st : list)
        FreeStatement(st);
    list.clear();
}

// Case-insensitive for ASCII letters only; other bytes compare as unsigned values. "abc" against
// "ABD" gives -1, and a proper prefix sorts first, so "AB" < "abc".
int TSortedObjList::compareNames(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i];
        unsigned char y = (unsigned char)b[i];
        if (x >= 'a' && x <= 'z')
            x = (unsigned char)(x - 32);
        if (y >= 'a' && y <= 'z')
            y = (unsigned char)(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void TSortedObjList::checkIndex(int index) const
{
    if (index < 0 || index >= Count()) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, msg::ListIndexOutOfBounds, index);
        throw EListError(buffer);
    }
}

const TSortedObjList::Entry& TSortedObjList::Get(int index) const
{
    checkIndex(index);
    return m_entries[size_t(index)];
}

// Renaming in place could break the order, so it is refused while the list is sorted.
void TSortedObjList::Put(int index, const std::string& name)
{
    if (m_sorted)
        throw EListError(msg::SortedListOperation);
    checkIndex(index);
    m_entries[size_t(index)].name = name;
}

// Searches with compareNames, so lookups ignore ASCII case; Add uses the returned index as the
// insert position.
bool TSortedObjList::Find(std::string_view name, int& index) const
{
    return SortedSearch(
        Count(), m_duplicates == Duplicates::Accept,
        [&](int i) { return compareNames(m_entries[size_t(i)].name, name); }, index);
}

// stable_sort keeps entries with equal names in their insertion order.
void TSortedObjList::Sort()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return compareNames(a.name, b.name) < 0; });
}

// Switching sorting on sorts once; switching it off keeps the current order.
void TSortedObjList::setSorted(bool sorted)
{
    if (sorted && !m_sorted)
        Sort();
    m_sorted = sorted;
}

// An unsorted list appends even a duplicate name. A sorted list returns the existing index under
// Ignore, throws under Error, and otherwise inserts at the index Find reported so the order holds.
int TSortedObjList::Add(const std::string& name, void* object)
{
    if (!m_sorted) {
        m_entries.push_back({name, object});
        return Count() - 1;
    }
    int index = 0;
    if (Find(name, index)) {
        if (m_duplicates == Duplicates::Ignore)
            return index;
        if (m_duplicates == Duplicates::Error)
            throw EListError(msg::ListDuplicates);
    }
    m_entries.insert(m_entries.begin() + index, Entry{name, object});
    return index;
}

void TSortedObjList::Delete(int index)
{
    checkIndex(index);
    m_entries.erase(m_entries.begin() + index);
}

// Linear scan by pointer identity, giving the first match or -1.
int TSortedObjList::IndexOfObject(const void* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_entries[size_t(i)].object == object)
            return i;
    return -1;
}

void TMatrixObj::ensureLevel(int level)
{
    while (int(m_levels.size()) <= level)
        m_levels.emplace_back();
}

// Read-only lookup: an out-of-range level or position gives nullptr without growing the table.
TParserOperation* TMatrixObj::GetOperation(int level, int position) const
{
    if (level < 0 || level >= LevelCount() || position < 0)
        return nullptr;
    const auto& ops = m_levels[size_t(level)].operations;
    return position < int(ops.size()) ? ops[size_t(position)] : nullptr;
}

// Grows the level as needed and pads skipped positions with nullptr. Position 3 on an empty level
// gives [null, null, null, operation]. Negative indices are ignored.
void TMatrixObj::PutOperation(int level, int position, TParserOperation* operation)
{
    if (level < 0 || position < 0)
        return;
    ensureLevel(level);
    auto& ops = m_levels[size_t(level)].operations;
    if (position < int(ops.size())) {
        ops[size_t(position)] = operation;
        return;
    }
    while (int(ops.size()) < position)
        ops.push_back(nullptr);
    ops.push_back(operation);
}

// Reading a counter creates the level if needed, so it can raise LevelCount; a negative level
// gives -1.
int TMatrixObj::GetCounter(int level)
{
    if (level < 0)
        return -1;
    ensureLevel(level);
    return m_levels[size_t(level)].counter;
}

void TMatrixObj::SetCounter(int level, int value)
{
    if (level < 0)
        return;
    ensureLevel(level);
    m_levels[size_t(level)].counter = value;
}

int TMatrixObj::PositionCount(int level) const
{
    if (level < 0 || level >= LevelCount())
        return 0;
    return int(m_levels[size_t(level)].operations.size());
}

// Bytes from 0xC0 upward count as word characters, so multibyte text can form words and
// identifiers.
bool IsWordChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC0;
}

bool IsValidIdentifier(std::string_view text)
{
    if (text.empty())
        return false;
    const unsigned char first = (unsigned char)text[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_' || first >= 0xC0))
        return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return IsWordChar((unsigned char)c); });
}

// Any operator character makes the text reserved, so "a+b" is reserved. Otherwise it must equal a
// listed word, ignoring ASCII case.
bool IsReservedWord(std::string_view text)
{
    if (text.find_first_of("+-*/^~><=") != std::string_view::npos)
        return true;
    static const char* const words[] = {"DIV",    "MOD",    "XOR",   "OR",      "AND",        "NOT",   "SHL",  "SHR",
                                        "PI",     "TRUE",   "FALSE", "NULL",    "UNASSIGNED", "BEGIN", "END",  "DO",
                                        "BREAK",  "DOWNTO", "TO",    "IF",      "THEN",       "FOR",   "ELSE", "WHILE",
                                        "REPEAT", "UNTIL",  "TRY",   "FINALLY", "EXCEPT"};
    for (const char* w : words)
        if (sameTextAscii(text, w))
            return true;
    return false;
}

// Accepts "$" followed by at most eight hex digits. "$" alone passes, because all_of is true on an
// empty range.
bool IsHexLiteral(std::string_view text)
{
    if (text.empty() || text[0] != '$' || text.size() >= 10)
        return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit((unsigned char)c) != 0; });
}

// Searches.

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return out;
}

bool sameTextAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && TSortedObjList::compareNames(a, b) == 0;
}

// Scans from the end, counting "(" up and ")" down outside quotes. A positive sum means a "(" has
// no ")" after it, so "(a))" fails at once. Quotes toggle the string state, so doubled quotes
// inside a string cancel out.
bool bracketsBalanced(std::string_view text)
{
    int sum = 0;
    bool inString = false;
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (c == '"')
            inString = !inString;
        else if (inString)
            continue;
        else if (c == '(')
            ++sum;
        else if (c == ')')
            --sum;
        if (sum > 0)
            return false;
    }
    return sum == 0;
}

namespace {

// A position lies outside strings when an even number of quotes precede it.
bool outsideStrings(std::string_view text, size_t pos)
{
    return std::count(text.begin(), text.begin() + long(pos), '"') % 2 == 0;
}

// A match is a whole word when neither neighbouring byte is a word character.
bool wholeWordAt(std::string_view text, size_t pos, size_t length)
{
    if (pos > 0 && IsWordChar((unsigned char)text[pos - 1]))
        return false;
    if (pos + length < text.size() && IsWordChar((unsigned char)text[pos + length]))
        return false;
    return true;
}

// The first occurrence of the needle in the text from start on, as if that part stood alone: outside strings (an
// even number of quotes before it in the part), for a word with no word character next to it, and with
// stopAtComment before any "//". hay is the text in upper case for a word, else the text; one pass over the part
// however many near misses it holds.
int findFirstFrom(std::string_view text, std::string_view hay, std::string_view needle, size_t start, bool word,
                  bool stopAtComment)
{
    if (needle.empty())
        return -1;
    bool inString = false;
    bool comment = false;
    // scanned only moves forward across all candidates, so the quote and comment state is built in
    // one pass however many matches are rejected.
    size_t scanned = start;
    for (size_t from = start;;) {
        const size_t pos = hay.find(needle, from);
        if (pos == std::string_view::npos)
            return -1;
        for (; scanned < pos; ++scanned) {
            if (text[scanned] == '"')
                inString = !inString;
            // The first "/" must lie at or after start for the pair to count as a comment.
            if (scanned > start && hay[scanned - 1] == '/' && hay[scanned] == '/')
                comment = true;
        }
        if (stopAtComment && comment)
            return -1;
        const size_t end = pos + needle.size();
        // pos == start counts as a word boundary even if a word character precedes it, which lets
        // FindWordCuts restart right after a match.
        const bool whole = (pos == start || !IsWordChar((unsigned char)text[pos - 1])) &&
                           (end >= text.size() || !IsWordChar((unsigned char)text[end]));
        if (!inString && (!word || whole))
            return int(pos);
        from = pos + 1;
    }
}

// Word searches upper-case both texts and are case-insensitive; plain searches are case-sensitive.
int findFirst(std::string_view text, std::string_view sub, bool word, bool stopAtComment)
{
    if (!word)
        return findFirstFrom(text, text, sub, 0, false, stopAtComment);
    return findFirstFrom(text, upperAscii(text), upperAscii(sub), 0, true, stopAtComment);
}

// Only the first n bytes are searched. Each rejected match sets n to its position, so the next try
// must end before it. The loop stops when fewer bytes than the needle remain.
int findLast(std::string_view text, std::string_view sub, int n, bool word)
{
    if (sub.empty())
        return -1;
    const std::string hay = word ? upperAscii(text) : std::string(text);
    const std::string needle = word ? upperAscii(sub) : std::string(sub);
    n = std::min(n, int(hay.size()));
    while (n >= int(needle.size())) {
        const size_t pos = std::string_view(hay).substr(0, size_t(n)).rfind(needle);
        if (pos == std::string::npos)
            return -1;
        if (outsideStrings(text, pos) && (!word || wholeWordAt(text, pos, needle.size())))
            return int(pos);
        n = int(pos);
    }
    return -1;
}

} // namespace

int FindOutsideStrings(std::string_view text, std::string_view sub)
{
    return findFirst(text, sub, false, false);
}

int FindWord(std::string_view text, std::string_view word)
{
    return findFirst(text, word, true, false);
}

int FindLastWithin(std::string_view text, std::string_view sub, int n)
{
    return findLast(text, sub, n, false);
}

int FindLastWordWithin(std::string_view text, std::string_view word, int n)
{
    return findLast(text, word, n, true);
}

int FindWordBeforeComment(std::string_view text, std::string_view word)
{
    return findFirst(text, word, true, true);
}

// Starts at line, or at 0 if line is negative, and reports the first line whose word occurs before
// any "//" comment.
bool FindWordInLines(const std::vector<std::string>& lines, std::string_view word, int line, int& foundLine,
                     int& foundColumn)
{
    for (int i = std::max(line, 0); i < int(lines.size()); ++i) {
        const int pos = FindWordBeforeComment(lines[size_t(i)], word);
        if (pos >= 0) {
            foundLine = i;
            foundColumn = pos;
            return true;
        }
    }
    return false;
}

// Each restart begins just past the previous match with fresh string and comment state. Matches
// therefore never overlap, and the scan ends at the first "//" after the current start.
std::vector<size_t> FindWordCuts(std::string_view text, std::string_view word)
{
    std::vector<size_t> cuts;
    if (word.empty())
        return cuts;
    const std::string hay = upperAscii(text);
    const std::string needle = upperAscii(word);
    for (size_t start = 0;;) {
        const int pos = findFirstFrom(text, hay, needle, start, true, true);
        if (pos < 0)
            return cuts;
        cuts.push_back(size_t(pos));
        start = size_t(pos) + needle.size();
    }
}

// Trims only space characters; an all-space string becomes empty.
void TrimBlanks(std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
}

// Collapses each pair of quotes to one: a""b becomes a"b and """" becomes "".
void UndoubleQuotes(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    text = out;
}

void DeleteChar(std::string& text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

// Text of two characters or fewer is left alone.
void AddBackslash(std::string& path)
{
    if (path.size() > 2 && path.back() != '\\')
        path += '\\';
}

// Decodes the GBK bytes of name to a QString and checks only whether that path exists; an empty
// name gives false.
bool FindFileOrInWindowsDir(const std::string& name)
{
    if (name.empty())
        return false;
    return QFileInfo::exists(Gbk::decode(QByteArray::fromStdString(name)));
}

void CopyValue(Value& target, const Value& source)
{
    target = source;
}

void ClearValue(Value& value)
{
    value.clear();
}

Value ValueFromAnsiString(std::string_view bytes)
{
    return Value::fromBytes(bytes);
}

Value ValueFromWideString(const QString& text)
{
    return Value::fromOleBytes(Gbk::encode(text).toStdString());
}

// Accepts nullptr and clears the cell before deleting it.
void FreeCell(Value* cell)
{
    if (cell)
        cell->clear();
    delete cell;
}

// Numbers without a point and with a magnitude below 2147483647 become Integer, so "1e3" gives
// 1000 while "1.0" gives Double. TRUE and FALSE are matched after trimming, in any case. "$FF"
// gives Integer 255. Any other text sets value to Byte 0 and returns false.
bool TextToValue(std::string_view text, Value& value)
{
    double number = 0;
    bool point = false;
    if (readDecimal(text, number, &point)) {
        if (!point && number == std::trunc(number) && std::fabs(number) < 2147483647.0)
            value = Value::fromInt(int32_t(number));
        else
            value = Value::fromDouble(number);
        return true;
    }
    std::string t(text);
    TrimBlanks(t);
    if (sameTextAscii(t, "TRUE") || sameTextAscii(t, "FALSE")) {
        value = Value::fromBool(sameTextAscii(t, "TRUE"));
        return true;
    }
    if (IsHexLiteral(text) && text.size() > 1) {
        value = Value::fromInt(int32_t(std::stoul(std::string(text.substr(1)), nullptr, 16)));
        return true;
    }
    value = Value::fromByte(0);
    return false;
}

// Float arguments point into scratch, and Currency and String arguments point into value itself,
// so both must outlive the record. LongWord always travels as an integer keeping its 32 bits.
// Types not handled become integer 0.
TVarRec ArgFromValue(const Value& value, long double* scratch)
{
    TVarRec r;
    switch (value.type()) {
    case varSmallint:
        r.kind = TVarRec::vtInteger;
        r.integer = value.smallIntValue();
        break;
    case varInteger:
        r.kind = TVarRec::vtInteger;
        r.integer = value.intValue();
        break;
    // Byte-sized, word and 64-bit integers carry their value too (an integer record of 0 would print 0);
    // a 64-bit value outside 32 bits travels as a float rather than cut short.
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: {
        const int64_t number = toInt64(value);
        if (value.type() == varLongWord || (number >= INT32_MIN && number <= INT32_MAX)) {
            r.kind = TVarRec::vtInteger;
            r.integer = int32_t(uint32_t(uint64_t(number)));
        } else {
            *scratch = (long double)number;
            r.kind = TVarRec::vtExtended;
            r.extended = scratch;
        }
        break;
    }
    case varSingle:
    case varDouble:
    case varDate:
        *scratch = toReal(value);
        r.kind = TVarRec::vtExtended;
        r.extended = scratch;
        break;
    case varCurrency:
        r.kind = TVarRec::vtCurrency;
        r.currency = &value.deref().currencyScaledRef();
        break;
    case varBoolean:
        r.kind = TVarRec::vtBoolean;
        r.boolean = value.boolValue();
        break;
    case varString:
    case varOleStr:
        r.kind = TVarRec::vtString;
        r.string = &value.bytes();
        break;
    default:
        r.kind = TVarRec::vtInteger;
        r.integer = 0;
        break;
    }
    return r;
}

// Gives each record its own scratch slot so float arguments do not share storage. values.at throws
// when first + count runs past the end.
TVarRecArray ArgsFromValues(const std::vector<Value>& values, int first, int count)
{
    TVarRecArray out;
    out.records.resize(size_t(std::max(count, 0)));
    out.scratch.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out.records[size_t(i)] = ArgFromValue(values.at(size_t(first + i)), &out.scratch[size_t(i)]);
    return out;
}

// The records point into values, so values must not be resized while they are in use.
std::vector<TVarRec> ValueRefArgs(std::vector<Value>& values, int first, int count)
{
    std::vector<TVarRec> out(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        out[size_t(i)].kind = TVarRec::vtVariant;
        out[size_t(i)].variant = &values.at(size_t(first + i));
    }
    return out;
}

// Keeps ASCII letters, digits and "_" and drops everything else. A lead byte from 0x81 to 0xFE
// drops its following byte too, so "a b-1" gives "ab1".
std::string CleanIdentifier(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            out += char(c);
        else if (c >= 0x81 && c <= 0xFE && i + 1 < text.size())
            ++i; // a double-byte character goes whole
    }
    return out;
}

// A cleaned name that is empty or starts with a digit gets the class name, or baseWord when there
// is none, in front, minus one leading "T". Prefix "Form", text "1x", class "TButton" and number 3
// give "FormButton1x3".
std::string MakeComponentName(std::string_view prefix, std::string_view text, std::string_view baseWord, int number,
                              std::string_view className)
{
    std::string name = CleanIdentifier(text);
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        std::string front(className.empty() ? baseWord : className);
        if (!front.empty() && front[0] == 'T')
            front.erase(0, 1);
        name = CleanIdentifier(front + name);
    }
    return std::string(prefix) + name + std::to_string(number);
}

// With no maker or no owner, every name counts as free. The new component itself is skipped, and
// names compare ignoring ASCII case.
bool IsComponentNameFree(std::string_view name, const EngineComponent* maker, const EngineComponent* newComponent)
{
    const EngineComponent* owner = maker ? maker->componentOwner() : nullptr;
    if (!owner)
        return true;
    for (int i = 0; i < owner->componentCount(); ++i) {
        const EngineComponent* c = owner->componentAt(i);
        if (c && c != newComponent && sameTextAscii(c->componentName(), name))
            return false;
    }
    return true;
}

// Tries number 1, 2, 3 and so on until IsComponentNameFree accepts the name.
std::string UniqueComponentName(const EngineComponent* maker, std::string_view text, std::string_view baseWord,
                                const EngineComponent* newComponent)
{
    const std::string prefix = maker ? maker->componentName() : std::string();
    const std::string className = newComponent ? newComponent->className() : std::string();
    for (int n = 1;; ++n) {
        std::string name = MakeComponentName(prefix, text, baseWord, n, className);
        if (IsComponentNameFree(name, maker, newComponent))
            return name;
    }
}

} // namespace expr
