// The number pickers of BetFilterPage: the picking and quick-pick panels, the memos of the picks, the count
// and cost text, the red layouts, the selection file and the matrix distribution of the bet list.
#include "betting/betTexts.h"
#include "betting/filter/filterVerification.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/BetListWindowOpener.h"
#include "core/ui/BallPanel.h"
#include "core/ui/StatsWindowOpener.h"
#include "platform/IniFile.h"
#include "platform/VclColor.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

// Btn_Cast, Btn_Filter, Btn_Shrin and Btn_UndoFilter on the cast panel; their commands come with casting,
// the filter run, the shrink and the undo chooser. Btn_autoSelectNo opens the smart selection.
void BetFilterPage::buildCastPanel()
{
    // The helper parents each cast panel button to Panel24 and creates it disabled. The save and
    // load filter, filter check and smart selection buttons are switched on right after creation.
    // Btn_Cast only gets its state from RecountSelection. Btn_Shrin's click, tooltip and menu are
    // wired later in buildShrinkMenus.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel24);
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(false);
        return b;
    };
    Btn_Cast = button("Btn_Cast", QStringLiteral("投注"));
    Btn_Cast->setToolTip(BetTexts::CastButtonHint);
    Btn_Filter = button("Btn_Filter", QStringLiteral("过滤"));
    Btn_Shrin = button("Btn_Shrin", QStringLiteral("投注列表缩水"));
    Btn_Shrin->setToolTip(QStringLiteral("对投注列表进行保五缩水"));
    Btn_UndoFilter = button("Btn_UndoFilter", BetTexts::UndoButton);
    Btn_UndoFilter->setToolTip(BetTexts::UndoButtonHint);
    connect(Btn_UndoFilter, &QPushButton::clicked, this, &BetFilterPage::Btn_UndoFilterClick);
    connect(Btn_Filter, &QPushButton::clicked, this, &BetFilterPage::Btn_FilterClick);
    Btn_SaveFilter = button("Btn_SaveFilter", QStringLiteral("保存过滤条件"));
    Btn_SaveFilter->setToolTip(QStringLiteral("将当前的过滤条件保存为一个文件"));
    Btn_SaveFilter->setEnabled(true);
    connect(Btn_SaveFilter, &QPushButton::clicked, this, &BetFilterPage::Btn_SaveFilterClick);
    Btn_LoadFilter = button("Btn_LoadFilter", QStringLiteral("载入过滤条件"));
    Btn_LoadFilter->setToolTip(QStringLiteral("载入之前保存的过滤条件"));
    Btn_LoadFilter->setEnabled(true);
    connect(Btn_LoadFilter, &QPushButton::clicked, this, &BetFilterPage::Btn_LoadFilterClick);
    Btn_filterChk = button("Btn_filterChk", VerificationTexts::OpenerCaption);
    Btn_filterChk->setToolTip(VerificationTexts::OpenerHint);
    Btn_filterChk->setEnabled(true);
    connect(Btn_filterChk, &QPushButton::clicked, this, &BetFilterPage::Btn_filterChkClick);
    Btn_autoSelectNo = button("Btn_autoSelectNo", QStringLiteral("智能选号"));
    Btn_autoSelectNo->setEnabled(true);
    // The smart selection is forwarded only while StatsWindows is set; without it the click does
    // nothing.
    connect(Btn_autoSelectNo, &QPushButton::clicked, this, [this] {
        if (StatsWindows)
            StatsWindows->Btn_autoSelectNoClick();
    });
    // Panel24 must already hold a box layout, because the cast is not checked. Inserting at 0 to 7
    // puts the eight buttons, in this order, ahead of anything the layout already holds.
    auto* castLayout = static_cast<QBoxLayout*>(Panel24->layout());
    castLayout->insertWidget(0, Btn_Cast);
    castLayout->insertWidget(1, Btn_Filter);
    castLayout->insertWidget(2, Btn_Shrin);
    castLayout->insertWidget(3, Btn_UndoFilter);
    castLayout->insertWidget(4, Btn_SaveFilter);
    castLayout->insertWidget(5, Btn_LoadFilter);
    castLayout->insertWidget(6, Btn_filterChk);
    castLayout->insertWidget(7, Btn_autoSelectNo);
    buildCastTypeGroup();
}

// The memos, the count text, the selection file buttons and the layout menu of the red panels.
void BetFilterPage::buildPickControls()
{
    // Each memo is 40 pixels high, and Tab moves the focus instead of typing a tab. Both the memo
    // and its viewport are filtered by this page. Key presses reach the filter through the memo
    // and double clicks through the viewport. The ballColour property keeps the colour enum as an
    // int.
    const auto memo = [this](const char* name, BallColour colour) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(name));
        m->setFixedHeight(40);
        m->setTabChangesFocus(true);
        m->installEventFilter(this);
        m->viewport()->installEventFilter(this);
        m->setProperty("ballColour", int(colour));
        return m;
    };
    Memo_SelectRed = memo("Memo_SelectRed", BallColour::Red);
    Memo_SelectBlue = memo("Memo_SelectBlue", BallColour::Blue);
    // The start-up text stays until the first RecountSelection replaces it with selectionInfoText.
    PN_info = new QLabel(BetTexts::InfoAtStartUp, this);
    PN_info->setObjectName(QStringLiteral("PN_info"));
    PN_info->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Btn_SaveSelectedBall = new QPushButton(BetTexts::SaveSelectedBalls, this);
    Btn_SaveSelectedBall->setObjectName(QStringLiteral("Btn_SaveSelectedBall"));
    connect(Btn_SaveSelectedBall, &QPushButton::clicked, this, &BetFilterPage::Menu_SelectedBallSaveClick);
    Btn_LoadSelectedBall = new QPushButton(BetTexts::LoadSelectedBalls, this);
    Btn_LoadSelectedBall->setObjectName(QStringLiteral("Btn_LoadSelectedBall"));
    connect(Btn_LoadSelectedBall, &QPushButton::clicked, this, &BetFilterPage::Menu_SelectedBallLoadClick);

    // The menu holds a title, a separator, then one item per entry of RedPanelLayouts. The title
    // has no handler, so choosing it does nothing. Each item's tag is its index in
    // RedPanelLayouts, and N7x51Click passes that index to redPanelPosition as the layout number.
    PM_RedBall = new QMenu(this);
    PM_RedBall->setObjectName(QStringLiteral("PM_RedBall"));
    QAction* title = PM_RedBall->addAction(BetTexts::RedLayoutMenuTitle);
    title->setObjectName(QStringLiteral("N_RedBallTitle"));
    PM_RedBall->addSeparator();
    for (int tag = 0; tag < int(RedPanelLayouts.size()); ++tag) {
        const RedPanelLayout& layout = RedPanelLayouts[size_t(tag)];
        QAction* item = PM_RedBall->addAction(QString::fromUtf8(layout.caption));
        item->setObjectName(QString::fromLatin1(layout.menuItem));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { N7x51Click(tag); });
    }
    // A right click anywhere in GB_RedBalls pops the layout menu at the click point, mapped to
    // screen coordinates.
    GB_RedBalls->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GB_RedBalls, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_RedBall->popup(GB_RedBalls->mapToGlobal(at)); });
}

// The quick-pick panels in a row under the red panels and one under the blue ones.
void BetFilterPage::createQuickPickPanels()
{
    using Handler = void (BetFilterPage::*)();
    // The order must match QuickPickPanels: entries 0 to 5 are red (odd, even, prime, not prime,
    // all, invert) and 6 to 11 are the same for blue. There are only twelve handlers, so
    // QuickPickPanels can hold no more than twelve entries.
    static constexpr Handler handlers[12] = {
        &BetFilterPage::PN_SR_OClick,  &BetFilterPage::PN_SR_EClick,   &BetFilterPage::PN_SR_PClick,
        &BetFilterPage::PN_SR_NPClick, &BetFilterPage::PN_SR_AllClick, &BetFilterPage::PN_SR_REClick,
        &BetFilterPage::PN_SB_OClick,  &BetFilterPage::PN_SB_EClick,   &BetFilterPage::PN_SB_PClick,
        &BetFilterPage::PN_SB_NPClick, &BetFilterPage::PN_SB_AllClick, &BetFilterPage::PN_SB_REClick,
    };
    for (size_t i = 0; i < QuickPickPanels.size(); ++i) {
        const QuickPickPanel& q = QuickPickPanels[i];
        // The entry's colour chooses the group, so red and blue entries each land in their own
        // box.
        QGroupBox* box = q.colour == BallColour::Red ? GB_RedBalls : GB_BlueBalls;
        auto* panel = new BallPanel(0, 0, box);
        panel->setText(QString::fromUtf8(q.caption));
        panel->setObjectName(QString::fromLatin1(q.objectName));
        // A row along the foot of the group, right of what any layout of the number panels reaches there.
        const int column = int(i % 6);
        // The column restarts at each sixth entry, so each colour uses columns 0 to 5. The row
        // starts 148 pixels from the group's right edge. In a group 400 wide, column 0 sits at x
        // 252 and column 5 at x 372, ending at 392; all are 20 by 19 at y 148.
        panel->setGeometry(box->width() - 6 * 24 - 4 + 24 * column, 148, 20, 19);
        connect(panel, &BallPanel::clicked, this, handlers[i]);
        panel->show();
        // The panel keeps the same index as its entry, which lets showQuickPickToggles pair the
        // two.
        QuickPickPanelsShown[i] = panel;
    }
}

// The bitsets are indexed by ball number: reds 1 to 33 and blues 1 to 16 are read from the shared
// state, and bit 0 is never set.
Picks BetFilterPage::picks() const
{
    Picks p;
    for (int n = 1; n <= 33; ++n)
        p.reds.set(size_t(n), state().isRedPicked(n));
    for (int n = 1; n <= 16; ++n)
        p.blues.set(size_t(n), state().isBluePicked(n));
    return p;
}

// Only blue bits 1 to 16 are copied into a fresh 17-bit set, so bit 0 and any higher bits of
// p.blues are dropped. The reds go to the state as they are. RecountSelection then redraws
// everything derived from the picks.
void BetFilterPage::setPicks(const Picks& p)
{
    std::bitset<17> blues;
    for (int n = 1; n <= 16; ++n)
        blues.set(size_t(n), p.blues.test(size_t(n)));
    state().setPicks(p.reds, blues);
    RecountSelection();
}

// A panel whose tag is not the red tag is treated as blue. The click flips the picked state of
// that panel's number.
void BetFilterPage::BallPanelClick(BallPanel* panel)
{
    if (panel->tag() == ballPanelTag(BallColour::Red))
        state().setRedPicked(panel->number(), !state().isRedPicked(panel->number()));
    else
        state().setBluePicked(panel->number(), !state().isBluePicked(panel->number()));
}

// Every derived display from the picks of the shared state; the distribution grids mark their selection
// row on the same change.
void BetFilterPage::RecountSelection()
{
    // The picks are read once, and every panel, memo, the cast button and the info text are drawn
    // from that same copy.
    const Picks p = picks();
    const auto show = [](BallPanel* panel, BallColour colour, bool picked) {
        // Panels not yet created are skipped, so this can run before all number panels exist.
        if (!panel)
            return;
        const BallPanelLook look = ballPanelLook(colour, picked);
        panel->setFontColor(look.fontColour);
        panel->setBold(look.bold);
        panel->setBackgroundColor(look.background);
        panel->setFontSize(look.fontSize);
    };
    for (int n = 1; n <= 33; ++n)
        show(RedBallPanels[size_t(n)], BallColour::Red, p.reds.test(size_t(n)));
    for (int n = 1; n <= 16; ++n)
        show(BlueBallPanels[size_t(n)], BallColour::Blue, p.blues.test(size_t(n)));
    Memo_SelectRed->setPlainText(selectionMemoText(p.reds));
    Memo_SelectBlue->setPlainText(selectionMemoText(p.blues));
    // Bit 0 is never set by picks(), so the counts are the numbers of picked balls. For example, 7
    // reds and 2 blues give reds 7 and blues 2.
    const int reds = int(p.reds.count());
    const int blues = int(p.blues.count());
    // Btn_Cast stays off while a shrink runs even when the picks are castable. lockListCommands
    // therefore calls RecountSelection after unlocking, to give it its state back.
    Btn_Cast->setEnabled(selectionCount(reds, blues).castable && !shrinkRunning());
    PN_info->setText(selectionInfoText(reds, blues));
}

void BetFilterPage::ArrangeRedBallPanels(int Layout)
{
    // Missing panels are skipped. Each existing one is moved to its place for this layout and
    // shown, which also brings back any panel that was hidden.
    for (int n = 1; n <= 33; ++n) {
        if (!RedBallPanels[size_t(n)])
            continue;
        RedBallPanels[size_t(n)]->move(redPanelPosition(Layout, n));
        RedBallPanels[size_t(n)]->show();
    }
}

void BetFilterPage::N7x51Click(int tag)
{
    // The arrangement is stored in the shared state before the panels move, so the chosen layout
    // is kept there.
    state().RedPanelArrangement = tag;
    ArrangeRedBallPanels(tag);
}

void BetFilterPage::quickPick(BallColour colour, QuickPick kind)
{
    // quickPickClick changes both the copy of the picks and Toggles. The toggle panels are
    // repainted before setPicks writes the picks back and recounts.
    Picks p = picks();
    quickPickClick(p, Toggles, colour, kind);
    showQuickPickToggles();
    setPicks(p);
}

void BetFilterPage::showQuickPickToggles()
{
    for (size_t i = 0; i < QuickPickPanels.size(); ++i) {
        const QuickPickPanel& q = QuickPickPanels[i];
        BallPanel* panel = QuickPickPanelsShown[i];
        // Invert panels have no on state, so their look is never changed here.
        if (!panel || q.kind == QuickPick::Invert)
            continue;
        const bool on = Toggles.isOn(q.colour, q.kind);
        // A panel that is on gets the red or blue background of its colour and bold text. A panel
        // that is off gets the button face and normal text.
        panel->setBackgroundColor(on ? (q.colour == BallColour::Red ? VclColor::clRed : VclColor::clBlue)
                                     : VclColor::clBtnFace);
        panel->setBold(on);
    }
}

void BetFilterPage::PN_SR_OClick()
{
    // Each of the twelve quick-pick handlers only forwards its colour and kind.
    quickPick(BallColour::Red, QuickPick::Odd);
}
void BetFilterPage::PN_SR_EClick()
{
    quickPick(BallColour::Red, QuickPick::Even);
}
void BetFilterPage::PN_SR_PClick()
{
    quickPick(BallColour::Red, QuickPick::Prime);
}
void BetFilterPage::PN_SR_NPClick()
{
    quickPick(BallColour::Red, QuickPick::NotPrime);
}
void BetFilterPage::PN_SR_AllClick()
{
    quickPick(BallColour::Red, QuickPick::All);
}
void BetFilterPage::PN_SR_REClick()
{
    quickPick(BallColour::Red, QuickPick::Invert);
}
void BetFilterPage::PN_SB_OClick()
{
    quickPick(BallColour::Blue, QuickPick::Odd);
}
void BetFilterPage::PN_SB_EClick()
{
    quickPick(BallColour::Blue, QuickPick::Even);
}
void BetFilterPage::PN_SB_PClick()
{
    quickPick(BallColour::Blue, QuickPick::Prime);
}
void BetFilterPage::PN_SB_NPClick()
{
    quickPick(BallColour::Blue, QuickPick::NotPrime);
}
void BetFilterPage::PN_SB_AllClick()
{
    quickPick(BallColour::Blue, QuickPick::All);
}
void BetFilterPage::PN_SB_REClick()
{
    quickPick(BallColour::Blue, QuickPick::Invert);
}

bool BetFilterPage::memoEnter(QPlainTextEdit* memo, BallColour colour)
{
    Picks p = picks();
    // When applyTypedNumbers refuses the text, the picks stay as they were and false lets the key
    // through to the memo. On success the recount rewrites the memo text from the picks.
    if (!applyTypedNumbers(p, colour, memo->toPlainText()))
        return false;
    setPicks(p);
    return true;
}

// Enter in a memo makes its numbers the picks; a double click selects the memo's whole text.
bool BetFilterPage::eventFilter(QObject* watched, QEvent* event)
{
    // The shrink button's enter and leave events only set the status line. They are not consumed,
    // so they still reach the memo checks and the base filter.
    if (watched == Btn_Shrin && event->type() == QEvent::Enter)
        Btn_ShrinMouseEnter();
    else if (watched == Btn_Shrin && event->type() == QEvent::Leave)
        Btn_ShrinMouseLeave();
    for (QPlainTextEdit* memo : {Memo_SelectRed, Memo_SelectBlue}) {
        // Memos not yet created are skipped, so events arriving before buildPickControls pass
        // through.
        if (!memo)
            continue;
        const BallColour colour = memo == Memo_SelectRed ? BallColour::Red : BallColour::Blue;
        if (watched == memo && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // An Enter key is consumed only when memoEnter took the typed numbers.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && memoEnter(memo, colour))
                return true;
        }
        // The event type first: while the page is torn down its children are no longer whole widgets.
        if (event->type() == QEvent::MouseButtonDblClick && watched == memo->viewport()) {
            memo->selectAll();
            return true;
        }
    }
    // A double click anywhere on the list's viewport runs the detail analysis and is consumed.
    if (CastList && event->type() == QEvent::MouseButtonDblClick && watched == CastList->viewport()) {
        detailAnalysisClick();
        return true;
    }
    // Every event not consumed above goes to MainPage's filter.
    return MainPage::eventFilter(watched, event);
}

void BetFilterPage::Menu_SelectedBallSaveClick()
{
    // chooseSaveFile returns an empty path when the dialog is cancelled or an overwrite is
    // refused; either way nothing is written.
    const QString path = chooseSaveFile();
    if (path.isEmpty())
        return;
    if (!writeSelectionFile(path, picks())) {
        notify(writeFailedNotice(path));
        return;
    }
    notify(selectionSavedNotice());
}

void BetFilterPage::Menu_SelectedBallLoadClick()
{
    // The dialog starts in AppDir and uses the same open filter as the bet list files.
    const QString path = host().dialogs().openFileName(host().ownerWindow(), {}, state().AppDir, BetTexts::OpenFilter);
    if (path.isEmpty())
        return;
    const SelectionFileRead read = readSelectionFile(path);
    // The picks read are applied even when the status is not Ok, so a partial read still replaces
    // the picks before the notice appears.
    setPicks(read.picks);
    if (read.status != SelectionFileRead::Status::Ok)
        notify(selectionReadNotice(read));
}

void BetFilterPage::PopM_HLTClick()
{
    // The check works on the bet count. A large list needs a Yes before the matrix window opens,
    // and a list that is too large only gets a notice.
    switch (matrixDistributionCheck(Bets.count())) {
    case MatrixDistribution::Nothing:
        return;
    case MatrixDistribution::TooLarge:
        notify(matrixTooLargeNotice());
        return;
    case MatrixDistribution::Ask:
        if (notify(matrixLargeQuestion()) != DialogService::Yes)
            return;
        break;
    case MatrixDistribution::Open:
        break;
    }
    // AppDir is joined directly to the relative path, so it must end in a path separator.
    const IniFile used(state().AppDir + QStringLiteral("UserSet/Matrix.txt"));
    // The first scheme entry is not counted, and the count never goes below zero: 5 schemes give
    // 4, and an empty list of schemes gives 0.
    const int schemeCount = std::max(int(state().schemes().MatrixSchemes.size()) - 1, 0);
    const int scheme =
        matrixDistributionScheme(used.readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1), schemeCount);
    // A scheme of 0 means none is usable, so the window does not open and the user gets a notice.
    if (scheme == 0) {
        notify(matrixNoSchemeNotice());
        return;
    }
    // Without an opener the command stops here silently.
    if (m_opener)
        m_opener->openMatrixDistribution(host().ownerWindow(), Bets, scheme);
}
