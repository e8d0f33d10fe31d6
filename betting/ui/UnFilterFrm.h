#pragma once

#include "betting/filter/UndoHistory.h"

#include <QDialog>

#include <memory>

class BetFilterPage;
class PageNumberModel;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QToolButton;
class TunFilter2Frm;

// 选择投注列表回退点: the points of the undo history. Closing it rolls the list back to the selected point
// unless a partial restore is being prepared or has been carried out. The main window takes no input while
// it is open.
class TunFilterFrm : public QDialog
{
    Q_OBJECT
public:
    TunFilterFrm(BetFilterPage& page, QWidget* owner);

    int SkipRollback = 0;

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BetFilterPage& m_page;
    QCheckBox* ck_LoadCondition = nullptr;
    QCheckBox* CK_LoadKilled = nullptr;
    QListWidget* ListB_Unfilter = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    TunFilter2Frm* m_partial = nullptr;
};

// Tavrin—投注列表部分恢复: the bets of a point no longer in the list, a page of 100 at a time, to tick and add
// back.
class TunFilter2Frm : public QDialog
{
    Q_OBJECT
public:
    TunFilter2Frm(BetFilterPage& page, TunFilterFrm& chooser, std::unique_ptr<PartialRestore> restore);

    void ShowPage(int p);

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void CB_ListPageCtrlChange();
    void SBT_HomeClick();
    void SBT_PreClick();
    void SBT_NextClick();
    void SBT_endClick();
    void CheckListBox1ClickCheck();
    void N1Click();
    void N2Click();
    void N3Click();

private:
    void goToPage(int index);

    BetFilterPage& m_page;
    TunFilterFrm& m_chooser;
    std::unique_ptr<PartialRestore> m_restore;
    int m_shownPage = 0;
    QToolButton* SBT_Home = nullptr;
    QToolButton* SBT_Pre = nullptr;
    QToolButton* SBT_Next = nullptr;
    QToolButton* SBT_end = nullptr;
    QComboBox* CB_ListPageCtrl = nullptr;
    PageNumberModel* PageNumbers = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* ck_1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QMenu* pm1 = nullptr;
};
