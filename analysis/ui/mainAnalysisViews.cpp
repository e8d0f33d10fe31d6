#include "core/ui/main.h"

// The views of the analysis tabs that the draw history refreshes after every load.

void TMainFrm::connectAnalysisHandlers() {}

void TMainFrm::FillRedDistributionGrid() {}

void TMainFrm::FillBlueDistributionGrid() {}

void TMainFrm::MarkRedGridCell(int Flag, int Number, int Row)
{
    Q_UNUSED(Flag);
    Q_UNUSED(Number);
    Q_UNUSED(Row);
}

void TMainFrm::MarkBlueGridCell(int Flag, int Number, int Row)
{
    Q_UNUSED(Flag);
    Q_UNUSED(Number);
    Q_UNUSED(Row);
}

void TMainFrm::BuildTrendCharts() {}

void TMainFrm::CB_FollowStartChange() {}

void TMainFrm::CB_Analysis_StartChange() {}

void TMainFrm::InitLinkGrid() {}

void TMainFrm::CB_glStarTermChange() {}

void TMainFrm::CB_LinkBall1Click() {}

void TMainFrm::ck_Analysis_frqClick() {}
