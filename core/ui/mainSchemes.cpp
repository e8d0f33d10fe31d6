#include "core/ui/mainSchemes.h"

#include "core/Constants.h"
#include "core/linkConditions.h"
#include "core/schemeLoading.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/DialogService.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <vector>

// Loading of the user schemes into Schemes and the scheme selectors of the tabs.

namespace {

const QString NotSetNotice = QStringLiteral("(请先设置)");

const QString AnalysisComArea = QStringLiteral("CB_Analysis_ComArea");
const QString AnalysisSelfHLT = QStringLiteral("CB_Analysis_SelfHLT");
const QString AnalysisExpression = QStringLiteral("CB_Analysis_Expression");
const QString FilterExpression = QStringLiteral("CB_Filter_Expression");
const QString LinkExpression = QStringLiteral("CB_link_Expression");
const QString LinkCondition1 = QStringLiteral("cb_link");
const QString LinkCondition2 = QStringLiteral("cb_link2");
const QString RedOrderScheme = QStringLiteral("CB_redfb_Selfarea");
const QString NoComAreaNotice = QStringLiteral("LB_Filter_NoComArea");
const QString NoHLTNotice = QStringLiteral("LB_Filter_NoHLT");
const QString EmptyRowScheme = QStringLiteral("CB_Filter_HLT_emptyH");
const QString EmptyColumnScheme = QStringLiteral("CB_Filter_HLT_emptyL");

QString comAreaName(int k)
{
    return QStringLiteral("CB_Filter_ComArea%1_Name").arg(k);
}

QString comAreaZone(int k)
{
    return QStringLiteral("CB_Filter_ComArea%1_Area").arg(k);
}

QString hltName(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_Name").arg(k);
}

QString hltRow(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_H").arg(k);
}

QString hltColumn(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_L").arg(k);
}

QComboBox* combo(const TMainFrm& frm, const QString& name)
{
    return frm.findChild<QComboBox*>(name);
}

// Code that fills or chooses in a list runs no change handler, whatever signal a handler is bound to.
class Quiet
{
public:
    void add(QComboBox* box)
    {
        if (box)
            m_blockers.emplace_back(box);
    }

private:
    std::vector<QSignalBlocker> m_blockers;
};

// An index outside the list chooses nothing.
void choose(QComboBox* box, int index)
{
    if (box)
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// New items, none of them chosen (a Qt list would choose its first item by itself).
void refill(QComboBox* box, const QStringList& items)
{
    if (!box)
        return;
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
}

QString currentText(const QComboBox* box)
{
    return box ? box->currentText() : QString();
}

int currentIndex(const QComboBox* box)
{
    return box ? box->currentIndex() : -1;
}

// In the status line; during start-up also in a message, as the start's own status texts replace it.
void notice(TMainFrm& frm, const QString& text)
{
    frm.setStatusText(text);
    if (frm.isCreating())
        frm.dialogs().message(nullptr, Tavrin::ProductName, text, DialogService::Icon::Warning, DialogService::Ok);
}

void report(TMainFrm& frm, const SchemeLoading::LoadOutcome& outcome)
{
    if (!outcome.storeProblem.isEmpty())
        notice(frm, outcome.storeProblem);
    if (!outcome.schemeProblem.isEmpty())
        notice(frm, outcome.schemeProblem);
    if (!outcome.writeProblem.isEmpty()) {
        frm.setStatusText(outcome.writeProblem);
        frm.dialogs().message(&frm, Tavrin::ProductName, outcome.writeProblem, DialogService::Icon::Warning,
                              DialogService::Ok);
    }
}

// Position of the last scheme bearing exactly that name, 0 when none does.
template <typename Scheme> int schemeNamed(const std::vector<Scheme>& schemes, const QString& name)
{
    for (size_t i = schemes.size(); i-- > 1;) {
        if (schemes[i].Name == name)
            return int(i);
    }
    return 0;
}

template <typename Scheme> QStringList schemeNames(const std::vector<Scheme>& schemes)
{
    QStringList names;
    for (size_t i = 1; i < schemes.size(); ++i)
        names << schemes[i].Name;
    return names;
}

// ---- creation of the selectors that no page builder made ----

// The first of the inner panels that exists on the page, else the page itself; nullptr without the page.
QWidget* hostOf(TMainFrm& frm, const QString& page, const QStringList& inner = {})
{
    QWidget* host = frm.findChild<QWidget*>(page);
    if (!host)
        return nullptr;
    for (const QString& name : inner) {
        if (auto* panel = host->findChild<QWidget*>(name))
            return panel;
    }
    return host;
}

// Puts a row of new controls on the page: below what its layout holds (before a closing stretch), or at
// the top; a page without a layout gets one.
void placeRow(QWidget* host, const QList<QWidget*>& widgets, bool atTop = false)
{
    if (widgets.isEmpty() || !host)
        return;
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(host->layout())) {
        grid->addLayout(row, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
        return;
    }
    auto* box = qobject_cast<QBoxLayout*>(host->layout());
    if (!box) {
        if (host->layout()) {
            host->layout()->addItem(row);
            return;
        }
        box = new QVBoxLayout(host);
        box->addStretch();
    }
    if (atTop)
        box->insertLayout(0, row);
    else if (box->count() > 0 && box->itemAt(box->count() - 1)->spacerItem())
        box->insertLayout(box->count() - 1, row);
    else
        box->addLayout(row);
}

class SelectorMaker
{
public:
    SelectorMaker(TMainFrm& frm, QWidget* host) : m_frm(frm), m_host(host ? host : &frm), m_hidden(!host) {}

    // A drop-down list without typing, made only when no control bears the name yet.
    QComboBox* list(const QString& name, bool enabled, const QString& hint = QString())
    {
        if (QComboBox* existing = combo(m_frm, name))
            return existing;
        auto* box = new QComboBox(m_host);
        box->setObjectName(name);
        box->setEditable(false);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
        box->setEnabled(enabled);
        if (!hint.isEmpty())
            box->setToolTip(hint);
        made(box);
        return box;
    }

    void notice(const QString& name)
    {
        if (m_frm.findChild<QLabel*>(name))
            return;
        auto* label = new QLabel(NotSetNotice, m_host);
        label->setObjectName(name);
        made(label);
    }

    // Puts what was made since the last call into one row of the page.
    void endRow(bool atTop = false)
    {
        if (!m_hidden)
            placeRow(m_host, m_row, atTop);
        m_row.clear();
    }

private:
    void made(QWidget* w)
    {
        // Without its page the control still exists for the loaders, out of sight.
        if (m_hidden)
            w->hide();
        m_row << w;
    }

    TMainFrm& m_frm;
    QWidget* m_host;
    bool m_hidden;
    QList<QWidget*> m_row;
};

} // namespace

void createSchemeSelectors(TMainFrm& frm)
{
    // Page 高级 of the number analysis; each list is enabled by its own analysis switch.
    SelectorMaker analysis(frm, hostOf(frm, QStringLiteral("TabS_Analysis2")));
    analysis.list(AnalysisComArea, false, QStringLiteral("选择定义好的区间方案进行分析"));
    analysis.list(AnalysisSelfHLT, false, QStringLiteral("选择定义好的行列图方案进行分析"));
    analysis.list(AnalysisExpression, false, QStringLiteral("选择定义好的表达式进行分析"));
    analysis.endRow();

    // Filter tab 增强过滤: the lists are enabled by their condition switches.
    SelectorMaker enhanced(frm, hostOf(frm, QStringLiteral("TabS_Filter7"), {QStringLiteral("PN_Add")}));
    enhanced.notice(NoComAreaNotice);
    enhanced.endRow();
    for (int k = 1; k <= 3; ++k) {
        enhanced.list(comAreaName(k), false);
        enhanced.list(comAreaZone(k), false);
        enhanced.endRow();
    }
    enhanced.notice(NoHLTNotice);
    enhanced.endRow();
    for (int k = 1; k <= 3; ++k) {
        enhanced.list(hltName(k), false);
        enhanced.list(hltRow(k), false);
        enhanced.list(hltColumn(k), false);
        enhanced.endRow();
    }
    enhanced.list(EmptyRowScheme, false);
    enhanced.list(EmptyColumnScheme, false);
    enhanced.endRow();

    // Filter tab 自定义一: the expression condition's list.
    SelectorMaker expression(frm, hostOf(frm, QStringLiteral("TabS_Filter5"),
                                         {QStringLiteral("PN_Filter_Expression"), QStringLiteral("PN_7")}));
    expression.list(FilterExpression, false);
    expression.endRow();

    // Linkage tab: the two condition kinds with their fixed items, and the expression of the columns.
    SelectorMaker link(frm, hostOf(frm, QStringLiteral("TabS_Main7")));
    for (const auto& [name, title] : {std::pair{LinkCondition1, LinkConditions::FirstTitle},
                                      std::pair{LinkCondition2, LinkConditions::SecondTitle}}) {
        QComboBox* box = link.list(name, true);
        if (box->count() < LinkConditions::FixedItems) {
            const QSignalBlocker quiet(box);
            box->clear();
            box->addItems(LinkConditions::fixedItems(title));
            box->setCurrentIndex(0);
        }
    }
    link.endRow(true);

    // Page 红球 below the grid: the expression of the expression columns, enabled by its group's switch.
    SelectorMaker linkGroups(frm, hostOf(frm, QStringLiteral("TabS_Main7"), {QStringLiteral("TabS_Link1")}));
    linkGroups.list(LinkExpression, false);
    linkGroups.endRow();
}

void fillMatrixConditionLists(TMainFrm& frm, int k)
{
    QComboBox* rows = combo(frm, hltRow(k));
    QComboBox* columns = combo(frm, hltColumn(k));
    QStringList rowItems{QStringLiteral("--")};
    QStringList columnItems{QStringLiteral("--")};
    Quiet quiet;
    quiet.add(rows);
    quiet.add(columns);
    const QString name = currentText(combo(frm, hltName(k)));
    const auto& schemes = frm.Schemes.MatrixSchemes;
    for (size_t i = 1; i < schemes.size(); ++i) {
        if (schemes[i].Name != name)
            continue;
        for (int c = 1; c <= schemes[i].ColCount; ++c)
            columnItems << QString::number(c);
        for (int r = 1; r <= schemes[i].RowCount; ++r)
            rowItems << QString::number(r);
    }
    refill(rows, rowItems);
    refill(columns, columnItems);
    choose(rows, 1);
    choose(columns, 0);
}

void TMainFrm::LoadExpressions()
{
    const SchemeLoading::LoadOutcome outcome =
        SchemeLoading::LoadExpressions(AppDir, AppDir + MainTexts::SettingsFile, Schemes);
    report(*this, outcome);

    const QStringList& names = Schemes.ExpressionNames;
    QComboBox* lists[] = {combo(*this, AnalysisExpression), combo(*this, FilterExpression),
                          combo(*this, LinkExpression)};
    QComboBox* conditions[] = {combo(*this, LinkCondition1), combo(*this, LinkCondition2)};
    Quiet quiet;
    for (QComboBox* box : lists)
        quiet.add(box);
    for (QComboBox* box : conditions)
        quiet.add(box);

    // Without any expression the lists are emptied too, so that no deleted expression stays offered.
    for (QComboBox* box : lists) {
        refill(box, names);
        choose(box, outcome.used - 1);
    }
    for (QComboBox* box : conditions) {
        if (!box)
            continue;
        const int chosen = box->currentIndex();
        while (box->count() > LinkConditions::FixedItems)
            box->removeItem(box->count() - 1);
        box->addItems(names);
        box->setCurrentIndex(chosen >= 0 && chosen < box->count() ? chosen : 0);
    }
}

void TMainFrm::LoadMatrixSchemes()
{
    const SchemeLoading::LoadOutcome outcome = SchemeLoading::LoadMatrixSchemes(AppDir, Schemes);
    report(*this, outcome);

    if (auto* notice = findChild<QLabel*>(NoHLTNotice))
        notice->setVisible(!outcome.found);

    const QStringList names = schemeNames(Schemes.MatrixSchemes);
    QComboBox* analysis = combo(*this, AnalysisSelfHLT);
    QComboBox* emptyRows = combo(*this, EmptyRowScheme);
    QComboBox* emptyColumns = combo(*this, EmptyColumnScheme);
    Quiet quiet;
    quiet.add(analysis);
    quiet.add(emptyRows);
    quiet.add(emptyColumns);
    for (int k = 1; k <= 3; ++k) {
        quiet.add(combo(*this, hltName(k)));
        quiet.add(combo(*this, hltRow(k)));
        quiet.add(combo(*this, hltColumn(k)));
    }

    refill(analysis, names);
    choose(analysis, outcome.used < 1 ? 0 : outcome.used - 1);

    QString nameText[4];
    int rowChoice[4] = {-1, -1, -1, -1};
    int columnChoice[4] = {-1, -1, -1, -1};
    for (int k = 1; k <= 3; ++k) {
        nameText[k] = currentText(combo(*this, hltName(k)));
        rowChoice[k] = currentIndex(combo(*this, hltRow(k)));
        columnChoice[k] = currentIndex(combo(*this, hltColumn(k)));
        refill(combo(*this, hltName(k)), names);
    }
    // Every scheme of that name is taken in turn, so with a name given twice the last one stays chosen.
    for (size_t i = 1; i < Schemes.MatrixSchemes.size(); ++i) {
        for (int k = 1; k <= 3; ++k) {
            if (Schemes.MatrixSchemes[i].Name != nameText[k])
                continue;
            choose(combo(*this, hltName(k)), int(i) - 1);
            fillMatrixConditionLists(*this, k);
            choose(combo(*this, hltRow(k)), rowChoice[k]);
            choose(combo(*this, hltColumn(k)), columnChoice[k]);
        }
    }

    // The empty-row and empty-column lists are filled when their switches are ticked; once filled they
    // follow the reload, so that their position always points at the scheme they show.
    for (QComboBox* box : {emptyRows, emptyColumns}) {
        if (!box || box->count() == 0)
            continue;
        const QString text = box->currentText();
        refill(box, names);
        choose(box, schemeNamed(Schemes.MatrixSchemes, text) - 1);
    }
}

void TMainFrm::LoadAreaSchemes()
{
    const SchemeLoading::LoadOutcome outcome = SchemeLoading::LoadAreaSchemes(AppDir, Schemes);
    report(*this, outcome);

    if (auto* notice = findChild<QLabel*>(NoComAreaNotice))
        notice->setVisible(!outcome.found);

    const QStringList names = schemeNames(Schemes.AreaSchemes);
    QComboBox* analysis = combo(*this, AnalysisComArea);
    QComboBox* redOrder = combo(*this, RedOrderScheme);
    Quiet quiet;
    quiet.add(analysis);
    quiet.add(redOrder);
    for (int k = 1; k <= 3; ++k) {
        quiet.add(combo(*this, comAreaName(k)));
        quiet.add(combo(*this, comAreaZone(k)));
    }

    refill(analysis, names);
    choose(analysis, outcome.used < 0 ? 0 : outcome.used - 1);

    QString nameText[4];
    QString zoneText[4];
    for (int k = 1; k <= 3; ++k) {
        nameText[k] = currentText(combo(*this, comAreaName(k)));
        zoneText[k] = currentText(combo(*this, comAreaZone(k)));
        refill(combo(*this, comAreaName(k)), names);
        refill(combo(*this, comAreaZone(k)), {});
    }
    refill(redOrder, names);
    if (redOrder && RedAreaScheme < redOrder->count() && !redOrder->isHidden())
        choose(redOrder, RedAreaScheme);

    // As for the filter tab's own choice of a scheme: every scheme of that name adds its zones, and with a
    // name given twice the last one stays chosen.
    for (size_t i = 1; i < Schemes.AreaSchemes.size(); ++i) {
        const ComAreaFilter& scheme = Schemes.AreaSchemes[i];
        for (int k = 1; k <= 3; ++k) {
            QComboBox* zoneBox = combo(*this, comAreaZone(k));
            if (scheme.Name != nameText[k] || !zoneBox)
                continue;
            choose(combo(*this, comAreaName(k)), int(i) - 1);
            for (int z = 0; z < scheme.aCount; ++z)
                zoneBox->addItem(scheme.aName[size_t(z)]);
            zoneBox->setCurrentIndex(-1);
            if (!zoneText[k].trimmed().isEmpty())
                choose(zoneBox, zoneBox->findText(zoneText[k], Qt::MatchFixedString));
        }
    }
}
