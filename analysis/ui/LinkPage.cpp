#include "analysis/ui/LinkPage.h"

#include "analysis/gridExport.h"
#include "analysis/ui/gridCommands.h"
#include "core/linkConditions.h"
#include "core/ui/schemeSelectors.h"
#include "platform/ui/ExtStringGrid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString LinkHint = QStringLiteral("提示：[Ctrl+C]-复制选定　[Ctrl+S]-导出结果　双击左键进入上下期详细分析");

} // namespace

LinkPage::LinkPage(PageHost& host) : MainPage(host, QStringLiteral("TabS_Main7"), QStringLiteral("号码关联"))
{
    buildContentWhenShown();
    connect(&state(), &MainState::schemesReloaded, this, [this](MainState::SchemeKind kind, int used) {
        if (kind != MainState::SchemeKind::Expressions)
            return;
        m_expressionsUsed = used;
        if (contentBuilt())
            fillExpressionLists(kind, used);
    });
}

// What the hooks did before the controls were made is done to them as they are made, in the same order.
void LinkPage::buildContent()
{
    ESG_Link = new ExtStringGrid(this);
    ESG_Link->setObjectName(QStringLiteral("ESG_Link"));
    PageCtrl_Link = new QTabWidget(this);
    PageCtrl_Link->setObjectName(QStringLiteral("PageCtrl_Link"));
    QWidget* redGroups = nullptr;
    for (const auto& [name, caption] : {std::pair{"TabS_Link1", "红球"}, std::pair{"TabS_Link2", "蓝球"}}) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        PageCtrl_Link->addTab(sheet, QString::fromUtf8(caption));
        if (!redGroups)
            redGroups = sheet;
    }
    PageCtrl_Link->setMaximumHeight(160);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ESG_Link, 1);
    layout->addWidget(PageCtrl_Link);

    // The two condition kinds with their fixed items, above the grid.
    SchemeSelectors::SelectorMaker conditions(this);
    cb_link = conditions.list(QStringLiteral("cb_link"), true);
    cb_link2 = conditions.list(QStringLiteral("cb_link2"), true);
    for (const auto& [box, title] :
         {std::pair{cb_link, LinkConditions::FirstTitle}, std::pair{cb_link2, LinkConditions::SecondTitle}}) {
        box->addItems(LinkConditions::fixedItems(title));
        box->setCurrentIndex(0);
    }
    conditions.endRow(true);

    // Page 红球 below the grid: the expression of the expression columns, enabled by its group's switch.
    SchemeSelectors::SelectorMaker groups(redGroups);
    CB_link_Expression = groups.list(QStringLiteral("CB_link_Expression"), false);
    groups.endRow();

    connect(ESG_Link, &ExtStringGrid::keyDown, this, &LinkPage::ESG_LinkKeyDown);
    connect(ESG_Link, &ExtStringGrid::mouseEntered, this, &LinkPage::ESG_LinkMouseEnter);
    connect(ESG_Link, &ExtStringGrid::mouseLeft, this, &LinkPage::ESG_LinkMouseLeave);
    if (m_expressionsUsed)
        fillExpressionLists(MainState::SchemeKind::Expressions, *m_expressionsUsed);
    if (m_startedUp)
        startUp();
}

void LinkPage::startUp()
{
    m_startedUp = true;
    if (contentBuilt())
        PageCtrl_Link->setCurrentIndex(0);
}

void LinkPage::historyReloaded()
{
    if (state().history().empty())
        return;
    InitLinkGrid();
    CB_LinkBall1Click();
}

void LinkPage::fillExpressionLists(MainState::SchemeKind kind, int used)
{
    using namespace SchemeSelectors;
    if (kind != MainState::SchemeKind::Expressions)
        return;
    const QStringList& names = state().schemes().ExpressionNames;
    Quiet quiet;
    quiet.add(CB_link_Expression);
    quiet.add(cb_link);
    quiet.add(cb_link2);
    // Without any expression the list is emptied too, so that no deleted expression stays offered.
    refill(CB_link_Expression, names);
    choose(CB_link_Expression, used - 1);
    for (QComboBox* box : {cb_link, cb_link2}) {
        const int chosen = box->currentIndex();
        while (box->count() > LinkConditions::FixedItems)
            box->removeItem(box->count() - 1);
        box->addItems(names);
        box->setCurrentIndex(chosen >= 0 && chosen < box->count() ? chosen : 0);
    }
}

void LinkPage::InitLinkGrid() {}

void LinkPage::CB_LinkBall1Click() {}

void LinkPage::ESG_LinkKeyDown(QKeyEvent* event)
{
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Link); },
        [this] { exportGrid(*ESG_Link, ExportMembers::link(), exportHostOf(host())); });
}

void LinkPage::ESG_LinkMouseEnter()
{
    host().setStatusText(LinkHint);
}

void LinkPage::ESG_LinkMouseLeave()
{
    host().setStatusText(QString());
}
