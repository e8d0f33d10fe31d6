#include "core/ui/main.h"

// Handlers of the statistics windows and the blue-ball zone on the main window.

void TMainFrm::connectStatsHandlers() {}

void TMainFrm::CB_BlueStartChange() {}
