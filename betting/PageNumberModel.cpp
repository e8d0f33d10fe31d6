/*
 * Builds each page number from its row on demand, row 0 giving "1"; a negative count becomes zero
 * pages, and only the display and edit roles answer.
 */
#include "betting/PageNumberModel.h"

void PageNumberModel::setPageCount(int pageCount)
{
    beginResetModel();
    m_pageCount = std::max(pageCount, 0);
    endResetModel();
}

int PageNumberModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_pageCount;
}

QVariant PageNumberModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_pageCount || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::number(index.row() + 1);
}
