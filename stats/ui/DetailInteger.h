#pragma once

#include "core/DrawHistory.h"
#include "platform/TypedText.h"
#include "stats/detail/integerSeries.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ChartView;
class ClickLabel;
class DialogService;
class ExtStringGrid;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class RadioGroup;
class TNextTermEditFrm;

// What a creator hands to the detail window: the series (a coded text series carries its texts), the
// description for the status line and the sequence searched first.
struct DetailIntegerSource
{
    IntegerSeries series;
    QString status;
    QString startText;
    // The last point is the series' open value (a ball's current absence): its point on the curve is blue.
    bool openLastPoint = false;
};
// The source over another history, for a window that follows the history its creator reads.
using DetailIntegerRebuild = std::function<DetailIntegerSource(const DrawHistoryData&)>;

// The detail analysis of one integer series: curves with a derived curve, count bars, and the search for
// a typed sequence with the values that followed it. Modeless, in front of its owner, freed on close.
class TDetailIntegerFrm : public QWidget
{
    Q_OBJECT
public:
    TDetailIntegerFrm(QWidget* owner, DialogService& dialogs, const QString& appDir,
                      std::shared_ptr<const DrawHistoryData> history);

    // Opens a new window on the source: every creator goes through here. The window is shown. rebuild, when
    // given, makes the source over a new history (setHistory).
    static TDetailIntegerFrm* Open(QWidget* owner, DialogService& dialogs, const QString& appDir,
                                   std::shared_ptr<const DrawHistoryData> history, const DetailIntegerSource& source,
                                   DetailIntegerRebuild rebuild = {});

    // A new history: the series is made anew over it (when the creator said how), and the figures and the
    // search, with the sequence now typed, are redone now when the window is shown, else when next shown.
    void setHistory(std::shared_ptr<const DrawHistoryData> history);

    void setSeries(const std::vector<int>& periods, const std::vector<int>& values);
    void setValueTexts(const QStringList& texts, const std::vector<int>& counts);
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;
    void setStartSequence(const QString& text);
    // Where the status texts meant for the main window go (some exports of the grids show there).
    void setMainStatus(std::function<void(const QString&)> status) { m_mainStatus = std::move(status); }
    DialogService& dialogs() const { return m_dialogs; }
    // The values CountValues found, from the smallest to the largest.
    const std::vector<int>& countedValues() const { return m_counts.CountedValues; }
    // The sequence the editor wrote back.
    QString sequenceText() const;

    const std::vector<int>& nextPeriods() const { return m_search.NextPeriods; }
    const std::vector<int>& nextValues() const { return m_search.NextValues; }

    // The sequence editor this window opened last, while it exists.
    TNextTermEditFrm* nextTermEditFrm() const;

signals:
    void statusTextChanged(int panel, const QString& text);

public slots:
    void BitBtn1Click();
    void Btn_EditClick();
    void CountValues();
    void CountNextValues();
    void LoadSettings();
    // What keeps the settings from being saved, for the user: empty when they were written.
    QString SaveSettings();
    void RestoreWindowPos();
    void FillDistributionGrid();
    void FillStringTable();
    void CB_FindChange();
    void ck_SelfYLClick();
    void RG_SelfSortTypeClick();
    void PN_SelfColor1Click();
    void PN_SelfColor2Click();
    void TabSheet8Show();
    void ESG_SelfFBFixedCellClick(int col, int row);
    void ExtStringGrid1FixedCellClick(int col, int row);
    void ESG_SelfFBKeyDown(QKeyEvent* event);
    void ExtStringGrid1KeyDown(QKeyEvent* event);

    void DrawTrendCurves();
    void DrawNextTrendCurves();
    void ShowAverageLine();
    void ShowNextAverageLine();
    void DrawCountBars();
    void DrawNextCountBars();

    void RG_1Click();
    void RG_2Click();
    void CB_lx1Change();
    void CB_LX2Change();
    void ed_zd1KeyPress();
    void ED_ZD2KeyPress();
    void CB_QS1Change();
    void CB_QS2Change();
    void TB_1Change();
    void TB_2Change();
    void ck_avg1Click();
    void ck_avg2Click();
    void ck_Y1Click();
    void ck_y2Click();
    void RG_3Click();
    void RG_4Click();
    void CB_QS3Change();
    void CB_QS4Change();
    void TB_3Change();
    void TB_4Change();
    void ck_3D3Click();
    void ck_3D4Click();
    void ck_Timers3Click();
    void ck_Timers4Click();
    void ck_color3Click();
    void ck_Color4Click();

    void edit1Change();
    void FormResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls and data of one curve family: the series' own, or the next values'.
    struct CurveFamily
    {
        RadioGroup* choice = nullptr;
        QComboBox* run = nullptr;
        QComboBox* bigSmall = nullptr;
        QComboBox* remainder = nullptr;
        QComboBox* zone = nullptr;
        QLineEdit* listed = nullptr;
        QComboBox* pageSize = nullptr;
        QCheckBox* showValues = nullptr;
        QCheckBox* showAverage = nullptr;
        QWidget* scroll = nullptr;
        QSlider* track = nullptr;
        ChartView* chart = nullptr;
        ChartView* derived = nullptr;
    };
    struct BarFamily
    {
        RadioGroup* order = nullptr;
        QComboBox* pageSize = nullptr;
        QCheckBox* view3D = nullptr;
        QCheckBox* showCounts = nullptr;
        QCheckBox* eachColor = nullptr;
        ClickLabel* color = nullptr;
        QWidget* scroll = nullptr;
        QSlider* track = nullptr;
        ChartView* chart = nullptr;
    };

    // The series with its curves, counts, status and texts; then the distribution sheet when it fits.
    void showSeries(const DetailIntegerSource& source);
    void showDistribution();
    void followHistory();
    // The sequence search of BitBtn1Click; quiet: a sequence not found gives no message.
    void search(bool quiet);

    void buildSearchSheet(QWidget* sheet);
    // Puts a typed setting under the typed-text rule of YarvSet.ini's lists.
    void guardSetting(QWidget* editor, const QString& field, const TypedText::Rule& rule);
    QWidget* buildCurveSheet(CurveFamily& f, bool next);
    QWidget* buildBarSheet(BarFamily& f, bool next);
    void buildDistributionSheet(QWidget* sheet);
    void buildTextSheet(QWidget* sheet);
    void chooseDistributionColor(ClickLabel* panel);
    void mainStatus(const QString& text);

    const std::vector<int>& familyPeriods(bool next) const;
    const std::vector<int>& familyValues(bool next) const;
    int curvePointCount(const CurveFamily& f) const;
    // Redraws on every change of a box's text; a text that is no number gets the box's fallback back only
    // when the box is left with it, so that the user can clear the box and type a new number.
    void followTyping(QComboBox* box, void (TDetailIntegerFrm::*redraw)());
    // Shows the fallback in a box whose text is no number, unless the user is typing in it.
    void showFallback(QComboBox* box, const QString& fallback);
    void drawCurves(CurveFamily& f, bool next);
    void curveTrackChanged(CurveFamily& f, bool next);
    void curvePageSizeChanged(CurveFamily& f, bool next);
    void showAverage(CurveFamily& f);
    void curveChoiceChanged(CurveFamily& f, bool next);
    void drawBars(BarFamily& f, const ValueCountArrays& counts);
    void barTrackChanged(BarFamily& f);
    void setBarWindow(BarFamily& f, double min, double max);
    void writeNextLabels(const NextValueStats& stats);
    void clearNextCharts();

    DialogService& m_dialogs;
    // The notice of typed settings that the last save left as the file holds them.
    QString m_keptAtClose;
    QString m_appDir;
    std::shared_ptr<const DrawHistoryData> m_history;
    DetailIntegerRebuild m_rebuild;
    bool m_stale = false; // the figures are of an earlier history

    std::vector<int> Periods;
    std::vector<int> Values;
    ValueCountArrays m_counts;
    SequenceSearchResult m_search;
    QStringList ValueTexts;
    std::vector<int> TextCounts;
    int SpaceKeyDown = 0;
    int SavedLeft = 0;
    int SavedTop = 0;
    int SavedHeight = 0;
    int SavedWidth = 0;
    bool m_openLastPoint = false;
    QComboBox* m_typedBox = nullptr; // the box whose typing runs the redraw under way
    std::function<void(const QString&)> m_mainStatus;

    CurveFamily m_self;
    CurveFamily m_next;
    BarFamily m_selfBars;
    BarFamily m_nextBars;

    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QLineEdit* edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Btn_Edit = nullptr;
    QLabel* LB_NextAll = nullptr;
    QLabel* LB_NextO = nullptr;
    QLabel* LB_NextE = nullptr;
    QLabel* LB_NextP = nullptr;
    QLabel* LB_NextNP = nullptr;
    QLabel* LB_NextMin = nullptr;
    QLabel* LB_NextMax = nullptr;
    QLabel* LB_NextS = nullptr;
    QLabel* LB_NextB = nullptr;
    ExtStringGrid* ExtStringGrid1 = nullptr;
    ExtStringGrid* ESG_SelfFB = nullptr;
    ExtStringGrid* ESG_Content = nullptr;
    QComboBox* CB_Find = nullptr;
    QLabel* LB_3 = nullptr;
    QCheckBox* ck_SelfYL = nullptr;
    ClickLabel* PN_SelfColor1 = nullptr;
    ClickLabel* PN_SelfColor2 = nullptr;
    RadioGroup* RG_SelfSortType = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_panel0 = nullptr;
    QLabel* m_panel1 = nullptr;
    QPointer<TNextTermEditFrm> m_nextTermEditFrm;
};
