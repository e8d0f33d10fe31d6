#pragma once

#include "analysis/groups/numberAnalysis.h"
#include "analysis/groups/numberAnalysisGroups.h"
#include "betting/ui/AnalysisTabLink.h"
#include "core/MainState.h"
#include "core/mainSettings.h"
#include "core/ui/MainPage.h"
#include "platform/ProgressThrottle.h"

#include <QHash>

#include <optional>
#include <utility>
#include <vector>

class ExtStringGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class SchemeWindowOpener;
class SeriesDetailOpener;

// The page 号码分析: the range, the option pages 基本, 高级 and 蓝球, and the analysis grid ESG_Detail.
// Every analysis box runs one handler that follows the steps its group's table entry gives.
class NumberAnalysisPage : public MainPage, public AnalysisTabLink
{
    Q_OBJECT
public:
    explicit NumberAnalysisPage(PageHost& host);

    // For the filter tabs: Enter in their digit editors, their hot/warm/cold and frequency pastes.
    void refreshFrequencyAnalysis() override;
    std::array<QString, 3> hotColdTexts() const override;
    QString frequencyWindowText() const override;

    // The scheme managers and the matrix viewer that the scheme groups and their labels open; none: nothing
    // opens.
    void setSchemeWindowOpener(SchemeWindowOpener* opener) { m_schemeWindows = opener; }
    // The detail window that a double click on the grid opens; none: nothing opens.
    void setSeriesDetailOpener(SeriesDetailOpener* opener) { m_seriesDetail = opener; }
    // For the scheme managers: the text of the scheme box of a kind, and putting the scheme at a 1-based
    // position to use: the box selects it and its group is ticked, or computed again when already ticked.
    QString schemeBoxText(MainState::SchemeKind kind);
    void useScheme(MainState::SchemeKind kind, int position);

    void applySettings(const MainSettings& settings) override;
    void collectSettings(MainSettings& settings) const override;
    void startUp() override;
    void startUpFinished() override;
    void historyReloaded() override;

public slots:
    void CB_Analysis_StartChange();
    void Label40Click(int Tag);
    void UncheckAllAnalyses();
    void BuildAnalysisBaseGrid();
    void DisableAnalysisPages();
    void EnableAnalysisPages();

    void ck_analysis_bfrqClick();
    void ck_analysis_constantClick();
    void ck_Analysis_sumClick();
    void ck_Analysis_oddClick();
    void ck_Analysis_evenClick();
    void ck_analysis_endClick();
    void ck_analysis_linkClick();
    void ck_analysis_likeClick();
    void ck_analysis_primeClick();
    void ck_analysis_acClick();
    void ck_analysis_zfClick();
    void ck_analysis_ylClick();
    void ck_analysis_divClick();
    void ck_analysis_areaClick();
    void ck_analysis_spacesClick();
    void ck_analysis_boeClick();
    void ck_analysis_bprimeClick();
    void ck_analysis_bylClick();
    void ck_analysis_bzfClick();
    void ck_analysis_bDivClick();
    void ck_analysis_bAreaClick();
    void ck_analysis_hotClick();
    void ck_analysis_funnyClick();
    void ck_analysis_endylClick();
    void ck_Analysis_frqClick();
    void ck_Analysis_ComAreaClick();
    void ck_Analysis_HLTClick();
    void ck_Analysis_ExpressionClick();
    void ck_AnalysisListClick();
    // The key handler of ed_AnalysisList and ED_AnalysisList2: Enter runs the number group.
    void ed_AnalysisListKeyPress(int key);
    void CK_Analysis_CustomClick();
    void SB_Analysis_CustomClick();
    void LB_Analysis_HLTSetClick();
    void LB_Analysis_HLTClick();
    void LB_Analysis_ComAreaSetClick();
    void LB_Analysis_ExpressionSetClick();

    void CB_analysis_areaChange();
    void CB_analysis_divChange();
    void CB_Analysis_ComAreaChange();
    void CB_Analysis_SelfHLTChange();
    void CB_Analysis_ExpressionChange();
    void CB_analysis_areaMouseEnter();
    void CB_analysis_divMouseEnter();
    void CB_analysis_bDivMouseEnter();
    void CB_analysisMouseLeave();

    void ESG_DetailKeyDown(QKeyEvent* event);
    void ESG_DetailFixedCellClick(int col, int row);
    void ESG_DetailCellClick(int col, int row);
    void ESG_DetailDblClick();
    void ESG_DetailMouseEnter();
    void ESG_DetailMouseLeave();

protected:
    bool refreshWhenShown() const override { return true; }
    void buildContent() override;
    bool refreshNeedsSizes() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Given before the controls were made.
    std::optional<MainSettings> m_settings;
    std::vector<std::pair<MainState::SchemeKind, int>> m_schemeLoads;
    bool m_startedUp = false;
    void fillSchemeLists(MainState::SchemeKind kind, int used);
    // The last period of the detail grid becomes the current cell.
    void chooseLastPeriod();
    // The handler of every analysis box; fromBox: run by the box's own change. A computation that runs out of
    // its time, or whose expression the engine refuses, leaves the group's columns, its box and its option
    // controls as they were before, and says so.
    void runAnalysisGroup(const QString& box, bool fromBox = false);
    // False when the computation ran out of its time or its expression failed, with stopMessage the message to
    // show; nothing was written then.
    bool fillGroup(const AnalysisGroup& group, int first, QString& stopMessage);
    void enablePendingPages();
    // After a stopped computation the combo shows the choice it had before again, also in its file.
    void restoreChoice(QComboBox* combo, int item);
    AnalysisParameters currentParameters() const;
    int findGroupColumns(const AnalysisGroup& group) const;
    // A step's status text with the chosen name in place.
    QString statusText(const AnalysisGroup& group, const QString& text) const;
    // The scheme or expression the group runs on: the first when none is chosen (recorded in its file); without
    // any, the manager opens, the box is unticked and false comes back.
    bool chooseGroupScheme(const AnalysisGroup& group, QComboBox* combo);
    void openSchemeManager(QComboBox* combo);
    void writeSchemeChoice(QComboBox* combo);
    bool busy() const { return m_groupRunning || m_rangeChanging; }
    // Records the scheme chosen and ticks its box; false when the choice was refused.
    bool chooseScheme(QComboBox* combo);
    // After a load of the expressions: the ticked expression columns are made again when the box now shows
    // another expression than they were made with; with no expression left the box is unticked.
    void followExpressionChoice();
    void showRemainderHint(QComboBox* combo, int maxNumber);

    QComboBox* CB_Analysis_Start = nullptr;
    QComboBox* CB_Analysis_end = nullptr;
    QTabWidget* PageCtrl_Analysis = nullptr;
    QCheckBox* CK_Analysis_Custom = nullptr;
    QHash<QString, QCheckBox*> m_boxes;
    QLineEdit* ed_analysis_frq = nullptr;
    QLabel* LB_Analysis_frq = nullptr;
    QToolButton* SB_Analysis_frq = nullptr;
    QLineEdit* ed_AnalysisList = nullptr;
    QLabel* LB_AnalysisList = nullptr;
    QLineEdit* ED_AnalysisList2 = nullptr;
    QLineEdit* ED_Analysis_Custom = nullptr;
    QToolButton* SB_Analysis_Custom = nullptr;
    QWidget* PN_analysis_hot = nullptr;
    QLineEdit* ED_analysis_hot1 = nullptr;
    QLineEdit* ED_analysis_hot2 = nullptr;
    QLineEdit* ED_analysis_hot3 = nullptr;
    QToolButton* SBT_analysis_hot = nullptr;
    QComboBox* CB_analysis_area = nullptr;
    QComboBox* CB_analysis_div = nullptr;
    QComboBox* CB_analysis_bDiv = nullptr;
    QComboBox* CB_analysis_bArea = nullptr;
    QComboBox* CB_Analysis_ComArea = nullptr;
    QComboBox* CB_Analysis_SelfHLT = nullptr;
    QComboBox* CB_Analysis_Expression = nullptr;
    ExtStringGrid* ESG_Detail = nullptr;

    // The range the grid shows, for the groups and to put the range lists back when a change is refused.
    AnalysisRange m_range;
    int m_shownStart = -1;
    int m_shownEnd = -1;
    // The option items last taken, to put a combo back when its change is refused during a build.
    QHash<QComboBox*, int> m_optionItems;
    QString m_resultStatus;
    // The name and text the expression columns were last filled with.
    std::optional<std::pair<QString, QString>> m_shownExpression;
    // The file name 任意导入数据's button cleared for its dialog: a file refused puts it back, beside the values it
    // left in the column.
    std::optional<QString> m_customFileBeforeChoice;
    bool m_groupRunning = false;
    bool m_groupStopped = false; // the last group run ran out of its time
    bool m_rangeChanging = false;
    // During a range change the pages a group enabled stay disabled until the next group would disable them
    // again, or until anything could take input or show them: each toggle walks every control of the pages.
    bool m_pagesEnablePending = false;
    // The status repaints of the range change under way.
    std::optional<ProgressThrottle> m_statusRepaints;
    bool m_chooseLastPeriod = false;
    SchemeWindowOpener* m_schemeWindows = nullptr;
    SeriesDetailOpener* m_seriesDetail = nullptr;
};
