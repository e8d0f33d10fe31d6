#pragma once

#include "schemes/batch/batchHelpers.h"

#include <QDialog>

class ClickLabel;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class RadioGroup;
class SchemeHost;
class TComAreaFilterFrm;

// 出号/不出号余数或区间数条件编辑器: replaces every condition of its batch window by one condition per ticked
// remainder class or zone, with a tolerance range, so that the batch filter keeps the bets in which between lo
// and hi of those classes hold (or lack) the bet's reds.
class TDivRandAreaEditFrm : public QDialog
{
    Q_OBJECT
public:
    TDivRandAreaEditFrm(TComAreaFilterFrm& batch, SchemeHost& host, QWidget* owner);
    ~TDivRandAreaEditFrm() override;

    // The window opened last; null when none is open.
    static TDivRandAreaEditFrm* DivRandAreaEditFrm;

public slots:
    void RG_TClick();
    void CB_DChange();
    void CB_AChange();
    void LB_SelectAllClick();
    void LB_ClearAllClick();
    void LB_SelectClick();
    void LB_Select0Click();
    void LB_Select1Click();
    void ShowCheckedCount();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillClasses(ClassKind kind, int parameter);
    QList<bool> ticks() const;
    void setTicks(const QList<bool>& ticks);

    TComAreaFilterFrm& m_batch;
    SchemeHost& m_host;
    NumberClasses m_classes;
    bool m_placed = false;

    RadioGroup* RG_T = nullptr;
    QComboBox* CB_D = nullptr;
    QComboBox* CB_A = nullptr;
    ClickLabel* LB_SelectAll = nullptr;
    ClickLabel* LB_ClearAll = nullptr;
    ClickLabel* LB_Select = nullptr;
    ClickLabel* LB_Select0 = nullptr;
    ClickLabel* LB_Select1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QLabel* Panel2 = nullptr;
    RadioGroup* RG_V = nullptr;
    QComboBox* CB_Min = nullptr;
    QComboBox* CB_Max = nullptr;
    QPushButton* BitBtn1 = nullptr;
};
