// CastPanel, the casting of BetFilterPage: the cast button and the bet types, the choice windows of a cast and
// the formula manager.
#include "betting/ui/CastPanel.h"

#include "betting/betTexts.h"
#include "betting/cast/MasterStore.h"
#include "betting/cast/castTexts.h"
#include "betting/cast/masterManager.h"
#include "betting/shrink/ShrinkRunner.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/TMasterManFrm.h"
#include "betting/ui/TaffusionFrm.h"
#include "betting/ui/TdragFrm.h"
#include "betting/ui/TmasterFrm.h"
#include "core/Constants.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"
#include "platform/DialogService.h"
#include "platform/Launcher.h"
#include "platform/ProgressThrottle.h"

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The panel is a child of the page, so it lives as long as the page; Panel24 keeps a fixed width
// of 140 until narrow runs.
CastPanel::CastPanel(PageHost& host, BetFilterPage& page) : QObject(&page), m_host(host), m_page(page)
{
    Panel24 = new QFrame(&page);
    Panel24->setObjectName(QStringLiteral("Panel24"));
    Panel24->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Panel24->setFixedWidth(140);
    Btn_Master = new QPushButton(QStringLiteral("矩阵公式"), Panel24);
    Btn_Master->setObjectName(QStringLiteral("Btn_Master"));
    connect(Btn_Master, &QPushButton::clicked, this, &CastPanel::Btn_MasterClick);
    auto* castLayout = new QVBoxLayout(Panel24);
    // The stretch pushes Btn_Master to the bottom; the cast button and the type group are inserted
    // above it later.
    castLayout->addStretch();
    castLayout->addWidget(Btn_Master);
}

// Btn_Cast heads the panel; the buttons of the other panels follow it.
void CastPanel::buildCastButton()
{
    // Disabled until selectionCounted reports a castable selection.
    Btn_Cast = new QPushButton(QStringLiteral("投注"), Panel24);
    Btn_Cast->setObjectName(QStringLiteral("Btn_Cast"));
    Btn_Cast->setEnabled(false);
    Btn_Cast->setToolTip(BetTexts::CastButtonHint);
    connect(Btn_Cast, &QPushButton::clicked, this, &CastPanel::Btn_CastClick);
    static_cast<QBoxLayout*>(Panel24->layout())->insertWidget(0, Btn_Cast);
}

// The button is made disabled inside Panel24 but is not put into its layout; the caller places it.
QPushButton* CastPanel::addButton(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, Panel24);
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(false);
    return b;
}

void CastPanel::narrow()
{
    Panel24->setFixedWidth(100);
    Btn_Master->setFixedWidth(100);
}

// A shrink of the list runs on the runner, whose end replaces the list.
bool CastPanel::shrinkRunning() const
{
    // Without a Runner no shrink is counted as running.
    return Runner && Runner->isRunning();
}

void CastPanel::selectionCounted(bool castable)
{
    // A running shrink keeps the cast button disabled even for a castable selection.
    Btn_Cast->setEnabled(castable && !shrinkRunning());
}

// RG_CastType: the six bet types, item 0 chosen.
void CastPanel::buildCastTypeGroup()
{
    auto* group = new QGroupBox(CastTexts::CastTypeGroup, Panel24);
    group->setObjectName(QStringLiteral("RG_CastType"));
    CastTypes = new QButtonGroup(group);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    // Each caption's index becomes its button id, so checkedId later maps straight to a CastType.
    const QStringList captions = castTypeCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QRadioButton(captions[i], group);
        item->setObjectName(QStringLiteral("RG_CastType_%1").arg(i));
        CastTypes->addButton(item, i);
        layout->addWidget(item);
    }
    CastTypes->button(int(DefaultCastType))->setChecked(true);
    auto* castLayout = static_cast<QBoxLayout*>(Panel24->layout());
    // Index 4 counts the widgets already in the layout, so buildCastButton and the buttons meant
    // to precede the group must be laid out before this runs.
    castLayout->insertWidget(4, group);
}

void CastPanel::Btn_CastClick()
{
    // CastBusy is set while a choice window is open, so a second click cannot start another cast
    // before the first one ends.
    if (CastBusy || shrinkRunning())
        return;
    const CastPicks picked = castPicks(m_page.picks());
    const auto type = CastType(CastTypes->checkedId());
    // Any answer but Yes to the warning ends the click with no cast and no castFinished.
    if (castNeedsWarning(type, int(picked.reds.size())) && m_page.notify(castWarningQuestion()) != DialogService::Yes)
        return;

    switch (type) {
    case CastType::Full:
    case CastType::ShrinkFour:
    case CastType::ShrinkFive: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_page.setStatusLine(CastTexts::Combining);
        if (type == CastType::Full) {
            ProgressThrottle shown([this](const QString& text) { m_page.setStatusLine(text); });
            // The full cast runs on this thread; the throttle passes progress texts to the status
            // line, and std::ref hands the callee this throttle itself rather than a copy.
            const CastOutcome outcome = castFull(picked, std::ref(shown));
            QApplication::restoreOverrideCursor();
            finishCast(outcome);
        } else {
            // The shrink runs off this thread; its signal ends the cast.
            const int M = type == CastType::ShrinkFour ? ShrinkKeepsFour : ShrinkKeepsFive;
            m_page.setStatusLine(castShrinkingText(M));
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

// The formula download page in the system browser.
void CastPanel::openMasterDownloadPage()
{
    openWebPage(m_host.launcher(), m_host.dialogs(), m_host.ownerWindow(), Tavrin::ProductName,
                CastTexts::MasterDownloadPage);
    m_page.setStatusLine(CastTexts::MasterDownloadStatus);
}

// The program folder as the questions show it, ending in a separator.
QString CastPanel::masterFolderText() const
{
    // The questions show the folder with native separators and a trailing separator, e.g. AppDir
    // "C:/app" shows as "C:\app\" on Windows.
    return QDir::toNativeSeparators(QDir(m_host.state().AppDir).absolutePath() + QLatin1Char('/'));
}

QString CastPanel::masterDatabasePath() const
{
    return QDir(m_host.state().AppDir).filePath(QStringLiteral("DB/master.db"));
}

// The formulas for the picked reds are listed in TmasterFrm; the cast goes on with the one chosen.
void CastPanel::openMatrixWindow(const CastPicks& picked)
{
    // Only formulas whose choose count equals the number of picked reds are offered.
    const int r = int(picked.reds.size());
    const QString path = masterDatabasePath();
    if (!QFile::exists(path)) {
        if (m_page.notify(matrixFileMissingQuestion(masterFolderText())) == DialogService::Yes)
            openMasterDownloadPage();
        // Each early return still calls finishCast with an empty outcome, so castFinished is
        // emitted and the cast ends.
        finishCast(CastOutcome{});
        return;
    }
    MasterStore store;
    std::vector<MasterKey> keys;
    if (!store.open(path) || !store.keys(keys)) {
        m_host.dialogs().message(m_host.ownerWindow(), QStringLiteral("Tavrin"), store.lastError(),
                                 DialogService::Icon::Error, DialogService::Ok);
        finishCast(CastOutcome{});
        return;
    }
    std::erase_if(keys, [r](const MasterKey& key) { return key.choose != r; });
    // Stable sort by guaranteed ascending; formulas with equal values keep the store's order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const MasterKey& a, const MasterKey& b) { return a.guaranteed < b.guaranteed; });
    if (keys.empty()) {
        if (m_page.notify(noMatrixFormulaQuestion(r)) == DialogService::Yes)
            openMasterDownloadPage();
        finishCast(CastOutcome{});
        return;
    }
    QStringList texts;
    for (const MasterKey& key : keys)
        texts << masterKeyText(key);
    // CastBusy stays set until the window reports its choice.
    CastBusy = true;
    auto* frm = new TmasterFrm(texts, m_host.ownerWindow());
    // texts was built from keys in the same order, so the index of the chosen text picks the
    // matching key; copies of picked, keys and texts are captured because the lambda runs after
    // this method returns.
    connect(frm, &TmasterFrm::chosen, this, [this, picked, keys, texts](const QString& chosenKey) {
        CastBusy = false;
        QString formula;
        const auto at = texts.indexOf(chosenKey);
        if (at >= 0) {
            MasterStore store;
            // A failed find with an empty lastError is not treated as an error: the formula stays
            // empty and castMatrix still receives the chosen key. A text not found in texts passes
            // an empty key.
            if (!store.open(masterDatabasePath()) ||
                (!store.find(keys[std::size_t(at)], formula) && !store.lastError().isEmpty())) {
                m_host.dialogs().message(m_host.ownerWindow(), QStringLiteral("Tavrin"), store.lastError(),
                                         DialogService::Icon::Error, DialogService::Ok);
                finishCast(CastOutcome{});
                return;
            }
        }
        finishCast(castMatrix(picked, at >= 0 ? chosenKey : QString(), formula));
    });
    frm->show();
}

// The numbers to inject are ticked in TaffusionFrm; the cast goes on when it closes.
void CastPanel::openInjectionWindow(const CastPicks& picked)
{
    CastBusy = true;
    auto* frm = new TaffusionFrm(picked.reds, m_host.ownerWindow());
    connect(frm, &TaffusionFrm::chosen, this, [this, picked](const InjectionChoice& choice) {
        CastBusy = false;
        // The count compared is the smaller of the window's min and max; fewer ticks than that
        // skip the progress run.
        if (int(choice.ticked.size()) < std::min(choice.min, choice.max)) {
            // The window's message; the summary of 0 bets replaces it.
            m_page.setStatusLine(CastTexts::TooFewToInject);
            finishCast(castInjection(picked, choice));
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_page.setStatusLine(CastTexts::CombiningInjected);
        ProgressThrottle shown([this](const QString& text) { m_page.setStatusLine(text); });
        const CastOutcome outcome = castInjection(picked, choice, std::ref(shown));
        QApplication::restoreOverrideCursor();
        finishCast(outcome);
    });
    frm->show();
}

// The bankers are chosen in TdragFrm; the cast goes on when it closes.
void CastPanel::openBankerWindow(const CastPicks& picked)
{
    CastBusy = true;
    auto* frm = new TdragFrm(picked.reds, m_host.ownerWindow());
    connect(frm, &TdragFrm::chosen, this, [this, picked](const BankerNumbers& bankers) {
        CastBusy = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_page.setStatusLine(CastTexts::MakingBets);
        ProgressThrottle shown([this](const QString& text) { m_page.setStatusLine(text); });
        const CastOutcome outcome = castBankers(picked, bankers, std::ref(shown));
        QApplication::restoreOverrideCursor();
        finishCast(outcome);
    });
    frm->show();
}

void CastPanel::finishCast(const CastOutcome& outcome)
{
    // The outcome's message is shown only when it has text; castFinished is emitted either way,
    // empty outcomes included.
    if (!outcome.message.isEmpty())
        m_host.dialogs().message(m_host.ownerWindow(), QStringLiteral("Tavrin"), outcome.message,
                                 DialogService::Icon::Information, DialogService::Ok);
    emit castFinished(outcome);
}

// The formula manager over DB/master.db, or the question that offers the download page.
void CastPanel::Btn_MasterClick()
{
    const QString path = masterDatabasePath();
    if (!QFile::exists(path)) {
        if (m_page.notify(matrixFileMissingQuestion(masterFolderText())) == DialogService::Yes)
            openMasterDownloadPage();
        return;
    }
    // The wait cursor and the opening text cover only the making and showing of the manager; both
    // are cleared once it is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_page.setStatusLine(MasterTexts::Opening);
    auto* frm = new TMasterManFrm(path, m_host.dialogs(), m_host.ownerWindow());
    frm->show();
    m_page.setStatusLine(QString());
    QApplication::restoreOverrideCursor();
}
