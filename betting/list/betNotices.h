#pragma once

#include "betting/cast/picks.h"
#include "betting/list/betListFile.h"
#include "betting/list/betListView.h"

#include "platform/DialogService.h"

#include <QString>

// A message box as the bet-list commands show it: caption, text, icon and buttons, and the text that goes to
// the main status line with it (empty: the status line is left alone).
struct BetNotice
{
    QString caption;
    QString text;
    DialogService::Icon icon = DialogService::Icon::None;
    DialogService::Buttons buttons = DialogService::Ok;
    QString statusText;
};

// detailAnalysisClick: over 5000 bets; a bet whose fixed columns are not numbers.
BetNotice detailTooLargeNotice();
BetNotice detailBadFormatNotice();

// PopM_HLTClick: the refusal above 1000 bets, the question from 601 on, no matrix scheme.
BetNotice matrixTooLargeNotice();
BetNotice matrixLargeQuestion();
BetNotice matrixNoSchemeNotice();

// Selection file: the outcome of a read (only for a failed one), the saved message.
BetNotice selectionReadNotice(const SelectionFileRead& read);
BetNotice selectionSavedNotice();

// Save of the selection or the bet list over an existing file.
BetNotice overwriteQuestion();
// A file that could not be written, named by its path.
BetNotice writeFailedNotice(const QString& path);

// Bet-list files.
BetNotice betListFileNotice(const BetListFileError& error);
BetNotice listSavedNotice();
BetNotice mergeDedupQuestion();

// Formatted export.
BetNotice exportLargeQuestion();
BetNotice exportOverwriteQuestion();
BetNotice exportDoneNotice();
// TExportListFrm asks before a formatted export of this many bets.
bool exportNeedsQuestion(qint64 betCount);

// Undo history.
BetNotice partialTooFarNotice();
BetNotice conditionRestoreFailedNotice();
