/*
 * Builds check lists that show numbers in four columns, filled top to bottom. The list height is
 * fixed, so wrapping starts a new column after a set number of rows. Each added item refits the
 * height. Ticked numbers are read back by parsing the item text.
 */
#include "betting/ui/checkListColumns.h"

#include <QListWidget>

namespace {
constexpr int Columns = 4;

// As tall as the rows of four columns, so that the items wrap into four columns.
void fitColumns(QListWidget* list)
{
    // Rows round up: 9 items give (9 + 3) / 4 = 3 rows. The height is then 3 × 22 + 2 × frame + 4.
    const int rows = (list->count() + Columns - 1) / Columns;
    // qMax keeps an empty list one row tall.
    list->setFixedHeight(qMax(rows, 1) * list->gridSize().height() + 2 * list->frameWidth() + 4);
}
} // namespace

QListWidget* makeColumnCheckList(const QString& objectName, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(objectName);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // The fixed 64×22 cell is the row height that fitColumns multiplies by.
    list->setGridSize(QSize(64, 22));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font = list->font();
    font.setBold(true);
    list->setFont(font);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    list->setPalette(palette);
    return list;
}

void addCheckItem(QListWidget* list, int number, bool checked)
{
    auto* item = new QListWidgetItem(QString::number(number), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    fitColumns(list);
}

std::vector<int> checkedNumbers(const QListWidget* list)
{
    std::vector<int> numbers;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            numbers.push_back(list->item(i)->text().toInt());
    return numbers;
}

void setAllChecked(QListWidget* list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
