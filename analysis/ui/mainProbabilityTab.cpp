/*
 * Builds the 号码概率 tab. The top row holds the counting range (start and end lists plus shortcut
 * links), the red/blue choice, the sort choice and five display switches. Below it sit a hidden
 * three-row table panel and the chart, which takes the remaining height. The handlers and the
 * filling of the table and chart are in mainProbabilityViews.cpp.
 */
#include "analysis/ui/rangeLinks.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"

#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The tab 号码概率: the range of draws counted, what is counted and in which order, the display switches, the
// count table and the count chart.

namespace {

// Each entry gives a caption, the label's object name and a tag. The tag is a draw count, 1000 for
// the end period's year, or 0 for all draws. connectRangeLinks later finds the labels by these
// object names.
constexpr RangeLink RateRangeLinks[] = {
    {"10", "LB_HMGL_10", 10}, {"20", "Label3", 20},      {"30", "Label29", 30},  {"50", "Label30", 50},
    {"100", "Label31", 100},  {"全年", "Label32", 1000}, {"全部", "Label33", 0},
};

} // namespace

void TMainFrm::buildProbabilityTab(QWidget* page)
{
    auto* rangeBox = new QGroupBox(QStringLiteral("统计范围"), page);
    rangeBox->setObjectName(QStringLiteral("GB_RateRange"));
    CB_glStarTerm = new QComboBox(rangeBox);
    CB_glStarTerm->setObjectName(QStringLiteral("CB_glStarTerm"));
    CB_glEndTerm = new QComboBox(rangeBox);
    CB_glEndTerm->setObjectName(QStringLiteral("CB_glEndTerm"));
    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    addRangeLinks(links, rangeBox, RateRangeLinks);
    links->addStretch();
    auto* rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->setContentsMargins(6, 4, 6, 4);
    rangeLayout->addWidget(new QLabel(QStringLiteral("起始"), rangeBox), 0, 0);
    rangeLayout->addWidget(CB_glStarTerm, 0, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("结束"), rangeBox), 0, 2);
    rangeLayout->addWidget(CB_glEndTerm, 0, 3);
    rangeLayout->addLayout(links, 1, 0, 1, 4);

    // Index 0 selects red balls, so a first count shows red unless the user changes it.
    RG_zxType = new RadioGroup(QStringLiteral("统计内容"), {QStringLiteral("红球"), QStringLiteral("蓝球")}, 1, page);
    RG_zxType->setObjectName(QStringLiteral("RG_zxType"));
    RG_zxType->setItemIndex(0);
    Radio_G_RateSortType =
        new RadioGroup(QStringLiteral("排列方式"), {QStringLiteral("自然序"), QStringLiteral("概率序")}, 1, page);
    Radio_G_RateSortType->setObjectName(QStringLiteral("Radio_G_RateSortType"));
    Radio_G_RateSortType->setItemIndex(0);

    auto* switches = new QGroupBox(QStringLiteral("显示"), page);
    const auto box = [switches](const QString& name, const QString& caption, bool ticked) {
        auto* b = new QCheckBox(caption, switches);
        b->setObjectName(name);
        b->setChecked(ticked);
        return b;
    };
    ck_Rate3D = box(QStringLiteral("ck_Rate3D"), QStringLiteral("3D效果"), true);
    ck_RateTitle = box(QStringLiteral("ck_RateTitle"), QStringLiteral("显示标题"), false);
    ck_RateValue = box(QStringLiteral("ck_RateValue"), QStringLiteral("显示Y值"), true);
    ck_RateLeng = box(QStringLiteral("ck_RateLeng"), QStringLiteral("显示图例"), false);
    // This switch starts unticked to match the table panel, which starts hidden.
    ck_RateData = box(QStringLiteral("ck_RateData"), QStringLiteral("数据表格"), false);
    auto* switchLayout = new QGridLayout(switches);
    switchLayout->setContentsMargins(6, 4, 6, 4);
    switchLayout->addWidget(ck_Rate3D, 0, 0);
    switchLayout->addWidget(ck_RateTitle, 0, 1);
    switchLayout->addWidget(ck_RateValue, 0, 2);
    switchLayout->addWidget(ck_RateLeng, 1, 0);
    switchLayout->addWidget(ck_RateData, 1, 1);

    PN_RateData = new QFrame(page);
    PN_RateData->setObjectName(QStringLiteral("PN_RateData"));
    // ck_RateDataClick shows or hides this panel when the switch changes.
    PN_RateData->setVisible(false);
    ESG_Rate = new ExtStringGrid(PN_RateData);
    ESG_Rate->setObjectName(QStringLiteral("ESG_Rate"));
    // No fixed rows, three rows and 34 columns. RG_zxTypeClick resets the column count on every
    // count.
    ESG_Rate->setFixedRows(0);
    ESG_Rate->setRowCount(3);
    ESG_Rate->setColCount(34);
    ESG_Rate->setDefaultColWidth(25);
    ESG_Rate->setRangeSelect(true);
    ESG_Rate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height fits exactly three rows plus the frame. For example, a 24-pixel row height and a
    // 1-pixel frame give 72 + 2 + 2 = 76 pixels. This is why the vertical scroll bar is turned
    // off.
    ESG_Rate->setFixedHeight(3 * ESG_Rate->defaultRowHeight() + 2 * ESG_Rate->frameWidth() + 2);
    auto* dataLayout = new QVBoxLayout(PN_RateData);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(ESG_Rate);

    CT_zxRate = new ChartView(page);
    CT_zxRate->setObjectName(QStringLiteral("CT_zxRate"));

    auto* options = new QHBoxLayout;
    options->addWidget(rangeBox);
    options->addWidget(RG_zxType);
    options->addWidget(Radio_G_RateSortType);
    options->addWidget(switches);
    options->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(options);
    layout->addWidget(PN_RateData);
    // The chart gets stretch 1, and the option row and table keep their natural height.
    layout->addWidget(CT_zxRate, 1);
}
