#pragma once

#include "schemes/streak/TautoAnalysisThread.h"

#include <QWidget>

#include <memory>

class ClickLabel;
class ExtStringGrid;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class RadioGroup;
class SchemeHost;

// 号码组合出号自动分析: reads a file of red-number groups, runs the streak workers over a snapshot of the
// history and lists the groups whose current streak reaches their longest; marked groups are exported as
// batch-filter conditions. A run goes on while the main window stays usable; 开始分析, 导出 and sorting are
// off until it ends, and closing the window stops the workers and waits for them.
class TautoAnalysisFrm : public QWidget
{
    Q_OBJECT
public:
    TautoAnalysisFrm(SchemeHost& host, QWidget* owner);
    ~TautoAnalysisFrm() override;

    bool running() const { return m_run != nullptr; }
    // Workers still in their slots (0 when no run is in progress).
    int busyWorkers() const;
    // The rows found by the last run (the grid's data rows with a group).
    int foundCount() const;

public slots:
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void RadioGroup1Click();
    void ExtStringGrid1Click(int col, int row);
    void ExtStringGrid1TitleClick(int col);
    void ExtStringGrid1DblClick();

signals:
    // A run has ended and its rows are in the grid.
    void analysisFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildGrid();
    void clearGrid();
    void runFinished();
    void showProgress();
    void setRunning(bool running);
    void setMarks(bool above, const QString& mark);
    void ExtStringGrid1KeyDown(QKeyEvent* event);
    void status(const QString& text);

    SchemeHost& m_host;
    std::unique_ptr<StreakAnalysisRun> m_run;
    StreakRunner* m_runner = nullptr;
    QTimer* m_progress = nullptr;
    bool SortAscending = true;
    bool m_placed = false;

    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    ExtStringGrid* ExtStringGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};
