#pragma once

#include "betting/list/betListView.h"

#include <QObject>
#include <QStringList>

class BetFilterPage;
class BetList;
class BetListWindowOpener;
class PageHost;
class PageNumberModel;
class PanelStatusBar;
class QAction;
class QComboBox;
class QFrame;
class QListWidget;
class QMenu;
class QToolButton;
class UndoHistory;
struct ListControlStates;

// The bet list of the bet page: the frame Panel16 with the pager, the command buttons, the list CastList and
// its count, the list menu PM_ListMenu, and the commands: copy, select, delete, clear, the list files, the
// export, the detail and matrix distribution windows and the list tools. The list and its history are the
// page's; the panel shows and edits them.
class BetListPanel : public QObject
{
    Q_OBJECT
public:
    // Makes Panel16 with the count line; buildControls makes the rest.
    BetListPanel(PageHost& host, BetFilterPage& page, BetList& bets, UndoHistory& undo);

    void buildControls();
    QFrame* frame() const { return Panel16; }
    // The list menu, which the shrink adds its sub-menu to.
    QMenu* listMenu() const { return PM_ListMenu; }
    void setWindowOpener(BetListWindowOpener* opener) { m_opener = opener; }
    // Shows the list from its first page; returns the number of lines shown.
    qint64 refresh();
    // The states of the list menu's copy and delete items.
    void applyControlStates(const ListControlStates& states);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void ShowBetListPage(int Page);
    void CB_ListPageCtrlChange();
    void SBT_HomeClick();
    void SBT_PreClick();
    void SBT_NextClick();
    void SBT_endClick();
    void detailAnalysisClick();
    void Btn_ListAddClick();
    void PopM_ListCopySpaceClick();
    void PopM_ListSelectAllClick();
    void PopM_ListSelectOtherClick();
    void Btn_listClearClick();
    void Btn_listDelClick();
    void Btn_listSaveClick();
    void Btn_listLoadClick();
    void PopM_ListAddClick();
    void PopM_ListExportClick();
    void Btn_ListExportClick();
    void Btn_listChkClick();
    void PopM_RBCountClick();
    void PopM_BlueReplaceClick();
    void PopM_HLTClick();

private:
    QList<int> selectedRows() const;
    void showPageAt(int index);

    PageHost& m_host;
    BetFilterPage& m_page;
    BetList& Bets;
    UndoHistory& Undo;
    BetListWindowOpener* m_opener = nullptr;
    QFrame* Panel16 = nullptr;
    PanelStatusBar* StatusBar2 = nullptr;
    QFrame* PN_ListCtrl = nullptr;
    QToolButton* SBT_Home = nullptr;
    QToolButton* SBT_Pre = nullptr;
    QToolButton* SBT_Next = nullptr;
    QToolButton* SBT_end = nullptr;
    QComboBox* CB_ListPageCtrl = nullptr;
    PageNumberModel* PageNumbers = nullptr;
    QListWidget* CastList = nullptr;
    QMenu* PM_ListMenu = nullptr;
    QAction* PopM_ListCopy = nullptr;
    QAction* PopM_Delete = nullptr;
    QStringList ShownLines; // the page shown, as CastList holds it
    BetListPage ShownPage;
};
