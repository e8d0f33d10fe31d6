#pragma once

#include "betting/filter/FilterRun.h"
#include "betting/list/BetList.h"
#include "schemes/batch/batchFilter.h"

#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class TComAreaFilter;
struct DrawHistoryData;

// What a batch run shows while it waits; all calls come on the thread that runs it, which must run a Qt event
// loop's events in processEvents (the workers' end reports arrive there).
class BatchRunHost
{
public:
    virtual ~BatchRunHost() = default;
    virtual void showStatus(const QString& text) = 0;
    virtual void processEvents() = 0;
    // The time-out warning (caption FilterTexts::CaptionSorry).
    virtual void showTimeOut(const QString& text) = 0;
};

// What a run took at its start: the workers read only this, never the window's controls.
struct BatchRunSettings
{
    std::vector<BatchCondition> conditions;
    bool tolerant = false;
    QString toleranceMin; // ed_minCanError
    QString toleranceMax; // ED_MaxCanerror
};

struct BatchRunOptions
{
    std::chrono::milliseconds timeLimit = FilterTimeLimit;
    // Called with each worker before it starts (tests hold one with its onStart).
    std::function<void(TComAreaFilter&)> workerMade;
};

struct BatchFilterOutcome
{
    qint64 before = 0;
    qint64 kept = 0;
    bool timedOut = false;
    BetList keptBets; // the new BetList, in list order
    BetList removed;  // the removed bets, in list order (for temp/Killed.txt: KilledBetsWriter)

    // Nothing left: Btn_Filter, Btn_Shrin, Menu_CastListCopy and PopM_ListCopy off.
    bool listEmptied() const { return before > 0 && kept == 0; }
    // Shorter, also when empty: an undo point with the removed bets, so that the list can be brought back.
    bool wantsUndoPoint() const { return kept < before; }
    // The main status line after the run.
    QString doneText() const;
};

// Why a run cannot start: in tolerant mode the first tolerance bound that is empty or no integer, by its field and
// its text, for the filter run (过滤) or the check run (校验); empty when it may start.
QString batchToleranceRefusal(const BatchRunSettings& settings, bool checkRun);

// The filter run (过滤): workers by the list's size over its slices, marks 2/0, a wait under the time limit
// (after a time-out the workers are stopped and joined before a mark is read, so unexamined bets keep their
// start mark), and the split in list order, made on other threads while the host's events go on. An empty list
// or no conditions: nothing happens.
BatchFilterOutcome runBatchFilter(const BetList& bets, const BatchRunSettings& settings, BatchRunHost& host,
                                  const BatchRunOptions& options = {});

// The draws of the history as bets, oldest first.
std::vector<Bet> drawsAsBets(const DrawHistoryData& history);

struct BatchCheckOutcome
{
    std::vector<QString> hitRates; // 命中率 per condition
    BatchHits total;               // draws the conditions would have kept, and the others
    bool timedOut = false;
    bool ran = false;              // false without draws or conditions: no worker, rates "?"
    // The result message (caption "校验结果").
    QString message() const;
};

// The check run (校验) over its own list of the draws: rates per condition on the calling thread, then one
// tolerant worker counting failures, counted by the mode the settings took at the start.
BatchCheckOutcome runBatchCheck(const std::vector<Bet>& draws, const BatchRunSettings& settings, BatchRunHost& host,
                                const BatchRunOptions& options = {});

namespace BatchTexts {
inline const QString Checking = QStringLiteral("检验中...");
inline const QString CheckBusy = QStringLiteral("校验线程正在工作中...历史数据越多时间越长");
inline const QString CheckTimedOut = QStringLiteral("线程超时结束，本次校验结果可能不正确！");
inline const QString Counting = QStringLiteral("正在统计...请稍候");
inline const QString CheckResult = QStringLiteral("校验完成全部历史开奖号码，按当前设置：\r\n\r\n　　命中：%1\r\n　　失败：%2");
inline const QString CheckResultCaption = QStringLiteral("校验结果");
// %1: the field, %2: its text
inline const QString CheckNotAnInteger = QStringLiteral("%1不是整数（“%2”），请改正后再校验。本次校验未进行！");
inline const QString CheckOutOfRange =
    QStringLiteral("%1超出整数范围（“%2”不在-2147483648～2147483647之间），请改正后再校验。本次校验未进行！");
} // namespace BatchTexts
