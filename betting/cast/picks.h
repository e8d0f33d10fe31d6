#pragma once

#include "platform/TextBounds.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <optional>

// The picked numbers: bit n is number n (1-33 red, 1-16 blue); bit 0 is never set.
using NumberSet = std::bitset<34>;

enum class BallColour { Red, Blue };
constexpr int ballMax(BallColour colour)
{
    return colour == BallColour::Red ? 33 : 16;
}

struct Picks
{
    NumberSet reds;
    NumberSet blues;

    NumberSet& of(BallColour colour) { return colour == BallColour::Red ? reds : blues; }
    const NumberSet& of(BallColour colour) const { return colour == BallColour::Red ? reds : blues; }
    bool operator==(const Picks&) const = default;
};

// Every number 1..max(colour).
NumberSet allNumbers(BallColour colour);
// The numbers in ascending order.
QList<int> numbersOf(const NumberSet& set);

// Count and cost of what the picks can cast: C(r, 6) red parts times b blues, 2 yuan a bet.
struct SelectionCount
{
    bool castable = false; // from 6 reds and 1 blue on: Btn_Cast enabled
    qint64 bets = 0;
    qint64 yuan = 0;
};
SelectionCount selectionCount(int reds, int blues);
// The PN_info caption RecountSelection writes.
QString selectionInfoText(int reds, int blues);
// Memo_SelectRed / Memo_SelectBlue: the picks as two digits each, ascending, one blank between.
QString selectionMemoText(const NumberSet& set);

// Colours of the picking panels (window-library colour integers).
struct BallPanelLook
{
    int fontColour;
    bool bold;
    int background;
    int fontSize;
};
BallPanelLook ballPanelLook(BallColour colour, bool picked);
// Caption, hint and Tag of picking panel number.
QString ballPanelCaption(int number);
QString ballPanelHint(BallColour colour, int number);
constexpr int ballPanelTag(BallColour colour)
{
    return colour == BallColour::Red ? 1 : 2;
}
constexpr int BallPanelWidth = 23;
constexpr int BallPanelHeight = 22;
// Top-left corner of blue panel k (four columns of four).
QPoint bluePanelPosition(int k);

// The five layouts of the red panels; Tag = layout.
struct RedPanelLayout
{
    const char* menuItem; // objectName of the PM_RedBall item
    const char* caption;
    int perRow;
    int left;
    int top;
    int rowStep;
    int columnStep;
};
extern const std::array<RedPanelLayout, 5> RedPanelLayouts;
// Any value other than 1 to 4 counts as layout 0.
const RedPanelLayout& redPanelLayout(int layout);
// Top-left corner of red panel k (1..33) in the layout (ArrangeRedBallPanels).
QPoint redPanelPosition(int layout, int k);

// The quick-pick panels: five toggles per colour and the inversion.
enum class QuickPick { Odd, Even, Prime, NotPrime, All, Invert };
struct QuickPickPanel
{
    const char* objectName;
    const char* caption;
    BallColour colour;
    QuickPick kind;
};
extern const std::array<QuickPickPanel, 12> QuickPickPanels;
// The numbers of a toggle group in 1..max(colour) (not for Invert).
NumberSet quickPickNumbers(BallColour colour, QuickPick kind);

// The toggles' own state ("on" = their background is clRed or clBlue); it records what the last click did.
struct QuickPickToggles
{
    std::array<bool, 5> red{};
    std::array<bool, 5> blue{};
    bool& of(BallColour colour, QuickPick kind);
    bool isOn(BallColour colour, QuickPick kind) const;
};
// A click on a quick-pick panel: a toggle that is on turns off and drops its numbers; one that is off turns
// on and picks them; numbers outside the group keep their state. Invert flips every number of the colour.
void quickPickClick(Picks& picks, QuickPickToggles& toggles, BallColour colour, QuickPick kind);

// Enter in a selection memo: the numbers of the text (line breaks count as blanks) in 1..max become the
// picks of that colour. False, with nothing changed, when the text holds none (Enter then reaches the memo).
bool applyTypedNumbers(Picks& picks, BallColour colour, const QString& memoText);

// The selection file: "=红球=", the reds, "=蓝球=", the blues, one number a line, CRLF, GBK.
QStringList selectionFileLines(const Picks& picks);
// Writes it; false when the file cannot be written.
bool writeSelectionFile(const QString& path, const Picks& picks);

struct SelectionFileRead
{
    enum class Status { Ok, WrongFirstLine, BadLine, Unreadable };
    Status status = Status::Ok;
    Picks picks; // the picks of the lines before a bad one; none when WrongFirstLine or Unreadable
    QString refusal; // Unreadable: the file's refusal, which says why (FileReading)
    QString path;    // the file read, which a refusal of WrongFirstLine names
    // A bad line that passes the bounds of a text file: where.
    std::optional<TextDamage> damage;
    // The message for a failure (caption Tavrin, error icon); empty for Ok.
    QString message() const;
};
SelectionFileRead readSelectionLines(const QStringList& lines);
// A file that cannot be opened or read to its end, or whose bytes are neither UTF-8 nor GBK nor whole UTF-16
// (FileReading::notTextRefusal), is Unreadable: its picks are not to be applied. A line past the bounds of a text file
// is a bad line. The file is read in the encoding its bytes tell (Gbk::TextEncoding).
SelectionFileRead readSelectionFile(const QString& path);
// What a read does to the picks shown: a file whose first line is no "=红球=" (an empty file, one of another kind)
// or that cannot be read changes nothing, and false is returned; otherwise every pick is cleared and the read's
// picks taken, those before a bad line included.
bool applySelectionRead(const SelectionFileRead& read, Picks& picks);

// ".txt" appended unless the name ends in ".txt" in any letter case.
QString withTxtSuffix(const QString& fileName);

// PopM_HLTClick for a list of betCount bets.
enum class MatrixDistribution { Nothing, TooLarge, Ask, Open };
constexpr int MatrixDistributionQuiet = 600;
constexpr int MatrixDistributionLimit = 1000;
MatrixDistribution matrixDistributionCheck(qint64 betCount);
// The 1-based scheme to show from the stored "Used"/"idx" value: that one when it is a loaded scheme, else
// scheme 1; 0 when no scheme is loaded.
int matrixDistributionScheme(int storedIndex, int schemeCount);
