/*
 * Builds the 号码分析 tab. On the left are the start and end period lists above an option tab widget;
 * on the right is ESG_Detail, which takes the remaining width. Only the 高级 page gets controls:
 * three hot/cold edits, a frequency checkbox with its edit, and two lists of 2 to 11. The 基本 and
 * 蓝球 pages are created empty.
 */
#include "core/ui/main.h"

#include "platform/ui/ExtStringGrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// The tab 号码分析: the range, the option pages 基本, 高级 and 蓝球, and the analysis grid ESG_Detail.

void TMainFrm::buildNumberAnalysisTab(QWidget* page)
{
    CB_Analysis_Start = new QComboBox(page);
    CB_Analysis_Start->setObjectName(QStringLiteral("CB_Analysis_Start"));
    CB_Analysis_Start->setMaxVisibleItems(20);
    CB_Analysis_end = new QComboBox(page);
    CB_Analysis_end->setObjectName(QStringLiteral("CB_Analysis_end"));
    CB_Analysis_end->setMaxVisibleItems(20);

    PageCtrl_Analysis = new QTabWidget(page);
    PageCtrl_Analysis->setObjectName(QStringLiteral("PageCtrl_Analysis"));
    const auto addPage = [this](const QString& name, const QString& caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        PageCtrl_Analysis->addTab(sheet, caption);
        return sheet;
    };
    QWidget* basic = addPage(QStringLiteral("TabS_Analysis1"), QStringLiteral("基本"));
    QWidget* advanced = addPage(QStringLiteral("TabS_Analysis2"), QStringLiteral("高级"));
    addPage(QStringLiteral("TabS_Analysis3"), QStringLiteral("蓝球"));
    // The 基本 page is kept only to be created; nothing is placed on it here.
    Q_UNUSED(basic);

    // Every edit made by this lambda belongs to the 高级 page and is at most 40 pixels wide.
    const auto edit = [advanced](const QString& name, const QString& text) {
        auto* e = new QLineEdit(text, advanced);
        e->setObjectName(name);
        e->setMaximumWidth(40);
        return e;
    };
    ED_analysis_hot1 = edit(QStringLiteral("ED_analysis_hot1"), QStringLiteral("6"));
    ED_analysis_hot2 = edit(QStringLiteral("ED_analysis_hot2"), QStringLiteral("2"));
    ED_analysis_hot3 = edit(QStringLiteral("ED_analysis_hot3"), QStringLiteral("6"));
    ck_Analysis_frq = new QCheckBox(QStringLiteral("频次分布图"), advanced);
    ck_Analysis_frq->setObjectName(QStringLiteral("ck_Analysis_frq"));
    ed_analysis_frq = edit(QStringLiteral("ed_analysis_frq"), QStringLiteral("8"));
    // The frequency edit starts disabled; nothing in this file enables it.
    ed_analysis_frq->setEnabled(false);
    const auto zoneList = [advanced](const QString& name) {
        auto* list = new QComboBox(advanced);
        list->setObjectName(name);
        for (int n = 2; n <= 11; ++n)
            list->addItem(QString::number(n));
        // The items are 2 through 11, so index 6 selects "8" (2 + 6).
        list->setCurrentIndex(6);
        return list;
    };
    CB_analysis_area = zoneList(QStringLiteral("CB_analysis_area"));
    CB_analysis_div = zoneList(QStringLiteral("CB_analysis_div"));

    auto* options = new QGridLayout(advanced);
    options->addWidget(new QLabel(QStringLiteral("区间数"), advanced), 0, 0);
    options->addWidget(CB_analysis_area, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("除数"), advanced), 1, 0);
    options->addWidget(CB_analysis_div, 1, 1);
    auto* hot = new QHBoxLayout;
    hot->addWidget(ED_analysis_hot1);
    hot->addWidget(ED_analysis_hot2);
    hot->addWidget(ED_analysis_hot3);
    // The three hot/cold edits share row 2, across both columns.
    options->addLayout(hot, 2, 0, 1, 2);
    options->addWidget(ck_Analysis_frq, 3, 0);
    options->addWidget(ed_analysis_frq, 3, 1);
    // Stretching the empty row 4 keeps the options packed at the top of the page.
    options->setRowStretch(4, 1);

    ESG_Detail = new ExtStringGrid(page);
    ESG_Detail->setObjectName(QStringLiteral("ESG_Detail"));

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), page));
    range->addWidget(CB_Analysis_Start);
    range->addWidget(new QLabel(QStringLiteral("结束"), page));
    range->addWidget(CB_Analysis_end);
    auto* left = new QVBoxLayout;
    left->addLayout(range);
    left->addWidget(PageCtrl_Analysis, 1);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(left);
    layout->addWidget(ESG_Detail, 1);
}
