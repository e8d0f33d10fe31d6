/*
 * Reads a cell's tooltip by hiding any tooltip already shown and scrolling the cell into view. It
 * then sends a tooltip help event to the viewport at the cell's center, takes the text as plain
 * text and hides it again.
 */
#include "tests/support/ui/GridTooltip.h"

#include "platform/ui/ExtStringGrid.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

QString gridTooltip(ExtStringGrid& grid, int col, int row)
{
    // A tooltip goes a moment after it is told to.
    QToolTip::hideText();
    // If the earlier tooltip were still up, its text would be read as this cell's.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<still shown>");
    const QModelIndex index = grid.gridModel()->index(row, col);
    static_cast<QAbstractItemView&>(grid).scrollTo(index);
    const QPoint at = grid.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid.viewport(), &help);
    const QString text =
        QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText() : QString();
    QToolTip::hideText();
    return text;
}
