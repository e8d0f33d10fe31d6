/*
 * Builds and drives the trend page, whose controls are made only when buildContent runs. Settings
 * and frame sizes that arrive earlier are kept in m_settings and m_frame and replayed once the
 * controls exist. BuildTrendCharts computes the points for the chosen ball and attribute from the
 * history, keeps the values in m_values and gives both charts the same bottom-axis window.
 * setWindow, ScrollBar1Change and DrawTrendAverageLine later read m_values and the chosen window
 * size, so both charts and the scroll bar stay on one window. Hover hints for the divisor and zone
 * lists come through the event filter.
 */
#include "analysis/ui/TrendPage.h"

#include "analysis/ui/WaitCursor.h"
#include "core/MainState.h"
#include "core/mainSettings.h"
#include "core/ui/AlignedPanel.h"
#include "core/ui/RadioGroup.h"
#include "platform/Rounding.h"
#include "platform/ui/ChartView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Items are the numbers first to last as text, and chosen is a position, not a value: with first
// 2, chosen 4 selects "6" and chosen 1 selects "3".
QComboBox* numberList(QWidget* parent, const QString& name, int first, int last, int chosen)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (int n = first; n <= last; ++n)
        list->addItem(QString::number(n));
    list->setCurrentIndex(chosen);
    return list;
}

} // namespace

TrendPage::TrendPage(PageHost& host) : MainPage(host, QStringLiteral("TabS_Main4"), QStringLiteral("号码趋势"))
{
    // No controls exist yet, which is why applySettings and windowResized store their arguments
    // and return early until buildContent has run.
    buildContentWhenShown();
}

// The settings and the window's size, given before the controls were made, are given to them as they are made.
void TrendPage::buildContent()
{
    CB_Lines = new QComboBox(this);
    CB_Lines->setObjectName(QStringLiteral("CB_Lines"));
    CB_Lines->addItems(TrendBallItems);
    CB_Lines->setCurrentIndex(0);

    RadioG_Lines = new RadioGroup(QString(), TrendAttributeItems, TrendAttributeItems.size(), this);
    RadioG_Lines->setObjectName(QStringLiteral("RadioG_Lines"));
    RadioG_Lines->setItemIndex(0);

    LB_LineR = new QLabel(QStringLiteral("余数"), this);
    LB_LineR->setObjectName(QStringLiteral("LB_LineR"));
    CB_LineR = numberList(this, QStringLiteral("CB_LineR"), 2, 11, 4);
    LB_lineA = new QLabel(QStringLiteral("区间"), this);
    LB_lineA->setObjectName(QStringLiteral("LB_lineA"));
    CB_LineA = numberList(this, QStringLiteral("CB_LineA"), 2, 11, 1);
    // The divisor and zone controls start disabled; RadioG_LinesClick enables only the pair that
    // matches the chosen attribute.
    for (QWidget* w : {static_cast<QWidget*>(LB_LineR), static_cast<QWidget*>(CB_LineR),
                       static_cast<QWidget*>(LB_lineA), static_cast<QWidget*>(CB_LineA)})
        w->setEnabled(false);
    // The filter routes Enter and Leave on these two lists to eventFilter, which shows and ends
    // their hints.
    CB_LineR->installEventFilter(this);
    CB_LineA->installEventFilter(this);

    CB_Line_PointCount = new QComboBox(this);
    CB_Line_PointCount->setObjectName(QStringLiteral("CB_Line_PointCount"));
    CB_Line_PointCount->addItems(TrendWindowItems);
    CB_Line_PointCount->setCurrentIndex(0);

    ck_linesK = new QCheckBox(QStringLiteral("平均线"), this);
    ck_linesK->setObjectName(QStringLiteral("ck_linesK"));
    CK_Yvalue = new QCheckBox(QStringLiteral("显示Y值"), this);
    CK_Yvalue->setObjectName(QStringLiteral("CK_Yvalue"));

    PN_LineTop = new AlignedPanel(this);
    PN_LineTop->setObjectName(QStringLiteral("PN_LineTop"));
    CT_Lines = new ChartView(PN_LineTop);
    CT_Lines->setObjectName(QStringLiteral("CT_Lines"));
    CT_Lines->setData(TrendValueChart());
    CT_Lines->setMarksInWindowOnly(0, true);
    CT_Lines->setRightAxisMirrored(true);
    auto* topLayout = new QVBoxLayout(PN_LineTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(CT_Lines);

    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("PN_LineBottom"));
    lower->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    CT_LinesA = new ChartView(lower);
    CT_LinesA->setObjectName(QStringLiteral("CT_LinesA"));
    CT_LinesA->setData(TrendAttributeChart());
    CT_LinesA->setMarksInWindowOnly(0, true);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(CT_LinesA);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // A placeholder range, disabled until setWindow gives the real range after the first build.
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setEnabled(false);

    auto* choice = new QHBoxLayout;
    choice->addWidget(CB_Lines);
    choice->addWidget(RadioG_Lines);
    choice->addStretch();
    auto* options = new QHBoxLayout;
    options->addWidget(LB_LineR);
    options->addWidget(CB_LineR);
    options->addWidget(LB_lineA);
    options->addWidget(CB_LineA);
    options->addWidget(new QLabel(QStringLiteral("显示期数"), this));
    options->addWidget(CB_Line_PointCount);
    options->addWidget(ck_linesK);
    options->addWidget(CK_Yvalue);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(choice);
    layout->addLayout(options);
    layout->addWidget(PN_LineTop);
    // The lower chart takes the remaining height; the upper panel's height comes from
    // windowResized.
    layout->addWidget(lower, 1);
    layout->addWidget(ScrollBar1);

    connect(RadioG_Lines, &RadioGroup::itemIndexChanged, this, &TrendPage::RadioG_LinesClick);
    // activated is emitted only on a user's choice, so setting indexes from code, as applySettings
    // does, starts no rebuild.
    connect(CB_Lines, &QComboBox::activated, this, &TrendPage::CB_LinesChange);
    connect(CB_LineR, &QComboBox::activated, this, &TrendPage::CB_LineRChange);
    // Both the divisor and the zone list rebuild the charts through the same slot.
    connect(CB_LineA, &QComboBox::activated, this, &TrendPage::CB_LineRChange);
    connect(CB_Line_PointCount, &QComboBox::activated, this, &TrendPage::CB_Line_PointCountChange);
    // valueChanged also fires when code sets the value, so setWindow blocks this signal while it
    // moves the bar.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TrendPage::ScrollBar1Change);
    connect(CK_Yvalue, &QCheckBox::toggled, this, &TrendPage::CK_YvalueClick);
    connect(ck_linesK, &QCheckBox::toggled, this, &TrendPage::ck_linesKClick);
    // Replays what arrived before the controls existed, now that they are made.
    if (m_settings)
        applySettings(*m_settings);
    if (m_frame)
        windowResized(*m_frame);
}

void TrendPage::applySettings(const MainSettings& s)
{
    // Stored even after the build, so a later buildContent call would apply the newest settings.
    m_settings = s;
    if (!contentBuilt())
        return;
    CB_Line_PointCount->setCurrentIndex(s.CTPC);
}

void TrendPage::collectSettings(MainSettings& s) const
{
    // The list gives back what it made of the settings.
    const_cast<TrendPage*>(this)->ensureBuilt();
    s.CTPC = CB_Line_PointCount->currentIndex();
}

void TrendPage::windowResized(const QSize& frame)
{
    m_frame = frame;
    if (!contentBuilt())
        return;
    // The value chart gets two thirds of the frame height less 120: a frame 720 high gives (720 −
    // 120) × 2 / 3 = 400.
    PN_LineTop->setPreferredHeight(Round((frame.height() - 120) * 2 / 3.0));
}

void TrendPage::historyReloaded()
{
    BuildTrendCharts();
}

int TrendPage::windowSize() const
{
    // A size index from the settings file outside the list leaves no item chosen: the first size is taken.
    return TrendWindowSize(CB_Line_PointCount->currentIndex(), state().history().count());
}

int TrendPage::divisor() const
{
    // The value is read from the item text because positions are offset: index 0 holds 2.
    return CB_LineR->currentText().toInt();
}

int TrendPage::zoneCount() const
{
    return CB_LineA->currentText().toInt();
}

void TrendPage::BuildTrendCharts()
{
    const WaitCursor wait;
    // A list with no item chosen reports −1; it is treated as the first item.
    const int ball = std::max(0, CB_Lines->currentIndex());
    const int attribute = std::max(0, RadioG_Lines->itemIndex());
    TrendPoints points = BuildTrendPoints(state().history(), ball, attribute, divisor(), zoneCount());

    Chart::Data values = CT_Lines->data();
    values.title = points.title;
    // The values are copied into the chart data here, before they are moved into m_values below;
    // swapping these two steps would leave the chart empty.
    values.series[0].points = points.values;
    // The average series is cleared on every build and redrawn below only when ck_linesK is
    // checked.
    values.series[1].points.clear();
    Chart::Data attributes = CT_LinesA->data();
    attributes.series[0].points = std::move(points.attributes);
    // The zone hint is only ever set here, never cleared, so it stays after a build that does not
    // ask for it.
    if (points.setsZoneHint)
        CB_LineA->setToolTip(TrendZoneHint);
    m_values = std::move(points.values);

    // Both windows are set before the charts are drawn, so that no chart draws every draw first.
    const TrendWindow window = TrendWindowFor(int(m_values.size()), windowSize());
    for (Chart::Data* data : {&values, &attributes}) {
        // Automatic scaling is turned off so the chart keeps the window's min and max instead of
        // fitting all points.
        data->bottomAxis.automatic = false;
        data->bottomAxis.min = window.axisMin;
        data->bottomAxis.max = window.axisMax;
        data->series[0].marksVisible = CK_Yvalue->isChecked();
    }
    CT_Lines->setData(values);
    CT_LinesA->setData(attributes);
    // Also brings the scroll bar's range, position and page step in line with the new data.
    setWindow();
    if (ck_linesK->isChecked())
        DrawTrendAverageLine();
    CK_YvalueClick();
}

void TrendPage::setWindow()
{
    const TrendWindow window = TrendWindowFor(int(m_values.size()), windowSize());
    CT_Lines->setBottomAxisRange(window.axisMin, window.axisMax);
    CT_LinesA->setBottomAxisRange(window.axisMin, window.axisMax);
    // Without the blocker, setValue would call ScrollBar1Change and redraw the average a second
    // time.
    const QSignalBlocker blocker(ScrollBar1);
    ScrollBar1->setRange(window.scrollMin, window.scrollMax);
    ScrollBar1->setValue(window.scrollPosition);
    ScrollBar1->setPageStep(std::max(1, window.pointsPerPage));
    ScrollBar1->setEnabled(window.scrollEnabled);
}

void TrendPage::DrawTrendAverageLine()
{
    const Chart::Axis& axis = CT_Lines->data().bottomAxis;
    // The average covers only the points between the value chart's current axis min and max, so it
    // must be drawn after the axis range has been set.
    CT_Lines->setSeriesPoints(1, TrendAveragePoints(m_values, axis.min, axis.max));
    CT_Lines->setSeriesActive(1, true);
}

void TrendPage::RadioG_LinesClick()
{
    const int item = RadioG_Lines->itemIndex();
    // Only one pair is enabled at a time: remainder enables the divisor, zone enables the zone
    // count, and any other attribute disables both.
    LB_LineR->setEnabled(item == TrendRemainder);
    CB_LineR->setEnabled(item == TrendRemainder);
    LB_lineA->setEnabled(item == TrendZone);
    CB_LineA->setEnabled(item == TrendZone);
    BuildTrendCharts();
}

void TrendPage::CB_LinesChange()
{
    BuildTrendCharts();
}

void TrendPage::CB_LineRChange()
{
    BuildTrendCharts();
}

void TrendPage::CB_Line_PointCountChange()
{
    if (state().StartingUp == 1)
        return;
    // Changing the window size does not rebuild the points; only the axes and the scroll bar move.
    setWindow();
    // The average line belongs to the window it was drawn for.
    if (ck_linesK->isChecked())
        DrawTrendAverageLine();
}

void TrendPage::ScrollBar1Change()
{
    int axisMin = 0;
    int axisMax = 0;
    // When MoveTrendWindow declines, the axes stay as they are, though the average is still
    // redrawn for them.
    if (MoveTrendWindow(int(m_values.size()), windowSize(), ScrollBar1->value(), axisMin, axisMax)) {
        CT_Lines->setBottomAxisRange(axisMin, axisMax);
        CT_LinesA->setBottomAxisRange(axisMin, axisMax);
    }
    if (ck_linesK->isChecked())
        DrawTrendAverageLine();
}

void TrendPage::CK_YvalueClick()
{
    CT_Lines->setMarksVisible(0, CK_Yvalue->isChecked());
    CT_LinesA->setMarksVisible(0, CK_Yvalue->isChecked());
}

void TrendPage::ck_linesKClick()
{
    if (ck_linesK->isChecked())
        DrawTrendAverageLine();
    else
        CT_Lines->setSeriesActive(1, false);
}

void TrendPage::CB_LineRMouseEnter()
{
    // The texts depend on the divisor and on whether the blue ball is chosen; the status text goes
    // to the status line and the hint becomes the list's tooltip.
    const RemainderClassTexts texts = TrendRemainderClasses(divisor(), CB_Lines->currentIndex() == TrendBlueBall);
    showHint(texts.status);
    CB_LineR->setToolTip(texts.hint);
}

void TrendPage::CB_LineAMouseEnter()
{
    // Shows the tooltip that BuildTrendCharts may have set, so the hint stays empty until a build
    // has asked for the zone hint.
    showHint(CB_LineA->toolTip());
}

void TrendPage::CB_LineRMouseLeave()
{
    endHint();
}

void TrendPage::CB_LineAMouseLeave()
{
    endHint();
}

bool TrendPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter and Leave on the two lists are acted on; every event, these included, is still
    // handed to MainPage, so nothing is swallowed here.
    const bool enter = event->type() == QEvent::Enter;
    if (enter || event->type() == QEvent::Leave) {
        if (watched == CB_LineR)
            enter ? CB_LineRMouseEnter() : CB_LineRMouseLeave();
        else if (watched == CB_LineA)
            enter ? CB_LineAMouseEnter() : CB_LineAMouseLeave();
    }
    return MainPage::eventFilter(watched, event);
}
