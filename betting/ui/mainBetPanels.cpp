/*
 * Builds three frames on TabS_Main1, each laid out on its own: a fixed-width cast frame with
 * Btn_Master, a fixed-width bet-list frame with StatusBar2, and PN_Filter, which holds only the
 * tab widget PageCtrl_Filter. The filter tabs come from the pages table, one sheet per entry, so
 * adding a tab means adding an entry there.
 */
#include "core/ui/PanelStatusBar.h"
#include "core/ui/main.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The panels of the first page that belong to betting: the cast panel Panel24, the bet list Panel16 and the
// filter panel PN_Filter with its eight condition pages.

void TMainFrm::buildBetPanels()
{
    Panel24 = new QFrame(TabS_Main1);
    Panel24->setObjectName(QStringLiteral("Panel24"));
    Panel24->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Panel24->setFixedWidth(140);
    Btn_Master = new QPushButton(QStringLiteral("矩阵公式"), Panel24);
    Btn_Master->setObjectName(QStringLiteral("Btn_Master"));
    auto* castLayout = new QVBoxLayout(Panel24);
    // The stretch above pushes the button to the bottom of the 140-pixel frame.
    castLayout->addStretch();
    castLayout->addWidget(Btn_Master);

    Panel16 = new QFrame(TabS_Main1);
    Panel16->setObjectName(QStringLiteral("Panel16"));
    Panel16->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Panel16->setFixedWidth(230);
    StatusBar2 = new PanelStatusBar(Panel16);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    auto* listLayout = new QVBoxLayout(Panel16);
    // With zero margins and the stretch above it, the status bar sits flush along the frame's
    // bottom edge.
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addStretch();
    listLayout->addWidget(StatusBar2);

    PN_Filter = new QFrame(TabS_Main1);
    PN_Filter->setObjectName(QStringLiteral("PN_Filter"));
    PageCtrl_Filter = new QTabWidget(PN_Filter);
    PageCtrl_Filter->setObjectName(QStringLiteral("PageCtrl_Filter"));
    struct Page
    {
        const char* sheet;
        const char* caption;
        const char* container; // empty: the controls sit on the sheet itself
    };
    // Tabs follow the order of this table, not the sheet names: TabS_Filter8 comes sixth and
    // TabS_Filter7 last.
    static constexpr Page pages[] = {{"TabS_Filter1", "基本过滤", "PN_1"}, {"TabS_Filter2", "高级过滤", "PN_2"},
                                     {"TabS_Filter3", "红球1-3", "PN_8"},  {"TabS_Filter4", "红球4-6", "PN_9"},
                                     {"TabS_Filter5", "自定义一", "PN_7"}, {"TabS_Filter6", "自定义二", "PN_15"},
                                     {"TabS_Filter8", "自定义三", ""},     {"TabS_Filter7", "增强过滤", "PN_Add"}};
    for (const Page& page : pages) {
        // Made without a parent; addTab puts the sheet under the tab widget, which then owns it.
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(page.sheet));
        PageCtrl_Filter->addTab(sheet, QString::fromUtf8(page.caption));
        // Only the first character is tested, so an entry with "" gets neither a container frame
        // nor a layout on its sheet.
        if (*page.container) {
            auto* container = new QFrame(sheet);
            container->setObjectName(QString::fromLatin1(page.container));
            // Zero margins let the container fill the whole sheet.
            auto* sheetLayout = new QVBoxLayout(sheet);
            sheetLayout->setContentsMargins(0, 0, 0, 0);
            sheetLayout->addWidget(container);
        }
    }
    auto* filterLayout = new QVBoxLayout(PN_Filter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(PageCtrl_Filter);
}
