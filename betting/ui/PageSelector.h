#pragma once

#include <QComboBox>

class PageNumberModel;

// The page selector of a long bet list: the items "1" … "n" of a PageNumberModel. A plain combo box shapes every
// item's text to find its size when it is first shown (177,212 items for a full cast); this one finds the same
// size from the few items that can be the widest, and its drop-down list lays its items out as equal rows.
// As with a plain combo box, the measures are taken from the items it holds when first asked for and kept;
// the size is measured again when it is first shown or its font changes, both when its style changes.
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
    QSize measured(bool minimum) const;

    PageNumberModel* m_pages;
    bool m_shownOnce = false;
    mutable QSize m_sizeHint;        // invalid: not measured yet
    mutable QSize m_minimumSizeHint; // invalid: not measured yet
};
