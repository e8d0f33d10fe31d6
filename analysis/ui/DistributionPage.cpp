#include "analysis/ui/DistributionPage.h"

#include "analysis/distribution.h"
#include "analysis/ui/OmissionDetailOpener.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/distributionGrid.h"
#include "core/mainSettings.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/schemeSelectors.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/TextEntryGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace DistributionGrid;

namespace {

constexpr int RedNumbers = 33;
constexpr int RedColumnWidth = 25;

// The interval scheme of the order 方案, null when RedAreaScheme names no loaded scheme.
const ComAreaFilter* redOrderScheme(const MainState& state)
{
    const int index = state.RedAreaScheme + 1;
    const auto& schemes = state.schemes().AreaSchemes;
    if (index < 1 || index >= static_cast<int>(schemes.size()))
        return nullptr;
    return &schemes[static_cast<std::size_t>(index)];
}

} // namespace

DistributionPage::DistributionPage(PageHost& host)
    : MainPage(host, QStringLiteral("TabS_Main2"), QStringLiteral("红球分布"))
{
    buildContentWhenShown();
    connect(&state(), &MainState::picksChanged, this, [this] {
        // A grid made later marks the picks of its time when it is filled.
        if (contentBuilt())
            markSelectionRow();
    });
    connect(&state(), &MainState::schemesReloaded, this, [this](MainState::SchemeKind kind) {
        if (kind == MainState::SchemeKind::Areas)
            areaSchemesLoaded();
    });
}

// The settings and the area schemes, given before the controls were made, are given to them as they are made.
void DistributionPage::buildContent()
{
    RadioG_1 =
        new RadioGroup(QStringLiteral("排列"),
                       {QStringLiteral("自然"), QStringLiteral("偶奇"), QStringLiteral("质合"), QStringLiteral("012路"),
                        QStringLiteral("自定"), QStringLiteral("方案"), QStringLiteral("遗漏"), QStringLiteral("次数")},
                       8, this);
    RadioG_1->setObjectName(QStringLiteral("RadioG_1"));
    RadioG_1->setItemIndex(0);

    ed_redfb_SelfSort = new QLineEdit(this);
    ed_redfb_SelfSort->setObjectName(QStringLiteral("ed_redfb_SelfSort"));
    // The user's own order of the 33 reds; an order an earlier version kept longer stays whole in its setting.
    TypedText::Rule ownOrder = FieldLimits::redList();
    ownOrder.holdsNoMore = false;
    TextEntryGuard::guard(ed_redfb_SelfSort, MainSettings::OwnOrderField, ownOrder, host().dialogs(),
                          [this](const QString& note) { setViewStatus(note); });
    ed_redfb_SelfSort->setToolTip(QStringLiteral("输入33个号码后按『回车』"));
    ed_redfb_SelfSort->setVisible(false);
    ed_redfb_SelfSort->setEnabled(false);
    CB_redfb_Selfarea = new QComboBox(this);
    CB_redfb_Selfarea->setObjectName(QStringLiteral("CB_redfb_Selfarea"));
    CB_redfb_Selfarea->setVisible(false);
    CB_redfb_Selfarea->setEnabled(false);

    CB_FB_Red = new QComboBox(this);
    CB_FB_Red->setObjectName(QStringLiteral("CB_FB_Red"));
    for (int zones = 2; zones <= 11; ++zones)
        CB_FB_Red->addItem(QString::number(zones));
    CB_FB_Red->setCurrentIndex(1);

    const auto colorPanel = [this](const QString& name, const QString& caption) {
        auto* panel = new ClickLabel(caption, this);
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

    CK_DisAppear = new QCheckBox(QStringLiteral("遗漏值"), this);
    CK_DisAppear->setObjectName(QStringLiteral("CK_DisAppear"));
    CK_DisAppear->setChecked(true);

    RedGrid = new ExtStringGrid(this);
    RedGrid->setObjectName(QStringLiteral("RedGrid"));
    RedGrid->setColCount(34);
    RedGrid->setRowCount(1);
    RedGrid->setDefaultColWidth(25);
    RedGrid->setColumnWidth(0, 55);

    auto* options = new QHBoxLayout;
    options->addWidget(RadioG_1);
    options->addWidget(ed_redfb_SelfSort, 1);
    options->addWidget(CB_redfb_Selfarea);
    options->addWidget(new QLabel(QStringLiteral("分区"), this));
    options->addWidget(CB_FB_Red);
    options->addWidget(PN_RedFB_Color1);
    options->addWidget(PN_RedFB_Color2);
    options->addWidget(CK_DisAppear);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(options);
    layout->addWidget(RedGrid, 1);

    connect(RadioG_1, &RadioGroup::itemIndexChanged, this, &DistributionPage::RadioG_1Click);
    connect(ed_redfb_SelfSort, &QLineEdit::returnPressed, this, &DistributionPage::ed_redfb_SelfSortKeyPress);
    connect(CB_FB_Red, &QComboBox::activated, this, &DistributionPage::CB_FB_RedChange);
    connect(CB_redfb_Selfarea, &QComboBox::activated, this, &DistributionPage::CB_redfb_SelfareaChange);
    connect(PN_RedFB_Color1, &ClickLabel::clicked, this, &DistributionPage::PN_RedFB_Color1Click);
    connect(PN_RedFB_Color2, &ClickLabel::clicked, this, &DistributionPage::PN_RedFB_Color2Click);
    connect(CK_DisAppear, &QCheckBox::toggled, this, &DistributionPage::CK_DisAppearClick);
    connect(RedGrid, &ExtStringGrid::cellClicked, this, &DistributionPage::RedGridCellClick);
    connect(RedGrid, &ExtStringGrid::cellDoubleClicked, this, &DistributionPage::RedGridDblClick);
    if (m_settings)
        applySettings(*m_settings);
    if (m_areasLoaded)
        fillSchemeList(MainState::SchemeKind::Areas);
}

void DistributionPage::applySettings(const MainSettings& s)
{
    m_settings = s;
    if (!contentBuilt())
        return;
    CB_FB_Red->setCurrentIndex(s.FBRed);
    {
        // The settings are no choice of the user's: on a tab made after the start-up, the choice's handler would
        // build the 自定 order before its list is in the edit, and warn of a list that is whole.
        const QSignalBlocker quiet(RadioG_1);
        RadioG_1->setItemIndex(s.FBST);
    }
    m_keptOrder = -1;
    m_goneOrderScheme.clear();
    // The column order's companion controls follow the order that was finally read.
    showOrderControls(s.FBST);
    ed_redfb_SelfSort->setText(s.FBSS);
    paintPanel(PN_RedFB_Color1, state().RedColor1);
    paintPanel(PN_RedFB_Color2, state().RedColor2);
}

void DistributionPage::collectSettings(MainSettings& s) const
{
    // The controls give back what they made of the settings.
    const_cast<DistributionPage*>(this)->ensureBuilt();
    s.FBRed = CB_FB_Red->currentIndex();
    s.FBST = m_keptOrder >= 0 ? m_keptOrder : RadioG_1->itemIndex();
    s.FBSS = ed_redfb_SelfSort->text();
}

void DistributionPage::showOrderControls(int order)
{
    const bool selfSort = static_cast<RedOrder>(order) == RedOrder::Custom;
    const bool selfArea = static_cast<RedOrder>(order) == RedOrder::Scheme;
    ed_redfb_SelfSort->setVisible(selfSort);
    ed_redfb_SelfSort->setEnabled(selfSort);
    CB_redfb_Selfarea->setVisible(selfArea);
    CB_redfb_Selfarea->setEnabled(selfArea);
    CB_FB_Red->setEnabled(!selfArea);
}

void DistributionPage::historyReloaded()
{
    if (state().history().empty()) {
        RedGrid->setRowCount(1); // no draw rows left, only the heading
        return;
    }
    // The first fill of the run is the start-up's, also when it waits until the page is first shown.
    if (!m_filledOnce)
        fallBackFromUnbuildableOrder();
    m_filledOnce = true;
    FillRedDistributionGrid();
}

bool DistributionPage::fallBackFromUnbuildableOrder()
{
    const int order = RadioG_1->itemIndex();
    if (static_cast<RedOrder>(order) != RedOrder::Custom && static_cast<RedOrder>(order) != RedOrder::Scheme)
        return false;
    if (::BuildRedColumnOrder(order, state().history(), ed_redfb_SelfSort->text(), redOrderScheme(state())).ok)
        return false;
    // At start-up a warning before the window and an empty grid would be all the user saw; after a load of the
    // schemes the grid would keep the columns of a scheme the list no longer shows.
    RadioG_1->setItemIndex(static_cast<int>(RedOrder::Natural));
    showOrderControls(static_cast<int>(RedOrder::Natural));
    m_keptOrder = order;
    return true;
}

void DistributionPage::showEvent(QShowEvent* event)
{
    MainPage::showEvent(event);
    // Said whenever the grid is looked at: at start-up the window's own advice replaces any status text.
    if (!event->spontaneous())
        sayKeptOrder();
}

void DistributionPage::sayKeptOrder()
{
    if (!m_goneOrderScheme.isEmpty()) {
        setPageNote(m_goneOrderScheme);
        // A scheme taken in its place is noted until the user acts on the page; 自然 taken in its place is noted
        // again whenever the page is shown while it stands.
        if (m_keptOrder < 0)
            m_goneOrderScheme.clear();
        return;
    }
    if (m_keptOrder < 0)
        return;
    const QString name =
        static_cast<RedOrder>(m_keptOrder) == RedOrder::Custom ? QStringLiteral("自定") : QStringLiteral("方案");
    setPageNote(QStringLiteral("红球分布图的%1排列无法生成，本次按自然排列显示").arg(name));
}

void DistributionPage::fillSchemeList(MainState::SchemeKind kind)
{
    if (kind != MainState::SchemeKind::Areas)
        return;
    SchemeSelectors::Quiet quiet;
    quiet.add(CB_redfb_Selfarea);
    SchemeSelectors::refillNames(CB_redfb_Selfarea, SchemeSelectors::schemeNames(state().schemes().AreaSchemes));
    const int chosen = state().RedAreaScheme;
    if (chosen < CB_redfb_Selfarea->count() && !CB_redfb_Selfarea->isHidden())
        SchemeSelectors::choose(CB_redfb_Selfarea, chosen);
}

void DistributionPage::areaSchemesLoaded()
{
    const bool reload = std::exchange(m_areasLoaded, true);
    // Only the choice this page saw is followed: a position given since stands as it was given.
    int& chosen = state().RedAreaScheme;
    QString gone;
    if (reload && m_orderScheme && m_orderScheme->first == chosen) {
        const int found = SchemeSelectors::schemeNamed(state().schemes().AreaSchemes, m_orderScheme->second);
        if (found == 0)
            gone = m_orderScheme->second;
        chosen = std::max(found, 1) - 1;
    }
    rememberOrderScheme();
    if (!contentBuilt())
        return;
    fillSchemeList(MainState::SchemeKind::Areas);
    if (!reload || !m_filledOnce || state().history().empty() ||
        static_cast<RedOrder>(RadioG_1->itemIndex()) != RedOrder::Scheme)
        return;
    // The grid never keeps the columns of a scheme the list no longer shows: it is built again in the scheme
    // shown, or, when that cannot order it, in 自然 as at start-up.
    const bool fellBack = fallBackFromUnbuildableOrder();
    if (!isStale())
        FillRedDistributionGrid();
    m_goneOrderScheme.clear();
    if (!gone.isEmpty()) {
        const QString instead =
            fellBack ? QStringLiteral("本次按自然排列显示")
                     : QStringLiteral("已改为方案『") + CB_redfb_Selfarea->currentText() + QStringLiteral("』");
        m_goneOrderScheme = QStringLiteral("红球分布图的方案『") + gone + QStringLiteral("』已不存在，") + instead;
    }
    if ((fellBack || !gone.isEmpty()) && isVisible())
        sayKeptOrder();
}

void DistributionPage::rememberOrderScheme()
{
    const AreaSchemeList& schemes = state().schemes().AreaSchemes;
    const int chosen = state().RedAreaScheme;
    m_orderScheme.reset();
    if (chosen >= 0 && static_cast<std::size_t>(chosen) + 1 < schemes.size())
        m_orderScheme.emplace(chosen, schemes.name(static_cast<std::size_t>(chosen) + 1));
}

void DistributionPage::markSelectionRow()
{
    for (int n = 1; n <= RedNumbers; ++n)
        MarkRedGridCell(state().isRedPicked(n) ? 1 : 0, n, RedGrid->rowCount() - 5);
}

bool DistributionPage::BuildRedColumnOrder(int Scheme)
{
    const RedOrderResult result =
        ::BuildRedColumnOrder(Scheme, state().history(), ed_redfb_SelfSort->text(), redOrderScheme(state()));
    for (const QString& message : result.messages)
        host().dialogs().message(host().ownerWindow(), RedOrderMessageCaption, message, DialogService::Icon::Warning);
    if (!result.status.isEmpty())
        setViewStatus(result.status);
    if (static_cast<RedOrder>(Scheme) == RedOrder::Custom && !result.ok)
        ed_redfb_SelfSort->setEnabled(true);
    RedGrid->setEnabled(result.ok);
    // A failed build leaves the grid as it was, so the order that grid was built in stays with it: the
    // selection marks and the number of a column keep finding the right column.
    if (result.ok)
        state().RedColumnOrder = result.order;
    return result.ok;
}

void DistributionPage::FillRedDistributionGrid()
{
    const int order = RadioG_1->itemIndex();
    if (!BuildRedColumnOrder(order))
        return;
    // The grid now shows this order: what was said about an earlier one no longer holds.
    clearViewStatus();
    const WaitCursor wait;

    const std::array<int, 34> bands =
        RedColumnBands(order, CB_FB_Red->currentIndex() + 2, state().RedColumnOrder, redOrderScheme(state()));
    std::array<QColor, 34> bandColors;
    for (int j = 1; j <= RedNumbers; ++j)
        bandColors[j] = colorOf(bands[j] == 1 ? state().RedColor1 : state().RedColor2);
    const bool showOmission = CK_DisAppear->isChecked();
    const DrawHistoryData& history = state().history();

    RedGrid->beginUpdate();
    prepareGrid(RedGrid, history, state().RedColumnOrder, bandColors, RedColumnWidth);
    fillNumberColumns(RedGrid, history, state().RedColumnOrder, VclColor::clRed, VclColor::clYellow, showOmission,
                      RedDistributionCell, RedNumberSummary);
    RedGrid->endUpdate();
    RedGrid->setCurrentRow(RedGrid->rowCount() - 1);

    markSelectionRow();
}

void DistributionPage::MarkRedGridCell(int Flag, int Number, int Row)
{
    if (Number < 1 || Number > RedNumbers || Row < 1 || Row != RedGrid->rowCount() - 5)
        return;
    const auto& order = state().RedColumnOrder;
    const auto at = std::find(order.begin() + 1, order.end(), Number);
    if (at == order.end())
        return;
    const int col = static_cast<int>(at - order.begin());
    if (Flag == 1)
        showPicked(RedGrid, col, Row, Number, VclColor::clYellow);
    else
        showUnpicked(RedGrid, col, Row, backgroundAbove(RedGrid, col, Row));
}

void DistributionPage::RadioG_1Click()
{
    if (state().StartingUp == 1)
        return;
    const int order = RadioG_1->itemIndex();
    const bool custom = static_cast<RedOrder>(order) == RedOrder::Custom;
    const bool scheme = static_cast<RedOrder>(order) == RedOrder::Scheme;
    // The user's own choice replaces an order kept from the settings, and what was noted about it.
    m_keptOrder = -1;
    m_goneOrderScheme.clear();
    setPageNote(QString());

    ed_redfb_SelfSort->setVisible(custom);
    ed_redfb_SelfSort->setEnabled(custom);
    if (custom && ed_redfb_SelfSort->text().trimmed().isEmpty())
        ed_redfb_SelfSort->setFocus();

    CB_redfb_Selfarea->setVisible(scheme);
    CB_redfb_Selfarea->setEnabled(scheme);
    CB_FB_Red->setEnabled(!scheme);
    const int chosen = state().RedAreaScheme;
    if (scheme && chosen >= 0 && chosen < CB_redfb_Selfarea->count())
        CB_redfb_Selfarea->setCurrentIndex(chosen);
    // Built once per choice: a second build would give the same grid and repeat any warning.
    FillRedDistributionGrid();
}

void DistributionPage::ed_redfb_SelfSortKeyPress()
{
    if (!ed_redfb_SelfSort->text().trimmed().isEmpty())
        FillRedDistributionGrid();
}

void DistributionPage::CB_FB_RedChange()
{
    FillRedDistributionGrid();
}

void DistributionPage::CB_redfb_SelfareaChange()
{
    state().RedAreaScheme = CB_redfb_Selfarea->currentIndex();
    rememberOrderScheme();
    FillRedDistributionGrid();
}

void DistributionPage::PN_RedFB_Color1Click()
{
    if (!host().dialogs().chooseColor(host().ownerWindow(), state().RedColor1))
        return;
    paintPanel(PN_RedFB_Color1, state().RedColor1);
    FillRedDistributionGrid();
}

void DistributionPage::PN_RedFB_Color2Click()
{
    if (!host().dialogs().chooseColor(host().ownerWindow(), state().RedColor2))
        return;
    paintPanel(PN_RedFB_Color2, state().RedColor2);
    FillRedDistributionGrid();
}

void DistributionPage::CK_DisAppearClick()
{
    FillRedDistributionGrid();
}

void DistributionPage::RedGridCellClick(int ACol, int ARow)
{
    if (ACol < 1 || ACol > RedNumbers || ARow < 1 || ARow != RedGrid->rowCount() - 5)
        return;
    const int n = state().RedColumnOrder[static_cast<std::size_t>(ACol)];
    if (n < 1 || n > RedNumbers)
        return;
    // The cell decides, as the panels and both selection rows follow the pick.
    state().setRedPicked(n, !hasColor(RedGrid, ACol, ARow, VclColor::clGreen));
    markSelectionRow();
}

void DistributionPage::RedGridDblClick()
{
    const int col = RedGrid->currentCol();
    if (m_omissionDetail && col >= 1 && col <= RedNumbers)
        m_omissionDetail->ShowOmissionDetail(1, col);
}
