/*
 * Shows one integer series in a window of tabbed views: a trend curve with a derived curve under
 * it, a bar chart of how often each value occurs, a distribution grid, a search for a typed
 * sequence of values and, for a series coded from texts, a table of which integer each text
 * became. Open builds the window, shows the series, searches for the start sequence, applies the
 * settings read from the ini file and then places the window; closing writes the settings back.
 * The curve and bar sheets are each built twice by the same builders: once for the series itself
 * (m_self, m_selfBars, reading Periods and Values) and once for the values that follow each match
 * of the search (m_next, m_nextBars, reading m_search). The curves, counts, axis windows and
 * search results come from the analysis helpers; the methods here read the controls, hand their
 * texts over and put what comes back into charts and grids. setHistory marks the window stale, and
 * the series and search are rebuilt when it is next shown.
 */
#include "stats/ui/DetailInteger.h"

#include "analysis/gridExport.h"
#include "analysis/groups/numberAnalysis.h"
#include "analysis/ui/gridCommands.h"
#include "core/Constants.h"
#include "core/metrics.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "core/writeProblem.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/TextEntryGuard.h"
#include "stats/detail/detailSettings.h"
#include "stats/detail/seriesDistribution.h"
#include "stats/ui/NextTermEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// showDistribution hides the distribution tab when the values span more columns than this. For
// example, values from 3 to 120 span 120 - 3 + 1 = 118 columns, so the tab is hidden.
constexpr int DistributionColumnLimit = 100;
// The index of the item chosen here is what drawCurves and curveChoiceChanged compare with the
// Transform constants, so the order of these items decides which parameter box each choice uses.
const QStringList TransformItems = {QStringLiteral("奇偶"), QStringLiteral("质合"), QStringLiteral("振幅"),
                                    QStringLiteral("遗漏"), QStringLiteral("连续"), QStringLiteral("大小"),
                                    QStringLiteral("余数"), QStringLiteral("区间"), QStringLiteral("指定")};
// Set as the tooltip on both charts of the next-period curve sheet.
const QString NextCurveHint = QStringLiteral("内容趋势图");
// Only the curve sheets' page-size boxes carry this tooltip; the bar sheets' boxes are built
// without it.
const QString PageSizeHint = QStringLiteral("可设定每页显示的点数(期数)");
// What a page-size box that holds no number counts as, and shows once it is left.
const QString CurvePageSizeFallback = QStringLiteral("30");
const QString BarPageSizeFallback = QStringLiteral("15");
// Bars coloured one by one cycle through these.
constexpr int EachBarColors[] = {VclColor::clRed,     VclColor::clGreen, VclColor::clYellow, VclColor::clBlue,
                                 VclColor::clFuchsia, VclColor::clAqua,  VclColor::clOlive,  VclColor::clNavy};

// Each run is an inclusive range walked by step, and the runs are joined in order. For example,
// {{30, 100}} with step 10 gives 30, 40, …, 100, and {{0, 20}} gives the 21 texts 0 to 20. A run
// whose start is past its end adds nothing.
QStringList numberItems(std::initializer_list<std::pair<int, int>> runs, int step = 1)
{
    QStringList items;
    for (auto [from, to] : runs) {
        for (int n = from; n <= to; n += step)
            items << QString::number(n);
    }
    return items;
}

// The box starts disabled because only the parameter of the chosen transform can be edited;
// curveChoiceChanged enables the right one. The starting text 5 is the same value drawCurves uses
// by default and writes back as the fallback.
QComboBox* parameterCombo(QWidget* parent, const QString& name, const QStringList& items, const QString& hint)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->addItems(items);
    combo->setEditText(QStringLiteral("5"));
    combo->setEnabled(false);
    combo->setToolTip(hint);
    combo->setMinimumWidth(52);
    return combo;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// A number box takes what is typed as it stands: completed to the first item that begins with it, a typed 5
// would become the 50 of the list when the box is left.
void typedAsItStands(QComboBox* box)
{
    // Removing the completer is all it takes: with no completer, the line edit keeps exactly the
    // characters the user typed.
    box->setCompleter(nullptr);
}

// Text of an editable combo without its change action.
void setComboText(QComboBox* combo, const QString& text)
{
    // Used where loaded settings are written into a box, so that writing them is not reported as
    // the user's own change.
    const QSignalBlocker blocker(combo);
    combo->setEditText(text);
}

void setPanelColor(ClickLabel* panel, int color)
{
    // The colour integer is also stored as a property because panelColor reads it back from there;
    // the palette only paints it. Auto-fill is needed for the label to paint its Window background
    // at all.
    panel->setProperty("vclColor", color);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, VclColor::toQColor(color));
    panel->setPalette(palette);
}

// A panel that never had setPanelColor called would read as 0 here. Every panel this window reads
// is set by its builder first.
int panelColor(const ClickLabel* panel)
{
    return panel->property("vclColor").toInt();
}

Chart::Series lineSeries(int color, int width, bool pointers)
{
    Chart::Series series;
    series.kind = Chart::SeriesKind::Line;
    series.color = color;
    series.lineWidth = width;
    series.pointersVisible = pointers;
    series.pointerSize = 3;
    series.marksVisible = true;
    return series;
}

// Series 0 is the curve itself. With withAverage, a second series at index 1 starts inactive, and
// showAverage and the average checkboxes switch it on and off. A derived chart has only series 0,
// and its left axis steps by 1.
ChartView* curveChart(QWidget* parent, const QString& name, bool withAverage, int averageColor, bool derived)
{
    auto* chart = new ChartView(parent);
    chart->setObjectName(name);
    Chart::Data data;
    data.titleVisible = false;
    data.legendVisible = false;
    if (derived) {
        data.leftAxis.increment = 1;
        data.series.push_back(lineSeries(VclColor::clBlue, 3, false));
    } else {
        data.series.push_back(lineSeries(VclColor::clRed, 3, true));
    }
    if (withAverage) {
        Chart::Series average = lineSeries(averageColor, 2, false);
        average.marksVisible = false;
        average.active = false;
        data.series.push_back(average);
    }
    chart->setData(data);
    return chart;
}

// Holds a single bar series at index 0. drawBars replaces its points, and showCounts switches its
// marks on and off.
ChartView* barChart(QWidget* parent, const QString& name)
{
    auto* chart = new ChartView(parent);
    chart->setObjectName(name);
    Chart::Data data;
    data.title = QStringLiteral("个位号码出现次数");
    data.titleVisible = false;
    data.legendVisible = false;
    data.view3D = true;
    data.leftAxis.increment = 1;
    Chart::Series bars;
    bars.kind = Chart::SeriesKind::Bar;
    bars.color = VclColor::clRed;
    bars.marksVisible = true;
    data.series.push_back(bars);
    chart->setData(data);
    QFont font = chart->font();
    font.setBold(true);
    chart->chart()->setFont(font);
    return chart;
}

// The slider is handed back through track so that the family keeps both the panel, to show or hide
// it, and the slider, to read its value. Its range of 1 to 1 lasts until a draw sets the real one,
// and the panel stays hidden until there are more points than one page holds.
QWidget* scrollPanel(QWidget* parent, const QString& panelName, const QString& trackName, QSlider** track)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(panelName);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    *track = new QSlider(Qt::Horizontal, panel);
    (*track)->setObjectName(trackName);
    (*track)->setRange(1, 1);
    layout->addWidget(*track);
    panel->setVisible(false);
    return panel;
}

// The result is clamped to 0 so that a narrow widget cannot give a negative minimum width. For
// example, a status bar 200 wide less 260 gives 0.
int trimmedWidth(QWidget* w, int less)
{
    return std::max(0, w->width() - less);
}

} // namespace

// The order of the tabs added below is relied on by index: 2 is the distribution sheet, which
// showDistribution hides, and 4 is the text table, which Open hides for a series that is not
// coded. LoadSettings also restores PageIdx1 by index.
TDetailIntegerFrm::TDetailIntegerFrm(QWidget* owner, DialogService& dialogs, const QString& appDir,
                                     std::shared_ptr<const DrawHistoryData> history)
    : QWidget(owner, Qt::Window), m_dialogs(dialogs), m_appDir(appDir), m_history(std::move(history))
{
    setOwnerWindow(this, owner);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("DetailIntegerFrm"));
    setWindowTitle(QStringLiteral("详细分析"));
    setMinimumSize(732, 488);
    resize(738, 458);
    // A null history is replaced by an empty one so that search and followHistory can dereference
    // m_history without checking it.
    if (!m_history)
        m_history = std::make_shared<const DrawHistoryData>();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* sheet1 = buildCurveSheet(m_self, false);
    sheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(sheet1, QStringLiteral("走势曲线图"));
    auto* sheet2 = buildBarSheet(m_selfBars, false);
    sheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(sheet2, QStringLiteral("次数柱形图"));
    auto* sheet8 = new QWidget;
    sheet8->setObjectName(QStringLiteral("TabSheet8"));
    buildDistributionSheet(sheet8);
    PageControl1->addTab(sheet8, QStringLiteral("分布图"));
    auto* sheet3 = new QWidget;
    sheet3->setObjectName(QStringLiteral("TabSheet3"));
    // buildSearchSheet creates PageControl2, edit1, the search grid and the next-period families,
    // so it has to run before the setCurrentIndex, clearNextCharts and connect calls below use
    // them.
    buildSearchSheet(sheet3);
    PageControl1->addTab(sheet3, QStringLiteral("上下关系分析"));
    auto* sheet7 = new QWidget;
    sheet7->setObjectName(QStringLiteral("TabSheet7"));
    buildTextSheet(sheet7);
    PageControl1->addTab(sheet7, QStringLiteral("数据对照表"));
    layout->addWidget(PageControl1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_panel0 = new QLabel(StatusBar1);
    m_panel0->setObjectName(QStringLiteral("StatusPanel0"));
    m_panel0->setAlignment(Qt::AlignCenter);
    m_panel1 = new QLabel(StatusBar1);
    m_panel1->setObjectName(QStringLiteral("StatusPanel1"));
    m_panel1->setFixedWidth(250);
    StatusBar1->addWidget(m_panel0, 1);
    StatusBar1->addWidget(m_panel1);
    // An empty second panel would take from the first the room a note needs to be read whole.
    m_panel1->hide();
    layout->addWidget(StatusBar1);

    // The state before any creator hands over its series.
    Periods = {0};
    // A single point of 0 is the same state setSeries gives for an empty series, so MaxOfInts and
    // the distribution grid have at least one value to read.
    Values = {0};
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    clearNextCharts();
    m_selfBars.chart->setSeriesPoints(0, {});
    // Cleared so that edit1Change does not run a search when Open writes the start sequence into
    // edit1.
    SpaceKeyDown = 0;

    connect(m_self.choice, &RadioGroup::itemIndexChanged, this, &TDetailIntegerFrm::RG_1Click);
    connect(m_next.choice, &RadioGroup::itemIndexChanged, this, &TDetailIntegerFrm::RG_2Click);
    // Each parameter box redraws both when an item is picked and, through followTyping, while the
    // user types into it.
    for (QComboBox* combo : {m_self.run, m_self.bigSmall, m_self.remainder, m_self.zone}) {
        connect(combo, &QComboBox::activated, this, &TDetailIntegerFrm::CB_lx1Change);
        followTyping(combo, &TDetailIntegerFrm::CB_lx1Change);
    }
    for (QComboBox* combo : {m_next.run, m_next.bigSmall, m_next.remainder, m_next.zone}) {
        connect(combo, &QComboBox::activated, this, &TDetailIntegerFrm::CB_LX2Change);
        followTyping(combo, &TDetailIntegerFrm::CB_LX2Change);
    }
    // A listed set of numbers is applied only when Enter is pressed, not on each keystroke.
    connect(m_self.listed, &QLineEdit::returnPressed, this, &TDetailIntegerFrm::ed_zd1KeyPress);
    connect(m_next.listed, &QLineEdit::returnPressed, this, &TDetailIntegerFrm::ED_ZD2KeyPress);
    connect(m_self.pageSize, &QComboBox::activated, this, &TDetailIntegerFrm::CB_QS1Change);
    followTyping(m_self.pageSize, &TDetailIntegerFrm::CB_QS1Change);
    connect(m_next.pageSize, &QComboBox::activated, this, &TDetailIntegerFrm::CB_QS2Change);
    followTyping(m_next.pageSize, &TDetailIntegerFrm::CB_QS2Change);
    connect(m_self.track, &QSlider::valueChanged, this, &TDetailIntegerFrm::TB_1Change);
    connect(m_next.track, &QSlider::valueChanged, this, &TDetailIntegerFrm::TB_2Change);
    connect(m_self.showAverage, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_avg1Click);
    connect(m_next.showAverage, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_avg2Click);
    connect(m_self.showValues, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_Y1Click);
    connect(m_next.showValues, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_y2Click);
    connect(m_selfBars.order, &RadioGroup::itemIndexChanged, this, &TDetailIntegerFrm::RG_3Click);
    connect(m_nextBars.order, &RadioGroup::itemIndexChanged, this, &TDetailIntegerFrm::RG_4Click);
    connect(m_selfBars.pageSize, &QComboBox::activated, this, &TDetailIntegerFrm::CB_QS3Change);
    followTyping(m_selfBars.pageSize, &TDetailIntegerFrm::CB_QS3Change);
    connect(m_nextBars.pageSize, &QComboBox::activated, this, &TDetailIntegerFrm::CB_QS4Change);
    followTyping(m_nextBars.pageSize, &TDetailIntegerFrm::CB_QS4Change);
    connect(m_selfBars.track, &QSlider::valueChanged, this, &TDetailIntegerFrm::TB_3Change);
    connect(m_nextBars.track, &QSlider::valueChanged, this, &TDetailIntegerFrm::TB_4Change);
    connect(m_selfBars.view3D, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_3D3Click);
    connect(m_nextBars.view3D, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_3D4Click);
    connect(m_selfBars.showCounts, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_Timers3Click);
    connect(m_nextBars.showCounts, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_Timers4Click);
    connect(m_selfBars.eachColor, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_color3Click);
    connect(m_nextBars.eachColor, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_Color4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TDetailIntegerFrm::BitBtn1Click);
    connect(Btn_Edit, &QPushButton::clicked, this, &TDetailIntegerFrm::Btn_EditClick);
    connect(edit1, &QLineEdit::textChanged, this, &TDetailIntegerFrm::edit1Change);
    connect(ck_SelfYL, &QCheckBox::toggled, this, &TDetailIntegerFrm::ck_SelfYLClick);
    connect(RG_SelfSortType, &RadioGroup::itemIndexChanged, this, &TDetailIntegerFrm::RG_SelfSortTypeClick);
    connect(PN_SelfColor1, &ClickLabel::clicked, this, &TDetailIntegerFrm::PN_SelfColor1Click);
    connect(PN_SelfColor2, &ClickLabel::clicked, this, &TDetailIntegerFrm::PN_SelfColor2Click);
    // The distribution tab is recognised by its page being the grid's parent. Showing it moves the
    // grid to its last row.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == ESG_SelfFB->parentWidget())
            TabSheet8Show();
    });
    connect(ESG_SelfFB, &ExtStringGrid::fixedCellClicked, this, &TDetailIntegerFrm::ESG_SelfFBFixedCellClick);
    connect(ExtStringGrid1, &ExtStringGrid::fixedCellClicked, this, &TDetailIntegerFrm::ExtStringGrid1FixedCellClick);
    connect(ESG_SelfFB, &ExtStringGrid::keyDown, this, &TDetailIntegerFrm::ESG_SelfFBKeyDown);
    connect(ExtStringGrid1, &ExtStringGrid::keyDown, this, &TDetailIntegerFrm::ExtStringGrid1KeyDown);
    connect(CB_Find, &QComboBox::editTextChanged, this, &TDetailIntegerFrm::CB_FindChange);
    // The filter gives edit1 its Enter, upper-case and space behaviour; see eventFilter.
    edit1->installEventFilter(this);
}

void TDetailIntegerFrm::followTyping(QComboBox* box, void (TDetailIntegerFrm::*redraw)())
{
    typedAsItStands(box);
    // textEdited fires only on the user's typing. While it is handled, m_typedBox marks this box
    // so that showFallback leaves the half-typed text alone; an emptied box is drawn with the
    // fallback value but still shows as empty.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box, redraw] {
        m_typedBox = box;
        (this->*redraw)();
        m_typedBox = nullptr;
    });
    // Drawn again once left: the drawing puts the fallback into a box whose text it does not take.
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, redraw);
}

void TDetailIntegerFrm::showFallback(QComboBox* box, const QString& fallback)
{
    // The text is replaced only when this box is not the one being typed into at that moment; the
    // editingFinished redraw writes it once the user leaves the box.
    if (box != m_typedBox)
        setComboText(box, fallback);
}

void TDetailIntegerFrm::guardSetting(QWidget* editor, const QString& field, const TypedText::Rule& rule)
{
    // Notes from the guard about refused input go to the first status panel.
    TextEntryGuard::guard(editor, field, rule, m_dialogs, [this](const QString& note) { setStatusText(0, note); });
}

QWidget* TDetailIntegerFrm::buildCurveSheet(CurveFamily& f, bool next)
{
    auto* sheet = new QWidget;
    // The controls stand in a column on the left, so that the charts keep the whole height.
    auto* outer = new QHBoxLayout(sheet);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(4);
    auto* top = new QVBoxLayout;
    top->setSpacing(4);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    // The suffix 1 or 2 names most controls of the family, although the run, listed and scroll
    // names are spelled out one by one.
    const QString n = next ? QStringLiteral("2") : QStringLiteral("1");

    f.choice = new RadioGroup(QStringLiteral("分析参数"), TransformItems, 2, sheet);
    f.choice->setObjectName(QStringLiteral("RG_") + n);
    f.choice->setItemIndex(0);
    top->addWidget(f.choice);

    auto* params = new QGridLayout;
    // 0 to 20 one by one, then 30 to 100 in tens: 29 items in all.
    const QStringList runItems = numberItems({{0, 20}}) + numberItems({{30, 100}}, 10);
    const QStringList divisorItems = numberItems({{2, 20}});
    f.run = parameterCombo(sheet, next ? QStringLiteral("CB_LX2") : QStringLiteral("CB_lx1"), runItems,
                           QStringLiteral("指定一个值，统计连续大于这个值的情况"));
    f.bigSmall = parameterCombo(sheet, QStringLiteral("CB_DX") + n, runItems,
                                QStringLiteral("指定一个值，大于等于这个值用“1”表示，否则显示为“0”"));
    f.remainder = parameterCombo(sheet, QStringLiteral("CB_YS") + n, divisorItems,
                                 QStringLiteral("选择或输入一个不为0的数做为除数"));
    f.zone = parameterCombo(sheet, QStringLiteral("CB_QJ") + n, divisorItems,
                            QStringLiteral("选择或输入一个大于等于2的数做为区间数"));
    f.listed = new QLineEdit(sheet);
    f.listed->setObjectName(next ? QStringLiteral("ED_ZD2") : QStringLiteral("ed_zd1"));
    f.listed->setEnabled(false);
    f.listed->setToolTip(QStringLiteral("输入若干个数（用空格分隔），这些数显示为“1”，其余显示为“0”，按回车确认"));
    params->addWidget(new QLabel(QStringLiteral("连续"), sheet), 0, 0);
    params->addWidget(f.run, 0, 1);
    params->addWidget(new QLabel(QStringLiteral("大小"), sheet), 0, 2);
    params->addWidget(f.bigSmall, 0, 3);
    params->addWidget(new QLabel(QStringLiteral("余数"), sheet), 1, 0);
    params->addWidget(f.remainder, 1, 1);
    params->addWidget(new QLabel(QStringLiteral("区间"), sheet), 1, 2);
    params->addWidget(f.zone, 1, 3);
    params->addWidget(new QLabel(QStringLiteral("指定"), sheet), 2, 0);
    params->addWidget(f.listed, 2, 1, 1, 3);
    top->addLayout(params);

    auto* shows = new QGridLayout;
    f.pageSize = new QComboBox(sheet);
    f.pageSize->setObjectName(QStringLiteral("CB_QS") + n);
    f.pageSize->setEditable(true);
    f.pageSize->addItems(numberItems({{0, 100}}, 10));
    f.pageSize->setEditText(QStringLiteral("30"));
    f.pageSize->setToolTip(PageSizeHint);
    typedAsItStands(f.pageSize);
    // Used as the prefix of the field names that the guards show in status notes, and that
    // SaveSettings hands to keptAtClose.
    const QString sheetName = next ? QStringLiteral("下期走势曲线") : QStringLiteral("走势曲线图");
    // The parameters and the page size are Integers the drawing reads, a zone count at least 1 and a page of no
    // points or more: a number past that is not typed at all, and the status line says so, rather than be
    // replaced by the fallback once the box is left.
    const TypedText::Rule anyInteger =
        FieldLimits::number(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    guardSetting(f.run, sheetName + QStringLiteral("的连续"), anyInteger);
    guardSetting(f.bigSmall, sheetName + QStringLiteral("的大小"), anyInteger);
    guardSetting(f.remainder, sheetName + QStringLiteral("的余数"), anyInteger);
    guardSetting(f.zone, sheetName + QStringLiteral("的区间"),
                 FieldLimits::number(1, std::numeric_limits<qint32>::max()));
    guardSetting(f.listed, sheetName + QStringLiteral("的指定"), TypedText::settingsList());
    guardSetting(f.pageSize, sheetName + QStringLiteral("的期数"),
                 FieldLimits::number(0, std::numeric_limits<qint32>::max()));
    f.showValues =
        checkBox(sheet, next ? QStringLiteral("ck_y2") : QStringLiteral("ck_Y1"), QStringLiteral("曲线显示值"), true);
    f.showAverage = checkBox(sheet, QStringLiteral("ck_avg") + n, QStringLiteral("显示平均线"), false);
    shows->addWidget(new QLabel(QStringLiteral("期数"), sheet), 0, 0);
    shows->addWidget(f.pageSize, 0, 1);
    shows->addWidget(f.showValues, 1, 0, 1, 2);
    shows->addWidget(f.showAverage, 2, 0, 1, 2);
    top->addLayout(shows);
    top->addStretch(1);
    outer->addLayout(top);
    outer->addLayout(layout, 1);

    // The only chart in the family with the average series at index 1; the derived chart below has
    // just its own curve.
    f.chart = curveChart(sheet, QStringLiteral("CT_") + n, true, next ? 37120 : 35328, false);
    f.chart->setToolTip(next ? NextCurveHint : QStringLiteral("号码分析表格中被双击单元格所在的列生成的走势图"));
    layout->addWidget(f.chart, 1);
    f.derived = curveChart(sheet, QStringLiteral("CT_") + n + QStringLiteral("A"), false, 0, true);
    if (next)
        f.derived->setToolTip(NextCurveHint);
    layout->addWidget(f.derived);
    // The scroll panel sits under both charts, because its slider moves the window of both of them
    // together.
    f.scroll = scrollPanel(sheet, next ? QStringLiteral("PN_Bar2") : QStringLiteral("PN_bar1"),
                           QStringLiteral("TB_") + n, &f.track);
    layout->addWidget(f.scroll);
    return sheet;
}

QWidget* TDetailIntegerFrm::buildBarSheet(BarFamily& f, bool next)
{
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The bar families take the suffixes 3 and 4 so that their names do not clash with the curve
    // families' 1 and 2.
    const QString n = next ? QStringLiteral("4") : QStringLiteral("3");

    auto* top = new QHBoxLayout;
    f.order =
        new RadioGroup(QStringLiteral("排列方式"), {QStringLiteral("号码排序"), QStringLiteral("次数排序")}, 2, sheet);
    f.order->setObjectName(QStringLiteral("RG_") + n);
    f.order->setItemIndex(0);
    top->addWidget(f.order);
    f.pageSize = new QComboBox(sheet);
    f.pageSize->setObjectName(QStringLiteral("CB_QS") + n);
    f.pageSize->setEditable(true);
    f.pageSize->addItems(numberItems({{0, 100}}, 10));
    // The box first shows 30 while its fallback is 15, so a box that holds no number goes from 30
    // to 15 once it is drawn.
    f.pageSize->setEditText(QStringLiteral("30"));
    guardSetting(f.pageSize,
                 (next ? QStringLiteral("下期次数统计") : QStringLiteral("次数柱形图")) + QStringLiteral("的个数"),
                 FieldLimits::number(0, std::numeric_limits<qint32>::max()));
    top->addWidget(new QLabel(QStringLiteral("个数"), sheet));
    top->addWidget(f.pageSize);
    f.view3D = checkBox(sheet, QStringLiteral("ck_3D") + n, QStringLiteral("3D方式"), true);
    f.showCounts = checkBox(sheet, QStringLiteral("ck_Timers") + n, QStringLiteral("显示次数"), true);
    f.eachColor = checkBox(sheet, next ? QStringLiteral("ck_Color4") : QStringLiteral("ck_color3"),
                           QStringLiteral("不同颜色"), false);
    // Both the checkbox and the colour panel are hidden but are still read by drawBars: the bars
    // take the panel's colour and, when the box is ticked, cycle through EachBarColors.
    f.eachColor->setVisible(false);
    f.color = new ClickLabel(QStringLiteral("单色"), sheet);
    f.color->setObjectName(next ? QStringLiteral("PN_color4") : QStringLiteral("PN_Color3"));
    setPanelColor(f.color, VclColor::clRed);
    f.color->setVisible(false);
    top->addWidget(f.view3D);
    top->addWidget(f.showCounts);
    top->addWidget(f.eachColor);
    top->addWidget(f.color);
    top->addStretch(1);
    layout->addLayout(top);

    f.chart = barChart(sheet, QStringLiteral("CT_") + n);
    layout->addWidget(f.chart, 1);
    f.scroll = scrollPanel(sheet, QStringLiteral("PN_Bar") + n, QStringLiteral("TB_") + n, &f.track);
    layout->addWidget(f.scroll);
    return sheet;
}

// The two colour panels and the sort choice built here are read back by FillDistributionGrid on
// each fill, and LoadSettings and SaveSettings keep them between sessions.
void TDetailIntegerFrm::buildDistributionSheet(QWidget* sheet)
{
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    ck_SelfYL = checkBox(sheet, QStringLiteral("ck_SelfYL"), QStringLiteral("显示遗漏值"), false);
    top->addWidget(ck_SelfYL);
    const QString colorHint = QStringLiteral("设定分布图的背景颜色");
    PN_SelfColor1 = new ClickLabel(QStringLiteral("颜色一"), sheet);
    PN_SelfColor1->setObjectName(QStringLiteral("PN_SelfColor1"));
    PN_SelfColor1->setToolTip(colorHint);
    setPanelColor(PN_SelfColor1, 0x00C9FEEA);
    PN_SelfColor2 = new ClickLabel(QStringLiteral("颜色二"), sheet);
    PN_SelfColor2->setObjectName(QStringLiteral("PN_SelfColor2"));
    PN_SelfColor2->setToolTip(colorHint);
    setPanelColor(PN_SelfColor2, 0x00F2FDDF);
    top->addWidget(PN_SelfColor1);
    top->addWidget(PN_SelfColor2);
    top->addWidget(new QLabel(QStringLiteral("号码排列"), sheet));
    // The index of the chosen order is passed as it stands to SeriesDistribution.
    RG_SelfSortType = new RadioGroup(QString(),
                                     {QStringLiteral("升序"), QStringLiteral("降序"), QStringLiteral("奇偶"),
                                      QStringLiteral("质合"), QStringLiteral("012路")},
                                     5, sheet);
    RG_SelfSortType->setObjectName(QStringLiteral("RG_SelfSortType"));
    RG_SelfSortType->setItemIndex(0);
    top->addWidget(RG_SelfSortType);
    top->addStretch(1);
    layout->addLayout(top);
    ESG_SelfFB = new ExtStringGrid(sheet);
    ESG_SelfFB->setObjectName(QStringLiteral("ESG_SelfFB"));
    ESG_SelfFB->setDefaultRowHeight(18);
    ESG_SelfFB->setDefaultColWidth(32);
    // The one fixed column holds the periods and stays in place while the value columns scroll.
    ESG_SelfFB->setFixedCols(1);
    ESG_SelfFB->setRangeSelect(true);
    ESG_SelfFB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ESG_SelfFB->setStyleSheet(QStringLiteral("QTableView { gridline-color: black; }"));
    layout->addWidget(ESG_SelfFB, 1);
}

// Builds the table that FillStringTable fills: each text takes a group of columns, holding the
// text, its integer and its count, and the fourth column of a group is a narrow separator.
void TDetailIntegerFrm::buildTextSheet(QWidget* sheet)
{
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* caption =
        new QLabel(QStringLiteral("本次双击的是字符串型数据，将按以下表格转成整数型数据，用于分析走势！"), sheet);
    caption->setObjectName(QStringLiteral("PN_Content"));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    ESG_Content = new ExtStringGrid(sheet);
    ESG_Content->setObjectName(QStringLiteral("ESG_Content"));
    ESG_Content->setDefaultColWidth(50);
    ESG_Content->setDefaultRowHeight(18);
    ESG_Content->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ESG_Content->setColCount(TextTableColumns);
    // The header row and one empty row until FillStringTable sets the real count.
    ESG_Content->setRowCount(2);
    const QString groupTitles[] = {QStringLiteral("字符串"), QStringLiteral("整数"), QStringLiteral("次数")};
    const int groupWidths[] = {80, 50, 50};
    // Position 3 in a group gets the separator width and colour; positions 0 to 2 take their title
    // and width from the arrays above.
    for (int c = 0; c < TextTableColumns; ++c) {
        const int inGroup = c % TextTableGroupWidth;
        if (inGroup == 3) {
            ESG_Content->setColumnWidth(c, 10);
            ESG_Content->setColumnColor(c, VclColor::toQColor(VclColor::clBtnFace));
            continue;
        }
        ESG_Content->setTitle(c, groupTitles[inGroup]);
        ESG_Content->setColumnWidth(c, groupWidths[inGroup]);
        // The strings are the cells of the column handed over, which may be the user's long texts.
        if (inGroup == 0)
            ESG_Content->setColumnMostWidth(c, UserTextMostWidth);
    }
    layout->addWidget(ESG_Content, 1);
    auto* findPanel = new QWidget(sheet);
    findPanel->setObjectName(QStringLiteral("PN_Find"));
    auto* find = new QHBoxLayout(findPanel);
    find->setContentsMargins(0, 0, 0, 0);
    find->addWidget(new QLabel(QStringLiteral("要查找的字符串是"), findPanel));
    CB_Find = new QComboBox(findPanel);
    CB_Find->setObjectName(QStringLiteral("CB_Find"));
    CB_Find->setEditable(true);
    // Typing a text to look up must not add it to the list, which holds only the series' own
    // texts.
    CB_Find->setInsertPolicy(QComboBox::NoInsert);
    CB_Find->setMinimumWidth(120);
    find->addWidget(CB_Find, 1);
    find->addWidget(new QLabel(QStringLiteral("该字符串在本次分析中被替换成整数："), findPanel));
    LB_3 = new QLabel(findPanel);
    LB_3->setObjectName(QStringLiteral("LB_3"));
    LB_3->setMinimumWidth(60);
    LB_3->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    find->addWidget(LB_3);
    layout->addWidget(findPanel);
}

// The row of value labels built here is filled by writeNextLabels, the grid by search, and the
// next-period curve and bar sheets are built into PageControl2 at the end.
void TDetailIntegerFrm::buildSearchSheet(QWidget* sheet)
{
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* panel = new QGroupBox(sheet);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(new QLabel(QStringLiteral("分析走势"), panel), 0, 0);
    edit1 = new QLineEdit(panel);
    edit1->setObjectName(QStringLiteral("edit1"));
    QFont bold = edit1->font();
    bold.setBold(true);
    edit1->setFont(bold);
    QPalette palette = edit1->palette();
    palette.setColor(QPalette::Text, VclColor::toQColor(VclColor::clBlue));
    edit1->setPalette(palette);
    grid->addWidget(edit1, 0, 1, 1, 7);
    BitBtn1 = new QPushButton(QStringLiteral("分析"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    grid->addWidget(BitBtn1, 0, 8);
    Btn_Edit = new QPushButton(QStringLiteral("编辑..."), panel);
    Btn_Edit->setObjectName(QStringLiteral("Btn_Edit"));
    grid->addWidget(Btn_Edit, 0, 9);
    auto* hint = new QLabel(QStringLiteral("走势的各个值用空格分开，例如走势1→2→3输入为：1 2 3"), panel);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    grid->addWidget(hint, 1, 1, 1, 9);

    grid->addWidget(new QLabel(QStringLiteral("下期分析值"), panel), 2, 0);
    const QString minMaxHint = QStringLiteral("形成“分析的走势”时下一期所有取值的最小或最大值");
    const QString bigSmallHint = QStringLiteral("把双击列所有取值的[最小..最大]分成大小两个区");
    struct Item
    {
        QLabel** label;
        const char* name;
        QString caption;
        QString hint;
    };
    // Each entry points at the member that receives its value label, so a single loop builds every
    // caption and value pair and stores the value label where writeNextLabels expects it.
    const Item items[] = {
        {&LB_NextAll, "LB_NextAll", QStringLiteral("符合条件"), QString()},
        {&LB_NextO, "LB_NextO", QStringLiteral("奇数"), QString()},
        {&LB_NextE, "LB_NextE", QStringLiteral("偶数"), QString()},
        {&LB_NextP, "LB_NextP", QStringLiteral("质数"), QString()},
        {&LB_NextNP, "LB_NextNP", QStringLiteral("合数"), QString()},
        {&LB_NextMin, "LB_NextMin", QStringLiteral("最小"), minMaxHint},
        {&LB_NextMax, "LB_NextMax", QStringLiteral("最大"), minMaxHint},
        {&LB_NextS, "LB_NextS", QStringLiteral("小数"), bigSmallHint},
        {&LB_NextB, "LB_NextB", QStringLiteral("大数"), bigSmallHint},
    };
    // Counting starts at 1 so that the pairs line up under edit1 and leave column 0 for the row's
    // caption.
    int col = 1;
    for (const Item& item : items) {
        auto* caption = new QLabel(item.caption, panel);
        auto* value = new QLabel(QStringLiteral("0"), panel);
        value->setObjectName(QLatin1String(item.name));
        value->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        caption->setToolTip(item.hint);
        value->setToolTip(item.hint);
        auto* pair = new QHBoxLayout;
        pair->addWidget(caption);
        pair->addWidget(value);
        pair->addStretch(1);
        grid->addLayout(pair, 2, col++);
        *item.label = value;
    }
    layout->addWidget(panel);

    PageControl2 = new QTabWidget(sheet);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto* sheet4 = new QWidget;
    sheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto* tableLayout = new QVBoxLayout(sheet4);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    ExtStringGrid1 = new ExtStringGrid(sheet4);
    ExtStringGrid1->setObjectName(QStringLiteral("ExtStringGrid1"));
    ExtStringGrid1->setMultiLevelTitles(true);
    ExtStringGrid1->setColCount(10);
    ExtStringGrid1->setRowCount(2);
    ExtStringGrid1->setFixedCols(1);
    ExtStringGrid1->setRangeSelect(true);
    // The | in a title splits it into two header levels for the multi-level titles; the 10 columns
    // match the 10 cells of each search result row.
    const QStringList titles = {QStringLiteral("分析走势"),        QStringLiteral("上一期|期号"),
                                QStringLiteral("上一期|开奖号码"), QStringLiteral("上一期|值"),
                                QStringLiteral("形成期|期号"),     QStringLiteral("形成期|开奖号码"),
                                QStringLiteral("形成期|值"),       QStringLiteral("下一期|期号"),
                                QStringLiteral("下一期|开奖号"),   QStringLiteral("下一期|值")};
    const int widths[] = {80, 55, 113, 30, 55, 113, 30, 55, 113, 30};
    // A draw text or a period never cut off, whatever the font.
    const QFontMetrics metrics(ExtStringGrid1->font());
    const int drawWidth = metrics.horizontalAdvance(QStringLiteral("00 00 00 00 00 00+00")) + 10;
    const int periodWidth = metrics.horizontalAdvance(QStringLiteral("0000000")) + 10;
    // Columns 2, 5 and 8 hold draw numbers and columns 1, 4 and 7 hold periods. Each of these
    // takes the larger of its preset width and the measured width.
    for (int c = 0; c < 10; ++c) {
        ExtStringGrid1->setTitle(c, titles[c]);
        int width = widths[c];
        if (c == 2 || c == 5 || c == 8)
            width = std::max(width, drawWidth);
        else if (c == 1 || c == 4 || c == 7)
            width = std::max(width, periodWidth);
        ExtStringGrid1->setColumnWidth(c, width);
    }
    tableLayout->addWidget(ExtStringGrid1);
    PageControl2->addTab(sheet4, QStringLiteral("数据表格"));
    // The next-period sheets become tabs 1 and 2 of PageControl2 after the table at 0, which
    // search selects when only the table has content.
    auto* sheet5 = buildCurveSheet(m_next, true);
    sheet5->setObjectName(QStringLiteral("TabSheet5"));
    PageControl2->addTab(sheet5, QStringLiteral("下期走势曲线"));
    auto* sheet6 = buildBarSheet(m_nextBars, true);
    sheet6->setObjectName(QStringLiteral("TabSheet6"));
    PageControl2->addTab(sheet6, QStringLiteral("下期次数统计"));
    layout->addWidget(PageControl2, 1);
}

// The order matters. The series is shown before the search so that search copies it. The start
// sequence is written while SpaceKeyDown is 0, so it does not search twice. The one search runs
// loudly, so a missing sequence brings a warning. LoadSettings then redraws with the saved
// choices. The distribution grid is filled only after that, as LoadSettings notes. The window
// deletes itself on close, so the pointer returned is not the caller's to free.
TDetailIntegerFrm* TDetailIntegerFrm::Open(QWidget* owner, DialogService& dialogs, const QString& appDir,
                                           std::shared_ptr<const DrawHistoryData> history,
                                           const DetailIntegerSource& source, DetailIntegerRebuild rebuild)
{
    auto* frm = new TDetailIntegerFrm(owner, dialogs, appDir, std::move(history));
    frm->m_rebuild = std::move(rebuild);
    // Only a series coded from texts keeps the text table tab.
    const bool coded = source.series.isCodedText();
    if (!coded)
        frm->PageControl1->setTabVisible(4, false);
    frm->showSeries(source);
    frm->setStartSequence(source.startText);
    frm->BitBtn1Click();
    frm->LoadSettings();
    if (!coded && frm->PageControl1->currentIndex() == 4)
        frm->PageControl1->setCurrentIndex(0);
    frm->showDistribution();
    frm->RestoreWindowPos();
    frm->show();
    return frm;
}

// setSeries comes first because every draw below reads Periods and Values. m_openLastPoint has to
// be set before DrawTrendCurves, which colours the last point from it, and CountValues before
// DrawCountBars, which draws m_counts.
void TDetailIntegerFrm::showSeries(const DetailIntegerSource& source)
{
    const IntegerSeries& series = source.series;
    setSeries(series.Periods, series.Values);
    m_openLastPoint = source.openLastPoint;
    DrawTrendCurves();
    CountValues();
    DrawCountBars();
    setStatusText(0, source.status);
    if (series.isCodedText())
        setValueTexts(series.ValueTexts, series.TextCounts);
}

void TDetailIntegerFrm::showDistribution()
{
    // Worked out in long long so that max - min + 1 cannot overflow int. For example, a maximum of
    // 2147483647 and a minimum of 0 give 2147483648.
    const long long span = static_cast<long long>(MaxOfInts(Values)) - MinOfNonNegInts(Values) + 1;
    PageControl1->setTabVisible(2, span <= DistributionColumnLimit);
    if (PageControl1->isTabVisible(2))
        FillDistributionGrid();
}

// The window is marked stale before anything else, so a hidden window still rebuilds from the new
// history the next time showEvent runs.
void TDetailIntegerFrm::setHistory(std::shared_ptr<const DrawHistoryData> history)
{
    m_history = history ? std::move(history) : std::make_shared<const DrawHistoryData>();
    m_stale = true;
    if (isVisible())
        followHistory();
}

void TDetailIntegerFrm::followHistory()
{
    m_stale = false;
    // With a rebuild callback, the series is recomputed from the new history and redrawn. Without
    // one, only the search follows the new history.
    if (m_rebuild) {
        showSeries(m_rebuild(*m_history));
        showDistribution();
    }
    // Nobody asked for this search: a sequence the new history lacks empties it without a message.
    search(true);
}

void TDetailIntegerFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale)
        followHistory();
}

void TDetailIntegerFrm::setSeries(const std::vector<int>& periods, const std::vector<int>& values)
{
    // Only the length both vectors share is kept: 5 periods and 3 values keep 3 of each. An empty
    // result becomes a single point of 0, as in the constructor.
    const std::size_t n = std::min(periods.size(), values.size());
    if (n == 0) {
        Periods = {0};
        Values = {0};
        return;
    }
    Periods.assign(periods.begin(), periods.begin() + std::ptrdiff_t(n));
    Values.assign(values.begin(), values.begin() + std::ptrdiff_t(n));
}

// The position of a text in texts is its integer code, which FillStringTable shows beside it and
// FindValueText gives back.
void TDetailIntegerFrm::setValueTexts(const QStringList& texts, const std::vector<int>& counts)
{
    ValueTexts = texts;
    TextCounts = counts;
    FillStringTable();
}

void TDetailIntegerFrm::setStatusText(int panel, const QString& text)
{
    (panel == 0 ? m_panel0 : m_panel1)->setText(text);
    if (panel != 0)
        m_panel1->setVisible(!text.isEmpty());
    // The signal lets the owner follow each note in this window's status bar.
    emit statusTextChanged(panel, text);
}

QString TDetailIntegerFrm::statusText(int panel) const
{
    return (panel == 0 ? m_panel0 : m_panel1)->text();
}

void TDetailIntegerFrm::setStartSequence(const QString& text)
{
    // This raises textChanged, but edit1Change ignores it unless the last key pressed in edit1 was
    // a space.
    edit1->setText(text);
}

// Sequence search.

void TDetailIntegerFrm::BitBtn1Click()
{
    search(false);
}

void TDetailIntegerFrm::search(bool quiet)
{
    // The search works on a copy of the current series together with the shared history.
    IntegerSeries series;
    series.Periods = Periods;
    series.Values = Values;
    SequenceSearchResult result = SearchSequence(series, edit1->text(), *m_history);

    ExtStringGrid1->beginUpdate();
    // The grid keeps at least one data row: 3 result rows give 4 grid rows, and no rows give 2,
    // whose one data row is written empty.
    const int rows = result.rows.empty() ? 2 : int(result.rows.size()) + 1;
    ExtStringGrid1->setRowCount(rows);
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < 10; ++c)
            ExtStringGrid1->setCells(c, r, result.rows.empty() ? QString() : result.rows[std::size_t(r - 1)][c]);
    }
    ExtStringGrid1->endUpdate();
    // Cleared before the missing case returns, so that a later redraw of a next-period family does
    // not read the values of an earlier search.
    m_search.NextPeriods.clear();
    m_search.NextValues.clear();

    if (result.sequenceMissing) {
        // A quiet search, one that follows new history, empties the labels and charts and disables
        // the next-period tabs. A loud one warns the user and puts the cursor back in edit1.
        if (quiet) {
            writeNextLabels({});
            clearNextCharts();
            PageControl2->setEnabled(false);
            return;
        }
        m_dialogs.message(this, QStringLiteral("提示"), SequenceMissingMessage, DialogService::Icon::Warning);
        edit1->setFocus();
        return;
    }
    // The whole result replaces the old one, rows, stats, page state and next values together, so
    // the next-period handlers all read from the same search.
    m_search = std::move(result);
    ExtStringGrid1->setCurrentRow(ExtStringGrid1->rowCount() - 1);
    writeNextLabels(m_search.stats);

    switch (m_search.pages) {
    // With no next values, the charts are emptied; with only the open draw, the table tab is shown
    // and the tabs are locked; otherwise the next-period curves and bars are drawn from the new
    // values.
    case NextPagesState::Empty:
        clearNextCharts();
        PageControl2->setEnabled(false);
        break;
    case NextPagesState::OnlyOpen:
        PageControl2->setCurrentIndex(0);
        PageControl2->setEnabled(false);
        break;
    case NextPagesState::Draw:
        PageControl2->setEnabled(true);
        DrawNextTrendCurves();
        CountNextValues();
        DrawNextCountBars();
        break;
    }
}

void TDetailIntegerFrm::writeNextLabels(const NextValueStats& stats)
{
    // An empty stats object, as quiet search passes it, shows the default value of each field.
    LB_NextAll->setText(QString::number(stats.all));
    LB_NextO->setText(QString::number(stats.odd));
    LB_NextE->setText(QString::number(stats.even));
    LB_NextP->setText(QString::number(stats.prime));
    LB_NextNP->setText(QString::number(stats.composite));
    LB_NextMin->setText(QString::number(stats.min));
    LB_NextMax->setText(QString::number(stats.max));
    LB_NextS->setText(QString::number(stats.small));
    LB_NextB->setText(QString::number(stats.big));
}

void TDetailIntegerFrm::clearNextCharts()
{
    // Both series of the curve chart, the curve and its average, are emptied along with the
    // derived curve and the bars.
    m_next.chart->setSeriesPoints(0, {});
    m_next.chart->setSeriesPoints(1, {});
    m_next.derived->setSeriesPoints(0, {});
    m_nextBars.chart->setSeriesPoints(0, {});
}

void TDetailIntegerFrm::Btn_EditClick()
{
    // The form returned is kept so that nextTermEditFrm can hand it to callers.
    m_nextTermEditFrm = TNextTermEditFrm::Open(this);
}

TNextTermEditFrm* TDetailIntegerFrm::nextTermEditFrm() const
{
    return m_nextTermEditFrm;
}

QString TDetailIntegerFrm::sequenceText() const
{
    return edit1->text();
}

void TDetailIntegerFrm::CountValues()
{
    // The counts are kept for DrawCountBars, which reads them on each redraw rather than counting
    // again.
    m_counts = ::CountValues(Values);
}

void TDetailIntegerFrm::CountNextValues()
{
    // Stored inside m_search, so the next counts are replaced whenever a search replaces the
    // result.
    m_search.nextCounts = ::CountNextValues(m_search.NextValues);
}

// Distribution grid and text table.

namespace {

// What the distribution grid's computed cells read: their own copy, so that a series set anew never leaves
// them reading past its end.
struct DistributionCells
{
    std::vector<int> periods;
    std::vector<int> values;
    SeriesDistribution distribution;
    bool omissions = false;
};

} // namespace

void TDetailIntegerFrm::FillDistributionGrid()
{
    // Every column provider below holds this shared copy, so it stays alive as long as the grid
    // keeps those providers, and the next fill replaces it.
    auto data = std::make_shared<DistributionCells>();
    data->periods = Periods;
    data->values = Values;
    data->distribution = SeriesDistribution(Values, std::max(0, RG_SelfSortType->itemIndex()));
    const SeriesDistribution& distribution = data->distribution;
    const int cols = distribution.columnCount();
    // When the distribution gives no omission values, the checkbox is unticked and disabled, so
    // the grid shows no counters.
    if (!distribution.omissionShown()) {
        // Unticking here is part of this fill, not a new one.
        const QSignalBlocker blocker(ck_SelfYL);
        ck_SelfYL->setChecked(false);
    }
    ck_SelfYL->setEnabled(distribution.omissionShown());
    // Read once per fill; ticking or unticking the box runs a new fill through ck_SelfYLClick.
    data->omissions = ck_SelfYL->isChecked();

    ExtStringGrid* grid = ESG_SelfFB;
    grid->beginUpdate();
    // Every cell is computed and none has a look of its own, so a grid of the same size (another order,
    // colour or omission choice) needs no emptying: its columns are set anew below.
    const int rows = distribution.pointCount() + 1;
    if (grid->colCount() != cols || grid->rowCount() != rows) {
        // The rows go first: emptying the cells of a whole series measures every column over them.
        grid->setRowCount(2);
        grid->clear();
        grid->setColCount(cols);
    }
    const QColor color1 = VclColor::toQColor(panelColor(PN_SelfColor1));
    const QColor color2 = VclColor::toQColor(panelColor(PN_SelfColor2));
    const QColor gray = VclColor::toQColor(VclColor::clGray);
    const QColor light = VclColor::toQColor(VclColor::cl3DLight);
    const QColor text = VclColor::toQColor(VclColor::clWindowText);
    for (int c = 0; c < cols; ++c) {
        // Column 0 is wider for periods. Columns 1 and 2 take the light colour, and from column 3
        // on, odd columns take colour one and even columns colour two, so column 3 gets colour one
        // and column 4 colour two. Value columns write in gray, which hit cells then override.
        grid->setColumnWidth(c, c == 0 ? 55 : 30);
        grid->setColumnAlignment(c, Qt::AlignCenter);
        grid->setColumnColor(c, c == 1 || c == 2 ? light : c % 2 ? color1 : color2);
        grid->setColumnFontColor(c, c < DistributionLeadColumns ? text : gray);
        // A value column's title is the value it stands for.
        if (c >= DistributionLeadColumns)
            grid->setTitle(c, QString::number(distribution.columnValue(c)));
    }
    grid->setTitle(0, QStringLiteral("期号"));
    grid->setTitle(1, QStringLiteral("值"));
    grid->setTitle(2, QStringLiteral("遗"));

    // The cells are computed when drawn: a long series over a hundred values would otherwise store a text
    // per cell. The providers come before the rows, so that no column is measured over its empty cells.
    grid->setColumnProvider(0, [data](int, int row, ExtGridCell& cell) {
        // row - 1 because grid row 0 is the title row and data row r holds point r - 1.
        cell.text = QString::number(data->periods[std::size_t(row - 1)]);
    });
    grid->setColumnProvider(1, [data](int, int row, ExtGridCell& cell) {
        cell.text = QString::number(data->values[std::size_t(row - 1)]);
    });
    grid->setColumnProvider(2, [data](int, int row, ExtGridCell& cell) {
        const int omission = data->distribution.omissionBefore(row - 1);
        // A negative omission leaves the cell empty.
        cell.text = omission < 0 ? QString() : QString::number(omission);
    });
    const QColor hitBackground = VclColor::toQColor(VclColor::clRed);
    const QColor hitFont = VclColor::toQColor(VclColor::clYellow);
    for (int c = DistributionLeadColumns; c < cols; ++c) {
        grid->setColumnProvider(c, [data, hitBackground, hitFont](int col, int row, ExtGridCell& cell) {
            // A counter of 0 marks the row where the column's value occurs, and that cell shows
            // the value in yellow bold on red. Any other cell shows its counter only when
            // omissions are on, and is left empty otherwise.
            const int counter = data->distribution.counter(row - 1, col);
            if (counter == 0) {
                cell.text = QString::number(data->distribution.columnValue(col));
                cell.background = hitBackground;
                cell.fontColor = hitFont;
                cell.bold = 1;
            } else if (data->omissions) {
                cell.text = QString::number(counter);
            }
        });
    }
    grid->setRowCount(rows);
    grid->endUpdate();
    // Selecting the last row brings the newest period into view.
    grid->setCurrentRow(grid->rowCount() - 1);
}

void TDetailIntegerFrm::ck_SelfYLClick()
{
    FillDistributionGrid();
}

void TDetailIntegerFrm::RG_SelfSortTypeClick()
{
    FillDistributionGrid();
}

void TDetailIntegerFrm::chooseDistributionColor(ClickLabel* panel)
{
    // The current colour goes in and the chosen one comes out through color. When the dialog is
    // cancelled, the panel and the grid stay as they were.
    int color = panelColor(panel);
    if (!m_dialogs.chooseColor(this, color))
        return;
    setPanelColor(panel, color);
    FillDistributionGrid();
}

void TDetailIntegerFrm::PN_SelfColor1Click()
{
    chooseDistributionColor(PN_SelfColor1);
}

void TDetailIntegerFrm::PN_SelfColor2Click()
{
    chooseDistributionColor(PN_SelfColor2);
}

void TDetailIntegerFrm::TabSheet8Show()
{
    ESG_SelfFB->setCurrentRow(ESG_SelfFB->rowCount() - 1);
}

void TDetailIntegerFrm::FillStringTable()
{
    {
        // The blocker keeps clearing and refilling the box from running CB_FindChange on each
        // step.
        const QSignalBlocker blocker(CB_Find);
        // A sorted copy is used so that ValueTexts keeps its order, because the order of
        // ValueTexts is the codes.
        QStringList sorted = ValueTexts;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        CB_Find->clear();
        CB_Find->addItems(sorted);
        CB_Find->setCurrentIndex(-1);
        CB_Find->setEditText(QString());
    }
    const int count = int(ValueTexts.size());
    ESG_Content->beginUpdate();
    ESG_Content->setRowCount(TextTableRowCount(count));
    // Every data cell is emptied first, so that cells left over from a longer list do not remain
    // when the row count does not shrink.
    for (int r = 1; r < ESG_Content->rowCount(); ++r) {
        for (int c = 0; c < TextTableColumns; ++c)
            ESG_Content->setCells(c, r, QString());
    }
    // TextTableRow and TextTableColumn place text i in its group; the two cells after it get its
    // code i and its count, and the count is 0 when TextCounts is shorter than ValueTexts.
    for (int i = 0; i < count; ++i) {
        const int row = TextTableRow(i);
        const int col = TextTableColumn(i);
        ESG_Content->setCells(col, row, ValueTexts[i]);
        ESG_Content->setCells(col + 1, row, QString::number(i));
        const int texts = i < int(TextCounts.size()) ? TextCounts[std::size_t(i)] : 0;
        ESG_Content->setCells(col + 2, row, QString::number(texts));
    }
    ESG_Content->endUpdate();
}

void TDetailIntegerFrm::CB_FindChange()
{
    // FindValueText gives the position of the text in ValueTexts, which is its code, or a negative
    // number when it is not found, which shows as an empty label.
    const int code = FindValueText(ValueTexts, CB_Find->currentText());
    LB_3->setText(code < 0 ? QString() : QString::number(code));
}

// Grid clicks and exports.

void TDetailIntegerFrm::ESG_SelfFBFixedCellClick(int col, int row)
{
    selectFixedCellLine(*ESG_SelfFB, col, row);
}

void TDetailIntegerFrm::ExtStringGrid1FixedCellClick(int col, int row)
{
    selectFixedCellLine(*ExtStringGrid1, col, row);
}

void TDetailIntegerFrm::mainStatus(const QString& text)
{
    // The callback is optional; with none set, messages meant for the main window are dropped.
    if (m_mainStatus)
        m_mainStatus(text);
}

void TDetailIntegerFrm::ESG_SelfFBKeyDown(QKeyEvent* event)
{
    // handleGridKey decides which key copies and which exports. An export of the distribution grid
    // sends its notes both to this window's status bar and to the main window's.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_SelfFB); },
        [this] {
            const GridExportHost host{&m_dialogs, this, m_appDir,
                                      [this](const QString& text) { setStatusText(0, text); },
                                      [this](const QString& text) { mainStatus(text); }};
            exportGrid(*ESG_SelfFB, ExportMembers::detail(), host);
        });
}

void TDetailIntegerFrm::ExtStringGrid1KeyDown(QKeyEvent* event)
{
    handleGridKey(
        event, [this] { copyGridSelection(*ExtStringGrid1); },
        [this] {
            // The search grid reports only to the main window and passes no second status sink.
            const GridExportHost host{&m_dialogs, this, m_appDir, [this](const QString& text) { mainStatus(text); }, {}};
            exportGrid(*ExtStringGrid1, ExportMembers::detailMatch(), host);
        });
}

bool TDetailIntegerFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit1) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Recorded on each key press before the edit takes the key, so that edit1Change, which
            // runs once the text has changed, knows whether a space caused it.
            SpaceKeyDown = key->key() == Qt::Key_Space ? 1 : 0;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The key is consumed, so the search runs once here and QLineEdit does not act on
                // it.
                BitBtn1Click();
                return true;
            }
            // Typed letters show in upper case.
            const QString text = key->text();
            // Text that is already upper case, such as digits and spaces, goes on to the edit. Any
            // other text is inserted in upper case and consumed, so that "a" becomes "A" and is
            // not also inserted as typed.
            if (!text.isEmpty() && text != text.toUpper()) {
                edit1->insert(text.toUpper());
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // Each focus change and click moves the cursor to the start of the text.
            edit1->setCursorPosition(0);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDetailIntegerFrm::edit1Change()
{
    // Only a change caused by typing a space searches, so typing "1 2 " searches once after each
    // space.
    if (SpaceKeyDown != 1)
        return;
    edit1->setCursorPosition(0);
    BitBtn1Click();
}

// Settings and bounds.

void TDetailIntegerFrm::LoadSettings()
{
    // The settings are read from the ini file in the application folder.
    const DetailIntegerSettings s = ReadDetailIntegerSettings(IniFile(m_appDir + QStringLiteral("YarvSet.ini")));
    SavedTop = s.Top;
    SavedLeft = s.Left;
    SavedWidth = s.Width;
    SavedHeight = s.Height;
    m_self.showValues->setChecked(s.SelfY1);
    m_self.showAverage->setChecked(s.ShowAVG);
    // The texts go in with their signals held back; each family's handler then redraws once with
    // all of them in place.
    setComboText(m_self.run, s.SelfLX);
    setComboText(m_self.bigSmall, s.SelfDX);
    setComboText(m_self.remainder, s.SelfYS);
    setComboText(m_self.zone, s.SelfQJ);
    m_self.listed->setText(s.SelfZD);
    m_self.choice->setItemIndex(s.SelfAIdx);
    // This enables the parameter box of the saved choice and draws the curves before the saved
    // page size is applied.
    RG_1Click();
    setComboText(m_self.pageSize, s.SelfLineQS);
    CB_QS1Change();
    m_selfBars.order->setItemIndex(s.SelfSort);
    DrawCountBars();
    setComboText(m_selfBars.pageSize, s.SelfBarQS);
    CB_QS3Change();
    m_selfBars.view3D->setChecked(s.SelfBar3D);
    // The checkbox starts ticked, so setChecked(true) changes nothing and emits no toggled signal,
    // and the handler is called here instead. Unticking does emit, which runs the handler.
    if (s.SelfBar3D)
        ck_3D3Click();
    m_selfBars.showCounts->setChecked(s.SelfBarTimer);
    if (s.SelfBarTimer)
        ck_Timers3Click();
    m_next.showValues->setChecked(s.NextY1);
    m_next.showAverage->setChecked(s.NextShowAVG);
    {
        // The creators fill the distribution grid once the settings are in.
        const QSignalBlocker yl(ck_SelfYL);
        const QSignalBlocker order(RG_SelfSortType);
        ck_SelfYL->setChecked(s.SelfYL);
        RG_SelfSortType->setItemIndex(s.SelfSortType);
    }
    setPanelColor(PN_SelfColor1, s.SelfColor1);
    setPanelColor(PN_SelfColor2, s.SelfColor2);
    setComboText(m_next.run, s.NextLX);
    setComboText(m_next.bigSmall, s.NextDX);
    setComboText(m_next.remainder, s.NextYS);
    setComboText(m_next.zone, s.NextQJ);
    m_next.listed->setText(s.NextZD);
    m_next.choice->setItemIndex(s.NextAIdx);
    RG_2Click();
    setComboText(m_next.pageSize, s.NextLineQS);
    CB_QS2Change();
    m_nextBars.order->setItemIndex(s.NextSort);
    DrawNextCountBars();
    setComboText(m_nextBars.pageSize, s.NextBarQS);
    CB_QS4Change();
    m_nextBars.view3D->setChecked(s.NextBar3D);
    if (s.NextBar3D)
        ck_3D4Click();
    m_nextBars.showCounts->setChecked(s.NextBarTimer);
    if (s.NextBarTimer)
        ck_Timers4Click();
    // A saved index that is out of range or belongs to a hidden tab falls back to the first tab;
    // for example, 4 while the text table is hidden gives 0.
    auto applyPage = [](QTabWidget* pages, int index) {
        pages->setCurrentIndex(index >= 0 && index < pages->count() && pages->isTabVisible(index) ? index : 0);
    };
    applyPage(PageControl1, s.PageIdx1);
    applyPage(PageControl2, s.PageIdx2);
}

QString TDetailIntegerFrm::SaveSettings()
{
    DetailIntegerSettings s;
    // The frameless geometry is saved and is the same rectangle that RestoreWindowPos passes to
    // setGeometry.
    const QRect bounds = geometry();
    s.Left = bounds.left();
    s.Top = bounds.top();
    s.Width = bounds.width();
    s.Height = bounds.height();
    s.SelfAIdx = m_self.choice->itemIndex();
    s.SelfLX = m_self.run->currentText();
    s.SelfDX = m_self.bigSmall->currentText();
    s.SelfYS = m_self.remainder->currentText();
    s.SelfQJ = m_self.zone->currentText();
    s.SelfZD = m_self.listed->text();
    s.SelfLineQS = m_self.pageSize->currentText();
    s.SelfY1 = m_self.showValues->isChecked();
    s.SelfSort = m_selfBars.order->itemIndex();
    s.SelfBarQS = m_selfBars.pageSize->currentText();
    s.SelfBar3D = m_selfBars.view3D->isChecked();
    s.SelfBarTimer = m_selfBars.showCounts->isChecked();
    s.ShowAVG = m_self.showAverage->isChecked();
    s.SelfYL = ck_SelfYL->isChecked();
    s.SelfColor1 = panelColor(PN_SelfColor1);
    s.SelfColor2 = panelColor(PN_SelfColor2);
    s.SelfSortType = RG_SelfSortType->itemIndex();
    s.NextAIdx = m_next.choice->itemIndex();
    s.NextLX = m_next.run->currentText();
    s.NextDX = m_next.bigSmall->currentText();
    s.NextYS = m_next.remainder->currentText();
    s.NextQJ = m_next.zone->currentText();
    s.NextZD = m_next.listed->text();
    s.NextLineQS = m_next.pageSize->currentText();
    s.NextY1 = m_next.showValues->isChecked();
    s.NextSort = m_nextBars.order->itemIndex();
    s.NextBarQS = m_nextBars.pageSize->currentText();
    s.NextBar3D = m_nextBars.view3D->isChecked();
    s.NextBarTimer = m_nextBars.showCounts->isChecked();
    s.NextShowAVG = m_next.showAverage->isChecked();
    s.PageIdx2 = PageControl2->currentIndex();
    s.PageIdx1 = PageControl1->currentIndex();
    const QString path = m_appDir + QStringLiteral("YarvSet.ini");
    // When the file cannot be written, the text naming the path and the reason is returned and
    // nothing else is checked.
    if (QString refusal; !SaveDetailIntegerSettings(path, s, &refusal))
        return Tavrin::writeProblemText(path, refusal);
    // Every other setting is written; a text that could not be (a file's broken bytes) is named.
    const auto fieldOf = [](QWidget* editor) {
        // An editor without a guard gives an empty field name.
        const TextEntryGuard* guard = TextEntryGuard::of(editor);
        return guard ? guard->field() : QString();
    };
    m_keptAtClose = TypedText::keptAtClose({
        {fieldOf(m_self.run), s.SelfLX},
        {fieldOf(m_self.bigSmall), s.SelfDX},
        {fieldOf(m_self.remainder), s.SelfYS},
        {fieldOf(m_self.zone), s.SelfQJ},
        {fieldOf(m_self.listed), s.SelfZD},
        {fieldOf(m_self.pageSize), s.SelfLineQS},
        {fieldOf(m_selfBars.pageSize), s.SelfBarQS},
        {fieldOf(m_next.run), s.NextLX},
        {fieldOf(m_next.bigSmall), s.NextDX},
        {fieldOf(m_next.remainder), s.NextYS},
        {fieldOf(m_next.zone), s.NextQJ},
        {fieldOf(m_next.listed), s.NextZD},
        {fieldOf(m_next.pageSize), s.NextLineQS},
        {fieldOf(m_nextBars.pageSize), s.NextBarQS},
    });
    // Empty means the settings were written; m_keptAtClose can still hold a note for closeEvent to
    // show.
    return QString();
}

void TDetailIntegerFrm::RestoreWindowPos()
{
    DetailIntegerSettings bounds;
    bounds.Top = SavedTop;
    bounds.Left = SavedLeft;
    bounds.Width = SavedWidth;
    bounds.Height = SavedHeight;
    // The saved bounds are used when DetailBoundsUsable accepts them. Otherwise the window is
    // centred on the owner's frame, and with no owner it stays where it is.
    if (DetailBoundsUsable(bounds)) {
        setGeometry(SavedLeft, SavedTop, SavedWidth, SavedHeight);
        return;
    }
    QWidget* owner = parentWidget();
    if (owner) {
        const QRect outer = owner->frameGeometry();
        move(outer.center() - QPoint(width() / 2, height() / 2));
    }
}

void TDetailIntegerFrm::closeEvent(QCloseEvent* event)
{
    // A failed write is reported in place of the note on kept texts, and the close goes on in both
    // cases.
    if (const QString problem = SaveSettings(); !problem.isEmpty()) {
        // The window closes all the same; the user learns that the settings were not kept.
        m_dialogs.message(this, Tavrin::ProductName, problem, DialogService::Icon::Warning);
    } else if (!m_keptAtClose.isEmpty()) {
        m_dialogs.message(this, TypedText::Caption, m_keptAtClose, DialogService::Icon::Warning);
    }
    event->accept();
}

void TDetailIntegerFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TDetailIntegerFrm::FormResize()
{
    // The second status panel is 250 wide, so the first keeps the width of the bar less 260.
    m_panel0->setMinimumWidth(trimmedWidth(StatusBar1, 260));
    // The derived curves take a quarter and a fifth of the window height: a window 488 high gives
    // 122 and 97.
    m_self.derived->setFixedHeight(height() / 4);
    m_next.derived->setFixedHeight(height() / 5);
}

// Curves.

const std::vector<int>& TDetailIntegerFrm::familyPeriods(bool next) const
{
    // The next-period family draws the values that followed each match of the last search; the
    // other draws the series itself.
    return next ? m_search.NextPeriods : Periods;
}

const std::vector<int>& TDetailIntegerFrm::familyValues(bool next) const
{
    return next ? m_search.NextValues : Values;
}

int TDetailIntegerFrm::curvePointCount(const CurveFamily& f) const
{
    // The count is read from the points drawn, so the track handlers work with what is shown
    // rather than with the source series.
    return f.chart->seriesCount() > 0 ? int(f.chart->data().series[0].points.size()) : 0;
}

void TDetailIntegerFrm::drawCurves(CurveFamily& f, bool next)
{
    bool replaced = false;
    // replaced is set when the text was not taken as typed; showFallback then writes the fallback
    // into the box unless the user is still typing in it.
    const int pageSize = CurvePageSize(f.pageSize->currentText(), &replaced);
    if (replaced)
        showFallback(f.pageSize, CurvePageSizeFallback);
    // With no choice made, the index is -1 and is taken as the first transform.
    const int transform = std::max(0, f.choice->itemIndex());
    QComboBox* parameterControl = nullptr;
    switch (transform) {
    case TransformRun:
        parameterControl = f.run;
        break;
    case TransformBigSmall:
        parameterControl = f.bigSmall;
        break;
    case TransformRemainder:
        parameterControl = f.remainder;
        break;
    case TransformZone:
        parameterControl = f.zone;
        break;
    default:
        break;
    }
    // Transforms without a parameter box draw with 5, the same value as the fallback written into
    // a box.
    int parameter = 5;
    if (parameterControl) {
        parameter = TransformParameter(transform, parameterControl->currentText(), &replaced);
        if (replaced)
            showFallback(parameterControl, QStringLiteral("5"));
    }
    SeriesCurves curves =
        BuildSeriesCurves(familyPeriods(next), familyValues(next), transform, parameter, f.listed->text());
    // Only the series itself, handed over with its last point open, colours that last point blue;
    // the next-period curve does not.
    if (!next && m_openLastPoint && !curves.values.empty())
        curves.values.back().color = VclColor::clBlue;
    f.chart->setSeriesPoints(0, curves.values);
    f.derived->setSeriesPoints(0, curves.derived);

    const int count = int(curves.values.size());
    TrackRange track;
    // The helper says whether the points need a scroll and gives the range and starting position
    // of the slider; the slider's own signal is held back so that its handler runs once, below.
    if (CurveTrackAfterDraw(count, pageSize, track)) {
        {
            const QSignalBlocker blocker(f.track);
            f.track->setRange(track.minimum, track.maximum);
            f.track->setValue(track.position);
        }
        // Shown first: the trackbar action hides it again when the page size shows every point.
        f.scroll->setVisible(true);
        curveTrackChanged(f, next);
    } else {
        f.scroll->setVisible(false);
        // With no points, the axes are left as they were.
        if (count > 0) {
            f.chart->setBottomAxisRange(1, count);
            f.derived->setBottomAxisRange(1, count);
        }
    }
    // The average covers the visible window, so it is worked out again after each redraw.
    if (f.showAverage->isChecked())
        showAverage(f);
    else
        f.chart->setSeriesActive(1, false);
}

void TDetailIntegerFrm::curveTrackChanged(CurveFamily& f, bool next)
{
    Q_UNUSED(next);
    const int count = curvePointCount(f);
    // The window is taken from the drawn count, the page size and the slider. The slider's scroll
    // panel is shown or hidden with the window's scrollVisible flag.
    const AxisWindow window = CurveWindow(count, CurvePageSize(f.pageSize->currentText()), f.track->value());
    f.scroll->setVisible(window.scrollVisible);
    // With no points and no scroll, the axes are left as they were.
    if (window.scrollVisible || count > 0) {
        f.chart->setBottomAxisRange(window.min, window.max);
        f.derived->setBottomAxisRange(window.min, window.max);
    }
    if (f.showAverage->isChecked())
        showAverage(f);
    else
        f.chart->setSeriesActive(1, false);
}

void TDetailIntegerFrm::curvePageSizeChanged(CurveFamily& f, bool next)
{
    // The trackbar and the window count the same page: a text that is no number is the fallback for both, else the
    // trackbar would go past the points the window then shows none of.
    bool replaced = false;
    const int pageSize = CurvePageSize(f.pageSize->currentText(), &replaced);
    if (replaced)
        showFallback(f.pageSize, CurvePageSizeFallback);
    const TrackRange track = CurvePageSizeTrack(curvePointCount(f), pageSize);
    {
        const QSignalBlocker blocker(f.track);
        f.track->setRange(track.minimum, track.maximum);
        // When the helper gives no position, the slider keeps its own, clamped by Qt to the new
        // range.
        if (track.setPosition)
            f.track->setValue(track.position);
    }
    curveTrackChanged(f, next);
}

void TDetailIntegerFrm::showAverage(CurveFamily& f)
{
    f.chart->setSeriesActive(1, true);
    const Chart::Data& data = f.chart->data();
    // An automatic bottom axis has no range of its own, so 0 to 0 is passed and
    // SeriesAveragePoints is left to handle it.
    const double min = data.bottomAxis.automatic ? 0 : data.bottomAxis.min;
    const double max = data.bottomAxis.automatic ? 0 : data.bottomAxis.max;
    f.chart->setSeriesPoints(1, SeriesAveragePoints(data.series[0].points, min, max));
}

void TDetailIntegerFrm::curveChoiceChanged(CurveFamily& f, bool next)
{
    const int choice = f.choice->itemIndex();
    // Only the box of the chosen transform is enabled; for choices that have no box, all five stay
    // disabled.
    f.run->setEnabled(choice == TransformRun);
    f.bigSmall->setEnabled(choice == TransformBigSmall);
    f.remainder->setEnabled(choice == TransformRemainder);
    f.zone->setEnabled(choice == TransformZone);
    f.listed->setEnabled(choice == TransformListed);
    drawCurves(f, next);
}

void TDetailIntegerFrm::DrawTrendCurves()
{
    drawCurves(m_self, false);
}

void TDetailIntegerFrm::DrawNextTrendCurves()
{
    drawCurves(m_next, true);
}

void TDetailIntegerFrm::ShowAverageLine()
{
    showAverage(m_self);
}

void TDetailIntegerFrm::ShowNextAverageLine()
{
    showAverage(m_next);
}

void TDetailIntegerFrm::RG_1Click()
{
    curveChoiceChanged(m_self, false);
}

void TDetailIntegerFrm::RG_2Click()
{
    curveChoiceChanged(m_next, true);
}

void TDetailIntegerFrm::CB_lx1Change()
{
    DrawTrendCurves();
}

void TDetailIntegerFrm::CB_LX2Change()
{
    DrawNextTrendCurves();
}

void TDetailIntegerFrm::ed_zd1KeyPress()
{
    DrawTrendCurves();
}

void TDetailIntegerFrm::ED_ZD2KeyPress()
{
    DrawNextTrendCurves();
}

void TDetailIntegerFrm::CB_QS1Change()
{
    curvePageSizeChanged(m_self, false);
}

void TDetailIntegerFrm::CB_QS2Change()
{
    curvePageSizeChanged(m_next, true);
}

void TDetailIntegerFrm::TB_1Change()
{
    curveTrackChanged(m_self, false);
}

void TDetailIntegerFrm::TB_2Change()
{
    curveTrackChanged(m_next, true);
}

void TDetailIntegerFrm::ck_avg1Click()
{
    // Turning the average on computes it for the visible window; turning it off only hides series
    // 1 and keeps its points.
    if (m_self.showAverage->isChecked())
        ShowAverageLine();
    else
        m_self.chart->setSeriesActive(1, false);
}

void TDetailIntegerFrm::ck_avg2Click()
{
    if (m_next.showAverage->isChecked())
        ShowNextAverageLine();
    else
        m_next.chart->setSeriesActive(1, false);
}

void TDetailIntegerFrm::ck_Y1Click()
{
    // The value marks go on or off on both the curve and the derived curve together.
    m_self.chart->setMarksVisible(0, m_self.showValues->isChecked());
    m_self.derived->setMarksVisible(0, m_self.showValues->isChecked());
}

void TDetailIntegerFrm::ck_y2Click()
{
    m_next.chart->setMarksVisible(0, m_next.showValues->isChecked());
    m_next.derived->setMarksVisible(0, m_next.showValues->isChecked());
}

void TDetailIntegerFrm::drawBars(BarFamily& f, const ValueCountArrays& counts)
{
    bool replaced = false;
    const int pageSize = BarPageSize(f.pageSize->currentText(), &replaced);
    if (replaced)
        showFallback(f.pageSize, BarPageSizeFallback);
    // Index 1 of the order sorts the bars by count instead of by value, and each bar first takes
    // the colour of the hidden colour panel.
    std::vector<Chart::Point> bars = CountBars(counts, f.order->itemIndex() == 1, panelColor(f.color));
    if (f.eachColor->isChecked()) {
        // With 8 colours, bar 9 starts over with the first, red.
        for (std::size_t i = 0; i < bars.size(); ++i)
            bars[i].color = EachBarColors[i % std::size(EachBarColors)];
    }
    f.chart->setSeriesPoints(0, bars);
    const int count = int(bars.size());
    TrackRange track;
    if (BarTrackAfterDraw(count, pageSize, track)) {
        {
            const QSignalBlocker blocker(f.track);
            f.track->setRange(track.minimum, track.maximum);
            f.track->setValue(track.position);
        }
        f.scroll->setVisible(true);
        barTrackChanged(f);
    } else {
        f.scroll->setVisible(false);
        // A margin of half a bar on each side shows whole bars: 10 bars give an axis from 0.5 to
        // 10.5.
        setBarWindow(f, 0.5, count + 0.5);
    }
}

void TDetailIntegerFrm::barTrackChanged(BarFamily& f)
{
    // As for curves, the count is that of the bars drawn.
    const int count = f.chart->seriesCount() > 0 ? int(f.chart->data().series[0].points.size()) : 0;
    const AxisWindow window = BarWindow(count, BarPageSize(f.pageSize->currentText()), f.track->value());
    f.scroll->setVisible(window.scrollVisible);
    setBarWindow(f, window.min, window.max);
}

void TDetailIntegerFrm::setBarWindow(BarFamily& f, double min, double max)
{
    f.chart->setBottomAxisRange(min, max);
}

void TDetailIntegerFrm::DrawCountBars()
{
    drawBars(m_selfBars, m_counts);
}

void TDetailIntegerFrm::DrawNextCountBars()
{
    drawBars(m_nextBars, m_search.nextCounts);
}

void TDetailIntegerFrm::RG_3Click()
{
    DrawCountBars();
}

void TDetailIntegerFrm::RG_4Click()
{
    DrawNextCountBars();
}

void TDetailIntegerFrm::CB_QS3Change()
{
    // Unlike the curve boxes, a new bar page size redraws all the bars, which sets both the slider
    // range and the axis window again.
    DrawCountBars();
}

void TDetailIntegerFrm::CB_QS4Change()
{
    DrawNextCountBars();
}

void TDetailIntegerFrm::TB_3Change()
{
    barTrackChanged(m_selfBars);
}

void TDetailIntegerFrm::TB_4Change()
{
    barTrackChanged(m_nextBars);
}

void TDetailIntegerFrm::ck_3D3Click()
{
    // Only switches the chart's 3D view; the bars are not drawn again.
    m_selfBars.chart->setView3D(m_selfBars.view3D->isChecked());
}

void TDetailIntegerFrm::ck_3D4Click()
{
    m_nextBars.chart->setView3D(m_nextBars.view3D->isChecked());
}

void TDetailIntegerFrm::ck_Timers3Click()
{
    // Shows or hides the count written on each bar, again without a redraw.
    m_selfBars.chart->setMarksVisible(0, m_selfBars.showCounts->isChecked());
}

void TDetailIntegerFrm::ck_Timers4Click()
{
    m_nextBars.chart->setMarksVisible(0, m_nextBars.showCounts->isChecked());
}

void TDetailIntegerFrm::ck_color3Click()
{
    // The bars are drawn again, so that the hidden checkbox's choice between one colour and a
    // colour per bar takes effect.
    DrawCountBars();
}

void TDetailIntegerFrm::ck_Color4Click()
{
    DrawNextCountBars();
}
