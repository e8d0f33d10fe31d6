#pragma once

#include <QStringList>

class QListWidget;

// Shows lines as the whole content of list, as a page of the bet list: the items replaced and laid out at once,
// so the page is painted once. Left to the view, the layout would follow on a timer after the first paint and
// paint the list a second time.
void ShowBetListLines(QListWidget* list, const QStringList& lines);
