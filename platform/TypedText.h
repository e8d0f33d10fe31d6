#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What an editor takes of a text that enters it (typed, pasted, dropped), when the editor's text goes into one of
// the program's GBK files: the editor never holds what its file cannot keep, and a text it takes is the text the
// file gives back.
namespace TypedText {

// A box of one whole number: the least and the most it takes.
struct NumberRange
{
    qint64 least = 0;
    qint64 most = 0;
};

struct Rule
{
    // A list: a line break that enters becomes this separator. Empty: a text of one line, where it becomes a blank.
    // Line breaks are Unicode's mandatory ones: LF, CR, VT, FF, NEL, LS and PS (word processors copy a break within
    // a paragraph as VT, a page break as FF).
    QString separator;
    // The most bytes the editor's text takes in its file (GBK: two for a Chinese character), which is what a read
    // of the file gives back; 0: no limit. A list that would pass it enters only up to the last place where one of
    // its values ends; a text of one line is one value and does not enter at all: no value is cut in two.
    qsizetype maxBytes = 0;
    // Many lines: CR and LF enter as they are, the other line breaks as LF (a memo whose file keeps its lines).
    bool multiLine = false;
    // A box of one whole number (a count, a bound the run reads as an integer): what enters must leave it holding
    // such a number within the range, or the beginning of one (nothing, a minus sign where the range has
    // negatives), in decimal digits; anything else does not enter, and the notice names the field and the range.
    std::optional<NumberRange> number = std::nullopt;
    // The limit holds for the texts the program sets too (else such a text, an earlier version's, stays whole until
    // the user changes it): a field whose meaning bounds it, whose editor never lays out more.
    bool holdsNoMore = false;

    bool isList() const { return !separator.isEmpty(); }
};

// A list of numbers that a settings file keeps: separated by blanks, at most as long as a settings read gives
// back whole.
Rule settingsList();

// The bytes the text takes in GBK (a character GBK lacks counted as two).
qsizetype gbkBytes(QStringView text);

struct Entered
{
    QString text;     // what the editor takes
    QString refused;  // the characters GBK lacks, left out: each once, in the order they first stand
    QString controls; // the control characters (C0 but TAB and the line breaks, and DEL), left out likewise
    bool cut = false;
};

// The incoming text as the editor takes it. room: the bytes the editor may still take (the limit less what it
// keeps), negative for no limit.
Entered enter(QStringView incoming, const Rule& rule, qsizetype room = -1);

// Whether a box of the range may hold the text as the user types it: nothing, a minus sign where the range has
// negatives, or decimal digits (after a minus sign so) whose number lies within the range.
bool numberBeginning(QStringView text, const NumberRange& range);

// The text with its line breaks as the rule turns them (program-set texts: nothing is refused or cut there).
QString withLineBreaksTurned(QStringView text, const Rule& rule);
// The same, giving the text itself back when it has no line break to turn: an editor's list of megabytes is not
// copied at each key.
QString withLineBreaksTurned(const QString& text, const Rule& rule);

// Whether a line break, a control character or a character GBK lacks stands in the text: the cheap test before
// enter().
bool needsTurning(QStringView text, const Rule& rule);

// The characters named by their code points, which every font can show ("U+1F3AF（🎯）、U+BC29（방）").
QString codePoints(QStringView characters);

// The notice of characters left out as they entered: %1 the field, %2 codePoints().
inline const QString RefusedText = QStringLiteral("%1中不能输入GBK编码无法保存的字符，已略去：%2");
// Control characters look like nothing, so that two texts holding them look the same.
inline const QString ControlsRefusedText = QStringLiteral("%1中不能输入控制字符，已略去：%2");
// The status line's note of a text cut at its limit: %1 the field, %2 the limit. A list keeps its values up to the
// cut; a text that does not fit at all (one line, or a single value of a list) enters nothing.
inline const QString CutListText =
    QStringLiteral("%1最多%2字节（一个汉字占2字节），超出的部分已从最后一个完整的值之后略去");
inline const QString CutText = QStringLiteral("%1最多%2字节（一个汉字占2字节），输入的文字放不下，没有输入");
// An editor that checks what it holds (a box of digits) and would not hold the text: %1 the field, %2 the text as
// it came, its line breaks turned, its beginning when long.
inline const QString NotTakenText = QStringLiteral("%1不能输入“%2”，这段文字没有输入");
// A box of one whole number that would not hold a number of its range with the text entered: %1 the field, %2 and
// %3 the least and the most, %4 what the box would hold, its beginning when long.
inline const QString NumberNotTakenText = QStringLiteral("%1应为%2至%3的整数，不能输入成“%4”");
// A save that meets a character no file keeps, U+FFFD in place of bytes a read could not decode, or a half of a pair
// standing alone (brokenCharacters): %1 the field, %2 codePoints(). Every other character a file keeps
// (saveUserText writes a text GBK lacks in UTF-8).
inline const QString SaveRefusedText =
    QStringLiteral("%1中有无法识别的字符（文件中读不出的内容）：%2\n请删去或换成其他字符后再保存！");
// A save into a file that only GBK can hold (the bet list's export): %1 the field, %2 codePoints().
inline const QString GbkSaveRefusedText =
    QStringLiteral("%1中有GBK编码无法保存的字符：%2\n请删去或换成其他字符后再保存！");
// A close that writes every other setting: %1 the fields with their characters, one a line.
inline const QString KeptAtCloseText =
    QStringLiteral("以下设置中有无法识别的字符（文件中读不出的内容），没有保存，文件中保留原来的内容：\n%1");
// One caption for all of these notices.
inline const QString Caption = QStringLiteral("提示");

// A typed text of a settings file and how the notices name it.
struct FieldText
{
    QString field;
    QString text;
};

QString refusedMessage(const QString& field, QStringView refused);
// The notice of what an entry left out (RefusedText, ControlsRefusedText, one a line); empty when it left out nothing.
QString leftOutMessage(const QString& field, const Entered& entered);
// NotTakenText for a text that came whole (its line breaks turned by the rule).
QString notTakenMessage(const QString& field, QStringView incoming, const Rule& rule);
// NumberNotTakenText for the text the box would hold.
QString numberNotTakenMessage(const QString& field, const NumberRange& range, QStringView held);
// KeptAtCloseText naming each field whose text holds broken characters with them; empty when all can be written.
QString keptAtClose(const QList<FieldText>& texts);
// The note of an entry cut at the rule's limit: CutListText where a list took values up to the cut, else CutText.
QString cutMessage(const QString& field, const Rule& rule, const Entered& entered);
// The characters of the text that stand for nothing a user wrote: U+FFFD, which a read gives for bytes it cannot
// decode, and a half of a pair standing alone, which no encoding writes. Each once, in the order they first stand.
QString brokenCharacters(QStringView text);
// SaveRefusedText for the text's broken characters; empty when a save keeps the text as it is.
QString saveRefusal(const QString& field, QStringView text);
// GbkSaveRefusedText for the text's characters GBK lacks; empty when the text encodes as it is.
QString gbkSaveRefusal(const QString& field, QStringView text);

} // namespace TypedText
