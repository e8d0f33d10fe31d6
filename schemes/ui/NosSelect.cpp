/*
 * Builds a dialog of 33 checkable items labelled 01 to 33, wrapped into nine columns, with a row
 * of quick buttons from AreaZones below them. Each quick button replaces all the ticks with its
 * preset set. The ticks are read and written as a bitset indexed by number, with bit 0 unused.
 * Whatever way the dialog closes, done emits numbersChosen with ZoneIndex and the ticked numbers
 * as text. The caller therefore sets ZoneIndex and the initial ticks before showing the dialog.
 */
#include "schemes/ui/NosSelect.h"

#include "schemes/areaZones.h"

#include <QGridLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int Columns = 9;
constexpr int ItemWidth = 40;
constexpr int ItemHeight = 22;
} // namespace

TNosSelectFrm::TNosSelectFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NosSelectFrm"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setFlow(QListView::LeftToRight);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setGridSize(QSize(ItemWidth, ItemHeight));
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = CheckListBox1->font();
    font.setBold(true);
    CheckListBox1->setFont(font);
    QPalette palette = CheckListBox1->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    CheckListBox1->setPalette(palette);
    for (int n = 1; n <= 33; ++n) {
        // Item n-1 holds number n; setPicked and picked rely on this order.
        auto* item = new QListWidgetItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const int frame = 2 * CheckListBox1->frameWidth() + 6;
    // The height fits enough rows for 33 items: (33 + 8) / 9 = 4 rows of 22 pixels, plus the
    // frame.
    CheckListBox1->setFixedSize(Columns * ItemWidth + frame, (33 + Columns - 1) / Columns * ItemHeight + frame);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    const auto& quick = AreaZones::quickButtons();
    for (int i = 0; i < int(quick.size()); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(quick[size_t(i)].objectName);
        button->setText(quick[size_t(i)].caption);
        button->setToolTip(quick[size_t(i)].hint);
        button->setFixedSize(28, 24);
        // i is captured by value, so each button applies its own preset.
        connect(button, &QToolButton::clicked, this, [this, i] { setPicked(AreaZones::quickButtonSet(i)); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TNosSelectFrm::setPicked(const std::bitset<34>& picked)
{
    for (int n = 1; n <= 33; ++n)
        CheckListBox1->item(n - 1)->setCheckState(picked.test(size_t(n)) ? Qt::Checked : Qt::Unchecked);
}

std::bitset<34> TNosSelectFrm::picked() const
{
    std::bitset<34> picked;
    for (int n = 1; n <= 33; ++n)
        picked.set(size_t(n), CheckListBox1->item(n - 1)->checkState() == Qt::Checked);
    return picked;
}

void TNosSelectFrm::done(int result)
{
    // The signal is emitted before QDialog::done hides the dialog, on accept and reject alike.
    emit numbersChosen(ZoneIndex, AreaZones::pickedText(picked()));
    QDialog::done(result);
}
