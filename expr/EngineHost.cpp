/*
 * Process-wide hooks for the expression engine: a dialog service, a clock and a data-set resolver,
 * each kept in a file-level variable. The setters replace the hook, and the getters read the
 * current one or fall back when none is set.
 */
#include "expr/EngineHost.h"

#include "expr/NativeObject.h"

namespace expr {

namespace {

DialogService* g_dialogs = nullptr;
HostClock g_clock;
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

QDateTime HostNow()
{
    // An empty clock function falls back to the system's current local time.
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

void SetHostClock(HostClock clock)
{
    g_clock = std::move(clock);
}

DataSetNavigation* HostDataSet(void* object)
{
    if (!object)
        return nullptr;
    // The resolver is asked first; when it is unset or returns null, the object's own data-set
    // interface is tried instead.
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
