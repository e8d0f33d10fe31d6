// FilterPanel's paste menus PM_1, PM_2 and pmPM_ComNo on the editors of the filter tabs and of other pages.
#include "betting/betTexts.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/pasteMenus.h"
#include "betting/ui/AnalysisTabLink.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/FilterPanel.h"
#include "core/ui/MainPage.h"
#include "platform/DialogService.h"
#include "platform/ui/LongLineEdit.h"
#include "platform/ui/TextEntryGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// A dynamic property holds the editor's paste tag, which pasteNumberList uses to format a list;
// its presence also marks an editor that already has a menu.
const char* const TargetTag = "pasteTag";

// The text shown by an editor of a paste menu.
void setEditorText(QWidget* target, const QString& text)
{
    // A combo box takes the text only when it is editable; any other widget is left unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(target))
        line->setText(text);
    else if (auto* list = qobject_cast<LongLineEdit*>(target))
        list->setText(text);
    else if (auto* box = qobject_cast<QComboBox*>(target); box && box->isEditable())
        box->setEditText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
        memo->setPlainText(text);
}

void pasteClipboard(QWidget* target)
{
    // A guarded editor takes the clipboard by its rule.
    if (TextEntryGuard* guard = TextEntryGuard::of(target)) {
        guard->enterText(QGuiApplication::clipboard()->text());
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(target))
        line->paste();
    else if (auto* list = qobject_cast<LongLineEdit*>(target))
        list->paste();
    else if (auto* box = qobject_cast<QComboBox*>(target); box && box->lineEdit())
        box->lineEdit()->paste();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
        memo->paste();
}

} // namespace

void FilterPanel::attachPasteMenu(QWidget* target, int tag, QMenu* menu)
{
    // Setting the property here is what makes later calls of the public overload return early for
    // this editor.
    target->setProperty(TargetTag, tag);
    // The custom policy replaces the editor's standard context menu with the paste menu.
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this, [this, target, menu](const QPoint& at) {
        // The editor is remembered for pasteMenuItemClick, because one menu serves many editors;
        // if the editor is gone by the time an item is clicked, the QPointer is null and the click
        // is ignored.
        PasteTargetWidget = target;
        menu->popup(target->mapToGlobal(at));
    });
}

// Editors of other pages always get PM_1.
void FilterPanel::attachPasteMenu(QWidget* target, int tag)
{
    // Pages wire their editors each time one of them makes its controls: an editor gets the menu once.
    if (target->property(TargetTag).isValid())
        return;
    attachPasteMenu(target, tag, PM_1);
}

QMenu* FilterPanel::pasteMenu(const QString& name) const
{
    // Any name other than PM_1 or PM_2 gives pmPM_ComNo.
    return name == QLatin1String("PM_1") ? PM_1 : name == QLatin1String("PM_2") ? PM_2 : pmPM_ComNo;
}

void FilterPanel::addPasteItems(QMenu* menu, const QList<PasteMenuItem>& items, bool whenShown)
{
    // A "-" caption becomes a separator; an item with children or without an operation becomes a
    // sub-menu; every other item is an action that pastes.
    for (const PasteMenuItem& item : items) {
        if (item.caption == QLatin1String("-")) {
            QAction* separator = menu->addSeparator();
            separator->setObjectName(item.objectName);
            continue;
        }
        if (!item.items.isEmpty() || item.operation.isEmpty()) {
            QMenu* sub = menu->addMenu(item.caption);
            sub->setObjectName(item.objectName);
            sub->menuAction()->setObjectName(item.objectName);
            sub->setToolTipsVisible(true);
            sub->menuAction()->setToolTip(item.hint);
            // With whenShown, only this level is built now, and each deeper sub-menu is built at
            // its own first show.
            if (whenShown)
                addPasteItemsWhenShown(sub, [items = item.items] { return items; });
            else
                addPasteItems(sub, item.items);
            continue;
        }
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.objectName);
        action->setToolTip(item.hint);
        // The action keeps the title of the menu that holds it; N03Click reads a number from that
        // title.
        const QString parentCaption = menu->title();
        connect(action, &QAction::triggered, this,
                [this, item, parentCaption] { pasteMenuItemClick(item, parentCaption); });
    }
}

// The three paste menus of the filter tabs and the page's own editors. The generated sub-menus of PM_1 are
// filled as BuildPasteMenus arranges.
void FilterPanel::createPasteMenus()
{
    // The menus are parented to the page, so they live as long as it does.
    PM_1 = new QMenu(&m_page);
    PM_1->setObjectName(QStringLiteral("PM_1"));
    PM_2 = new QMenu(&m_page);
    PM_2->setObjectName(QStringLiteral("PM_2"));
    pmPM_ComNo = new QMenu(&m_page);
    pmPM_ComNo->setObjectName(QStringLiteral("pmPM_ComNo"));
    for (QMenu* menu : {PM_1, PM_2, pmPM_ComNo})
        menu->setToolTipsVisible(true);
    addPasteItems(PM_1, pm1Items());
    addPasteItems(PM_2, pm2Items());
    addPasteItems(pmPM_ComNo, comNoItems());

    // The editors of the filter tabs made so far; those made later get theirs as they are made.
    for (const ControlSpec& c : conditionTable().controls) {
        // ConditionWidgets holds only the controls of tabs built so far; conditionControlCreated
        // attaches the menus of the rest.
        if (QWidget* target = ConditionWidgets.value(c.objectName))
            attachConditionPasteMenu(c, target);
    }
    for (const PasteTarget& t : pm1OtherTargets()) {
        // An editor that the page does not have is skipped.
        if (auto* target = m_page.findChild<QWidget*>(t.objectName))
            attachPasteMenu(target, t.tag, PM_1);
    }
}

void FilterPanel::attachConditionPasteMenu(const ControlSpec& c, QWidget* target)
{
    if (c.pasteMenu == PasteMenu::None)
        return;
    // The control's menu kind is mapped to one of the three menus by name; PasteMenu::None has
    // already returned above.
    const char* name = c.pasteMenu == PasteMenu::PM_1 ? "PM_1" : c.pasteMenu == PasteMenu::PM_2 ? "PM_2" : "pmPM_ComNo";
    // An editable list shows the menu on its edit line.
    if (auto* box = qobject_cast<QComboBox*>(target); box && box->lineEdit()) {
        attachPasteMenu(box->lineEdit(), c.tag, pasteMenu(QString::fromLatin1(name)));
    } else {
        attachPasteMenu(target, c.tag, pasteMenu(QString::fromLatin1(name)));
    }
}

void FilterPanel::addPasteItemsWhenShown(QMenu* menu, std::function<QList<PasteMenuItem>()> items)
{
    // The single-shot connection fills the menu on its first show only; later shows keep those
    // items.
    connect(
        menu, &QMenu::aboutToShow, this, [this, menu, items = std::move(items)] { addPasteItems(menu, items(), true); },
        Qt::SingleShotConnection);
}

// The generated sub-menus of PM_1, each filled when it is first shown (and each of its sub-menus likewise): one
// item per scheme made at start would make the start as slow as the schemes are many.
void FilterPanel::BuildPasteMenus()
{
    // The flag is set before the loop, so the sub-menus are hooked up at most once however often
    // this slot runs.
    if (PasteMenusBuilt)
        return;
    PasteMenusBuilt = true;
    // The names are taken in order: index k selects the k-th group that ::BuildPasteMenus returns.
    static const char* const generated[] = {"Menu_ComArea", "Menu_HLT", "Menu_AutoArea", "Menu_AutoDiv"};
    for (int k = 0; k < 4; ++k) {
        if (auto* sub = PM_1->findChild<QMenu*>(QLatin1String(generated[k])))
            addPasteItemsWhenShown(sub, [this, k] { return ::BuildPasteMenus(m_host.state().schemes()).at(k).items; });
    }
}

// The hot/warm/cold and frequency items, from the values of the number-analysis tab; false when nothing is to
// be pasted (a message has told why).
bool FilterPanel::analysisPaste(const QString& op, QString& list)
{
    // Menu_PH, Menu_PW and Menu_PC select classes 2, 0 and 1 of the hot/warm/cold list; any other
    // operation gives -1.
    const int hotColdClass = op == QLatin1String("Menu_PHClick")   ? 2
                             : op == QLatin1String("Menu_PWClick") ? 0
                             : op == QLatin1String("Menu_PCClick") ? 1
                                                                   : -1;
    // The three frequency operations select thirds 0, 1 and 2; any other operation gives -1.
    const int third = op == QLatin1String("menu_pHNClick")   ? 0
                      : op == QLatin1String("menu_PMNClick") ? 1
                      : op == QLatin1String("Menu_PLNClick") ? 2
                                                             : -1;
    // With no analysis link or an unknown operation this returns false without showing a message.
    if (!AnalysisLink || (hotColdClass < 0 && third < 0))
        return false;
    if (hotColdClass >= 0) {
        // The three texts of the analysis tab are passed in order along with the chosen class.
        const std::array<QString, 3> values = AnalysisLink->hotColdTexts();
        const PasteListResult r =
            hotWarmColdList(m_host.state().history(), values[0], values[1], values[2], hotColdClass);
        if (!r.ok) {
            m_host.dialogs().message(m_host.ownerWindow(), BetTexts::CaptionTavrin, r.error, DialogService::Icon::Error,
                                     DialogService::Ok);
            return false;
        }
        list = r.list;
        // Only the hot/warm/cold path sets a status text; the frequency path returns without one.
        m_host.setStatusText(ConditionTexts::HotColdStatus);
        return true;
    }
    // The frequency list is counted over the window text that the analysis tab currently shows.
    const PasteListResult r = frequencyList(m_host.state().history(), AnalysisLink->frequencyWindowText(), third);
    if (!r.ok) {
        m_host.dialogs().message(m_host.ownerWindow(), ConditionTexts::FrequencyWindowCaption, r.error,
                                 DialogService::Icon::Warning, DialogService::Ok);
        return false;
    }
    list = r.list;
    return true;
}

void FilterPanel::pasteMenuItemClick(const PasteMenuItem& item, const QString& parentCaption)
{
    // The target is the editor whose paste menu was opened last.
    QWidget* target = PasteTargetWidget;
    if (!target)
        return;
    const QString op = item.operation;
    if (op == QLatin1String("Menu_CClick")) {
        m_page.Menu_CClick(target);
        return;
    }
    // Both operations paste the clipboard, through the editor's guard where it has one.
    if (op == QLatin1String("Menu_PClick") || op == QLatin1String("N10Click")) {
        pasteClipboard(target);
        return;
    }
    QString list;
    const DrawHistoryData& history = m_host.state().history();
    // The four neighbour operations each work on latestReds of the history.
    if (op == QLatin1String("N68Click"))
        list = leftNeighbours(latestReds(history));
    else if (op == QLatin1String("N69Click"))
        list = rightNeighbours(latestReds(history));
    else if (op == QLatin1String("N71Click"))
        list = bothNeighbours(latestReds(history));
    else if (op == QLatin1String("N70Click"))
        list = isolatedNumbers(latestReds(history));
    else if (op == QLatin1String("N01Click"))
        list = TailsWithOmission(history, 0);
    else if (op == QLatin1String("N110Click"))
        list = TailsWithOmission(history, 1);
    else if (op == QLatin1String("N21Click"))
        list = TailsWithOmission(history, 2);
    else if (op == QLatin1String("N351Click"))
        list = TailsWithOmission(history, 3);
    else if (op == QLatin1String("N51Click"))
        list = TailsWithOmission(history, 5);
    else if (op == QLatin1String("N03Click"))
        list = countRange(parentCaption.toInt(), item.caption.toInt());
    else if (!item.list.isEmpty())
        list = item.list;
    else if (!analysisPaste(op, list))
        return;
    ControlState shown;
    // The list is formatted by the tag stored on the editor, and setEditorText writes the result
    // straight into the widget, bypassing any guard.
    pasteNumberList(shown, target->property(TargetTag).toInt(), list);
    setEditorText(target, shown.text);
}
