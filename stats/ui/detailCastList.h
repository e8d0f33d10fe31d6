#pragma once

#include "betting/list/BetList.h"
#include "stats/detail/betDetailGroups.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class BetListHost;
class DialogService;
class ExtStringGrid;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// 投注列表详细分析: every bet of the list as a row, sixteen groups of analysis columns, sorting by a column,
// copy and export, and the removal of bets, which leave the list when the window closes. The main window
// takes no input while it is open. The window keeps the history it was opened with.
class TdetailCastListFrm : public QWidget
{
    Q_OBJECT
public:
    TdetailCastListFrm(QWidget* owner, BetListHost& list, DialogService& dialogs, const QString& appDir,
                       std::shared_ptr<const DrawHistoryData> history);

    // The texts of the main window's hot/cold edits, copied into the window's.
    void setHotColdTexts(const std::array<QString, 3>& texts);
    // One row per bet of the list, in list order: its 1-based number, its six reds and its blue.
    void fillRows();
    // Shown maximised, centred on its owner when restored.
    void showOverOwner();

    static bool IsPrimeNumber(int N);

public slots:
    void Btn_DeleteClick();
    void Btn_undoClick();
    void UncheckAllAnalyses();

    void ck_Analysis_sumClick();
    void ck_Analysis_oddClick();
    void ck_Analysis_evenClick();
    void ck_analysis_primeClick();
    void ck_analysis_endClick();
    void ck_analysis_linkClick();
    void ck_analysis_constantClick();
    void ck_analysis_hotClick();
    void ck_analysis_acClick();
    void ck_analysis_spacesClick();
    void ck_analysis_likeClick();
    void ck_analysis_ylClick();
    void ck_analysis_zfClick();
    void ck_analysis_areaClick();
    void ck_analysis_divClick();
    void ck_AnalysisListClick();
    void CB_analysis_areaChange();
    void CB_analysis_divChange();
    void ed_AnalysisListKeyPress();

    // A click on a column title (the grid reports left clicks only).
    void ESG_DetailFixedCellClick(int col, int row);
    void ESG_DetailKeyDown(QKeyEvent* event);
    // False, after the warning, when a cell of the column is not a number.
    bool SortGridByColumn(ExtStringGrid* Grid, int Column, bool Ascending);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void buildControls();
    void setBaseColumns();
    void runGroup(const QString& box);
    bool hotColdEditsFilled();
    BetDetailOptions currentOptions(const BetDetailGroup& group);
    int appendGroup(const BetDetailGroup& group, int classCount);
    void showGroup(const BetDetailGroup& group, int first, int classCount);
    void fillGroup(const BetDetailGroup& group, int first, const BetDetailOptions& options);
    void moveCurrentCell(const BetDetailGroup& group, int first, bool found);
    void fitTitleRow();
    // Bets the grid holds: its data rows, none when only the emptied row is left.
    qint64 betsLeft() const;
    void setStatus(const QString& text, bool paintNow = true);

    BetListHost& m_list;
    DialogService& m_dialogs;
    QString m_appDir;
    BetList m_bets; // the list the rows were filled from
    BetDetailContext m_context;
    std::array<int, 34> HotWarmColdClass{};

    bool SortAscending = true;
    std::vector<int> DeleteMarks;

    QFrame* PN_main = nullptr;
    ExtStringGrid* ESG_Detail = nullptr;
    QFrame* PN_10 = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_undo = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QFrame* PN_analysis_hot = nullptr;
    QLineEdit* ED_analysis_hot1 = nullptr;
    QLineEdit* ED_analysis_hot2 = nullptr;
    QLineEdit* ED_analysis_hot3 = nullptr;
    QToolButton* SBT_analysis_hot = nullptr;
    QComboBox* CB_analysis_area = nullptr;
    QComboBox* CB_analysis_div = nullptr;
    QLineEdit* ed_AnalysisList = nullptr;
    PanelStatusBar* stat_1 = nullptr;
    QHash<QString, QCheckBox*> m_boxes;
};
