// BetListPanel, the bet list of BetFilterPage: the page view, its buttons and selector, the copy commands, the
// hand-over to the detail window and the list commands with their files; and the page's side of the list.
#include "betting/betTexts.h"
#include "betting/check/listToolTexts.h"
#include "betting/list/PageNumberModel.h"
#include "betting/list/betListCommands.h"
#include "betting/list/betListFile.h"
#include "betting/list/betListView.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/BetListPanel.h"
#include "betting/ui/BetListWindowOpener.h"
#include "betting/ui/BlueReplace.h"
#include "betting/ui/ExportListFrm.h"
#include "betting/ui/FilterPanel.h"
#include "betting/ui/PageSelector.h"
#include "betting/ui/RedBallCount.h"
#include "betting/ui/UnFilterFrm.h"
#include "betting/ui/betListLines.h"
#include "betting/ui/chkFrm.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/IniFile.h"
#include "platform/ProgressThrottle.h"
#include "platform/ui/LongLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both the page step buttons and the list command buttons are made here, as flat auto-raise tool
// buttons with their object name, text and tooltip.
QToolButton* pageButton(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// The WidgetWithChildrenShortcut context lets a shortcut fire only while a widget holding the
// action, or one of its children, has the focus. The tooltip falls back to the caption when no
// hint is given, while the status tip stays the hint, possibly empty.
QAction* listMenuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut = {},
                      const QString& hint = {})
{
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    return action;
}

} // namespace

// The panel is a child of the page, so it is destroyed with it. The constructor builds only
// Panel16 with a stretch above the status bar. buildControls later replaces those layout items
// with the full list panel.
BetListPanel::BetListPanel(PageHost& host, BetFilterPage& page, BetList& bets, UndoHistory& undo)
    : QObject(&page), m_host(host), m_page(page), Bets(bets), Undo(undo)
{
    Panel16 = new QFrame(&page);
    Panel16->setObjectName(QStringLiteral("Panel16"));
    Panel16->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Panel16->setFixedWidth(230);
    StatusBar2 = new PanelStatusBar(Panel16);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    // Its text changes with every page of the list; the page around it stays put.
    StatusBar2->holdPanelSizes();
    auto* listLayout = new QVBoxLayout(Panel16);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch keeps the status bar at the foot of Panel16 until buildControls fills the panel.
    listLayout->addStretch();
    listLayout->addWidget(StatusBar2);
}

// Panel16: the page buttons and selector, the command buttons, the list and its count.
void BetListPanel::buildControls()
{
    PN_ListCtrl = new QFrame(Panel16);
    PN_ListCtrl->setObjectName(QStringLiteral("PN_ListCtrl"));
    SBT_Home = pageButton(QStringLiteral("SBT_Home"), QStringLiteral("|<"), BetTexts::HintHome, PN_ListCtrl);
    SBT_Pre = pageButton(QStringLiteral("SBT_Pre"), QStringLiteral("<"), BetTexts::HintPrevious, PN_ListCtrl);
    SBT_Next = pageButton(QStringLiteral("SBT_Next"), QStringLiteral(">"), BetTexts::HintNext, PN_ListCtrl);
    SBT_end = pageButton(QStringLiteral("SBT_end"), QStringLiteral(">|"), BetTexts::HintEnd, PN_ListCtrl);
    auto* selector = new PageSelector(PN_ListCtrl);
    CB_ListPageCtrl = selector;
    CB_ListPageCtrl->setObjectName(QStringLiteral("CB_ListPageCtrl"));
    CB_ListPageCtrl->setToolTip(BetTexts::HintPageSelector);
    CB_ListPageCtrl->setEditable(false);
    // PageNumbers is the selector's page model; refresh sets its page count and ShowBetListPage
    // reads it.
    PageNumbers = selector->pages();
    auto* pageLayout = new QHBoxLayout(PN_ListCtrl);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    pageLayout->setSpacing(1);
    pageLayout->addWidget(SBT_Home);
    pageLayout->addWidget(SBT_Pre);
    pageLayout->addWidget(CB_ListPageCtrl, 1);
    pageLayout->addWidget(SBT_Next);
    pageLayout->addWidget(SBT_end);
    // Hidden, the pager keeps its room, so the command buttons below it never move under the mouse.
    QSizePolicy keepRoom = PN_ListCtrl->sizePolicy();
    // Keeping its size while hidden means showing or hiding the pager never shifts the buttons and
    // list below.
    keepRoom.setRetainSizeWhenHidden(true);
    PN_ListCtrl->setSizePolicy(keepRoom);
    PN_ListCtrl->hide();
    connect(SBT_Home, &QToolButton::clicked, this, &BetListPanel::SBT_HomeClick);
    connect(SBT_Pre, &QToolButton::clicked, this, &BetListPanel::SBT_PreClick);
    connect(SBT_Next, &QToolButton::clicked, this, &BetListPanel::SBT_NextClick);
    connect(SBT_end, &QToolButton::clicked, this, &BetListPanel::SBT_endClick);
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. That is why
    // showPageAt calls CB_ListPageCtrlChange itself after setting the index.
    connect(CB_ListPageCtrl, &QComboBox::activated, this, &BetListPanel::CB_ListPageCtrlChange);

    auto* buttons = new QFrame(Panel16);
    buttons->setObjectName(QStringLiteral("PN_ListButtons"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(1, 1, 1, 1);
    buttonLayout->setSpacing(1);
    // The caption and hint are references to the text constants, so the table holds no copies of
    // them.
    struct Command
    {
        const char* name;
        const QString& caption;
        const QString& hint;
        void (BetListPanel::*run)();
    };
    const Command commands[] = {
        {"Btn_listClear", BetTexts::MenuClear, BetTexts::HintClear, &BetListPanel::Btn_listClearClick},
        {"Btn_listDel", BetTexts::MenuDelete, BetTexts::HintDelete, &BetListPanel::Btn_listDelClick},
        {"Btn_listSave", BetTexts::MenuSave, BetTexts::HintSave, &BetListPanel::Btn_listSaveClick},
        {"Btn_listLoad", BetTexts::MenuLoad, BetTexts::HintLoad, &BetListPanel::Btn_listLoadClick},
        {"Btn_ListAdd", BetTexts::MenuAdd, BetTexts::HintAdd, &BetListPanel::PopM_ListAddClick},
        {"Btn_ListExport", BetTexts::MenuExport, BetTexts::HintExport, &BetListPanel::Btn_ListExportClick},
        {"Btn_listChk", ListToolTexts::ListCheckMenu, ListToolTexts::ListCheckHint, &BetListPanel::Btn_listChkClick},
    };
    // Each button's caption drops any "..." of its menu text, so a caption ending in an ellipsis
    // shows without it. Btn_ListAdd runs PopM_ListAddClick, the merge of a file into the list.
    for (const Command& c : commands) {
        QToolButton* button =
            pageButton(QString::fromLatin1(c.name), QString(c.caption).remove(QStringLiteral("...")), c.hint, buttons);
        connect(button, &QToolButton::clicked, this, c.run);
        buttonLayout->addWidget(button);
    }
    buttonLayout->addStretch();

    // The list allows extended selection. Its viewport is filtered by this panel, so a double
    // click on empty space also reaches eventFilter.
    CastList = new QListWidget(Panel16);
    CastList->setObjectName(QStringLiteral("CastList"));
    CastList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CastList->setUniformItemSizes(true);
    CastList->setContextMenuPolicy(Qt::CustomContextMenu);
    CastList->viewport()->installEventFilter(this);

    // The menu is parented to the page and shows the item tooltips set by listMenuItem.
    PM_ListMenu = new QMenu(&m_page);
    PM_ListMenu->setObjectName(QStringLiteral("PM_ListMenu"));
    PM_ListMenu->setToolTipsVisible(true);
    PopM_ListCopy = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListCopy"), BetTexts::MenuCopy,
                                 QKeySequence(Qt::CTRL | Qt::Key_C));
    // Btn_ListAddClick is the copy command: it puts the selected shown lines on the clipboard.
    connect(PopM_ListCopy, &QAction::triggered, this, &BetListPanel::Btn_ListAddClick);
    auto* copySpace = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListCopySpace"), BetTexts::MenuCopySpace,
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), BetTexts::HintCopySpace);
    connect(copySpace, &QAction::triggered, this, &BetListPanel::PopM_ListCopySpaceClick);
    auto* selectAll = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListSelectAll"), BetTexts::MenuSelectAll,
                                   QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(selectAll, &QAction::triggered, this, &BetListPanel::PopM_ListSelectAllClick);
    auto* selectOther = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListSelectOther"), BetTexts::MenuSelectOther,
                                     QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    connect(selectOther, &QAction::triggered, this, &BetListPanel::PopM_ListSelectOtherClick);
    PM_ListMenu->addSeparator();
    PopM_Delete =
        listMenuItem(PM_ListMenu, QStringLiteral("PopM_Delete"), BetTexts::MenuDelete, QKeySequence(Qt::Key_Delete));
    connect(PopM_Delete, &QAction::triggered, this, &BetListPanel::Btn_listDelClick);
    auto* clear = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListClear"), BetTexts::MenuClear,
                               QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(clear, &QAction::triggered, this, &BetListPanel::Btn_listClearClick);
    PM_ListMenu->addSeparator();
    auto* save = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListSave"), BetTexts::MenuSave,
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &BetListPanel::Btn_listSaveClick);
    auto* open = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListOpen"), BetTexts::MenuLoad,
                              QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &BetListPanel::Btn_listLoadClick);
    auto* add = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListAdd"), BetTexts::MenuAdd,
                             QKeySequence(Qt::CTRL | Qt::Key_M), BetTexts::HintAdd);
    connect(add, &QAction::triggered, this, &BetListPanel::PopM_ListAddClick);
    auto* exportList = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ListExport"), BetTexts::MenuExport,
                                    QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportList, &QAction::triggered, this, &BetListPanel::PopM_ListExportClick);
    PM_ListMenu->addSeparator();
    auto* detail = listMenuItem(PM_ListMenu, QStringLiteral("detailAnalysis"), BetTexts::MenuDetailAnalysis);
    connect(detail, &QAction::triggered, this, &BetListPanel::detailAnalysisClick);
    auto* hlt = listMenuItem(PM_ListMenu, QStringLiteral("PopM_HLT"), BetTexts::MatrixDistributionMenu);
    connect(hlt, &QAction::triggered, this, &BetListPanel::PopM_HLTClick);
    auto* batchFilter = listMenuItem(PM_ListMenu, QStringLiteral("PopM_ComArea"), ConditionTexts::BatchFilterMenu, {},
                                     ConditionTexts::BatchFilterHint);
    // The batch filter item goes straight to the page, not to this panel.
    connect(batchFilter, &QAction::triggered, &m_page, &BetFilterPage::PopM_ComAreaClick);
    auto* redCount = listMenuItem(PM_ListMenu, QStringLiteral("PopM_RBCount"), ListToolTexts::RedCountMenu);
    connect(redCount, &QAction::triggered, this, &BetListPanel::PopM_RBCountClick);
    auto* blueReplace = listMenuItem(PM_ListMenu, QStringLiteral("PopM_BlueReplace"), ListToolTexts::BlueReplacePopup,
                                     QKeySequence(Qt::CTRL | Qt::Key_B), ListToolTexts::BlueReplaceHint);
    connect(blueReplace, &QAction::triggered, this, &BetListPanel::PopM_BlueReplaceClick);
    // The shortcuts work while the list has the focus, as the list's own menu keys did.
    CastList->addActions(PM_ListMenu->actions());
    // Copy and delete start off; applyControlStates switches them as the list's states change.
    PopM_ListCopy->setEnabled(false);
    PopM_Delete->setEnabled(false);
    connect(CastList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_ListMenu->popup(CastList->viewport()->mapToGlobal(at)); });

    auto* listLayout = static_cast<QVBoxLayout*>(Panel16->layout());
    // Deleting a layout item does not delete its widget, so the status bar survives. Only the
    // constructor's stretch and item go, and the status bar is then added back below the list.
    while (QLayoutItem* item = listLayout->takeAt(0))
        delete item;
    listLayout->addWidget(PN_ListCtrl);
    listLayout->addWidget(buttons);
    listLayout->addWidget(CastList, 1);
    listLayout->addWidget(StatusBar2);
    // Page 0 is shown at once, so the list and its status text are filled before the first
    // refresh.
    ShowBetListPage(0);
}

QAction* BetFilterPage::mainMenuItem(const QString& name) const
{
    // The action is looked up by object name among the owner window's children. The result is null
    // when there is no owner window or no such action.
    return host().ownerWindow() ? host().ownerWindow()->findChild<QAction*>(name) : nullptr;
}

void BetFilterPage::applyListControlStates(const ListControlStates& states)
{
    // A null control or an unset state leaves the control as it is; only states with a value are
    // applied.
    const auto apply = [](QObject* control, const std::optional<bool>& enabled) {
        if (!control || !enabled)
            return;
        if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(*enabled);
        else if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setEnabled(*enabled);
    };
    // The filter panel is set first, then the main menu's copy item, then the list panel's items.
    Filtering->applyControlStates(states);
    apply(mainMenuItem(QStringLiteral("Menu_CastListCopy")), states.Menu_CastListCopy);
    Listing->applyControlStates(states);
}

void BetListPanel::applyControlStates(const ListControlStates& states)
{
    // Only the states that carry a value change their menu item.
    if (states.PopM_ListCopy)
        PopM_ListCopy->setEnabled(*states.PopM_ListCopy);
    if (states.PopM_Delete)
        PopM_Delete->setEnabled(*states.PopM_Delete);
}

int BetFilterPage::notify(const BetNotice& notice)
{
    // The status text is set before the message box opens, so it is visible while the box waits.
    // The return value is the button pressed, which callers compare with DialogService::Yes.
    if (!notice.statusText.isEmpty())
        host().setStatusText(notice.statusText);
    return host().dialogs().message(host().ownerWindow(), notice.caption, notice.text, notice.icon, notice.buttons);
}

int BetFilterPage::showNotice(const BetNotice& notice, QWidget* asking)
{
    // The scope holds the asking window set on the dialog service for the whole notify call.
    const DialogService::AskingWindow scope(host().dialogs(), asking);
    return notify(notice);
}

void BetFilterPage::setBetList(const BetList& bets)
{
    Bets = bets;
    // The filter count is set here and again inside RefreshBetListView.
    Filtering->setBetCount(Bets.count());
    RefreshBetListView();
}

void BetFilterPage::RefreshBetListView()
{
    // Listing->refresh returns the number of lines now shown, and listControlStates turns that
    // number into the control states. An empty page, for example, gives 0.
    applyListControlStates(listControlStates(ListCommand::Refresh, Listing->refresh()));
    Filtering->setBetCount(Bets.count());
}

qint64 BetListPanel::refresh()
{
    // The pager's visibility, the selector's page count and the page to show all come from the bet
    // count alone.
    const BetListViewState view = betListViewState(Bets.count());
    PN_ListCtrl->setVisible(view.pagePanelVisible);
    PageNumbers->setPageCount(view.selectorItems);
    {
        // The blocker keeps listeners of the selector's index change from reacting when it is
        // reset to the first item.
        const QSignalBlocker quiet(CB_ListPageCtrl);
        CB_ListPageCtrl->setCurrentIndex(0);
    }
    ShowBetListPage(view.shownPage);
    // The number of shown lines is returned, not the size of the list.
    return qint64(ShownLines.size());
}

// A double click anywhere on the list, not only on a line, hands the list to the detail window.
bool BetListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed, so the list does not also handle it.
    if (CastList && event->type() == QEvent::MouseButtonDblClick && watched == CastList->viewport()) {
        detailAnalysisClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void BetListPanel::ShowBetListPage(int Page)
{
    // Before a selector exists the page count is taken as 1. The page found is kept in ShownPage,
    // and ShownLines keeps its lines, so copy and delete map the selected rows back to bets
    // through them.
    ShownPage = betListPage(Bets.count(), Page, PageNumbers ? PageNumbers->pageCount() : 1);
    ShownLines = betListPageLines(Bets, ShownPage);
    ShowBetListLines(CastList, ShownLines);
    // The page's status text goes to the first panel of the list's status bar.
    StatusBar2->setPanelText(0, ShownPage.statusText);
}

void BetListPanel::CB_ListPageCtrlChange()
{
    // Selector items count from 0 while pages count from 1, so choosing the third item shows page
    // 3.
    ShowBetListPage(CB_ListPageCtrl->currentIndex() + 1);
}

// A page step's target, none (-1) when there is no page to go to.
void BetListPanel::showPageAt(int index)
{
    if (index < 0)
        return;
    // The index is set first because CB_ListPageCtrlChange reads the page from the selector.
    CB_ListPageCtrl->setCurrentIndex(index);
    CB_ListPageCtrlChange();
}

void BetListPanel::SBT_HomeClick()
{
    // Each step helper gets the current index, and the forward steps also get the item count, to
    // find their target.
    showPageAt(pageHomeIndex(CB_ListPageCtrl->currentIndex()));
}

void BetListPanel::SBT_PreClick()
{
    showPageAt(pagePreviousIndex(CB_ListPageCtrl->currentIndex()));
}

void BetListPanel::SBT_NextClick()
{
    showPageAt(pageNextIndex(CB_ListPageCtrl->currentIndex(), CB_ListPageCtrl->count()));
}

void BetListPanel::SBT_endClick()
{
    showPageAt(pageEndIndex(CB_ListPageCtrl->currentIndex(), CB_ListPageCtrl->count()));
}

QList<int> BetListPanel::selectedRows() const
{
    QList<int> rows;
    // The rows come out in ascending order, as indexes into the shown page, not into the whole
    // list.
    for (int row = 0; row < CastList->count(); ++row) {
        if (CastList->item(row)->isSelected())
            rows << row;
    }
    return rows;
}

void BetFilterPage::copyToClipboard(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

void BetListPanel::Btn_ListAddClick()
{
    // Only selected lines of the shown page are copied; the space variant passes true to
    // copiedBetsText.
    QApplication::clipboard()->setText(copiedBetsText(ShownLines, selectedRows()));
}

void BetListPanel::PopM_ListCopySpaceClick()
{
    QApplication::clipboard()->setText(copiedBetsText(ShownLines, selectedRows(), true));
}

void BetFilterPage::Menu_CClick(QWidget* popupComponent)
{
    // The selected text is taken according to the widget's type. For any other widget, or when
    // nothing is selected, the clipboard is left untouched.
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(popupComponent))
        text = line->selectedText();
    else if (auto* list = qobject_cast<LongLineEdit*>(popupComponent))
        text = list->selectedText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(popupComponent))
        text = plain->textCursor().selectedText();
    else if (auto* rich = qobject_cast<QTextEdit*>(popupComponent))
        text = rich->textCursor().selectedText();
    if (text.isEmpty())
        return;
    // A text cursor gives its line ends as paragraph separators.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    copyToClipboard(text);
}

void BetListPanel::detailAnalysisClick()
{
    // The detail window marks bets by their index in the list it was filled from: a shrink about to replace
    // the list must end first (a filter run holds the whole window meanwhile).
    if (m_page.shrinkRunning())
        return;
    // An empty list does nothing, and a list that is too large only gets a notice.
    switch (detailAnalysisCheck(Bets.count())) {
    case DetailAnalysis::Nothing:
        return;
    case DetailAnalysis::TooLarge:
        m_page.notify(detailTooLargeNotice());
        return;
    case DetailAnalysis::Open:
        break;
    }
    m_page.setStatusLine(BetTexts::DetailInitialising);
    QStringList cells;
    ProgressThrottle shown([this](const QString& text) { m_page.setStatusLine(text); });
    // Every bet is checked in list order, with the status line showing progress. The first bet
    // with a bad format stops the run with a notice, and no window opens.
    for (qint64 k = 0; k < Bets.count(); ++k) {
        shown.reportWith([k] { return detailProgressText(k); });
        if (!detailAnalysisRow(Bets.text(k), k, cells)) {
            m_page.notify(detailBadFormatNotice());
            return;
        }
    }
    // The final count replaces any throttled progress text before the done message.
    m_host.setStatusText(detailProgressText(Bets.count()));
    m_host.setStatusText(BetTexts::DetailDone);
    if (m_opener)
        m_opener->openBetListDetail(m_host.ownerWindow(), m_page);
}

void BetFilterPage::removeBets(std::span<const qint64> indexes)
{
    // The indexes are removed in one pass; the view is refreshed by the caller, as BetListHost
    // states.
    Bets.removeIndexes(indexes);
}

void BetListPanel::PopM_ListSelectAllClick()
{
    CastList->selectAll();
}

void BetListPanel::PopM_ListSelectOtherClick()
{
    // Each row's selection is flipped, so the selected and unselected lines of the shown page
    // swap.
    for (int row = 0; row < CastList->count(); ++row) {
        QListWidgetItem* item = CastList->item(row);
        item->setSelected(!item->isSelected());
    }
}

void BetListPanel::Btn_listClearClick()
{
    if (m_page.shrinkRunning())
        return;
    // The list is cleared and shown first, then the Clear states are applied with a count of 0.
    Bets.clear();
    m_page.RefreshBetListView();
    m_page.applyListControlStates(listControlStates(ListCommand::Clear, 0));
}

void BetListPanel::Btn_listDelClick()
{
    if (m_page.shrinkRunning())
        return;
    // An empty view has nothing selected, so the delete stops before touching the list.
    if (CastList->count() == 0)
        return;
    // The selected rows are mapped through ShownPage to bets in the whole list. The states are
    // worked out from the new count before the refresh redraws the page.
    deleteSelectedBets(Bets, ShownPage, selectedRows());
    m_page.applyListControlStates(listControlStates(ListCommand::Delete, Bets.count()));
    m_page.RefreshBetListView();
}

QString BetFilterPage::chooseSaveFile()
{
    // The dialog starts in AppDir with the save filter; a cancel returns an empty path.
    const QString chosen =
        host().dialogs().saveFileName(host().ownerWindow(), {}, state().AppDir, BetTexts::SaveFilter);
    if (chosen.isEmpty())
        return {};
    // The txt suffix is added before the existence check, so the overwrite question asks about the
    // file that will really be written.
    const QString path = withTxtSuffix(chosen);
    if (QFile::exists(path) && notify(overwriteQuestion()) != DialogService::Yes)
        return {};
    return path;
}

void BetListPanel::Btn_listSaveClick()
{
    // An empty list is refused with only a status text; no dialog opens.
    if (Bets.isEmpty()) {
        m_host.setStatusText(BetTexts::SaveEmptyList);
        return;
    }
    const QString path = m_page.chooseSaveFile();
    if (path.isEmpty())
        return;
    if (!writeBetListFile(path, Bets)) {
        m_page.notify(writeFailedNotice(path));
        return;
    }
    m_page.notify(listSavedNotice());
}

void BetListPanel::Btn_listLoadClick()
{
    if (m_page.shrinkRunning())
        return;
    // The dialog starts in AppDir with the open filter; a cancel leaves the list unchanged.
    const QString path =
        m_host.dialogs().openFileName(m_host.ownerWindow(), {}, m_host.state().AppDir, BetTexts::OpenFilter);
    if (path.isEmpty())
        return;
    m_host.setStatusText(BetTexts::StatusOpening);
    // Each status text is repainted at once, so it shows during the work that follows on this
    // thread.
    m_host.repaintStatus();
    m_host.setStatusText(BetTexts::StatusChecking);
    m_host.repaintStatus();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BetListLoad load = loadBetListFile(path);
    // The wait cursor covers only the file read and is restored before any notice. On an error the
    // list and the undo history stay unchanged.
    QApplication::restoreOverrideCursor();
    if (load.error) {
        m_page.notify(betListFileNotice(load.error));
        return;
    }
    m_host.setStatusText(BetTexts::StatusLoading);
    m_host.repaintStatus();
    // applyBetListLoad updates the list and the undo history; the view, the control states and the
    // undo button then follow them in that order.
    applyBetListLoad(load, Bets, Undo);
    m_page.RefreshBetListView();
    m_page.applyListControlStates(listControlStates(ListCommand::LoadOrMerge, Bets.count()));
    m_page.updateUndoButton();
    m_host.setStatusText(BetTexts::StatusLoadDone);
}

void BetListPanel::PopM_ListAddClick()
{
    if (m_page.shrinkRunning())
        return;
    const QString path =
        m_host.dialogs().openFileName(m_host.ownerWindow(), {}, m_host.state().AppDir, BetTexts::OpenFilter);
    if (path.isEmpty())
        return;
    // A file that cannot be read is refused before the question about it.
    if (const BetListFileError opens = betListFileOpens(path)) {
        m_page.notify(betListFileNotice(opens));
        return;
    }
    // The dedup answer is asked only after the file is known to open. Answering No merges without
    // removing duplicates.
    const bool dedup = m_page.notify(mergeDedupQuestion()) == DialogService::Yes;
    m_host.setStatusText(BetTexts::StatusMergeChecking);
    m_host.repaintStatus();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback repaints the status line with each merged index, so progress shows while this
    // thread is busy.
    const BetListMerge merge = mergeBetListFile(Bets, path, dedup, [this](qint64 index) {
        m_host.setStatusText(mergeProgressText(index));
        m_host.repaintStatus();
    });
    QApplication::restoreOverrideCursor();
    if (merge.error) {
        m_page.notify(betListFileNotice(merge.error));
        return;
    }
    QString writeProblem;
    // applyBetListMerge reports a problem writing under AppDir through writeProblem. That problem
    // only adds a warning; the merged list is still shown.
    applyBetListMerge(merge, Bets, Undo, m_host.state().AppDir, &writeProblem);
    if (!writeProblem.isEmpty())
        m_page.notify(
            {BetTexts::CaptionTavrin, writeProblem, DialogService::Icon::Warning, DialogService::Ok, writeProblem});
    m_host.setStatusText(BetTexts::StatusMergeDone);
    m_host.repaintStatus();
    m_page.RefreshBetListView();
    m_page.applyListControlStates(listControlStates(ListCommand::LoadOrMerge, Bets.count()));
    m_page.updateUndoButton();
}

void BetFilterPage::setStatusLine(const QString& text)
{
    host().setStatusText(text);
    // The repaint makes the text show at once, even during long work on this thread.
    host().repaintStatus();
}

QString BetFilterPage::askSaveFileName()
{
    // Unlike chooseSaveFile, this adds no suffix and asks no overwrite question.
    return host().dialogs().saveFileName(host().ownerWindow(), {}, state().AppDir, BetTexts::SaveFilter);
}

void BetListPanel::PopM_ListExportClick()
{
    auto* window = new TExportListFrm(m_page, m_host.ownerWindow());
    window->show();
}

void BetListPanel::Btn_ListExportClick()
{
    auto* window = new TExportListFrm(m_page, m_host.ownerWindow());
    // The export button also preselects the first separators, which the menu item does not.
    window->chooseFirstSeparators();
    window->show();
}

void BetFilterPage::ExportBetListFormatted(QChar RedSeparator, QChar BlueSeparator, int BetsPerLine, bool RedsOnly,
                                           const QString& FileName)
{
    // The suffix is added first, so the overwrite question is about the file that export writes.
    const QString path = withTxtSuffix(FileName);
    if (QFile::exists(path) && notify(exportOverwriteQuestion()) != DialogService::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each status line replaces the one before, so the last that applies stays until the export
    // ends. For example, exporting reds only with '-' leaves the reds-only text. The blue
    // separator text is shown only when blues are exported.
    setStatusLine(BetTexts::StatusExportFormatting);
    if (RedsOnly)
        setStatusLine(BetTexts::StatusExportRedsOnly);
    if (RedSeparator != QLatin1Char('-'))
        setStatusLine(BetTexts::StatusExportRedSeparator);
    if (BlueSeparator != QLatin1Char('+') && !RedsOnly)
        setStatusLine(BetTexts::StatusExportBlueSeparator);
    const bool written = ::ExportBetListFormatted(Bets, RedSeparator, BlueSeparator, BetsPerLine, RedsOnly, path);
    // The status line is cleared and the cursor restored before either notice opens.
    setStatusLine({});
    QApplication::restoreOverrideCursor();
    if (!written) {
        notify(writeFailedNotice(path));
        return;
    }
    notify(exportDoneNotice());
}

void BetFilterPage::replaceBetList(const BetList& bets)
{
    Bets = bets;
    // RefreshBetListView also updates the filter count, so this has the same effect as setBetList.
    RefreshBetListView();
}

void BetFilterPage::Btn_UndoFilterClick()
{
    // The undo chooser is refused while a shrink runs, because the shrink's end replaces the list.
    if (shrinkRunning())
        return;
    auto* chooser = new TunFilterFrm(*this, host().ownerWindow());
    chooser->show();
}

void BetFilterPage::ResetUndoHistory()
{
    // The history restarts from the present list, and the undo button follows it.
    Undo.ResetUndoHistory(Bets);
    updateUndoButton();
}

void BetFilterPage::listEmptiedControls()
{
    // Four states are switched off and the last is left unset, so its control keeps its state.
    applyListControlStates({false, false, false, false, std::nullopt});
}

void BetFilterPage::PushUndoPoint(const BetList& RemovedBets)
{
    // The undo point keeps the present list and the bets just removed, and the button follows the
    // history.
    Undo.PushUndoPoint(Bets, RemovedBets);
    updateUndoButton();
}

void BetFilterPage::updateUndoButton()
{
    Btn_UndoFilter->setEnabled(Undo.undoButtonEnabled());
}

void BetListPanel::Btn_listChkClick()
{
    // The check window opens only for a list with bets.
    if (Bets.isEmpty())
        return;
    auto* frm = new TchkFrm(m_page, m_host.ownerWindow());
    frm->show();
}

void BetListPanel::PopM_RBCountClick()
{
    auto* frm = new TRedBallCountFrm(m_page, m_host.ownerWindow());
    frm->show();
}

void BetListPanel::PopM_BlueReplaceClick()
{
    // Blue replacement is refused while a shrink runs or the list is empty; its presets come from
    // the present list.
    if (m_page.shrinkRunning())
        return;
    if (Bets.isEmpty())
        return;
    auto* frm = new TBlueReplaceFrm(m_page, m_host.ownerWindow());
    frm->setPresets(blueReplacePresets(Bets));
    frm->show();
}

void BetListPanel::PopM_HLTClick()
{
    switch (matrixDistributionCheck(Bets.count())) {
    case MatrixDistribution::Nothing:
        return;
    case MatrixDistribution::TooLarge:
        m_page.notify(matrixTooLargeNotice());
        return;
    case MatrixDistribution::Ask:
        if (m_page.notify(matrixLargeQuestion()) != DialogService::Yes)
            return;
        break;
    case MatrixDistribution::Open:
        break;
    }
    // AppDir is joined directly to the relative path, so it must end in a path separator.
    const IniFile used(m_host.state().AppDir + QStringLiteral("UserSet/Matrix.txt"));
    // The first scheme entry is not counted, and the count never goes below zero: 5 schemes give
    // 4, and an empty list of schemes gives 0.
    const int schemeCount = std::max(int(m_host.state().schemes().MatrixSchemes.size()) - 1, 0);
    const int scheme =
        matrixDistributionScheme(used.readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1), schemeCount);
    // A scheme of 0 means none is usable, so the window does not open and the user gets a notice.
    if (scheme == 0) {
        m_page.notify(matrixNoSchemeNotice());
        return;
    }
    // Without an opener the command stops here silently.
    if (m_opener)
        m_opener->openMatrixDistribution(m_host.ownerWindow(), Bets, scheme);
}
