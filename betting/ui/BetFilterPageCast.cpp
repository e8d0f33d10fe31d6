/*
 * Carries out a cast from the shared picks according to the bet type chosen in RG_CastType. The
 * full cast runs right here. Shrink casts are handed to the shrink runner. Bankers, matrix and
 * injection casts first open a tool window and continue in its chosen signal. CastBusy is set
 * while such a window is open and cleared when it reports, and Btn_CastClick refuses while it or a
 * shrink is running. The paths that reach finishCast replace the list, show the summary and reset
 * the undo history. Matrix formulas and the formula manager read DB/master.db under the program
 * folder.
 */
#include "betting/ui/BetFilterPage.h"

#include "betting/cast/MasterStore.h"
#include "betting/cast/castTexts.h"
#include "betting/cast/casting.h"
#include "betting/cast/masterManager.h"
#include "betting/shrink/ShrinkRunner.h"
#include "betting/ui/TMasterManFrm.h"
#include "betting/ui/TaffusionFrm.h"
#include "betting/ui/TdragFrm.h"
#include "betting/ui/TmasterFrm.h"
#include "platform/Launcher.h"
#include "platform/ProgressThrottle.h"

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// RG_CastType: the six bet types, item 0 chosen.
void BetFilterPage::buildCastTypeGroup()
{
    auto* group = new QGroupBox(CastTexts::CastTypeGroup, Panel24);
    group->setObjectName(QStringLiteral("RG_CastType"));
    CastTypes = new QButtonGroup(group);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    // One radio button per caption, with the button id equal to the caption's index, so checkedId
    // converts directly to a CastType.
    const QStringList captions = castTypeCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QRadioButton(captions[i], group);
        item->setObjectName(QStringLiteral("RG_CastType_%1").arg(i));
        CastTypes->addButton(item, i);
        layout->addWidget(item);
    }
    CastTypes->button(int(DefaultCastType))->setChecked(true);
    auto* castLayout = static_cast<QBoxLayout*>(Panel24->layout());
    // The group box is inserted at position 4 of Panel24's box layout.
    castLayout->insertWidget(4, group);
    connect(Btn_Cast, &QPushButton::clicked, this, &BetFilterPage::Btn_CastClick);
}

void BetFilterPage::Btn_CastClick()
{
    // A second cast is ignored while a tool window is waiting or a shrink is working on the list.
    if (CastBusy || shrinkRunning())
        return;
    const CastPicks picked = castPicks(picks());
    const auto type = CastType(CastTypes->checkedId());
    // Only some combinations of type and red count ask for confirmation, and any answer except Yes
    // cancels the cast.
    if (castNeedsWarning(type, int(picked.reds.size())) && notify(castWarningQuestion()) != DialogService::Yes)
        return;

    switch (type) {
    case CastType::Full:
    case CastType::ShrinkFour:
    case CastType::ShrinkFive: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setStatusLine(CastTexts::Combining);
        if (type == CastType::Full) {
            // std::ref hands castFull this same throttle object, so its progress texts reach the
            // status line through it.
            ProgressThrottle shown([this](const QString& text) { setStatusLine(text); });
            const CastOutcome outcome = castFull(picked, std::ref(shown));
            QApplication::restoreOverrideCursor();
            finishCast(outcome);
        } else {
            // The shrink runs off this thread; its signal ends the cast.
            const int M = type == CastType::ShrinkFour ? ShrinkKeepsFour : ShrinkKeepsFive;
            setStatusLine(castShrinkingText(M));
            Runner->startCastShrink(picked, M);
        }
        break;
    }
    case CastType::Bankers:
        openBankerWindow(picked);
        break;
    case CastType::Matrix:
        openMatrixWindow(picked);
        break;
    case CastType::Injection:
        openInjectionWindow(picked);
        break;
    }
}

// The formula download page in the system browser (a failure is ignored).
void BetFilterPage::openMasterDownloadPage()
{
    host().launcher().openUrl(CastTexts::MasterDownloadPage);
    setStatusLine(CastTexts::MasterDownloadStatus);
}

// The program folder as the questions show it, ending in a separator.
QString BetFilterPage::masterFolderText() const
{
    // The folder is made absolute, ends in '/', and then uses the platform's native separators.
    return QDir::toNativeSeparators(QDir(state().AppDir).absolutePath() + QLatin1Char('/'));
}

QString BetFilterPage::masterDatabasePath() const
{
    return QDir(state().AppDir).filePath(QStringLiteral("DB/master.db"));
}

// The formulas for the picked reds are listed in TmasterFrm; the cast goes on with the one chosen.
void BetFilterPage::openMatrixWindow(const CastPicks& picked)
{
    // Only formulas whose choose count equals the number of picked reds are kept. With 10 reds, a
    // key with choose 10 stays and one with choose 9 is dropped.
    const int r = int(picked.reds.size());
    const QString path = masterDatabasePath();
    if (!QFile::exists(path)) {
        if (notify(matrixFileMissingQuestion(masterFolderText())) == DialogService::Yes)
            openMasterDownloadPage();
        // A missing database ends the cast with a default CastOutcome, whether or not the download
        // page was opened.
        finishCast(CastOutcome{});
        return;
    }
    MasterStore store;
    std::vector<MasterKey> keys;
    if (!store.open(path) || !store.keys(keys)) {
        host().dialogs().message(host().ownerWindow(), QStringLiteral("Tavrin"), store.lastError(),
                                 DialogService::Icon::Error, DialogService::Ok);
        finishCast(CastOutcome{});
        return;
    }
    std::erase_if(keys, [r](const MasterKey& key) { return key.choose != r; });
    // stable_sort orders by guaranteed ascending and keeps the store's order among equal values.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const MasterKey& a, const MasterKey& b) { return a.guaranteed < b.guaranteed; });
    if (keys.empty()) {
        if (notify(noMatrixFormulaQuestion(r)) == DialogService::Yes)
            openMasterDownloadPage();
        finishCast(CastOutcome{});
        return;
    }
    QStringList texts;
    for (const MasterKey& key : keys)
        texts << masterKeyText(key);
    // Blocks any further cast until the window reports a choice.
    CastBusy = true;
    auto* frm = new TmasterFrm(texts, host().ownerWindow());
    // picked, keys and texts are captured by value, and texts is parallel to keys, so the index of
    // the chosen text picks its key.
    connect(frm, &TmasterFrm::chosen, this, [this, picked, keys, texts](const QString& chosenKey) {
        CastBusy = false;
        QString formula;
        const auto at = texts.indexOf(chosenKey);
        if (at >= 0) {
            MasterStore store;
            // The store is reopened for the lookup. A failed find with an empty lastError is not
            // an error, and the cast goes on with an empty formula.
            if (!store.open(masterDatabasePath()) ||
                (!store.find(keys[std::size_t(at)], formula) && !store.lastError().isEmpty())) {
                host().dialogs().message(host().ownerWindow(), QStringLiteral("Tavrin"), store.lastError(),
                                         DialogService::Icon::Error, DialogService::Ok);
                finishCast(CastOutcome{});
                return;
            }
        }
        // A text not in the list gives at = -1, so the matrix cast receives an empty key and an
        // empty formula.
        finishCast(castMatrix(picked, at >= 0 ? chosenKey : QString(), formula));
    });
    frm->show();
}

// The numbers to inject are ticked in TaffusionFrm; the cast goes on when it closes.
void BetFilterPage::openInjectionWindow(const CastPicks& picked)
{
    CastBusy = true;
    auto* frm = new TaffusionFrm(picked.reds, host().ownerWindow());
    connect(frm, &TaffusionFrm::chosen, this, [this, picked](const InjectionChoice& choice) {
        CastBusy = false;
        // Too few ticked numbers means fewer than the smaller of min and max. For example, min 3,
        // max 5 and 2 ticked gives a cast without progress display.
        if (int(choice.ticked.size()) < std::min(choice.min, choice.max)) {
            // The window's message; the summary of 0 bets replaces it.
            setStatusLine(CastTexts::TooFewToInject);
            finishCast(castInjection(picked, choice));
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setStatusLine(CastTexts::CombiningInjected);
        ProgressThrottle shown([this](const QString& text) { setStatusLine(text); });
        const CastOutcome outcome = castInjection(picked, choice, std::ref(shown));
        QApplication::restoreOverrideCursor();
        finishCast(outcome);
    });
    frm->show();
}

// The bankers are chosen in TdragFrm; the cast goes on when it closes.
void BetFilterPage::openBankerWindow(const CastPicks& picked)
{
    CastBusy = true;
    auto* frm = new TdragFrm(picked.reds, host().ownerWindow());
    connect(frm, &TdragFrm::chosen, this, [this, picked](const BankerNumbers& bankers) {
        CastBusy = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setStatusLine(CastTexts::MakingBets);
        ProgressThrottle shown([this](const QString& text) { setStatusLine(text); });
        const CastOutcome outcome = castBankers(picked, bankers, std::ref(shown));
        QApplication::restoreOverrideCursor();
        finishCast(outcome);
    });
    frm->show();
}

// Every cast ends here, also one that produced no bet: the new list, its summary, a new history.
void BetFilterPage::finishCast(const CastOutcome& outcome)
{
    // The outcome's message, if any, is shown in a box before the list changes.
    if (!outcome.message.isEmpty())
        host().dialogs().message(host().ownerWindow(), QStringLiteral("Tavrin"), outcome.message,
                                 DialogService::Icon::Information, DialogService::Ok);
    Bets = outcome.betList;
    // The condition logic is told the new bet count.
    ConditionLogic->setBetCount(Bets.count());
    if (!outcome.statusText.isEmpty())
        setStatusLine(outcome.statusText);
    RefreshBetListView();
    ResetUndoHistory();
    applyListControlStates(castControlStates());
}

// The formula manager over DB/master.db, or the question that offers the download page.
void BetFilterPage::Btn_MasterClick()
{
    const QString path = masterDatabasePath();
    if (!QFile::exists(path)) {
        if (notify(matrixFileMissingQuestion(masterFolderText())) == DialogService::Yes)
            openMasterDownloadPage();
        return;
    }
    // The wait cursor and status text cover only the creation of the manager window; both are
    // cleared once it is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setStatusLine(MasterTexts::Opening);
    auto* frm = new TMasterManFrm(path, host().dialogs(), host().ownerWindow());
    frm->show();
    setStatusLine(QString());
    QApplication::restoreOverrideCursor();
}
