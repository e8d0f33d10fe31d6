/*
 * Helpers that make scheme selectors on page panels and fill or read them, so that a null list is
 * ignored, a refilled list starts with nothing chosen, and scheme lists keep each full name as
 * item data. SelectorMaker collects widgets with list and notice until endRow passes them to
 * placeRow, which fits the row into whatever layout the panel already has.
 */
#include "core/ui/schemeSelectors.h"

#include "platform/FieldLimits.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace SchemeSelectors {

const QString NotSetNotice = QStringLiteral("(请先设置)");

// Each QSignalBlocker blocks its box's signals until the Quiet is destroyed; a null box is
// skipped.
void Quiet::add(QComboBox* box)
{
    if (box)
        m_blockers.emplace_back(box);
}

void choose(QComboBox* box, int index)
{
    // An out-of-range index becomes -1, which clears the choice: with 3 items, index 5 or -2
    // chooses nothing.
    if (box)
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void refill(QComboBox* box, const QStringList& items)
{
    if (!box)
        return;
    box->clear();
    box->addItems(items);
    // Adding items to an empty combo box makes the first one current, so this resets it to no
    // choice.
    box->setCurrentIndex(-1);
}

void refillNames(QComboBox* box, const QStringList& names)
{
    if (!box)
        return;
    box->clear();
    for (const QString& name : names)
        box->addItem(FieldLimits::shownName(name), name);
    box->setCurrentIndex(-1);
}

QString chosenName(const QComboBox* box)
{
    if (!box)
        return QString();
    const QVariant name = box->currentData();
    // Items added by refill carry no data, so for those the shown text is returned instead.
    return name.isValid() ? name.toString() : box->currentText();
}

QString currentText(const QComboBox* box)
{
    return box ? box->currentText() : QString();
}

int currentIndex(const QComboBox* box)
{
    return box ? box->currentIndex() : -1;
}

namespace {

void placeRow(QWidget* host, const QList<QWidget*>& widgets, bool atTop)
{
    if (widgets.isEmpty())
        return;
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(host->layout())) {
        // In a grid the row goes into a new grid row spanning every column, for example row 3 when
        // rows 0 to 2 are used.
        grid->addLayout(row, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
        return;
    }
    auto* box = qobject_cast<QBoxLayout*>(host->layout());
    if (!box) {
        if (host->layout()) {
            host->layout()->addItem(row);
            return;
        }
        // A panel without a layout gets a vertical box with a stretch, so the rows that follow
        // stack above that stretch.
        box = new QVBoxLayout(host);
        box->addStretch();
    }
    if (atTop)
        box->insertLayout(0, row);
    else if (box->count() > 0 && box->itemAt(box->count() - 1)->spacerItem())
        box->insertLayout(box->count() - 1, row);
    else
        box->addLayout(row);
}

} // namespace

QComboBox* SelectorMaker::list(const QString& name, bool enabled, const QString& hint)
{
    auto* box = new QComboBox(m_host);
    box->setObjectName(name);
    box->setEditable(false);
    // Sizing by a minimum of 8 characters keeps a long scheme name from widening the list.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setEnabled(enabled);
    if (!hint.isEmpty())
        box->setToolTip(hint);
    m_row << box;
    return box;
}

void SelectorMaker::notice(const QString& name)
{
    auto* label = new QLabel(NotSetNotice, m_host);
    label->setObjectName(name);
    m_row << label;
}

void SelectorMaker::endRow(bool atTop)
{
    placeRow(m_host, m_row, atTop);
    // Cleared so that the next row starts empty; an empty row is ignored by placeRow.
    m_row.clear();
}

} // namespace SchemeSelectors
