#pragma once

#include "analysis/linkage/linkageGroups.h"
#include "analysis/linkage/linkageSearch.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"

#include <array>
#include <optional>

class ExtStringGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class ReportWindowOpener;
class SchemeWindowOpener;
class SeriesDetailOpener;

// The page 号码关联: the red and blue selectors and two conditions over the linkage grid, and below it the
// pages of its column groups.
class LinkPage : public MainPage
{
    Q_OBJECT
public:
    explicit LinkPage(PageHost& host);

    void startUp() override;
    void historyReloaded() override;
    // The expression manager opens through it; without it nothing opens.
    void setSchemeWindowOpener(SchemeWindowOpener* opener) { m_schemeWindows = opener; }
    // The linkage report opens through it; without it nothing opens.
    void setReportWindowOpener(ReportWindowOpener* opener) { m_reportWindows = opener; }
    // The detail window that a double click on the grid opens; none: nothing opens.
    void setSeriesDetailOpener(SeriesDetailOpener* opener) { m_seriesDetail = opener; }
    // What the last search ran with and found (the report reads it).
    const Linkage::Result& lastSearch() const { return m_lastSearch; }

public slots:
    void InitLinkGrid();
    void CB_LinkBall1Click();
    void RunLinkageSearch(int Red1, int Red2, int Red3, int Red4, int Red5, int Red6, int Blue, bool ByPosition);
    void CB_link_ExpressionChange();
    void ck_link_ExpressionClick();
    void ck_link_SumClick() { runGroup(LinkageGroups::Sum); }
    void ck_link_OEClick() { runGroup(LinkageGroups::OddEven); }
    void ck_link_PrimeClick() { runGroup(LinkageGroups::Prime); }
    void ck_link_FBClick() { runGroup(LinkageGroups::Gaps); }
    void ck_link_endClick() { runGroup(LinkageGroups::Tail); }
    void ck_link_AreaClick() { runGroup(LinkageGroups::Zone); }
    void ck_link_divClick() { runGroup(LinkageGroups::Remainder); }
    void ck_link_FBTClick() { runGroup(LinkageGroups::Chart); }
    void ck_link_ListClick() { runGroup(LinkageGroups::List); }
    void ck_link_OE_BClick() { runGroup(LinkageGroups::BlueOddEven); }
    void ck_link_Prime_BClick() { runGroup(LinkageGroups::BluePrime); }
    void ck_link_Area_BClick() { runGroup(LinkageGroups::BlueZone); }
    void ck_link_div_BClick() { runGroup(LinkageGroups::BlueRemainder); }
    void LB_Analysis_ExpressionSetClick();
    void LB_LinkReportClick();
    void ESG_LinkKeyDown(QKeyEvent* event);
    void ESG_LinkDblClick();
    void ESG_LinkMouseEnter();
    void ESG_LinkMouseLeave();

protected:
    bool refreshWhenShown() const override { return true; }
    void buildContent() override;

private:
    void buildSelectors();
    void buildGroupPages(QWidget* redPage, QWidget* bluePage);
    void guardValue(QLineEdit* edit, const QString& field);
    void fillExpressionLists(MainState::SchemeKind kind, int used);
    // After a load of the expressions: when a condition list no longer shows the expression the grid was found
    // with (its name gone or its text edited), the search runs again with what the lists show; a condition whose
    // expression is gone is named on the status line.
    void followConditionChoices();
    // Notes which conditions lost their expression (said when the page is shown).
    void sayGoneConditions();
    // After a load of the expressions: ticked expression columns are made again when the box now shows another
    // expression than they were made with; with no expression left, or none that can be evaluated in time, the
    // box is unticked and they go.
    void followExpressionChoice();
    // The item of the expression the columns were last filled with; -1 when it is no longer listed.
    int shownExpressionItem() const;
    // The column-group protocol: show, create and fill, or hide the group of a box.
    void runGroup(LinkageGroups::Id id);
    int appendGroup(const LinkageGroups::Group& group, const std::vector<LinkageGroups::Column>& columns);
    // The 16 base cells of every listed row, as the grid shows them.
    std::vector<QStringList> baseRows() const;
    std::vector<std::optional<LinkageGroups::NextDraw>> listedRows() const;
    void fillGroup(LinkageGroups::Id id, int first, int parameter);
    int parameterOf(LinkageGroups::Id id) const;
    void showEmptyResult();
    // The search of the tab's conditions with these selectors; none when it ran out of its time (the message
    // shown) or a reload searched afresh meanwhile.
    std::optional<Linkage::Result> search(int Red1, int Red2, int Red3, int Red4, int Red5, int Red6, int Blue,
                                          bool ByPosition);
    void showSearch(const Linkage::Result& found);
    void reportWriteFailure(const QString& problem);

    std::array<QComboBox*, 6> CB_LinkBall{};
    QComboBox* CB_LinkBlue = nullptr;
    QCheckBox* ck_NoPosition = nullptr;
    QComboBox* cb_link = nullptr;
    QComboBox* cb_linkO = nullptr;
    QLineEdit* ed_link = nullptr;
    QComboBox* cb_link2 = nullptr;
    QComboBox* cb_linkO2 = nullptr;
    QLineEdit* ed_link2 = nullptr;
    QTabWidget* PageCtrl_Link = nullptr;
    ExtStringGrid* ESG_Link = nullptr;
    QComboBox* CB_link_Expression = nullptr;
    QCheckBox* ck_link_Expression = nullptr;
    QLineEdit* ED_Link_List = nullptr;
    // The fourteen group boxes in the order a new search unticks them.
    std::vector<QCheckBox*> m_groupBoxes;
    std::array<QCheckBox*, LinkageGroups::GroupCount> m_boxOf{};

    SchemeWindowOpener* m_schemeWindows = nullptr;
    ReportWindowOpener* m_reportWindows = nullptr;
    SeriesDetailOpener* m_seriesDetail = nullptr;
    Linkage::Result m_lastSearch;
    // The name and text the expression columns were last filled with.
    std::optional<std::pair<QString, QString>> m_shownExpression;
    bool m_expressionStopped = false;     // their last fill ran out of its time
    std::optional<int> m_expressionsUsed; // the expressions loaded before the lists were made
    // The expression texts the condition lists offer after their fixed items, as they were last filled.
    QStringList m_conditionExpressions;
    bool m_conditionsChanged = false; // a condition list shows another expression since the last load
    QStringList m_goneConditions;     // what to note about conditions whose expression went with the last load
    bool m_startedUp = false;
    bool m_gridMade = false; // the next-draw columns exist
};
