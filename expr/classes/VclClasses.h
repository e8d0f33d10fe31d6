#pragma once

#include "expr/classes/ClassBindings.h"

#include <vector>

// The class registry filled with the layer's classes: one table in registration order, each class after its
// parent. Further classes join the table by adding their section in order.
namespace expr {

namespace bind {
std::vector<Class> StreamBindings();
std::vector<Class> ListBindings();

// A section whose routines paint (fonts, brushes, pens, canvases, graphics) needs QtGui, which this library does
// not link: the painting layer (expr/ui) hands it in at program start, before any registry is made. Until
// then the table goes without those classes; handing in another section makes the next table anew.
using Section = std::vector<Class> (*)();
void SetGraphicBindings(Section section);

// Components, controls, forms, application and screen; the standard controls; the rich edits.
std::vector<Class> ComponentBindings();
std::vector<Class> StandardControlBindings();
std::vector<Class> RichEditBindings();
// Data sets, sources, fields, parameters, lookup lists; the data-aware controls; the data-aware rich edit.
std::vector<Class> DataBindings();
std::vector<Class> DataControlBindings();
std::vector<Class> DataRichEditBindings();
} // namespace bind

// The whole binding table, built once.
const std::vector<bind::Class>& VclBindingTable();

class TEPVCLClasses : public TEPCustomRegClasses
{
public:
    explicit TEPVCLClasses(TEngineComponent* owner = nullptr);
    std::string className() const override { return "TEPVCLClasses"; }

protected:
    virtual void RegisterVCLClasses();
};

} // namespace expr
