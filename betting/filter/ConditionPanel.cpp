/*
 * Implements the filter-tab switch logic on one shared ConditionState, using the switch table from
 * conditionTable() and the schemes in UserSchemes. setChecked and switchClicked dispatch on each
 * switch's role. They enable or disable the controls the switch lists, untick sub-switches, or
 * refill scheme lists. itemChosen selects an item and then finds the list's change operation by
 * comparing its name with each numbered family. The loaders refill the scheme lists after the
 * schemes change and restore earlier choices by name. Every change goes through m_state only;
 * nothing is shown here.
 */
#include "betting/filter/ConditionPanel.h"

#include "betting/filter/conditionTable.h"
#include "core/SchemeRecords.h"
#include "platform/DialogService.h"
#include "platform/IntegerText.h"

namespace {

// Object names are used exactly as written, mixed case included. Entry position - 1 serves
// positions 1 to 6, so callers must pass a number in that range, and k from 1 to 3 for the count
// tables.
const char* const PositionDivisors[6] = {"CB_R1F_div", "CB_R2F_Div", "CB_R3F_Div",
                                         "cb_R4F_div", "cb_R5F_div", "cb_R6F_div"};
const char* const PositionRemainders[6] = {"CB_R1F_divR", "CB_R2F_divR", "CB_R3F_divR",
                                           "cb_R4F_DivR", "cb_R5F_DivR", "cb_R6F_DivR"};
const char* const CountDivisors[3] = {"CB_Cdiv1", "CB_CDiv2", "CB_CDiv3"};
const char* const CountRemainders[3] = {"CB_CDivR1", "CB_CDivR2", "CB_CDivR3"};

// ok is true only when the list has an item chosen (index 0 or above) and that item's text parses
// as an integer. Callers must check ok before they use the value.
int chosenNumber(const ConditionState& state, const QString& list, bool& ok)
{
    int value = 0;
    ok = state.index(list) >= 0 && parseInteger(state.text(list), value);
    return value;
}

} // namespace

bool expressionAdvisoryDue(qint64 betCount)
{
    return betCount > 50000;
}

bool maxLikeAdvisoryDue(qint64 betCount)
{
    return betCount > 300000;
}

ConditionPanel::ConditionPanel(ConditionState& state, const UserSchemes& schemes, DialogService* dialogs,
                               QWidget* parent)
    : m_state(state), m_schemes(schemes), m_dialogs(dialogs), m_parent(parent)
{
}

QString ConditionPanel::positionDivisorList(int position)
{
    return QString::fromLatin1(PositionDivisors[position - 1]);
}
QString ConditionPanel::positionRemainderList(int position)
{
    return QString::fromLatin1(PositionRemainders[position - 1]);
}
QString ConditionPanel::remainderCountDivisorList(int k)
{
    return QString::fromLatin1(CountDivisors[k - 1]);
}
QString ConditionPanel::remainderCountRemainderList(int k)
{
    return QString::fromLatin1(CountRemainders[k - 1]);
}
QString ConditionPanel::remainderCountCaptionLabel(int k)
{
    return QStringLiteral("LB_CDiv%1").arg(k);
}
QString ConditionPanel::matrixSchemeList(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_Name").arg(k);
}
QString ConditionPanel::matrixRowList(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_H").arg(k);
}
QString ConditionPanel::matrixColumnList(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_L").arg(k);
}
QString ConditionPanel::areaSchemeList(int k)
{
    return QStringLiteral("CB_Filter_ComArea%1_Name").arg(k);
}
QString ConditionPanel::areaZoneList(int k)
{
    return QStringLiteral("CB_Filter_ComArea%1_Area").arg(k);
}

// The early return means a switch's operation runs only on a real change. Unticking sub-switches
// therefore reaches only those still ticked, so the recursion through switchClicked ends.
void ConditionPanel::setChecked(const QString& name, bool checked)
{
    if (m_state.checked(name) == checked)
        return;
    m_state[name].checked = checked;
    switchClicked(name);
}

void ConditionPanel::enableControls(const QString& name, bool enabled)
{
    const SwitchSpec* spec = conditionTable().switchSpec(name);
    Q_ASSERT(spec);
    for (const QString& control : spec->enables)
        m_state.setEnabled(control, enabled);
}

void ConditionPanel::advise(const QString& text)
{
    if (m_dialogs)
        m_dialogs->message(m_parent, ConditionTexts::AdvisoryCaption, text, DialogService::Icon::Information,
                           DialogService::Ok);
}

void ConditionPanel::switchClicked(const QString& name)
{
    const SwitchSpec* spec = conditionTable().switchSpec(name);
    Q_ASSERT(spec);
    if (!spec)
        return;
    // The state already holds the new tick when this runs, because setChecked stores it first and
    // a window's click does the same.
    const bool on = m_state.checked(name);
    switch (spec->role) {
    case SwitchRole::AreaScheme:
    case SwitchRole::MatrixScheme:
        schemeSwitchClicked(name);
        return;
    case SwitchRole::Position:
    case SwitchRole::Master:
        if (on && name == QLatin1String("ck_Filter_Expression") && expressionAdvisoryDue(m_betCount))
            advise(ConditionTexts::ExpressionAdvisory);
        enableControls(name, on);
        // Unticking goes through setChecked, so each ticked sub-switch runs its own operation and
        // disables its own controls. A condition file sets m_keepSubSwitches to leave them as they
        // are.
        if (!on && !m_keepSubSwitches) {
            for (const QString& sub : spec->subSwitches)
                setChecked(sub, false);
        }
        // This runs after the master's own enableControls, so each sub-switch's state is the last
        // thing applied to its editors.
        if (name == QLatin1String("ck_Filter_betterComArea")) {
            // the sub-switches' editors always follow the sub-switches
            for (const QString& sub : spec->subSwitches)
                switchClicked(sub);
        }
        return;
    case SwitchRole::Plain:
    case SwitchRole::Sub:
        if (on && name == QLatin1String("ck_maxLike") && maxLikeAdvisoryDue(m_betCount))
            advise(ConditionTexts::MaxLikeAdvisory);
        enableControls(name, on);
        return;
    }
}

// Unticking only disables controls. Ticking refills the scheme list, keeping the previous choice
// by its text where that text still exists.
void ConditionPanel::schemeSwitchClicked(const QString& name)
{
    const SwitchSpec* spec = conditionTable().switchSpec(name);
    if (!m_state.checked(name)) {
        enableControls(name, false);
        return;
    }
    enableControls(name, true);
    const bool areas = spec->role == SwitchRole::AreaScheme;
    const QString remembered = m_state.text(spec->schemeList);
    // The list is cleared before the count check, so a switch refused for lack of schemes leaves
    // an empty list.
    m_state.setItems(spec->schemeList, {}, -1);
    // Entry 0 is never offered as a scheme, since the loops start at 1. With only that entry,
    // setChecked(name, false) unticks the switch again, and that call comes back here and disables
    // the controls.
    const bool noScheme = areas ? m_schemes.AreaSchemes.size() <= 1 : m_schemes.MatrixSchemes.size() <= 1;
    if (noScheme) {
        setChecked(name, false);
        return;
    }
    QStringList names;
    if (areas) {
        names = m_schemes.AreaSchemes.names();
    } else {
        for (std::size_t i = 1; i < m_schemes.MatrixSchemes.size(); ++i)
            names.append(m_schemes.MatrixSchemes[i].Name);
    }
    m_state.setItems(spec->schemeList, names, -1);
    if (!remembered.trimmed().isEmpty())
        m_state.selectText(spec->schemeList, remembered, Qt::CaseInsensitive);
    else
        m_state.select(spec->schemeList, 0);
    // Only a numbered switch (index 1 to 3) refills the zone or row and column lists of its
    // condition k.
    if (spec->index > 0) {
        if (areas)
            areaSchemeChanged(spec->index);
        else
            matrixSchemeChanged(spec->index);
    }
}

// The item is selected before any operation runs, so each operation reads the new choice. A list
// that matches no name, such as a position remainder list, is only selected.
void ConditionPanel::itemChosen(const QString& list, int i)
{
    m_state.select(list, i);
    for (int n = 1; n <= 6; ++n) {
        if (list == positionDivisorList(n)) {
            positionDivisorChanged(n);
            return;
        }
    }
    for (int k = 1; k <= 3; ++k) {
        if (list == remainderCountDivisorList(k)) {
            remainderCountDivisorChanged(k);
            return;
        }
        if (list == remainderCountRemainderList(k)) {
            remainderCountRemainderChanged(k);
            return;
        }
        if (list == areaSchemeList(k)) {
            areaSchemeChanged(k);
            return;
        }
        if (list == matrixSchemeList(k)) {
            matrixSchemeChanged(k);
            return;
        }
        if (list == matrixRowList(k)) {
            matrixRowChanged(k);
            return;
        }
        if (list == matrixColumnList(k)) {
            matrixColumnChanged(k);
            return;
        }
    }
    if (list == QLatin1String("CB_ComArea"))
        zoneCountChanged();
    else if (list == QLatin1String("CB_Comends") || list == QLatin1String("CB_DivRsum") ||
             list == QLatin1String("CB_DivRYLSum"))
        captionListChanged(list);
}

bool ConditionPanel::positionDivisorChanged(int position)
{
    bool ok = false;
    const int divisor = chosenNumber(m_state, positionDivisorList(position), ok);
    if (!ok)
        return false;
    // Choosing a new divisor always resets the remainder list to its first item.
    m_state.setItems(positionRemainderList(position), remainderItems(divisor), 0);
    return true;
}

bool ConditionPanel::remainderCountDivisorChanged(int k)
{
    bool ok = false;
    const int divisor = chosenNumber(m_state, remainderCountDivisorList(k), ok);
    if (!ok)
        return false;
    // The default remainder depends on k: condition 1 takes item 0, condition 2 takes item 1, and
    // condition 3 takes the last item. For example, with divisor 4 condition 3 gets item 3.
    // setItems changes only the state, so the caption is refreshed by calling the remainder
    // operation directly.
    const int remainder = k == 1 ? 0 : k == 2 ? 1 : divisor - 1;
    m_state.setItems(remainderCountRemainderList(k), remainderItems(divisor), remainder);
    remainderCountRemainderChanged(k);
    return true;
}

void ConditionPanel::remainderCountRemainderChanged(int k)
{
    m_state.setText(remainderCountCaptionLabel(k), remainderCountCaption(m_state.text(remainderCountDivisorList(k)),
                                                                         m_state.text(remainderCountRemainderList(k))));
}

bool ConditionPanel::zoneCountChanged()
{
    bool ok = false;
    const int zones = chosenNumber(m_state, QStringLiteral("CB_ComArea"), ok);
    if (!ok)
        return false;
    // Unlike zoneCountSet, this always refills the zone list and selects its first item.
    m_state.setItems(QStringLiteral("CB_ComArea2"), numberItems(1, zones), 0);
    return true;
}

bool ConditionPanel::zoneCountSet()
{
    bool ok = false;
    const int zones = chosenNumber(m_state, QStringLiteral("CB_ComArea"), ok);
    if (!ok)
        return false;
    // A list left at another count would be saved as this count with a zone the next load cannot give back.
    const QString list = QStringLiteral("CB_ComArea2");
    const QStringList items = numberItems(1, zones);
    // The zone list is rebuilt only when its items differ. The chosen text is kept if the new list
    // holds it; otherwise item 0 is chosen. For example, a chosen "3" survives a change from 4 to
    // 5 zones but not a change to 2.
    if (m_state.items(list) != items) {
        const QString chosen = m_state.text(list);
        m_state.setItems(list, items, 0);
        if (!m_state.selectText(list, chosen))
            m_state.select(list, 0);
    }
    return true;
}

void ConditionPanel::captionListChanged(const QString& list)
{
    const QString value = m_state.text(list);
    if (list == QLatin1String("CB_Comends"))
        m_state.setText(QStringLiteral("LB_Comends"), tailCountCaption(value));
    else if (list == QLatin1String("CB_DivRsum"))
        m_state.setText(QStringLiteral("LB_divRsum2"), remainderSumCaption(value));
    else if (list == QLatin1String("CB_DivRYLSum"))
        m_state.setText(QStringLiteral("LB_DivRylSum2"), remainderOmissionSumCaption(value));
}

// Every scheme whose name matches adds its zones, so two schemes with one name give a combined
// list. Each scheme adds at most aCount zones and no more than its aName holds.
void ConditionPanel::areaSchemeChanged(int k)
{
    const QString zoneList = areaZoneList(k);
    const QString remembered = m_state.text(zoneList);
    const QString scheme = m_state.text(areaSchemeList(k));
    QStringList zones;
    for (std::size_t i = 1; i < m_schemes.AreaSchemes.size(); ++i) {
        if (m_schemes.AreaSchemes.name(i) != scheme)
            continue;
        const ComAreaFilter& s = m_schemes.AreaSchemes[i];
        for (int z = 0; z < s.aCount && z < int(s.aName.size()); ++z)
            zones.append(s.aName[std::size_t(z)]);
    }
    m_state.setItems(zoneList, zones, -1);
    if (!remembered.trimmed().isEmpty())
        m_state.selectText(zoneList, remembered, Qt::CaseInsensitive);
    else
        m_state.select(zoneList, k == 1 ? 0 : k == 2 ? 1 : int(zones.size()) - 1);
}

void ConditionPanel::matrixSchemeChanged(int k)
{
    const QString scheme = m_state.text(matrixSchemeList(k));
    // Item 0 of both lists is "--". The row list starts on item 1, the first numbered row, and the
    // column list starts on "--".
    QStringList rows{QStringLiteral("--")};
    QStringList columns{QStringLiteral("--")};
    for (std::size_t i = 1; i < m_schemes.MatrixSchemes.size(); ++i) {
        const HLTFilter& s = m_schemes.MatrixSchemes[i];
        if (s.Name != scheme)
            continue;
        columns += numberItems(1, s.ColCount);
        rows += numberItems(1, s.RowCount);
    }
    m_state.setItems(matrixRowList(k), rows, 1);
    m_state.setItems(matrixColumnList(k), columns, 0);
}

void ConditionPanel::matrixRowChanged(int k)
{
    // Choosing a row puts the column list back to "--", and choosing a column does the same to the
    // row list, so these operations never leave both chosen.
    if (m_state.index(matrixRowList(k)) > 0)
        m_state.select(matrixColumnList(k), 0);
}

void ConditionPanel::matrixColumnChanged(int k)
{
    if (m_state.index(matrixColumnList(k)) > 0)
        m_state.select(matrixRowList(k), 0);
}

void ConditionPanel::selectAllOnPage(int page, bool tick)
{
    const ConditionTable& table = conditionTable();
    QStringList targets;
    const auto childrenOf = [&](const QString& container) {
        for (const SwitchSpec& s : table.switches) {
            if (s.container == container)
                targets.append(s.objectName);
        }
    };
    // Pages 0 and 1 take every switch in the page's container. Pages 2 and 3 take the three ball
    // switches (1 to 3 or 4 to 6) and then the switches inside their panels. Other page numbers
    // change nothing.
    if (page == 0 || page == 1) {
        childrenOf(table.pages.at(page).container);
    } else if (page == 2 || page == 3) {
        const int first = page == 2 ? 1 : 4;
        for (int n = first; n < first + 3; ++n)
            targets.append(QStringLiteral("ck_ball%1").arg(n));
        for (int n = first; n < first + 3; ++n)
            childrenOf(QStringLiteral("PN_R%1F").arg(n));
    }
    // The ball switches come first. When unticking, they untick their sub-switches through
    // setChecked, so the later calls for those sub-switches find them already unticked and return
    // at once.
    for (const QString& name : std::as_const(targets))
        setChecked(name, tick);
}

void ConditionPanel::areaSchemesLoaded()
{
    const QStringList names = m_schemes.AreaSchemes.names();
    for (int k = 1; k <= 3; ++k) {
        const QString rememberedScheme = m_state.text(areaSchemeList(k));
        const QString rememberedZone = m_state.text(areaZoneList(k));
        // Both lists are refilled with nothing chosen. A remembered scheme whose name no longer
        // exists leaves its scheme unchosen and its zone list empty.
        m_state.setItems(areaZoneList(k), {}, -1);
        m_state.setItems(areaSchemeList(k), names, -1);
        // As choosing the name on the tab does: every scheme of that name adds its zones, and with a name given
        // twice the last one stays chosen.
        QStringList zones;
        bool found = false;
        for (std::size_t i = 1; i < m_schemes.AreaSchemes.size(); ++i) {
            if (m_schemes.AreaSchemes.name(i) != rememberedScheme)
                continue;
            const ComAreaFilter& s = m_schemes.AreaSchemes[i];
            found = true;
            // Entry i is chosen at list position i - 1. With a name given twice, the later entry's
            // selection overwrites the earlier one.
            m_state.select(areaSchemeList(k), int(i) - 1);
            for (int z = 0; z < s.aCount && z < int(s.aName.size()); ++z)
                zones.append(s.aName[std::size_t(z)]);
        }
        if (!found)
            continue;
        m_state.setItems(areaZoneList(k), zones, -1);
        if (!rememberedZone.trimmed().isEmpty())
            m_state.selectText(areaZoneList(k), rememberedZone, Qt::CaseInsensitive);
    }
}

void ConditionPanel::matrixSchemesLoaded()
{
    QStringList names;
    for (std::size_t i = 1; i < m_schemes.MatrixSchemes.size(); ++i)
        names.append(m_schemes.MatrixSchemes[i].Name);
    // The names and indexes are saved before the refill, because setItems with -1 leaves each list
    // with nothing chosen.
    QString remembered[3];
    int rows[3];
    int columns[3];
    for (int k = 1; k <= 3; ++k) {
        remembered[k - 1] = m_state.text(matrixSchemeList(k));
        rows[k - 1] = m_state.index(matrixRowList(k));
        columns[k - 1] = m_state.index(matrixColumnList(k));
        m_state.setItems(matrixSchemeList(k), names, -1);
    }
    const QString emptyLists[2] = {QStringLiteral("CB_Filter_HLT_emptyH"), QStringLiteral("CB_Filter_HLT_emptyL")};
    const QString emptyRemembered[2] = {m_state.text(emptyLists[0]), m_state.text(emptyLists[1])};
    // The empty-row and empty-column lists are filled when their switches are ticked; once filled they follow
    // the reload, so that their position always points at the scheme they show.
    for (const QString& list : emptyLists) {
        if (!m_state.items(list).isEmpty())
            m_state.setItems(list, names, -1);
    }
    for (std::size_t i = 1; i < m_schemes.MatrixSchemes.size(); ++i) {
        const QString& name = m_schemes.MatrixSchemes[i].Name;
        for (int k = 1; k <= 3; ++k) {
            if (name != remembered[k - 1])
                continue;
            m_state.select(matrixSchemeList(k), int(i) - 1);
            // matrixSchemeChanged refills the rows and columns with their defaults. The saved
            // indexes are then put back, so restored rows and columns are matched by position, not
            // by text.
            matrixSchemeChanged(k);
            m_state.select(matrixRowList(k), rows[k - 1]);
            m_state.select(matrixColumnList(k), columns[k - 1]);
        }
        for (int e = 0; e < 2; ++e) {
            if (name == emptyRemembered[e])
                m_state.select(emptyLists[e], int(i) - 1);
        }
    }
}

void ConditionPanel::expressionsLoaded(int used)
{
    if (m_schemes.ExpressionNames.isEmpty())
        return;
    // used is 1-based and the list position is 0-based. For example, used 2 chooses the second
    // name.
    m_state.setItems(QStringLiteral("CB_Filter_Expression"), m_schemes.ExpressionNames, used - 1);
}
