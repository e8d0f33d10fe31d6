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

    // The items that can be the widest of "1" … "n" in any font whose digits have equal advances: those of
    // the two largest lengths, each as its first digit, one middle digit repeated and its last digit (at most
    // 1,800), so that a selector is sized without shaping every item.
    static QStringList widestCandidates(int pageCount);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int m_pageCount = 0;
};
