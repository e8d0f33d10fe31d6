#include "app/mainPages.h"

#include "analysis/ui/DistributionPage.h"
#include "analysis/ui/FollowPage.h"
#include "analysis/ui/LinkPage.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "analysis/ui/ProbabilityPage.h"
#include "analysis/ui/TrendPage.h"
#include "betting/conditionTable.h"
#include "betting/pasteMenus.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/SchemeWindowOpener.h"
#include "core/ui/main.h"
#include "schemes/CompiledExpressionEvaluator.h"
#include "stats/ui/BluePage.h"
#include "stats/ui/OmissionDetail.h"
#include "stats/ui/StatsDetailOpener.h"

#include <memory>

namespace {

// The scheme managers, the matrix viewer and the batch number-combination filter come with the user-scheme
// subsystem; until then the labels and the menu items that open them open nothing.
class SchemeWindowsToCome : public QObject, public SchemeWindowOpener
{
public:
    explicit SchemeWindowsToCome(QObject* parent) : QObject(parent) {}
    void LB_Analysis_HLTSetClick() override {}
    void LB_Analysis_ComAreaSetClick() override {}
    void LB_Analysis_ExpressionSetClick() override {}
    void LB_Analysis_HLTClick(const HLTFilter&, int, int) override {}
    void openBatchFilter() override {}
};

} // namespace

void addMainPages(TMainFrm& frm)
{
    // The order of the tabs is the order in which the pages refresh after a load of the history.
    // The distribution grids open the omission history of a ball in the statistics windows.
    auto* omissionDetail = new OmissionDetailWindows(frm, &frm);
    // The filter's expression condition runs on the expression engine, compiled once per run.
    auto* betFilter = new BetFilterPage(frm);
    betFilter->setExpressionEvaluator(std::make_unique<CompiledExpressionEvaluator>());
    frm.addPage(betFilter);
    auto* distribution = new DistributionPage(frm);
    distribution->setOmissionDetailOpener(omissionDetail);
    frm.addPage(distribution);
    frm.addPage(new ProbabilityPage(frm));
    frm.addPage(new TrendPage(frm));
    auto* numberAnalysis = new NumberAnalysisPage(frm);
    frm.addPage(numberAnalysis);
    frm.addPage(new FollowPage(frm));
    auto* link = new LinkPage(frm);
    frm.addPage(link);
    auto* blue = new BluePage(frm);
    blue->setOmissionDetailOpener(omissionDetail);
    frm.addPage(blue);

    frm.setDetailWindowOpener(new StatsDetailOpener(frm, &frm));

    // Enter in the digit editors of the filter tabs, and in ten period and value editors of the analysis
    // tabs, refreshes the frequency analysis of the number-analysis tab; the number lists of the other tabs
    // carry the paste menu PM_1 of the filter tabs.
    // Pages that make their controls when first shown get the key filter and the menu once they have them.
    betFilter->setAnalysisTabLink(numberAnalysis);
    QWidget* shell = &frm;
    const auto wireOtherTabs = [betFilter, shell] {
        for (const QString& name : digitKeyControlsOfOtherTabs())
            betFilter->watchDigitKeys(shell->findChild<QWidget*>(name));
        for (const PasteTarget& t : pm1OtherTargets()) {
            QWidget* target = shell->findChild<QWidget*>(t.objectName);
            if (target != nullptr && !betFilter->isAncestorOf(target))
                betFilter->attachPasteMenu(target, t.tag);
        }
    };
    wireOtherTabs();
    for (MainPage* page : frm.findChildren<MainPage*>())
        QObject::connect(page, &MainPage::contentMade, betFilter, wireOtherTabs);
    auto* schemeWindows = new SchemeWindowsToCome(&frm);
    betFilter->setSchemeWindowOpener(schemeWindows);
    numberAnalysis->setSchemeWindowOpener(schemeWindows);
    link->setSchemeWindowOpener(schemeWindows);
}
