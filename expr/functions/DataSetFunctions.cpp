/*
 * Turns the DOPEN to DEOF expression functions into registration rows, each bound to its own
 * template instance. dataSetOf reads the first argument as a handle and resolves it to a
 * navigation object. navigate then calls a movement member with no arguments, and flag writes a
 * boolean member's answer into the result as 1 or 0. When no data set is found, neither of them
 * touches the result.
 */
#include "expr/run/EngineHost.h"
#include "expr/run/FunctionRows.h"
#include "expr/value/ObjectHandles.h"
#include "expr/value/VariantOps.h"

// Group 4: data-set navigation. The argument is 0 (nothing happens) or an object handle; an object that is
// no data set is left alone, a number that names no object is refused.
namespace expr::rows {

namespace {

DataSetNavigation* dataSetOf(const TParserOperation& op)
{
    // Argument 0 is read as a 32-bit integer. Zero returns null before the handle table is
    // consulted, so 0 never reaches the object lookup.
    const int32_t reference = toInt32(argument(op, 0));
    if (reference == 0)
        return nullptr;
    return HostDataSet(ObjectHandles::instance().object(Value::fromInt(reference)));
}

// The member pointer is a template argument, so each row gets its own plain function with the
// signature the registry expects.
template <void (DataSetNavigation::*Move)()> void navigate(TParserOperation& op)
{
    if (DataSetNavigation* dataSet = dataSetOf(op))
        (dataSet->*Move)();
}

template <bool (DataSetNavigation::*Flag)() const> void flag(TParserOperation& op)
{
    // The result is written only when a data set was found; otherwise op.result keeps whatever it
    // held before.
    if (DataSetNavigation* dataSet = dataSetOf(op))
        *op.result = Value::fromInt((dataSet->*Flag)() ? 1 : 0);
}

} // namespace

std::vector<TFuncRegRow> dataSetRows()
{
    // Every row takes exactly one argument and passes the same trailing flag.
    return {
        op("DOPEN", fct_DBFunc, "Opens a specified dataset", &navigate<&DataSetNavigation::Open>, 1, true),
        op("DCLOSE", fct_DBFunc, "Closes a specified dataset", &navigate<&DataSetNavigation::Close>, 1, true),
        op("DFIRST", fct_DBFunc, "Goes to the first record in a dataset", &navigate<&DataSetNavigation::First>, 1,
           true),
        op("DLAST", fct_DBFunc, "Goes to the last record in a dataset", &navigate<&DataSetNavigation::Last>, 1, true),
        op("DPRIOR", fct_DBFunc, "Goes to a previous record in a dataset", &navigate<&DataSetNavigation::Prior>, 1,
           true),
        op("DNEXT", fct_DBFunc, "Goes to a next record in a dataset", &navigate<&DataSetNavigation::Next>, 1, true),
        op("DBOF", fct_DBFunc, "Returns True if the cursor is on the first record in a dataset",
           &flag<&DataSetNavigation::Bof>, 1, true),
        op("DEOF", fct_DBFunc, "Returns True if the cursor is on the last record in a dataset",
           &flag<&DataSetNavigation::Eof>, 1, true),
    };
}

} // namespace expr::rows
