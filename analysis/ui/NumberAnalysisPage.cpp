#include "analysis/ui/NumberAnalysisPage.h"

#include "analysis/gridExport.h"
#include "analysis/redHistoryGroups.h"
#include "analysis/ui/HotColdEditValidator.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridCommands.h"
#include "analysis/ui/rangeLinks.h"
#include "core/Constants.h"
#include "core/mainSettings.h"
#include "core/ui/PeriodComboBox.h"
#include "core/ui/schemeSelectors.h"
#include "platform/DialogService.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString DetailHint = QStringLiteral("[Ctrl+C]-复制　[Ctrl+S]-导出　双击数据表中任意一格进行上下期详细分析");
const QString NoticeCaption = QStringLiteral("提示");

QColor windowColor(int color)
{
    return VclColor::toQColor(color);
}

// Puts an option control, with its label, beside the box in the page's grid.
void placeBeside(QGridLayout* layout, QWidget* box, QWidget* control, const QString& label = QString())
{
    int row = 0, col = 0, rowSpan = 0, colSpan = 0;
    layout->getItemPosition(layout->indexOf(box), &row, &col, &rowSpan, &colSpan);
    auto* line = new QHBoxLayout;
    if (!label.isEmpty())
        line->addWidget(new QLabel(label, control->parentWidget()));
    line->addWidget(control);
    line->addStretch(1);
    layout->addLayout(line, row, col + 1);
}

} // namespace

namespace {

constexpr RangeLink AnalysisRangeLinks[] = {
    {"10", "Label38", 10},   {"20", "Label37", 20},     {"30", "Label34", 30},  {"50", "Label35", 50},
    {"100", "Label36", 100}, {"全年", "Label39", 1000}, {"全部", "Label40", 0},
};

} // namespace

NumberAnalysisPage::NumberAnalysisPage(PageHost& host)
    : MainPage(host, QStringLiteral("TabS_Main5"), QStringLiteral("号码分析"))
{
    buildContentWhenShown();
    connect(&state(), &MainState::schemesReloaded, this, [this](MainState::SchemeKind kind, int used) {
        if (contentBuilt()) {
            fillSchemeLists(kind, used);
            return;
        }
        // Only the last load of each kind counts; the lists are filled in the order of those loads.
        m_schemeLoads.erase(std::remove_if(m_schemeLoads.begin(), m_schemeLoads.end(),
                                           [kind](const auto& load) { return load.first == kind; }),
                            m_schemeLoads.end());
        m_schemeLoads.emplace_back(kind, used);
    });
}

// What the hooks gave before the controls were made is given to them as they are made, in the start-up's
// order: the settings, the schemes, the start-up.
void NumberAnalysisPage::buildContent()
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
    QWidget* basic = addPage(QStringLiteral("TabS_Analysis1"), QStringLiteral("基本"));
    QWidget* advanced = addPage(QStringLiteral("TabS_Analysis2"), QStringLiteral("高级"));
    QWidget* blue = addPage(QStringLiteral("TabS_Analysis3"), QStringLiteral("蓝球"));
    auto* basicLayout = new QGridLayout(basic);
    auto* advancedLayout = new QGridLayout(advanced);
    auto* blueLayout = new QGridLayout(blue);

    // The boxes, in the table's order within each page; a box's option control stands beside it.
    const auto pageOf = [&](AnalysisPage page) -> std::pair<QWidget*, QGridLayout*> {
        switch (page) {
        case AnalysisPage::Advanced:
            return {advanced, advancedLayout};
        case AnalysisPage::Blue:
            return {blue, blueLayout};
        case AnalysisPage::Basic:
            break;
        }
        return {basic, basicLayout};
    };
    int basicCount = 0;
    for (const AnalysisGroup& group : AnalysisGroups()) {
        auto [sheet, layout] = pageOf(group.page);
        auto* box = new QCheckBox(group.caption, sheet);
        box->setObjectName(group.box);
        m_boxes.insert(group.box, box);
        if (group.page == AnalysisPage::Basic) {
            // Two columns of boxes.
            layout->addWidget(box, basicCount / 2, basicCount % 2);
            ++basicCount;
        } else {
            layout->addWidget(box, layout->rowCount(), 0);
        }
        const QString name = group.box;
        connect(box, &QCheckBox::toggled, this, [this, name] { runAnalysisGroup(name, true); });
    }
    basicLayout->setRowStretch(basicLayout->rowCount(), 1);

    const auto optionCombo = [this](const AnalysisOptionCombo& option, QWidget* sheet) {
        auto* combo = new QComboBox(sheet);
        combo->setObjectName(option.combo);
        for (int n = option.first; n <= option.last; ++n)
            combo->addItem(QString::number(n));
        combo->setCurrentIndex(option.initial - option.first);
        combo->setEnabled(false);
        combo->installEventFilter(this);
        m_optionItems.insert(combo, combo->currentIndex());
        return combo;
    };
    const std::vector<AnalysisOptionCombo>& options = AnalysisOptionCombos();
    CB_analysis_area = optionCombo(options[0], advanced);
    CB_analysis_div = optionCombo(options[1], advanced);
    CB_analysis_bDiv = optionCombo(options[2], blue);
    CB_analysis_bArea = optionCombo(options[3], blue);
    CB_analysis_area->setToolTip(ZoneListHint(options[0].initial));
    placeBeside(advancedLayout, m_boxes.value(QStringLiteral("ck_analysis_area")), CB_analysis_area,
                QStringLiteral("区间数"));
    placeBeside(advancedLayout, m_boxes.value(QStringLiteral("ck_analysis_div")), CB_analysis_div,
                QStringLiteral("除数"));
    placeBeside(blueLayout, m_boxes.value(QStringLiteral("ck_analysis_bDiv")), CB_analysis_bDiv,
                QStringLiteral("除数"));
    placeBeside(blueLayout, m_boxes.value(QStringLiteral("ck_analysis_bArea")), CB_analysis_bArea,
                QStringLiteral("区间数"));
    for (QComboBox* combo : {CB_analysis_area, CB_analysis_div}) {
        connect(combo, &QComboBox::activated, this,
                combo == CB_analysis_area ? &NumberAnalysisPage::CB_analysis_areaChange
                                          : &NumberAnalysisPage::CB_analysis_divChange);
    }
    connect(CB_analysis_bDiv, &QComboBox::activated, this, &NumberAnalysisPage::ck_analysis_bDivClick);
    connect(CB_analysis_bArea, &QComboBox::activated, this, &NumberAnalysisPage::ck_analysis_bAreaClick);

    ed_analysis_frq = new QLineEdit(QStringLiteral("8"), advanced);
    ed_analysis_frq->setObjectName(QStringLiteral("ed_analysis_frq"));
    ed_analysis_frq->setMaximumWidth(40);
    ed_analysis_frq->setEnabled(false);
    placeBeside(advancedLayout, m_boxes.value(QStringLiteral("ck_Analysis_frq")), ed_analysis_frq);

    // The hot/cold rule; enabled while 冷热分析 is ticked.
    PN_analysis_hot = new QFrame(advanced);
    PN_analysis_hot->setObjectName(QStringLiteral("PN_analysis_hot"));
    static_cast<QFrame*>(PN_analysis_hot)->setFrameShape(QFrame::StyledPanel);
    PN_analysis_hot->setEnabled(false);
    const auto hotEdit = [this](const QString& name, const QString& text) {
        auto* e = new QLineEdit(text, PN_analysis_hot);
        e->setObjectName(name);
        e->setMaximumWidth(32);
        e->setValidator(new HotColdEditValidator(e));
        return e;
    };
    ED_analysis_hot1 = hotEdit(QStringLiteral("ED_analysis_hot1"), HotColdEditDefaults[0]);
    ED_analysis_hot2 = hotEdit(QStringLiteral("ED_analysis_hot2"), HotColdEditDefaults[1]);
    ED_analysis_hot3 = hotEdit(QStringLiteral("ED_analysis_hot3"), HotColdEditDefaults[2]);
    SBT_analysis_hot = new QToolButton(PN_analysis_hot);
    SBT_analysis_hot->setObjectName(QStringLiteral("SBT_analysis_hot"));
    SBT_analysis_hot->setText(QStringLiteral("刷新"));
    SBT_analysis_hot->setToolTip(HotColdRefreshHint);
    const auto panelLabel = [this](int k) { return new QLabel(HotColdPanelLabels[k], PN_analysis_hot); };
    auto* hotLayout = new QGridLayout(PN_analysis_hot);
    hotLayout->setContentsMargins(4, 2, 4, 2);
    auto* hotLine = new QHBoxLayout;
    hotLine->addWidget(panelLabel(0));
    hotLine->addWidget(ED_analysis_hot1);
    hotLine->addWidget(panelLabel(1));
    hotLine->addWidget(ED_analysis_hot2);
    hotLine->addWidget(panelLabel(2));
    hotLine->addStretch(1);
    auto* coldLine = new QHBoxLayout;
    coldLine->addWidget(panelLabel(3));
    coldLine->addWidget(ED_analysis_hot3);
    coldLine->addWidget(panelLabel(4));
    coldLine->addStretch(1);
    auto* warmLine = new QHBoxLayout;
    warmLine->addWidget(panelLabel(5));
    warmLine->addStretch(1);
    warmLine->addWidget(SBT_analysis_hot);
    hotLayout->addLayout(hotLine, 0, 0);
    hotLayout->addLayout(coldLine, 1, 0);
    hotLayout->addLayout(warmLine, 2, 0);
    advancedLayout->addWidget(PN_analysis_hot, advancedLayout->rowCount(), 0, 1, 2);
    connect(SBT_analysis_hot, &QToolButton::clicked, this, &NumberAnalysisPage::ck_analysis_hotClick);

    CK_Analysis_Custom = new QCheckBox(QStringLiteral("任意导入数据"), advanced);
    CK_Analysis_Custom->setObjectName(QStringLiteral("CK_Analysis_Custom"));
    advancedLayout->addWidget(CK_Analysis_Custom, advancedLayout->rowCount(), 0);

    // Each scheme list is enabled by its own analysis switch.
    auto* schemePanel = new QWidget(advanced);
    SchemeSelectors::SelectorMaker selectors(schemePanel);
    CB_Analysis_ComArea =
        selectors.list(QStringLiteral("CB_Analysis_ComArea"), false, QStringLiteral("选择定义好的区间方案进行分析"));
    CB_Analysis_SelfHLT =
        selectors.list(QStringLiteral("CB_Analysis_SelfHLT"), false, QStringLiteral("选择定义好的行列图方案进行分析"));
    CB_Analysis_Expression =
        selectors.list(QStringLiteral("CB_Analysis_Expression"), false, QStringLiteral("选择定义好的表达式进行分析"));
    selectors.endRow();
    advancedLayout->addWidget(schemePanel, advancedLayout->rowCount(), 0, 1, 2);
    advancedLayout->setRowStretch(advancedLayout->rowCount(), 1);
    blueLayout->setRowStretch(blueLayout->rowCount(), 1);
    for (QComboBox* combo : {CB_Analysis_ComArea, CB_Analysis_SelfHLT, CB_Analysis_Expression})
        m_optionItems.insert(combo, combo->currentIndex());
    connect(CB_Analysis_ComArea, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_ComAreaChange);
    connect(CB_Analysis_SelfHLT, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_SelfHLTChange);
    connect(CB_Analysis_Expression, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_ExpressionChange);

    ESG_Detail = new ExtStringGrid(this);
    ESG_Detail->setObjectName(QStringLiteral("ESG_Detail"));
    ESG_Detail->setFixedRows(1);
    ESG_Detail->setMultiLevelTitles(true);
    ESG_Detail->setTitleRowHeight(AnalysisTitleRowHeight);
    ESG_Detail->setDefaultRowHeight(AnalysisRowHeight);
    ESG_Detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ESG_Detail->setDefaultAlignment(Qt::AlignCenter);
    QFont gridFont(AnalysisFontName);
    gridFont.setPixelSize(-AnalysisFontHeight);
    ESG_Detail->setFont(gridFont);

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), this));
    range->addWidget(CB_Analysis_Start);
    range->addWidget(new QLabel(QStringLiteral("结束"), this));
    range->addWidget(CB_Analysis_end);
    auto* left = new QVBoxLayout;
    left->addLayout(range);
    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    addRangeLinks(links, this, AnalysisRangeLinks);
    links->addStretch();
    left->addLayout(links);
    connectRangeLinks(this, AnalysisRangeLinks, [this](int tag) { Label40Click(tag); });
    left->addWidget(PageCtrl_Analysis, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(left);
    layout->addWidget(ESG_Detail, 1);

    for (QComboBox* list : {CB_Analysis_Start, CB_Analysis_end})
        connect(list, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_StartChange);
    connect(ESG_Detail, &ExtStringGrid::keyDown, this, &NumberAnalysisPage::ESG_DetailKeyDown);
    connect(ESG_Detail, &ExtStringGrid::mouseEntered, this, &NumberAnalysisPage::ESG_DetailMouseEnter);
    connect(ESG_Detail, &ExtStringGrid::mouseLeft, this, &NumberAnalysisPage::ESG_DetailMouseLeave);
    if (m_settings)
        applySettings(*m_settings);
    for (const auto& [kind, used] : std::exchange(m_schemeLoads, {}))
        fillSchemeLists(kind, used);
    if (m_startedUp)
        startUp();
}

void NumberAnalysisPage::applySettings(const MainSettings& s)
{
    m_settings = s;
    if (!contentBuilt())
        return;
    ED_analysis_hot1->setText(s.HotSpan);
    ED_analysis_hot2->setText(s.HotMin);
    ED_analysis_hot3->setText(s.ColdSpan);
    ed_analysis_frq->setText(s.FrequencyDraws);
    CB_analysis_area->setCurrentIndex(s.FXArea);
    CB_analysis_div->setCurrentIndex(s.FXDivR);
    m_optionItems[CB_analysis_area] = CB_analysis_area->currentIndex();
    m_optionItems[CB_analysis_div] = CB_analysis_div->currentIndex();
    CB_analysis_area->setToolTip(ZoneListHint(CB_analysis_area->currentText().toInt()));
}

void NumberAnalysisPage::collectSettings(MainSettings& s) const
{
    // The controls give back what they made of the settings.
    const_cast<NumberAnalysisPage*>(this)->ensureBuilt();
    s.HotSpan = ED_analysis_hot1->text();
    s.HotMin = ED_analysis_hot2->text();
    s.ColdSpan = ED_analysis_hot3->text();
    s.FrequencyDraws = ed_analysis_frq->text();
    s.FXArea = CB_analysis_area->currentIndex();
    s.FXDivR = CB_analysis_div->currentIndex();
}

void NumberAnalysisPage::startUp()
{
    m_startedUp = true;
    if (!contentBuilt())
        return;
    PageCtrl_Analysis->setCurrentIndex(0);
}

void NumberAnalysisPage::startUpFinished()
{
    // A page first shown later gets the last period chosen at its first refresh.
    if (isStale())
        m_chooseLastPeriod = true;
    else
        chooseLastPeriod();
}

void NumberAnalysisPage::chooseLastPeriod()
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
    if (!history.empty()) {
        const auto [start, end] = AnalysisDefaultRange(int(history.DrawHistory.size()));
        const QSignalBlocker startBlocker(CB_Analysis_Start);
        const QSignalBlocker endBlocker(CB_Analysis_end);
        CB_Analysis_Start->setCurrentIndex(start);
        CB_Analysis_end->setCurrentIndex(end);
    }
    CB_Analysis_StartChange();
    if (m_chooseLastPeriod) {
        m_chooseLastPeriod = false;
        chooseLastPeriod();
    }
}

void NumberAnalysisPage::fillSchemeLists(MainState::SchemeKind kind, int used)
{
    using namespace SchemeSelectors;
    const UserSchemes& schemes = state().schemes();
    Quiet quiet;
    QComboBox* combo = nullptr;
    switch (kind) {
    case MainState::SchemeKind::Expressions:
        combo = CB_Analysis_Expression;
        quiet.add(combo);
        // Without any expression the list is emptied too, so that no deleted expression stays offered.
        refill(combo, schemes.ExpressionNames);
        choose(combo, used - 1);
        break;
    case MainState::SchemeKind::Matrices:
        combo = CB_Analysis_SelfHLT;
        quiet.add(combo);
        refill(combo, schemeNames(schemes.MatrixSchemes));
        choose(combo, used < 1 ? 0 : used - 1);
        break;
    case MainState::SchemeKind::Areas:
        combo = CB_Analysis_ComArea;
        quiet.add(combo);
        refill(combo, schemeNames(schemes.AreaSchemes));
        choose(combo, used < 0 ? 0 : used - 1);
        break;
    }
    if (combo != nullptr)
        m_optionItems[combo] = combo->currentIndex();
}

// ---- range ----

void NumberAnalysisPage::CB_Analysis_StartChange()
{
    // A change while a group is built would rebuild the grid under it: the lists go back to the range shown.
    if (busy()) {
        const QSignalBlocker startBlocker(CB_Analysis_Start);
        const QSignalBlocker endBlocker(CB_Analysis_end);
        CB_Analysis_Start->setCurrentIndex(m_shownStart);
        CB_Analysis_end->setCurrentIndex(m_shownEnd);
        return;
    }
    m_rangeChanging = true;
    std::set<QString> ticked;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        if (it.value()->isChecked())
            ticked.insert(it.key());
    }
    UncheckAllAnalyses();
    BuildAnalysisBaseGrid();
    for (const QString& box : AnalysisRetickSequence(ticked))
        m_boxes.value(box)->setChecked(true);
    m_rangeChanging = false;
}

void NumberAnalysisPage::UncheckAllAnalyses()
{
    for (const QString& box : AnalysisUncheckOrder())
        m_boxes.value(box)->setChecked(false);
}

void NumberAnalysisPage::BuildAnalysisBaseGrid()
{
    m_shownStart = CB_Analysis_Start->currentIndex();
    m_shownEnd = CB_Analysis_end->currentIndex();
    const DrawHistoryData& history = state().history();
    ESG_Detail->beginUpdate();
    ESG_Detail->clear();
    ESG_Detail->setFixedCols(AnalysisFixedColumns);
    ESG_Detail->setColCount(AnalysisBaseColumnCount);
    ESG_Detail->setRowCount(2);
    const std::vector<AnalysisColumn>& columns = AnalysisBaseColumns();
    for (int c = 0; c < int(columns.size()); ++c) {
        ESG_Detail->setTitle(c, columns[std::size_t(c)].title);
        ESG_Detail->setColumnWidth(c, columns[std::size_t(c)].width);
        ESG_Detail->setColumnColor(c, windowColor(AnalysisColumnColor(columns[std::size_t(c)], c)));
        ESG_Detail->setColumnAlignment(c, Qt::AlignCenter);
        ESG_Detail->setCells(c, 1, QString());
    }
    if (history.empty() || m_shownStart < 0 || m_shownEnd < 0) {
        m_range = AnalysisRange();
        ESG_Detail->endUpdate();
        return;
    }
    m_range = MakeAnalysisRange(history, m_shownStart, m_shownEnd, currentParameters());
    const AnalysisGroupResult rows = BuildAnalysisBaseRows(m_range);
    ESG_Detail->setRowCount(rows.drawRows + 2);
    for (int row = 1; row <= rows.drawRows + 1; ++row) {
        for (int c = 0; c < rows.columnCount; ++c)
            ESG_Detail->setCells(c, row, rows.cell(c, row));
    }
    ESG_Detail->endUpdate();
    ESG_Detail->setCurrentCell(0, ESG_Detail->rowCount() - 1);
}

void NumberAnalysisPage::DisableAnalysisPages()
{
    PageCtrl_Analysis->setEnabled(false);
}

void NumberAnalysisPage::EnableAnalysisPages()
{
    PageCtrl_Analysis->setEnabled(true);
}

AnalysisParameters NumberAnalysisPage::currentParameters() const
{
    AnalysisParameters p;
    p.redZoneCount = CB_analysis_area->currentText().toInt();
    p.redDivisor = CB_analysis_div->currentText().toInt();
    p.blueZoneCount = CB_analysis_bArea->currentText().toInt();
    p.blueDivisor = CB_analysis_bDiv->currentText().toInt();
    p.hotSpan = ED_analysis_hot1->text().toInt();
    p.hotMin = ED_analysis_hot2->text().toInt();
    p.coldSpan = ED_analysis_hot3->text().toInt();
    return p;
}

// ---- the analysis groups ----

void NumberAnalysisPage::runAnalysisGroup(const QString& box, bool fromBox)
{
    QCheckBox* check = m_boxes.value(box);
    const AnalysisGroup* group = FindAnalysisGroup(box);
    if (check == nullptr || group == nullptr)
        return;
    // One group at a time: a box changed while another group is built goes back and does nothing.
    if (m_groupRunning) {
        if (fromBox) {
            const QSignalBlocker blocker(check);
            check->setChecked(!check->isChecked());
        }
        return;
    }
    const bool ticked = check->isChecked();
    int first = ESG_Detail->findColumnGroup(group->keyTitle());
    const std::vector<AnalysisStep> steps = PlanAnalysisTick(*group, ticked, first >= 0);
    if (steps.empty())
        return;
    // Without draws there are no rows to fill: only the option controls follow the box.
    const bool noRows = m_range.history == nullptr || m_range.rows() < 1;
    QWidget* option = group->optionControl.isEmpty() ? nullptr : findChild<QWidget*>(group->optionControl);

    m_groupRunning = true;
    m_resultStatus.clear();
    std::optional<WaitCursor> waitCursor;
    for (const AnalysisStep& step : steps) {
        using A = AnalysisAction;
        if (noRows && step.action != A::EnableOption && step.action != A::DisableOption &&
            step.action != A::CheckInputs)
            continue;
        switch (step.action) {
        case A::EnableOption:
        case A::DisableOption:
            if (option != nullptr)
                option->setEnabled(step.action == A::EnableOption);
            break;
        case A::ShowColumns:
        case A::HideColumns:
            ESG_Detail->setColumnGroupVisible(first, step.action == A::ShowColumns);
            break;
        case A::Status:
            host().setStatusText(step.text);
            host().repaintStatus();
            break;
        case A::DisablePages:
            DisableAnalysisPages();
            break;
        case A::EnablePages:
            EnableAnalysisPages();
            break;
        case A::WaitCursor:
            waitCursor.emplace();
            break;
        case A::RestoreCursor:
            waitCursor.reset();
            break;
        case A::AppendColumns: {
            ESG_Detail->beginUpdate();
            first = ESG_Detail->addColumnGroup(group->keyTitle(), int(group->columns.size()));
            for (int k = 0; k < int(group->columns.size()); ++k) {
                const AnalysisColumn& column = group->columns[std::size_t(k)];
                const int col = first + k;
                ESG_Detail->setTitle(col, column.title);
                ESG_Detail->setColumnWidth(col, column.width);
                ESG_Detail->setColumnColor(col, windowColor(AnalysisColumnColor(column, col)));
                ESG_Detail->setColumnAlignment(col, Qt::AlignCenter);
                if (column.fontColor >= 0)
                    ESG_Detail->setColumnFontColor(col, windowColor(column.fontColor));
            }
            ESG_Detail->endUpdate();
            break;
        }
        case A::Fill:
            fillGroup(*group, first);
            break;
        case A::CurrentColumnKey:
            ESG_Detail->setCurrentCol(first);
            break;
        case A::CurrentColumnLast:
            ESG_Detail->setCurrentCol(ESG_Detail->colCount() - 1);
            break;
        case A::CurrentRowSummary:
            ESG_Detail->setCurrentRow(ESG_Detail->rowCount() - 1);
            break;
        case A::CheckInputs:
            if (const auto empty = FirstEmptyHotColdEdit(ED_analysis_hot1->text(), ED_analysis_hot2->text(),
                                                         ED_analysis_hot3->text())) {
                m_groupRunning = false;
                host().dialogs().message(host().ownerWindow(), NoticeCaption, empty->emptyMessage,
                                         DialogService::Icon::Warning, DialogService::Ok);
                if (auto* edit = findChild<QLineEdit*>(empty->edit))
                    edit->setFocus();
                return;
            }
            break;
        case A::OptionHint:
            if (option != nullptr && group->optionHint != nullptr) {
                if (auto* combo = qobject_cast<QComboBox*>(option))
                    option->setToolTip(group->optionHint(combo->currentText().toInt()));
            }
            break;
        case A::ResultStatus:
            setViewStatus(m_resultStatus);
            break;
        }
    }
    m_groupRunning = false;
}

void NumberAnalysisPage::fillGroup(const AnalysisGroup& group, int first)
{
    m_range.parameters = currentParameters();
    const AnalysisGroupResult result = group.compute(m_range);
    ESG_Detail->beginUpdate();
    for (int k = 0; k < result.columnCount; ++k) {
        const int col = first + k;
        for (int row = 1; row <= result.drawRows + 1; ++row) {
            ESG_Detail->setCells(col, row, result.cell(k, row));
            ESG_Detail->resetCellLook(col, row);
        }
        ESG_Detail->setColumnVisible(col, result.columnVisible(k));
    }
    for (const AnalysisCellMark& mark : result.marks) {
        const int col = first + mark.col;
        ESG_Detail->setCellColor(col, mark.row, windowColor(mark.color));
        if (mark.fontColor >= 0 || mark.bold) {
            const QColor font = mark.fontColor >= 0 ? windowColor(mark.fontColor) : ESG_Detail->columnFontColor(col);
            ESG_Detail->setCellFont(col, mark.row, font, mark.bold);
        }
    }
    ESG_Detail->endUpdate();
    m_resultStatus = result.status;
}

void NumberAnalysisPage::ck_analysis_bfrqClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_bfrq"));
}

void NumberAnalysisPage::ck_analysis_constantClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_constant"));
}

void NumberAnalysisPage::ck_Analysis_sumClick()
{
    runAnalysisGroup(QStringLiteral("ck_Analysis_sum"));
}

void NumberAnalysisPage::ck_Analysis_oddClick()
{
    runAnalysisGroup(QStringLiteral("ck_Analysis_odd"));
}

void NumberAnalysisPage::ck_Analysis_evenClick()
{
    runAnalysisGroup(QStringLiteral("ck_Analysis_even"));
}

void NumberAnalysisPage::ck_analysis_endClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_end"));
}

void NumberAnalysisPage::ck_analysis_linkClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_link"));
}

void NumberAnalysisPage::ck_analysis_likeClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_like"));
}

void NumberAnalysisPage::ck_analysis_primeClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_prime"));
}

void NumberAnalysisPage::ck_analysis_acClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_ac"));
}

void NumberAnalysisPage::ck_analysis_zfClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_zf"));
}

void NumberAnalysisPage::ck_analysis_ylClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_yl"));
}

void NumberAnalysisPage::ck_analysis_divClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_div"));
}

void NumberAnalysisPage::ck_analysis_areaClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_area"));
}

void NumberAnalysisPage::ck_analysis_spacesClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_spaces"));
}

void NumberAnalysisPage::ck_analysis_boeClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_boe"));
}

void NumberAnalysisPage::ck_analysis_bprimeClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_bprime"));
}

void NumberAnalysisPage::ck_analysis_bylClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_byl"));
}

void NumberAnalysisPage::ck_analysis_bzfClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_bzf"));
}

void NumberAnalysisPage::ck_analysis_funnyClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_funny"));
}

void NumberAnalysisPage::ck_analysis_endylClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_endyl"));
}

void NumberAnalysisPage::ck_Analysis_frqClick()
{
    runAnalysisGroup(QStringLiteral("ck_Analysis_frq"));
}

void NumberAnalysisPage::refreshFrequencyAnalysis()
{
    // Only a ticked analysis reads the range, which may wait for the page to be shown.
    const QCheckBox* box = m_boxes.value(QStringLiteral("ck_Analysis_frq"));
    if (box != nullptr && box->isChecked())
        ensureFresh();
    ck_Analysis_frqClick();
}

std::array<QString, 3> NumberAnalysisPage::hotColdTexts() const
{
    // The values come from the controls, which a page never shown has not made yet.
    const_cast<NumberAnalysisPage*>(this)->ensureBuilt();
    return {ED_analysis_hot1->text(), ED_analysis_hot2->text(), ED_analysis_hot3->text()};
}

QString NumberAnalysisPage::frequencyWindowText() const
{
    const_cast<NumberAnalysisPage*>(this)->ensureBuilt();
    return ed_analysis_frq->text();
}

void NumberAnalysisPage::ck_Analysis_ComAreaClick()
{
    runAnalysisGroup(QStringLiteral("ck_Analysis_ComArea"));
}

void NumberAnalysisPage::ck_Analysis_HLTClick()
{
    runAnalysisGroup(QStringLiteral("ck_Analysis_HLT"));
}

void NumberAnalysisPage::ck_Analysis_ExpressionClick()
{
    runAnalysisGroup(QStringLiteral("ck_Analysis_Expression"));
}

void NumberAnalysisPage::ck_analysis_hotClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_hot"));
}

// ---- option and scheme combos ----

namespace {

// A combo changed while a group is built goes back to the item it had; otherwise its item is taken.
bool takeOptionItem(QComboBox* combo, QHash<QComboBox*, int>& items, bool busy)
{
    if (busy) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(items.value(combo, combo->currentIndex()));
        return false;
    }
    items[combo] = combo->currentIndex();
    return true;
}

} // namespace

void NumberAnalysisPage::CB_analysis_areaChange()
{
    if (takeOptionItem(CB_analysis_area, m_optionItems, busy()))
        ck_analysis_areaClick();
}

void NumberAnalysisPage::CB_analysis_divChange()
{
    if (takeOptionItem(CB_analysis_div, m_optionItems, busy()))
        ck_analysis_divClick();
}

void NumberAnalysisPage::ck_analysis_bDivClick()
{
    if (takeOptionItem(CB_analysis_bDiv, m_optionItems, busy()))
        runAnalysisGroup(QStringLiteral("ck_analysis_bDiv"));
}

void NumberAnalysisPage::ck_analysis_bAreaClick()
{
    if (takeOptionItem(CB_analysis_bArea, m_optionItems, busy()))
        runAnalysisGroup(QStringLiteral("ck_analysis_bArea"));
}

bool NumberAnalysisPage::chooseScheme(QComboBox* combo)
{
    const SchemeChoiceEntry* entry = FindSchemeChoice(combo->objectName());
    if (entry == nullptr || combo->currentIndex() < 0 || !takeOptionItem(combo, m_optionItems, busy()))
        return false;
    const QString failed = WriteSchemeChoice(state().AppDir, *entry, combo->currentIndex());
    if (!failed.isEmpty()) {
        host().dialogs().message(host().ownerWindow(), Tavrin::ProductName, Tavrin::WriteFailedText + failed,
                                 DialogService::Icon::Warning);
    }
    if (!entry->box.isEmpty())
        m_boxes.value(entry->box)->setChecked(true);
    return true;
}

void NumberAnalysisPage::CB_Analysis_ComAreaChange()
{
    if (chooseScheme(CB_Analysis_ComArea))
        ck_Analysis_ComAreaClick();
}

void NumberAnalysisPage::CB_Analysis_SelfHLTChange()
{
    if (chooseScheme(CB_Analysis_SelfHLT))
        ck_Analysis_HLTClick();
}

void NumberAnalysisPage::CB_Analysis_ExpressionChange()
{
    if (chooseScheme(CB_Analysis_Expression))
        ck_Analysis_ExpressionClick();
}

// ---- hints ----

void NumberAnalysisPage::showRemainderHint(QComboBox* combo, int maxNumber)
{
    const RemainderHint hint = RemainderClassHint(combo->currentText().toInt(), maxNumber);
    host().setStatusText(hint.status);
    combo->setToolTip(hint.tooltip);
}

void NumberAnalysisPage::CB_analysis_areaMouseEnter()
{
    host().setStatusText(CB_analysis_area->toolTip());
}

void NumberAnalysisPage::CB_analysis_divMouseEnter()
{
    showRemainderHint(CB_analysis_div, 33);
}

void NumberAnalysisPage::CB_analysis_bDivMouseEnter()
{
    showRemainderHint(CB_analysis_bDiv, 16);
}

void NumberAnalysisPage::CB_analysisMouseLeave()
{
    host().setStatusText(QString());
}

bool NumberAnalysisPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == CB_analysis_area)
            CB_analysis_areaMouseEnter();
        else if (watched == CB_analysis_div)
            CB_analysis_divMouseEnter();
        else if (watched == CB_analysis_bDiv)
            CB_analysis_bDivMouseEnter();
    } else if (event->type() == QEvent::Leave) {
        if (watched == CB_analysis_area || watched == CB_analysis_div || watched == CB_analysis_bDiv)
            CB_analysisMouseLeave();
    }
    return MainPage::eventFilter(watched, event);
}

// ---- the grid ----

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

void NumberAnalysisPage::Label40Click(int Tag)
{
    selectRangeShortcut(Tag, CB_Analysis_Start, CB_Analysis_end, state().history().DrawHistory);
    CB_Analysis_StartChange();
}
