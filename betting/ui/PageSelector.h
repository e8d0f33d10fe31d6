#pragma once

#include <QComboBox>

class PageNumberModel;

// The page selector of a long bet list: the items "1" … "n" of a PageNumberModel. A plain combo box shapes every
// item's text to find its size when it is first shown (177,212 items for a full cast); this one finds the same
// size from the few items that can be the widest, and its drop-down list lays its items out as equal rows.
// As with a plain combo box, the size is taken from the items it holds when first asked for, again when it is
// first shown, and then kept.
class PageSelector : public QComboBox
{
    Q_OBJECT

public:
    explicit PageSelector(QWidget* parent = nullptr);

    PageNumberModel* pages() const { return m_pages; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void computeHints() const;

    PageNumberModel* m_pages;
    bool m_shownOnce = false;
    // Taken when first asked for and again when first shown, from the items held then.
    mutable bool m_hintsValid = false;
    mutable QSize m_sizeHint;
    mutable QSize m_minimumSizeHint;
};
