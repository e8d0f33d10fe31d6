/*
 * Refills a list widget with updates off, forcing item layout before painting resumes.
 */
#include "betting/ui/betListLines.h"

#include <QListWidget>

void ShowBetListLines(QListWidget* list, const QStringList& lines)
{
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(lines);
    list->doItemsLayout();
    list->setUpdatesEnabled(true);
}
