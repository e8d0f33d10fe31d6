// PicksPanel, the number picking of BetFilterPage: the picking and quick-pick panels, the memos of the picks,
// the count and cost text, the red layouts and the selection file.
#include "betting/ui/PicksPanel.h"

#include "betting/betTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "core/MainState.h"
#include "core/ui/BallPanel.h"
#include "core/ui/MainPage.h"
#include "platform/DialogService.h"
#include "platform/VclColor.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

// Only the two fixed-size group boxes exist after construction. buildControls must run before
// makeLayout and createBallPanels, because both use the memos and PN_info it creates.
PicksPanel::PicksPanel(PageHost& host, BetFilterPage& page) : QObject(&page), m_host(host), m_page(page)
{
    GB_RedBalls = new QGroupBox(QStringLiteral("选择红球(右键选择红球排列方式)"), &page);
    GB_RedBalls->setObjectName(QStringLiteral("GB_RedBalls"));
    GB_RedBalls->setFixedSize(290, 170);
    GB_BlueBalls = new QGroupBox(QStringLiteral("选择蓝球"), &page);
    GB_BlueBalls->setObjectName(QStringLiteral("GB_BlueBalls"));
    GB_BlueBalls->setFixedSize(165, 170);
}

// Row 0 holds the two memos and the two file buttons, the red memo stretching twice as wide as the
// blue one; PN_info spans all four columns of row 1. The memo grid sits under both group boxes.
QGridLayout* PicksPanel::makeLayout()
{
    auto* memos = new QGridLayout;
    memos->addWidget(Memo_SelectRed, 0, 0);
    memos->addWidget(Memo_SelectBlue, 0, 1);
    memos->addWidget(Btn_SaveSelectedBall, 0, 2);
    memos->addWidget(Btn_LoadSelectedBall, 0, 3);
    memos->addWidget(PN_info, 1, 0, 1, 4);
    memos->setColumnStretch(0, 2);
    memos->setColumnStretch(1, 1);
    auto* picking = new QGridLayout;
    picking->addWidget(GB_RedBalls, 0, 0);
    picking->addWidget(GB_BlueBalls, 0, 1);
    picking->addLayout(memos, 1, 0, 1, 2);
    return picking;
}

void PicksPanel::createBallPanels()
{
    // The panel arrays are indexed by ball number, so slot 0 stays empty and the red array needs
    // at least 34 slots, the blue one at least 17.
    for (int n = 1; n <= 33; ++n) {
        auto* panel = new BallPanel(n, ballPanelTag(BallColour::Red), GB_RedBalls);
        panel->setObjectName(QStringLiteral("RedBall%1").arg(n));
        panel->setText(ballPanelCaption(n));
        panel->setToolTip(ballPanelHint(BallColour::Red, n));
        panel->setToolTipDuration(5000);
        panel->resize(BallPanelWidth, BallPanelHeight);
        connect(panel, &BallPanel::clicked, this, [this, panel] { BallPanelClick(panel); });
        RedBallPanels[size_t(n)] = panel;
    }
    // The red panels get their places and become visible only here, from the arrangement kept in
    // the shared state; the blue panels below are placed and shown one by one.
    ArrangeRedBallPanels(m_host.state().RedPanelArrangement);

    for (int n = 1; n <= 16; ++n) {
        auto* panel = new BallPanel(n, ballPanelTag(BallColour::Blue), GB_BlueBalls);
        panel->setObjectName(QStringLiteral("BlueBall%1").arg(n));
        panel->setText(ballPanelCaption(n));
        panel->setToolTip(ballPanelHint(BallColour::Blue, n));
        panel->setToolTipDuration(5000);
        panel->setGeometry(QRect(bluePanelPosition(n), QSize(BallPanelWidth, BallPanelHeight)));
        connect(panel, &BallPanel::clicked, this, [this, panel] { BallPanelClick(panel); });
        panel->show();
        BlueBallPanels[size_t(n)] = panel;
    }
    // The quick-pick panels must exist before RecountSelection and before any call to
    // showQuickPickToggles, which skip only null entries of QuickPickPanelsShown.
    createQuickPickPanels();
    RecountSelection();
    // Before any pick the count line gives its start-up hint.
    if (picks() == Picks())
        PN_info->setText(BetTexts::InfoAtStartUp);
}

// The memos, the count text, the selection file buttons and the layout menu of the red panels.
void PicksPanel::buildControls()
{
    // The filter goes on both the memo and its viewport: key presses reach the memo, while mouse
    // double clicks reach the viewport, and eventFilter tells them apart that way.
    const auto memo = [this](const char* name, BallColour colour) {
        auto* m = new QPlainTextEdit(&m_page);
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
    PN_info = new QLabel(BetTexts::InfoAtStartUp, &m_page);
    PN_info->setObjectName(QStringLiteral("PN_info"));
    PN_info->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Btn_SaveSelectedBall = new QPushButton(BetTexts::SaveSelectedBalls, &m_page);
    Btn_SaveSelectedBall->setObjectName(QStringLiteral("Btn_SaveSelectedBall"));
    connect(Btn_SaveSelectedBall, &QPushButton::clicked, this, &PicksPanel::Menu_SelectedBallSaveClick);
    Btn_LoadSelectedBall = new QPushButton(BetTexts::LoadSelectedBalls, &m_page);
    Btn_LoadSelectedBall->setObjectName(QStringLiteral("Btn_LoadSelectedBall"));
    connect(Btn_LoadSelectedBall, &QPushButton::clicked, this, &PicksPanel::Menu_SelectedBallLoadClick);

    PM_RedBall = new QMenu(&m_page);
    PM_RedBall->setObjectName(QStringLiteral("PM_RedBall"));
    QAction* title = PM_RedBall->addAction(BetTexts::RedLayoutMenuTitle);
    title->setObjectName(QStringLiteral("N_RedBallTitle"));
    PM_RedBall->addSeparator();
    // The tag is the index into RedPanelLayouts; N7x51Click stores it as RedPanelArrangement, so
    // the same number selects the layout on the next start.
    for (int tag = 0; tag < int(RedPanelLayouts.size()); ++tag) {
        const RedPanelLayout& layout = RedPanelLayouts[size_t(tag)];
        QAction* item = PM_RedBall->addAction(QString::fromUtf8(layout.caption));
        item->setObjectName(QString::fromLatin1(layout.menuItem));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { N7x51Click(tag); });
    }
    GB_RedBalls->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GB_RedBalls, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_RedBall->popup(GB_RedBalls->mapToGlobal(at)); });
}

// The quick-pick panels in a row under the red panels and one under the blue ones.
void PicksPanel::createQuickPickPanels()
{
    using Handler = void (PicksPanel::*)();
    // handlers[i] belongs to QuickPickPanels[i], so that table must list at most twelve panels and
    // in this order: six red ones, then six blue ones.
    static constexpr Handler handlers[12] = {
        &PicksPanel::PN_SR_OClick,  &PicksPanel::PN_SR_EClick,   &PicksPanel::PN_SR_PClick,
        &PicksPanel::PN_SR_NPClick, &PicksPanel::PN_SR_AllClick, &PicksPanel::PN_SR_REClick,
        &PicksPanel::PN_SB_OClick,  &PicksPanel::PN_SB_EClick,   &PicksPanel::PN_SB_PClick,
        &PicksPanel::PN_SB_NPClick, &PicksPanel::PN_SB_AllClick, &PicksPanel::PN_SB_REClick,
    };
    for (size_t i = 0; i < QuickPickPanels.size(); ++i) {
        const QuickPickPanel& q = QuickPickPanels[i];
        QGroupBox* box = q.colour == BallColour::Red ? GB_RedBalls : GB_BlueBalls;
        auto* panel = new BallPanel(0, 0, box);
        panel->setText(QString::fromUtf8(q.caption));
        panel->setObjectName(QString::fromLatin1(q.objectName));
        // A row along the foot of the group, right of what any layout of the number panels reaches there.
        const int column = int(i % 6);
        // Six 20-pixel panels at a 24-pixel pitch end 8 pixels short of the right edge. For the
        // 290-wide red box, x runs from 142 to 262, so the last panel ends at 282; for the
        // 165-wide blue box, x runs from 17 to 137. At y 148 with height 19, they end at 167,
        // inside the 170-pixel height.
        panel->setGeometry(box->width() - 6 * 24 - 4 + 24 * column, 148, 20, 19);
        connect(panel, &BallPanel::clicked, this, handlers[i]);
        panel->show();
        QuickPickPanelsShown[i] = panel;
    }
}

Picks PicksPanel::picks() const
{
    // The picks are read bit by bit from the shared state each time; bit 0 stays clear in both
    // sets.
    Picks p;
    for (int n = 1; n <= 33; ++n)
        p.reds.set(size_t(n), m_host.state().isRedPicked(n));
    for (int n = 1; n <= 16; ++n)
        p.blues.set(size_t(n), m_host.state().isBluePicked(n));
    return p;
}

void PicksPanel::setPicks(const Picks& p)
{
    // Only bits 1 to 16 of the blue picks are carried into the 17-bit set that the shared state's
    // setPicks takes.
    std::bitset<17> blues;
    for (int n = 1; n <= 16; ++n)
        blues.set(size_t(n), p.blues.test(size_t(n)));
    m_host.state().setPicks(p.reds, blues);
    RecountSelection();
}

void PicksPanel::BallPanelClick(BallPanel* panel)
{
    // This method only flips the pick in the shared state and does not call RecountSelection
    // itself.
    if (panel->tag() == ballPanelTag(BallColour::Red))
        m_host.state().setRedPicked(panel->number(), !m_host.state().isRedPicked(panel->number()));
    else
        m_host.state().setBluePicked(panel->number(), !m_host.state().isBluePicked(panel->number()));
}

// Every derived display from the picks of the shared state; the distribution grids mark their selection
// row on the same change.
void PicksPanel::RecountSelection()
{
    const Picks p = picks();
    const auto show = [](BallPanel* panel, BallColour colour, bool picked) {
        // A number whose panel has not been created yet is skipped, so the memos and count text
        // still update.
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
    // The counts are the set bits. With 7 reds and 2 blues picked, selectionInfoText gets (7, 2),
    // and selectionCount(7, 2).castable is what goes out with selectionCounted.
    const int reds = int(p.reds.count());
    const int blues = int(p.blues.count());
    PN_info->setText(selectionInfoText(reds, blues));
    emit selectionCounted(selectionCount(reds, blues).castable);
}

void PicksPanel::ArrangeRedBallPanels(int Layout)
{
    for (int n = 1; n <= 33; ++n) {
        // A missing panel is skipped. show() is needed because the red panels are created hidden
        // and the first arrangement is what makes them visible.
        if (!RedBallPanels[size_t(n)])
            continue;
        RedBallPanels[size_t(n)]->move(redPanelPosition(Layout, n));
        RedBallPanels[size_t(n)]->show();
    }
}

void PicksPanel::N7x51Click(int tag)
{
    m_host.state().RedPanelArrangement = tag;
    ArrangeRedBallPanels(tag);
}

void PicksPanel::quickPick(BallColour colour, QuickPick kind)
{
    Picks p = picks();
    // quickPickClick changes both the copied picks and Toggles, so the toggle looks are refreshed
    // before setPicks writes the picks and recounts.
    quickPickClick(p, Toggles, colour, kind);
    showQuickPickToggles();
    setPicks(p);
}

void PicksPanel::showQuickPickToggles()
{
    for (size_t i = 0; i < QuickPickPanels.size(); ++i) {
        const QuickPickPanel& q = QuickPickPanels[i];
        BallPanel* panel = QuickPickPanelsShown[i];
        // Invert panels have no on state, so their look is never changed here.
        if (!panel || q.kind == QuickPick::Invert)
            continue;
        const bool on = Toggles.isOn(q.colour, q.kind);
        // An active toggle takes its colour's background and bold text; an inactive one falls back
        // to the button face.
        panel->setBackgroundColor(on ? (q.colour == BallColour::Red ? VclColor::clRed : VclColor::clBlue)
                                     : VclColor::clBtnFace);
        panel->setBold(on);
    }
}

void PicksPanel::PN_SR_OClick()
{
    quickPick(BallColour::Red, QuickPick::Odd);
}
void PicksPanel::PN_SR_EClick()
{
    quickPick(BallColour::Red, QuickPick::Even);
}
void PicksPanel::PN_SR_PClick()
{
    quickPick(BallColour::Red, QuickPick::Prime);
}
void PicksPanel::PN_SR_NPClick()
{
    quickPick(BallColour::Red, QuickPick::NotPrime);
}
void PicksPanel::PN_SR_AllClick()
{
    quickPick(BallColour::Red, QuickPick::All);
}
void PicksPanel::PN_SR_REClick()
{
    quickPick(BallColour::Red, QuickPick::Invert);
}
void PicksPanel::PN_SB_OClick()
{
    quickPick(BallColour::Blue, QuickPick::Odd);
}
void PicksPanel::PN_SB_EClick()
{
    quickPick(BallColour::Blue, QuickPick::Even);
}
void PicksPanel::PN_SB_PClick()
{
    quickPick(BallColour::Blue, QuickPick::Prime);
}
void PicksPanel::PN_SB_NPClick()
{
    quickPick(BallColour::Blue, QuickPick::NotPrime);
}
void PicksPanel::PN_SB_AllClick()
{
    quickPick(BallColour::Blue, QuickPick::All);
}
void PicksPanel::PN_SB_REClick()
{
    quickPick(BallColour::Blue, QuickPick::Invert);
}

bool PicksPanel::memoEnter(QPlainTextEdit* memo, BallColour colour)
{
    Picks p = picks();
    // When the typed numbers are not accepted, nothing is written and false lets the Enter key
    // reach the memo as an ordinary key press.
    if (!applyTypedNumbers(p, colour, memo->toPlainText()))
        return false;
    setPicks(p);
    return true;
}

// Enter in a memo makes its numbers the picks; a double click selects the memo's whole text.
bool PicksPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Either memo may still be null while buildControls is creating them, because each memo's
    // filter is installed before the member is assigned.
    for (QPlainTextEdit* memo : {Memo_SelectRed, Memo_SelectBlue}) {
        if (!memo)
            continue;
        // The colour is chosen by which member the memo is, not by its ballColour property.
        const BallColour colour = memo == Memo_SelectRed ? BallColour::Red : BallColour::Blue;
        if (watched == memo && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && memoEnter(memo, colour))
                return true;
        }
        // The event type first: while the page is torn down its children are no longer whole widgets.
        if (event->type() == QEvent::MouseButtonDblClick && watched == memo->viewport()) {
            // The double click is consumed, so the memo's own word selection does not follow.
            memo->selectAll();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PicksPanel::Menu_SelectedBallSaveClick()
{
    // An empty path means the dialog was cancelled, and nothing is written.
    const QString path = m_page.chooseSaveFile();
    if (path.isEmpty())
        return;
    // On a failed write, only the failure notice is shown, not the saved notice.
    if (!writeSelectionFile(path, picks())) {
        m_page.notify(writeFailedNotice(path));
        return;
    }
    m_page.notify(selectionSavedNotice());
}

void PicksPanel::Menu_SelectedBallLoadClick()
{
    // The open dialog starts in the application directory with BetTexts::OpenFilter.
    const QString path =
        m_host.dialogs().openFileName(m_host.ownerWindow(), {}, m_host.state().AppDir, BetTexts::OpenFilter);
    if (path.isEmpty())
        return;
    const SelectionFileRead read = readSelectionFile(path);
    // A file that cannot be read, or holds no picks, leaves the picks as they are; a bad line keeps the lines
    // before it.
    if (Picks shown = picks(); applySelectionRead(read, shown))
        setPicks(shown);
    // Any status other than Ok brings a notice, also when applySelectionRead has already applied
    // the lines before a bad one.
    if (read.status != SelectionFileRead::Status::Ok)
        m_page.notify(selectionReadNotice(read));
}
