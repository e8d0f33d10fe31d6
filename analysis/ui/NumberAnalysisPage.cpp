#include "analysis/ui/NumberAnalysisPage.h"

#include "analysis/gridExport.h"
#include "analysis/ui/gridCommands.h"
#include "core/mainSettings.h"
#include "core/ui/PeriodComboBox.h"
#include "core/ui/schemeSelectors.h"
#include "platform/ui/ExtStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString DetailHint = QStringLiteral("[Ctrl+C]-复制　[Ctrl+S]-导出　双击数据表中任意一格进行上下期详细分析");

} // namespace

NumberAnalysisPage::NumberAnalysisPage(PageHost& host)
    : MainPage(host, QStringLiteral("TabS_Main5"), QStringLiteral("号码分析"))
{
    CB_Analysis_Start = new PeriodComboBox(this);
    CB_Analysis_Start->setObjectName(QStringLiteral("CB_Analysis_Start"));
    CB_Analysis_Start->setMaxVisibleItems(20);
    CB_Analysis_end = new PeriodComboBox(this);
    CB_Analysis_end->setObjectName(QStringLiteral("CB_Analysis_end"));
    CB_Analysis_end->setMaxVisibleItems(20);

    PageCtrl_Analysis = new QTabWidget(this);
    PageCtrl_Analysis->setObjectName(QStringLiteral("PageCtrl_Analysis"));
    const auto addPage = [this](const QString& name, const QString& caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        PageCtrl_Analysis->addTab(sheet, caption);
        return sheet;
    };
    addPage(QStringLiteral("TabS_Analysis1"), QStringLiteral("基本"));
    QWidget* advanced = addPage(QStringLiteral("TabS_Analysis2"), QStringLiteral("高级"));
    addPage(QStringLiteral("TabS_Analysis3"), QStringLiteral("蓝球"));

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
    ed_analysis_frq->setEnabled(false);
    const auto zoneList = [advanced](const QString& name) {
        auto* list = new QComboBox(advanced);
        list->setObjectName(name);
        for (int n = 2; n <= 11; ++n)
            list->addItem(QString::number(n));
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
    options->addLayout(hot, 2, 0, 1, 2);
    options->addWidget(ck_Analysis_frq, 3, 0);
    options->addWidget(ed_analysis_frq, 3, 1);
    options->setRowStretch(4, 1);

    // Each scheme list is enabled by its own analysis switch.
    SchemeSelectors::SelectorMaker selectors(advanced);
    CB_Analysis_ComArea =
        selectors.list(QStringLiteral("CB_Analysis_ComArea"), false, QStringLiteral("选择定义好的区间方案进行分析"));
    CB_Analysis_SelfHLT =
        selectors.list(QStringLiteral("CB_Analysis_SelfHLT"), false, QStringLiteral("选择定义好的行列图方案进行分析"));
    CB_Analysis_Expression =
        selectors.list(QStringLiteral("CB_Analysis_Expression"), false, QStringLiteral("选择定义好的表达式进行分析"));
    selectors.endRow();

    ESG_Detail = new ExtStringGrid(this);
    ESG_Detail->setObjectName(QStringLiteral("ESG_Detail"));

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), this));
    range->addWidget(CB_Analysis_Start);
    range->addWidget(new QLabel(QStringLiteral("结束"), this));
    range->addWidget(CB_Analysis_end);
    auto* left = new QVBoxLayout;
    left->addLayout(range);
    left->addWidget(PageCtrl_Analysis, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(left);
    layout->addWidget(ESG_Detail, 1);

    connect(ESG_Detail, &ExtStringGrid::keyDown, this, &NumberAnalysisPage::ESG_DetailKeyDown);
    connect(ESG_Detail, &ExtStringGrid::mouseEntered, this, &NumberAnalysisPage::ESG_DetailMouseEnter);
    connect(ESG_Detail, &ExtStringGrid::mouseLeft, this, &NumberAnalysisPage::ESG_DetailMouseLeave);
    connect(&state(), &MainState::schemesReloaded, this,
            [this](MainState::SchemeKind kind, int used) { fillSchemeLists(kind, used); });
}

void NumberAnalysisPage::applySettings(const MainSettings& s)
{
    ED_analysis_hot1->setText(s.HotSpan);
    ED_analysis_hot2->setText(s.HotMin);
    ED_analysis_hot3->setText(s.ColdSpan);
    ed_analysis_frq->setText(s.FrequencyDraws);
    CB_analysis_area->setCurrentIndex(s.FXArea);
    CB_analysis_div->setCurrentIndex(s.FXDivR);
}

void NumberAnalysisPage::collectSettings(MainSettings& s) const
{
    s.HotSpan = ED_analysis_hot1->text();
    s.HotMin = ED_analysis_hot2->text();
    s.ColdSpan = ED_analysis_hot3->text();
    s.FrequencyDraws = ed_analysis_frq->text();
    s.FXArea = CB_analysis_area->currentIndex();
    s.FXDivR = CB_analysis_div->currentIndex();
}

void NumberAnalysisPage::startUp()
{
    PageCtrl_Analysis->setCurrentIndex(0);
}

void NumberAnalysisPage::startUpFinished()
{
    if (ESG_Detail->rowCount() > 1)
        ESG_Detail->setCurrentCell(0, ESG_Detail->rowCount() - 1);
}

void NumberAnalysisPage::historyReloaded()
{
    const DrawHistoryData& history = state().history();
    const QStringList& periods = state().periodTexts();
    for (QComboBox* list : {CB_Analysis_Start, CB_Analysis_end}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(periods);
    }
    if (history.empty())
        return;
    {
        const QSignalBlocker startBlocker(CB_Analysis_Start);
        const QSignalBlocker endBlocker(CB_Analysis_end);
        CB_Analysis_Start->setCurrentIndex(0);
        CB_Analysis_end->setCurrentIndex(CB_Analysis_end->count() - 1);
    }
    CB_Analysis_StartChange();
}

void NumberAnalysisPage::fillSchemeLists(MainState::SchemeKind kind, int used)
{
    using namespace SchemeSelectors;
    const UserSchemes& schemes = state().schemes();
    Quiet quiet;
    switch (kind) {
    case MainState::SchemeKind::Expressions:
        quiet.add(CB_Analysis_Expression);
        // Without any expression the list is emptied too, so that no deleted expression stays offered.
        refill(CB_Analysis_Expression, schemes.ExpressionNames);
        choose(CB_Analysis_Expression, used - 1);
        break;
    case MainState::SchemeKind::Matrices:
        quiet.add(CB_Analysis_SelfHLT);
        refill(CB_Analysis_SelfHLT, schemeNames(schemes.MatrixSchemes));
        choose(CB_Analysis_SelfHLT, used < 1 ? 0 : used - 1);
        break;
    case MainState::SchemeKind::Areas:
        quiet.add(CB_Analysis_ComArea);
        refill(CB_Analysis_ComArea, schemeNames(schemes.AreaSchemes));
        choose(CB_Analysis_ComArea, used < 0 ? 0 : used - 1);
        break;
    }
}

void NumberAnalysisPage::CB_Analysis_StartChange() {}

void NumberAnalysisPage::ck_Analysis_frqClick() {}

void NumberAnalysisPage::ESG_DetailKeyDown(QKeyEvent* event)
{
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Detail); },
        [this] { exportGrid(*ESG_Detail, ExportMembers::detail(), exportHostOf(host())); });
}

void NumberAnalysisPage::ESG_DetailMouseEnter()
{
    host().setStatusText(DetailHint);
}

void NumberAnalysisPage::ESG_DetailMouseLeave()
{
    host().setStatusText(QString());
}
