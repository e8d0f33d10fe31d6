#include "core/ui/PeriodComboBox.h"

#include <QEvent>
#include <QFont>
#include <QStringList>
#include <QStyle>

namespace {

// The last measure of the lists of one window, kept by that window.
class PeriodMeasure : public QObject
{
    Q_OBJECT
public:
    explicit PeriodMeasure(QObject* window) : QObject(window) {}

    QStringList items;
    QFont font;
    const QStyle* style = nullptr;
    QSize hint;
    QSize minimumHint;
};

QStringList itemsOf(const QComboBox& box)
{
    QStringList items;
    items.reserve(box.count());
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

PeriodComboBox::PeriodComboBox(QWidget* parent) : QComboBox(parent) {}

QSize PeriodComboBox::sizeHint() const
{
    if (!m_hint.isValid())
        m_hint = measured(Hint::Size);
    return m_hint;
}

QSize PeriodComboBox::minimumSizeHint() const
{
    if (!m_minimumHint.isValid())
        m_minimumHint = measured(Hint::Minimum);
    return m_minimumHint;
}

void PeriodComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        m_hint = QSize();
        m_minimumHint = QSize();
    } else if (event->type() == QEvent::FontChange) {
        m_hint = QSize();
    }
    QComboBox::changeEvent(event);
}

void PeriodComboBox::showEvent(QShowEvent* event)
{
    if (!m_shown)
        m_hint = QSize();
    m_shown = true;
    QComboBox::showEvent(event);
}

// Qt's own measure is taken only when no list of the window holds the measure of these texts; Qt forgets
// its measure on the same changes as this list does, so what it gives here is never older than the texts.
QSize PeriodComboBox::measured(Hint which) const
{
    const auto own = [this, which] {
        return which == Hint::Size ? QComboBox::sizeHint() : QComboBox::minimumSizeHint();
    };
    // Few items cost little; a list with pictures is measured with them.
    if (count() < 100 || !itemIcon(0).isNull())
        return own();
    QWidget* top = window();
    auto* measure = top->findChild<PeriodMeasure*>(QString(), Qt::FindDirectChildrenOnly);
    const QStringList items = itemsOf(*this);
    if (!measure || measure->items != items || measure->font != font() || measure->style != style()) {
        if (!measure)
            measure = new PeriodMeasure(top);
        measure->items = items;
        measure->font = font();
        measure->style = style();
        measure->hint = QSize();
        measure->minimumHint = QSize();
    }
    // Without a minimum contents length Qt measures the minimum exactly as the size: one measure serves both.
    const bool sizeServesBoth = minimumContentsLength() == 0;
    QSize& hint = which == Hint::Size || sizeServesBoth ? measure->hint : measure->minimumHint;
    if (!hint.isValid())
        hint = own();
    return hint;
}

#include "PeriodComboBox.moc"
