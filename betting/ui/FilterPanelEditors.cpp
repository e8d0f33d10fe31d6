// FilterPanel's editors of the filter tabs: the digit key filter, the double clicks, the sum list and spacing
// editors, the scheme managers and the batch filter.
#include "betting/betTexts.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/filter/filterEditors.h"
#include "betting/filter/pasteMenus.h"
#include "betting/list/BetList.h"
#include "betting/ui/AnalysisTabLink.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/ComAreaFilterEdit.h"
#include "betting/ui/DigitKeyFilter.h"
#include "betting/ui/FilterPanel.h"
#include "betting/ui/betterComAreaSumEdit.h"
#include "core/ui/MainPage.h"
#include "core/ui/SchemeWindowOpener.h"
#include "platform/DialogService.h"
#include "platform/ui/LongLineEdit.h"
#include "platform/ui/TextEntryGuard.h"

#include <QAbstractButton>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>

// Left clicks and double clicks of controls that have no such signal of their own (labels, edits).
class ControlMouseActions : public QObject
{
public:
    explicit ControlMouseActions(QObject* parent) : QObject(parent) {}

    // A second call for the same control replaces its earlier click action, since the hash keeps
    // one action per control.
    void onClick(QWidget* control, std::function<void()> run)
    {
        control->installEventFilter(this);
        m_clicks.insert(control, std::move(run));
    }
    void onDoubleClick(QWidget* control, std::function<void()> run)
    {
        control->installEventFilter(this);
        m_doubleClicks.insert(control, std::move(run));
    }

protected:
    // Only left-button releases and double clicks are looked at; the release runs the click
    // action, so a click fires when the button comes up, not when it goes down.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool release = event->type() == QEvent::MouseButtonRelease;
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        // The cast to QMouseEvent happens only after the type check, so other events never reach
        // it.
        if ((!release && !doubleClick) || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        const auto& actions = release ? m_clicks : m_doubleClicks;
        // A control wired only for double clicks has no entry among the clicks, so its releases
        // pass through untouched, and the reverse holds too.
        const auto it = actions.constFind(watched);
        if (it == actions.cend())
            return false;
        // Returning true consumes the event, so the control never sees a click or double click
        // that has an action here.
        it.value()();
        return true;
    }

private:
    // Keyed by the watched control, as eventFilter receives it.
    QHash<QObject*, std::function<void()>> m_clicks;
    QHash<QObject*, std::function<void()>> m_doubleClicks;
};

// One DigitKeyFilter is made on first use and shared by every watched control, and Enter in any of
// them leads to CB_glStarTermEnter.
void FilterPanel::watchDigitKeys(QWidget* control)
{
    if (!DigitKeys)
        DigitKeys = new DigitKeyFilter([this] { CB_glStarTermEnter(); }, this);
    DigitKeys->watch(control);
}

void FilterPanel::CB_glStarTermEnter()
{
    // Without an analysis link, Enter in a digit control does nothing.
    if (AnalysisLink)
        AnalysisLink->refreshFrequencyAnalysis();
}

// What a control of the filter tabs does beyond showing and editing its condition: the typed-text rule of
// the free editors, the digit key filter, the double clicks, the editor buttons and the manager labels.
void FilterPanel::wireConditionControl(const ControlSpec& c, QWidget* w)
{
    // A control in the free-text table takes that table's field and rule; only otherwise does a
    // digit edit get the number rule below, so a control never gets two guards. Both report to the
    // page's status line.
    if (const std::optional<ConditionTextField> free = conditionTextField(c)) {
        TextEntryGuard::guard(w, free->field, free->rule, m_host.dialogs(),
                              [this](const QString& text) { m_page.setStatusLine(text); });
    } else if (c.kind == ControlKind::Edit && c.filter != KeyFilter::None) {
        // A box of digits, whose validator and length keep what it holds: a paste it cannot take is said to be
        // refused, and a cell copied with its line end enters without it.
        TypedText::Rule digits;
        // The allowed number range comes from the condition table for this control.
        digits.number = conditionNumberRange(c);
        TextEntryGuard::guard(w, conditionControlName(c.owner, c.objectName), digits, m_host.dialogs(),
                              [this](const QString& text) { m_page.setStatusLine(text); });
    }
    // This comes after the guard, so a digit control can have both the typed-text rule and the
    // Enter handling.
    if (c.filter == KeyFilter::Digit)
        watchDigitKeys(w);
    // Made once, with the first control wired, and parented to the panel.
    if (!MouseActions)
        MouseActions = new ControlMouseActions(this);
    const QString& name = c.objectName;
    // Each control matches at most one of these names, so it gets at most one mouse action or
    // button connection.
    if (name == QLatin1String("ED_Cfilter2"))
        MouseActions->onDoubleClick(w, [this] { ED_Cfilter2DblClick(); });
    else if (name == QLatin1String("ED_Cfilter3"))
        MouseActions->onDoubleClick(w, [this] { ED_Cfilter3DblClick(); });
    else if (name == QLatin1String("ED_Cfilter4"))
        MouseActions->onDoubleClick(w, [this] { ED_Cfilter4DblClick(); });
    else if (name == QLatin1String("LB_Filter_HLT"))
        MouseActions->onClick(w, [this] {
            // The opener is looked up at click time, so it may be set after the label is wired,
            // and a missing opener makes the click do nothing.
            if (SchemeWindows)
                SchemeWindows->LB_Analysis_HLTSetClick();
        });
    else if (name == QLatin1String("LB_Filter_ComArea"))
        MouseActions->onClick(w, [this] {
            if (SchemeWindows)
                SchemeWindows->LB_Analysis_ComAreaSetClick();
        });
    else if (name == QLatin1String("SB_Filter_betterComArea"))
        connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this,
                &FilterPanel::SB_Filter_betterComAreaClick);
    else if (name.startsWith(QLatin1String("SB_filter_dis")))
        connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this,
                [this, tag = c.tag] { SB_filter_dis1Click(tag); });
}

namespace {

// Both editor kinds select their whole text; a null or other widget is left as it is.
void selectAllText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* list = qobject_cast<LongLineEdit*>(w))
        list->selectAll();
}

} // namespace

void FilterPanel::ED_Cfilter2DblClick()
{
    // value() gives nullptr while the editor's tab is not built yet, and then nothing happens.
    selectAllText(ConditionWidgets.value(QStringLiteral("ED_Cfilter2")));
}

void FilterPanel::ED_Cfilter3DblClick()
{
    selectAllText(ConditionWidgets.value(QStringLiteral("ED_Cfilter3")));
}

void FilterPanel::ED_Cfilter4DblClick()
{
    selectAllText(ConditionWidgets.value(QStringLiteral("ED_Cfilter4")));
}

void FilterPanel::SB_Filter_betterComAreaClick()
{
    // The group is read from the condition state, not from the widget, so it is what
    // showConditions last displayed or the editors last wrote.
    const QString group = Conditions.text(QStringLiteral("ED_Filter_betterComArea1"));
    // A group for which sumListLimit gives nothing only gets a warning, and no editor opens.
    if (!sumListLimit(group)) {
        m_host.dialogs().message(m_host.ownerWindow(), BetTexts::CaptionTavrin, ConditionTexts::SumListNoGroup,
                                 DialogService::Icon::Warning, DialogService::Ok);
        return;
    }
    // Each click opens a new window; the pointer tracks the newest, and whatever it writes goes
    // into ED_Filter_betterComArea2 and is shown at once.
    auto* editor = new TbetterComAreaSumEditFrm(group, m_host.dialogs(), m_host.ownerWindow());
    betterComAreaSumEditFrm = editor;
    connect(editor, &TbetterComAreaSumEditFrm::written, this, [this](const QString& text) {
        Conditions.setText(QStringLiteral("ED_Filter_betterComArea2"), text);
        showConditions();
    });
    editor->show();
}

void FilterPanel::SB_filter_dis1Click(int Tag)
{
    // Only tags 1 to 5 have an ed_filter_dis condition; any other tag opens nothing.
    if (Tag < 1 || Tag > 5)
        return;
    auto* picker = new TComAreaFilterEditFrm(m_host.ownerWindow());
    ComAreaFilterEditFrm = picker;
    // The picker carries the tag as its mode and sends it back with written, so the result goes to
    // the same condition even when several pickers are open.
    picker->EditMode = Tag;
    // For example, Tag 3 reads and later writes "ed_filter_dis3".
    const QString text = Conditions.text(QStringLiteral("ed_filter_dis%1").arg(Tag));
    picker->setPanelCaption(spacingPickerCaption(Tag));
    // The picker offers the numbers 1 to 28, ticked according to the condition's current text.
    picker->setItems(numberItems(1, 28), spacingPickerTicks(text));
    connect(picker, &TComAreaFilterEditFrm::written, this, [this](int mode, const QString& list) {
        if (mode < 1 || mode > 5)
            return;
        Conditions.setText(QStringLiteral("ed_filter_dis%1").arg(mode), list);
        showConditions();
    });
    picker->show();
}

void FilterPanel::PopM_ComAreaClick()
{
    // The batch filter stays closed while a shrink is running; batchFilterOpens then decides by
    // the current bet count.
    if (shrinkRunning())
        return;
    if (!batchFilterOpens(Bets.count()))
        return;
    if (SchemeWindows)
        SchemeWindows->openBatchFilter();
}
