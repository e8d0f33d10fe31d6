#include "core/ui/main.h"

// Loading of the user schemes into Schemes and the scheme selectors of the tabs.

void TMainFrm::LoadExpressions() {}

void TMainFrm::LoadMatrixSchemes() {}

void TMainFrm::LoadAreaSchemes() {}
