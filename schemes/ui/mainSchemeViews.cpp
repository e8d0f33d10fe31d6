#include "core/ui/main.h"

// Handlers of the scheme managers, the batch number-combination filter and the streak analysis on the main
// window.

void TMainFrm::connectSchemeHandlers() {}
