#pragma once

#include "stats/detail/trendSequence.h"

#include <QPointer>
#include <QWidget>

class ExtStringGrid;
class QComboBox;
class QLabel;
class TDetailIntegerFrm;

// 走势编辑窗: builds the detail window's search sequence from picked values. Window-modal over the detail
// window (and so over the main window that owns it); closing writes the sequence back and reruns the search.
class TNextTermEditFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TNextTermEditFrm(TDetailIntegerFrm* detail);

    // Creates, fills and shows the editor of the detail window.
    static TNextTermEditFrm* Open(TDetailIntegerFrm* detail);

    int editRow() const { return EditRow; }

public slots:
    void ESG_1CellClick(int col, int row);
    void CB_1Change();
    void DeleteSequenceRow(int row);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    void showTable();
    void hideList();

    QPointer<TDetailIntegerFrm> m_detail;
    TrendSequenceTable m_table;
    int EditRow = 0;
    QLabel* LB_1 = nullptr;
    ExtStringGrid* ESG_1 = nullptr;
    QComboBox* CB_1 = nullptr;
};
