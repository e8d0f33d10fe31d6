#pragma once

#include "expr/parse/FuncRegistry.h"

#include <string>
#include <vector>

// The built-in function library: the core rows every function table holds and the eight switchable groups.
namespace expr {

// One registration row of the library.
struct TFuncRegRow
{
    const char* name = "";
    TFuncCategory category = fct_Custom;
    const char* description = "";
    OperationHandler handler = nullptr; // operation handler, or none for a native routine
    int paramCount = 0;
    void* nativeRoutine = nullptr;
    uint8_t resultType = 0;
    std::vector<uint8_t> paramTypes;
    bool addIfAbsent = false;
    bool tableObject = false; // the native routine gets the function table as its object
};

// Group numbers of the switches.
enum TFuncGroup : int {
    fgDate = 1,
    fgExpLogarithm = 2,
    fgTrigonom = 3,
    fgDB = 4,
    fgVariantAndString = 5,
    fgConvert = 6,
    fgFile = 7,
    fgSystem = 8,
};

// Fills a new, empty table: group 3, group 2, the core rows, then groups 1, 4, 5, 6, 7, 8.
void RegisterCoreFunctions(TFuncStringList& table);
// Adds the rows of one group (1 to 8) in order; a name already present stops it with the duplicate message
// unless the row is added only when absent.
void RegisterFunctionGroup(TFuncStringList& table, int group);
// Removes every name the group's registration adds; absent names are skipped.
void UnregisterFunctionGroup(TFuncStringList& table, int group);

const std::vector<TFuncRegRow>& CoreFunctionRows();
const std::vector<TFuncRegRow>& FunctionGroupRows(int group);

} // namespace expr
