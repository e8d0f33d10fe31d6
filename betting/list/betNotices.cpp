/*
 * Builds each message box the bet-list commands show as a BetNotice of caption, text, icon,
 * buttons and status-line text. Every function returns a new value and keeps no state. Most leave
 * the status text empty, so the status line stays as it was. Only the two detail-analysis notices,
 * the write failure and the bet-list file error also put a text on the status line.
 */
#include "betting/list/betNotices.h"

#include "betting/betTexts.h"

namespace {

using Icon = DialogService::Icon;
// The button pair shared by every question notice here; the other notices offer only Ok.
constexpr DialogService::Buttons YesNo = DialogService::Yes | DialogService::No;

} // namespace

BetNotice detailTooLargeNotice()
{
    return {BetTexts::CaptionTavrinHint, BetTexts::DetailTooLarge, Icon::Warning, DialogService::Ok,
            BetTexts::DetailTooLarge};
}

BetNotice detailBadFormatNotice()
{
    return {BetTexts::CaptionTavrinHint, BetTexts::DetailBadFormat, Icon::Warning, DialogService::Ok,
            BetTexts::DetailBadFormat};
}

BetNotice matrixTooLargeNotice()
{
    return {BetTexts::CaptionHint, BetTexts::MatrixListTooLarge, Icon::Warning, DialogService::Ok, {}};
}

BetNotice matrixLargeQuestion()
{
    return {BetTexts::CaptionHint, BetTexts::MatrixListLarge, Icon::Question, YesNo, {}};
}

BetNotice matrixNoSchemeNotice()
{
    return {BetTexts::CaptionHint, BetTexts::MatrixNoScheme, Icon::Warning, DialogService::Ok, {}};
}

BetNotice selectionReadNotice(const SelectionFileRead& read)
{
    // The box shows the read outcome's own message with an error icon; nothing goes to the status
    // line.
    return {BetTexts::CaptionTavrin, read.message(), Icon::Error, DialogService::Ok, {}};
}

BetNotice selectionSavedNotice()
{
    return {BetTexts::CaptionTavrin, BetTexts::SelectionSaved, Icon::Information, DialogService::Ok, {}};
}

BetNotice overwriteQuestion()
{
    return {BetTexts::CaptionAsk, BetTexts::OverwriteQuestion, Icon::Question, YesNo, {}};
}

BetNotice writeFailedNotice(const QString& path)
{
    // Built once and used as both box text and status text, so the two always match.
    const QString text = writeFailedMessage(path);
    return {BetTexts::CaptionTavrin, text, Icon::Warning, DialogService::Ok, text};
}

BetNotice betListFileNotice(const BetListFileError& error)
{
    // The status text comes from the error separately from its message, so the status line may
    // read differently from the box.
    return {BetTexts::CaptionTavrinHint, error.message(), Icon::Error, DialogService::Ok, error.statusText()};
}

BetNotice listSavedNotice()
{
    return {BetTexts::CaptionTavrin, BetTexts::ListSaved, Icon::Information, DialogService::Ok, {}};
}

BetNotice mergeDedupQuestion()
{
    return {BetTexts::CaptionChoose, BetTexts::MergeDedupQuestion, Icon::Question, YesNo, {}};
}

BetNotice exportLargeQuestion()
{
    return {BetTexts::CaptionAsk, BetTexts::ExportLargeQuestion, Icon::Question, YesNo, {}};
}

BetNotice exportOverwriteQuestion()
{
    return {BetTexts::CaptionExportOverwrite, BetTexts::ExportOverwriteQuestion, Icon::Question, YesNo, {}};
}

BetNotice exportDoneNotice()
{
    return {BetTexts::CaptionCongratulations, BetTexts::ExportDone, Icon::Information, DialogService::Ok, {}};
}

bool exportNeedsQuestion(qint64 betCount)
{
    // The limit itself already asks: a count equal to ExportQuestionLimit gets the question.
    return betCount >= ExportQuestionLimit;
}

BetNotice partialTooFarNotice()
{
    return {BetTexts::CaptionHint, BetTexts::PartialTooFar, Icon::Warning, DialogService::Ok, {}};
}

BetNotice conditionRestoreFailedNotice()
{
    return {BetTexts::CaptionTavrin, BetTexts::ConditionRestoreFailed, Icon::Error, DialogService::Ok, {}};
}
