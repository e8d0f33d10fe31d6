/*
 * Turns the bet count and the list into what the list window shows: the page selector and panel,
 * the enabled state of the list controls after a command, one page's bets and status text, the
 * targets of the page buttons, the clipboard text of a copy, the deletion of selected rows, and
 * the checks and texts of the detail analysis. The functions keep no state between calls. A
 * BetListPage from betListPage supplies the first index and count that betListPageLines and
 * deleteSelectedBets read, and selected rows are counted from that page's first bet.
 */
#include "betting/list/betListView.h"

#include "betting/betTexts.h"

#include <QHash>

#include <algorithm>

BetListViewState betListViewState(qint64 betCount)
{
    BetListViewState state;
    // Exactly 100 bets stays a single page; 101 and more make pages, e.g. 250 bets give three
    // selector items.
    if (betCount > BetListPageSize) {
        state.selectorItems = betListPageCount(betCount);
        state.pagePanelVisible = true;
        state.shownPage = 1;
    }
    return state;
}

ListControlStates listControlStates(ListCommand command, qint64 betCount)
{
    ListControlStates states;
    const bool any = betCount > 0;
    switch (command) {
    case ListCommand::Refresh:
        if (any)
            states.Btn_Filter = states.Btn_Shrin = true;
        break;
    case ListCommand::Clear:
    case ListCommand::Delete:
        // Delete on a list that still has bets sets no member, so every control keeps its state;
        // Clear always disables these four, leaving PopM_Delete alone.
        if (command == ListCommand::Clear || !any)
            states.Btn_Filter = states.Btn_Shrin = states.Menu_CastListCopy = states.PopM_ListCopy = false;
        break;
    case ListCommand::LoadOrMerge:
        // The main menu's copy follows the list as the pop-up's does.
        states.Btn_Filter = states.Btn_Shrin = states.Menu_CastListCopy = states.PopM_ListCopy = states.PopM_Delete =
            any;
        break;
    }
    return states;
}

int betListPageCount(qint64 betCount)
{
    // Rounds up: 250 gives 2 + 1 = 3 pages, 200 gives exactly 2.
    return int(betCount / BetListPageSize + (betCount % BetListPageSize != 0 ? 1 : 0));
}

BetListPage betListPage(qint64 betCount, int page, int selectorItems)
{
    BetListPage shown;
    if (page <= 0) {
        shown.count = betCount;
        shown.statusText = QStringLiteral("共%1注").arg(betCount);
        return shown;
    }
    // Pages are 1-based, so page 3 starts at bet 200.
    shown.first = qint64(page - 1) * BetListPageSize;
    const qint64 rest = std::max<qint64>(betCount - shown.first, 0);
    // The last page takes every remaining bet without the 100 cap; rest is clamped to 0 for a page
    // past the list's end.
    shown.count = page == selectorItems ? rest : std::min<qint64>(BetListPageSize, rest);
    shown.statusText = QStringLiteral("共%1注，第%2页/共%3页").arg(betCount).arg(page).arg(betListPageCount(betCount));
    return shown;
}

QStringList betListPageLines(const BetList& bets, const BetListPage& page)
{
    QStringList lines;
    // Clamped to the list's size, so a page computed for a longer list reads no index past the end
    // and the reserve is never negative.
    const qint64 last = std::min(page.first + page.count, bets.count());
    lines.reserve(std::max<qint64>(last - page.first, 0));
    for (qint64 i = page.first; i < last; ++i)
        lines.append(bets.text(i));
    return lines;
}

int pageHomeIndex(int index)
{
    return index != 0 ? 0 : -1;
}

int pagePreviousIndex(int index)
{
    return index != 0 ? index - 1 : -1;
}

int pageNextIndex(int index, int itemCount)
{
    // With 5 items, index 4 gives -1 and index 1 gives 2.
    return index + 1 == itemCount ? -1 : index + 1;
}

int pageEndIndex(int index, int itemCount)
{
    return index + 1 == itemCount ? -1 : itemCount - 1;
}

QString copiedBetsText(const QStringList& pageLines, const QList<int>& selectedRows, bool withBlanks)
{
    QList<int> rows = selectedRows;
    // Sorting and dropping repeated rows gives page order and copies each line once; rows outside
    // the page are skipped.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QString text;
    for (int row : rows) {
        if (row < 0 || row >= pageLines.size())
            continue;
        QString line = pageLines.at(row).trimmed();
        if (withBlanks) {
            line.replace(u'-', u' ');
            line.replace(u'+', u' ');
        }
        text += line;
        text += u'\n';
    }
    return text;
}

void deleteSelectedBets(BetList& bets, const BetListPage& page, const QList<int>& selectedRows)
{
    // Deleting the first equal bet once per selected copy of a bet drops that many of its first copies.
    QHash<quint64, int> toDelete;
    // A row counts only if it lies within both the page and the list; each one adds one to the
    // count of its bet's key.
    for (int row : selectedRows)
        if (row >= 0 && row < page.count && page.first + row < bets.count())
            ++toDelete[betKey(bets.at(page.first + row))];
    if (toDelete.isEmpty())
        return;
    std::vector<Bet> kept;
    kept.reserve(std::size_t(bets.count()));
    for (const Bet& bet : bets) {
        const auto it = toDelete.find(betKey(bet));
        // Once a key's count reaches 0, later equal bets are kept; kept bets stay in list order.
        if (it != toDelete.end() && it.value() > 0)
            --it.value();
        else
            kept.push_back(bet);
    }
    bets = BetList(std::move(kept));
}

DetailAnalysis detailAnalysisCheck(qint64 betCount)
{
    // A list of exactly 5000 bets still opens.
    if (betCount > DetailAnalysisLimit)
        return DetailAnalysis::TooLarge;
    return betCount == 0 ? DetailAnalysis::Nothing : DetailAnalysis::Open;
}

bool detailAnalysisRow(const QString& betText, qint64 k, QStringList& cells)
{
    const QString text = betText.trimmed();
    cells.clear();
    // The first cell is the 1-based row number.
    cells.append(QString::number(k + 1));
    for (int c = 1; c <= 7; ++c) {
        // Starts 0, 3, … 18: "01 02 03 04 05 06+07" gives "01" to "06" and "07"; a short text
        // yields an empty piece, which fails.
        const QString piece = text.mid(3 * c - 3, 2);
        cells.append(piece);
        bool ok = false;
        piece.trimmed().toInt(&ok);
        // On failure cells keep the pieces read so far, the bad one included; each piece is stored
        // untrimmed.
        if (!ok)
            return false;
    }
    return true;
}

QString detailProgressText(qint64 k)
{
    return BetTexts::DetailInitialising + QStringLiteral("第%1注").arg(k);
}

QString detailCaptionSuffix(qint64 betCount)
{
    return QStringLiteral("(进行共：%1注的详细分析)").arg(betCount);
}
