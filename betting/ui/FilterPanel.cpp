// FilterPanel, the filter side of BetFilterPage: the condition pages built from the condition table and the
// condition state they show; the filter run, the shrink, the editors and the paste menus are in the
// FilterPanel*.cpp files beside this one.
#include "betting/ui/FilterPanel.h"

#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionTable.h"
#include "betting/list/BetList.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/MainPage.h"
#include "platform/FieldLimits.h"
#include "platform/ui/LongLineEdit.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

// The lists of the schemes' and their zones' names, which the panel tells apart by position: a name an earlier
// version let grow long shows its beginning, its condition keeps it whole. (An expression's name is as long as its
// file's read gives back, and shows whole.)
bool listsNames(const QString& control)
{
    static const QSet<QString> lists = [] {
        QSet<QString> names;
        for (const SwitchSpec& s : conditionTable().switches) {
            if (!s.schemeList.isEmpty())
                names.insert(s.schemeList);
        }
        for (int k = 1; k <= 3; ++k)
            names.insert(ConditionPanel::areaZoneList(k));
        return names;
    }();
    return lists.contains(control);
}

QStringList shownNames(const QStringList& names)
{
    QStringList shown;
    shown.reserve(names.size());
    for (const QString& name : names)
        shown.append(FieldLimits::shownName(name));
    return shown;
}

QValidator* keyValidator(KeyFilter filter, QObject* parent)
{
    switch (filter) {
    case KeyFilter::None:
        return nullptr;
    case KeyFilter::Count:
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-6]*")), parent);
    case KeyFilter::Count09:
    case KeyFilter::Digit:
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
    }
    return nullptr;
}

// The width of an editor of at most maxLength characters.
int limitedEditorWidth(int maxLength)
{
    return qMax(28, 12 + 9 * maxLength);
}

// A tab of PageCtrl_Filter whose editors are made when it is first shown: most users open few of the eight
// tabs, and their hundreds of editors would otherwise lengthen every start.
class ConditionSheet : public QWidget
{
public:
    std::function<void()> buildContent;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (buildContent)
            std::exchange(buildContent, nullptr)();
        QWidget::showEvent(event);
    }
};

// The undo history's snapshots of the panel's conditions. A restored snapshot is shown at once, also one read
// only in part: the next run reads the state, so the tabs must never show the conditions of before.
class ShownConditionSnapshots : public FilterConditionSnapshots
{
public:
    ShownConditionSnapshots(ConditionPanel& panel, std::function<void()> show)
        : FilterConditionSnapshots(panel), m_show(std::move(show))
    {
    }
    bool restoreConditionSnapshot(const QByteArray& snapshot) override
    {
        const bool restored = FilterConditionSnapshots::restoreConditionSnapshot(snapshot);
        m_show();
        return restored;
    }

private:
    std::function<void()> m_show;
};

} // namespace

FilterPanel::FilterPanel(PageHost& host, BetFilterPage& page, BetList& bets)
    : QObject(&page), m_host(host), m_page(page), Bets(bets),
      ConditionLogic(std::make_unique<ConditionPanel>(Conditions, host.state().schemes(), &host.dialogs())),
      Snapshots(std::make_unique<ShownConditionSnapshots>(*ConditionLogic, [this] { showConditions(); }))
{
    Conditions = startUpConditionState();
}

// PN_Filter with the eight condition pages of PageCtrl_Filter, built from the condition table. The first tab,
// shown at start-up, is made at once; the others when first shown (or when buildAllContent asks). Conditions
// stays the truth of every condition while its tab is not made.
void FilterPanel::buildConditionPanel()
{
    PN_Filter = new QFrame(&m_page);
    PN_Filter->setObjectName(QStringLiteral("PN_Filter"));
    PageCtrl_Filter = new QTabWidget(PN_Filter);
    PageCtrl_Filter->setObjectName(QStringLiteral("PageCtrl_Filter"));

    const ConditionTable& table = conditionTable();
    PM_ck1 = new QMenu(&m_page);
    PM_ck1->setObjectName(QStringLiteral("PM_ck1"));
    auto* selectAll = PM_ck1->addAction(QStringLiteral("全选"));
    selectAll->setObjectName(QStringLiteral("PM_CK_SelectAll"));
    connect(selectAll, &QAction::triggered, this, &FilterPanel::PM_CK_SelectAllClick);
    auto* selectNone = PM_ck1->addAction(QStringLiteral("全取消"));
    selectNone->setObjectName(QStringLiteral("PM_CK_SelectNone"));
    connect(selectNone, &QAction::triggered, this, &FilterPanel::PM_CK_SelectNoneClick);

    for (int p = 0; p < table.pages.size(); ++p) {
        auto* sheet = new ConditionSheet;
        sheet->setObjectName(table.pages[p].tabSheet);
        if (p > 0)
            sheet->buildContent = [this, p] { buildConditionPage(p); };
        PageCtrl_Filter->addTab(sheet, table.pages[p].caption);
        ConditionSheets.append(sheet);
    }
    buildConditionPage(0);
    auto* filterLayout = new QVBoxLayout(PN_Filter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(PageCtrl_Filter);
}

void FilterPanel::buildAllContent()
{
    for (int p = 0; p < ConditionSheets.size(); ++p) {
        if (auto* sheet = static_cast<ConditionSheet*>(ConditionSheets[p]); sheet->buildContent)
            std::exchange(sheet->buildContent, nullptr)();
    }
}

void FilterPanel::attachSelectMenu(QWidget* w)
{
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { PM_ck1->popup(w->mapToGlobal(at)); });
}

// One condition page: its container gets its conditions one line each, in reading order; a line's editors
// follow its switch.
void FilterPanel::buildConditionPage(int p)
{
    const ConditionTable& table = conditionTable();
    const PageSpec& page = table.pages[p];
    QWidget* sheet = ConditionSheets[p];
    QHash<QString, QWidget*> containers;
    QHash<QString, QVBoxLayout*> lines;
    QHash<QString, QHBoxLayout*> rows;

    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(scroll);
    auto* container = new QFrame;
    if (page.container != page.tabSheet)
        container->setObjectName(page.container);
    scroll->setWidget(container);
    auto* containerLines = new QVBoxLayout(container);
    containerLines->setContentsMargins(4, 4, 4, 4);
    containerLines->setSpacing(2);
    containerLines->addStretch();
    containers.insert(page.container, container);
    lines.insert(page.container, containerLines);
    if (page.selectAllMenu)
        attachSelectMenu(container);

    for (const ControlSpec& c : table.controls) {
        if (c.page != p)
            continue;
        if (!containers.contains(c.container)) {
            // A group of lines that is no control of its own: a frame on its page.
            const QString pageContainer = table.pages.value(c.page).container;
            QVBoxLayout* pageLines = lines.value(pageContainer);
            if (!pageLines)
                continue;
            auto* group = new QFrame(containers.value(pageContainer));
            group->setObjectName(c.container);
            auto* groupLines = new QVBoxLayout(group);
            groupLines->setContentsMargins(0, 0, 0, 0);
            groupLines->setSpacing(2);
            groupLines->addStretch();
            pageLines->insertWidget(pageLines->count() - 1, group);
            rows.remove(pageContainer);
            containers.insert(c.container, group);
            lines.insert(c.container, groupLines);
        }
        QWidget* parent = containers.value(c.container);
        QVBoxLayout* parentLines = lines.value(c.container);
        if (!parent || !parentLines)
            continue;
        const auto rowFor = [&]() -> QHBoxLayout* {
            QHBoxLayout*& row = rows[c.container];
            if (!row || c.lineBreakBefore) {
                // Lines go above the closing stretch of the container.
                row = new QHBoxLayout;
                row->setSpacing(3);
                parentLines->insertLayout(parentLines->count() - 1, row);
            }
            return row;
        };
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::Switch: {
            auto* box = new QCheckBox(c.caption, parent);
            connect(box, &QCheckBox::toggled, this,
                    [this, name = c.objectName](bool on) { conditionSwitchToggled(name, on); });
            w = box;
            break;
        }
        case ControlKind::Edit: {
            if (c.maxLength <= 0 && c.filter == KeyFilter::None) {
                // A list takes any length a condition file gives back: a million values stay as quick to edit as
                // a few.
                auto* list = new LongLineEdit(parent);
                connect(list, &LongLineEdit::textChanged, this,
                        [this, name = c.objectName](const QString& text) { conditionTextChanged(name, text); });
                w = list;
                break;
            }
            auto* edit = new QLineEdit(parent);
            if (c.maxLength > 0) {
                edit->setMaxLength(c.maxLength);
                edit->setFixedWidth(limitedEditorWidth(c.maxLength));
            } else {
                // No length limit; an edit's own would cut a text at 32,767 characters.
                edit->setMaxLength(std::numeric_limits<int>::max());
            }
            if (QValidator* v = keyValidator(c.filter, edit))
                edit->setValidator(v);
            connect(edit, &QLineEdit::textChanged, this,
                    [this, name = c.objectName](const QString& text) { conditionTextChanged(name, text); });
            w = edit;
            break;
        }
        case ControlKind::List:
        case ControlKind::EditableList: {
            auto* box = new QComboBox(parent);
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            if (c.kind == ControlKind::EditableList) {
                box->setEditable(true);
                if (QValidator* v = keyValidator(c.filter, box))
                    box->setValidator(v);
                connect(box, &QComboBox::editTextChanged, this,
                        [this, name = c.objectName](const QString& text) { conditionTextChanged(name, text); });
            }
            connect(box, &QComboBox::activated, this,
                    [this, name = c.objectName](int i) { conditionItemChosen(name, i); });
            w = box;
            break;
        }
        case ControlKind::RadioGroup: {
            auto* group = new QGroupBox(c.caption, parent);
            auto* groupLayout = new QHBoxLayout(group);
            groupLayout->setContentsMargins(4, 0, 4, 0);
            auto* buttons = new QButtonGroup(group);
            for (int i = 0; i < c.items.size(); ++i) {
                auto* radio = new QRadioButton(c.items[i], group);
                buttons->addButton(radio, i);
                groupLayout->addWidget(radio);
            }
            connect(buttons, &QButtonGroup::idClicked, this,
                    [this, name = c.objectName](int i) { conditionItemChosen(name, i); });
            w = group;
            break;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(c.caption, parent);
            connect(radio, &QRadioButton::toggled, this, [this, name = c.objectName](bool on) {
                if (!ShowingConditions)
                    Conditions[name].checked = on;
            });
            w = radio;
            break;
        }
        case ControlKind::Label:
            w = new QLabel(c.caption, parent);
            break;
        case ControlKind::Button:
            w = new QPushButton(c.caption, parent);
            break;
        case ControlKind::Panel: {
            auto* panel = new QFrame(parent);
            panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            auto* panelLines = new QVBoxLayout(panel);
            panelLines->setContentsMargins(2, 2, 2, 2);
            panelLines->setSpacing(2);
            panelLines->addStretch();
            containers.insert(c.objectName, panel);
            lines.insert(c.objectName, panelLines);
            if (c.objectName.startsWith(QLatin1String("PN_R")) && c.objectName.endsWith(QLatin1String("F")))
                attachSelectMenu(panel);
            w = panel;
            break;
        }
        }
        if (!w)
            continue;
        if (!c.objectName.isEmpty()) {
            w->setObjectName(c.objectName);
            ConditionWidgets.insert(c.objectName, w);
        }
        if (!c.hint.isEmpty())
            w->setToolTip(c.hint);
        wireConditionControl(c, w);
        rowFor()->addWidget(w);
        conditionControlCreated(c, w);
    }
    for (QHBoxLayout* row : std::as_const(rows))
        row->addStretch();
    // Rows closed before the last one of their container get their stretch too.
    for (QVBoxLayout* containerLines : std::as_const(lines)) {
        for (int i = 0; i < containerLines->count(); ++i) {
            auto* row = qobject_cast<QHBoxLayout*>(containerLines->itemAt(i)->layout());
            if (row && (row->count() == 0 || !row->itemAt(row->count() - 1)->spacerItem()))
                row->addStretch();
        }
    }
    if (p > 0) {
        // The window gave its hint duration to the controls that existed when it started.
        for (QWidget* w : sheet->findChildren<QWidget*>())
            w->setToolTipDuration(MainWindowHintMs);
    }
    for (const auto& [name, shown] : NoticesShown.asKeyValueRange()) {
        if (QWidget* notice = ConditionWidgets.value(name); notice && sheet->isAncestorOf(notice))
            notice->setVisible(shown);
    }
    showConditions();
    if (sheet->isVisible()) {
        // Shown already: what is added now must be shown and laid out before the tab is painted.
        scroll->show();
        sheetLayout->activate();
    }
}

// Per-control wiring of the filter tabs: every control passes here once, right after it is made.
void FilterPanel::conditionControlCreated(const ControlSpec& c, QWidget* w)
{
    // The paste menus exist from the end of the constructor; the first tab's editors get theirs there.
    if (PM_1)
        attachConditionPasteMenu(c, w);
}

// Shows the condition state in the widgets without running any of their handlers.
void FilterPanel::showConditions()
{
    ShowingConditions = true;
    for (auto it = ConditionWidgets.cbegin(); it != ConditionWidgets.cend(); ++it) {
        if (!Conditions.contains(it.key()))
            continue;
        const ControlState& s = Conditions.at(it.key());
        QWidget* w = it.value();
        const QSignalBlocker quiet(w);
        w->setEnabled(s.enabled);
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->setChecked(s.checked);
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            radio->setChecked(s.checked);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            fitEditorLimit(edit, it.key(), s.text.size());
            if (edit->text() != s.text)
                edit->setText(s.text);
        } else if (auto* longEdit = qobject_cast<LongLineEdit*>(w)) {
            if (longEdit->text() != s.text)
                longEdit->setText(s.text);
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            const QStringList items = listsNames(it.key()) ? shownNames(s.items) : s.items;
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown.append(list->itemText(i));
            if (shown != items) {
                list->clear();
                list->addItems(items);
            }
            list->setCurrentIndex(s.index < s.items.size() ? s.index : -1);
            if (list->isEditable() && list->currentText() != s.text)
                list->setEditText(s.text);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (auto* buttons = group->findChild<QButtonGroup*>()) {
                const QSignalBlocker quietButtons(buttons);
                for (QAbstractButton* b : buttons->buttons())
                    b->setChecked(buttons->id(b) == s.index);
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!s.text.isEmpty() && label->text() != s.text)
                label->setText(s.text);
        }
    }
    ShowingConditions = false;
}

void FilterPanel::conditionSwitchToggled(const QString& name, bool on)
{
    if (ShowingConditions)
        return;
    ConditionLogic->setBetCount(Bets.count());
    ConditionLogic->setChecked(name, on);
    showConditions();
}

void FilterPanel::conditionItemChosen(const QString& name, int i)
{
    if (ShowingConditions)
        return;
    ConditionLogic->itemChosen(name, i);
    showConditions();
}

void FilterPanel::conditionTextChanged(const QString& name, const QString& text)
{
    if (ShowingConditions)
        return;
    Conditions.setText(name, text);
    if (auto* edit = qobject_cast<QLineEdit*>(ConditionWidgets.value(name)))
        fitEditorLimit(edit, name, text.size());
}

// An editor's limit holds what the user types, and a condition file's value past it is not loaded. A longer text the
// program sets otherwise is shown whole, in an editor made wide enough, as the run reads it; the user may shorten
// it, and once it fits, the limit and the width are the editor's own again.
void FilterPanel::fitEditorLimit(QLineEdit* edit, const QString& name, qsizetype length)
{
    const ControlSpec* c = conditionTable().control(name);
    if (!c || c->maxLength <= 0)
        return;
    const int limit = int(std::max<qsizetype>(c->maxLength, length));
    if (edit->maxLength() == limit)
        return;
    // A new limit sets the text again, which would move the cursor of the user's typing to the end.
    const int at = edit->cursorPosition();
    edit->setMaxLength(limit);
    edit->setCursorPosition(at);
    // Up to the widest integer a bound can hold; anything longer scrolls in the editor.
    edit->setFixedWidth(limitedEditorWidth(std::min(limit, 11)));
}

void FilterPanel::PM_CK_SelectAllClick()
{
    ConditionLogic->setBetCount(Bets.count());
    ConditionLogic->selectAllOnPage(PageCtrl_Filter->currentIndex(), true);
    showConditions();
}

void FilterPanel::PM_CK_SelectNoneClick()
{
    ConditionLogic->selectAllOnPage(PageCtrl_Filter->currentIndex(), false);
    showConditions();
}

void FilterPanel::setBetCount(qint64 count)
{
    ConditionLogic->setBetCount(count);
}

void FilterPanel::startUp()
{
    BuildPasteMenus();
    PageCtrl_Filter->setCurrentIndex(0);
}

void FilterPanel::fillSchemeSelectors(MainState::SchemeKind kind, int used, bool found)
{
    switch (kind) {
    case MainState::SchemeKind::Expressions:
        ConditionLogic->expressionsLoaded(used);
        // Without any expression the list is emptied too, so that no deleted expression stays offered.
        if (m_host.state().schemes().ExpressionNames.isEmpty())
            Conditions.setItems(QStringLiteral("CB_Filter_Expression"), {}, -1);
        break;
    case MainState::SchemeKind::Matrices:
        ConditionLogic->matrixSchemesLoaded();
        NoticesShown.insert(QStringLiteral("LB_Filter_NoHLT"), !found);
        if (QWidget* notice = ConditionWidgets.value(QStringLiteral("LB_Filter_NoHLT")))
            notice->setVisible(!found);
        break;
    case MainState::SchemeKind::Areas:
        ConditionLogic->areaSchemesLoaded();
        NoticesShown.insert(QStringLiteral("LB_Filter_NoComArea"), !found);
        if (QWidget* notice = ConditionWidgets.value(QStringLiteral("LB_Filter_NoComArea")))
            notice->setVisible(!found);
        break;
    }
    showConditions();
}
