#pragma once

#include "betting/list/BetList.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

// The filter conditions set on the filter tabs, as bytes the snapshots read back themselves (the text of a
// filter-condition file). The undo history keeps one snapshot per point and hands it back on a rollback.
class ConditionSnapshots
{
public:
    virtual ~ConditionSnapshots() = default;
    // The conditions now set.
    virtual QByteArray TakeConditionSnapshot() = 0;
    // Sets the conditions of a snapshot; false when it cannot be read (nothing is then promised about what
    // was set before the fault).
    virtual bool restoreConditionSnapshot(const QByteArray& snapshot) = 0;
};

// The undo history: point k is the bet list right after step k (point 0: when the history started), the
// conditions then set, and the bets step k removed. The three arrays always have the same length. A point
// shares its bets with the list it was taken from; nothing is copied.
class UndoHistory
{
public:
    explicit UndoHistory(ConditionSnapshots& conditions) : m_conditions(conditions) {}

    // After a cast, a load or a merge: the only point is the present list. Disables Btn_UndoFilter.
    void ResetUndoHistory(const BetList& betList);
    // After a step that made the list shorter: one point more. Enables Btn_UndoFilter.
    void PushUndoPoint(const BetList& betList, const BetList& RemovedBets);

    int pointCount() const { return int(UndoBetLists.size()); }
    bool undoButtonEnabled() const { return m_undoEnabled; }
    const BetList& betListAt(int k) const { return UndoBetLists.at(std::size_t(k)); }
    const BetList& killedBetsAt(int k) const { return UndoKilledBets.at(std::size_t(k)); }
    const QByteArray& conditionsAt(int k) const { return UndoConditions.at(std::size_t(k)); }

    // The lines of ListB_Unfilter, one per point.
    QStringList chooserLines() const;

    // The rollback of the chooser's close to point k; the history itself stays as it is.
    struct Rollback
    {
        BetList betList; // the new BetList
        bool conditionsLoaded = false;
        bool conditionsFailed = false; // show BetTexts::ConditionRestoreFailed; the list is rolled back all the same
    };
    Rollback rollback(int k, bool loadKilled, bool loadCondition) const;

private:
    ConditionSnapshots& m_conditions;
    std::vector<BetList> UndoBetLists;
    std::vector<QByteArray> UndoConditions;
    std::vector<BetList> UndoKilledBets;
    bool m_undoEnabled = false;
};

// 部分恢复 is offered only for lists of at most this many bets, across at most that many bets of difference.
constexpr qint64 PartialRestoreListLimit = 5000;
constexpr qint64 PartialRestoreDistance = 10000;
bool partialRestoreEnabled(qint64 betCount);

enum class PartialRestoreCheck { Nothing, TooFar, Ok };
// BitBtn2Click of the chooser with line k selected (-1: none).
PartialRestoreCheck partialRestoreCheck(int k, int pointCount, qint64 pointBets, qint64 listBets);

// The partial-restore window's data: the bets of a point that are no longer in the list, and the choice.
class PartialRestore
{
public:
    static constexpr int PageSize = 100;
    enum class PageCommand { SelectAll, ClearAll, Invert };

    // RestoreCandidates := the point's bets; for each bet of the list in order its first equal candidate goes.
    PartialRestore(const BetList& point, const BetList& betList);

    qint64 candidateCount() const { return qint64(RestoreCandidates.size()); }
    int pageCount() const;
    // The page buttons and the selector work only when there is more than one page.
    bool pageControlsEnabled() const { return pageCount() > 1; }
    // Page p is 0-based: candidates p×100 … p×100+99 and their ticks.
    QStringList pageLines(int p) const;
    QList<bool> pageTicks(int p) const;
    // CheckListBox1ClickCheck: the ticks of the boxes of page p.
    void setPageTicks(int p, const QList<bool>& ticks);
    // N1 全选, N2 全清, N3 反选 on page p.
    void applyPageCommand(int p, PageCommand command);

    qint64 chosenCount() const;
    QString candidatesLabel() const; // Label1
    QString chosenLabel() const;     // Label2

    // 恢复: the chosen candidates in candidate order appended to the list, or alone with clearFirst.
    BetList restore(const BetList& betList, bool clearFirst) const;

    const std::vector<Bet>& candidates() const { return RestoreCandidates; }

private:
    std::vector<Bet> RestoreCandidates;
    std::vector<int> RestoreMarks;
};
