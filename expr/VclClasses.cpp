/*
 * Builds one table of class bindings from its sections on first use and serves it both for name
 * lookups of native classes and for registering every listed class in a registry component.
 */
#include "expr/VclClasses.h"

#include "expr/ComponentClasses.h"
#include "expr/DataClasses.h"

namespace expr {

const std::vector<bind::Class>& VclBindingTable()
{
    // The static is initialised once, on first call, and the same vector is returned afterwards.
    static const std::vector<bind::Class> table = [] {
        std::vector<bind::Class> all;
        // Section order is registration order; RegisterClass refuses a class whose parent is not
        // listed yet, so a parent's section must come before its children's.
        for (auto section : {&bind::StreamBindings, &bind::ListBindings, &bind::ComponentBindings, &bind::DataBindings,
                             &bind::StandardControlBindings, &bind::DataControlBindings, &bind::RichEditBindings,
                             &bind::DataRichEditBindings}) {
            std::vector<bind::Class> part = section();
            all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        return all;
    }();
    return table;
}

const NativeClass* LayerClassByName(std::string_view name)
{
    // The first row with a native class whose name matches without regard to ASCII case wins.
    for (const bind::Class& klass : VclBindingTable())
        if (klass.native && sameTextAscii(klass.name, name))
            return klass.native;
    // The program's query is known to the layer without bindings of its own: it uses its parent's.
    if (sameTextAscii(TavrinQueryClass().name, name))
        return &TavrinQueryClass();
    return nullptr;
}

TEPVCLClasses::TEPVCLClasses(TEngineComponent* owner) : TEPCustomRegClasses(owner)
{
    RegisterVCLClasses();
}

void TEPVCLClasses::RegisterVCLClasses()
{
    for (const bind::Class& klass : VclBindingTable())
        bind::Register(*this, klass);
}

} // namespace expr
