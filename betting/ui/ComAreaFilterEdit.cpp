/*
 * Builds a frameless pick-list window that stays on top and opens centred over its owner: a
 * caption bar with a bold "X" button, a row of quick-tick buttons, and a check list that wraps
 * into columns. setItems fills the list. A quick button rewrites the ticks by passing its caption,
 * the item texts and the current ticks to pickListQuickTick. The "X" button emits written with
 * EditMode and the pickListText of the texts and ticks, then closes the window, which frees it.
 */
#include "betting/ui/ComAreaFilterEdit.h"

#include "betting/filter/filterEditors.h"
#include "platform/ui/OwnedWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The number of grid columns; the list's inner width is divided by it to get each cell's width.
constexpr int Columns = 6;
// Six rows, so that the 33 numbers fit in six columns within the window's fixed height.
constexpr int RowHeight = 15;
} // namespace

TComAreaFilterEditFrm::TComAreaFilterEditFrm(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("ComAreaFilterEditFrm"));
    // Closing frees the window, so a caller must not keep its pointer once written has been
    // emitted.
    setAttribute(Qt::WA_DeleteOnClose);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Panel1->setFixedHeight(20);
    PanelCaption = new QLabel(Panel1);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton1->setToolTip(ConditionTexts::PickListCloseHint);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setAutoRaise(true);
    auto* title = new QHBoxLayout(Panel1);
    title->setContentsMargins(4, 0, 0, 0);
    title->addWidget(PanelCaption, 1);
    title->addWidget(SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TComAreaFilterEditFrm::SpeedButton1Click);

    auto* quick = new QHBoxLayout;
    quick->setSpacing(1);
    for (const QString& caption : pickListQuickButtons()) {
        auto* button = new QToolButton(this);
        button->setText(caption);
        button->setFixedSize(28, 22);
        // The caption is captured by value, so each button hands its own caption to quickTick.
        connect(button, &QToolButton::clicked, this, [this, caption] { quickTick(caption); });
        quick->addWidget(button);
    }
    quick->addStretch();

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // Top-to-bottom flow with wrapping fills a column down to the list's height and then starts
    // the next one; Adjust lays the items out again when the list is resized.
    CheckListBox1->setFlow(QListView::TopToBottom);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    // A border of its own: the window has no frame.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);
    auto* layout = new QVBoxLayout(border);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(Panel1);
    layout->addLayout(quick);
    layout->addWidget(CheckListBox1, 1);

    setAutoFillBackground(true);
    setFixedSize(332, 151);
    // The 6 is the border layout's margin of 2 on each side plus the Box frame's line on each
    // side. With a list frame width of 1 the cell width is (332 - 6 - 2 - 2) / 6 = 53 pixels.
    CheckListBox1->setGridSize(QSize((332 - 6 - 2 * CheckListBox1->frameWidth() - 2) / Columns, RowHeight));
    // Without an owner the window keeps the position the window system gives it.
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void TComAreaFilterEditFrm::setPanelCaption(const QString& caption)
{
    PanelCaption->setText(caption);
}

void TComAreaFilterEditFrm::setItems(const QStringList& items, const QList<bool>& ticks)
{
    // Clearing first makes each call replace the items rather than append to them.
    CheckListBox1->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An item beyond the end of ticks starts unticked.
        item->setCheckState(i < ticks.size() && ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TComAreaFilterEditFrm::itemTexts() const
{
    QStringList texts;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        texts.append(CheckListBox1->item(i)->text());
    return texts;
}

QList<bool> TComAreaFilterEditFrm::ticks() const
{
    QList<bool> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked.append(CheckListBox1->item(i)->checkState() == Qt::Checked);
    return ticked;
}

void TComAreaFilterEditFrm::quickTick(const QString& button)
{
    // Reads the ticks from the list, lets pickListQuickTick change them by button caption and item
    // texts, then writes them back item by item.
    QList<bool> ticked = ticks();
    pickListQuickTick(button, itemTexts(), ticked);
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
}

void TComAreaFilterEditFrm::SpeedButton1Click()
{
    // Emitted before close, while the list still holds the items and their ticks.
    emit written(EditMode, pickListText(itemTexts(), ticks()));
    close();
}
