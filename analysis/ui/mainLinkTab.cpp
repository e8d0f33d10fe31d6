/*
 * Builds the 号码关联 tab: the linkage grid on top, and below it a tab widget with two empty pages, 红球
 * and 蓝球, limited to 160 pixels high.
 */
#include "core/ui/main.h"

#include "platform/ui/ExtStringGrid.h"
#include <QTabWidget>
#include <QVBoxLayout>

// The tab 号码关联: the linkage grid and, below it, the pages of its column groups.

void TMainFrm::buildLinkTab(QWidget* page)
{
    ESG_Link = new ExtStringGrid(page);
    ESG_Link->setObjectName(QStringLiteral("ESG_Link"));
    PageCtrl_Link = new QTabWidget(page);
    PageCtrl_Link->setObjectName(QStringLiteral("PageCtrl_Link"));
    // Names go through fromLatin1 and captions through fromUtf8, because the captions are Chinese
    // narrow literals.
    for (const auto& [name, caption] : {std::pair{"TabS_Link1", "红球"}, std::pair{"TabS_Link2", "蓝球"}}) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        PageCtrl_Link->addTab(sheet, QString::fromUtf8(caption));
    }
    PageCtrl_Link->setMaximumHeight(160);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    // Stretch factor 1 gives the grid all the height the capped tab widget leaves free.
    layout->addWidget(ESG_Link, 1);
    layout->addWidget(PageCtrl_Link);
}
