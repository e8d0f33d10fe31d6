/*
 * Creates the widgets of the red distribution tab and lays them out. The top row holds the order
 * choice with its custom-order edit and scheme list, the zone count, two band colour panels and
 * the omission switch. The grid sits below them and takes all spare height. Only construction and
 * starting values happen here; the signals are connected and the grid is filled elsewhere.
 */
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"

#include "platform/ui/ExtStringGrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The tab 红球分布: the column order, zones and colours of the red distribution grid, and the grid.

void TMainFrm::buildDistributionTab(QWidget* page)
{
    // There are eight order choices, and the tab starts on entry 0, 自然.
    RadioG_1 =
        new RadioGroup(QStringLiteral("排列"),
                       {QStringLiteral("自然"), QStringLiteral("偶奇"), QStringLiteral("质合"), QStringLiteral("012路"),
                        QStringLiteral("自定"), QStringLiteral("方案"), QStringLiteral("遗漏"), QStringLiteral("次数")},
                       8, page);
    RadioG_1->setObjectName(QStringLiteral("RadioG_1"));
    RadioG_1->setItemIndex(0);

    // The custom-order edit and the scheme list stay hidden and disabled until their order is
    // chosen. The tooltip asks for all 33 numbers, then Enter.
    ed_redfb_SelfSort = new QLineEdit(page);
    ed_redfb_SelfSort->setObjectName(QStringLiteral("ed_redfb_SelfSort"));
    ed_redfb_SelfSort->setToolTip(QStringLiteral("输入33个号码后按『回车』"));
    ed_redfb_SelfSort->setVisible(false);
    ed_redfb_SelfSort->setEnabled(false);
    CB_redfb_Selfarea = new QComboBox(page);
    CB_redfb_Selfarea->setObjectName(QStringLiteral("CB_redfb_Selfarea"));
    CB_redfb_Selfarea->setVisible(false);
    CB_redfb_Selfarea->setEnabled(false);

    CB_FB_Red = new QComboBox(page);
    CB_FB_Red->setObjectName(QStringLiteral("CB_FB_Red"));
    // The items are the zone counts 2 to 11, so an item's index plus 2 is its zone count; index 1
    // starts the tab at 3 zones.
    for (int zones = 2; zones <= 11; ++zones)
        CB_FB_Red->addItem(QString::number(zones));
    CB_FB_Red->setCurrentIndex(1);

    // A colour panel shows its colour through its palette's background, which is why
    // autoFillBackground is on.
    const auto colorPanel = [page](const QString& name, const QString& caption) {
        auto* panel = new ClickLabel(caption, page);
        panel->setObjectName(name);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedSize(36, 20);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        return panel;
    };
    PN_RedFB_Color1 = colorPanel(QStringLiteral("PN_RedFB_Color1"), QStringLiteral("色一"));
    PN_RedFB_Color2 = colorPanel(QStringLiteral("PN_RedFB_Color2"), QStringLiteral("色二"));

    CK_DisAppear = new QCheckBox(QStringLiteral("遗漏值"), page);
    CK_DisAppear->setObjectName(QStringLiteral("CK_DisAppear"));
    CK_DisAppear->setChecked(true);

    // Column 0 is the period and columns 1 to 33 are the red numbers. The grid has a single row
    // until the first fill resizes it.
    RedGrid = new ExtStringGrid(page);
    RedGrid->setObjectName(QStringLiteral("RedGrid"));
    RedGrid->setColCount(34);
    RedGrid->setRowCount(1);
    RedGrid->setDefaultColWidth(25);
    RedGrid->setColumnWidth(0, 55);

    auto* options = new QHBoxLayout;
    options->addWidget(RadioG_1);
    options->addWidget(ed_redfb_SelfSort, 1);
    options->addWidget(CB_redfb_Selfarea);
    options->addWidget(new QLabel(QStringLiteral("分区"), page));
    options->addWidget(CB_FB_Red);
    options->addWidget(PN_RedFB_Color1);
    options->addWidget(PN_RedFB_Color2);
    options->addWidget(CK_DisAppear);
    options->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(options);
    layout->addWidget(RedGrid, 1);
}
