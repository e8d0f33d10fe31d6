#pragma once

#include "betting/filter/ConditionState.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The filter conditions as one table: every control of the eight filter tabs (what a window builder makes),
// every switch with what it governs (what the switch operations run), and every section of the condition
// file with its keys (what the save and the load do).

enum class ControlKind {
    Switch,       // check box of a condition or of a sub-condition
    Edit,         // one-line edit
    List,         // drop-down list without free text
    EditableList, // drop-down list with free text
    RadioGroup,   // radio group: items, one chosen
    RadioButton,  // one radio button of a panel
    Label,
    Button,
    Panel,
};

// Key filters of the numeric editors.
enum class KeyFilter {
    None,
    Digit,   // CB_glStarTermKeyPress: Backspace, Tab, Enter, 0-9
    Count,   // ED_MinOddKeyPress, Tag 0: Backspace, 0-6
    Count09, // ED_MinOddKeyPress, Tag 1: Backspace, 0-9
};

enum class PasteMenu { None, PM_1, PM_2, pmPM_ComNo };

struct ControlSpec
{
    QString objectName; // empty for the few labels the program never addresses
    ControlKind kind = ControlKind::Label;
    int page = 0;      // page of PageCtrl_Filter
    QString container; // objectName of the panel or tab sheet it sits in
    QString owner;     // the switch whose line it stands on
    QString caption;   // check boxes, labels, buttons, radio buttons, radio groups
    QString hint;
    KeyFilter filter = KeyFilter::None;
    int maxLength = 0;         // 0: no limit
    int tag = 0;               // Tag of the control (count key filter, spacing buttons)
    QString startText;         // edits
    QStringList items;         // lists and radio groups
    int startIndex = -1;       // lists and radio groups
    bool startChecked = false; // radio buttons
    bool startEnabled = false;
    bool neverDisabled = false;
    bool lineBreakBefore = false; // starts a new line of its condition
    PasteMenu pasteMenu = PasteMenu::None;
    // The control as notices name it, by the words of its tab: the page, the words of its line before it in quotes,
    // and which box it is ("“基本过滤”页“红球和值”左框"). Made when the table is built, for the switches and the
    // controls that hold a value; empty for the others.
    QString shown;
    // What names it instead of the words before it, where those do not tell it from another control (lines alike,
    // a box right after a switch's one word); the page and which box it is still come with it.
    QString shownAs;
};

enum class SwitchRole {
    Plain,       // enables and disables its controls
    Master,      // ck_ComMutex, ck_Filter_Expression, ck_Filter_betterComArea
    Sub,         // a sub-switch of a master or of a position
    Position,    // ck_ball1 .. ck_ball6
    AreaScheme,  // ck_Filter_ComArea1 .. 3
    MatrixScheme // ck_Filter_HLT1 .. 3, ck_Filter_HLT_emptyH, ck_Filter_HLT_emptyL
};

struct SwitchSpec
{
    QString objectName;
    QString caption;
    QString hint;
    int page = 0;
    int order = 0; // reading order over the whole panel
    QString container;
    SwitchRole role = SwitchRole::Plain;
    QString master;          // the governing switch of a sub-switch
    QStringList subSwitches; // of a master or a position switch, in the order they are unticked
    QStringList enables;     // controls enabled while ticked, disabled while unticked
    QString schemeList;      // scheme switches: the list they fill
    int index = 0;           // k of the numbered conditions (schemes, positions, divisors)
    int section = 0;         // section number of the condition file, 0 when none
};

// How a key's value is written when its switch is ticked.
enum class ValueForm {
    Text,        // control text unchanged
    Trimmed,     // control text without leading and trailing blanks and control characters
    Index,       // chosen item of a list or radio group
    YesNo,       // check box: "Yes" / "No"
    OneZero,     // check box: "1" / "0"
    MethodRadio, // "2" when the named radio button is chosen, else "1"
};

// How a key's value is applied when loading.
enum class LoadKind { EditorText, ItemByText, ItemByIndex, YesFlag, OneFlag, GroupBy1, GroupBy0, Method };

// Behaviours the loader runs itself after applying a key.
enum class LoadStep {
    None,
    ComAreaChange,     // CB_ComAreaChange
    ZoneCountCheck,    // the zone count set by another section: stops the load as that step would
    CdivChange,        // CB_Cdiv1Change .. CB_CDiv3Change (section's index)
    CdivRemainder,     // caption after the remainder (a choice of ours: captions follow the file)
    PositionDivChange, // CB_R1F_divChange .. cb_R6F_divChange
    AreaNameChange,    // CB_Filter_ComArea1_NameChange ..
    MatrixNameChange,  // CB_Filter_HLT1_NameChange ..
    MatrixRowChange,   // CB_Filter_HLT1_HChange ..
    MatrixColChange,   // CB_Filter_HLT1_LChange ..
    CaptionChange,     // CB_ComendsChange, CB_DivRsumChange, CB_DivRYLSumChange
};

struct KeySpec
{
    QString key;
    QString control;
    ValueForm form = ValueForm::Text;
    LoadKind load = LoadKind::EditorText;
    QString defaultValue;
    std::optional<QString> offValue; // written after "启用=No"; none: the key is left out
    QString flagKey;                 // per-position keys: read only when this flag key is "Yes"
    LoadStep step = LoadStep::None;
    bool guarded = false;
    bool required = false; // an editor the run refuses when it holds nothing (the tolerance's bounds)
};

struct SectionSpec
{
    int number = 0;
    QString name; // without brackets
    QString switchName;
    QList<KeySpec> keys;             // in the order they are written
    QList<int> loadOrder;            // indexes into keys in the order they are applied
    bool runSwitchOperation = false; // the loader runs the switch's operation right after ticking
    int index = 0;                   // k of the numbered conditions
};

struct PageSpec
{
    QString tabSheet;
    QString caption;
    QString container;
    bool selectAllMenu = false; // PM_ck1
};

struct ConditionTable
{
    QList<PageSpec> pages;
    QList<ControlSpec> controls; // every control, by page in reading order (switches included)
    QList<SwitchSpec> switches;  // in reading order
    QList<SectionSpec> sections; // sections 1 … n, as many as the rows claim
    QList<int> loadOrder;        // section numbers in the order the loader takes them

    const ControlSpec* control(const QString& name) const;
    const SwitchSpec* switchSpec(const QString& name) const;
    const SectionSpec& section(int number) const { return sections.at(number - 1); }

    QHash<QString, int> controlIndex;
    QHash<QString, int> switchIndex;
};

const ConditionTable& conditionTable();

// What is wrong with the sections the rows claim: each of 1 … n (n the number of sections) must be claimed by
// one row only, since a number claimed twice lets one condition's keys take the place of another's in the
// file, and the loader's order must take each once. The table is never built from claims with a fault.
QStringList sectionNumberFaults(const QList<SectionSpec>& claims, const QList<int>& loadOrder);

// The designed state of the filter tabs at start-up.
ConditionState startUpConditionState();

// Item lists and captions that depend on a choice.
QStringList numberItems(int from, int to);                                       // "from" .. "to"
QStringList divisorItems();                                                      // "2" .. "11"
QStringList remainderItems(int divisor);                                         // "0" .. divisor − 1
QString remainderCountCaption(const QString& divisor, const QString& remainder); // ≤除d余r号个数≤
QString tailCountCaption(const QString& digit);                                  // ≤尾数d个数≤
QString remainderSumCaption(const QString& divisor);                             // ≤除d余数和值≤
QString remainderOmissionSumCaption(const QString& divisor);                     // ≤除d余数遗漏和≤

// Key filters. Backspace is "\b", Enter "\r", Tab "\t".
bool countKeyAccepted(QChar key, int tag); // ED_MinOddKeyPress
bool digitKeyAccepted(QChar key);          // CB_glStarTermKeyPress
// Enter in a control of the digit key filter refreshes the frequency analysis (ck_Analysis_frqClick).
bool digitKeyRefreshesAnalysis(QChar key);
// The editors of each key filter: the 72 of ED_MinOddKeyPress and the 94 of CB_glStarTermKeyPress (ten of
// them on other tabs).
QStringList countKeyEditors();
QStringList digitKeyControls();
// The ten of them on the analysis and statistics tabs.
QStringList digitKeyControlsOfOtherTabs();
