#pragma once

#include <QComboBox>

// A drop-down list of the history's periods. To size a list Qt measures the text of every item, some 3,500
// a list; lists of one window that hold the same texts in the same font and style measure them once. A list
// keeps a measure as long as Qt's own list would keep it: until its style changes, and for its size also
// until its font changes and until it is first shown.
class PeriodComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit PeriodComboBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Hint { Size, Minimum };
    QSize measured(Hint which) const;

    mutable QSize m_hint;
    mutable QSize m_minimumHint;
    bool m_shown = false;
};
