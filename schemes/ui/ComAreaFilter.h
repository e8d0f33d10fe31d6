#pragma once

#include "schemes/batch/batchFilterRun.h"

#include <QDialog>
#include <QPointer>

#include <array>

class BetListHost;
class ExtStringGrid;
class KilledBetsWriter;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SchemeHost;
class TComAreaFilterEditFrm;
struct PasteMenuItem;

// 批量号码组合过滤: a grid of number-group conditions that cuts the bet list down (过滤) or is tested against
// the draw history (校验); the conditions are saved and loaded as condition files.
class TComAreaFilterFrm : public QDialog, private BatchRunHost
{
    Q_OBJECT
public:
    TComAreaFilterFrm(SchemeHost& host, BetListHost& list, QWidget* parent);
    ~TComAreaFilterFrm() override;

    // The newest window, through which the condition editors reach it; null when none is open.
    static TComAreaFilterFrm* ComAreaFilterFrm;

    // The conditions of the grid in row order.
    std::vector<BatchCondition> conditions() const;
    int conditionCount() const;
    // Replaces the grid's conditions; 命中率 shows hitRate in every row.
    void setConditions(const std::vector<BatchCondition>& conditions, const QString& hitRate = QStringLiteral("?"));
    bool running() const { return m_running; }
    // The last run's removed bets are being written to temp/Killed.txt.
    bool writingKilledBets() const;
    // The generator's conditions: the grid replaced (命中率 left empty), tolerance on with its bounds. False,
    // with nothing changed, while a run is in progress.
    bool replaceConditions(const std::vector<BatchCondition>& conditions, const QString& toleranceMin,
                           const QString& toleranceMax);

    // Called with each run's workers before they start (tests hold one).
    std::function<void(TComAreaFilter&)> workerMade;
    std::chrono::milliseconds timeLimit = FilterTimeLimit;

public slots:
    void Btn_addClick();
    void Btn_deleteClick();
    void Btn_ClearClick();
    void Btn_saveClick();
    void Btn_loadClick();
    void Btn_filterClick();
    void BitBtn1Click();
    void ck_canerrorClick();
    // The pick lists of the number edit, the count edit and a condition's cell.
    void SpeedButton2Click();
    void ED_ComAreaDblClick();
    void SpeedButton1Click();
    void ED_CountDblClick();
    void ESG_1DblClick();
    void BitBtn2Click();
    // Quick input.
    void ComboBox1Change(int index);
    void Btn_RushClick();
    void PasteMenuItemHint(const QString& list);
    void PM_hotClick();
    void PM_HCClick();
    void PM_CoolClick();
    void PM_LxbhClick();
    void PM_RxbhClick();
    void PM_xbhClick();
    void PM_gmClick();
    void N9Click();
    void N10Click();
    void N11Click();
    void N13Click();
    void N62Click(int start, int end);
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void buildQuickInput();
    void addPasteItems(QMenu* menu, const QList<PasteMenuItem>& items);
    void hotColdPaste(int hotColdClass);
    void frequencyPaste(int third);
    void latestDrawPaste(QString (*list)(const std::array<int, 6>&));
    // A pick list for the target (col, row): numbers 1..33 or counts 0..6, ticked from text.
    void openPickList(int col, int row, const QString& text, bool numbers, const QString& caption);
    void pickListWritten(int col, int row, const QString& opened, const QString& list);
    void killedBetsWritten(const QString& failure);
    void showCount();
    // The status bar's note, on as many lines as it takes.
    void showNotice(const QString& text);
    // After every change of the grid: the count shown, and a current row while there are conditions.
    void conditionsChanged();
    void setRunning(bool running);
    BatchRunSettings runSettings() const;
    // Says why the settings' tolerance keeps the run from starting; false when it may start.
    bool refusedTolerance(const BatchRunSettings& settings, bool checkRun);

    void showStatus(const QString& text) override;
    void processEvents() override;
    void showTimeOut(const QString& text) override;

    SchemeHost& m_host;
    BetListHost& m_list;
    bool m_running = false;
    bool m_closeWanted = false;
    KilledBetsWriter* m_killed = nullptr;
    bool m_placed = false;

    QLineEdit* ED_ComArea = nullptr;
    QLineEdit* ED_Count = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Btn_Rush = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QMenu* PM_1 = nullptr;
    QMenu* pmPM_ComNo = nullptr;
    ExtStringGrid* ESG_1 = nullptr;
    QCheckBox* ck_canerror = nullptr;
    QLineEdit* ed_minCanError = nullptr;
    QLabel* LB_Canerror = nullptr;
    QLineEdit* ED_MaxCanerror = nullptr;
    QPushButton* Btn_add = nullptr;
    QPushButton* Btn_filter = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Btn_save = nullptr;
    QPushButton* Btn_load = nullptr;
    QPushButton* Btn_delete = nullptr;
    QPushButton* Btn_Clear = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
};
