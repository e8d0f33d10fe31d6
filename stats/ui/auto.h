#pragma once

#include "stats/smart/TautoSelectThread.h"
#include "stats/smart/smartBacktest.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ClickLabel;
class DialogService;
class ExtStringGrid;
class MainState;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

// Smart selection: recommends reds and blues for the draw after a chosen period from the scoring workers,
// shows them as ball pictures and hands them to the main window's picks; its second tab replays the
// recommendation over the whole history. Always on top, not blocking the main window; closing only hides it.
// A selection run and a back-test run their workers off the user-interface thread and end when every worker
// has reported or the wait is over; while one is in progress the lists and Btn_1 are off and changes are
// ignored.
class TautoFrm : public QWidget
{
    Q_OBJECT
public:
    TautoFrm(QWidget* owner, MainState& state, DialogService& dialogs);
    ~TautoFrm() override;

    // How long a selection run and a back-test wait for their workers (1 s and 20 s); tests shorten them.
    void setWaitLimits(int selectionMs, int backtestMs);
    // Run by every worker before each index; tests hold workers back with it.
    void setWorkerHook(std::function<void(const SmartSelectionRun&, SmartColour, int)> hook);

    // A selection run or a back-test is in progress.
    bool isRunning() const { return m_phase != Phase::Idle; }
    // The numbers on show, ascending.
    std::vector<int> recommendedReds() const;
    std::vector<int> recommendedBlues() const;

public slots:
    void FormShow();
    void FormActivate();
    void CB_TermsChange();
    void ShowRecommendedBalls();
    void RedBallImageClick(int tag);
    void BlueBallImageClick(int tag);
    void CK_RedClick();
    void CK_BlueClick();
    void ESG_1DblClick(int col, int row);
    void Btn_1Click();

signals:
    // A selection run or a back-test has ended and its results are on show.
    void selectionFinished();
    void backtestFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Phase { Idle, Selecting, Testing };

    void FormCreate();
    QWidget* buildSelectSheet();
    QWidget* buildTestSheet();
    QPixmap ballPicture(const QString& name);

    // Starts a red and a blue worker for every share and the wait for them.
    void startWorkers(const std::vector<DrawShare>& shares, int waitMs);
    void workerReported();
    // Stops and joins the workers; late: the wait ran out before all had reported.
    // Called from the event loop only (the workers' queued reports or the deadline's timer), never from a
    // nested wait: a loop spun inside a handler would let the window close or a new run start under it.
    void endRun(bool late);
    void finishSelection();
    void finishBacktest();
    void showWaitStatus();
    void setBusy(bool busy);

    MainState& m_state;
    DialogService& m_dialogs;
    QString m_ballsDir;

    PanelStatusBar* StaB_1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* PN_Control = nullptr;
    QLabel* LB_1 = nullptr;
    QComboBox* CB_Terms = nullptr;
    QLabel* LB_2 = nullptr;
    QLabel* LB_5 = nullptr;
    QComboBox* CB_AutoCount = nullptr;
    QLabel* LB_6 = nullptr;
    QComboBox* CB_BlueCount = nullptr;
    QCheckBox* CK_Red = nullptr;
    QCheckBox* CK_Blue = nullptr;
    QGroupBox* GB_Red = nullptr;
    QGroupBox* GB_Blue = nullptr;
    ExtStringGrid* ESG_1 = nullptr;
    QWidget* PN_3 = nullptr;
    QPushButton* Btn_1 = nullptr;
    QLabel* LB_4 = nullptr;
    std::array<std::array<QLabel*, 2>, 7> HitLabels{}; // [C][B]: LB_CB

    std::array<ClickLabel*, 31> RedBallImages{};  // [1..30]
    std::array<ClickLabel*, 11> BlueBallImages{}; // [1..10]
    std::array<int, 31> RecommendedReds{};        // [1..30], 0: an empty slot
    std::array<int, 11> RecommendedBlues{};       // [1..10]
    // The result arrays of the latest run (RedResults, BlueResults), shared with its workers.
    std::shared_ptr<SmartSelectionRun> Results;
    int SelectionBusy = 1;
    int RunningRedThreads = 0;
    int RunningBlueThreads = 0;

    Phase m_phase = Phase::Idle;
    std::vector<JoinableThread*> m_workers; // of the run in progress
    QTimer* m_deadline = nullptr;
    int m_generation = 0; // reports of the workers of an ended run count for nothing
    int m_selectionIndex = 0;
    int m_NR = 0;
    int m_NB = 0;
    bool m_cursorSet = false;
    bool m_shown = false;
    int m_selectionWaitMs = 1000;
    int m_backtestWaitMs = 20000;
    std::function<void(const SmartSelectionRun&, SmartColour, int)> m_workerHook;
};
