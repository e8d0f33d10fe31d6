#pragma once

#include "core/DrawHistory.h"
#include "platform/ChartData.h"

#include <QString>
#include <QWidget>

#include <memory>

class ChartView;
class ClickLabel;
class ExtStringGrid;
class PanelStatusBar;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
struct DetailKind;
struct DetailResult;

// The statistics detail window: one kind of statistic of the reds over a range of draws the user picks, as a
// chart, a grid and hints. The window works on one history snapshot at a time, so its period lists and its
// data always agree; its opener hands it each new one.
class TshowDetailFrm : public QWidget
{
    Q_OBJECT
public:
    // owner: the main window, which keeps the window in front of it and destroys it at its end.
    TshowDetailFrm(QWidget* owner, std::shared_ptr<const DrawHistoryData> history);
    ~TshowDetailFrm() override;

    // The kind, set once by the opener before the first recomputation: series 0 of its class, ChartTitle and
    // ChartKind.
    void setKind(const DetailKind& kind);
    int chartKind() const { return ChartKind; }
    const QString& chartTitle() const { return ChartTitle; }
    // Selects the last draws draws in the period lists without a recomputation.
    void selectLastDraws(int draws);
    void hideHint();
    void hideDataTab();
    // Shows the window as the menu opens it for kind: titled, on the kind's default range, with the hint and
    // the data tab as the kind wants them, and its figures computed.
    void showKind(const DetailKind& kind);
    // A new history (a draw entered, imported or fetched): the period lists are rebuilt, keeping the chosen
    // periods that still exist, and the figures are recomputed now when the window is shown, else when it is
    // next shown.
    void setHistory(std::shared_ptr<const DrawHistoryData> history);

public slots:
    void FormCreate();
    void CB_StarTermChange();
    void Label54Click();

protected:
    // CB_StarTermKeyPress: the period lists take digits and Backspace only.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillPeriodLists();
    void showResult(DetailResult result);
    void showGrid(DetailResult& result);
    // G of the kinds: the width the grid has on its tab, also while the tab is not shown.
    int gridWidth() const;

    std::shared_ptr<const DrawHistoryData> m_history;
    const DetailKind* m_kind = nullptr;
    Chart::Data m_chart;
    bool m_centred = false;
    bool m_stale = false; // the figures are of an earlier history

    int ChartKind = 0;
    QString ChartTitle;

    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CB_StarTerm = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CB_EndTerm = nullptr;
    QLabel* LB_Hint = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    ChartView* CT_Detail = nullptr;
    ExtStringGrid* ESG_Detail = nullptr;
    QPlainTextEdit* ME_Hint = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
};
