/*
 * Lists, shows, commits and deletes formulas in a MasterStore, each stored under a key of three
 * numbers that the three selectors choose. The constructor opens the store and fills the list.
 * Picking a list entry sets the selectors, and any selector change looks the key up: the memo gets
 * the stored text and the list selection follows the key. Commit writes the memo under the current
 * key and deletes remove the selected keys, and both then relist. While a statement waits for a
 * lock, the store's busy hooks show a waiting message and a wait cursor. If the formulas could not
 * be read when the window was made, setVisible frees the window instead of showing it.
 */
#include "betting/ui/TMasterManFrm.h"

#include "betting/cast/masterManager.h"
#include "platform/DialogService.h"
#include "platform/ui/OwnedWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QStatusBar* statusBar(const char* name, QWidget* parent)
{
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // The size grip is hidden on both status bars.
    bar->setSizeGripEnabled(false);
    return bar;
}

QComboBox* selector(const char* name, const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Signals are blocked while the items are filled, so no slot runs before the window is
    // complete.
    const QSignalBlocker block(combo);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    return combo;
}

// The memo shows line breaks as typed; the store keeps CRLF between lines.
QString storedText(const QString& memoText)
{
    // Turning CRLF into LF first keeps existing CRLFs from doubling. For example, "a\r\nb\nc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc".
    QString text = memoText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString memoText(const QString& stored)
{
    QString text = stored;
    // The reverse of storedText: stored CRLFs become plain line breaks for the memo.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void choose(QComboBox* combo, int value)
{
    const QSignalBlocker block(combo);
    // A value not among the items gives index -1, which leaves the selector empty;
    // CB_baozhongChange then warns about it.
    combo->setCurrentIndex(combo->findText(QString::number(value)));
}

} // namespace

TMasterManFrm::TMasterManFrm(const QString& databasePath, DialogService& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Dialog), m_dialogs(dialogs)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("MasterManFrm"));
    setWindowTitle(MasterTexts::Caption);
    setAttribute(Qt::WA_DeleteOnClose);

    LB_1 = new QLabel(MasterTexts::Listed, this);
    LB_1->setObjectName(QStringLiteral("LB_1"));
    LST_Master = new QListWidget(this);
    LST_Master->setObjectName(QStringLiteral("LST_Master"));
    // Extended selection lets one Delete remove several keys.
    LST_Master->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(LST_Master, &QListWidget::itemClicked, this, &TMasterManFrm::LST_MasterClick);
    Stat_2 = statusBar("Stat_2", this);
    Stat_2->setToolTip(MasterTexts::DownloadHint);

    CB_xuanze = selector("CB_xuanze", masterRedChoices(), this);
    CB_xuanzhong = selector("CB_xuanzhong", masterHitChoices(), this);
    // The last selector's initial choices are built for 4. fillGuaranteed rebuilds them from the
    // middle selector when a key is chosen or the middle selector changes.
    CB_baozhong = selector("CB_baozhong", masterGuaranteedChoices(4), this);
    // A change of the first selector does not alter the last selector's choices, so it goes
    // straight to the lookup. A change of the middle selector rebuilds them first.
    connect(CB_xuanze, &QComboBox::activated, this, &TMasterManFrm::CB_baozhongChange);
    connect(CB_xuanzhong, &QComboBox::activated, this, &TMasterManFrm::CB_xuanzhongChange);
    connect(CB_baozhong, &QComboBox::activated, this, &TMasterManFrm::CB_baozhongChange);
    LB_Hit = new QLabel(this);
    LB_Hit->setObjectName(QStringLiteral("LB_Hit"));
    // The lookup result line is shown in red.
    QPalette red = LB_Hit->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LB_Hit->setPalette(red);
    Btn_Delete = new QPushButton(MasterTexts::Delete, this);
    Btn_Delete->setObjectName(QStringLiteral("Btn_Delete"));
    connect(Btn_Delete, &QPushButton::clicked, this, &TMasterManFrm::Btn_DeleteClick);
    Btn_Commit = new QPushButton(MasterTexts::Commit, this);
    Btn_Commit->setObjectName(QStringLiteral("Btn_Commit"));
    connect(Btn_Commit, &QPushButton::clicked, this, &TMasterManFrm::Btn_CommitClick);
    MEMO_Master = new QPlainTextEdit(this);
    MEMO_Master->setObjectName(QStringLiteral("MEMO_Master"));
    MEMO_Master->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MEMO_Master->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(MEMO_Master, &QPlainTextEdit::textChanged, this, &TMasterManFrm::MEMO_MasterChange);
    Stat_1 = statusBar("Stat_1", this);

    auto* left = new QVBoxLayout;
    left->addWidget(LB_1);
    left->addWidget(LST_Master, 1);
    left->addWidget(Stat_2);
    auto* selectors = new QHBoxLayout;
    const auto labelled = [this, selectors](const QString& caption, QComboBox* combo) {
        selectors->addWidget(new QLabel(caption, this));
        selectors->addWidget(combo);
    };
    labelled(MasterTexts::Reds, CB_xuanze);
    labelled(MasterTexts::Hits, CB_xuanzhong);
    labelled(MasterTexts::Guaranteed, CB_baozhong);
    selectors->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LB_Hit, 1);
    buttons->addWidget(Btn_Delete);
    buttons->addWidget(Btn_Commit);
    auto* right = new QVBoxLayout;
    right->addLayout(selectors);
    right->addLayout(buttons);
    right->addWidget(MEMO_Master, 1);
    right->addWidget(Stat_1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    resize(760, 480);
    // The window is placed centred over its owner.
    if (owner)
        move(owner->geometry().center() - rect().center());

    // A statement waiting for another program's lock lets the windows paint, and takes no input until it ends.
    Store.setBusyBreath([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // While waiting, the status line under the list explains why the window does not respond.
    Store.setBusyNotice([this](bool waiting) { showDatabaseWait(waiting); });
    // A failed open reports the store's message here. isOpen is then false, so the next line does
    // not try to list.
    if (!Store.open(databasePath))
        storeFailed();
    // When listing fails, listFormulas has already shown its message.
    m_unread = !Store.isOpen() || !listFormulas();
}

// Showing a window whose formulas were never read schedules its deletion instead. The call still
// returns normally and the object is freed later from the event loop. Hiding always passes
// through.
void TMasterManFrm::setVisible(bool visible)
{
    if (visible && m_unread) {
        deleteLater();
        return;
    }
    QWidget::setVisible(visible);
}

void TMasterManFrm::storeFailed()
{
    m_dialogs.message(this, MasterTexts::CaptionHint, Store.lastError(), DialogService::Icon::Error, DialogService::Ok);
}

void TMasterManFrm::showDatabaseWait(bool waiting)
{
    if (waiting) {
        // The current message is saved so it can be restored when the wait ends.
        m_statusBeforeWait = Stat_2->currentMessage();
        Stat_2->showMessage(SqlBusyWait::WaitingText);
        // Repaints at once, because the busy loop excludes input events and the message must be
        // visible during the wait.
        Stat_2->repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The earlier message comes back only if the waiting text is still showing, so a message set
    // during the wait is not overwritten.
    if (Stat_2->currentMessage() == SqlBusyWait::WaitingText)
        Stat_2->showMessage(m_statusBeforeWait);
}

void TMasterManFrm::ListFormulas()
{
    // Slot form of listFormulas; the result is not used.
    listFormulas();
}

bool TMasterManFrm::listFormulas()
{
    std::vector<MasterKey> keys;
    // Keys are read before the list is cleared, so a failed read leaves the list and its count as
    // they were.
    if (!Store.keys(keys)) {
        storeFailed();
        return false;
    }
    LST_Master->clear();
    for (const MasterKey& key : keys)
        LST_Master->addItem(masterKeyText(key));
    Stat_2->showMessage(masterCountText(LST_Master->count()));
    // The first entry is selected and shown, so a non-empty store opens with a formula on screen.
    if (LST_Master->count() > 0) {
        LST_Master->setCurrentRow(0);
        LST_MasterClick();
    }
    return true;
}

void TMasterManFrm::chooseKey(const MasterKey& key)
{
    choose(CB_xuanze, key.choose);
    choose(CB_xuanzhong, key.hit);
    // The middle value must be chosen before the last selector is rebuilt, because its choices
    // depend on it; the last value is chosen only after the rebuild.
    fillGuaranteed();
    choose(CB_baozhong, key.guaranteed);
}

void TMasterManFrm::LST_MasterClick()
{
    const QListWidgetItem* item = LST_Master->currentItem();
    // itemClicked also fires when a Ctrl-click deselects an entry, and that case does nothing. An
    // entry whose text does not parse as a key is ignored as well.
    if (!item || !item->isSelected())
        return;
    const std::optional<MasterKey> key = masterKeyFromText(item->text());
    if (!key)
        return;
    chooseKey(*key);
    CB_baozhongChange();
}

void TMasterManFrm::fillGuaranteed()
{
    // Rebuilds the last selector from the middle selector's number with signals blocked, and
    // starts at its first choice.
    const QSignalBlocker block(CB_baozhong);
    CB_baozhong->clear();
    CB_baozhong->addItems(masterGuaranteedChoices(CB_xuanzhong->currentText().toInt()));
    CB_baozhong->setCurrentIndex(0);
}

void TMasterManFrm::CB_xuanzhongChange()
{
    fillGuaranteed();
    CB_baozhongChange();
}

void TMasterManFrm::CB_baozhongChange()
{
    // The first selector without a current choice is reported and focused, and no lookup runs.
    const std::pair<QComboBox*, const QString*> checks[] = {{CB_xuanze, &MasterTexts::ChooseReds},
                                                            {CB_xuanzhong, &MasterTexts::ChooseHits},
                                                            {CB_baozhong, &MasterTexts::ChooseGuaranteed}};
    for (const auto& [combo, text] : checks) {
        if (combo->currentIndex() < 0) {
            m_dialogs.message(this, MasterTexts::CaptionHint, *text, DialogService::Icon::Warning, DialogService::Ok);
            combo->setFocus();
            return;
        }
    }
    const MasterKey key{CB_xuanze->currentText().toInt(), CB_xuanzhong->currentText().toInt(),
                        CB_baozhong->currentText().toInt()};
    QString text;
    // A false find with no store error means the key has no formula: the hit line says so and the
    // memo is emptied. A store error instead shows the message and leaves the memo unchanged.
    if (!Store.find(key, text)) {
        if (!Store.lastError().isEmpty()) {
            storeFailed();
            return;
        }
        LB_Hit->setText(masterMissingText(key));
        MEMO_Master->clear();
        return;
    }
    // Setting the memo text also triggers MEMO_MasterChange, which refreshes the line count.
    MEMO_Master->setPlainText(memoText(text));
    LB_Hit->setText(masterHoldsText(key, masterLineCount(text)));
    // The list selection follows the key; when the key is not listed, nothing stays selected.
    LST_Master->clearSelection();
    const QList<QListWidgetItem*> found = LST_Master->findItems(masterKeyText(key), Qt::MatchExactly);
    if (!found.isEmpty()) {
        LST_Master->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
}

void TMasterManFrm::MEMO_MasterChange()
{
    Stat_1->showMessage(masterLinesText(masterLineCount(MEMO_Master->toPlainText())));
}

void TMasterManFrm::Btn_CommitClick()
{
    const QString text = MEMO_Master->toPlainText();
    // An empty memo is never committed.
    if (text.isEmpty())
        return;
    const MasterKey key{CB_xuanze->currentText().toInt(), CB_xuanzhong->currentText().toInt(),
                        CB_baozhong->currentText().toInt()};
    if (!Store.commit(key, storedText(text))) {
        storeFailed();
        return;
    }
    m_dialogs.message(this, MasterTexts::CaptionHint, MasterTexts::Committed, DialogService::Icon::Information,
                      DialogService::Ok);
    // Relisting selects and shows the first entry, so the committed key is chosen again and looked
    // up afterwards.
    ListFormulas();
    chooseKey(key);
    CB_baozhongChange();
}

void TMasterManFrm::Btn_DeleteClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Entries stay in the widget during the loop. Each selected entry is named on the status line
    // and removed from the store, and text that does not parse as a key is skipped.
    for (int row = LST_Master->count() - 1; row >= 0; --row) {
        const QListWidgetItem* item = LST_Master->item(row);
        if (!item->isSelected())
            continue;
        Stat_2->showMessage(masterDeletingText(item->text()));
        const std::optional<MasterKey> key = masterKeyFromText(item->text());
        if (key && !Store.remove(*key)) {
            // The first failed removal stops the loop. The cursor is restored before the message,
            // and the relist shows what actually remains.
            QApplication::restoreOverrideCursor();
            storeFailed();
            ListFormulas();
            return;
        }
    }
    ListFormulas();
    QApplication::restoreOverrideCursor();
}
