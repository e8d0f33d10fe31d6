/*
 * Serves the page numbers "1" to n as rows computed from one stored count, which setPageCount
 * replaces through a model reset. widestCandidates gives the strings a selector measures to size
 * itself.
 */
#include "betting/list/PageNumberModel.h"

void PageNumberModel::setPageCount(int pageCount)
{
    beginResetModel();
    // A negative count becomes 0, so rowCount never returns a negative number.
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

QStringList PageNumberModel::widestCandidates(int pageCount)
{
    QStringList texts;
    const int longest = int(QString::number(std::max(pageCount, 0)).size());
    // For pageCount 177, longest is 3, so lengths 2 and 3 are tried.
    for (int length = std::max(longest - 1, 1); length <= longest; ++length) {
        const int middles = length >= 3 ? 10 : 1;
        const int lasts = length >= 2 ? 10 : 1;
        for (int first = 1; first <= 9; ++first) {
            for (int middle = 0; middle < middles; ++middle) {
                for (int last = 0; last < lasts; ++last) {
                    QString text = QString::number(first);
                    if (length >= 3)
                        text += QString(length - 2, QChar(u'0' + middle));
                    if (length >= 2)
                        text += QChar(u'0' + last);
                    // This drops numbers above the count. For 177, "188" and "199" are dropped and
                    // "111" is kept.
                    if (text.toLongLong() <= pageCount)
                        texts << text;
                }
            }
        }
    }
    return texts;
}
