#pragma once

#include "platform/ui/ExtStringGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTest>

// Picks an item as the user does: the index changes and the box reports it activated.
inline void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// A click on the centre of a grid cell, scrolled into view first.
inline void clickCell(ExtStringGrid* grid, int col, int row)
{
    const QModelIndex index = grid->model()->index(row, col);
    static_cast<QAbstractItemView*>(grid)->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    QVERIFY(rect.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

// Every shown column of the grid is as wide as its widest text (titles and bold cells in bold).
inline void checkTextsFit(ExtStringGrid* grid)
{
    grid->gridModel()->flushChanges();
    const QFontMetrics cellFont(grid->font());
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics boldFont(bold);
    for (int c = 0; c < grid->colCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString text = grid->cells(c, r);
            const bool title = r < grid->fixedRows();
            const int width = (title || grid->cellBold(c, r) ? boldFont : cellFont).horizontalAdvance(text);
            QVERIFY2(grid->columnWidth(c) >= width,
                     qPrintable(QStringLiteral("column %1 (%2 px), row %3: \"%4\" (%5 px)")
                                    .arg(c)
                                    .arg(grid->columnWidth(c))
                                    .arg(r)
                                    .arg(text)
                                    .arg(width)));
        }
    }
}

// Types text into the widget one character at a time, as key presses carrying the character (any script).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// Opens the box's list and clicks the item, as the user chooses it.
inline void pickFromList(QComboBox* box, int index)
{
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QRect item = view->visualRect(view->model()->index(index, box->modelColumn()));
    QVERIFY(item.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
}
