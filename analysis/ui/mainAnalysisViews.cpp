#include "core/ui/main.h"

// The views of the analysis tabs that the draw history refreshes after every load.

void TMainFrm::connectAnalysisHandlers()
{
    connectDistributionHandlers();
    connectProbabilityHandlers();
    connectFollowHandlers();
    connectGridCommandHandlers();
}

void TMainFrm::BuildTrendCharts() {}

void TMainFrm::CB_Analysis_StartChange() {}

void TMainFrm::InitLinkGrid() {}

void TMainFrm::CB_LinkBall1Click() {}

void TMainFrm::ck_Analysis_frqClick() {}
