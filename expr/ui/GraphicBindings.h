#pragma once

#include "expr/classes/ClassBindings.h"

#include <vector>

namespace expr {

namespace bind {
// The painting classes' section of the binding table: TFont, TBrush, TPen, TCanvas, TGraphic, TPicture,
// TBitmap, TIcon, TMetafile.
std::vector<Class> GraphicBindings();
} // namespace bind

// Hands the painting classes to the binding table and gives components their painting objects; called once at
// program start, before any registry is made.
void InstallGraphicClasses();

} // namespace expr
