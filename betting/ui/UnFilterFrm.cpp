/*
 * Two dialogs share one undo history. TunFilterFrm lists the history points. When it closes with a
 * row selected, it rolls the bet list back to that point and can also restore the conditions. Its
 * partial button hands the point's bets and the current list to a PartialRestore and opens
 * TunFilter2Frm, which shows those bets page by page for ticking. That window either merges the
 * ticked bets into the list and closes the chooser, or hides and shows the chooser again.
 * SkipRollback on the chooser is the shared flag that keeps closeEvent from rolling back while a
 * partial restore is being prepared or after one has been applied.
 */
#include "betting/ui/UnFilterFrm.h"

#include "betting/betTexts.h"
#include "betting/list/PageNumberModel.h"
#include "betting/list/betNotices.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/PageSelector.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/ui/OwnedWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TunFilterFrm::TunFilterFrm(BetFilterPage& page, QWidget* owner) : QDialog(owner, Qt::Dialog), m_page(page)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("unFilterFrm"));
    setWindowTitle(BetTexts::UndoChooserCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    ck_LoadCondition = new QCheckBox(BetTexts::UndoLoadCondition, this);
    ck_LoadCondition->setObjectName(QStringLiteral("ck_LoadCondition"));
    ck_LoadCondition->setChecked(true);
    CK_LoadKilled = new QCheckBox(BetTexts::UndoLoadKilled, this);
    CK_LoadKilled->setObjectName(QStringLiteral("CK_LoadKilled"));
    ListB_Unfilter = new QListWidget(this);
    ListB_Unfilter->setObjectName(QStringLiteral("ListB_Unfilter"));
    ListB_Unfilter->setStyleSheet(QStringLiteral("QListWidget { color: blue; font-weight: bold; }"));
    BitBtn1 = new QPushButton(BetTexts::UndoRollbackButton, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(BetTexts::UndoPartialButton, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &TunFilterFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TunFilterFrm::BitBtn2Click);
    StatusBar1 = new PanelStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanelText(0, BetTexts::UndoChooserStatus);

    auto* bar = new QHBoxLayout;
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ck_LoadCondition);
    layout->addWidget(CK_LoadKilled);
    layout->addWidget(ListB_Unfilter, 1);
    layout->addLayout(bar);
    layout->addWidget(StatusBar1);

    // The main window takes no input while this window is open; no event loop of its own is run.
    setWindowModality(Qt::ApplicationModal);
    // With 0, a close with a selected row rolls back. BitBtn2Click and TunFilter2Frm::BitBtn1Click
    // set it to 1 to skip that.
    SkipRollback = 0;
    // Whether partial restore is offered at all is decided once, from the list size when the
    // window opens.
    BitBtn2->setEnabled(partialRestoreEnabled(m_page.betList().count()));
    ListB_Unfilter->addItems(m_page.undoHistory().chooserLines());
}

// The rollback itself is done in closeEvent, so closing by the title bar with a row selected rolls
// back exactly as this button does.
void TunFilterFrm::BitBtn1Click()
{
    close();
}

void TunFilterFrm::BitBtn2Click()
{
    const UndoHistory& history = m_page.undoHistory();
    const int k = ListB_Unfilter->currentRow();
    // The range check keeps betListAt from being called for row -1 (nothing current) or a row past
    // the points; pointBets is then 0.
    const qint64 pointBets = k >= 0 && k < history.pointCount() ? history.betListAt(k).count() : 0;
    // Nothing returns silently. TooFar leaves the chooser open with a notice. Only Ok goes on to
    // build the partial window.
    switch (partialRestoreCheck(k, history.pointCount(), pointBets, m_page.betList().count())) {
    case PartialRestoreCheck::Nothing:
        return;
    case PartialRestoreCheck::TooFar:
        m_page.showNotice(partialTooFarNotice(), this);
        return;
    case PartialRestoreCheck::Ok:
        break;
    }
    // The flag covers the whole preparation, so no rollback is triggered while it runs. It is
    // reset to 0 afterwards, so that after Cancel in the partial window a later close of the
    // chooser can still roll back.
    SkipRollback = 1;
    m_page.setStatusLine(BetTexts::StatusPreparingPartial);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A partial window left hidden by an earlier Cancel is deleted before a new one is built. The
    // last one is a child of this dialog and is freed with it.
    delete m_partial;
    m_partial =
        new TunFilter2Frm(m_page, *this, std::make_unique<PartialRestore>(history.betListAt(k), m_page.betList()));
    m_partial->show();
    // The chooser is hidden, not closed, so its closeEvent does not run and it stays alive for the
    // partial window's two buttons to return to.
    hide();
    m_page.setStatusLine({});
    QApplication::restoreOverrideCursor();
    SkipRollback = 0;
}

void TunFilterFrm::closeEvent(QCloseEvent* event)
{
    // k is -1 unless the current row is also selected. A current but deselected row therefore
    // rolls nothing back.
    const int k = ListB_Unfilter->currentItem() && ListB_Unfilter->currentItem()->isSelected()
                      ? ListB_Unfilter->currentRow()
                      : -1;
    // A rollback needs a chosen row and no partial restore pending or done.
    if (k >= 0 && SkipRollback == 0) {
        m_page.setStatusLine(BetTexts::StatusRollbackList);
        const bool loadCondition = ck_LoadCondition->isChecked();
        // This first call passes false as its last argument and yields the list. The conditions
        // come from a second call with true, made only once the list has been replaced.
        const UndoHistory::Rollback rollback = m_page.undoHistory().rollback(k, CK_LoadKilled->isChecked(), false);
        m_page.replaceBetList(rollback.betList);
        if (loadCondition) {
            m_page.setStatusLine(BetTexts::StatusRollbackConditions);
            // The snapshot is applied after the list is shown, as the status line tells.
            const UndoHistory::Rollback conditions = m_page.undoHistory().rollback(k, false, true);
            if (conditions.conditionsFailed)
                m_page.showNotice(conditionRestoreFailedNotice(), this);
        }
        m_page.setStatusLine(BetTexts::StatusRollbackDone);
    }
    // The base handler accepts the close. With WA_DeleteOnClose, the chooser and its child partial
    // window are then freed.
    QDialog::closeEvent(event);
}

namespace {

QToolButton* pageButton(const char* name, const char* text, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(text));
    button->setToolTip(hint);
    return button;
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint leaves the title bar without a close button, so
// this window is left only through its Restore and Cancel buttons.
TunFilter2Frm::TunFilter2Frm(BetFilterPage& page, TunFilterFrm& chooser, std::unique_ptr<PartialRestore> restore)
    : QDialog(&chooser, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_page(page), m_chooser(chooser),
      m_restore(std::move(restore))
{
    setOwnerWindow(this, &chooser);
    setObjectName(QStringLiteral("unFilter2Frm"));
    setWindowTitle(BetTexts::PartialCaption);
    setMinimumSize(635, 395);
    setWindowModality(Qt::ApplicationModal);
    SBT_Home = pageButton("SBT_Home", "|<", BetTexts::HintHome, this);
    SBT_Pre = pageButton("SBT_Pre", "<", BetTexts::HintPrevious, this);
    SBT_Next = pageButton("SBT_Next", ">", BetTexts::HintNext, this);
    SBT_end = pageButton("SBT_end", ">|", BetTexts::HintEnd, this);
    auto* selector = new PageSelector(this);
    CB_ListPageCtrl = selector;
    CB_ListPageCtrl->setObjectName(QStringLiteral("CB_ListPageCtrl"));
    CB_ListPageCtrl->setToolTip(BetTexts::HintPageSelector);
    // PageNumbers is the selector's page model; setPageCount below fills the combo with one entry
    // per page.
    PageNumbers = selector->pages();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ck_1 = new QCheckBox(BetTexts::PartialClearFirst, this);
    ck_1->setObjectName(QStringLiteral("ck_1"));
    BitBtn1 = new QPushButton(BetTexts::PartialRestoreButton, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(BetTexts::PartialCancelButton, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // Top-to-bottom flow with wrapping lays the page's bets out in columns that refit when the
    // window is resized.
    CheckListBox1->setFlow(QListView::TopToBottom);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    // Adds one context-menu entry, named for lookup, that runs the given member slot.
    const auto item = [this](const char* name, const QString& caption, void (TunFilter2Frm::*run)()) {
        QAction* action = pm1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, run);
    };
    item("N1", BetTexts::PartialSelectAll, &TunFilter2Frm::N1Click);
    item("N2", BetTexts::PartialClearAll, &TunFilter2Frm::N2Click);
    item("N3", BetTexts::PartialInvert, &TunFilter2Frm::N3Click);
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm1->popup(CheckListBox1->viewport()->mapToGlobal(at)); });
    // itemChanged fires on each tick, so every click writes the shown page's ticks to the model
    // straight away.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TunFilter2Frm::CheckListBox1ClickCheck);
    connect(SBT_Home, &QToolButton::clicked, this, &TunFilter2Frm::SBT_HomeClick);
    connect(SBT_Pre, &QToolButton::clicked, this, &TunFilter2Frm::SBT_PreClick);
    connect(SBT_Next, &QToolButton::clicked, this, &TunFilter2Frm::SBT_NextClick);
    connect(SBT_end, &QToolButton::clicked, this, &TunFilter2Frm::SBT_endClick);
    connect(CB_ListPageCtrl, &QComboBox::activated, this, &TunFilter2Frm::CB_ListPageCtrlChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TunFilter2Frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TunFilter2Frm::BitBtn2Click);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SBT_Home, SBT_Pre, CB_ListPageCtrl, SBT_Next, SBT_end, Label1,
                                                      Label2, ck_1, BitBtn1, BitBtn2})
        bar->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(CheckListBox1, 1);

    Label1->setText(m_restore->candidatesLabel());
    Label2->setText(m_restore->chosenLabel());
    PageNumbers->setPageCount(m_restore->pageCount());
    // When the restore has no paging, all five navigation controls are disabled together.
    const bool paged = m_restore->pageControlsEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{SBT_Home, SBT_Pre, SBT_Next, SBT_end, CB_ListPageCtrl})
        w->setEnabled(paged);
    CB_ListPageCtrl->setCurrentIndex(0);
    ShowPage(0);
}

void TunFilter2Frm::ShowPage(int p)
{
    // Blocking itemChanged while the list is cleared and refilled keeps each setCheckState from
    // calling CheckListBox1ClickCheck and writing half-built ticks back to the model.
    const QSignalBlocker quiet(CheckListBox1);
    // m_shownPage is set even for a page out of range. With pageCount 0, ShowPage(0) leaves an
    // empty list and m_shownPage at 0.
    m_shownPage = p;
    CheckListBox1->clear();
    if (p < 0 || p >= m_restore->pageCount())
        return;
    const QStringList lines = m_restore->pageLines(p);
    const QList<bool> ticks = m_restore->pageTicks(p);
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // QList::value returns false past the end, so a tick list shorter than the lines leaves
        // the rest unticked.
        item->setCheckState(ticks.value(i) ? Qt::Checked : Qt::Unchecked);
    }
}

// A negative index means "stay", which Previous and Next pass at the ends of the range.
void TunFilter2Frm::goToPage(int index)
{
    if (index < 0)
        return;
    CB_ListPageCtrl->setCurrentIndex(index);
    CB_ListPageCtrlChange();
}

void TunFilter2Frm::CB_ListPageCtrlChange()
{
    ShowPage(CB_ListPageCtrl->currentIndex());
}

void TunFilter2Frm::SBT_HomeClick()
{
    goToPage(0);
}

void TunFilter2Frm::SBT_PreClick()
{
    // On page 0 this passes -1, so nothing happens.
    goToPage(CB_ListPageCtrl->currentIndex() > 0 ? CB_ListPageCtrl->currentIndex() - 1 : -1);
}

void TunFilter2Frm::SBT_NextClick()
{
    const int index = CB_ListPageCtrl->currentIndex();
    // With 5 pages and index 4, index + 1 is not below 5, so -1 is passed and the page stays.
    goToPage(index + 1 < CB_ListPageCtrl->count() ? index + 1 : -1);
}

void TunFilter2Frm::SBT_endClick()
{
    // With no pages this passes -1 and does nothing.
    goToPage(CB_ListPageCtrl->count() - 1);
}

void TunFilter2Frm::CheckListBox1ClickCheck()
{
    // All ticks of the shown page are read again, not only the changed item, and they replace that
    // page's ticks in the model.
    QList<bool> ticks;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticks << (CheckListBox1->item(i)->checkState() == Qt::Checked);
    m_restore->setPageTicks(m_shownPage, ticks);
    Label2->setText(m_restore->chosenLabel());
}

void TunFilter2Frm::N1Click()
{
    // The command changes the model. The page is then rebuilt from the model so the boxes match,
    // and the chosen count is refreshed.
    m_restore->applyPageCommand(m_shownPage, PartialRestore::PageCommand::SelectAll);
    ShowPage(m_shownPage);
    Label2->setText(m_restore->chosenLabel());
}

void TunFilter2Frm::N2Click()
{
    m_restore->applyPageCommand(m_shownPage, PartialRestore::PageCommand::ClearAll);
    ShowPage(m_shownPage);
    Label2->setText(m_restore->chosenLabel());
}

void TunFilter2Frm::N3Click()
{
    m_restore->applyPageCommand(m_shownPage, PartialRestore::PageCommand::Invert);
    ShowPage(m_shownPage);
    Label2->setText(m_restore->chosenLabel());
}

void TunFilter2Frm::BitBtn1Click()
{
    // The merged list comes from the current list and the ticked bets; ck_1 asks for the list to
    // be cleared first.
    m_page.replaceBetList(m_restore->restore(m_page.betList(), ck_1->isChecked()));
    hide();
    // The flag is set before close() so the chooser's closeEvent does not also roll back over the
    // restored list. Closing the chooser frees it and this child window.
    m_chooser.SkipRollback = 1;
    m_chooser.close();
}

void TunFilter2Frm::BitBtn2Click()
{
    // SkipRollback is already back to 0 here, so closing the chooser later with a row selected
    // will roll back.
    m_chooser.show();
    hide();
}
