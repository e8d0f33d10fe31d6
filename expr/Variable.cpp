/*
 * Lookup, ownership and naming over a case-insensitive sorted list of variables: the list frees
 * each variable it removes or clears.
 */
#include "expr/Variable.h"

namespace expr {

TVariable* TVarsList::Find(std::string_view name) const
{
    int index = 0;
    return m_list.Find(name, index) ? At(index) : nullptr;
}

TVariable* TVarsList::Add(const std::string& name)
{
    // If listing throws, the unique_ptr frees the variable; the list owns it only once it is
    // listed.
    auto variable = std::make_unique<TVariable>(name);
    m_list.Add(name, variable.get());
    return variable.release();
}

void TVarsList::Remove(TVariable* variable)
{
    const int index = m_list.IndexOfObject(variable);
    if (index < 0)
        return;
    m_list.Delete(index);
    delete variable;
}

void TVarsList::Clear()
{
    while (Count() > 0) {
        // Each variable is unlisted before it is deleted, so the list never holds a freed pointer.
        TVariable* v = At(Count() - 1);
        m_list.Delete(Count() - 1);
        delete v;
    }
}

std::string UniqueVariableName(const TVarsList& variables, std::string_view text, std::string_view className,
                               const TVariable* variable)
{
    for (int n = 1;; ++n) {
        std::string name = MakeComponentName("", text, "Variable", n, className);
        const TVariable* holder = variables.Find(name);
        // The name already held by the variable being named counts as free, so renaming a variable
        // can keep its own name.
        if (!holder || holder == variable)
            return name;
    }
}

} // namespace expr
