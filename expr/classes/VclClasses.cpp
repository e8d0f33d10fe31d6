#include "expr/classes/VclClasses.h"

#include "expr/classes/ComponentClasses.h"
#include "expr/classes/DataClasses.h"

#include <memory>
#include <mutex>

namespace expr {

namespace {

std::mutex& tableLock()
{
    static std::mutex lock;
    return lock;
}

bind::Section s_graphicSection = nullptr;

} // namespace

void bind::SetGraphicBindings(Section section)
{
    const std::lock_guard guard(tableLock());
    s_graphicSection = section;
}

const std::vector<bind::Class>& VclBindingTable()
{
    // Registries are made on worker threads too (each filter worker has its evaluator). A table once handed
    // out is kept: a registry being filled from it must not see it go.
    static std::vector<std::unique_ptr<const std::vector<bind::Class>>> tables;
    static bind::Section builtWith = nullptr;
    const std::lock_guard guard(tableLock());
    if (tables.empty() || builtWith != s_graphicSection) {
        std::vector<bind::Class> all;
        auto append = [&all](bind::Section section) {
            std::vector<bind::Class> part = section();
            all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        };
        // In the class order: streams, the painting classes, lists, then components, data access, the standard
        // and data-aware controls and the rich edits.
        append(&bind::StreamBindings);
        if (s_graphicSection)
            append(s_graphicSection);
        for (bind::Section section : {&bind::ListBindings, &bind::ComponentBindings, &bind::DataBindings,
                                      &bind::StandardControlBindings, &bind::DataControlBindings,
                                      &bind::RichEditBindings, &bind::DataRichEditBindings})
            append(section);
        tables.push_back(std::make_unique<const std::vector<bind::Class>>(std::move(all)));
        builtWith = s_graphicSection;
    }
    return *tables.back();
}

const NativeClass* LayerClassByName(std::string_view name)
{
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
