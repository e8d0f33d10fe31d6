/*
 * Builds and runs the number-analysis page. Two period lists, or the shortcut links under them,
 * fill a base grid of draws, and each ticked box appends, fills, shows or hides a group of columns
 * beside that grid. runAnalysisGroup carries out the step plan that PlanAnalysisTick makes for a
 * box. fillGroup computes a group over m_range and stores its cells as codes, and GroupLook puts
 * the grid and the controls back when a computation stops. The controls are made only on first
 * show, so settings, scheme loads and a start-up that arrive earlier are kept and replayed by
 * buildContent. A range change unticks the groups, rebuilds the base grid and ticks the same boxes
 * again, while m_groupRunning and busy() turn back any box or combo changed during a build.
 */
#include "analysis/ui/NumberAnalysisPage.h"

#include "analysis/gridExport.h"
#include "analysis/groups/expressionGroup.h"
#include "analysis/groups/importedColumn.h"
#include "analysis/groups/redHistoryGroups.h"
#include "analysis/linkage/linkageSearch.h"
#include "analysis/ui/HotColdEditValidator.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/columnHandOver.h"
#include "analysis/ui/gridCommands.h"
#include "analysis/ui/rangeLinks.h"
#include "analysis/ui/windowBudget.h"
#include "core/Constants.h"
#include "core/mainSettings.h"
#include "core/schemeLoading.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PeriodComboBox.h"
#include "core/ui/SchemeWindowOpener.h"
#include "core/ui/schemeSelectors.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/FileReading.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/TextEntryGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Shown on the status line by showHint while the pointer is over the detail grid;
// ESG_DetailKeyDown carries out the two keys it names.
const QString DetailHint = QStringLiteral("[Ctrl+C]-复制　[Ctrl+S]-导出　双击数据表中任意一格进行上下期详细分析");
const QString NoticeCaption = QStringLiteral("提示");
// Object name of the user-expression box; fillGroup also compares a group's box with it to know
// when to record which expression the columns show.
const QString ExpressionBox = QStringLiteral("ck_Analysis_Expression");

// Colours in the group tables and marks are integers that VclColor::toQColor converts; every grid
// colour on this page passes through here.
QColor windowColor(int color)
{
    return VclColor::toQColor(color);
}

// Puts option controls beside the box in the page's grid.
void placeBeside(QGridLayout* layout, QWidget* box, const QList<QWidget*>& controls)
{
    // Finds the box's cell in the grid layout and puts a horizontal line of the controls in the
    // next column of the same row, with a trailing stretch so they stay to the left. The box must
    // already have been added to the layout for its row to be found.
    int row = 0, col = 0, rowSpan = 0, colSpan = 0;
    layout->getItemPosition(layout->indexOf(box), &row, &col, &rowSpan, &colSpan);
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls)
        line->addWidget(control);
    line->addStretch(1);
    layout->addLayout(line, row, col + 1);
}

// An option control with its label.
void placeBeside(QGridLayout* layout, QWidget* box, QWidget* control, const QString& label = QString())
{
    // The label, when one is given, is made as a sibling of the control and goes first in the
    // line, so the line reads label then control.
    QList<QWidget*> controls;
    if (!label.isEmpty())
        controls << new QLabel(label, control->parentWidget());
    placeBeside(layout, box, controls << control);
}

// A label that opens a window, drawn as a link.
ClickLabel* linkLabel(const QString& name, const QString& caption, QWidget* parent)
{
    // ClickLabel supplies the clicked signal; the pointing cursor and the blue underlined style
    // make it look like a hyperlink to the user.
    auto* label = new ClickLabel(caption, parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
    return label;
}

// A named line edit whose hint becomes its tool tip; an empty hint leaves it without a tip.
QLineEdit* lineEdit(const QString& name, QWidget* parent, const QString& hint = QString())
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    return edit;
}

// Holds the painting of widgets back for a scope and paints them once at its end: a status text painted at once
// also paints every other part of the window that changed meanwhile, such as the grid a group is filling.
class PaintAtEnd
{
public:
    // Only widgets whose painting is still on are switched off and remembered, so when an inner
    // PaintAtEnd meets a widget an outer one already holds, it leaves that widget to the outer
    // scope to switch back on.
    explicit PaintAtEnd(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets) {
            if (widget->updatesEnabled()) {
                widget->setUpdatesEnabled(false);
                m_held.push_back(widget);
            }
        }
    }
    // Turns painting back on for exactly the widgets this scope switched off, so each of them is
    // painted once with everything that changed meanwhile.
    ~PaintAtEnd()
    {
        for (QWidget* widget : m_held)
            widget->setUpdatesEnabled(true);
    }
    // Copying is refused so that each held widget has a single owner to switch it back on.
    PaintAtEnd(const PaintAtEnd&) = delete;
    PaintAtEnd& operator=(const PaintAtEnd&) = delete;

private:
    std::vector<QWidget*> m_held;
};

} // namespace

namespace {

// The shortcut links under the range lists: the text shown, the label's object name, and the tag
// that Label40Click passes to selectRangeShortcut, which decides what periods a tag selects.
constexpr RangeLink AnalysisRangeLinks[] = {
    {"10", "Label38", 10},   {"20", "Label37", 20},     {"30", "Label34", 30},  {"50", "Label35", 50},
    {"100", "Label36", 100}, {"全年", "Label39", 1000}, {"全部", "Label40", 0},
};

} // namespace

// The tab's object name and caption go to MainPage; the content itself is built only when the page
// is first shown.
NumberAnalysisPage::NumberAnalysisPage(PageHost& host)
    : MainPage(host, QStringLiteral("TabS_Main5"), QStringLiteral("号码分析"))
{
    buildContentWhenShown();
    // Each reload of a scheme kind reaches the page here, whether or not its lists exist yet.
    connect(&state(), &MainState::schemesReloaded, this, [this](MainState::SchemeKind kind, int used) {
        // Once the controls exist, a load refills its list at once and nothing is queued.
        if (contentBuilt()) {
            fillSchemeLists(kind, used);
            return;
        }
        // Only the last load of each kind counts; the lists are filled in the order of those loads.
        m_schemeLoads.erase(std::remove_if(m_schemeLoads.begin(), m_schemeLoads.end(),
                                           [kind](const auto& load) { return load.first == kind; }),
                            m_schemeLoads.end());
        // For example, loads of Expressions 3, Areas 2 and Expressions 5 leave the queue as
        // (Areas, 2), (Expressions, 5), and buildContent replays them in that order.
        m_schemeLoads.emplace_back(kind, used);
    });
}

// What the hooks gave before the controls were made is given to them as they are made, in the start-up's
// order: the settings, the schemes, the start-up.
void NumberAnalysisPage::buildContent()
{
    // The counts that YarvSet.ini keeps, each an Integer of no draws or more: a number past it is not typed at
    // all, and the status line says so.
    const auto guardSetting = [this](QLineEdit* edit, const QString& field) {
        TextEntryGuard::guard(edit, field, FieldLimits::number(0, std::numeric_limits<qint32>::max()), host().dialogs(),
                              [this](const QString& note) { setViewStatus(note); });
    };
    // Both period lists show up to twenty items when dropped; they stay empty until
    // historyReloaded fills them with the period texts.
    CB_Analysis_Start = new PeriodComboBox(this);
    CB_Analysis_Start->setObjectName(QStringLiteral("CB_Analysis_Start"));
    CB_Analysis_Start->setMaxVisibleItems(20);
    CB_Analysis_end = new PeriodComboBox(this);
    CB_Analysis_end->setObjectName(QStringLiteral("CB_Analysis_end"));
    CB_Analysis_end->setMaxVisibleItems(20);

    // Three tab pages, basic, advanced and blue, each with its own grid layout that the boxes and
    // their option lines go into.
    PageCtrl_Analysis = new QTabWidget(this);
    PageCtrl_Analysis->setObjectName(QStringLiteral("PageCtrl_Analysis"));
    // The sheet is made without a parent; addTab makes the tab widget its parent.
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
        // Any page value other than Advanced and Blue falls through to the basic page.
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
    // The number-group box is left out of the two-column grid of basic boxes and placed later on
    // its own row under all of them.
    const QString numberGroupBox = QStringLiteral("ck_AnalysisList");
    int basicCount = 0;
    // Every group in AnalysisGroups gets a box stored in m_boxes under its object name;
    // runAnalysisGroup, the range change and the scheme handlers all find boxes there by that
    // name.
    for (const AnalysisGroup& group : AnalysisGroups()) {
        auto [sheet, layout] = pageOf(group.page);
        auto* box = new QCheckBox(group.caption, sheet);
        box->setObjectName(group.box);
        m_boxes.insert(group.box, box);
        // Basic boxes fill two columns in table order: the fifth one, counted as 4, lands at row
        // 2, column 0, and the sixth at row 2, column 1.
        if (group.page == AnalysisPage::Basic && group.box != numberGroupBox) {
            // Two columns of boxes.
            layout->addWidget(box, basicCount / 2, basicCount % 2);
            ++basicCount;
        } else if (group.page != AnalysisPage::Basic) {
            // Advanced and blue boxes take one new row each in column 0, which leaves column 1 of
            // that row free for placeBeside's option line.
            layout->addWidget(box, layout->rowCount(), 0);
        }
        // The name is copied into the lambda. Every toggle, by the user or by code, runs the group
        // with fromBox true, so a toggle made during a build is undone; GroupLook restores its box
        // under a signal blocker for that reason.
        const QString name = group.box;
        connect(box, &QCheckBox::toggled, this, [this, name] { runAnalysisGroup(name, true); });
    }

    // The number group below the other boxes, with its two lists.
    basicLayout->addWidget(m_boxes.value(numberGroupBox), basicLayout->rowCount(), 0, 1, 2);
    // Both number-group edits and their label start disabled; the edits share a hint that explains
    // the group.
    ed_AnalysisList = lineEdit(QStringLiteral("ed_AnalysisList"), basic, NumberGroupHint);
    ED_AnalysisList2 = lineEdit(QStringLiteral("ED_AnalysisList2"), basic, NumberGroupHint);
    LB_AnalysisList = new QLabel(QStringLiteral("同出忽略"), basic);
    LB_AnalysisList->setObjectName(QStringLiteral("LB_AnalysisList"));
    auto* listLine = new QHBoxLayout;
    listLine->addWidget(ed_AnalysisList, 3);
    listLine->addWidget(LB_AnalysisList);
    listLine->addWidget(ED_AnalysisList2, 2);
    // The two edits share one row spanning both columns, in a 3 to 2 stretch with the label
    // between them.
    basicLayout->addLayout(listLine, basicLayout->rowCount(), 0, 1, 2);
    // A group of the reds: a paste of more keeps the values that fit and says so, as every other box of numbers.
    const auto guardGroup = [this](QLineEdit* edit, const QString& field) {
        TextEntryGuard::guard(edit, field, FieldLimits::redList(), host().dialogs(),
                              [this](const QString& note) { setViewStatus(note); });
    };
    guardGroup(ed_AnalysisList, NumberGroupField);
    guardGroup(ED_AnalysisList2, NumberGroupIgnoredField);
    // Return in either edit reruns the number group through ed_AnalysisListKeyPress, which also
    // accepts Enter.
    for (QLineEdit* edit : {ed_AnalysisList, ED_AnalysisList2}) {
        edit->setEnabled(false);
        connect(edit, &QLineEdit::returnPressed, this, [this] { ed_AnalysisListKeyPress(Qt::Key_Return); });
    }
    LB_AnalysisList->setEnabled(false);
    // A stretch after the last row keeps the boxes at the top of the page.
    basicLayout->setRowStretch(basicLayout->rowCount(), 1);

    // A combo's items run from option.first to option.last, and the initial value becomes an index
    // by subtracting first: first 2 and initial 5 give index 3. The start index goes into
    // m_optionItems for takeOptionItem to return to, and the page filters the combo's events for
    // its hover hints.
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
    // The positions in AnalysisOptionCombos decide which option each combo takes; the labels
    // placed beside them below name them as zone counts and divisors.
    CB_analysis_area = optionCombo(options[0], advanced);
    CB_analysis_div = optionCombo(options[1], advanced);
    CB_analysis_bDiv = optionCombo(options[2], blue);
    CB_analysis_bArea = optionCombo(options[3], blue);
    // The zone combo's tip starts as the zone list for its initial value; applySettings and the
    // OptionHint step renew it as the count changes.
    CB_analysis_area->setToolTip(ZoneListHint(options[0].initial));
    placeBeside(advancedLayout, m_boxes.value(QStringLiteral("ck_analysis_area")), CB_analysis_area,
                QStringLiteral("区间数"));
    placeBeside(advancedLayout, m_boxes.value(QStringLiteral("ck_analysis_div")), CB_analysis_div,
                QStringLiteral("除数"));
    placeBeside(blueLayout, m_boxes.value(QStringLiteral("ck_analysis_bDiv")), CB_analysis_bDiv,
                QStringLiteral("除数"));
    placeBeside(blueLayout, m_boxes.value(QStringLiteral("ck_analysis_bArea")), CB_analysis_bArea,
                QStringLiteral("区间数"));
    // activated fires only on a user's choice, so these handlers see only user changes and may
    // undo them during a build; code that sets an index does not trigger them.
    for (QComboBox* combo : {CB_analysis_area, CB_analysis_div}) {
        connect(combo, &QComboBox::activated, this,
                combo == CB_analysis_area ? &NumberAnalysisPage::CB_analysis_areaChange
                                          : &NumberAnalysisPage::CB_analysis_divChange);
    }
    connect(CB_analysis_bDiv, &QComboBox::activated, this, &NumberAnalysisPage::ck_analysis_bDivClick);
    connect(CB_analysis_bArea, &QComboBox::activated, this, &NumberAnalysisPage::ck_analysis_bAreaClick);

    QCheckBox* frequencyBox = m_boxes.value(QStringLiteral("ck_Analysis_frq"));
    ed_analysis_frq = lineEdit(QStringLiteral("ed_analysis_frq"), advanced, FrequencyRankHint);
    // The frequency draw count is guarded like the other saved counts, with notes going to the
    // status line.
    guardSetting(ed_analysis_frq, MainSettings::FrequencyDrawsField);
    // Ten draws until applySettings sets the saved value.
    ed_analysis_frq->setText(QStringLiteral("10"));
    ed_analysis_frq->setMaximumWidth(40);
    ed_analysis_frq->setEnabled(false);
    LB_Analysis_frq = new QLabel(QStringLiteral("期数"), advanced);
    LB_Analysis_frq->setObjectName(QStringLiteral("LB_Analysis_frq"));
    SB_Analysis_frq = new QToolButton(advanced);
    SB_Analysis_frq->setObjectName(QStringLiteral("SB_Analysis_frq"));
    SB_Analysis_frq->setText(QStringLiteral("刷新"));
    SB_Analysis_frq->setEnabled(false);
    // The box, the label and the refresh button share the rank hint, so hovering any of them
    // explains the group.
    for (QWidget* w : std::initializer_list<QWidget*>{frequencyBox, LB_Analysis_frq, SB_Analysis_frq})
        w->setToolTip(FrequencyRankHint);
    placeBeside(advancedLayout, frequencyBox, {LB_Analysis_frq, ed_analysis_frq, SB_Analysis_frq});
    // The refresh button reruns the frequency group with the draw count now in the edit.
    connect(SB_Analysis_frq, &QToolButton::clicked, this, &NumberAnalysisPage::ck_Analysis_frqClick);

    // The hot/cold rule; enabled while 冷热分析 is ticked.
    PN_analysis_hot = new QFrame(advanced);
    PN_analysis_hot->setObjectName(QStringLiteral("PN_analysis_hot"));
    static_cast<QFrame*>(PN_analysis_hot)->setFrameShape(QFrame::StyledPanel);
    PN_analysis_hot->setEnabled(false);
    // Each hot/cold edit gets a HotColdEditValidator, then guardSetting adds the range guard and
    // its status notes.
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
    guardSetting(ED_analysis_hot1, MainSettings::HotSpanField);
    guardSetting(ED_analysis_hot2, MainSettings::HotMinField);
    guardSetting(ED_analysis_hot3, MainSettings::ColdSpanField);
    SBT_analysis_hot = new QToolButton(PN_analysis_hot);
    SBT_analysis_hot->setObjectName(QStringLiteral("SBT_analysis_hot"));
    SBT_analysis_hot->setText(QStringLiteral("刷新"));
    SBT_analysis_hot->setToolTip(HotColdRefreshHint);
    // Labels come from HotColdPanelLabels by position: 0 to 2 surround the hot span and minimum, 3
    // and 4 the cold span, and 5 shares the last line with the refresh button.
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
    // The panel spans both columns on its own row under the boxes above it.
    advancedLayout->addWidget(PN_analysis_hot, advancedLayout->rowCount(), 0, 1, 2);
    connect(SBT_analysis_hot, &QToolButton::clicked, this, &NumberAnalysisPage::ck_analysis_hotClick);

    // The imported-column box is made apart from the group table and is not put in m_boxes, so it
    // has its own toggled handler rather than runAnalysisGroup.
    CK_Analysis_Custom = new QCheckBox(QStringLiteral("任意导入数据"), advanced);
    CK_Analysis_Custom->setObjectName(QStringLiteral("CK_Analysis_Custom"));
    advancedLayout->addWidget(CK_Analysis_Custom, advancedLayout->rowCount(), 0);
    ED_Analysis_Custom = lineEdit(QStringLiteral("ED_Analysis_Custom"), advanced, ImportedColumnHint);
    // Read-only: its path changes only through the file dialog, or through
    // m_customFileBeforeChoice being put back after a failed read.
    ED_Analysis_Custom->setReadOnly(true);
    SB_Analysis_Custom = new QToolButton(advanced);
    SB_Analysis_Custom->setObjectName(QStringLiteral("SB_Analysis_Custom"));
    SB_Analysis_Custom->setText(QStringLiteral("..."));
    for (QWidget* w : std::initializer_list<QWidget*>{ED_Analysis_Custom, SB_Analysis_Custom})
        w->setEnabled(false);
    placeBeside(advancedLayout, CK_Analysis_Custom, {ED_Analysis_Custom, SB_Analysis_Custom});
    connect(CK_Analysis_Custom, &QCheckBox::toggled, this, &NumberAnalysisPage::CK_Analysis_CustomClick);
    connect(SB_Analysis_Custom, &QToolButton::clicked, this, &NumberAnalysisPage::SB_Analysis_CustomClick);

    // Each scheme list is enabled by its own analysis box and stands beside it with its labels.
    const auto schemeList = [advanced](const QString& name, const QString& hint) {
        auto* combo = new QComboBox(advanced);
        combo->setObjectName(name);
        combo->setToolTip(hint);
        combo->setEnabled(false);
        // A minimum of eight characters of content, with the size policy set to follow that
        // minimum, keeps a long scheme name from widening the page.
        combo->setMinimumContentsLength(8);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return combo;
    };
    const QString matrixHint = QStringLiteral("选择定义好的行列图方案进行分析");
    const QString areaHint = QStringLiteral("选择定义好的区间方案进行分析");
    CB_Analysis_SelfHLT = schemeList(QStringLiteral("CB_Analysis_SelfHLT"), matrixHint);
    CB_Analysis_ComArea = schemeList(QStringLiteral("CB_Analysis_ComArea"), areaHint);
    CB_Analysis_Expression =
        schemeList(QStringLiteral("CB_Analysis_Expression"), QStringLiteral("选择定义好的表达式进行分析"));
    m_boxes.value(QStringLiteral("ck_Analysis_HLT"))->setToolTip(matrixHint);
    m_boxes.value(QStringLiteral("ck_Analysis_ComArea"))->setToolTip(areaHint);
    ClickLabel* matrixSet = linkLabel(QStringLiteral("LB_Analysis_HLTSet"), QStringLiteral("设置..."), advanced);
    ClickLabel* matrixView = linkLabel(QStringLiteral("LB_Analysis_HLT"), QStringLiteral("分布"), advanced);
    matrixView->setToolTip(QStringLiteral("查看此方案的历史分布情况"));
    ClickLabel* areaSet = linkLabel(QStringLiteral("LB_Analysis_ComAreaSet"), QStringLiteral("设置..."), advanced);
    ClickLabel* areaUse = linkLabel(QStringLiteral("LB_Analysis_ComArea"), QStringLiteral("使用"), advanced);
    ClickLabel* expressionSet =
        linkLabel(QStringLiteral("LB_Analysis_ExpressionSet"), QStringLiteral("设置..."), advanced);
    placeBeside(advancedLayout, m_boxes.value(QStringLiteral("ck_Analysis_HLT")),
                {CB_Analysis_SelfHLT, matrixSet, matrixView});
    placeBeside(advancedLayout, m_boxes.value(QStringLiteral("ck_Analysis_ComArea")),
                {CB_Analysis_ComArea, areaSet, areaUse});
    placeBeside(advancedLayout, m_boxes.value(ExpressionBox), {CB_Analysis_Expression, expressionSet});
    connect(matrixSet, &ClickLabel::clicked, this, &NumberAnalysisPage::LB_Analysis_HLTSetClick);
    connect(matrixView, &ClickLabel::clicked, this, &NumberAnalysisPage::LB_Analysis_HLTClick);
    connect(areaSet, &ClickLabel::clicked, this, &NumberAnalysisPage::LB_Analysis_ComAreaSetClick);
    // The 使用 link opens the same area scheme manager as 设置....
    connect(areaUse, &ClickLabel::clicked, this, &NumberAnalysisPage::LB_Analysis_ComAreaSetClick);
    connect(expressionSet, &ClickLabel::clicked, this, &NumberAnalysisPage::LB_Analysis_ExpressionSetClick);
    advancedLayout->setRowStretch(advancedLayout->rowCount(), 1);
    blueLayout->setRowStretch(blueLayout->rowCount(), 1);
    // The scheme lists are still empty here, so each stored item is -1 until fillSchemeLists
    // records the chosen one.
    for (QComboBox* combo : {CB_Analysis_ComArea, CB_Analysis_SelfHLT, CB_Analysis_Expression})
        m_optionItems.insert(combo, combo->currentIndex());
    connect(CB_Analysis_ComArea, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_ComAreaChange);
    connect(CB_Analysis_SelfHLT, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_SelfHLTChange);
    connect(CB_Analysis_Expression, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_ExpressionChange);

    ESG_Detail = new ExtStringGrid(this);
    ESG_Detail->setObjectName(QStringLiteral("ESG_Detail"));
    // Row 0 is the fixed title row; with multi-level titles a column's title may have several
    // levels, as the paths in ESG_DetailCellClick show.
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
    // The shortcut links sit in a row below the range lists; each click reaches Label40Click with
    // its link's tag.
    addRangeLinks(links, this, AnalysisRangeLinks);
    links->addStretch();
    left->addLayout(links);
    connectRangeLinks(this, AnalysisRangeLinks, [this](int tag) { Label40Click(tag); });
    left->addWidget(PageCtrl_Analysis, 1);
    // The controls on the left keep their natural width and the grid takes the rest of the page.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(left);
    layout->addWidget(ESG_Detail, 1);

    // Both lists go to CB_Analysis_StartChange, which rebuilds the grid and every ticked group for
    // the new range.
    for (QComboBox* list : {CB_Analysis_Start, CB_Analysis_end})
        connect(list, &QComboBox::activated, this, &NumberAnalysisPage::CB_Analysis_StartChange);
    connect(ESG_Detail, &ExtStringGrid::keyDown, this, &NumberAnalysisPage::ESG_DetailKeyDown);
    connect(ESG_Detail, &ExtStringGrid::fixedCellClicked, this, &NumberAnalysisPage::ESG_DetailFixedCellClick);
    connect(ESG_Detail, &ExtStringGrid::cellClicked, this, &NumberAnalysisPage::ESG_DetailCellClick);
    connect(ESG_Detail, &ExtStringGrid::cellDoubleClicked, this, &NumberAnalysisPage::ESG_DetailDblClick);
    connect(ESG_Detail, &ExtStringGrid::mouseEntered, this, &NumberAnalysisPage::ESG_DetailMouseEnter);
    connect(ESG_Detail, &ExtStringGrid::mouseLeft, this, &NumberAnalysisPage::ESG_DetailMouseLeave);
    // Settings that arrived before the build are applied now that the edits and combos exist.
    if (m_settings)
        applySettings(*m_settings);
    // std::exchange takes the queue whole and leaves it empty, so each stored load is replayed
    // exactly once.
    for (const auto& [kind, used] : std::exchange(m_schemeLoads, {}))
        fillSchemeLists(kind, used);
    // A start-up that happened before the build gets its effect now: the first tab is shown.
    if (m_startedUp)
        startUp();
}

void NumberAnalysisPage::applySettings(const MainSettings& s)
{
    // The settings are always recorded, so a page not yet built applies them in buildContent.
    m_settings = s;
    if (!contentBuilt())
        return;
    ED_analysis_hot1->setText(s.HotSpan);
    ED_analysis_hot2->setText(s.HotMin);
    ED_analysis_hot3->setText(s.ColdSpan);
    ed_analysis_frq->setText(s.FrequencyDraws);
    // FXArea and FXDivR are combo indices, not values. setCurrentIndex does not emit activated, so
    // no group reruns here; m_optionItems is updated so that a busy takeOptionItem returns to
    // these items.
    CB_analysis_area->setCurrentIndex(s.FXArea);
    CB_analysis_div->setCurrentIndex(s.FXDivR);
    m_optionItems[CB_analysis_area] = CB_analysis_area->currentIndex();
    m_optionItems[CB_analysis_div] = CB_analysis_div->currentIndex();
    // The tip follows the zone count now shown, read back as a number from the item text.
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
    // Indices are written back, matching how applySettings reads them.
    s.FXArea = CB_analysis_area->currentIndex();
    s.FXDivR = CB_analysis_div->currentIndex();
}

void NumberAnalysisPage::startUp()
{
    // The start-up is recorded even before the build; buildContent calls startUp again when this
    // is set.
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
    // Makes column 0 of the last row current; a grid holding only its title row is left alone.
    if (ESG_Detail->rowCount() > 1)
        ESG_Detail->setCurrentCell(0, ESG_Detail->rowCount() - 1);
}

void NumberAnalysisPage::historyReloaded()
{
    // The period lists are refilled with their signals blocked, the default range is set, and then
    // one range change runs for the whole new history.
    const DrawHistoryData& history = state().history();
    const QStringList& periods = state().periodTexts();
    for (QComboBox* list : {CB_Analysis_Start, CB_Analysis_end}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(periods);
    }
    if (!history.empty()) {
        // AnalysisDefaultRange gets the draw count and gives start and end indices. With no draws
        // both lists stay empty, their indices are -1, and BuildAnalysisBaseGrid leaves a blank
        // grid.
        const auto [start, end] = AnalysisDefaultRange(int(history.DrawHistory.size()));
        const QSignalBlocker startBlocker(CB_Analysis_Start);
        const QSignalBlocker endBlocker(CB_Analysis_end);
        CB_Analysis_Start->setCurrentIndex(start);
        CB_Analysis_end->setCurrentIndex(end);
    }
    // Called directly because the blockers kept the lists silent, and setCurrentIndex would not
    // emit activated anyway.
    CB_Analysis_StartChange();
    // A last-period choice that startUpFinished deferred is made once, now that the grid has its
    // rows.
    if (m_chooseLastPeriod) {
        m_chooseLastPeriod = false;
        chooseLastPeriod();
    }
}

void NumberAnalysisPage::fillSchemeLists(MainState::SchemeKind kind, int used)
{
    using namespace SchemeSelectors;
    // Refills only the list of the reloaded kind, with its signals held by Quiet, and chooses the
    // item that the load reports as used, counted from one.
    const UserSchemes& schemes = state().schemes();
    Quiet quiet;
    QComboBox* combo = nullptr;
    switch (kind) {
    case MainState::SchemeKind::Expressions:
        combo = CB_Analysis_Expression;
        quiet.add(combo);
        // Without any expression the list is emptied too, so that no deleted expression stays offered.
        refill(combo, schemes.ExpressionNames);
        // For example, used 3 chooses item 2, and used 0 gives item -1.
        choose(combo, used - 1);
        // After the caller's own steps: the manager's 用它分析 runs the group itself right after the load.
        QTimer::singleShot(0, this, &NumberAnalysisPage::followExpressionChoice);
        break;
    case MainState::SchemeKind::Matrices:
        combo = CB_Analysis_SelfHLT;
        quiet.add(combo);
        refillNames(combo, schemeNames(schemes.MatrixSchemes));
        // Matrices map any used below 1 to item 0; areas map only used below 0 to item 0, so for
        // areas a used of 0 gives item -1.
        choose(combo, used < 1 ? 0 : used - 1);
        break;
    case MainState::SchemeKind::Areas:
        combo = CB_Analysis_ComArea;
        quiet.add(combo);
        refillNames(combo, schemeNames(schemes.AreaSchemes));
        choose(combo, used < 0 ? 0 : used - 1);
        break;
    }
    // The stored item follows the refill so that a busy takeOptionItem returns to the new choice
    // rather than to a position in the old list.
    if (combo != nullptr)
        m_optionItems[combo] = combo->currentIndex();
}

// The range.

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
    // While m_rangeChanging is set, the Status steps pace their repaints through m_statusRepaints
    // and the EnablePages steps defer enabling until the end.
    m_rangeChanging = true;
    // A reporter whose calls repaint the status line, made afresh for each range change; the
    // Status steps call it only while m_rangeChanging is set.
    m_statusRepaints.emplace([this](const QString&) { host().repaintStatus(); });
    // The grid and the boxes show the new range when every group is back.
    const PaintAtEnd paintAtEnd{ESG_Detail, PageCtrl_Analysis};
    // The boxes ticked before the change are collected into a sorted set and given to
    // AnalysisRetickSequence after the rebuild.
    std::set<QString> ticked;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        if (it.value()->isChecked())
            ticked.insert(it.key());
    }
    // Each untick goes through the toggled connection and so runs that group's plan for an
    // unticked box.
    UncheckAllAnalyses();
    BuildAnalysisBaseGrid();
    // Ticking again runs each group over the new range, in the order AnalysisRetickSequence gives.
    for (const QString& box : AnalysisRetickSequence(ticked))
        m_boxes.value(box)->setChecked(true);
    // Any enabling that EnablePages steps put off during the change is done once here, after the
    // last group.
    enablePendingPages();
    m_rangeChanging = false;
}

void NumberAnalysisPage::UncheckAllAnalyses()
{
    for (const QString& box : AnalysisUncheckOrder())
        m_boxes.value(box)->setChecked(false);
}

void NumberAnalysisPage::BuildAnalysisBaseGrid()
{
    // The shown range is remembered first, so a range change during a build can put the lists back
    // to it.
    m_shownStart = CB_Analysis_Start->currentIndex();
    m_shownEnd = CB_Analysis_end->currentIndex();
    const DrawHistoryData& history = state().history();
    ESG_Detail->beginUpdate();
    // The grid is rebuilt from scratch with only the base columns; any group columns go with the
    // clear.
    ESG_Detail->clear();
    ESG_Detail->setFixedCols(AnalysisFixedColumns);
    ESG_Detail->setColCount(AnalysisBaseColumnCount);
    // A title row and one blank row when there is nothing to show; otherwise the draw rows plus
    // two.
    ESG_Detail->setRowCount(2);
    const std::vector<AnalysisColumn>& columns = AnalysisBaseColumns();
    for (int c = 0; c < int(columns.size()); ++c) {
        ESG_Detail->setTitle(c, columns[std::size_t(c)].title);
        ESG_Detail->setColumnWidth(c, columns[std::size_t(c)].width);
        ESG_Detail->setColumnColor(c, windowColor(AnalysisColumnColor(columns[std::size_t(c)], c)));
        ESG_Detail->setColumnAlignment(c, Qt::AlignCenter);
        ESG_Detail->setCells(c, 1, QString());
    }
    // No history or no selected period leaves an empty AnalysisRange, which runAnalysisGroup
    // treats as having no rows.
    if (history.empty() || m_shownStart < 0 || m_shownEnd < 0) {
        m_range = AnalysisRange();
        ESG_Detail->endUpdate();
        return;
    }
    // m_range carries the history, the chosen periods and the option values that every group
    // computes with.
    m_range = MakeAnalysisRange(history, m_shownStart, m_shownEnd, currentParameters());
    const AnalysisGroupResult rows = BuildAnalysisBaseRows(m_range);
    ESG_Detail->setRowCount(rows.drawRows + 2);
    // cells holds columnCount cells per row, so column c starts at cell c and steps by
    // columnCount: with 16 columns, column 2 reads cells 2, 18, 34 and so on. The loop also stops
    // when cells has fewer entries than there are columns.
    for (int c = 0; c < rows.columnCount && std::size_t(c) < rows.cells.size(); ++c)
        ESG_Detail->setColumnCells(c, 1, std::span(rows.cells).subspan(std::size_t(c)), std::size_t(rows.columnCount));
    ESG_Detail->endUpdate();
    // Column 0 of the last row becomes current.
    ESG_Detail->setCurrentCell(0, ESG_Detail->rowCount() - 1);
}

void NumberAnalysisPage::DisableAnalysisPages()
{
    PageCtrl_Analysis->setEnabled(false);
}

void NumberAnalysisPage::EnableAnalysisPages()
{
    // Clears any pending enable, since the pages are now on.
    m_pagesEnablePending = false;
    PageCtrl_Analysis->setEnabled(true);
}

void NumberAnalysisPage::enablePendingPages()
{
    if (m_pagesEnablePending)
        EnableAnalysisPages();
}

AnalysisParameters NumberAnalysisPage::currentParameters() const
{
    // Every option is read straight from the controls, so a group computes with what the page
    // shows at that moment. toInt gives 0 for an empty or non-numeric text.
    AnalysisParameters p;
    p.redZoneCount = CB_analysis_area->currentText().toInt();
    p.redDivisor = CB_analysis_div->currentText().toInt();
    p.blueZoneCount = CB_analysis_bArea->currentText().toInt();
    p.blueDivisor = CB_analysis_bDiv->currentText().toInt();
    p.hotSpan = ED_analysis_hot1->text().toInt();
    p.hotMin = ED_analysis_hot2->text().toInt();
    p.coldSpan = ED_analysis_hot3->text().toInt();
    p.hotColdTexts = {ED_analysis_hot1->text(), ED_analysis_hot2->text(), ED_analysis_hot3->text()};
    p.frequencyDraws = ed_analysis_frq->text();
    p.numberGroup = ed_AnalysisList->text();
    p.ignoredNumbers = ED_AnalysisList2->text();
    const UserSchemes& schemes = state().schemes();
    const int expression = CB_Analysis_Expression->currentIndex();
    // Expression item k maps to Expressions[k] directly, unlike matrices and areas below; with no
    // selection no expression or name is set.
    if (expression >= 0 && expression < schemes.Expressions.size()) {
        p.expression = schemes.Expressions[expression];
        p.expressionName = CB_Analysis_Expression->itemText(expression);
    }
    // Matrix item k stands for MatrixSchemes[k + 1]: item 0 gives scheme 1, and no selection (-1)
    // gives 0, which the check rejects, so element 0 is never chosen from the list. Areas below
    // follow the same rule.
    const int matrix = CB_Analysis_SelfHLT->currentIndex() + 1;
    if (matrix >= 1 && matrix < int(schemes.MatrixSchemes.size()))
        p.matrix = schemes.MatrixSchemes[std::size_t(matrix)];
    const int area = CB_Analysis_ComArea->currentIndex() + 1;
    if (area >= 1 && area < int(schemes.AreaSchemes.size()))
        p.area = schemes.AreaSchemes[std::size_t(area)];
    return p;
}

int NumberAnalysisPage::findGroupColumns(const AnalysisGroup& group) const
{
    // Groups with a title prefix are found by any column group whose title contains it, the others
    // by their exact key title; a negative result means the group is not in the grid yet.
    return group.titlePrefix.isEmpty() ? ESG_Detail->findColumnGroup(group.keyTitle())
                                       : ESG_Detail->findColumnGroupContaining(group.titlePrefix);
}

QString NumberAnalysisPage::statusText(const AnalysisGroup& group, const QString& text) const
{
    // Replaces AnalysisNameMark in a step's status text with the group's chosen name; a group
    // without choiceName, or a text without the mark, comes back unchanged.
    if (group.choiceName == nullptr || !text.contains(AnalysisNameMark))
        return text;
    return QString(text).replace(AnalysisNameMark, group.choiceName(currentParameters()));
}

// The analysis groups.

namespace {

// A group's columns, box and option controls as a tick found them, put back when its computation stops.
class GroupLook
{
public:
    // Records the column count, plus the titles and visibility of an existing group; a first of -1
    // means the tick is about to append the group.
    GroupLook(const ExtStringGrid& grid, int first, bool ticked, const QList<QWidget*>& options)
        : m_columns(grid.colCount()), m_first(first), m_ticked(ticked)
    {
        for (int k = 0; first >= 0 && k < grid.columnGroupSize(first); ++k) {
            m_titles << grid.title(first + k);
            m_shown << grid.columnVisible(first + k);
        }
        for (const QWidget* control : options)
            m_enabled << control->isEnabled();
        // Only the first option control's tip is kept, since that is the one the OptionHint and
        // ChooseScheme steps rewrite.
        m_hint = options.isEmpty() ? QString() : options.first()->toolTip();
    }

    void restore(ExtStringGrid& grid, QCheckBox& box, const QList<QWidget*>& options) const
    {
        // Appended columns are removed by going back to the old column count; an existing group
        // gets its old titles and visibility back.
        if (m_first < 0) {
            grid.setColCount(m_columns); // the columns the tick appended go
        } else {
            for (int k = 0; k < int(m_titles.size()); ++k) {
                grid.setTitle(m_first + k, m_titles.at(k));
                grid.setColumnVisible(m_first + k, m_shown.at(k));
            }
        }
        {
            // The box is reset under a blocker so that its toggled signal does not rerun the
            // group.
            const QSignalBlocker blocker(box);
            box.setChecked(m_ticked);
        }
        for (int k = 0; k < int(options.size()); ++k)
            options.at(k)->setEnabled(m_enabled.at(k));
        if (!options.isEmpty())
            options.first()->setToolTip(m_hint);
    }

private:
    // The grid's column count when the tick came.
    int m_columns;
    // The group's first column then, or -1 when it did not exist.
    int m_first;
    // The box state to put back.
    bool m_ticked;
    QStringList m_titles;
    QList<bool> m_shown;
    QList<bool> m_enabled;
    QString m_hint;
};

} // namespace

void NumberAnalysisPage::runAnalysisGroup(const QString& box, bool fromBox)
{
    // Returns quietly for a name that has no box or no group in the table.
    QCheckBox* check = m_boxes.value(box);
    const AnalysisGroup* group = FindAnalysisGroup(box);
    if (check == nullptr || group == nullptr)
        return;
    // One group at a time: a box changed while another group is built goes back and does nothing.
    if (m_groupRunning) {
        // Only a toggle that came from the box is undone; a direct call during a build just
        // returns.
        if (fromBox) {
            const QSignalBlocker blocker(check);
            check->setChecked(!check->isChecked());
        }
        return;
    }
    // The plan's steps run in order; a refused input, a missing scheme or a stopped fill ends it
    // early.
    const bool ticked = check->isChecked();
    int first = findGroupColumns(*group);
    // PlanAnalysisTick chooses the steps from the tick and from whether the group's columns exist
    // yet; an empty plan means there is nothing to do.
    const std::vector<AnalysisStep> steps = PlanAnalysisTick(*group, ticked, first >= 0);
    if (steps.empty())
        return;
    // Without draws there are no rows to fill: only the option controls follow the box.
    const bool noRows = m_range.history == nullptr || m_range.rows() < 1;
    QList<QWidget*> options;
    // Option controls are looked up by object name among the page's children, and names not found
    // are skipped, so options may be shorter than optionControls.
    for (const QString& name : group->optionControls) {
        if (auto* control = findChild<QWidget*>(name))
            options << control;
    }
    // The first control found, or null when there is none; the scheme and hint steps act on it.
    QWidget* option = options.value(0);

    // When called from the box the tick has already flipped it, so the state to return to is the
    // opposite of ticked.
    const GroupLook before(*ESG_Detail, first, fromBox ? !ticked : ticked, options);
    // The status text is kept so it can be put back if the fill stops.
    const QString statusBefore = host().statusText();

    m_groupRunning = true;
    m_groupStopped = false;
    m_resultStatus.clear();
    // The grid is painted once, at the end of the plan.
    const PaintAtEnd paintAtEnd{ESG_Detail};
    // Made by the WaitCursor step and released by RestoreCursor, by a stop, or at the function's
    // end.
    std::optional<WaitCursor> waitCursor;
    for (const AnalysisStep& step : steps) {
        using A = AnalysisAction;
        // Without rows only the option, input and scheme steps run: ticking a box with no history
        // just enables or disables its controls.
        if (noRows && step.action != A::EnableOption && step.action != A::DisableOption &&
            step.action != A::CheckInputs && step.action != A::ChooseScheme)
            continue;
        switch (step.action) {
        case A::EnableOption:
        case A::DisableOption:
            for (QWidget* control : options)
                control->setEnabled(step.action == A::EnableOption);
            break;
        case A::ChooseScheme:
            // Pages held back by a range change are enabled before the scheme is checked, since
            // chooseGroupScheme may open a manager window.
            enablePendingPages();
            // A false result ends the plan at this step.
            if (!chooseGroupScheme(*group, qobject_cast<QComboBox*>(option)))
                return;
            break;
        case A::RetitleColumns: {
            // Existing columns get titles for the current options; k counts from the group's first
            // column.
            const std::vector<AnalysisColumn> columns = group->columnsWith(currentParameters());
            for (int k = 0; k < int(columns.size()); ++k)
                ESG_Detail->setTitle(first + k, columns[std::size_t(k)].title);
            break;
        }
        case A::ShowColumns:
        case A::HideColumns:
            // The whole column group shows or hides as one.
            ESG_Detail->setColumnGroupVisible(first, step.action == A::ShowColumns);
            break;
        case A::Status:
            host().setStatusText(statusText(*group, step.text));
            // In a range change the groups' texts follow each other within milliseconds, faster than a screen
            // shows them: a few are painted at once, the rest with the window.
            if (m_rangeChanging)
                m_statusRepaints->report({});
            else
                host().repaintStatus();
            break;
        case A::DisablePages:
            // A pending enable means the pages are still disabled from before, so the pending mark
            // is dropped instead of disabling them again.
            if (m_pagesEnablePending)
                m_pagesEnablePending = false;
            else
                DisableAnalysisPages();
            break;
        case A::EnablePages:
            // During a range change, pages not enabled as far as this page are only marked, and
            // enablePendingPages switches them on after the last group.
            if (m_rangeChanging && !PageCtrl_Analysis->isEnabledTo(this))
                m_pagesEnablePending = true;
            else
                EnableAnalysisPages();
            break;
        case A::WaitCursor:
            waitCursor.emplace();
            break;
        case A::RestoreCursor:
            waitCursor.reset();
            break;
        case A::AppendColumns: {
            const std::vector<AnalysisColumn> columns = group->columnsWith(currentParameters());
            ESG_Detail->beginUpdate();
            // addColumnGroup appends the group under its first column's title and returns the
            // first index, which the later steps of this plan use. columnsWith must give at least
            // one column here, since front() is read.
            first = ESG_Detail->addColumnGroup(columns.front().title, int(columns.size()));
            for (int k = 0; k < int(columns.size()); ++k) {
                const AnalysisColumn& column = columns[std::size_t(k)];
                const int col = first + k;
                ESG_Detail->setTitle(col, column.title);
                ESG_Detail->setColumnWidth(col, column.width);
                ESG_Detail->setColumnMostWidth(col, column.mostWidth);
                ESG_Detail->setColumnColor(col, windowColor(AnalysisColumnColor(column, col)));
                ESG_Detail->setColumnAlignment(col, Qt::AlignCenter);
                // A negative font colour leaves the grid's default font colour.
                if (column.fontColor >= 0)
                    ESG_Detail->setColumnFontColor(col, windowColor(column.fontColor));
            }
            ESG_Detail->endUpdate();
            break;
        }
        case A::Fill:
            // A user's expression lets the window's messages run while it is computed.
            enablePendingPages();
            // On a stop the grid, the box and the options go back to how the tick found them, and
            // the pages, cursor and status are restored. m_groupStopped tells callers such as
            // useScheme to put the list choice back, and the reason is shown as a warning.
            if (QString stop; !fillGroup(*group, first, stop)) {
                before.restore(*ESG_Detail, *check, options);
                EnableAnalysisPages();
                waitCursor.reset();
                host().setStatusText(statusBefore);
                m_groupRunning = false;
                m_groupStopped = true;
                host().dialogs().message(host().ownerWindow(), NoticeCaption, stop, DialogService::Icon::Warning,
                                         DialogService::Ok);
                return;
            }
            break;
        case A::CurrentColumnKey:
            // The group's key column, its first, becomes current.
            ESG_Detail->setCurrentCol(first);
            break;
        case A::CurrentColumnLast:
            ESG_Detail->setCurrentCol(ESG_Detail->colCount() - 1);
            break;
        case A::CurrentRowSummary:
            ESG_Detail->setCurrentRow(ESG_Detail->rowCount() - 1);
            break;
        case A::CheckInputs:
            // checkInputs gives a problem to stop at, or nothing when the inputs are accepted; a
            // group without a checker always passes. A problem may carry a dialog message, a
            // status text, the name of an edit to focus, and whether to go to the last row, and
            // each empty part is skipped.
            if (const auto problem =
                    group->checkInputs != nullptr ? group->checkInputs(currentParameters()) : std::nullopt) {
                m_groupRunning = false;
                enablePendingPages();
                if (!problem->message.isEmpty()) {
                    host().dialogs().message(host().ownerWindow(), NoticeCaption, problem->message,
                                             DialogService::Icon::Warning, DialogService::Ok);
                }
                if (!problem->status.isEmpty()) {
                    host().setStatusText(problem->status);
                    host().repaintStatus();
                }
                if (auto* edit = findChild<QLineEdit*>(problem->focus); edit && !problem->focus.isEmpty())
                    edit->setFocus();
                // The move to the last row is skipped when there are no rows.
                if (problem->toSummaryRow && !noRows)
                    ESG_Detail->setCurrentRow(ESG_Detail->rowCount() - 1);
                return;
            }
            break;
        case A::OptionHint:
            // The tip is computed by the group from the number the combo shows.
            if (option != nullptr && group->optionHint != nullptr) {
                if (auto* combo = qobject_cast<QComboBox*>(option))
                    option->setToolTip(group->optionHint(combo->currentText().toInt()));
            }
            break;
        case A::ResultStatus:
            // Shows the status that fillGroup left in m_resultStatus; it is empty when no fill ran
            // in this plan, since it is cleared when the plan starts.
            setViewStatus(m_resultStatus);
            break;
        }
    }
    m_groupRunning = false;
}

bool NumberAnalysisPage::fillGroup(const AnalysisGroup& group, int first, QString& stopMessage)
{
    // The parameters are read again here, so the fill uses the options as they are at the Fill
    // step.
    m_range.parameters = currentParameters();
    // The window's messages run between the evaluations of a user's expression: a reload of the draws then must
    // not free them under the computation.
    const std::shared_ptr<const DrawHistoryData> keep = state().historySnapshot();
    // The budget lives on this stack frame; m_range points to it only during compute and is
    // cleared straight after, so the pointer does not outlive it.
    EvaluationBudget budget = windowEvaluationBudget();
    m_range.budget = &budget;
    AnalysisGroupResult result = group.compute(m_range);
    m_range.budget = nullptr;
    if (result.stopped) {
        // A refused compile is the expression's failure, as the linkage search tells it.
        stopMessage = result.refused ? Linkage::ExpressionFailedMessage : ExpressionAnalysisTimedOutMessage;
        return false;
    }
    ESG_Detail->beginUpdate();
    // The grid keeps the group's cells as codes: at ten times the history a text per cell was most of the fill.
    if (result.columnCount > 0) {
        // CodeAnalysisColumns turns the result into texts and codes for the grid's rows, reading
        // the cells already there through the callback; adoptCodedColumns takes both lists by
        // move.
        AnalysisCodedColumns coded = CodeAnalysisColumns(
            result, ESG_Detail->rowCount(), [this, first](int c, int r) { return ESG_Detail->cells(first + c, r); });
        ESG_Detail->adoptCodedColumns(first, result.columnCount, std::move(coded.texts), std::move(coded.codes));
    }
    // Every column of the group loses its old cell colours and fonts on rows 1 to drawRows + 1
    // before the new marks go on, and is shown or hidden as the result says.
    for (int k = 0; k < result.columnCount; ++k) {
        const int col = first + k;
        ESG_Detail->resetCellLooks(col, 1, result.drawRows + 1);
        ESG_Detail->setColumnVisible(col, result.columnVisible(k));
    }
    for (const AnalysisCellMark& mark : result.marks) {
        const int col = first + mark.col;
        ESG_Detail->setCellColor(col, mark.row, windowColor(mark.color));
        // A mark that is bold but has no font colour keeps the column's own font colour.
        if (mark.fontColor >= 0 || mark.bold) {
            const QColor font = mark.fontColor >= 0 ? windowColor(mark.fontColor) : ESG_Detail->columnFontColor(col);
            ESG_Detail->setCellFont(col, mark.row, font, mark.bold);
        }
    }
    ESG_Detail->endUpdate();
    // Read by the ResultStatus step of the plan.
    m_resultStatus = result.status;
    // Only the expression group records the name and text its columns show; followExpressionChoice
    // compares the list's current choice with it.
    if (group.box == ExpressionBox)
        m_shownExpression.emplace(m_range.parameters.expressionName, m_range.parameters.expression);
    return true;
}

// Each of these slots runs the group of the box it names, with the plan chosen by that box's
// current tick.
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
    // The group runs whether the box is ticked or not, and the plan follows the tick.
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
    // Built first, as in hotColdTexts, so the edit exists.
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
    runAnalysisGroup(ExpressionBox);
}

void NumberAnalysisPage::ck_AnalysisListClick()
{
    runAnalysisGroup(QStringLiteral("ck_AnalysisList"));
}

void NumberAnalysisPage::ed_AnalysisListKeyPress(int key)
{
    // Return and Enter both run the number group.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ck_AnalysisListClick();
}

bool NumberAnalysisPage::chooseGroupScheme(const AnalysisGroup& group, QComboBox* combo)
{
    // Without a list there is no scheme to choose, and the plan stops.
    if (combo == nullptr)
        return false;
    if (combo->count() == 0) {
        // m_groupRunning is cleared before the untick below so that the untick's own run is not
        // turned back. For an empty expression list a warning comes first, then the manager for
        // the list opens.
        m_groupRunning = false;
        if (combo == CB_Analysis_Expression) {
            host().dialogs().message(host().ownerWindow(), NoticeCaption, NoExpressionMessage,
                                     DialogService::Icon::Warning, DialogService::Ok);
        }
        openSchemeManager(combo);
        // Its handler hides the group's columns and disables the list.
        m_boxes.value(group.box)->setChecked(false);
        return false;
    }
    // With no selection, item 0 is chosen silently, recorded, and saved as the choice.
    if (combo->currentIndex() < 0) {
        {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(0);
        }
        m_optionItems[combo] = 0;
        writeSchemeChoice(combo);
    }
    // The expression list's tip shows the expression text itself.
    if (combo == CB_Analysis_Expression)
        combo->setToolTip(currentParameters().expression);
    return true;
}

void NumberAnalysisPage::openSchemeManager(QComboBox* combo)
{
    // Opens the manager window belonging to the list; any other combo does nothing.
    if (combo == CB_Analysis_SelfHLT)
        LB_Analysis_HLTSetClick();
    else if (combo == CB_Analysis_ComArea)
        LB_Analysis_ComAreaSetClick();
    else if (combo == CB_Analysis_Expression)
        LB_Analysis_ExpressionSetClick();
}

void NumberAnalysisPage::writeSchemeChoice(QComboBox* combo)
{
    // Lists without a matching entry are not saved.
    const SchemeChoiceEntry* entry = FindSchemeChoice(combo->objectName());
    if (entry == nullptr)
        return;
    int item = combo->currentIndex();
    // The expression lists leave out entries of the file that a read cannot give whole.
    if (combo == CB_Analysis_Expression)
        item = SchemeLoading::ExpressionFileItem(state().schemes(), item);
    // The choice is written under AppDir; a non-empty return is the failure text, shown as a
    // warning titled with the program's name.
    const QString failed = WriteSchemeChoice(state().AppDir, *entry, item);
    if (!failed.isEmpty()) {
        host().dialogs().message(host().ownerWindow(), Tavrin::ProductName, failed, DialogService::Icon::Warning);
    }
}

namespace {

QString schemeGroupBox(MainState::SchemeKind kind)
{
    // Which analysis box a scheme kind belongs to; expressions are the fallback.
    switch (kind) {
    case MainState::SchemeKind::Areas: return QStringLiteral("ck_Analysis_ComArea");
    case MainState::SchemeKind::Matrices: return QStringLiteral("ck_Analysis_HLT");
    case MainState::SchemeKind::Expressions: break;
    }
    return ExpressionBox;
}

} // namespace

QString NumberAnalysisPage::schemeBoxText(MainState::SchemeKind kind)
{
    // Builds the page first, so a caller can ask before it was shown; matrices and areas give the
    // chosen scheme name, expressions the list text as shown.
    ensureBuilt();
    switch (kind) {
    case MainState::SchemeKind::Areas: return SchemeSelectors::chosenName(CB_Analysis_ComArea);
    case MainState::SchemeKind::Matrices: return SchemeSelectors::chosenName(CB_Analysis_SelfHLT);
    case MainState::SchemeKind::Expressions: break;
    }
    return CB_Analysis_Expression->currentText();
}

void NumberAnalysisPage::useScheme(MainState::SchemeKind kind, int position)
{
    // Selects a scheme by its one-based position, so position 2 selects item 1, then runs its
    // group, ticking the box when needed. If the fill stops, the list goes back to its earlier
    // item.
    ensureBuilt();
    QComboBox* box = kind == MainState::SchemeKind::Areas      ? CB_Analysis_ComArea
                     : kind == MainState::SchemeKind::Matrices ? CB_Analysis_SelfHLT
                                                               : CB_Analysis_Expression;
    const int before = m_optionItems.value(box, -1);
    m_groupStopped = false;
    {
        // The manager has recorded the choice already: the box's own change handler would write it again.
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(position - 1);
    }
    m_optionItems[box] = box->currentIndex();
    if (box == CB_Analysis_Expression)
        box->setToolTip(currentParameters().expression);
    const QString name = schemeGroupBox(kind);
    QCheckBox* check = m_boxes.value(name);
    if (check == nullptr)
        return;
    // A ticked box is rerun directly; setChecked(true) on an unticked box runs it through toggled.
    if (check->isChecked())
        runAnalysisGroup(name);
    else
        check->setChecked(true);
    if (m_groupStopped)
        restoreChoice(box, before);
}

void NumberAnalysisPage::LB_Analysis_HLTSetClick()
{
    // Without a scheme window opener nothing opens.
    if (m_schemeWindows != nullptr)
        m_schemeWindows->LB_Analysis_HLTSetClick();
}

void NumberAnalysisPage::LB_Analysis_ComAreaSetClick()
{
    if (m_schemeWindows != nullptr)
        m_schemeWindows->LB_Analysis_ComAreaSetClick();
}

void NumberAnalysisPage::LB_Analysis_ExpressionSetClick()
{
    if (m_schemeWindows != nullptr)
        m_schemeWindows->LB_Analysis_ExpressionSetClick();
}

void NumberAnalysisPage::LB_Analysis_HLTClick()
{
    const std::vector<HLTFilter>& schemes = state().schemes().MatrixSchemes;
    // Item k stands for MatrixSchemes[k + 1], as in currentParameters; with no usable scheme a
    // notice is shown instead of the distribution window.
    const int scheme = CB_Analysis_SelfHLT->currentIndex() + 1;
    if (scheme < 1 || scheme >= int(schemes.size())) {
        host().dialogs().message(host().ownerWindow(), NoticeCaption, QStringLiteral("未能检查到可用行列图方案"),
                                 DialogService::Icon::Information, DialogService::Ok);
        return;
    }
    if (m_schemeWindows != nullptr)
        m_schemeWindows->LB_Analysis_HLTClick(schemes[std::size_t(scheme)], m_range.first, m_range.last);
}

// The imported column.

void NumberAnalysisPage::CK_Analysis_CustomClick()
{
    // Like the analysis boxes: a change during a build goes back and does nothing.
    if (m_groupRunning) {
        const QSignalBlocker blocker(CK_Analysis_Custom);
        CK_Analysis_Custom->setChecked(!CK_Analysis_Custom->isChecked());
        return;
    }
    // The edit and button follow the box even when there are no rows.
    const bool ticked = CK_Analysis_Custom->isChecked();
    ED_Analysis_Custom->setEnabled(ticked);
    SB_Analysis_Custom->setEnabled(ticked);
    int col = ESG_Detail->findColumnGroup(ImportedColumnTitle);
    // Unticking only hides the column group; its cells stay for a later tick.
    if (!ticked) {
        if (col >= 0)
            ESG_Detail->setColumnGroupVisible(col, false);
        return;
    }
    // Without draws nothing is read and the column is not made.
    if (m_range.history == nullptr || m_range.rows() < 1)
        return;
    m_groupRunning = true;
    // An existing column is shown and made current before reading; a missing one is appended while
    // the pages are disabled.
    if (col >= 0) {
        ESG_Detail->setColumnGroupVisible(col, true);
        ESG_Detail->setCurrentCol(col);
    }
    host().setStatusText(AnalysisInitStatus);
    host().repaintStatus();
    if (col < 0) {
        DisableAnalysisPages();
        AnalysisColumn column{ImportedColumnTitle, ImportedColumnWidth};
        column.mostWidth = ImportedColumnMostWidth;
        col = ESG_Detail->addColumnGroup(column.title, 1);
        ESG_Detail->setColumnWidth(col, column.width);
        ESG_Detail->setColumnMostWidth(col, column.mostWidth);
        ESG_Detail->setColumnColor(col, windowColor(AnalysisColumnColor(column, col)));
        ESG_Detail->setColumnAlignment(col, Qt::AlignCenter);
    }
    host().setStatusText(ImportedColumnLoadingStatus);
    host().repaintStatus();
    // The path in the edit is used only if it names an existing file; otherwise a dialog asks for
    // one, starting in AppDir.
    const auto existingFile = [this] {
        const QString name = ED_Analysis_Custom->text().trimmed();
        return !name.isEmpty() && QFileInfo(name).isFile() ? name : QString();
    };
    QString file = existingFile();
    // Records that the path came from the dialog, so only then is the edit updated after a good
    // read.
    const bool choosing = file.isEmpty();
    if (choosing)
        file = host().dialogs().openFileName(host().ownerWindow(), QString(), state().AppDir, ImportedColumnFilter);
    QString refusal;
    QByteArray bytes;
    std::optional<TextDamage> damage;
    if (file.isEmpty()) {
        // Cancelled: the column keeps what it showed.
    } else if (!FileReading::readAll(file, bytes, &refusal, &damage)) {
        // The column and the edit keep what they showed.
        if (m_customFileBeforeChoice)
            ED_Analysis_Custom->setText(*m_customFileBeforeChoice);
        host().dialogs().message(host().ownerWindow(), Tavrin::ProductName, refusal, DialogService::Icon::Warning,
                                 DialogService::Ok);
    } else if (std::vector<QString> cells(std::size_t(m_range.rows()));
               !applyImportedColumn(ImportedColumnLines(bytes), cells)) {
        if (m_customFileBeforeChoice)
            ED_Analysis_Custom->setText(*m_customFileBeforeChoice);
        refusal = ImportedColumnNothingRead + QDir::toNativeSeparators(file);
        host().dialogs().message(host().ownerWindow(), Tavrin::ProductName, refusal, DialogService::Icon::Warning,
                                 DialogService::Ok);
    } else {
        if (choosing)
            ED_Analysis_Custom->setText(QDir::toNativeSeparators(file));
        ESG_Detail->beginUpdate();
        // Row r of the grid gets cells[r - 1], for rows 1 to the draw count.
        for (int row = 1; row <= int(cells.size()); ++row)
            ESG_Detail->setCells(col, row, cells[std::size_t(row - 1)]);
        ESG_Detail->endUpdate();
        // A file read only in part still fills the column, and the warning says how far the read
        // got.
        if (damage) {
            host().dialogs().message(host().ownerWindow(), Tavrin::ProductName,
                                     textDamageReadUpTo(QDir::toNativeSeparators(file), *damage),
                                     DialogService::Icon::Warning, DialogService::Ok);
        }
    }
    // Pages come back on for every outcome; the status shows the refusal, or the done text after a
    // good read or a cancel.
    EnableAnalysisPages();
    host().setStatusText(refusal.isEmpty() ? ImportedColumnDoneStatus : refusal);
    host().repaintStatus();
    m_groupRunning = false;
}

void NumberAnalysisPage::SB_Analysis_CustomClick()
{
    // The button forces a new file choice: emptying the edit makes the handler ask for a file, and
    // the old text is kept for a failure to put back.
    m_customFileBeforeChoice = ED_Analysis_Custom->text();
    ED_Analysis_Custom->clear();
    CK_Analysis_CustomClick();
    m_customFileBeforeChoice.reset();
}

void NumberAnalysisPage::ck_analysis_hotClick()
{
    runAnalysisGroup(QStringLiteral("ck_analysis_hot"));
}

// The option and scheme combos.

namespace {

// A combo changed while a group is built goes back to the item it had; otherwise its item is taken.
bool takeOptionItem(QComboBox* combo, QHash<QComboBox*, int>& items, bool busy)
{
    if (busy) {
        const QSignalBlocker blocker(combo);
        // Goes back to the stored item, or stays on the current one when the combo was never
        // stored.
        combo->setCurrentIndex(items.value(combo, combo->currentIndex()));
        return false;
    }
    items[combo] = combo->currentIndex();
    return true;
}

} // namespace

void NumberAnalysisPage::CB_analysis_areaChange()
{
    // A user's new zone count reruns the zone group unless a build is under way.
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
    // Refused for a list without an entry, with no selection, or when changed during a build, in
    // which case takeOptionItem has already put it back.
    if (entry == nullptr || combo->currentIndex() < 0 || !takeOptionItem(combo, m_optionItems, busy()))
        return false;
    writeSchemeChoice(combo);
    // Ticking an unticked box runs its group through toggled; the caller then runs the group again
    // through its click slot.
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
    // The item the list had before, to go back to if the group stops.
    const int before = m_optionItems.value(CB_Analysis_Expression, -1);
    m_groupStopped = false;
    if (!chooseScheme(CB_Analysis_Expression))
        return;
    // The box ticked by the choice has run the group already when it stopped: it is unticked again.
    if (!m_groupStopped)
        ck_Analysis_ExpressionClick();
    if (m_groupStopped)
        restoreChoice(CB_Analysis_Expression, before);
}

void NumberAnalysisPage::restoreChoice(QComboBox* combo, int item)
{
    // -1 or the item already shown does nothing; otherwise the list goes back quietly and the
    // restored choice is saved.
    if (item < 0 || item == combo->currentIndex())
        return;
    {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(item);
    }
    m_optionItems[combo] = item;
    writeSchemeChoice(combo);
    if (combo == CB_Analysis_Expression)
        combo->setToolTip(currentParameters().expression);
}

void NumberAnalysisPage::followExpressionChoice()
{
    QCheckBox* box = m_boxes.value(ExpressionBox);
    // A build under way takes the expression the box shows when it reaches the group.
    if (box == nullptr || !box->isChecked() || busy())
        return;
    // An emptied list unticks the box.
    if (CB_Analysis_Expression->count() == 0) {
        box->setChecked(false);
        return;
    }
    const AnalysisParameters p = currentParameters();
    // Nothing to do while the columns show this name and text; an edit of the text under the same
    // name, or a new name, reruns the group.
    if (m_shownExpression && m_shownExpression->first == p.expressionName && m_shownExpression->second == p.expression)
        return;
    ck_Analysis_ExpressionClick();
}

void NumberAnalysisPage::showRemainderHint(QComboBox* combo, int maxNumber)
{
    // The status and the tip both come from RemainderClassHint for the divisor shown and the given
    // largest number.
    const RemainderHint hint = RemainderClassHint(combo->currentText().toInt(), maxNumber);
    showHint(hint.status);
    combo->setToolTip(hint.tooltip);
}

void NumberAnalysisPage::CB_analysis_areaMouseEnter()
{
    showHint(CB_analysis_area->toolTip());
}

void NumberAnalysisPage::CB_analysis_divMouseEnter()
{
    // 33 is passed as the largest number for the red divisor list.
    showRemainderHint(CB_analysis_div, 33);
}

void NumberAnalysisPage::CB_analysis_bDivMouseEnter()
{
    // 16 is passed as the largest number for the blue divisor list.
    showRemainderHint(CB_analysis_bDiv, 16);
}

void NumberAnalysisPage::CB_analysisMouseLeave()
{
    endHint();
}

bool NumberAnalysisPage::eventFilter(QObject* watched, QEvent* event)
{
    // The option combos have this page as their event filter, set in optionCombo; entering and
    // leaving show and end their hints. The blue zone combo is filtered too but has no hint here.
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
    // Events always go on to MainPage's filter, so none is swallowed here.
    return MainPage::eventFilter(watched, event);
}

// The grid.

void NumberAnalysisPage::ESG_DetailKeyDown(QKeyEvent* event)
{
    // Ctrl+C copies the selection and Ctrl+S exports the grid, as DetailHint tells; handleGridKey
    // decides which action a key takes.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Detail); },
        [this] { exportGrid(*ESG_Detail, ExportMembers::detail(), exportHostOf(host())); });
}

void NumberAnalysisPage::ESG_DetailFixedCellClick(int col, int row)
{
    selectFixedCellLine(*ESG_Detail, col, row);
}

void NumberAnalysisPage::ESG_DetailCellClick(int col, int row)
{
    // A click in column 0 selects the whole row across every column.
    if (col == 0)
        ESG_Detail->setGridSelection({0, row, ESG_Detail->colCount() - 1, row});
    const QCheckBox* frequency = m_boxes.value(QStringLiteral("ck_Analysis_frq"));
    // Marking works only with the frequency group ticked and only on the grid's last row.
    if (!frequency || !frequency->isChecked() || row != ESG_Detail->rowCount() - 1)
        return;
    struct MarkGroup
    {
        QString keyTitle;
        int size;
        int background;
        int font;
    };
    const MarkGroup groups[] = {
        {QStringLiteral("统计数据|红球分析|频次分析|频次分布图|1"), 33, VclColor::clRed, VclColor::clYellow},
        {QStringLiteral("统计数据|蓝球分析|频率分布|分布图|1"), 16, VclColor::clBlue, VclColor::clWhite},
    };
    for (const MarkGroup& group : groups) {
        // Each distribution group is found by its full title path and spans size columns from its
        // first; a click outside one group tries the next.
        const int first = ESG_Detail->findColumn(group.keyTitle, 7);
        if (first < 0 || col < first || col >= first + group.size)
            continue;
        const QColor mark = VclColor::toQColor(group.background);
        // A toggle: a cell already in the mark colour gets its default look back, so a second
        // click on the same cell clears its mark.
        if (ESG_Detail->cellColor(col, row) == mark) {
            ESG_Detail->resetCellLook(col, row);
        } else {
            ESG_Detail->setCellColor(col, row, mark);
            ESG_Detail->setCellFont(col, row, VclColor::toQColor(group.font), true);
        }
        return;
    }
}

void NumberAnalysisPage::ESG_DetailDblClick()
{
    // Hands the grid's column over to the series detail opener when one is set.
    handOverGridColumn(*ESG_Detail, HandOverMember::Detail, host(), m_seriesDetail);
}

void NumberAnalysisPage::ESG_DetailMouseEnter()
{
    showHint(DetailHint);
}

void NumberAnalysisPage::ESG_DetailMouseLeave()
{
    endHint();
}

void NumberAnalysisPage::Label40Click(int Tag)
{
    // Sets both lists from the shortcut's tag over the draw history, then runs the range change
    // itself.
    selectRangeShortcut(Tag, CB_Analysis_Start, CB_Analysis_end, state().history().DrawHistory);
    CB_Analysis_StartChange();
}
