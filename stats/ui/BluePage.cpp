#include "stats/ui/BluePage.h"

#include "analysis/distribution.h"
#include "analysis/gridExport.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/distributionGrid.h"
#include "analysis/ui/gridCommands.h"
#include "core/MainState.h"
#include "core/mainSettings.h"
#include "core/ui/AlignedPanel.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PeriodComboBox.h"
#include "platform/DialogService.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DistributionGrid;

namespace {

constexpr int BlueNumbers = 16;
// The blue averages run to four characters.
constexpr int BlueColumnWidth = 32;

QWidget* filler(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return w;
}

} // namespace

BluePage::BluePage(PageHost& host) : MainPage(host, QStringLiteral("TabS_Main8"), QStringLiteral("捕蓝特区"))
{
    CB_BlueStart = new PeriodComboBox(this);
    CB_BlueStart->setObjectName(QStringLiteral("CB_BlueStart"));
    CB_BlueEnd = new PeriodComboBox(this);
    CB_BlueEnd->setObjectName(QStringLiteral("CB_BlueEnd"));

    PageCtrl_blue = new QTabWidget(this);
    PageCtrl_blue->setObjectName(QStringLiteral("PageCtrl_blue"));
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

    const auto panel = [](const QString& name, QWidget* parent) {
        auto* p = new AlignedPanel(parent);
        p->setObjectName(name);
        return p;
    };
    PN_BlueClient = panel(QStringLiteral("PN_BlueClient"), charts);
    PN_BlueClientLeft = panel(QStringLiteral("PN_BlueClientLeft"), PN_BlueClient);
    PN_BlueK = panel(QStringLiteral("PN_BlueK"), PN_BlueClientLeft);
    PN_BluePrime = panel(QStringLiteral("PN_BluePrime"), PN_BlueClientLeft);
    auto* right = filler(PN_BlueClient);
    PN_BlueRightTop = panel(QStringLiteral("PN_BlueRightTop"), right);
    PN_BlueRightTopTop = panel(QStringLiteral("PN_BlueRightTopTop"), PN_BlueRightTop);
    PN_BlueRightBottom = panel(QStringLiteral("PN_BlueRightBottom"), right);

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
    auto* clientLayout = new QHBoxLayout(PN_BlueClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(PN_BlueClientLeft);
    clientLayout->addWidget(right, 1);
    auto* chartsLayout = new QVBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->addWidget(PN_BlueClient);

    CB_FB_Blue = new QComboBox(distribution);
    CB_FB_Blue->setObjectName(QStringLiteral("CB_FB_Blue"));
    for (int zones = 2; zones <= 8; ++zones)
        CB_FB_Blue->addItem(QString::number(zones));
    CB_FB_Blue->setCurrentIndex(0);
    ck_fb_blueYLZ = new QCheckBox(QStringLiteral("遗漏值"), distribution);
    ck_fb_blueYLZ->setObjectName(QStringLiteral("ck_fb_blueYLZ"));
    ck_fb_blueYLZ->setChecked(true);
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

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), this));
    range->addWidget(CB_BlueStart);
    range->addWidget(new QLabel(QStringLiteral("结束"), this));
    range->addWidget(CB_BlueEnd);
    range->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(range);
    layout->addWidget(PageCtrl_blue, 1);

    connect(CB_FB_Blue, &QComboBox::activated, this, &BluePage::CB_FB_BlueChange);
    connect(PN_BlueFB_Color1, &ClickLabel::clicked, this, &BluePage::PN_BlueFB_Color1Click);
    connect(PN_BlueFB_Color2, &ClickLabel::clicked, this, &BluePage::PN_BlueFB_Color2Click);
    connect(ck_fb_blueYLZ, &QCheckBox::toggled, this, &BluePage::ck_fb_blueYLZClick);
    connect(BlueGrid, &ExtStringGrid::cellClicked, this, &BluePage::BlueGridCellClick);
    connect(ESG_Blue, &ExtStringGrid::keyDown, this, &BluePage::ESG_BlueKeyDown);
    connect(ESG_Blue, &ExtStringGrid::mouseEntered, this, &BluePage::ESG_BlueMouseEnter);
    connect(ESG_Blue, &ExtStringGrid::mouseLeft, this, &BluePage::ESG_BlueMouseLeave);
    connect(&state(), &MainState::picksChanged, this, &BluePage::markSelectionRow);
}

void BluePage::applySettings(const MainSettings& s)
{
    CB_FB_Blue->setCurrentIndex(s.FBBlue);
    paintPanel(PN_BlueFB_Color1, state().BlueColor1);
    paintPanel(PN_BlueFB_Color2, state().BlueColor2);
}

void BluePage::collectSettings(MainSettings& s) const
{
    s.FBBlue = CB_FB_Blue->currentIndex();
}

void BluePage::startUp()
{
    PageCtrl_blue->setCurrentIndex(0);
}

void BluePage::windowShown()
{
    const int h = PN_BlueClientLeft->height();
    PN_BlueClientLeft->setPreferredWidth(Round(PN_BlueClient->width() / 2.0));
    PN_BlueK->setPreferredHeight(Round(h / 3.0));
    PN_BluePrime->setPreferredHeight(Round(h / 3.0));
    PN_BlueRightBottom->setPreferredHeight(Round(h / 4.0));
    PN_BlueRightTop->setPreferredHeight(Round(h / 2.0));
    PN_BlueRightTopTop->setPreferredHeight(Round(h / 4.0));
}

void BluePage::windowResized(const QSize& frame)
{
    const int w = frame.width();
    const int h = frame.height();
    PN_BlueClientLeft->setPreferredWidth(Round((w - 30) / 2.0));
    PN_BlueK->setPreferredHeight(Round((h - 200) / 3.0));
    PN_BluePrime->setPreferredHeight(Round((h - 200) / 3.0));
    PN_BlueRightBottom->setPreferredHeight(Round((h - 200) / 4.0));
    PN_BlueRightTop->setPreferredHeight(Round((h - 200) / 2.0));
    PN_BlueRightTopTop->setPreferredHeight(Round((h - 200) / 4.0));
}

void BluePage::historyReloaded()
{
    const DrawHistoryData& history = state().history();
    const QStringList& periods = state().periodTexts();
    for (QComboBox* list : {CB_BlueStart, CB_BlueEnd}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(periods);
    }
    if (history.empty()) {
        BlueGrid->setRowCount(1); // no draw rows left, only the heading
        return;
    }

    FillBlueDistributionGrid();
    {
        const QSignalBlocker startBlocker(CB_BlueStart);
        const QSignalBlocker endBlocker(CB_BlueEnd);
        CB_BlueStart->setCurrentIndex(CB_BlueStart->count() >= 16 ? CB_BlueStart->count() - 16 : 0);
        CB_BlueEnd->setCurrentIndex(CB_BlueEnd->count() - 1);
    }
    CB_BlueStartChange();
}

void BluePage::CB_BlueStartChange() {}

void BluePage::markSelectionRow()
{
    for (int n = 1; n <= BlueNumbers; ++n)
        MarkBlueGridCell(state().isBluePicked(n) ? 1 : 0, n, BlueGrid->rowCount() - 5);
}

void BluePage::FillBlueDistributionGrid()
{
    const WaitCursor wait;
    const int zones = CB_FB_Blue->currentIndex() + 2;
    std::array<int, 17> numbers{};
    std::array<QColor, 17> bandColors;
    for (int j = 1; j <= BlueNumbers; ++j) {
        numbers[j] = j;
        bandColors[j] = colorOf(BlueColumnBand(j, zones) == 1 ? state().BlueColor1 : state().BlueColor2);
    }
    const bool showOmission = ck_fb_blueYLZ->isChecked();
    const DrawHistoryData& history = state().history();

    BlueGrid->beginUpdate();
    prepareGrid(BlueGrid, history, numbers, bandColors, BlueColumnWidth);
    fillNumberColumns(BlueGrid, history, numbers, VclColor::clBlue, VclColor::clWhite, showOmission,
                      BlueDistributionCell, BlueNumberSummary);
    BlueGrid->endUpdate();
    BlueGrid->setCurrentRow(BlueGrid->rowCount() - 1);

    markSelectionRow();
}

void BluePage::MarkBlueGridCell(int Flag, int Number, int Row)
{
    if (Number < 1 || Number > BlueNumbers || Row < 1 || Row != BlueGrid->rowCount() - 5)
        return;
    if (Flag == 1) {
        showPicked(BlueGrid, Number, Row, Number, VclColor::clWhite);
    } else {
        const int band = BlueColumnBand(Number, CB_FB_Blue->currentIndex() + 2);
        showUnpicked(BlueGrid, Number, Row, colorOf(band == 1 ? state().BlueColor1 : state().BlueColor2));
    }
}

void BluePage::CB_FB_BlueChange()
{
    FillBlueDistributionGrid();
}

void BluePage::PN_BlueFB_Color1Click()
{
    if (!host().dialogs().chooseColor(host().ownerWindow(), state().BlueColor1))
        return;
    paintPanel(PN_BlueFB_Color1, state().BlueColor1);
    FillBlueDistributionGrid();
}

void BluePage::PN_BlueFB_Color2Click()
{
    if (!host().dialogs().chooseColor(host().ownerWindow(), state().BlueColor2))
        return;
    paintPanel(PN_BlueFB_Color2, state().BlueColor2);
    FillBlueDistributionGrid();
}

void BluePage::ck_fb_blueYLZClick()
{
    FillBlueDistributionGrid();
}

void BluePage::BlueGridCellClick(int ACol, int ARow)
{
    if (ACol < 1 || ACol > BlueNumbers || ARow < 1 || ARow != BlueGrid->rowCount() - 5)
        return;
    // The cell decides, as the panels and both selection rows follow the pick.
    state().setBluePicked(ACol, !hasColor(BlueGrid, ACol, ARow, VclColor::clGreen));
    markSelectionRow();
}

void BluePage::ESG_BlueKeyDown(QKeyEvent* event)
{
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Blue); },
        [this] { exportGrid(*ESG_Blue, ExportMembers::blue(), exportHostOf(host())); });
}

void BluePage::ESG_BlueMouseEnter()
{
    host().setStatusText(GridHintCopyExport);
}

void BluePage::ESG_BlueMouseLeave()
{
    host().setStatusText(QString());
}
