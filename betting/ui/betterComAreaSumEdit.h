#pragma once

#include <QWidget>

class DialogService;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class RadioGroup;

// The sum-list editor of the number-group condition (TbetterComAreaSumEditFrm): the sums of the group's
// numbers between two bounds, narrowed by odd/even, prime/composite and remainder by 3, for
// ED_Filter_betterComArea2. It blocks the main window while it is open and is freed when it closes.
class TbetterComAreaSumEditFrm : public QWidget
{
    Q_OBJECT
public:
    // group: the text of ED_Filter_betterComArea1, which holds at least one number 1..33.
    TbetterComAreaSumEditFrm(const QString& group, DialogService& dialogs, QWidget* owner);

signals:
    // The "X" button's result: the new text of ED_Filter_betterComArea2.
    void written(const QString& text);

public slots:
    void SB_1Click();

private:
    void FormCreate(const QString& group);

    DialogService& m_dialogs;
    int m_limit = 0; // the group's largest sum: the bounds' range is 0 … m_limit
    QFrame* pnl1 = nullptr;
    QToolButton* SB_1 = nullptr;
    QLabel* LB_1 = nullptr;
    QComboBox* CB_1 = nullptr;
    QLabel* LB_2 = nullptr;
    QComboBox* CB_2 = nullptr;
    RadioGroup* RG_1 = nullptr;
    RadioGroup* RG_2 = nullptr;
    RadioGroup* RG_3 = nullptr;
};
