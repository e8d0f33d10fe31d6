/*
 * Builds and drives the statistics detail window. The constructor lays out the range panel, the
 * chart tab, the data tab and the status bar, and then FormCreate fills the period lists from the
 * history snapshot. The opener calls showKind, which sets the kind once, picks the default range,
 * shows the window and recomputes. CB_StarTermChange resolves the chosen range and calls
 * ComputeDetail, and showResult sends the series to the chart, the cells to the grid and the texts
 * to the hint label and the memo. setHistory swaps the snapshot and sets m_stale, and showEvent
 * recomputes while it is set.
 */
#include "stats/ui/showDetail.h"

#include "analysis/rangeShortcut.h"
#include "analysis/ui/WaitCursor.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/PeriodComboBox.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/ShortcutKeys.h"
#include "stats/detail/detailKinds.h"

#include <QChart>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One range-shortcut label: its object name, its caption, and the tag handed to
// ResolveRangeShortcut when it is clicked.
struct DetailRangeLink
{
    const char* name;
    const char* caption; // UTF-8
    int tag;
};

// The numeric tags equal their captions; the last two use the named tags RangeTagYear and
// RangeTagAll.
constexpr DetailRangeLink RangeLinks[] = {
    {"LB_1", "5", 5},
    {"Label54", "10", 10},
    {"Label53", "20", 20},
    {"Label52", "30", 30},
    {"Label51", "50", 50},
    {"Label50", "100", 100},
    {"Label48", "全年", RangeTagYear},
    {"Label49", "全部", RangeTagAll},
};

// Sizes in pixels: the starting client size, the fixed heights of the range panel and the memo,
// the grid's row height, and the chart title's font size.
constexpr int ClientWidth = 518;
constexpr int ClientHeight = 417;
constexpr int PanelHeight = 36;
constexpr int MemoHeight = 85;
constexpr int GridRowHeight = 18;
constexpr int ChartTitlePixels = 19;

// The size is set in pixels rather than points, matching the pixel constants above.
QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The blocker silences the box's signals until it goes out of scope, so setting the index here
// starts no recomputation.
void selectQuietly(QComboBox* box, int index)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

// For example, "7" and a Backspace pass, while "a" or "1a" fail; empty text passes because keys
// such as the arrows type nothing.
bool isPeriodKey(const QString& text)
{
    // Only keys that type something are filtered; moving through the list stays possible.
    if (text.isEmpty())
        return true;
    for (QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'\b')
            return false;
    }
    return true;
}

} // namespace

// m_history is moved in before the body runs, because FormCreate at the end reads it to fill the
// period lists.
TshowDetailFrm::TshowDetailFrm(QWidget* owner, std::shared_ptr<const DrawHistoryData> history)
    : QWidget(owner, Qt::Window), m_history(std::move(history))
{
    setOwnerWindow(this, owner);
    Q_ASSERT(m_history);
    setObjectName(QStringLiteral("showDetailFrm"));
    setFont(pixelFont(QStringLiteral("Arial"), 11));
    resize(ClientWidth, ClientHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(PanelHeight);
    Label1 = new QLabel(QStringLiteral("统计范围"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CB_StarTerm = new PeriodComboBox(Panel1);
    CB_StarTerm->setObjectName(QStringLiteral("CB_StarTerm"));
    Label2 = new QLabel(QStringLiteral("→"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    CB_EndTerm = new PeriodComboBox(Panel1);
    CB_EndTerm->setObjectName(QStringLiteral("CB_EndTerm"));
    // Both period lists route their key presses through eventFilter, which drops keys that are not
    // digits.
    for (QComboBox* box : {CB_StarTerm, CB_EndTerm}) {
        box->setMaxVisibleItems(20);
        box->installEventFilter(this);
    }

    auto* rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(4);
    rangeRow->addWidget(Label1);
    rangeRow->addWidget(CB_StarTerm);
    rangeRow->addWidget(Label2);
    rangeRow->addWidget(CB_EndTerm);
    rangeRow->addSpacing(6);
    const QFont linkFont = pixelFont(QStringLiteral("Tahoma"), 11);
    // All eight labels share Label54Click, which tells them apart by the tag of the sender.
    for (const DetailRangeLink& link : RangeLinks) {
        auto* label = new ClickLabel(QString::fromUtf8(link.caption), Panel1);
        label->setObjectName(QString::fromLatin1(link.name));
        label->setTag(link.tag);
        QFont font = linkFont;
        font.setUnderline(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: #0000FF;"));
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickLabel::clicked, this, &TshowDetailFrm::Label54Click);
        rangeRow->addWidget(label);
    }
    rangeRow->addStretch(1);

    // The hint is as long as a whole line of the window: it gets the line under the range selectors.
    LB_Hint = new QLabel(Panel1);
    LB_Hint->setObjectName(QStringLiteral("LB_Hint"));
    LB_Hint->setStyleSheet(QStringLiteral("color: #FF0000;"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 0, 4, 0);
    panelLayout->setSpacing(0);
    panelLayout->addLayout(rangeRow);
    panelLayout->addWidget(LB_Hint);

    // The sheets are made without a parent; addTab reparents them to PageControl1.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("分析图表"));
    PageControl1->addTab(TabSheet2, QStringLiteral("数据分析"));

    CT_Detail = new ChartView(TabSheet1);
    CT_Detail->setObjectName(QStringLiteral("CT_Detail"));
    CT_Detail->chart()->setTitleFont(pixelFont(QStringLiteral("Arial"), ChartTitlePixels, true));
    // m_chart is the template of settings for every recomputation: no legend, flat, left-axis step
    // 1; until the first result the chart shows these settings with no series.
    m_chart.legendVisible = false;
    m_chart.view3D = false;
    m_chart.leftAxis.increment = 1;
    CT_Detail->setData(m_chart);
    auto* chartLayout = new QVBoxLayout(TabSheet1);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(CT_Detail);

    ESG_Detail = new ExtStringGrid(TabSheet2);
    ESG_Detail->setObjectName(QStringLiteral("ESG_Detail"));
    ESG_Detail->setDefaultColWidth(DetailGrid::GridDefaultWidth);
    ESG_Detail->setDefaultRowHeight(GridRowHeight);
    ME_Hint = new QPlainTextEdit(TabSheet2);
    ME_Hint->setObjectName(QStringLiteral("ME_Hint"));
    ME_Hint->setReadOnly(true);
    ME_Hint->setFixedHeight(MemoHeight);
    // The memo keeps its vertical scroll bar, does not wrap lines, and takes the tooltip colours
    // from the palette.
    ME_Hint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ME_Hint->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette tip = ME_Hint->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    ME_Hint->setPalette(tip);
    auto* dataLayout = new QVBoxLayout(TabSheet2);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);
    dataLayout->addWidget(ESG_Detail, 1);
    dataLayout->addWidget(ME_Hint);

    StatusBar1 = new PanelStatusBar(this, 1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);

    // activated is emitted only for a choice the user makes, never for selectQuietly, and both
    // lists recompute through the same slot.
    connect(CB_StarTerm, &QComboBox::activated, this, &TshowDetailFrm::CB_StarTermChange);
    connect(CB_EndTerm, &QComboBox::activated, this, &TshowDetailFrm::CB_StarTermChange);

    FormCreate();
}

TshowDetailFrm::~TshowDetailFrm() = default;

void TshowDetailFrm::FormCreate()
{
    // Fills both period lists from m_history, then opens the window on the chart tab.
    fillPeriodLists();
    PageControl1->setCurrentWidget(TabSheet1);
    // Panel 0 of the status bar takes the whole width by itself.
}

// Each period is column 0 of a draw record, listed in history order; signals stay blocked while a
// list is cleared and refilled, so the index passing through -1 reaches no handler.
void TshowDetailFrm::fillPeriodLists()
{
    QStringList periods;
    periods.reserve(m_history->count());
    for (const DrawRecord& draw : m_history->DrawHistory)
        periods << QString::number(draw[0]);
    for (QComboBox* box : {CB_StarTerm, CB_EndTerm}) {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(periods);
    }
}

void TshowDetailFrm::setHistory(std::shared_ptr<const DrawHistoryData> history)
{
    Q_ASSERT(history);
    // The chosen texts are saved before the lists are refilled; a list with no choice (index -1)
    // is saved as empty and stays without a choice.
    const QString start = CB_StarTerm->currentIndex() >= 0 ? CB_StarTerm->currentText() : QString();
    const QString end = CB_EndTerm->currentIndex() >= 0 ? CB_EndTerm->currentText() : QString();
    m_history = std::move(history);
    fillPeriodLists();
    // A period that is gone leaves its list without a choice, which the recomputation fills as it always does.
    selectQuietly(CB_StarTerm, start.isEmpty() ? -1 : CB_StarTerm->findText(start));
    selectQuietly(CB_EndTerm, end.isEmpty() ? -1 : CB_EndTerm->findText(end));
    // When the window is hidden, showEvent picks up this flag and recomputes on the next show.
    m_stale = true;
    if (isVisible())
        CB_StarTermChange();
}

// The order matters: the kind must be set before the range is chosen, and the window must be shown
// before CB_StarTermChange so width() and gridWidth() measure the laid-out window. The hint test
// compares the whole hidden value, while the data-tab test checks one bit and also hides the hint
// after the computation.
void TshowDetailFrm::showKind(const DetailKind& kind)
{
    setWindowTitle(kind.caption.toString());
    setKind(kind);
    selectLastDraws(kind.defaultRange);
    if (kind.hidden == DetailHidesHint)
        hideHint();
    show();
    CB_StarTermChange();
    if (kind.hidden & DetailHidesDataTab) {
        hideDataTab();
        hideHint();
    }
}

void TshowDetailFrm::setKind(const DetailKind& kind)
{
    // Set only once per window; the chart keeps a single series built from the kind's series until
    // a result replaces it.
    Q_ASSERT(!m_kind);
    m_kind = &kind;
    ChartTitle = kind.chartTitle.toString();
    ChartKind = kind.kind;
    m_chart.series.assign(1, DetailSeries(kind.series));
    CT_Detail->setData(m_chart);
}

void TshowDetailFrm::selectLastDraws(int draws)
{
    // The start index comes from DetailDefaultStartIndex for the list's length and the draw count;
    // the end is the last period, or -1 when the list is empty.
    selectQuietly(CB_StarTerm, DetailDefaultStartIndex(CB_StarTerm->count(), draws));
    selectQuietly(CB_EndTerm, CB_EndTerm->count() - 1);
}

void TshowDetailFrm::hideHint()
{
    LB_Hint->hide();
}

void TshowDetailFrm::hideDataTab()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
}

bool TshowDetailFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Shortcut keys always pass; any other key press on a period list passes only if isPeriodKey
    // accepts its text, and returning true swallows it.
    if ((watched == CB_StarTerm || watched == CB_EndTerm) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isShortcutKey(*key) && !isPeriodKey(key->text()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TshowDetailFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The figures are recomputed on each show while they belong to an older history; the window is
    // centred only on the first show, so later moves by the user are kept.
    if (m_stale)
        CB_StarTermChange();
    if (m_centred)
        return;
    m_centred = true;
    if (QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        // The frame rectangles are used, so the outer frame of this window is centred on the
        // owner's outer frame.
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
}

void TshowDetailFrm::Label54Click()
{
    // Only ClickLabel senders are handled. The range is resolved around the current end index; an
    // invalid range leaves both lists as they are, and the window still recomputes on the current
    // choice.
    const auto* link = qobject_cast<ClickLabel*>(sender());
    if (!link)
        return;
    const DrawRange range = ResolveRangeShortcut(link->tag(), CB_EndTerm->currentIndex(), m_history->DrawHistory);
    if (range.valid()) {
        selectQuietly(CB_StarTerm, range.start);
        selectQuietly(CB_EndTerm, range.end);
    }
    CB_StarTermChange();
}

void TshowDetailFrm::CB_StarTermChange()
{
    // With no kind or an empty history nothing happens and m_stale keeps its value.
    if (!m_kind || m_history->empty())
        return;
    m_stale = false;
    // A list without a choice, for example after setHistory lost its period, is set to the
    // fallback range start or to the last period.
    if (CB_StarTerm->currentIndex() < 0)
        selectQuietly(CB_StarTerm, DetailDefaultStartIndex(CB_StarTerm->count(), DetailFallbackRange));
    if (CB_EndTerm->currentIndex() < 0)
        selectQuietly(CB_EndTerm, CB_EndTerm->count() - 1);
    const std::optional<DetailRange> range =
        ResolveDetailRange(*m_history, CB_StarTerm->currentIndex(), CB_EndTerm->currentIndex());
    // An unresolvable range returns before the status text changes; m_stale is already cleared.
    if (!range)
        return;

    // The repaint paints the status text now, since the computation below runs before the event
    // loop can paint; the WaitCursor restores the cursor when it goes out of scope at the end of
    // the method.
    StatusBar1->setPanelText(0, DetailUpdatingStatus);
    StatusBar1->panel(0)->repaint();
    const WaitCursor hourglass;
    m_chart.title = DetailChartTitle(*m_history, *range, ChartTitle);
    // The window's width and the grid's width are passed on, so the result is computed for the
    // space it will be shown in.
    showResult(ComputeDetail(*m_kind, *m_history, *range, width(), gridWidth()));
    StatusBar1->setPanelText(0, DetailUpdatedStatus);
}

int TshowDetailFrm::gridWidth() const
{
    // Both sheets fill the same area of the page control, and the grid the whole width of its sheet.
    return PageControl1->currentWidget() ? PageControl1->currentWidget()->width() : ESG_Detail->width();
}

void TshowDetailFrm::showResult(DetailResult result)
{
    // The window keeps the chart's settings only; the points go to the chart without a copy.
    Chart::Data chart = m_chart;
    // The series of m_chart are dropped from the copy, and series0 comes first, followed by the
    // auxiliary series in their order.
    chart.series.clear();
    chart.series.push_back(std::move(result.series0));
    for (Chart::Series& series : result.auxiliary)
        chart.series.push_back(std::move(series));
    CT_Detail->setData(std::move(chart));
    // Without a chart hint the tooltip is cleared; with one, each CRLF becomes a single line
    // break.
    if (result.chartHint)
        CT_Detail->setToolTip(QString(*result.chartHint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else
        CT_Detail->setToolTip(QString());

    showGrid(result);
    // A kind that writes no hint hides the label; a text leaves the label as the opener left it.
    if (result.hint)
        LB_Hint->setText(*result.hint);
    else
        LB_Hint->hide();
    // Without a memo, the memo keeps the text of the last result.
    if (result.memo)
        ME_Hint->setPlainText(result.memo->join(QLatin1Char('\n')));
}

void TshowDetailFrm::showGrid(DetailResult& result)
{
    // Without a grid in the result, the grid keeps the content of the last range.
    if (!result.grid)
        return;
    DetailGrid& grid = *result.grid;
    ESG_Detail->beginUpdate();
    // The default width first: it fits the columns to their texts, which are still the few of the last range.
    ESG_Detail->setDefaultColWidth(grid.defaultColWidth);
    // The texts and codes become the grid's storage: the result is the window's own.
    ESG_Detail->adoptCodedCells(grid.rowCount, grid.colCount, std::move(grid.texts), std::move(grid.codes));
    // DefaultWidth in a column's width means the result's default width, and OwnColor means an
    // invalid QColor; any other colour value is converted by VclColor.
    for (int c = 0; c < grid.colCount; ++c) {
        const int width = grid.colWidths[std::size_t(c)];
        ESG_Detail->setColumnWidth(c, width == DetailGrid::DefaultWidth ? grid.defaultColWidth : width);
        const int color = grid.colColors[std::size_t(c)];
        ESG_Detail->setColumnColor(c, color == DetailGrid::OwnColor ? QColor() : VclColor::toQColor(color));
        // The grid draws every title centred already, so centredTitles asks nothing more of it.
    }
    ESG_Detail->endUpdate();
}
