/*
 * A frameless, always-on-top editor that blocks its owner while open. It takes its captions and
 * radio items from the sum-list control specs. It offers two editable bound boxes, limited to 0
 * through the group's largest sum, and three radio groups that narrow the sums. Its title-bar
 * button builds the text with sumListText. On success it emits written and closes, freeing the
 * window. On error it shows a message and stays open.
 */
#include "betting/ui/betterComAreaSumEdit.h"

#include "betting/betTexts.h"
#include "betting/filter/filterEditors.h"
#include "core/ui/RadioGroup.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/TextEntryGuard.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Linear search by object name. Q_ASSERT is compiled out in release builds, where a missing name
// returns the first spec.
const ControlSpec& spec(const QList<ControlSpec>& controls, const char* name)
{
    for (const ControlSpec& c : controls) {
        if (c.objectName == QLatin1String(name))
            return c;
    }
    Q_ASSERT(false);
    return controls.front();
}

QComboBox* boundList(const QString& name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    // A typed bound is read as it stands; Enter adds no item.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMaxVisibleItems(20);
    return list;
}

} // namespace

TbetterComAreaSumEditFrm::TbetterComAreaSumEditFrm(const QString& group, DialogService& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_dialogs(dialogs)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("betterComAreaSumEditFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while the editor is open; the editor itself stays usable.
    setWindowModality(Qt::WindowModal);
    const QList<ControlSpec> controls = sumListEditorControls();

    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    // The title panel stands in for the missing window frame: navy background, yellow caption and
    // white close button.
    pnl1->setStyleSheet(QStringLiteral("#pnl1 { background-color: #000080; } #pnl1 QLabel { color: yellow; } "
                                       "#pnl1 QToolButton { color: white; }"));
    auto* caption = new QLabel(spec(controls, "pnl1").caption, pnl1);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    SB_1 = new QToolButton(pnl1);
    SB_1->setObjectName(QStringLiteral("SB_1"));
    SB_1->setText(spec(controls, "SB_1").caption);
    QFont closeFont = SB_1->font();
    closeFont.setBold(true);
    closeFont.setUnderline(true);
    SB_1->setFont(closeFont);
    SB_1->setAutoRaise(true);
    auto* titleLine = new QHBoxLayout(pnl1);
    titleLine->setContentsMargins(6, 1, 1, 1);
    titleLine->addWidget(caption, 1);
    titleLine->addWidget(SB_1);

    LB_1 = new QLabel(spec(controls, "LB_1").caption, this);
    LB_1->setObjectName(QStringLiteral("LB_1"));
    CB_1 = boundList(QStringLiteral("CB_1"), this);
    LB_2 = new QLabel(spec(controls, "LB_2").caption, this);
    LB_2->setObjectName(QStringLiteral("LB_2"));
    CB_2 = boundList(QStringLiteral("CB_2"), this);
    auto* bounds = new QHBoxLayout;
    bounds->addWidget(LB_1);
    bounds->addWidget(CB_1, 1);
    bounds->addWidget(LB_2);
    bounds->addWidget(CB_2, 1);

    // Each radio group takes its caption, items and starting index from its spec. columns is 1 for
    // all three, so the choices stack vertically.
    const auto radioGroup = [this, &controls](const char* name, int columns) {
        const ControlSpec& c = spec(controls, name);
        auto* g = new RadioGroup(c.caption, c.items, columns, this);
        g->setObjectName(c.objectName);
        g->setItemIndex(c.startIndex);
        return g;
    };
    RG_1 = radioGroup("RG_1", 1);
    RG_2 = radioGroup("RG_2", 1);
    RG_3 = radioGroup("RG_3", 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(RG_1);
    groups->addWidget(RG_2);
    groups->addWidget(RG_3);

    // A border of its own: the window has no frame.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);
    auto* layout = new QVBoxLayout(border);
    layout->setContentsMargins(1, 1, 1, 4);
    layout->setSpacing(4);
    layout->addWidget(pnl1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 0, 4, 0);
    body->addLayout(bounds);
    body->addLayout(groups, 1);
    layout->addLayout(body, 1);

    setAutoFillBackground(true);
    connect(SB_1, &QToolButton::clicked, this, &TbetterComAreaSumEditFrm::SB_1Click);

    FormCreate(group);
    // The size is fixed before centring, so rect() is the final 256×175. With the owner's centre
    // at (500,400), the top-left becomes (500−127, 400−87) = (373,313).
    setFixedSize(256, 175);
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void TbetterComAreaSumEditFrm::FormCreate(const QString& group)
{
    // With no limit for the group, m_limit is 0, so both bounds are limited to 0.
    m_limit = sumListLimit(group).value_or(0);
    // A bound past the group's largest sum is not typed at all, as in every box of one number; the editor has no
    // status line, so one notice says so.
    TextEntryGuard::guard(CB_1, ConditionTexts::SumListLowField, FieldLimits::number(0, m_limit), m_dialogs);
    TextEntryGuard::guard(CB_2, ConditionTexts::SumListHighField, FieldLimits::number(0, m_limit), m_dialogs);
    const QStringList items = sumListItems(m_limit);
    CB_1->addItems(items);
    CB_2->addItems(items);
    // The lower bound starts at the first item and the upper at the last, spanning the whole
    // range. With no items, the index is -1 and the box is empty.
    CB_1->setCurrentIndex(0);
    CB_2->setCurrentIndex(int(items.size()) - 1);
}

void TbetterComAreaSumEditFrm::SB_1Click()
{
    // currentText is used, so a typed bound counts even if it matches no list item.
    const SumListResult result = sumListText(CB_1->currentText(), CB_2->currentText(), m_limit,
                                             SumListClasses{RG_1->itemIndex(), RG_2->itemIndex(), RG_3->itemIndex()});
    if (!result.ok) {
        // The editor stays open until the bound is mended.
        m_dialogs.message(this, BetTexts::CaptionTavrin, result.error, DialogService::Icon::Error);
        return;
    }
    // written is emitted before close(), while the window still exists; close() then frees it.
    emit written(result.text);
    close();
}
