#include "expr/VclClasses.h"

namespace expr {

const std::vector<bind::Class>& VclBindingTable()
{
    static const std::vector<bind::Class> table = [] {
        std::vector<bind::Class> all;
        for (auto section : {&bind::StreamBindings, &bind::ListBindings}) {
            std::vector<bind::Class> part = section();
            all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        return all;
    }();
    return table;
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
