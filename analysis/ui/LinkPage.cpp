/*
 * Searches the draw history for draws that match six red selectors, a blue selector, a position
 * switch and up to two value conditions, lists the matches in one grid, and lets ticked boxes
 * append column groups computed from each listed row. The controls are made only when the page is
 * first shown: the expression reload and startUp hooks record what they are given, and
 * buildContent replays it. A choice in any selector runs CB_LinkBall1Click, which runs search and
 * then showSearch; a group box runs runGroup, which uses appendGroup and fillGroup; the expression
 * box runs ck_link_ExpressionClick. Every evaluation runs under a time budget and holds a history
 * snapshot, so a reload during the run, or a run that stops early, leaves the grid as it was.
 * m_lastSearch, m_shownExpression and m_conditionExpressions carry the last search, the expression
 * shown and the expression texts from one call to the next.
 */
#include "analysis/ui/LinkPage.h"

#include "analysis/gridExport.h"
#include "analysis/groups/expressionGroup.h"
#include "analysis/groups/numberAnalysis.h"
#include "analysis/linkage/linkageReport.h"
#include "analysis/ui/ReportWindowOpener.h"
#include "analysis/ui/columnHandOver.h"
#include "analysis/ui/gridCommands.h"
#include "analysis/ui/windowBudget.h"
#include "core/Constants.h"
#include "core/DrawHistory.h"
#include "core/linkConditions.h"
#include "core/numberList.h"
#include "core/schemeLoading.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/SchemeWindowOpener.h"
#include "core/ui/schemeSelectors.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/TextEntryGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>
#include <utility>

using namespace VclColor;

namespace {

const QString LinkHint = QStringLiteral("提示：[Ctrl+C]-复制选定　[Ctrl+S]-导出结果　双击左键进入上下期详细分析");
const QString CreatingGridText = QStringLiteral("正在创建号码上下关联数据表格...");
const QString ListHint = QStringLiteral("输入完成后按【回车】键进行分析");
const QString LinkListField = QStringLiteral("号码关联的号码组合");
// The value boxes of the two conditions, as notices name them.
const QString LinkValueFields[2] = {QStringLiteral("号码关联的条件关联一的值"),
                                    QStringLiteral("号码关联的条件关联二的值")};
const QString Notice = QStringLiteral("提示");
const QString ExpressionKey = QStringLiteral("表达式分析");
const QString ListEmptyText =
    QStringLiteral("输入号码组合后按【回车】键进行分析！号码间必须使用空格或-\\/,等符号分开。");

// The base columns: width and colour ($00BBGGRR).
struct BaseColumn
{
    int width;
    int color;
};

// Column 0 is wide, columns 1 to 6 alternate the two greens by odd and even, 7 is light green, 8
// is wide in button face, 9 to 14 alternate the greens at a narrower width, and any later column
// takes the last colour. For example, column 3 gives {35, LightGreen} and column 10 gives {30,
// Green}.
BaseColumn baseColumn(int col)
{
    constexpr int LightGreen = 0xD3FAE7, Green = 0xB0F4C8;
    if (col == 0)
        return {55, 0xC8FBF7};
    if (col <= 6)
        return {35, col % 2 == 1 ? LightGreen : Green};
    if (col == 7)
        return {35, LightGreen};
    if (col == 8)
        return {55, clBtnFace};
    if (col <= 14)
        return {30, col % 2 == 1 ? LightGreen : Green};
    return {30, 0xE2A552};
}

// current is an index into items, not a value: with numbers(2, 11), index 1 selects "3".
QComboBox* numberList(QWidget* parent, const QString& name, const QStringList& items, int current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

// Both ends are included, so numbers(1, 33) gives 33 items; when from is greater than to, the list
// is empty.
QStringList numbers(int from, int to)
{
    QStringList items;
    for (int n = from; n <= to; ++n)
        items << QString::number(n);
    return items;
}

// The value edits take digits only, typed or pasted.
QLineEdit* valueEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(Linkage::ValueHint);
    // The pattern also accepts an empty text, so a cleared box is valid; it has no room for a sign
    // or a decimal point.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaximumWidth(60);
    return edit;
}

// The expression a condition list shows again after the expressions were loaded again: the one of the same name
// and text, else the one of the same name (its text edited, which the search then follows); -1 when the name is
// gone, a renamed expression included.
int expressionAgain(const QString& name, const QString& text, const QStringList& names, const QStringList& texts)
{
    // The loop stops at the shorter of the two lists. With names {A, B, A} and texts {x, y, z},
    // name A with text z returns 2, name A with text w returns 0 (the first A), and name C returns
    // -1.
    int sameName = -1;
    for (qsizetype k = 0; k < names.size() && k < texts.size(); ++k) {
        if (names.at(k) != name)
            continue;
        if (texts.at(k) == text)
            return int(k);
        if (sameName < 0)
            sameName = int(k);
    }
    return sameName;
}

const SchemeChoiceEntry ExpressionChoice{QStringLiteral("CB_link_Expression"), QStringLiteral("UserSet/Expression.txt"),
                                         QStringLiteral("Expression"), QStringLiteral("Used"), QString()};

// The list's item, written as the entry of the file it was read from: the lists leave out entries a read cannot
// give whole.
QString writeExpressionChoice(const MainState& state, int item)
{
    return WriteSchemeChoice(state.AppDir, ExpressionChoice, SchemeLoading::ExpressionFileItem(state.schemes(), item));
}

} // namespace

LinkPage::LinkPage(PageHost& host) : MainPage(host, QStringLiteral("TabS_Main7"), QStringLiteral("号码关联"))
{
    // Building is deferred, so the connection below must work while the controls do not exist yet.
    buildContentWhenShown();
    connect(&state(), &MainState::schemesReloaded, this, [this](MainState::SchemeKind kind, int used) {
        if (kind != MainState::SchemeKind::Expressions)
            return;
        // The count is kept even before the controls are built, so buildContent can fill the lists
        // with it later.
        m_expressionsUsed = used;
        if (contentBuilt())
            fillExpressionLists(kind, used);
    });
}

// What the hooks did before the controls were made is done to them as they are made, in the same order.
void LinkPage::buildContent()
{
    // The grid starts with 8 columns and two rows (titles and one empty row); InitLinkGrid adds
    // the rest of the base columns on the first load.
    ESG_Link = new ExtStringGrid(this);
    ESG_Link->setObjectName(QStringLiteral("ESG_Link"));
    ESG_Link->setMultiLevelTitles(true);
    ESG_Link->setColCount(8);
    ESG_Link->setRowCount(2);
    const QStringList titles = Linkage::BaseTitles();
    for (int c = 0; c < 8; ++c) {
        ESG_Link->setTitle(c, titles.at(c));
        ESG_Link->setColumnWidth(c, baseColumn(c).width);
        ESG_Link->setColumnColor(c, toQColor(baseColumn(c).color));
        ESG_Link->setColumnAlignment(c, Qt::AlignCenter);
    }
    PageCtrl_Link = new QTabWidget(this);
    PageCtrl_Link->setObjectName(QStringLiteral("PageCtrl_Link"));
    // The order of the pairs below puts the red sheet at index 0 and the blue sheet at index 1,
    // which is the order buildGroupPages takes them in.
    std::array<QWidget*, 2> sheets{};
    int s = 0;
    for (const auto& [name, caption] : {std::pair{"TabS_Link1", "红球"}, std::pair{"TabS_Link2", "蓝球"}}) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        PageCtrl_Link->addTab(sheet, QString::fromUtf8(caption));
        sheets[std::size_t(s++)] = sheet;
    }
    PageCtrl_Link->setMaximumHeight(160);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // buildSelectors adds its row through layout(), so this call must come after the layout is set
    // and before the grid is added; that order puts the selectors above the grid.
    buildSelectors();
    layout->addWidget(ESG_Link, 1);
    layout->addWidget(PageCtrl_Link);
    // The group pages create the parameter combos that the group connections look up by name, so
    // these connections are made only after the pages exist.
    buildGroupPages(sheets[0], sheets[1]);

    connect(ESG_Link, &ExtStringGrid::keyDown, this, &LinkPage::ESG_LinkKeyDown);
    connect(ESG_Link, &ExtStringGrid::cellDoubleClicked, this, &LinkPage::ESG_LinkDblClick);
    connect(ESG_Link, &ExtStringGrid::mouseEntered, this, &LinkPage::ESG_LinkMouseEnter);
    connect(ESG_Link, &ExtStringGrid::mouseLeft, this, &LinkPage::ESG_LinkMouseLeave);
    if (m_expressionsUsed)
        fillExpressionLists(MainState::SchemeKind::Expressions, *m_expressionsUsed);
    if (m_startedUp)
        startUp();
}

// Above the grid: the six red selectors, the blue one, the position switch and the two conditions.
void LinkPage::buildSelectors()
{
    auto* row = new QHBoxLayout;
    // Index 0 is ALL, so an index equals the red number it shows: index 5 is red 5. The search
    // receives the index itself.
    const QStringList reds = QStringList{QStringLiteral("ALL")} + numbers(1, 33);
    for (int k = 0; k < 6; ++k) {
        CB_LinkBall[std::size_t(k)] = numberList(this, QStringLiteral("CB_LinkBall%1").arg(k + 1), reds, 0);
        row->addWidget(CB_LinkBall[std::size_t(k)]);
    }
    CB_LinkBlue = numberList(this, QStringLiteral("CB_LinkBlue"), QStringList{QStringLiteral("ALL")} + numbers(1, 16), 0);
    row->addWidget(CB_LinkBlue);
    ck_NoPosition = new QCheckBox(QStringLiteral("红球不对位"), this);
    ck_NoPosition->setObjectName(QStringLiteral("ck_NoPosition"));
    row->addWidget(ck_NoPosition);

    // Only the fixed items are listed here; fillExpressionLists appends the expression names after
    // LinkConditions::FixedItems.
    cb_link = numberList(this, QStringLiteral("cb_link"), LinkConditions::fixedItems(LinkConditions::FirstTitle), 0);
    cb_linkO = numberList(this, QStringLiteral("cb_linkO"), Linkage::Operators, 0);
    ed_link = valueEdit(this, QStringLiteral("ed_link"));
    guardValue(ed_link, LinkValueFields[0]);
    auto* LB_AND = new QLabel(QStringLiteral("AND"), this);
    LB_AND->setObjectName(QStringLiteral("LB_AND"));
    cb_link2 = numberList(this, QStringLiteral("cb_link2"), LinkConditions::fixedItems(LinkConditions::SecondTitle), 0);
    cb_linkO2 = numberList(this, QStringLiteral("cb_linkO2"), Linkage::Operators, 0);
    ed_link2 = valueEdit(this, QStringLiteral("ed_link2"));
    guardValue(ed_link2, LinkValueFields[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_link, cb_linkO, ed_link, LB_AND, cb_link2, cb_linkO2, ed_link2})
        row->addWidget(w);
    row->addStretch(1);
    auto* LB_LinkReport = new ClickLabel(QStringLiteral("关联报告"), this);
    LB_LinkReport->setObjectName(QStringLiteral("LB_LinkReport"));
    LB_LinkReport->setCursor(Qt::PointingHandCursor);
    LB_LinkReport->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
    row->addWidget(LB_LinkReport);
    connect(LB_LinkReport, &ClickLabel::clicked, this, &LinkPage::LB_LinkReportClick);
    // The cast relies on buildContent having installed a QVBoxLayout on the page.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    // A choice reruns the search; typing a value alone does not, Enter does.
    for (QComboBox* box : CB_LinkBall)
        connect(box, &QComboBox::activated, this, &LinkPage::CB_LinkBall1Click);
    for (QComboBox* box : {CB_LinkBlue, cb_link, cb_linkO, cb_link2, cb_linkO2})
        connect(box, &QComboBox::activated, this, &LinkPage::CB_LinkBall1Click);
    // toggled also fires when the box is set by code, which is why InitLinkGrid blocks it while
    // clearing it.
    connect(ck_NoPosition, &QCheckBox::toggled, this, &LinkPage::CB_LinkBall1Click);
    for (QLineEdit* edit : {ed_link, ed_link2})
        connect(edit, &QLineEdit::returnPressed, this, &LinkPage::CB_LinkBall1Click);
}

// A value is an Integer the search compares, of digits only: one it could not read is not typed at all, and the
// status line says so, as every box of one number does.
void LinkPage::guardValue(QLineEdit* edit, const QString& field)
{
    // Values can range from 0 to the largest qint32, which matches the Integer that the search
    // compares.
    TextEntryGuard::guard(edit, field, FieldLimits::number(0, std::numeric_limits<qint32>::max()), host().dialogs(),
                          [this](const QString& note) { setViewStatus(note); });
}

void LinkPage::buildGroupPages(QWidget* redPage, QWidget* bluePage)
{
    // Maps each box's object name to the box, so the order and group lists below can find boxes by
    // name.
    QHash<QString, QCheckBox*> boxes;
    const auto box = [&](QWidget* page, QHBoxLayout* row, const char* name, const char* caption) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), page);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        boxes.insert(b->objectName(), b);
        return b;
    };
    // The control and its label stay disabled until the owning box is ticked; the box's toggled
    // state then enables or disables both.
    const auto parameter = [&](QCheckBox* owner, QHBoxLayout* row, QWidget* control, QLabel* label) {
        if (label) {
            row->addWidget(label);
            label->setEnabled(false);
        }
        row->addWidget(control);
        control->setEnabled(false);
        connect(owner, &QCheckBox::toggled, control, &QWidget::setEnabled);
        if (label)
            connect(owner, &QCheckBox::toggled, label, &QWidget::setEnabled);
    };
    const auto label = [](QWidget* page, const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(name);
        return l;
    };

    auto* red = new QVBoxLayout(redPage);
    auto* redRow1 = new QHBoxLayout;
    auto* redRow2 = new QHBoxLayout;
    red->addLayout(redRow1);
    red->addLayout(redRow2);
    red->addStretch(1);
    for (auto [name, caption] : {std::pair{"ck_link_Sum", "和值"}, std::pair{"ck_link_OE", "奇偶"},
                                 std::pair{"ck_link_Prime", "质合"}, std::pair{"ck_link_FB", "分布"},
                                 std::pair{"ck_link_end", "尾数"}})
        box(redPage, redRow1, name, caption);
    QCheckBox* area = box(redPage, redRow1, "ck_link_Area", "区间");
    // Index 1 of numbers(2, 11) makes 3 areas the starting choice; the same index makes 3 the
    // starting divisor below.
    parameter(area, redRow1, numberList(redPage, QStringLiteral("CB_link_Area"), numbers(2, 11), 1),
              label(redPage, QStringLiteral("LB_link_area"), QStringLiteral("区数")));
    QCheckBox* div = box(redPage, redRow1, "ck_link_div", "余数");
    parameter(div, redRow1, numberList(redPage, QStringLiteral("CB_Link_div"), numbers(2, 11), 1),
              label(redPage, QStringLiteral("LB_link_div"), QStringLiteral("除数")));
    box(redPage, redRow1, "ck_link_FBT", "分布图");
    redRow1->addStretch(1);

    ck_link_Expression = box(redPage, redRow2, "ck_link_Expression", "表达式");
    CB_link_Expression = new QComboBox(redPage);
    CB_link_Expression->setObjectName(QStringLiteral("CB_link_Expression"));
    CB_link_Expression->setMinimumContentsLength(16);
    redRow2->addWidget(CB_link_Expression);
    CB_link_Expression->setEnabled(false);
    // Following the link opens the expression settings through the scheme windows, if there are
    // any.
    auto* Label28 = label(redPage, QStringLiteral("Label28"), QStringLiteral("<a href=\"#\">设置...</a>"));
    redRow2->addWidget(Label28);
    connect(Label28, &QLabel::linkActivated, this, &LinkPage::LB_Analysis_ExpressionSetClick);
    QCheckBox* list = box(redPage, redRow2, "ck_link_List", "号码组合");
    ED_Link_List = new QLineEdit(redPage);
    ED_Link_List->setObjectName(QStringLiteral("ED_Link_List"));
    ED_Link_List->setToolTip(ListHint);
    // A group of the reds: a paste of more keeps the values that fit and says so.
    TextEntryGuard::guard(ED_Link_List, LinkListField, FieldLimits::redList(), host().dialogs(),
                          [this](const QString& note) { setViewStatus(note); });
    parameter(list, redRow2, ED_Link_List, nullptr);
    redRow2->addStretch(1);

    auto* blue = new QVBoxLayout(bluePage);
    auto* blueRow = new QHBoxLayout;
    blue->addLayout(blueRow);
    blue->addStretch(1);
    box(bluePage, blueRow, "ck_link_OE_B", "奇偶");
    box(bluePage, blueRow, "ck_link_Prime_B", "质合");
    QCheckBox* areaB = box(bluePage, blueRow, "ck_link_Area_B", "区间");
    // Index 2 of numbers(2, 8) starts the blue area count at 4, and index 2 of numbers(2, 10)
    // starts the blue divisor at 4.
    parameter(areaB, blueRow, numberList(bluePage, QStringLiteral("CB_link_Area_B"), numbers(2, 8), 2),
              new QLabel(QStringLiteral("区数"), bluePage));
    QCheckBox* divB = box(bluePage, blueRow, "ck_link_div_B", "余数");
    parameter(divB, blueRow, numberList(bluePage, QStringLiteral("CB_Link_Div_B"), numbers(2, 10), 2),
              new QLabel(QStringLiteral("除数"), bluePage));
    blueRow->addStretch(1);

    // This fixed order is the one used to untick every group box before a new result replaces the
    // rows.
    for (const char* name : {"ck_link_Sum", "ck_link_OE", "ck_link_Prime", "ck_link_Area", "ck_link_div", "ck_link_FB",
                             "ck_link_div_B", "ck_link_Area_B", "ck_link_OE_B", "ck_link_Prime_B", "ck_link_end",
                             "ck_link_FBT", "ck_link_Expression", "ck_link_List"})
        m_groupBoxes.push_back(boxes.value(QString::fromLatin1(name)));
    // Each group's box is registered under its id. The expression group gets its own handler
    // because its run can stop and roll back, while every other group reruns through runGroup.
    for (const LinkageGroups::Group& g : LinkageGroups::Groups()) {
        QCheckBox* b = boxes.value(g.box);
        m_boxOf[std::size_t(g.id)] = b;
        if (g.id == LinkageGroups::Expression) {
            connect(b, &QCheckBox::toggled, this, &LinkPage::ck_link_ExpressionClick);
            continue;
        }
        connect(b, &QCheckBox::toggled, this, [this, id = g.id] { runGroup(id); });
        // A parameter combo reruns its group.
        if (auto* combo = findChild<QComboBox*>(g.parameter))
            connect(combo, &QComboBox::activated, this, [this, id = g.id] { runGroup(id); });
    }
    connect(ED_Link_List, &QLineEdit::returnPressed, this, &LinkPage::ck_link_ListClick);
    connect(CB_link_Expression, &QComboBox::activated, this, &LinkPage::CB_link_ExpressionChange);
}

void LinkPage::startUp()
{
    // The flag is kept so that buildContent can repeat this step if the controls are not made yet.
    m_startedUp = true;
    if (contentBuilt())
        PageCtrl_Link->setCurrentIndex(0);
}

// The grid is made on the first load and searched again on every load (an empty history included, which
// leaves the title row and an empty row).
void LinkPage::historyReloaded()
{
    // On the first load this makes the full set of base columns and runs an all-ALL search; on
    // later loads it cuts the grid back to the base columns, dropping the group columns, before
    // the search with the current choices.
    InitLinkGrid();
    CB_LinkBall1Click();
}

void LinkPage::fillExpressionLists(MainState::SchemeKind kind, int used)
{
    using namespace SchemeSelectors;
    if (kind != MainState::SchemeKind::Expressions)
        return;
    const QStringList& names = state().schemes().ExpressionNames;
    const QStringList& texts = state().schemes().Expressions;
    Quiet quiet;
    quiet.add(CB_link_Expression);
    quiet.add(cb_link);
    quiet.add(cb_link2);
    // Without any expression the list is emptied too, so that no deleted expression stays offered.
    refill(CB_link_Expression, names);
    // used counts from 1, so used 3 selects item 2.
    choose(CB_link_Expression, used - 1);
    // A condition keeps its expression by name, not by its place in the list; one whose name is gone is no
    // condition any more.
    for (int k = 0; k < 2; ++k) {
        QComboBox* box = k == 0 ? cb_link : cb_link2;
        const int chosen = box->currentIndex();
        // A fixed item keeps its index, and no choice at all falls back to item 0.
        int again = chosen >= 0 && chosen < LinkConditions::FixedItems ? chosen : 0;
        bool same = true;
        // Example: with F fixed items, choice F+1 was expression 1 of the old lists, and its old
        // text comes from m_conditionExpressions. If the same name is now at position 3, the
        // choice becomes F+3; same stays true only if the text is also unchanged.
        if (chosen >= LinkConditions::FixedItems) {
            const qsizetype was = chosen - LinkConditions::FixedItems;
            const QString text = was < m_conditionExpressions.size() ? m_conditionExpressions.at(was) : QString();
            const int item = expressionAgain(box->currentText(), text, names, texts);
            if (item >= 0)
                again = LinkConditions::FixedItems + item;
            else
                m_goneConditions << LinkConditions::goneExpressionText(box->itemText(0), box->currentText());
            same = item >= 0 && texts.at(item) == text;
        }
        // Every item past the fixed ones is an expression name, so the names are removed and
        // appended again in the new order.
        while (box->count() > LinkConditions::FixedItems)
            box->removeItem(box->count() - 1);
        box->addItems(names);
        box->setCurrentIndex(again);
        // The grid's search named the expression by its place then: it is found at its new place.
        Linkage::Condition& searched = m_lastSearch.query.conditions[std::size_t(k)];
        // The stored query is remapped only when the expression is the same one, so the report
        // keeps naming what was actually searched; a changed text sets m_conditionsChanged
        // instead, which reruns the search.
        if (same && searched.kind == chosen)
            searched.kind = again;
        m_conditionsChanged = m_conditionsChanged || !same;
    }
    // These texts are what the next reload compares its texts against.
    m_conditionExpressions = texts;
    // After the caller's own steps, as on the number-analysis tab: the manager reloads while it closes.
    QTimer::singleShot(0, this, [this] {
        followConditionChoices();
        followExpressionChoice();
    });
}

void LinkPage::followConditionChoices()
{
    // The flag is cleared in every case; when the grid was never made or no condition changed, the
    // notes about lost expressions are dropped too.
    if (!std::exchange(m_conditionsChanged, false) || !m_gridMade) {
        m_goneConditions.clear();
        return;
    }
    // The rows found with an expression the lists no longer show go before the search: one that runs out of its
    // time leaves none of them.
    for (QCheckBox* box : m_groupBoxes)
        box->setChecked(false);
    ESG_Link->setColCount(Linkage::BaseColumns);
    // With the search cleared, a report taken after a search that stops early reads no old
    // conditions.
    m_lastSearch = Linkage::Result{};
    showEmptyResult();
    CB_LinkBall1Click();
    // After the search, whose own texts would replace it.
    sayGoneConditions();
}

void LinkPage::sayGoneConditions()
{
    if (m_goneConditions.isEmpty())
        return;
    // A note the user has not acted on yet still holds: the new one joins it.
    QStringList said;
    if (!pageNote().isEmpty())
        said << pageNote();
    said << std::exchange(m_goneConditions, {});
    // Example: a waiting note "A" with new notes "B" and "C" becomes "A；B；C".
    setPageNote(said.join(QStringLiteral("；")));
}

void LinkPage::followExpressionChoice()
{
    if (!contentBuilt() || !ck_link_Expression->isChecked())
        return;
    // With no expression left, unticking the box hides the expression columns through its handler.
    if (CB_link_Expression->count() == 0) {
        ck_link_Expression->setChecked(false);
        return;
    }
    const int item = CB_link_Expression->currentIndex();
    const QStringList& expressions = state().schemes().Expressions;
    // When the same name and text are already shown, nothing is evaluated again.
    if (item >= 0 && item < expressions.size() && m_shownExpression &&
        *m_shownExpression == std::pair{CB_link_Expression->currentText(), expressions.at(item)})
        return;
    // The flag is reset because ck_link_ExpressionClick can return early without setting it.
    m_expressionStopped = false;
    ck_link_ExpressionClick();
    // The columns put back would show an expression the box no longer offers.
    if (m_expressionStopped)
        ck_link_Expression->setChecked(false);
}

// Returns the first list position whose name and text both match the columns shown, or -1 when
// nothing is shown or that expression is gone.
int LinkPage::shownExpressionItem() const
{
    if (!m_shownExpression)
        return -1;
    const UserSchemes& schemes = state().schemes();
    for (qsizetype k = 0; k < schemes.ExpressionNames.size() && k < schemes.Expressions.size(); ++k) {
        if (schemes.ExpressionNames.at(k) == m_shownExpression->first &&
            schemes.Expressions.at(k) == m_shownExpression->second)
            return int(k);
    }
    return -1;
}

void LinkPage::InitLinkGrid()
{
    ensureBuilt();
    // After the first call, only the group columns are removed; the selectors keep their choices.
    if (m_gridMade) {
        ESG_Link->setColCount(Linkage::BaseColumns);
        return;
    }
    m_gridMade = true;
    // Every selector goes back to its first item, and therefore to ALL, without reaching its
    // handler, so no search runs before the columns exist.
    SchemeSelectors::Quiet quiet;
    for (QComboBox* box : CB_LinkBall)
        quiet.add(box);
    for (QComboBox* box : {CB_LinkBlue, cb_link, cb_linkO, cb_link2, cb_linkO2}) {
        quiet.add(box);
        box->setCurrentIndex(0);
    }
    for (QComboBox* box : CB_LinkBall)
        box->setCurrentIndex(0);
    {
        // Blocked because toggled is connected to the search.
        const QSignalBlocker blocker(ck_NoPosition);
        ck_NoPosition->setChecked(false);
    }
    ed_link->clear();
    ed_link2->clear();
    host().setStatusText(CreatingGridText);
    host().repaintStatus();
    const QStringList titles = Linkage::BaseTitles();
    ESG_Link->setColCount(Linkage::BaseColumns);
    // The first 8 columns already exist from buildContent; only the later ones are styled here,
    // for example column 8 at width 55 in button face.
    for (int c = 8; c < Linkage::BaseColumns; ++c) {
        ESG_Link->setTitle(c, titles.at(c));
        ESG_Link->setColumnWidth(c, baseColumn(c).width);
        ESG_Link->setColumnColor(c, toQColor(baseColumn(c).color));
        ESG_Link->setColumnAlignment(c, Qt::AlignCenter);
    }
    host().setStatusText(QString());
    // The zero indices are ALL for every red and for blue, searched by position.
    RunLinkageSearch(0, 0, 0, 0, 0, 0, 0, true);
}

void LinkPage::CB_LinkBall1Click()
{
    ensureBuilt();
    // The search runs first: one that runs out of its time leaves the grid and its column groups as they were.
    const std::optional<Linkage::Result> found =
        search(CB_LinkBall[0]->currentIndex(), CB_LinkBall[1]->currentIndex(), CB_LinkBall[2]->currentIndex(),
               CB_LinkBall[3]->currentIndex(), CB_LinkBall[4]->currentIndex(), CB_LinkBall[5]->currentIndex(),
               CB_LinkBlue->currentIndex(), !ck_NoPosition->isChecked());
    if (!found)
        return;
    // Unticking hides each group through its handler, before the column cut below removes the
    // groups.
    for (QCheckBox* box : m_groupBoxes)
        box->setChecked(false);
    // Before the first load the grid has only its 8 starting columns.
    ESG_Link->setColCount(m_gridMade ? Linkage::BaseColumns : 8);
    showSearch(*found);
}

// Keeps the title row and one blank row across every column present, group columns included.
void LinkPage::showEmptyResult()
{
    ESG_Link->beginUpdate();
    ESG_Link->setRowCount(2);
    for (int c = 0; c < ESG_Link->colCount(); ++c)
        ESG_Link->setCells(c, 1, QString());
    ESG_Link->endUpdate();
}

void LinkPage::RunLinkageSearch(int Red1, int Red2, int Red3, int Red4, int Red5, int Red6, int Blue, bool ByPosition)
{
    ensureBuilt();
    if (const std::optional<Linkage::Result> found = search(Red1, Red2, Red3, Red4, Red5, Red6, Blue, ByPosition))
        showSearch(*found);
}

std::optional<Linkage::Result> LinkPage::search(int Red1, int Red2, int Red3, int Red4, int Red5, int Red6, int Blue,
                                                bool ByPosition)
{
    Linkage::Query query;
    query.reds = {Red1, Red2, Red3, Red4, Red5, Red6};
    query.blue = Blue;
    query.byPosition = ByPosition;
    // A condition is passed as its list index, its operator index and its value text, exactly as
    // the boxes hold them.
    query.conditions = {Linkage::Condition{cb_link->currentIndex(), cb_linkO->currentIndex(), ed_link->text()},
                        Linkage::Condition{cb_link2->currentIndex(), cb_linkO2->currentIndex(), ed_link2->text()}};
    query.kindTexts = {cb_link->currentText(), cb_link2->currentText()};
    // The window's messages run between the evaluations of an expression condition: the draws searched stay
    // alive through a reload meanwhile, which searches afresh itself.
    const std::shared_ptr<const DrawHistoryData> history = state().historySnapshot();
    const QStringList expressions = state().schemes().Expressions;
    EvaluationBudget budget = windowEvaluationBudget();
    Linkage::Result found = Linkage::Search(*history, query, expressions, Linkage::compiledEvaluators(), &budget);
    // A different snapshot means a reload replaced the history during the search; that reload runs
    // its own search, so this result is dropped.
    if (history != state().historySnapshot())
        return std::nullopt;
    // Only a search that ran out of time is stopped here; other errors come back in the result and
    // are reported by showSearch.
    if (found.timedOut) {
        host().dialogs().message(host().ownerWindow(), Notice, found.error, DialogService::Icon::Warning);
        return std::nullopt;
    }
    return found;
}

void LinkPage::showSearch(const Linkage::Result& found)
{
    // The result is kept even when it failed, so the report reads the conditions that were tried.
    m_lastSearch = found;
    showEmptyResult();
    if (m_lastSearch.failed()) {
        host().dialogs().message(host().ownerWindow(), Notice, m_lastSearch.error, DialogService::Icon::Warning);
        // failedCondition 0 or 1 names the condition whose value edit takes the focus.
        if (m_lastSearch.failedCondition >= 0)
            (m_lastSearch.failedCondition == 0 ? ed_link : ed_link2)->setFocus();
        return;
    }
    if (m_lastSearch.matches.empty())
        return;
    const std::vector<QStringList> rows = Linkage::Rows(state().history(), m_lastSearch.matches);
    // Only the base columns are written, and never more than the grid has: 8 before the first
    // load.
    const int columns = std::min(ESG_Link->colCount(), int(Linkage::BaseColumns));
    ESG_Link->beginUpdate();
    ESG_Link->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < columns; ++c)
            ESG_Link->setCells(c, r + 1, rows[std::size_t(r)].at(c));
    }
    ESG_Link->endUpdate();
    // The last listed row becomes the current one.
    ESG_Link->setCurrentRow(ESG_Link->rowCount() - 1);
}

int LinkPage::parameterOf(LinkageGroups::Id id) const
{
    const auto* combo = findChild<QComboBox*>(LinkageGroups::group(id).parameter);
    // The combo text is read as a number, so "3" gives 3; a group without a parameter combo gets
    // 0.
    return combo ? combo->currentText().toInt() : 0;
}

// Reads the grid's own cells from row 1 down, so a result with no matches still yields one row of
// empty cells from the blank row.
std::vector<QStringList> LinkPage::baseRows() const
{
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(std::max(ESG_Link->rowCount() - 1, 0)));
    for (int r = 1; r < ESG_Link->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < Linkage::BaseColumns; ++c)
            cells << ESG_Link->cells(c, r);
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::vector<std::optional<LinkageGroups::NextDraw>> LinkPage::listedRows() const
{
    std::vector<std::optional<LinkageGroups::NextDraw>> rows;
    for (const QStringList& cells : baseRows())
        rows.push_back(LinkageGroups::nextDrawOf(cells));
    return rows;
}

int LinkPage::appendGroup(const LinkageGroups::Group& group, const std::vector<LinkageGroups::Column>& columns)
{
    ESG_Link->beginUpdate();
    // columns must not be empty, since the group takes its title from the first column; the
    // returned index is the group's first column.
    const int first = ESG_Link->addColumnGroup(columns.front().title, int(columns.size()));
    for (int k = 0; k < int(columns.size()); ++k) {
        const int col = first + k;
        ESG_Link->setTitle(col, columns[std::size_t(k)].title);
        ESG_Link->setColumnWidth(col, columns[std::size_t(k)].width);
        ESG_Link->setColumnMostWidth(col, columns[std::size_t(k)].mostWidth);
        ESG_Link->setColumnAlignment(col, Qt::AlignCenter);
        if (group.id == LinkageGroups::Chart) {
            // Numbers 12 to 22 in colour A, the others in B; grey figures.
            const int n = k + 1;
            ESG_Link->setColumnColor(col, toQColor(n >= 12 && n <= 22 ? LinkageGroups::ColourA : LinkageGroups::ColourB));
            ESG_Link->setColumnFontColor(col, toQColor(clGray));
        } else {
            // The colour depends on the column's grid index, not on its place in the group.
            ESG_Link->setColumnColor(col, toQColor(LinkageGroups::columnColour(group, col)));
        }
    }
    ESG_Link->endUpdate();
    return first;
}

// Every row computed and written in one update of the grid.
void LinkPage::fillGroup(LinkageGroups::Id id, int first, int parameter)
{
    using namespace LinkageGroups;
    const std::vector<std::optional<NextDraw>> rows = listedRows();
    std::vector<int> list;
    if (id == List) {
        // Only numbers from 1 to 33 are parsed into the list that the List group marks against.
        const MyStrToInt parsed = ParseNumberList(ED_Link_List->text(), 1, 33);
        list.assign(parsed.Items.begin(), parsed.Items.end());
    }
    // When a row gives fewer cells than the group has columns, the rest are written with an empty
    // default Cell.
    const int count = ESG_Link->columnGroupSize(first);
    const Cell none;
    ESG_Link->beginUpdate();
    visitGroupCells(id, rows, parameter, list, [&](std::size_t r, const std::vector<Cell>& cells) {
        const int row = int(r) + 1;
        for (int k = 0; k < count; ++k) {
            const int col = first + k;
            const Cell& cell = k < int(cells.size()) ? cells[std::size_t(k)] : none;
            ESG_Link->setCells(col, row, cell.text);
            // The old colour and font are cleared first, so a refill keeps no mark from an earlier
            // parameter.
            ESG_Link->resetCellLook(col, row);
            // A negative background means the cell keeps the column's colour.
            if (cell.background >= 0)
                ESG_Link->setCellColor(col, row, toQColor(cell.background));
            if (cell.marked)
                ESG_Link->setCellFont(col, row, toQColor(clYellow), true);
        }
    });
    ESG_Link->endUpdate();
}

void LinkPage::runGroup(LinkageGroups::Id id)
{
    using namespace LinkageGroups;
    ensureBuilt();
    const Group& g = group(id);
    int first = ESG_Link->findColumnGroup(g.keyTitle);
    // A match among the base columns is not a group column, so it counts as no group found.
    if (first < Linkage::BaseColumns)
        first = -1;
    if (!m_boxOf[std::size_t(id)]->isChecked()) {
        if (first >= 0)
            ESG_Link->setColumnGroupVisible(first, false);
        return;
    }
    // An empty number list creates no columns; the focus goes to the list and the status line
    // explains what to enter.
    if (id == List && ParseNumberList(ED_Link_List->text(), 1, 33).Count == 0) {
        ED_Link_List->setFocus();
        host().setStatusText(ListEmptyText);
        return;
    }
    const int parameter = parameterOf(id);
    const bool created = first < 0;
    if (created) {
        if (!g.creatingText.isEmpty()) {
            host().setStatusText(g.creatingText);
            host().repaintStatus();
        }
        first = appendGroup(g, columns(id));
    } else {
        ESG_Link->setColumnGroupVisible(first, true);
        ESG_Link->setCurrentCol(first);
    }
    // For a tallied group, count columns from tally->first are shown for the first visible of them
    // and hidden for the rest: count 10 with visible 3 shows 3 columns and hides 7.
    if (const std::optional<Tally> tally = tallyOf(id, parameter)) {
        for (int k = 0; k < tally->count; ++k)
            ESG_Link->setColumnVisible(first + tally->first + k, k < tally->visible);
    }
    // An existing group with no refill keeps its cells, and only its visibility changes.
    if (!created && !g.refill)
        return;
    fillGroup(id, first, parameter);
    host().setStatusText(g.closingText);
    ESG_Link->setCurrentRow(ESG_Link->rowCount() - 1);
    if (created)
        ESG_Link->setCurrentCol(id == Chart ? first : first + ESG_Link->columnGroupSize(first) - 1);
}

void LinkPage::ck_link_ExpressionClick()
{
    ensureBuilt();
    if (!ck_link_Expression->isChecked()) {
        CB_link_Expression->setEnabled(false);
        const int first = ESG_Link->findColumnGroupContaining(ExpressionKey);
        if (first >= Linkage::BaseColumns)
            ESG_Link->setColumnGroupVisible(first, false);
        return;
    }
    // Unticking the box here re-enters this method through toggled, which disables the list and
    // hides any expression columns.
    if (CB_link_Expression->count() == 0) {
        host().dialogs().message(host().ownerWindow(), Notice, NoExpressionMessage, DialogService::Icon::Warning);
        LB_Analysis_ExpressionSetClick();
        ck_link_Expression->setChecked(false);
        return;
    }
    // The first expression is chosen silently and written as the stored choice, so that the index
    // below is valid.
    if (CB_link_Expression->currentIndex() < 0) {
        const QSignalBlocker blocker(CB_link_Expression);
        CB_link_Expression->setCurrentIndex(0);
        reportWriteFailure(writeExpressionChoice(state(), 0));
    }
    // What evaluations that run out of their time put back: the columns shown before belong to a ticked box.
    int first = ESG_Link->findColumnGroupContaining(ExpressionKey);
    const int foundBefore = first >= Linkage::BaseColumns ? first : -1;
    const int columnsBefore = ESG_Link->colCount();
    QStringList titlesBefore;
    for (int k = 0; foundBefore >= 0 && k < ESG_Link->columnGroupSize(foundBefore); ++k)
        titlesBefore << ESG_Link->title(foundBefore + k);
    const bool shownBefore = foundBefore >= 0 && ESG_Link->columnVisible(foundBefore);
    const bool enabledBefore = CB_link_Expression->isEnabled();
    const QString hintBefore = CB_link_Expression->toolTip();
    const QString statusBefore = host().statusText();

    CB_link_Expression->setEnabled(true);
    const int item = CB_link_Expression->currentIndex();
    const QStringList expressions = state().schemes().Expressions;
    // A choice beyond the loaded texts evaluates an empty expression text.
    const QString expression = item < expressions.size() ? expressions.at(item) : QString();
    const QString name = CB_link_Expression->currentText();
    CB_link_Expression->setToolTip(expression);

    using namespace LinkageGroups;
    host().setStatusText(QStringLiteral("初始化表头..."));
    const std::vector<Column> titles = columns(Expression, name);
    // An existing group is renamed for the chosen expression rather than made again.
    if (first >= Linkage::BaseColumns) {
        host().setStatusText(QStringLiteral("正在更新表达式分析所需要的新列……"));
        for (int k = 0; k < int(titles.size()); ++k)
            ESG_Link->setTitle(first + k, titles[std::size_t(k)].title);
        ESG_Link->setColumnGroupVisible(first, true);
    } else {
        host().setStatusText(QStringLiteral("正在创建表达式分析所需要的新列……"));
        first = appendGroup(group(Expression), titles);
    }
    host().setStatusText(QStringLiteral("『") + name + QStringLiteral("』分析中……"));
    host().repaintStatus();
    const std::unique_ptr<ExpressionGroupEvaluator> evaluator = MakeCompiledGroupEvaluator();
    // The rows are made before any is written, as the window's messages run between evaluations: a reload
    // meanwhile rebuilds the grid and keeps the draws alive until the rows are made.
    const std::shared_ptr<const DrawHistoryData> history = state().historySnapshot();
    const std::vector<std::optional<NextDraw>> listed = listedRows();
    std::vector<std::array<QString, 3>> rows(listed.size());
    EvaluationBudget budget = windowEvaluationBudget();
    const ExpressionRun run = visitExpressionCells(
        *history, listed, expression, *evaluator,
        [&rows](std::size_t r, const std::array<QString, 3>& texts) { rows[r] = texts; }, &budget);
    // A reload during the evaluation has rebuilt the grid, so these rows are not written.
    if (history != state().historySnapshot())
        return;
    m_expressionStopped = run != ExpressionRun::Finished;
    if (m_expressionStopped) {
        // Columns this call appended are removed by restoring the old column count; an existing
        // group gets its old titles and visibility back.
        if (foundBefore < 0) {
            ESG_Link->setColCount(columnsBefore);
        } else {
            for (int k = 0; k < int(titlesBefore.size()); ++k)
                ESG_Link->setTitle(foundBefore + k, titlesBefore.at(k));
            ESG_Link->setColumnGroupVisible(foundBefore, shownBefore);
        }
        {
            const QSignalBlocker blocker(ck_link_Expression);
            // Set without a signal, so the box matches the restored columns without running this
            // method again.
            ck_link_Expression->setChecked(shownBefore);
        }
        CB_link_Expression->setEnabled(enabledBefore);
        CB_link_Expression->setToolTip(hintBefore);
        host().setStatusText(statusBefore);
        host().dialogs().message(host().ownerWindow(), Notice,
                                 run == ExpressionRun::Refused ? Linkage::ExpressionFailedMessage
                                                               : ExpressionAnalysisTimedOutMessage,
                                 DialogService::Icon::Warning);
        return;
    }
    // Recorded only after a finished run, and compared by name and text in followExpressionChoice
    // and shownExpressionItem.
    m_shownExpression.emplace(name, expression);
    ESG_Link->beginUpdate();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int k = 0; k < 3; ++k)
            ESG_Link->setCells(first + k, int(r) + 1, rows[r][std::size_t(k)]);
    }
    ESG_Link->endUpdate();
    host().setStatusText(group(Expression).closingText);
    ESG_Link->setCurrentCell(first, ESG_Link->rowCount() - 1);
}

void LinkPage::CB_link_ExpressionChange()
{
    // The choice is written before the run, so it is kept even if the evaluation stops.
    reportWriteFailure(writeExpressionChoice(state(), CB_link_Expression->currentIndex()));
    m_expressionStopped = false;
    ck_link_ExpressionClick();
    // Columns that stopped show the expression they were made with: the list goes back to it.
    const int shown = shownExpressionItem();
    // If the run stopped and the expression whose columns are shown is still in the list, the list
    // goes back to it silently, and that choice is written again.
    if (m_expressionStopped && shown >= 0 && shown < CB_link_Expression->count()) {
        {
            const QSignalBlocker blocker(CB_link_Expression);
            CB_link_Expression->setCurrentIndex(shown);
        }
        reportWriteFailure(writeExpressionChoice(state(), shown));
    }
}

void LinkPage::reportWriteFailure(const QString& problem)
{
    // An empty text means the choice was written, so no message is shown.
    if (!problem.isEmpty()) {
        host().dialogs().message(host().ownerWindow(), Tavrin::ProductName, problem, DialogService::Icon::Warning);
    }
}

void LinkPage::LB_Analysis_ExpressionSetClick()
{
    // Without scheme windows, nothing opens.
    if (m_schemeWindows != nullptr)
        m_schemeWindows->LB_Analysis_ExpressionSetClick();
}

// The report reads the listed rows as the grid shows them and the conditions the search ran with.
void LinkPage::LB_LinkReportClick()
{
    ensureBuilt();
    const LinkageReport::Page page = LinkageReport::build(m_lastSearch.query, baseRows());
    // A refusal goes only to the status line; no report window opens.
    if (page.refused()) {
        setViewStatus(page.refusal);
        return;
    }
    if (m_reportWindows != nullptr)
        m_reportWindows->showReport(LinkageReport::WindowCaption, page.html);
}

void LinkPage::ESG_LinkKeyDown(QKeyEvent* event)
{
    // The first callback copies the grid's selection, the second exports the whole grid.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Link); },
        [this] { exportGrid(*ESG_Link, ExportMembers::link(), exportHostOf(host())); });
}

void LinkPage::ESG_LinkDblClick()
{
    // The column under the double click is handed to the series detail with this page's member.
    handOverGridColumn(*ESG_Link, HandOverMember::Link, host(), m_seriesDetail);
}

void LinkPage::ESG_LinkMouseEnter()
{
    showHint(LinkHint);
}

void LinkPage::ESG_LinkMouseLeave()
{
    endHint();
}
