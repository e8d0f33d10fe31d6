#pragma once

#include "betting/list/BetList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The page view of the bet list: at most 100 bets are ever shown, chosen by index.
constexpr int BetListPageSize = 100;

// What a refresh of the view shows, computed from the bet count alone.
struct BetListViewState
{
    int selectorItems = 1;         // items "1" … of CB_ListPageCtrl
    bool pagePanelVisible = false; // PN_ListCtrl
    int shownPage = 0;             // 0: the whole list; else the 1-based page shown (always 1 after a refresh)
};
// RefreshBetListView: more than 100 bets make pages (and show page 1); otherwise the whole list is shown and
// the selector holds the single item "1". The view enables Btn_Filter and Btn_Shrin when the shown list is
// not empty, and leaves them alone otherwise.
BetListViewState betListViewState(qint64 betCount);

// The enabled state of the list's controls after a command; a member without a value is left as it was.
struct ListControlStates
{
    std::optional<bool> Btn_Filter;
    std::optional<bool> Btn_Shrin;
    std::optional<bool> Menu_CastListCopy;
    std::optional<bool> PopM_ListCopy;
    std::optional<bool> PopM_Delete;
};
// Refresh: the view shows betCount bets. Clear, Delete, LoadOrMerge: the command has left betCount bets.
enum class ListCommand { Refresh, Clear, Delete, LoadOrMerge };
ListControlStates listControlStates(ListCommand command, qint64 betCount);

// Pages for more than 100 bets: count div 100, plus one for a rest.
int betListPageCount(qint64 betCount);

// One page as ShowBetListPage fills it.
struct BetListPage
{
    qint64 first = 0;   // index of the first bet shown
    qint64 count = 0;   // bets shown
    QString statusText; // StatusBar2 panel 0
};
// Page 0 is the whole list; the page equal to selectorItems (the last) holds the rest; any other holds 100.
BetListPage betListPage(qint64 betCount, int page, int selectorItems);
// The texts of the bets of a page, in list order.
QStringList betListPageLines(const BetList& bets, const BetListPage& page);

// Page buttons on a selector whose ItemIndex is index (0-based) of itemCount items: the new index, or -1
// when the button does nothing (SBT_Home and SBT_Pre on the first page, SBT_Next and SBT_end on the last).
int pageHomeIndex(int index);
int pagePreviousIndex(int index);
int pageNextIndex(int index, int itemCount);
int pageEndIndex(int index, int itemCount);

// The clipboard text of a copy: the selected lines of the shown page, in page order, trimmed, each followed
// by a line end. withBlanks turns every "-" and "+" into a blank (复制(空格)).
QString copiedBetsText(const QStringList& pageLines, const QList<int>& selectedRows, bool withBlanks = false);

// Btn_listDelClick: the selected lines of the shown page, visited from the last to the first, each delete the
// first bet of the list equal to them. One pass over the list, however many lines are selected.
void deleteSelectedBets(BetList& bets, const BetListPage& page, const QList<int>& selectedRows);

// detailAnalysisClick: what to do for a list of betCount bets.
enum class DetailAnalysis { Nothing, TooLarge, Open };
constexpr int DetailAnalysisLimit = 5000;
DetailAnalysis detailAnalysisCheck(qint64 betCount);
// Row k+1 of the detail grid from the text of bet k: k+1, then the two characters at columns 1, 4, …, 19 of
// the trimmed text. False when one of those pieces, trimmed, is not an integer (the window is then dropped).
bool detailAnalysisRow(const QString& betText, qint64 k, QStringList& cells);
// "初始化投注列表...第k注": k bets are copied.
QString detailProgressText(qint64 k);
// Appended to the detail window's caption.
QString detailCaptionSuffix(qint64 betCount);
