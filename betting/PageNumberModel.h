#pragma once

#include <QAbstractListModel>

// The items "1" … "n" of a page selector, made when asked for: a list of 17 million bets has 177,212 pages,
// and no item is stored for any of them.
class PageNumberModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int pageCount() const { return m_pageCount; }
    // Replaces every item (a model reset).
    void setPageCount(int pageCount);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int m_pageCount = 0;
};
