/*
 * Holds the dialog service and the data-set resolver for the process; the setters store them and
 * the getters read them. A data-set lookup asks the resolver first, then tries the live object
 * itself.
 */
#include "expr/run/EngineHost.h"

#include "expr/value/NativeObject.h"

namespace expr {

namespace {

DialogService* g_dialogs = nullptr;
DataSetResolver g_dataSets;

} // namespace

DialogService* HostDialogs()
{
    return g_dialogs;
}

void SetHostDialogs(DialogService* dialogs)
{
    g_dialogs = dialogs;
}

DataSetNavigation* HostDataSet(void* object)
{
    if (!object)
        return nullptr;
    if (g_dataSets)
        if (DataSetNavigation* set = g_dataSets(object))
            return set;
    // The scripts' own data sets navigate themselves.
    return dynamic_cast<DataSetNavigation*>(LiveObject(object));
}

void SetDataSetResolver(DataSetResolver resolver)
{
    g_dataSets = std::move(resolver);
}

} // namespace expr
