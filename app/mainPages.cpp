#include "app/mainPages.h"

#include "analysis/ui/DistributionPage.h"
#include "analysis/ui/FollowPage.h"
#include "analysis/ui/LinkPage.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "analysis/ui/ProbabilityPage.h"
#include "analysis/ui/TrendPage.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/main.h"
#include "stats/ui/BluePage.h"

void addMainPages(TMainFrm& frm)
{
    // The order of the tabs is the order in which the pages refresh after a load of the history.
    frm.addPage(new BetFilterPage(frm));
    frm.addPage(new DistributionPage(frm));
    frm.addPage(new ProbabilityPage(frm));
    frm.addPage(new TrendPage(frm));
    frm.addPage(new NumberAnalysisPage(frm));
    frm.addPage(new FollowPage(frm));
    frm.addPage(new LinkPage(frm));
    frm.addPage(new BluePage(frm));
}
