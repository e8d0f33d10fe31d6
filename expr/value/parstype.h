#pragma once

#include "expr/value/EngineErrors.h"
#include "expr/value/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The engine's basic types: event types, compiled-code records, the case-insensitive sorted list, the
// operation matrix of the compiler, and the text, value and name helpers every part of the engine uses.
// Engine texts are GBK bytes in std::string; positions are 0-based and -1 means none.
namespace expr {

class TEvalObj;
class TExprLink;
class TFuncObj;
class TVariable;
struct TParserOperation;
struct TStatement;

// Event types.
using TGetVariableEvent = std::function<Value(void* Sender, const std::string& VarName)>;
using TGetFunctionEvent =
    std::function<Value(void* Sender, const std::string& FuncName, const std::vector<Value>& FuncParams)>;
using TEvaluateFuncEvent = std::function<Value(const std::vector<Value>& Params)>;
using TErrorNotifyEvent = std::function<void(TEvalObj* Sender, const Exception& E)>;
using TCalcVarEvent = std::function<Value(TVariable* Sender)>;

using OperationHandler = void (*)(TParserOperation& operation);
using MethodHandler = void (*)(void* data, TParserOperation& operation);
using StatementHandler = void (*)(TStatement& statement);

// One operation of a compiled chain. Operands 1 to 3 are also the first three slots of the operand array.
struct TParserOperation
{
    Value* operand1 = nullptr;
    Value* operand2 = nullptr;
    Value* operand3 = nullptr;
    std::unique_ptr<Value*[]> operands;
    int operandCount = 0;
    Value* result = nullptr;
    TParserOperation* next = nullptr;
    void* function = nullptr; // TFuncObj, user-library item or the owning compiled object
    Value* object = nullptr;
    std::string name;
    int memberIndex = -1;
    TExprLink* ownerLink = nullptr;
    uint8_t kind = 0;
    int row = 0;
    int column = 0;
    TEvalObj* owner = nullptr;
    OperationHandler handler = nullptr;
    MethodHandler method = nullptr; // kinds 30 and 34
    void* handlerData = nullptr;

    Value* operand(int index) const { return operands[index]; }
    void setOperand(int index, Value* cell);
};

using TStatementList = std::vector<TStatement*>;

// One statement of a compiled script.
struct TStatement
{
    uint8_t kind = 0;
    Value* target = nullptr;
    TVariable* targetVariable = nullptr;
    TParserOperation* chain1 = nullptr;
    TParserOperation* chain2 = nullptr;
    TStatementList list1;
    TStatementList list2;
    StatementHandler handler = nullptr;
    TStatement* next = nullptr;
};

TParserOperation* NewOperation(uint8_t kind, TEvalObj* owner, int row, int operandCount, OperationHandler handler,
                               int column);
void FreeOperation(TParserOperation* operation);
void FreeChain(TParserOperation* chain);
TStatement* NewStatement(uint8_t kind, StatementHandler handler, Value* targetCell, TVariable* targetVariable);
void FreeStatement(TStatement* statement);
void FreeStatementList(TStatementList& list);

// A string list with objects, sorted by a plain case-insensitive comparison (ASCII letters folded).
class TSortedObjList
{
public:
    enum class Duplicates { Ignore, Accept, Error };
    struct Entry
    {
        std::string name;
        void* object = nullptr;
    };

    explicit TSortedObjList(Duplicates duplicates = Duplicates::Ignore) : m_duplicates(duplicates) {}
    virtual ~TSortedObjList() = default;

    static int compareNames(std::string_view a, std::string_view b);

    int Count() const { return int(m_entries.size()); }
    const Entry& Get(int index) const;
    void* Objects(int index) const { return Get(index).object; }
    void Put(int index, const std::string& name);
    bool Find(std::string_view name, int& index) const;
    void Sort();
    // Inserts in order on a sorted list (appends otherwise); the index of the entry.
    int Add(const std::string& name, void* object);
    void Delete(int index);
    int IndexOfObject(const void* object) const;
    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted);

private:
    void checkIndex(int index) const;

    std::vector<Entry> m_entries;
    Duplicates m_duplicates;
    bool m_sorted = true;
};

// The operation matrix of one compile: levels of operations by position (from 1) with a counter each.
class TMatrixObj
{
public:
    TParserOperation* GetOperation(int level, int position) const;
    void PutOperation(int level, int position, TParserOperation* operation);
    int GetCounter(int level);
    void SetCounter(int level, int value);
    int LevelCount() const { return int(m_levels.size()); }
    int PositionCount(int level) const;

private:
    struct TLevelWidthList
    {
        std::vector<TParserOperation*> operations{nullptr}; // slot 0 stays empty
        int counter = 0;
    };
    void ensureLevel(int level);

    std::vector<TLevelWidthList> m_levels;
};

// Character tests.
bool IsWordChar(unsigned char c);
bool IsValidIdentifier(std::string_view text);
bool IsReservedWord(std::string_view text);
bool IsHexLiteral(std::string_view text);

// Searches (positions from 0, -1 for none).
int FindOutsideStrings(std::string_view text, std::string_view sub);
int FindWord(std::string_view text, std::string_view word);
int FindLastWithin(std::string_view text, std::string_view sub, int n);
int FindLastWordWithin(std::string_view text, std::string_view word, int n);
int FindWordBeforeComment(std::string_view text, std::string_view word);
// The line and column of the first occurrence from line on; false when there is none.
bool FindWordInLines(const std::vector<std::string>& lines, std::string_view word, int line, int& foundLine,
                     int& foundColumn);

// Where the alias expansion cuts a line for the word: its first occurrence as FindWordBeforeComment finds it, then
// the first in the rest of the line after it, read as a line of its own, and so on.
std::vector<size_t> FindWordCuts(std::string_view text, std::string_view word);

// In-place helpers.
void TrimBlanks(std::string& text);
void UndoubleQuotes(std::string& text);
void DeleteChar(std::string& text, char c);
void AddBackslash(std::string& path);
// True when the file exists as named (there is no system folder to look in).
bool FindFileOrInWindowsDir(const std::string& name);

// Value helpers.
void CopyValue(Value& target, const Value& source);
void ClearValue(Value& value);
Value ValueFromAnsiString(std::string_view bytes);
Value ValueFromWideString(const QString& text);
void FreeCell(Value* cell);
bool TextToValue(std::string_view text, Value& value);

// Typed argument records for routines that take an array of typed arguments.
struct TVarRec
{
    enum Kind : uint8_t { vtInteger, vtBoolean, vtExtended, vtString, vtCurrency, vtVariant };
    Kind kind = vtInteger;
    union {
        int32_t integer;
        bool boolean;
        long double* extended;
        const std::string* string;
        const int64_t* currency;
        Value* variant;
    };
    TVarRec() : integer(0) {}
};
struct TVarRecArray
{
    std::vector<TVarRec> records;
    std::vector<long double> scratch; // one extended float per record
};
TVarRec ArgFromValue(const Value& value, long double* scratch);
TVarRecArray ArgsFromValues(const std::vector<Value>& values, int first, int count);
std::vector<TVarRec> ValueRefArgs(std::vector<Value>& values, int first, int count);

// What the name makers need of a component; the bridge to the program's components implements it.
class EngineComponent
{
public:
    virtual ~EngineComponent() = default;
    virtual std::string componentName() const = 0;
    virtual std::string className() const = 0;
    virtual EngineComponent* componentOwner() const = 0;
    virtual int componentCount() const { return 0; }
    virtual EngineComponent* componentAt(int) const { return nullptr; }
};

std::string CleanIdentifier(std::string_view text);
// className: the class name of the object the name is for, empty when there is none.
std::string MakeComponentName(std::string_view prefix, std::string_view text, std::string_view baseWord, int number,
                              std::string_view className);
bool IsComponentNameFree(std::string_view name, const EngineComponent* maker, const EngineComponent* newComponent);
std::string UniqueComponentName(const EngineComponent* maker, std::string_view text, std::string_view baseWord,
                                const EngineComponent* newComponent);

// ASCII upper case of a GBK text (other bytes unchanged).
std::string upperAscii(std::string_view text);
bool sameTextAscii(std::string_view a, std::string_view b);
// Balanced parentheses outside double-quoted strings.
bool bracketsBalanced(std::string_view text);

} // namespace expr
