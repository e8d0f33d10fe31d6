/*
 * Lays out the 33 red ball panels and toggles a panel's pick on click, keeping the distribution
 * grids in step.
 */
#include "core/ui/BallPanel.h"
#include "core/ui/main.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"

// Handlers of bet generation and filtering on the main window.

void TMainFrm::connectBettingHandlers() {}

void TMainFrm::BuildPasteMenus() {}

void TMainFrm::ArrangeRedBallPanels(int Layout)
{
    Q_UNUSED(Layout);
    for (int n = 1; n <= 33; ++n) {
        // Seven panels to a row, 38 pixels apart across and 26 down; for n = 33, (32 % 7) = 4
        // gives x = 172 and 32 / 7 = 4 gives y = 124.
        RedBallPanels[n]->move(20 + 38 * ((n - 1) % 7), 20 + 26 * ((n - 1) / 7));
        RedBallPanels[n]->show();
    }
}

void TMainFrm::BallPanelClick(BallPanel* panel)
{
    const int picked = panel->tag() == 1 ? VclColor::clRed : VclColor::clBlue;
    // A panel already in its picked colour is unpicked, so each click toggles the pick.
    const bool pick = panel->fontColor() != picked;
    panel->setFontColor(pick ? picked : VclColor::clWindowText);
    panel->setBold(pick);
    // The distribution grids' selection rows mirror the panels.
    if (panel->tag() == 1)
        MarkRedGridCell(pick ? 1 : 0, panel->number(), RedGrid->rowCount() - 5);
    else
        MarkBlueGridCell(pick ? 1 : 0, panel->number(), BlueGrid->rowCount() - 5);
}
