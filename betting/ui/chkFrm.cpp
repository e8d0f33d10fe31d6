/*
 * A window-modal prize-check dialog that works on the history snapshot taken when it opens.
 * Picking a period shows that draw's reds and blue. Start checks the current bet list against the
 * draw and fills one count label per prize level plus a summary. Clicking a level's count asks for
 * that level's winners notice from the stored result. Status lines and the busy cursor go through
 * the bet page.
 */
#include "betting/ui/chkFrm.h"

#include "betting/check/listToolTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/ClickLabel.h"
#include "platform/ui/OwnedWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TchkFrm::TchkFrm(BetFilterPage& page, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_page(page),
      m_history(page.historySnapshot())
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("chkFrm"));
    setWindowTitle(ListToolTexts::PrizeCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while this window is open; no event loop of its own is run.
    setWindowModality(Qt::WindowModal);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(110);
    BitBtn1 = new QPushButton(ListToolTexts::PrizeStartButton, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    LB_Red = new QLabel(this);
    LB_Red->setObjectName(QStringLiteral("LB_Red"));
    LB_Red->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    LB_Blue = new QLabel(this);
    LB_Blue->setObjectName(QStringLiteral("LB_Blue"));
    LB_Blue->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    Label6 = new QLabel(ListToolTexts::PrizeGoodLuck, this);
    Label6->setObjectName(QStringLiteral("Label6"));

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(ListToolTexts::PrizePeriodLabel, this));
    period->addWidget(ComboBox1, 1);
    period->addWidget(BitBtn1);
    auto* drawn = new QHBoxLayout;
    drawn->addWidget(new QLabel(ListToolTexts::PrizeDrawnLabel, this));
    drawn->addWidget(LB_Red);
    drawn->addWidget(LB_Blue);
    drawn->addStretch();
    auto* levels = new QGridLayout;
    // Levels run 1..PrizeLevelCount and index LevelLabels directly, so slot 0 stays empty.
    for (int level = 1; level <= PrizeLevelCount; ++level) {
        auto* label = new ClickLabel(ListToolTexts::PrizeNotChecked, this);
        label->setObjectName(QStringLiteral("LB_%1").arg(level));
        label->setTag(level);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
        // The label's tag carries its level into LB_1Click.
        connect(label, &ClickLabel::clicked, this, [this, label] { LB_1Click(label->tag()); });
        LevelLabels[std::size_t(level)] = label;
        levels->addWidget(new QLabel(ListToolTexts::PrizeLevelLabels[level - 1], this), level - 1, 0);
        levels->addWidget(label, level - 1, 1);
    }
    levels->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addLayout(drawn);
    layout->addWidget(new QLabel(ListToolTexts::PrizeHeading, this));
    layout->addLayout(levels);
    layout->addWidget(Label6);

    connect(ComboBox1, &QComboBox::activated, this, &TchkFrm::ComboBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TchkFrm::BitBtn1Click);
    FormCreate();
}

void TchkFrm::FormCreate()
{
    {
        // Signals are blocked while the periods are filled and the last one selected.
        // ComboBox1Change is then called once by hand, so the latest draw shows on opening.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->addItems(m_page.periodTexts());
        ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    }
    // Both are reset, so a check cannot start before a draw is loaded.
    m_draw = PrizeDraw();
    m_result = PrizeCheckResult();
    ComboBox1Change();
}

void TchkFrm::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    // With no periods or no snapshot, the labels stay blank and m_draw keeps its empty state.
    if (index < 0 || !m_history)
        return;
    m_draw = prizeDrawAt(*m_history, index);
    LB_Red->setText(prizeDrawRedsText(m_draw));
    LB_Blue->setText(prizeDrawBlueText(m_draw));
}

void TchkFrm::BitBtn1Click()
{
    // With no draw chosen, a notice is shown and focus is moved to the period box.
    if (!m_draw.isChosen()) {
        m_page.showNotice(prizeDrawNotChosenNotice(), this);
        ComboBox1->setFocus();
        return;
    }
    // The old result is cleared before the check runs.
    m_result = PrizeCheckResult();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_page.setStatusLine(ListToolTexts::StatusPrizeChecking);
    m_result = checkPrizes(m_page.betList(), m_draw);
    for (int level = 1; level <= PrizeLevelCount; ++level)
        LevelLabels[std::size_t(level)]->setText(QString::number(m_result.count(level)));
    Label6->setText(prizeSummaryText(m_result));
    m_page.setStatusLine(ListToolTexts::StatusPrizeDone);
    QApplication::restoreOverrideCursor();
}

void TchkFrm::LB_1Click(int level)
{
    // No notice is returned, for example for a level with no result yet, and then nothing is
    // shown.
    if (const std::optional<BetNotice> notice = prizeWinnersNotice(m_result, level))
        m_page.showNotice(*notice, this);
}
