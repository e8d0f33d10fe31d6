#pragma once

#include <QString>

#include <vector>

class QListWidget;
class QWidget;

// The check lists of the choice windows: numbers in four columns, bold blue, filled column by column.
QListWidget* makeColumnCheckList(const QString& objectName, QWidget* parent);
void addCheckItem(QListWidget* list, int number, bool checked);
// The ticked numbers in list order.
std::vector<int> checkedNumbers(const QListWidget* list);
void setAllChecked(QListWidget* list, bool checked);
