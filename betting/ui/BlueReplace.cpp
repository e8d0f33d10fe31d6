/*
 * A tool window over the page's bet list that either swaps one blue number for another in every
 * bet or adds copies of the bets carrying further blues. The constructor builds two mode choices,
 * three blue combos and a tick list of blues, wires them, and runs RadioButton2Click and
 * FormCreate so the enabled controls and the gray description labels match the starting state
 * before the window is first shown. setPresets may move the combos afterwards and refreshes the
 * labels itself. BitBtn1Click reads the chosen mode, computes a new list with replaceBlue or
 * addBlues, and finish hands that list to the page and closes the window, which then deletes
 * itself.
 */
#include "betting/ui/BlueReplace.h"

#include "betting/check/listToolTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "platform/ui/OwnedWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The tick list is a fixed grid of TickColumns columns with cells of TickCell pixels; the list's
// fixed size below is derived from both.
constexpr int TickColumns = 4;
constexpr QSize TickCell(44, 20);

// The QSignalBlocker keeps the combo silent while it is filled and is released on return; its
// first entry then becomes current, which FormCreate relies on for the first labels.
QComboBox* blueCombo(const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    const QSignalBlocker quiet(combo);
    combo->addItems(blueEntries());
    return combo;
}

} // namespace

TBlueReplaceFrm::TBlueReplaceFrm(BetFilterPage& page, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_page(page)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("BlueReplaceFrm"));
    setWindowTitle(ListToolTexts::BlueCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while this window is open; no event loop of its own is run.
    setWindowModality(Qt::WindowModal);

    RadioButton1 = new QRadioButton(ListToolTexts::BlueReplaceChoice, this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(ListToolTexts::BlueAddChoice, this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    CB_1 = blueCombo("CB_1", this);
    CB_2 = blueCombo("CB_2", this);
    CB_3 = blueCombo("CB_3", this);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setFlow(QListView::TopToBottom);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setUniformItemSizes(true);
    CheckListBox1->setGridSize(TickCell);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both frame edges plus four pixels of slack are added to width and height, so every cell fits
    // with the scroll bars switched off.
    const int frame = 2 * CheckListBox1->frameWidth() + 4;
    // Integer division: sixteen entries over four columns give four rows.
    const int rows = int(blueEntries().size()) / TickColumns;
    // With top-to-bottom flow and wrapping, entries fill a column downward and then wrap to the
    // next, so the fixed height decides how many sit in each column.
    CheckListBox1->setFixedSize(TickCell.width() * TickColumns + frame, TickCell.height() * rows + frame);
    for (const QString& entry : blueEntries()) {
        auto* item = new QListWidgetItem(entry, CheckListBox1);
        // Enabled and checkable but not selectable, so a click only toggles the tick.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    LB_Rtype1 = new QLabel(this);
    LB_Rtype1->setObjectName(QStringLiteral("LB_Rtype1"));
    LB_Rtype2 = new QLabel(this);
    LB_Rtype2->setObjectName(QStringLiteral("LB_Rtype2"));
    for (QLabel* label : {LB_Rtype1, LB_Rtype2})
        label->setStyleSheet(QStringLiteral("QLabel { color: gray; }"));
    BitBtn1 = new QPushButton(ListToolTexts::BlueStartButton, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto* choices = new QGridLayout;
    choices->addWidget(RadioButton1, 0, 0);
    choices->addWidget(CB_1, 0, 1);
    choices->addWidget(CB_2, 0, 2, Qt::AlignLeft);
    choices->addWidget(RadioButton2, 1, 0, Qt::AlignTop);
    choices->addWidget(CB_3, 1, 1, Qt::AlignTop);
    choices->addWidget(CheckListBox1, 1, 2, Qt::AlignLeft);
    choices->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(LB_Rtype1);
    layout->addWidget(LB_Rtype2);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);

    // Both CB_1 and CB_2 refresh the replace label, since it names both numbers; activated fires
    // only on a user choice, so setPresets calls the change slots itself.
    connect(CB_1, &QComboBox::activated, this, &TBlueReplaceFrm::CB_1Change);
    connect(CB_2, &QComboBox::activated, this, &TBlueReplaceFrm::CB_1Change);
    connect(CB_3, &QComboBox::activated, this, &TBlueReplaceFrm::CB_3Change);
    // Both buttons share one slot; a switch of mode toggles both and runs the slot twice, and the
    // last run sees the final state.
    connect(RadioButton1, &QRadioButton::toggled, this, &TBlueReplaceFrm::RadioButton2Click);
    connect(RadioButton2, &QRadioButton::toggled, this, &TBlueReplaceFrm::RadioButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TBlueReplaceFrm::BitBtn1Click);

    RadioButton1->setChecked(true);
    RadioButton2Click();
    FormCreate();
    adjustSize();
    // Centred on the screen, not on the main window.
    if (const QScreen* screen = owner ? owner->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TBlueReplaceFrm::FormCreate()
{
    CB_1Change();
    CB_3Change();
}

void TBlueReplaceFrm::setPresets(const BlueReplacePresets& presets)
{
    CB_1->setCurrentIndex(presets.replaceFrom);
    CB_2->setCurrentIndex(presets.replaceTo);
    CB_3->setCurrentIndex(presets.addFrom);
    CB_1Change();
    CB_3Change();
}

void TBlueReplaceFrm::CB_1Change()
{
    LB_Rtype1->setText(blueReplaceLabel(CB_1->currentText(), CB_2->currentText()));
}

void TBlueReplaceFrm::CB_3Change()
{
    LB_Rtype2->setText(blueAddLabel(CB_3->currentText()));
}

void TBlueReplaceFrm::RadioButton2Click()
{
    // Only the controls of the chosen mode are enabled.
    const bool add = RadioButton2->isChecked();
    CB_3->setEnabled(add);
    CheckListBox1->setEnabled(add);
    CB_1->setEnabled(!add);
    CB_2->setEnabled(!add);
}

void TBlueReplaceFrm::BitBtn1Click()
{
    // The wait cursor set here is restored once on every path: in finish, or before the early
    // return when nothing is ticked.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (RadioButton1->isChecked()) {
        m_page.setStatusLine(blueReplaceStatus(CB_1->currentText(), CB_2->currentText()));
        // toInt gives 0 for text that is not a number, so such a target sends the unchanged list
        // to finish, which still updates the status line and closes the window.
        const int to = CB_2->currentText().toInt();
        // Without a target nothing is replaced: a bet never loses its blue.
        finish(to >= 1 ? replaceBlue(m_page.betList(), CB_1->currentText().toInt(), to) : m_page.betList());
        return;
    }
    // The ticked blues are read from the item texts in list order.
    QList<int> ticked;
    for (int row = 0; row < CheckListBox1->count(); ++row)
        if (CheckListBox1->item(row)->checkState() == Qt::Checked)
            ticked << CheckListBox1->item(row)->text().toInt();
    // With no tick the window stays open after the notice, so the user can tick and start again.
    if (ticked.isEmpty()) {
        m_page.showNotice(noBlueTickedNotice(), this);
        QApplication::restoreOverrideCursor();
        return;
    }
    m_page.setStatusLine(ListToolTexts::StatusBlueAdding);
    finish(addBlues(m_page.betList(), CB_3->currentText().toInt(), ticked));
}

// The list is shown anew, the status line tells the end, the window closes.
void TBlueReplaceFrm::finish(const BetList& bets)
{
    // The page's list is replaced between the updating and done lines.
    m_page.setStatusLine(ListToolTexts::StatusBlueUpdating);
    m_page.setBetList(bets);
    m_page.setStatusLine(ListToolTexts::StatusBlueDone);
    QApplication::restoreOverrideCursor();
    // WA_DeleteOnClose makes close delete the window, so no member may be used after this call.
    close();
}
