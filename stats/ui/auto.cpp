/*
 * Builds the smart-selection window's two tabs and drives its worker runs. CB_TermsChange and
 * Btn_1Click each take a history snapshot into a new SmartSelectionRun, which startWorkers shares
 * with a red and a blue worker for every share. Each worker's SelectDone arrives queued on the
 * window's thread and lowers its colour's counter. endRun is reached when both counters are zero
 * or when the deadline fires; it stops and joins every worker before finishSelection or
 * finishBacktest reads the results. A generation counter makes the reports of an ended run count
 * for nothing. Picks made from pictures, check boxes or grid cells are written into the main
 * state's red and blue sets.
 */
#include "stats/ui/auto.h"

#include "core/MainState.h"
#include "core/numberList.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/VclColor.h"
#include "platform/gui/BallPictures.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/MultiLevelHeader.h"
#include "platform/ui/WindowPlacement.h"
#include "stats/smart/smartTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window's client size, fixed in the constructor.
constexpr int ClientWidth = 627;
constexpr int ClientHeight = 396;
// Red and blue picture slots. The slot arrays have one more element because slot 0 is never used.
constexpr int RedSlots = 30;
constexpr int BlueSlots = 10;
// FormShow selects these counts in CB_AutoCount and CB_BlueCount.
constexpr int DefaultReds = 25;
constexpr int DefaultBlues = 5;
// CK_RedClick's count when CB_AutoCount holds no number.
constexpr int FallbackRedCount = 15;

// Grid columns; grid row 0 holds the titles and data rows start at 1.
constexpr int PeriodCol = 0;
constexpr int RedsCol = 1;
constexpr int BluesCol = 2;
constexpr int HitCol = 3;
constexpr int ColumnWidths[] = {55, 380, 80, 50};
// Colours in VclColor's integer form, turned into QColor by VclColor::toQColor.
constexpr int RedsColumnColor = 15527167;
constexpr int BluesColumnColor = 16707290;

// The size is set in pixels, not points.
QFont pixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// visibleItems caps how many entries the drop-down shows before it scrolls.
QComboBox* list(const char* name, int visibleItems, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxVisibleItems(visibleItems);
    return box;
}

} // namespace

// A top-level window owned by owner, with a title, system menu and close button, a fixed size and
// kept above other windows.
TautoFrm::TautoFrm(QWidget* owner, MainState& state, DialogService& dialogs)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      m_state(state), m_dialogs(dialogs), m_ballsDir(state.AppDir + QStringLiteral("balls/"))
{
    setObjectName(QStringLiteral("autoFrm"));
    setWindowTitle(SmartTexts::Caption);
    setFixedSize(ClientWidth, ClientHeight);

    // Both sheets must exist before the connections below, which use the lists, check boxes, grid
    // and button created there.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildSelectSheet(), SmartTexts::SelectTab);
    PageControl1->addTab(buildTestSheet(), SmartTexts::TestTab);
    PageControl1->setCurrentIndex(0);
    StaB_1 = new PanelStatusBar(this);
    StaB_1->setObjectName(QStringLiteral("StaB_1"));
    StaB_1->panel(0)->setAlignment(Qt::AlignCenter);
    StaB_1->setPanelText(0, SmartTexts::DataNotice);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StaB_1);

    // The deadline fires once, ending the run as late.
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { endRun(true); });

    // activated fires only on a user's choice, not on setCurrentIndex, so FormShow starts the
    // first run itself. Any of the three lists starts a new selection.
    connect(CB_Terms, &QComboBox::activated, this, &TautoFrm::CB_TermsChange);
    connect(CB_AutoCount, &QComboBox::activated, this, &TautoFrm::CB_TermsChange);
    connect(CB_BlueCount, &QComboBox::activated, this, &TautoFrm::CB_TermsChange);
    // toggled also fires when the box is changed from code.
    connect(CK_Red, &QCheckBox::toggled, this, &TautoFrm::CK_RedClick);
    connect(CK_Blue, &QCheckBox::toggled, this, &TautoFrm::CK_BlueClick);
    connect(ESG_1, &ExtStringGrid::cellDoubleClicked, this, &TautoFrm::ESG_1DblClick);
    connect(Btn_1, &QPushButton::clicked, this, &TautoFrm::Btn_1Click);
    // FormCreate leaves SelectionBusy at 1, so no run can start until FormShow clears it.
    FormCreate();
    centreOnScreen(this);
}

TautoFrm::~TautoFrm()
{
    // No worker may outlive the window's event loop or write after it has gone.
    if (Results)
        Results->requestStop();
    for (JoinableThread* worker : m_workers)
        worker->join();
    // A run still in progress never reached setBusy(false), so its override cursor is restored
    // here.
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

QWidget* TautoFrm::buildSelectSheet()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));

    PN_Control = new QWidget(TabSheet1);
    PN_Control->setObjectName(QStringLiteral("PN_Control"));
    LB_1 = label("LB_1", SmartTexts::TermsLabel, PN_Control);
    LB_1->setToolTip(SmartTexts::TermsLabelHint);
    CB_Terms = list("CB_Terms", 20, PN_Control);
    CB_Terms->setToolTip(SmartTexts::TermsHint);
    CB_Terms->setMinimumWidth(90);
    LB_2 = label("LB_2", SmartTexts::CountLabel, PN_Control);
    LB_5 = label("LB_5", SmartTexts::RedLabel, PN_Control);
    LB_5->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    CB_AutoCount = list("CB_AutoCount", 20, PN_Control);
    LB_6 = label("LB_6", SmartTexts::BlueLabel, PN_Control);
    LB_6->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    CB_BlueCount = list("CB_BlueCount", 10, PN_Control);
    CK_Red = new QCheckBox(SmartTexts::PickRedsBox, PN_Control);
    CK_Red->setObjectName(QStringLiteral("CK_Red"));
    CK_Blue = new QCheckBox(SmartTexts::PickBluesBox, PN_Control);
    CK_Blue->setObjectName(QStringLiteral("CK_Blue"));
    auto* controls = new QGridLayout(PN_Control);
    controls->setContentsMargins(6, 4, 6, 2);
    controls->setVerticalSpacing(2);
    auto* terms = new QHBoxLayout;
    terms->addWidget(LB_1);
    terms->addWidget(CB_Terms);
    terms->addStretch();
    auto* counts = new QHBoxLayout;
    counts->addWidget(LB_2);
    counts->addWidget(LB_5);
    counts->addWidget(CB_AutoCount);
    counts->addSpacing(8);
    counts->addWidget(LB_6);
    counts->addWidget(CB_BlueCount);
    counts->addStretch();
    controls->addLayout(terms, 0, 0);
    controls->addWidget(CK_Red, 0, 1);
    controls->addLayout(counts, 1, 0);
    controls->addWidget(CK_Blue, 1, 1);
    controls->setColumnStretch(0, 1);

    GB_Red = new QGroupBox(SmartTexts::RedGroup, TabSheet1);
    GB_Red->setObjectName(QStringLiteral("GB_Red"));
    // The red pictures take three rows and the blue pictures one; both are placed by absolute
    // geometry in FormCreate.
    GB_Red->setMinimumHeight(196);
    GB_Blue = new QGroupBox(SmartTexts::BlueGroup, TabSheet1);
    GB_Blue->setObjectName(QStringLiteral("GB_Blue"));
    GB_Blue->setFixedHeight(83);

    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(PN_Control);
    layout->addWidget(GB_Red, 1);
    layout->addWidget(GB_Blue);
    return TabSheet1;
}

QWidget* TautoFrm::buildTestSheet()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));

    ESG_1 = new ExtStringGrid(TabSheet2);
    ESG_1->setObjectName(QStringLiteral("ESG_1"));
    // There is one data row to start with; finishBacktest resizes the grid to the history.
    ESG_1->setColCount(4);
    ESG_1->setRowCount(2);
    ESG_1->setFixedRows(1);
    ESG_1->setFixedCols(0);
    ESG_1->setRowSelect(true);
    ESG_1->setDefaultRowHeight(18);
    ESG_1->setMultiLevelTitles(false);
    ESG_1->setStyleSheet(QStringLiteral("QTableView { gridline-color: black; }"));
    ESG_1->titleHeader()->setFont(pixelFont(QStringLiteral("Tahoma"), 12, true));
    const QString titles[] = {SmartTexts::PeriodTitle, SmartTexts::RedsTitle, SmartTexts::BluesTitle,
                              SmartTexts::HitTitle};
    for (int c = 0; c < 4; ++c) {
        ESG_1->setColumnWidth(c, ColumnWidths[c]);
        ESG_1->setTitle(c, titles[c]);
    }
    for (int c : {PeriodCol, RedsCol, BluesCol})
        ESG_1->setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    ESG_1->setColumnColor(RedsCol, VclColor::toQColor(RedsColumnColor));
    ESG_1->setColumnColor(BluesCol, VclColor::toQColor(BluesColumnColor));
    // Row 0 is the title row, so this colours the titles of the reds and blues columns.
    ESG_1->setCellFont(RedsCol, 0, VclColor::toQColor(VclColor::clRed), true);
    ESG_1->setCellFont(BluesCol, 0, VclColor::toQColor(VclColor::clBlue), true);

    PN_3 = new QWidget(TabSheet2);
    PN_3->setObjectName(QStringLiteral("PN_3"));
    PN_3->setFixedHeight(47);
    Btn_1 = new QPushButton(SmartTexts::TestButton, PN_3);
    Btn_1->setObjectName(QStringLiteral("Btn_1"));
    LB_4 = label("LB_4", SmartTexts::HitsLabel, PN_3);
    QFont hitsFont = LB_4->font();
    hitsFont.setBold(true);
    hitsFont.setUnderline(true);
    LB_4->setFont(hitsFont);
    auto* panel = new QGridLayout(PN_3);
    panel->setContentsMargins(6, 2, 6, 2);
    panel->setVerticalSpacing(2);
    panel->addWidget(Btn_1, 0, 0, 2, 1);
    panel->addWidget(LB_4, 0, 1, 2, 1);
    // The layout column is 2 + 6 − C and the row is 1 − B. So C = 6 goes to column 2 and C = 0 to
    // column 8, with B = 1 on the top row. Btn_1 and LB_4 span both rows in columns 0 and 1.
    for (int C = 6; C >= 0; --C) {
        for (int B = 1; B >= 0; --B) {
            const QString name = QStringLiteral("LB_%1%2").arg(C).arg(B);
            // The label starts as the class text and a colon; finishBacktest replaces it with the
            // count.
            auto* hit = new QLabel(hitText(C, B) + u':', PN_3);
            hit->setObjectName(name);
            HitLabels[std::size_t(C)][std::size_t(B)] = hit;
            panel->addWidget(hit, 1 - B, 2 + 6 - C);
        }
    }
    panel->setColumnMinimumWidth(1, 70);
    for (int c = 2; c <= 8; ++c)
        panel->setColumnStretch(c, 1);

    auto* layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(ESG_1, 1);
    layout->addWidget(PN_3);
    return TabSheet2;
}

// The lists, and the thirty red and ten blue pictures, blank until the first run.
void TautoFrm::FormCreate()
{
    // Held at 1 while the lists fill so CB_TermsChange does nothing; FormShow clears it.
    SelectionBusy = 1;
    // Red counts run from 6 to 30 and blue counts from 1 to 10, the largest matching the slot
    // counts.
    for (int n = 6; n <= 30; ++n)
        CB_AutoCount->addItem(QString::number(n));
    for (int n = 1; n <= 10; ++n)
        CB_BlueCount->addItem(QString::number(n));
    // The periods of the history the window opens on, which are the periods of the draw table.
    CB_Terms->addItems(m_state.periodTexts());
    for (QComboBox* box : {CB_Terms, CB_AutoCount, CB_BlueCount})
        box->setEnabled(true);

    const QPixmap red = ballPicture(QStringLiteral("red.bmp"));
    for (int i = 1; i <= RedSlots; ++i) {
        auto* image = new ClickLabel(GB_Red);
        image->setObjectName(QStringLiteral("RedBallImage%1").arg(i));
        image->setTag(i);
        image->setPixmap(red);
        // Ten pictures per row, 60 px apart across and 62 px down. For i = 14, (13 % 10) = 3 gives
        // x = 190, and 13 / 10 = 1 gives y = 82.
        image->setGeometry(10 + 60 * ((i - 1) % 10), 20 + 62 * ((i - 1) / 10), 48, 48);
        image->setToolTip(SmartTexts::RedPictureHint);
        image->setCursor(Qt::PointingHandCursor);
        // i is captured by value, so each picture reports its own slot.
        connect(image, &ClickLabel::clicked, this, [this, i] { RedBallImageClick(i); });
        RedBallImages[std::size_t(i)] = image;
    }
    const QPixmap blue = ballPicture(QStringLiteral("blue.bmp"));
    for (int j = 1; j <= BlueSlots; ++j) {
        auto* image = new ClickLabel(GB_Blue);
        image->setObjectName(QStringLiteral("BlueBallImage%1").arg(j));
        image->setTag(j);
        image->setPixmap(blue);
        image->setGeometry(10 + 60 * (j - 1), 20, 48, 48);
        image->setToolTip(SmartTexts::BluePictureHint);
        image->setCursor(Qt::PointingHandCursor);
        connect(image, &ClickLabel::clicked, this, [this, j] { BlueBallImageClick(j); });
        BlueBallImages[std::size_t(j)] = image;
    }
}

// A picture missing or unreadable leaves its slot empty: the window goes on without it.
QPixmap TautoFrm::ballPicture(const QString& name)
{
    QPixmap picture;
    loadBallPicture(picture, m_ballsDir + name);
    return picture;
}

void TautoFrm::setWaitLimits(int selectionMs, int backtestMs)
{
    m_selectionWaitMs = selectionMs;
    m_backtestWaitMs = backtestMs;
}

void TautoFrm::setWorkerHook(std::function<void(const SmartSelectionRun&, SmartColour, int)> hook)
{
    m_workerHook = std::move(hook);
}

// Empty slots (0) are skipped; the slot order is kept.
std::vector<int> TautoFrm::recommendedReds() const
{
    std::vector<int> reds;
    for (int i = 1; i <= RedSlots; ++i) {
        if (RecommendedReds[std::size_t(i)] != 0)
            reds.push_back(RecommendedReds[std::size_t(i)]);
    }
    return reds;
}

std::vector<int> TautoFrm::recommendedBlues() const
{
    std::vector<int> blues;
    for (int j = 1; j <= BlueSlots; ++j) {
        if (RecommendedBlues[std::size_t(j)] != 0)
            blues.push_back(RecommendedBlues[std::size_t(j)]);
    }
    return blues;
}

void TautoFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program resets the lists and starts a selection; a spontaneous
    // show, such as a restore by the system, does not.
    if (!event->spontaneous())
        FormShow();
}

void TautoFrm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TautoFrm::FormShow()
{
    // A show during a run leaves the lists and the run as they are.
    if (isRunning())
        return;
    CB_AutoCount->setCurrentIndex(CB_AutoCount->findText(QString::number(DefaultReds)));
    CB_BlueCount->setCurrentIndex(CB_BlueCount->findText(QString::number(DefaultBlues)));
    // The last period is chosen.
    CB_Terms->setCurrentIndex(CB_Terms->count() - 1);
    // SelectionBusy is cleared first because CB_TermsChange returns at once while it is 1.
    SelectionBusy = 0;
    CB_TermsChange();
}

void TautoFrm::FormActivate() {}

void TautoFrm::setBusy(bool busy)
{
    // The list is spelled out as QWidget* because the controls have different pointer types. Btn_1
    // is disabled too, so no back-test starts during a run.
    for (QWidget* control : std::initializer_list<QWidget*>{CB_Terms, CB_AutoCount, CB_BlueCount, Btn_1})
        control->setEnabled(!busy);
    // m_cursorSet keeps the override cursor pushed at most once and restored only when pushed, so
    // two busy calls in a row do not stack cursors.
    if (busy && !m_cursorSet)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && m_cursorSet)
        QApplication::restoreOverrideCursor();
    m_cursorSet = busy;
}

void TautoFrm::CB_TermsChange()
{
    // This blocks a new run while the lists are filling, during a selection and during a
    // back-test.
    if (SelectionBusy == 1 || isRunning())
        return;
    SelectionBusy = 1;
    setBusy(true);
    // The counts are read once per run, and the finish methods use these copies.
    m_NR = CB_AutoCount->currentText().toInt();
    m_NB = CB_BlueCount->currentText().toInt();

    const std::shared_ptr<const DrawHistoryData> history = m_state.historySnapshot();
    // indexOf gives −1 for a text that is not a stored period.
    const int k = m_state.periodTexts().indexOf(CB_Terms->currentText().trimmed());
    int a = history->count();
    if (k >= 1) {
        // For example, k = 5 gives a = 6. With 100 draws, k = 0 or −1 leaves a = 100, and the list
        // is set back to its last item with its signals blocked so this handler is not re-entered.
        a = k + 1;
    } else {
        // Neither an unknown period nor the first one leaves the draws to rank from: the next draw instead.
        const QSignalBlocker quiet(CB_Terms);
        CB_Terms->setCurrentIndex(CB_Terms->count() - 1);
    }
    m_selectionIndex = a;
    // The share below covers index a only, and finishSelection reads the results back at
    // m_selectionIndex.
    Results = std::make_shared<SmartSelectionRun>(history, a + 1);
    Results->beforeIndex = m_workerHook;
    m_phase = Phase::Selecting;
    startWorkers({DrawShare{a, a}}, m_selectionWaitMs);
}

void TautoFrm::Btn_1Click()
{
    if (SelectionBusy == 1 || isRunning())
        return;
    setBusy(true);
    m_NR = CB_AutoCount->currentText().toInt();
    m_NB = CB_BlueCount->currentText().toInt();
    const std::shared_ptr<const DrawHistoryData> history = m_state.historySnapshot();
    // D is the draw count. The back-test splits its work into the shares backtestShares gives for
    // D, and finishBacktest fills one row for each index 0 to D.
    const int D = history->count();
    Results = std::make_shared<SmartSelectionRun>(history, D + 1);
    Results->beforeIndex = m_workerHook;
    m_phase = Phase::Testing;
    startWorkers(backtestShares(D), m_backtestWaitMs);
}

void TautoFrm::startWorkers(const std::vector<DrawShare>& shares, int waitMs)
{
    // Each run gets a new generation. A report captured with an older generation changes nothing.
    const int generation = ++m_generation;
    RunningRedThreads = 0;
    RunningBlueThreads = 0;
    // counter is RunningRedThreads or RunningBlueThreads, passed by reference.
    const auto report = [this, generation](int& counter) {
        if (generation != m_generation)
            return;
        --counter;
        workerReported();
    };
    for (const DrawShare& share : shares) {
        auto* red = new TautoSelectRed(Results, share.first, share.last, this);
        // SelectDone is emitted on the worker's thread. The queued connection delivers it on the
        // window's thread, so the counters are touched only there and endRun is entered from the
        // event loop.
        connect(red, &TautoSelectRed::SelectDone, this, [report, this] { report(RunningRedThreads); },
                Qt::QueuedConnection);
        auto* blue = new TautoSelectBlue(Results, share.first, share.last, this);
        connect(blue, &TautoSelectBlue::SelectDone, this, [report, this] { report(RunningBlueThreads); },
                Qt::QueuedConnection);
        // The workers are kept so endRun and the destructor can join them; the window is their
        // parent.
        m_workers.push_back(red);
        m_workers.push_back(blue);
        ++RunningRedThreads;
        ++RunningBlueThreads;
        red->start();
        blue->start();
    }
    // The deadline starts after every worker has been started.
    m_deadline->start(waitMs);
    if (m_phase == Phase::Testing)
        showWaitStatus();
    // With no shares no worker would ever report, so the run ends here.
    if (shares.empty())
        workerReported();
}

void TautoFrm::workerReported()
{
    if (m_phase == Phase::Testing)
        showWaitStatus();
    if (RunningRedThreads == 0 && RunningBlueThreads == 0)
        endRun(false);
}

void TautoFrm::showWaitStatus()
{
    StaB_1->setPanelText(0, SmartTexts::WorkersRunning.arg(RunningRedThreads).arg(RunningBlueThreads));
}

void TautoFrm::endRun(bool late)
{
    // The deadline and the last report can both arrive; whichever comes second finds the run idle
    // and returns.
    if (!isRunning())
        return;
    m_deadline->stop();
    // Reports already queued from this run's workers are now ignored.
    ++m_generation;
    // A late worker ends at its next index; its results so far are read only once it has.
    Results->requestStop();
    for (JoinableThread* worker : m_workers) {
        worker->join();
        // Each worker is deleted later from the event loop rather than inside this handler.
        worker->deleteLater();
    }
    m_workers.clear();
    // This is called only after every worker has been joined.
    Results->endedWorkers();
    if (late) {
        m_dialogs.message(this, SmartTexts::CaptionNote,
                          m_phase == Phase::Selecting ? SmartTexts::SelectionLate : SmartTexts::TestLate,
                          DialogService::Icon::Warning, DialogService::Ok);
    }
    if (m_phase == Phase::Selecting)
        finishSelection();
    else
        finishBacktest();
}

void TautoFrm::finishSelection()
{
    const SmartResults& results = Results->results;
    const auto a = std::size_t(m_selectionIndex);
    std::vector<int> reds;
    std::vector<int> blues;
    // A colour its workers did not score keeps an empty list, so all its slots go blank.
    if (results.RedScored[a])
        reds = ::recommendedReds(results.RedResults[a], m_NR);
    if (results.BlueScored[a])
        blues = ::recommendedBlues(results.BlueResults[a], m_NB);
    // Cleared first so that slots past the returned count hold 0, and ShowRecommendedBalls hides
    // them.
    RecommendedReds.fill(0);
    RecommendedBlues.fill(0);
    // The first number goes to slot 1. Numbers past 30 reds or 10 blues are dropped.
    for (std::size_t i = 0; i < reds.size() && i < std::size_t(RedSlots); ++i)
        RecommendedReds[i + 1] = reds[i];
    for (std::size_t j = 0; j < blues.size() && j < std::size_t(BlueSlots); ++j)
        RecommendedBlues[j + 1] = blues[j];
    ShowRecommendedBalls();
    SelectionBusy = 0;
    m_phase = Phase::Idle;
    setBusy(false);
    emit selectionFinished();
}

void TautoFrm::finishBacktest()
{
    const DrawHistoryData& history = Results->history();
    const BacktestOutcome outcome = evaluateBacktest(history, Results->results, m_NR, m_NB);
    const int D = history.count();
    const QColor marked = VclColor::toQColor(VclColor::clRed);
    const QColor plain = VclColor::toQColor(VclColor::clWhite);
    ESG_1->beginUpdate();
    ESG_1->setRowCount(D + 2);
    // Result e goes to grid row e + 1. With D = 100 the grid has 102 rows, and row 101, the last,
    // becomes current.
    for (int e = 0; e <= D; ++e) {
        const BacktestRow& row = outcome.rows[std::size_t(e)];
        const int r = e + 1;
        ESG_1->setCells(PeriodCol, r, row.period);
        ESG_1->setCells(RedsCol, r, row.reds);
        ESG_1->setCells(BluesCol, r, row.blues);
        ESG_1->setCells(HitCol, r, row.hit);
        // The hit cell is red when its row is marked and white otherwise, so leftovers from an
        // earlier back-test are overwritten.
        ESG_1->setCellColor(HitCol, r, row.hitMarked ? marked : plain);
    }
    ESG_1->endUpdate();
    ESG_1->setCurrentRow(D + 1);
    for (int C = 0; C <= 6; ++C) {
        for (int B = 0; B <= 1; ++B)
            HitLabels[std::size_t(C)][std::size_t(B)]->setText(
                hitCountText(C, B, outcome.hits[std::size_t(C)][std::size_t(B)]));
    }
    StaB_1->setPanelText(0, SmartTexts::TestDone);
    m_phase = Phase::Idle;
    setBusy(false);
    emit backtestFinished();
}

void TautoFrm::ShowRecommendedBalls()
{
    const auto show = [this](ClickLabel* image, int n, int last, const QString& prefix, const QString& blank) {
        // A number from 1 to last loads its own picture; for example, red 7 loads "r7.bmp". Other
        // values load the plain picture. A picture that fails to load clears the label, and a 0
        // slot is hidden.
        const QPixmap picture =
            ballPicture(n >= 1 && n <= last ? prefix + QString::number(n) + QStringLiteral(".bmp") : blank);
        if (picture.isNull())
            image->clear();
        else
            image->setPixmap(picture);
        image->setVisible(n != 0);
    };
    for (int i = 1; i <= RedSlots; ++i)
        show(RedBallImages[std::size_t(i)], RecommendedReds[std::size_t(i)], 33, QStringLiteral("r"),
             QStringLiteral("red.bmp"));
    for (int j = 1; j <= BlueSlots; ++j)
        show(BlueBallImages[std::size_t(j)], RecommendedBlues[std::size_t(j)], 16, QStringLiteral("b"),
             QStringLiteral("blue.bmp"));
}

void TautoFrm::RedBallImageClick(int tag)
{
    // Tags outside the red slots are ignored.
    if (tag < 1 || tag > RedSlots)
        return;
    const int n = RecommendedReds[std::size_t(tag)];
    // Each click flips the pick of the number shown in that slot.
    m_state.setRedPicked(n, !m_state.isRedPicked(n));
}

void TautoFrm::BlueBallImageClick(int tag)
{
    if (tag < 1 || tag > BlueSlots)
        return;
    const int n = RecommendedBlues[std::size_t(tag)];
    m_state.setBluePicked(n, !m_state.isBluePicked(n));
}

void TautoFrm::CK_RedClick()
{
    // Bits 1 to 33 stand for the reds. Unchecking the box clears every red pick and keeps the
    // blues.
    std::bitset<34> reds;
    if (CK_Red->isChecked()) {
        bool number = false;
        // For example, a count of 25 takes slots 1 to 25. A text that is not a number takes
        // FallbackRedCount slots instead.
        int count = CB_AutoCount->currentText().toInt(&number);
        if (!number)
            count = FallbackRedCount;
        for (int i = 1; i <= std::min(count, RedSlots); ++i) {
            const int n = RecommendedReds[std::size_t(i)];
            // Empty slots (0) and numbers outside 1 to 33 are skipped.
            if (n >= 1 && n <= 33)
                reds.set(std::size_t(n));
        }
    }
    m_state.setPicks(reds, m_state.pickedBlues());
}

void TautoFrm::CK_BlueClick()
{
    std::bitset<17> blues;
    if (CK_Blue->isChecked()) {
        // toInt gives 0 for a text that is not a number, and then no slot is taken.
        const int count = CB_BlueCount->currentText().toInt();
        for (int j = 1; j <= std::min(count, BlueSlots); ++j) {
            const int n = RecommendedBlues[std::size_t(j)];
            if (n >= 1 && n <= 16)
                blues.set(std::size_t(n));
        }
    }
    m_state.setPicks(m_state.pickedReds(), blues);
}

// col, row: the cell double-clicked, which the click has made the grid's current cell.
void TautoFrm::ESG_1DblClick(int col, int row)
{
    // Only the reds and blues columns of data rows give picks.
    if ((col != RedsCol && col != BluesCol) || row < 1)
        return;
    const bool red = col == RedsCol;
    // The cell's text is read as a number list, with 33 passed for reds and 16 for blues.
    const MyStrToInt numbers = ParseNumberList(ESG_1->cells(col, row), red ? 33 : 16, 1);
    // The cell's numbers replace that colour's picks entirely; the other colour keeps its picks.
    if (red) {
        std::bitset<34> reds;
        for (int n : numbers.Items)
            reds.set(std::size_t(n));
        m_state.setPicks(reds, m_state.pickedBlues());
    } else {
        std::bitset<17> blues;
        for (int n : numbers.Items)
            blues.set(std::size_t(n));
        m_state.setPicks(m_state.pickedReds(), blues);
    }
}
