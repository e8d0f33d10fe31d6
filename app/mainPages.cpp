#include "app/mainPages.h"

#include "analysis/ui/DistributionPage.h"
#include "analysis/ui/FollowPage.h"
#include "analysis/ui/LinkPage.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "analysis/ui/ProbabilityPage.h"
#include "analysis/ui/TrendPage.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/pasteMenus.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"
#include "schemes/ui/SchemeHost.h"
#include "schemes/ui/SchemeWindows.h"
#include "stats/ui/BetListWindows.h"
#include "stats/ui/BluePage.h"
#include "stats/ui/OmissionDetail.h"
#include "stats/ui/StatsDetailOpener.h"
#include "stats/ui/StatsWindows.h"

#include <memory>

namespace {

// What the scheme windows reach of the main window: the shell's state, dialogs and loaders, and the
// number-analysis tab's scheme boxes and groups.
class ShellSchemeHost : public QObject, public SchemeHost
{
public:
    ShellSchemeHost(TMainFrm& frm, NumberAnalysisPage& analysis) : QObject(&frm), m_frm(frm), m_analysis(analysis) {}
    QWidget* mainWindow() override { return &m_frm; }
    DialogService& dialogs() override { return m_frm.dialogs(); }
    MainState& state() override { return m_frm.state(); }
    QString settingsPath() override { return m_frm.state().AppDir + MainTexts::SettingsFile; }
    QString schemeBoxText(MainState::SchemeKind kind) override { return m_analysis.schemeBoxText(kind); }
    void useScheme(MainState::SchemeKind kind, int position) override { m_analysis.useScheme(kind, position); }
    void reloadSchemes(MainState::SchemeKind kind) override
    {
        switch (kind) {
        case MainState::SchemeKind::Areas: m_frm.LoadAreaSchemes(); break;
        case MainState::SchemeKind::Matrices: m_frm.LoadMatrixSchemes(); break;
        case MainState::SchemeKind::Expressions: m_frm.LoadExpressions(); break;
        }
    }
    void setStatusText(const QString& text) override { m_frm.setStatusText(text); }
    std::array<QString, 3> hotColdTexts() override { return m_analysis.hotColdTexts(); }
    QString frequencyWindowText() override { return m_analysis.frequencyWindowText(); }

private:
    TMainFrm& m_frm;
    NumberAnalysisPage& m_analysis;
};

} // namespace

void addMainPages(TMainFrm& frm)
{
    // The order of the tabs is the order in which the pages refresh after a load of the history.
    // The distribution grids open the omission history of a ball in the statistics windows.
    auto* omissionDetail = new OmissionDetailWindows(frm, &frm);
    // The analysis grids hand a double-clicked column over to the same window.
    auto* seriesDetail = new SeriesDetailWindows(frm, &frm);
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
    numberAnalysis->setSeriesDetailOpener(seriesDetail);
    frm.addPage(numberAnalysis);
    frm.addPage(new FollowPage(frm));
    auto* link = new LinkPage(frm);
    link->setSeriesDetailOpener(seriesDetail);
    frm.addPage(link);
    auto* blue = new BluePage(frm);
    blue->setOmissionDetailOpener(omissionDetail);
    frm.addPage(blue);

    frm.setDetailWindowOpener(new StatsDetailOpener(frm, &frm));
    // The smart selection opens from the bet page's button and from the menu 下期统计(&N).
    auto* statsWindows = new StatsWindows(frm, &frm);
    frm.setStatsWindowOpener(statsWindows);
    betFilter->setStatsWindowOpener(statsWindows);
    link->setReportWindowOpener(statsWindows);

    // Enter in the digit editors of the filter tabs, and in ten period and value editors of the analysis
    // tabs, refreshes the frequency analysis of the number-analysis tab; the number lists of the other tabs
    // carry the paste menu PM_1 of the filter tabs.
    // Pages that make their controls when first shown get the key filter and the menu once they have them.
    betFilter->setAnalysisTabLink(numberAnalysis);
    // The bet list's detail window takes its hot/cold parameters from the number-analysis tab.
    auto* betListWindows = new BetListWindows(frm, numberAnalysis, &frm);
    betFilter->setWindowOpener(betListWindows);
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
    auto* schemeWindows = new SchemeWindows(*new ShellSchemeHost(frm, *numberAnalysis), &frm);
    betFilter->setSchemeWindowOpener(schemeWindows);
    schemeWindows->setBatchFilterList(betFilter);
    betListWindows->setMatrixDistribution([schemeWindows](QWidget* owner, const BetList& bets, int scheme) {
        schemeWindows->openMatrixDistribution(owner, bets, scheme);
    });
    numberAnalysis->setSchemeWindowOpener(schemeWindows);
    frm.setSchemeWindowOpener(schemeWindows);
    link->setSchemeWindowOpener(schemeWindows);
}
