/*
 * Builds the widgets of the blue-ball tab inside the page the main window hands over: a start/end
 * range row of two combo boxes above a three-sheet tab control. The data sheet is one grid filling
 * the sheet. The chart sheet nests AlignedPanel panels into a left column and a right column, with
 * expanding fillers keeping some panels at the top and others at the bottom. The distribution
 * sheet has a zone-count box, two clickable colour labels, a checkbox and a grid below them. Only
 * the widget tree, object names, layouts and starting values are set here; this code connects no
 * signals.
 */
#include "core/ui/AlignedPanel.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/main.h"

#include "platform/ui/ExtStringGrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

// The tab 捕蓝特区: the range, and the sheets 分析数据, 蓝球图表 (the chart panels, sized by the window) and
// 蓝球分布.

namespace {

// An empty widget that grows both ways; given stretch 1 in a layout, it takes the leftover space
// and pushes the widgets after it to the far edge.
QWidget* filler(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return w;
}

} // namespace

void TMainFrm::buildBlueTab(QWidget* page)
{
    CB_BlueStart = new QComboBox(page);
    CB_BlueStart->setObjectName(QStringLiteral("CB_BlueStart"));
    CB_BlueEnd = new QComboBox(page);
    CB_BlueEnd->setObjectName(QStringLiteral("CB_BlueEnd"));

    PageCtrl_blue = new QTabWidget(page);
    PageCtrl_blue->setObjectName(QStringLiteral("PageCtrl_blue"));
    // The sheets are made without a parent, and addTab reparents them to PageCtrl_blue; the order
    // of the calls sets the order of the tabs.
    const auto addSheet = [this](const QString& name, const QString& caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        PageCtrl_blue->addTab(sheet, caption);
        return sheet;
    };
    QWidget* data = addSheet(QStringLiteral("TabS_Blue1"), QStringLiteral("分析数据"));
    QWidget* charts = addSheet(QStringLiteral("TabS_Blue2"), QStringLiteral("蓝球图表"));
    QWidget* distribution = addSheet(QStringLiteral("TabS_Blue3"), QStringLiteral("蓝球分布"));

    ESG_Blue = new ExtStringGrid(data);
    ESG_Blue->setObjectName(QStringLiteral("ESG_Blue"));
    auto* dataLayout = new QHBoxLayout(data);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(ESG_Blue);

    // The parent passed in sets the nesting only; each panel is placed later by the layout of that
    // parent.
    const auto panel = [](const QString& name, QWidget* parent) {
        auto* p = new AlignedPanel(parent);
        p->setObjectName(name);
        return p;
    };
    PN_BlueClient = panel(QStringLiteral("PN_BlueClient"), charts);
    PN_BlueClientLeft = panel(QStringLiteral("PN_BlueClientLeft"), PN_BlueClient);
    PN_BlueK = panel(QStringLiteral("PN_BlueK"), PN_BlueClientLeft);
    PN_BluePrime = panel(QStringLiteral("PN_BluePrime"), PN_BlueClientLeft);
    // The right column is a plain expanding widget that holds the top group and the bottom panel.
    auto* right = filler(PN_BlueClient);
    PN_BlueRightTop = panel(QStringLiteral("PN_BlueRightTop"), right);
    PN_BlueRightTopTop = panel(QStringLiteral("PN_BlueRightTopTop"), PN_BlueRightTop);
    PN_BlueRightBottom = panel(QStringLiteral("PN_BlueRightBottom"), right);

    // Left column: PN_BlueK at the top, PN_BluePrime pushed to the bottom by the stretching filler
    // between them.
    auto* leftLayout = new QVBoxLayout(PN_BlueClientLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(PN_BlueK);
    leftLayout->addWidget(filler(PN_BlueClientLeft), 1);
    leftLayout->addWidget(PN_BluePrime);
    auto* topLayout = new QVBoxLayout(PN_BlueRightTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(PN_BlueRightTopTop);
    topLayout->addWidget(filler(PN_BlueRightTop), 1);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(PN_BlueRightTop);
    rightLayout->addWidget(filler(right), 1);
    rightLayout->addWidget(PN_BlueRightBottom);
    // The left column keeps its own width and the right column, with stretch 1, takes the rest of
    // PN_BlueClient.
    auto* clientLayout = new QHBoxLayout(PN_BlueClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(PN_BlueClientLeft);
    clientLayout->addWidget(right, 1);
    auto* chartsLayout = new QVBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->addWidget(PN_BlueClient);

    CB_FB_Blue = new QComboBox(distribution);
    CB_FB_Blue->setObjectName(QStringLiteral("CB_FB_Blue"));
    // Seven items, "2" through "8"; index 0 selects "2".
    for (int zones = 2; zones <= 8; ++zones)
        CB_FB_Blue->addItem(QString::number(zones));
    CB_FB_Blue->setCurrentIndex(0);
    ck_fb_blueYLZ = new QCheckBox(QStringLiteral("遗漏值"), distribution);
    ck_fb_blueYLZ->setObjectName(QStringLiteral("ck_fb_blueYLZ"));
    ck_fb_blueYLZ->setChecked(true);
    // Each colour panel is a fixed 48×20 framed label that fills its background, so a palette
    // colour set on it shows, and its hand cursor marks it as clickable.
    const auto colorPanel = [distribution](const QString& name, const QString& caption) {
        auto* p = new ClickLabel(caption, distribution);
        p->setObjectName(name);
        p->setAlignment(Qt::AlignCenter);
        p->setFixedSize(48, 20);
        p->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        p->setAutoFillBackground(true);
        p->setCursor(Qt::PointingHandCursor);
        return p;
    };
    PN_BlueFB_Color1 = colorPanel(QStringLiteral("PN_BlueFB_Color1"), QStringLiteral("颜色一"));
    PN_BlueFB_Color2 = colorPanel(QStringLiteral("PN_BlueFB_Color2"), QStringLiteral("颜色二"));
    BlueGrid = new ExtStringGrid(distribution);
    BlueGrid->setObjectName(QStringLiteral("BlueGrid"));
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("分区"), distribution));
    options->addWidget(CB_FB_Blue);
    options->addWidget(PN_BlueFB_Color1);
    options->addWidget(PN_BlueFB_Color2);
    options->addWidget(ck_fb_blueYLZ);
    options->addStretch();
    auto* distributionLayout = new QVBoxLayout(distribution);
    distributionLayout->setContentsMargins(0, 0, 0, 0);
    distributionLayout->addLayout(options);
    distributionLayout->addWidget(BlueGrid, 1);

    // The trailing stretch keeps both range boxes at the left edge of the page.
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), page));
    range->addWidget(CB_BlueStart);
    range->addWidget(new QLabel(QStringLiteral("结束"), page));
    range->addWidget(CB_BlueEnd);
    range->addStretch();
    // The tab control gets stretch 1, so the range row keeps its own height and the sheets take
    // the rest of the page.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(range);
    layout->addWidget(PageCtrl_blue, 1);
}
