#include "core/ui/main.h"

// Draw entry, import, export and the online draw update.

void TMainFrm::connectDrawEditHandlers() {}

void TMainFrm::Timer2Timer() {}
