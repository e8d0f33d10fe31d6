/*
 * Builds one radio button per item in a grid and gives each a QButtonGroup id equal to its item
 * index. The group's checked id is then the chosen index, and its toggles are turned into
 * itemIndexChanged.
 */
#include "core/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    // Ceiling division: 7 items in 3 columns give rows = (7 + 2) / 3 = 3, so item 4 lands at row 4
    // % 3 = 1, column 4 / 3 = 1.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        m_group->addButton(b, i);
        // Items run down the columns, as in the old library.
        layout->addWidget(b, i % rows, i / rows);
    }
    // idToggled fires for the button turned off as well as the one turned on. Only the checked one
    // emits, so one change of choice emits once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::count() const
{
    return int(m_group->buttons().size());
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        m_group->button(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group will not uncheck its checked button, so exclusivity is lifted for
        // this one step. The lambda ignores the resulting unchecked toggle, which is why -1 is
        // emitted here by hand.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        emit itemIndexChanged(-1);
    }
}

QRadioButton* RadioGroup::button(int index) const
{
    return static_cast<QRadioButton*>(m_group->button(index));
}
