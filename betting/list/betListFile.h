#pragma once

#include "betting/list/BetList.h"
#include "platform/TextBounds.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

// Reading one line of a bet-list file: every run of ASCII digits worth 1 to 33 counts, in line order;
// six of them make a bet with blue 1, seven a bet whose seventh is the blue (1 to 16). Reds keep their order
// and may repeat. A run worth more than a 32-bit integer holds makes the line unreadable (NumberTooLarge),
// whatever else the line holds. A line may be of any length here; a file's reader bounds it (readBetListFile).
enum class BetLineRead { Ok, WrongCount, BlueOutOfRange, NumberTooLarge };
BetLineRead readBetListLine(const char* begin, const char* end, Bet& bet);
BetLineRead readBetListLine(const QString& line, Bet& bet);

// What a load or merge found wrong, for the message and the status line.
struct BetListFileError
{
    // NoBets: a file without a line (an empty file), which holds nothing to load, merge or count.
    enum class Kind { None, Unreadable, NoBets, WrongCount, BlueOutOfRange, NumberTooLarge };
    Kind kind = Kind::None;
    qint64 line = 0; // 1-based line of the first bad line
    QString path;
    // NumberTooLarge: the first run of digits too large, as the line has it; one of more than 64 digits is cut
    // there and ends in "…".
    QString number;
    // Unreadable: the refusal, which says why (FileReading).
    QString refusal;

    explicit operator bool() const { return kind != Kind::None; }
    // The message box text (caption BetTexts::CaptionTavrinHint, error icon), which names the file.
    QString message() const;
    // The status line text that goes with it.
    QString statusText() const;
};

// Reads the file in pieces, handing the bets over in batches, so that no more than a piece of the file is
// held at a time, whatever the length of its lines: each line is read as it is scanned, in one pass. Stops at
// the first bad line, at a number too large as soon as it is known, and at a line longer than a line of text may
// be (maxLineBytes, its line end not counted) as soon as it passes that (Unreadable, its refusal
// textDamageRefusal), the rest of the file unread. A file without a line is NoBets. lineCount receives the number
// of lines read. The bound is at
// least BetLineLength (a program-made line is taken whole); a smaller one than the default serves the fuzz target,
// whose inputs are short.
BetListFileError readBetListFile(const QString& path, const std::function<void(const Bet*, const Bet*)>& sink,
                                 qint64* lineCount = nullptr, qint64 maxLineBytes = TextBounds::MaxLineBytes);
// The error a read of the file meets as it opens it (Unreadable, or NoBets for an empty file), none when it opens: a
// command that asks before it reads refuses such a file first.
BetListFileError betListFileOpens(const QString& path);

// Btn_listLoadClick: the bets of the file. On an error nothing of the file is returned; a file without lines is
// such an error (NoBets), so that the present list and its history stay.
struct BetListLoad
{
    BetListFileError error;
    BetList bets;
    qint64 lineCount = 0;
};
BetListLoad loadBetListFile(const QString& path, qint64 maxLineBytes = TextBounds::MaxLineBytes);

// PopM_ListAddClick: the present list followed by the bets of the file; with dedup a bet equal to one already
// in the merged list (present or taken from the file so far) goes to dropped instead. progress, when given, is
// called after the line with 0-based index i when i is a multiple of 1000.
struct BetListMerge
{
    BetListFileError error;
    BetList merged;
    std::vector<Bet> dropped;
};
BetListMerge mergeBetListFile(const BetList& present, const QString& path, bool dedup,
                              const std::function<void(qint64 index)>& progress = {});
// "合并投注列表...第i+1注...请稍候..."
QString mergeProgressText(qint64 index);

// Writes the bets one bet text a line (CRLF), atomically. False when the file cannot be written.
bool writeBetListFile(const QString& path, const Bet* first, const Bet* last);
bool writeBetListFile(const QString& path, const BetList& bets);
// Writes the dropped bets of a merge to temp/Deleted.txt of the program folder (appDir ends in "/"),
// creating temp when it is missing. Nothing is written for none. Empty on success, else the failed-write text
// with the path.
QString writeDeletedBets(const QString& appDir, const std::vector<Bet>& dropped);
// The failed-write text for a path.
QString writeFailedMessage(const QString& path);

// The formatted export.
constexpr int ExportQuestionLimit = 10000; // from this many bets on the export asks first
// A separator from the text of CB_Rmark or CB_bmark: its first character; a blank for "空格" or a text
// that is empty after trimming.
QChar exportSeparator(const QString& comboText);
// TypedText::GbkSaveRefusedText naming the field and the separator the text gives (whole, also outside the basic
// plane) when GBK cannot hold it, which the export must refuse rather than write a substitute; empty otherwise.
QString exportSeparatorUnencodable(const QString& comboText, const QString& field);
extern const QStringList RedSeparatorEntries;
extern const QStringList BlueSeparatorEntries;
// ExportBetListFormatted without its question: writes the file (FileName as given; the caller appends .txt
// with withTxtSuffix and asks before it replaces a file). False when it cannot be written.
bool ExportBetListFormatted(const BetList& bets, QChar redSeparator, QChar blueSeparator, int betsPerLine,
                            bool redsOnly, const QString& fileName);
