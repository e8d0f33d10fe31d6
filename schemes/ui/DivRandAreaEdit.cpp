/*
 * Builds the remainder/zone condition editor. The type group chooses whether CB_D (divisor) or
 * CB_A (zone count) drives fillClasses, which fetches the class captions from numberClasses, lists
 * them all ticked and sizes the tolerance boxes to match. The tick links and ShowCheckedCount keep
 * the count label current, and the two latest-draw links tick classes from the newest reds in the
 * host's history. BitBtn1Click passes the classes, ticks, 有出号/不出号 choice and range to
 * planClassConditions, reports any refusal, asks for confirmation and hands the plan to the batch
 * window, closing only once it is accepted. The static DivRandAreaEditFrm tracks the newest
 * instance.
 */
#include "schemes/ui/DivRandAreaEdit.h"

#include "betting/filter/pasteMenus.h"
#include "core/DrawHistory.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "platform/DialogService.h"
#include "platform/ui/OwnedWindow.h"
#include "schemes/ui/ComAreaFilter.h"
#include "schemes/ui/SchemeHost.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// A link-like label: blue and bold, red while the mouse is over it.
class LinkLabel : public ClickLabel
{
public:
    // Starts in the unhovered colour, so the label is blue before the mouse first reaches it.
    LinkLabel(const QString& text, QWidget* parent) : ClickLabel(text, parent)
    {
        setCursor(Qt::PointingHandCursor);
        colour(false);
    }

protected:
    // Calls the base after recolouring so that ClickLabel's own enter handling still runs.
    void enterEvent(QEnterEvent* event) override
    {
        colour(true);
        ClickLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        colour(false);
        ClickLabel::leaveEvent(event);
    }

private:
    // Each call replaces the whole style sheet; both states stay bold, so only the colour changes
    // between them.
    void colour(bool hovered)
    {
        setStyleSheet(hovered ? QStringLiteral("color: red; font-weight: bold;")
                              : QStringLiteral("color: blue; font-weight: bold;"));
    }
};

// Clears the box first, so a second call replaces the old values instead of adding to them. The
// range is inclusive: (2, 11) gives ten items, "2" to "11", and from > to leaves the box empty.
void fillNumbers(QComboBox* box, int from, int to)
{
    box->clear();
    for (int n = from; n <= to; ++n)
        box->addItem(QString::number(n));
}

} // namespace

// Set by each constructor and cleared only by the destructor of the instance it points at, so an
// older window closing never clears a newer one.
TDivRandAreaEditFrm* TDivRandAreaEditFrm::DivRandAreaEditFrm = nullptr;

TDivRandAreaEditFrm::TDivRandAreaEditFrm(TComAreaFilterFrm& batch, SchemeHost& host, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint),
      m_batch(batch),
      m_host(host)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("DivRandAreaEditFrm"));
    // close() in BitBtn1Click therefore deletes the dialog, and its destructor then clears the
    // static pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("出号/不出号余数或区间数条件编辑器"));
    setFixedSize(275, 306);
    DivRandAreaEditFrm = this;

    // Index 0 is 余数 and index 1 is 区间; RG_TClick relies on this order. The constructor never fills
    // the class list, so it and both tolerance boxes stay empty until RG_TClick runs.
    RG_T = new RadioGroup(QStringLiteral("类型"), {QStringLiteral("余数"), QStringLiteral("区间")}, 1, this);
    RG_T->setObjectName(QStringLiteral("RG_T"));
    RG_T->setGeometry(8, 4, 96, 66);
    auto* divisorLabel = new QLabel(QStringLiteral("除数选择"), this);
    divisorLabel->setGeometry(112, 14, 64, 22);
    CB_D = new QComboBox(this);
    CB_D->setObjectName(QStringLiteral("CB_D"));
    CB_D->setGeometry(180, 14, 87, 22);
    fillNumbers(CB_D, 2, 11);
    // Preselects 8, one of the items 2..11. The box stays disabled until the remainder type is
    // chosen.
    CB_D->setCurrentText(QStringLiteral("8"));
    CB_D->setEnabled(false);
    auto* zoneLabel = new QLabel(QStringLiteral("区间划分"), this);
    zoneLabel->setGeometry(112, 42, 64, 22);
    CB_A = new QComboBox(this);
    CB_A->setObjectName(QStringLiteral("CB_A"));
    CB_A->setGeometry(180, 42, 87, 22);
    fillNumbers(CB_A, 2, 11);
    CB_A->setCurrentText(QStringLiteral("8"));
    CB_A->setEnabled(false);

    auto* GroupBox1 = new QGroupBox(QStringLiteral("参与过滤的余数/区间"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 74, 259, 150);
    const auto link = [GroupBox1](ClickLabel*& label, const char* name, const char* caption, int x, int width) {
        label = new LinkLabel(QString::fromUtf8(caption), GroupBox1);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(x, 20, width, 18);
    };
    link(LB_SelectAll, "LB_SelectAll", "全选", 6, 30);
    link(LB_ClearAll, "LB_ClearAll", "全清", 38, 30);
    link(LB_Select, "LB_Select", "反选", 70, 30);
    link(LB_Select0, "LB_Select0", "连出区/余数", 102, 76);
    link(LB_Select1, "LB_Select1", "独出区/余数", 180, 76);
    CheckListBox1 = new QListWidget(GroupBox1);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(6, 40, 247, 82);
    CheckListBox1->setFlow(QListView::TopToBottom);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    // Each cell is a third of the list's inner width, so three columns fit; with top-to-bottom
    // flow and wrapping, items fill a column before moving right. For example, a frame width of 1
    // gives (247 − 2 − 4) / 3 = 80 px.
    CheckListBox1->setGridSize(QSize((247 - 2 * CheckListBox1->frameWidth() - 4) / 3, 18));
    Panel2 = new QLabel(QStringLiteral("当前选择数：0"), GroupBox1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(6, 125, 247, 20);

    // Index 0 (有出号) is the default. BitBtn1Click reads index 0 as the case where the ticked
    // classes hold reds.
    RG_V = new RadioGroup(QStringLiteral("条件值"), {QStringLiteral("有出号"), QStringLiteral("不出号")}, 2, this);
    RG_V->setObjectName(QStringLiteral("RG_V"));
    RG_V->setGeometry(8, 228, 259, 42);
    RG_V->setItemIndex(0);
    CB_Min = new QComboBox(this);
    CB_Min->setObjectName(QStringLiteral("CB_Min"));
    CB_Min->setGeometry(8, 276, 56, 22);
    auto* arrow = new QLabel(QStringLiteral("→"), this);
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setGeometry(64, 276, 20, 22);
    CB_Max = new QComboBox(this);
    CB_Max->setObjectName(QStringLiteral("CB_Max"));
    CB_Max->setGeometry(84, 276, 56, 22);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(187, 274, 80, 26);

    connect(RG_T, &RadioGroup::itemIndexChanged, this, &TDivRandAreaEditFrm::RG_TClick);
    // activated fires only on a user pick, so setCurrentText above does not refill the list.
    connect(CB_D, &QComboBox::activated, this, &TDivRandAreaEditFrm::CB_DChange);
    connect(CB_A, &QComboBox::activated, this, &TDivRandAreaEditFrm::CB_AChange);
    connect(LB_SelectAll, &ClickLabel::clicked, this, &TDivRandAreaEditFrm::LB_SelectAllClick);
    connect(LB_ClearAll, &ClickLabel::clicked, this, &TDivRandAreaEditFrm::LB_ClearAllClick);
    connect(LB_Select, &ClickLabel::clicked, this, &TDivRandAreaEditFrm::LB_SelectClick);
    connect(LB_Select0, &ClickLabel::clicked, this, &TDivRandAreaEditFrm::LB_Select0Click);
    connect(LB_Select1, &ClickLabel::clicked, this, &TDivRandAreaEditFrm::LB_Select1Click);
    // Any tick toggled by the user refreshes the count; programmatic refills block this signal and
    // then call ShowCheckedCount once.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TDivRandAreaEditFrm::ShowCheckedCount);
    connect(BitBtn1, &QPushButton::clicked, this, &TDivRandAreaEditFrm::BitBtn1Click);
}

TDivRandAreaEditFrm::~TDivRandAreaEditFrm()
{
    if (DivRandAreaEditFrm == this)
        DivRandAreaEditFrm = nullptr;
}

void TDivRandAreaEditFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres only on the first show, so a later show keeps wherever the user moved the window.
    if (!m_placed) {
        m_placed = true;
        // Without a main window the QRect is invalid, so the dialog stays where Qt placed it.
        const QRect owner = m_host.mainWindow() ? m_host.mainWindow()->frameGeometry() : QRect();
        if (owner.isValid())
            move(owner.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TDivRandAreaEditFrm::RG_TClick()
{
    const bool zones = RG_T->itemIndex() == 1;
    CB_A->setEnabled(zones);
    CB_D->setEnabled(!zones);
    // Refills at once from the box that has just been enabled, which also resets every tick to
    // checked.
    if (zones)
        CB_AChange();
    else
        CB_DChange();
}

void TDivRandAreaEditFrm::CB_DChange()
{
    fillClasses(ClassKind::Remainder, CB_D->currentText().toInt());
}

void TDivRandAreaEditFrm::CB_AChange()
{
    fillClasses(ClassKind::Zone, CB_A->currentText().toInt());
}

// Replaces m_classes, so later ticks and BitBtn1Click describe the newly chosen kind and
// parameter.
void TDivRandAreaEditFrm::fillClasses(ClassKind kind, int parameter)
{
    m_classes = numberClasses(kind, parameter);
    {
        // Blocks itemChanged while rows are added, so the count is not recomputed for each row.
        const QSignalBlocker quiet(CheckListBox1);
        CheckListBox1->clear();
        for (const QString& caption : m_classes.captions) {
            auto* item = new QListWidgetItem(caption, CheckListBox1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    // With n classes both boxes offer the n + 1 values 0..n.
    fillNumbers(CB_Min, 0, m_classes.count());
    fillNumbers(CB_Max, 0, m_classes.count());
    ShowCheckedCount();
}

QList<bool> TDivRandAreaEditFrm::ticks() const
{
    // One entry per row in list order, which is the order of m_classes.captions that
    // planClassConditions receives.
    QList<bool> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked.append(CheckListBox1->item(i)->checkState() == Qt::Checked);
    return ticked;
}

void TDivRandAreaEditFrm::setTicks(const QList<bool>& ticked)
{
    {
        const QSignalBlocker quiet(CheckListBox1);
        // Stops at the shorter of the list and the input; rows beyond the input keep their state.
        for (int i = 0; i < CheckListBox1->count() && i < ticked.size(); ++i)
            CheckListBox1->item(i)->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
    }
    ShowCheckedCount();
}

void TDivRandAreaEditFrm::ShowCheckedCount()
{
    Panel2->setText(QStringLiteral("当前选择数：%1").arg(ticks().count(true)));
}

void TDivRandAreaEditFrm::LB_SelectAllClick()
{
    setTicks(QList<bool>(CheckListBox1->count(), true));
}

void TDivRandAreaEditFrm::LB_ClearAllClick()
{
    setTicks(QList<bool>(CheckListBox1->count(), false));
}

void TDivRandAreaEditFrm::LB_SelectClick()
{
    // Flips every tick, so with 3 of 8 ticked the result has 5 ticked.
    QList<bool> ticked = ticks();
    for (bool& t : ticked)
        t = !t;
    setTicks(ticked);
}

void TDivRandAreaEditFrm::LB_Select0Click()
{
    const DrawHistoryData& history = m_host.state().history();
    // true ticks the 连出 classes of the latest draw's reds; LB_Select1Click passes false for the 独出
    // classes.
    setTicks(latestDrawClassTicks(m_classes, latestReds(history), true));
}

void TDivRandAreaEditFrm::LB_Select1Click()
{
    const DrawHistoryData& history = m_host.state().history();
    setTicks(latestDrawClassTicks(m_classes, latestReds(history), false));
}

void TDivRandAreaEditFrm::BitBtn1Click()
{
    DialogService& dialogs = m_host.dialogs();
    // The parameter comes from the box that matches the kind in m_classes, not from RG_T's current
    // index.
    const QString parameter = m_classes.kind == ClassKind::Zone ? CB_A->currentText() : CB_D->currentText();
    const ClassConditionPlan plan = planClassConditions(m_classes, parameter, ticks(), RG_V->itemIndex() == 0,
                                                        CB_Min->currentText().toInt(), CB_Max->currentText().toInt());
    using Refusal = ClassConditionPlan::Refusal;
    switch (plan.refusal) {
    case Refusal::NotSet:
        dialogs.message(this, BatchHelperTexts::NoticeCaption, BatchHelperTexts::GeneratorNotSet,
                        DialogService::Icon::Warning);
        return;
    case Refusal::NoneTicked:
        dialogs.message(this, BatchHelperTexts::NoticeCaption, BatchHelperTexts::GeneratorNoneTicked,
                        DialogService::Icon::Warning);
        return;
    case Refusal::BadRange:
        dialogs.message(this, BatchHelperTexts::NoticeCaption, BatchHelperTexts::GeneratorBadRange,
                        DialogService::Icon::Warning);
        // A bad range is reported against the max box, so focus moves there.
        CB_Max->setFocus();
        return;
    case Refusal::None: break;
    }
    // plan.question states what will happen; any answer other than Yes leaves everything
    // unchanged.
    if (dialogs.message(this, BatchHelperTexts::GeneratorAskCaption, plan.question, DialogService::Icon::Question,
                        DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    // A run in progress keeps its conditions; the generator then stays open.
    if (!m_batch.replaceConditions(plan.conditions, plan.toleranceMin, plan.toleranceMax))
        return;
    // Reached only after the batch window has accepted the conditions; because of WA_DeleteOnClose
    // this also deletes the editor.
    close();
}
