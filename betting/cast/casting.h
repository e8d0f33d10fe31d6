#pragma once

#include "betting/cast/picks.h"
#include "betting/list/BetList.h"
#include "betting/list/betListView.h"
#include "betting/list/betNotices.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The six bet types of RG_CastType, by ItemIndex.
enum class CastType { Full = 0, Bankers = 1, ShrinkFour = 2, ShrinkFive = 3, Matrix = 4, Injection = 5 };
constexpr int CastTypeCount = 6;
constexpr CastType DefaultCastType = CastType::Full;
// The item captions of RG_CastType, in ItemIndex order.
QStringList castTypeCaptions();

// The picked numbers a cast works on, each ascending (PickedReds, PickedBlues).
struct CastPicks
{
    std::vector<int> reds;
    std::vector<int> blues;
};
CastPicks castPicks(const Picks& picks);

// The shrink types ask before they start from this many reds (type 2: 30, type 3: 25).
constexpr int ShrinkFourWarningReds = 30;
constexpr int ShrinkFiveWarningReds = 25;
bool castNeedsWarning(CastType type, int reds);
// The question (caption 警告, warning icon, Yes/No); No leaves the list, its view and the history alone.
BetNotice castWarningQuestion();

// Red parts are bets whose blue is still 0: the reds in the order the type gives.
using RedParts = std::vector<Bet>;
// Receives the status texts of a cast while it works (on the thread that runs it); may be empty.
using CastProgress = std::function<void(const QString&)>;
// Every 6-combination of the numbers (ascending) in lexicographic order; none for fewer than six.
RedParts combineReds(const std::vector<int>& reds);
// The bankers of TdragFrm: the first three ticked items in list order count; 0 where none is chosen.
using BankerNumbers = std::array<int, 3>;
BankerNumbers bankerNumbers(const std::vector<int>& tickedInListOrder);
// BankerNumbers as text: two digits, "-" where none is chosen.
std::array<QString, 3> bankerNumberTexts(const BankerNumbers& bankers);
// The 6-combinations that hold every chosen banker, in the order of combineReds.
RedParts combineRedsWithBankers(const std::vector<int>& reds, const BankerNumbers& bankers);
// Every red part with the first blue, then every one with the second, …; "生成投注列表..." before each blue.
std::vector<Bet> addBluesOuter(const RedParts& parts, const std::vector<int>& blues, const CastProgress& progress = {});
// Each red part with every blue before the next red part.
std::vector<Bet> addBluesInner(const RedParts& parts, const std::vector<int>& blues);

// What a cast leaves: the new BetList (replacing the old one; the history starts anew), the text of
// StatusBar1 panel 0, and a message to show first when not empty (caption Tavrin).
struct CastOutcome
{
    BetList betList;
    QString statusText;
    QString message;
};

// After every cast, also one that produced no bet: Btn_Filter, Btn_Shrin, Menu_CastListCopy and PopM_ListCopy
// are enabled.
ListControlStates castControlStates();

// Type 0: "完全组号投注共" N*b "注，需" 2*N*b "元。"
CastOutcome castFull(const CastPicks& picks, const CastProgress& progress = {});
QString fullCastStatus(qint64 bets);

// Types 2 and 3: the 6-combinations shrunk with M before the blues are added. threads as for the shrink.
CastOutcome castShrunk(const CastPicks& picks, int M, int threads = 1, const CastProgress& progress = {});
// The status: the full summary, a full-width blank and the shrink note.
QString shrunkCastStatus(qint64 fullBets, qint64 keptBets);
// "进行保4缩水中..." / "进行保5缩水中..."
QString castShrinkingText(int M);
constexpr CastType shrinkCastType(int M)
{
    return M == 4 ? CastType::ShrinkFour : CastType::ShrinkFive;
}

// Type 1.
CastOutcome castBankers(const CastPicks& picks, const BankerNumbers& bankers, const CastProgress& progress = {});
QString bankerCastStatus(qint64 bets);

// Type 4. The key text of a formula as LST_Master lists it.
QString matrixFormulaKey(int choose, int hit, int guarantee);
// The formula lines as positions into PickedReds (1-based, in the order given). Every non-empty line must be
// six integers in 1..reds; the first that is not stops the read and is named.
struct MatrixFormulaRead
{
    std::vector<std::array<std::uint8_t, 6>> lines;
    bool ok = true;
    QString badLine; // the trimmed line that stopped the read
};
MatrixFormulaRead readMatrixFormula(const QString& formulaText, int reds);
QString matrixBadLineMessage(const QString& line, int reds);
// The 矩阵 text of the formula chosen in TmasterFrm (chosenKey empty: none chosen), cast line by line with
// each line's blues.
CastOutcome castMatrix(const CastPicks& picks, const QString& chosenKey, const QString& formulaText);
QString matrixCastStatus(const QString& chosenKey, qint64 bets);
// The questions when the formula table is missing or has nothing for r reds (caption 询问, Yes/No; Yes opens
// the formula download page). folderPath is the program folder as shown, ending in a separator.
BetNotice matrixFileMissingQuestion(const QString& folderPath);
BetNotice noMatrixFormulaQuestion(int reds);

// Type 5: TaffusionFrm's choice.
struct InjectionChoice
{
    std::vector<int> ticked; // InjectNumbers: the ticked numbers in list order
    int min = 0;             // CB_Min
    int max = 2;             // CB_Max
};
extern const QStringList InjectMinItems; // "0" … "5", first chosen
extern const QStringList InjectMaxItems; // "1" … "5", "2" chosen
constexpr int InjectMaxDefaultIndex = 1;
// The numbers TaffusionFrm lists: the unpicked reds, ascending (all ticked at first).
std::vector<int> injectableNumbers(const std::vector<int>& pickedReds);
// The red parts the window builds: with Min 0 every 6-combination of the picked reds first, then for each k
// from max(Min, 1) to Max (at most the ticked count): every (6-k)-combination of the picked reds (outer)
// joined with every k-combination of the ticked (inner), sorted ascending. Min > Max swap. Fewer ticked than
// Min: nothing, and tooFew. Progress: "正在生成投注列表..." before the combinations of Min 0, and
// "往投注列表注入" k "个冷号..." before each k.
struct InjectionParts
{
    RedParts parts;
    bool tooFew = false; // the window shows CastTexts::TooFewToInject
};
InjectionParts injectionRedParts(const std::vector<int>& pickedReds, const InjectionChoice& choice,
                                 const CastProgress& progress = {});
// "往投注列表注入" k "个冷号..."
QString injectingText(int k);
// The window's red parts, then "新投注列表已经生成...添加蓝球" and the blues.
CastOutcome castInjection(const CastPicks& picks, const InjectionChoice& choice, const CastProgress& progress = {});
QString injectionCastStatus(qint64 bets);
