/*
 * Counts what followed each occurrence of one red or blue number over a chosen stretch of the draw
 * history and shows those counts as tab-aligned text. The constructor builds a pale panel holding
 * the title and a TabbedLabel sized once from the widest possible counts, plus a bar with range
 * links and a start-period list that FormCreate fills. FormShow runs on the first show, on picking
 * a start period and after a range link. It checks the number, has CountFollowers fill m_counts,
 * and then either shows the statistics or warns and hides the panel. A double click on the panel
 * closes the window, and the event filter lets only digits and Backspace be typed into the start
 * list.
 */
#include "stats/ui/NextTerm.h"

#include "analysis/rangeShortcut.h"
#include "analysis/ui/rangeLinks.h"
#include "core/DrawHistory.h"
#include "platform/DialogService.h"
#include "platform/ui/OwnedWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// A multi-line label whose tabs stop every TabStop pixels, so that the three entries of a line line up in
// columns and fit the window as they did in the old window's small font.
class TabbedLabel : public QLabel
{
public:
    // A tab moves to the next multiple of TabStop past the current position, so x = 30 goes to 48
    // and a piece ending exactly on 48 goes to 96; two pieces never touch.
    static constexpr int TabStop = 48;
    using QLabel::QLabel;

    // Returning the minimum hint gives the label exactly the room its text needs in any layout.
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override
    {
        int width = 0;
        // Lines are split on "\r\n" only, as in paintEvent, so what is measured is what is
        // painted.
        const QStringList lines = text().split(QStringLiteral("\r\n"));
        for (const QString& line : lines)
            width = std::max(width, advance(line));
        const QMargins m = contentsMargins();
        // Height is one lineSpacing per line plus the vertical margins; for example, 20 lines at a
        // spacing of 14 take 280 pixels plus margins.
        return {width + m.left() + m.right(), int(lines.size()) * fontMetrics().lineSpacing() + m.top() + m.bottom()};
    }

protected:
    // Replaces QLabel's own drawing: each tab-separated piece is drawn at the position advance()
    // also computes, and the label's alignment is not applied.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        const QFontMetrics metrics = fontMetrics();
        // drawText takes a baseline, so the first line starts one ascent below the top of the
        // contents.
        int y = area.top() + metrics.ascent();
        for (const QString& line : text().split(QStringLiteral("\r\n"))) {
            int x = 0;
            const QStringList pieces = line.split(QLatin1Char('\t'));
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                painter.drawText(area.left() + x, y, pieces[i]);
                x += metrics.horizontalAdvance(pieces[i]);
                if (i + 1 < pieces.size())
                    x = (x / TabStop + 1) * TabStop;
            }
            y += metrics.lineSpacing();
        }
    }

private:
    // Width of one line under the same tab rule as paintEvent; pieces 30 and 20 pixels wide give
    // 48 + 20 = 68.
    int advance(const QString& line) const
    {
        int x = 0;
        const QStringList pieces = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            x += fontMetrics().horizontalAdvance(pieces[i]);
            if (i + 1 < pieces.size())
                x = (x / TabStop + 1) * TabStop;
        }
        return x;
    }
};

// Each link has a text, an object name and a tag; the tag is what Label54Click receives and
// passes, with the end period's index, to ResolveRangeShortcut.
constexpr RangeLink RangeLinks[] = {
    {"10", "Label54", 10},  {"20", "Label53", 20},          {"30", "Label52", 30},         {"50", "Label51", 50},
    {"100", "Label50", 100}, {"全年", "Label48", RangeTagYear}, {"全部", "Label49", RangeTagAll},
};

} // namespace

// Title bar with system menu and close button only, and a fixed size on Windows.
TNextTermFrm::TNextTermFrm(QWidget* owner, std::shared_ptr<const DrawHistoryData> history, DialogService& dialogs,
                           int number, int kind, int endPeriod)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_history(std::move(history)), m_dialogs(dialogs), Kind(kind), Number(number), EndPeriod(endPeriod)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("NextTermFrm"));
    setWindowTitle(NextTermTexts::Caption);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    QPalette tip = Panel1->palette();
    tip.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    tip.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(tip);
    LB_Title = new QLabel(Panel1);
    LB_Title->setObjectName(QStringLiteral("LB_Title"));
    LB_Title->setAlignment(Qt::AlignCenter);
    QFont underlined = LB_Title->font();
    underlined.setUnderline(true);
    LB_Title->setFont(underlined);
    LB_Detail = new TabbedLabel(Panel1);
    LB_Detail->setObjectName(QStringLiteral("LB_Detail"));
    LB_Detail->setTextFormat(Qt::PlainText);
    QFont small = LB_Detail->font();
    // The 48-pixel tab stop is spaced for this 11-pixel font.
    small.setPixelSize(11);
    LB_Detail->setFont(small);
    // As large as the text of a long history needs (a number follows some thousand draws at most), so that the
    // window keeps one size whatever it shows.
    FollowerCounts widest;
    widest.Count = 999;
    widest.RedFollow.fill(999);
    widest.BlueFollow.fill(999);
    widest.TailFollow.fill(9999);
    widest.BigCount = widest.SmallCount = widest.OddCount = widest.EvenCount = 9999;
    widest.Zone1Count = widest.Zone2Count = widest.Zone3Count = 9999;
    LB_Detail->setText(followerStatsText(widest));
    // The minimum size is fixed from the widest text, and clearing it afterwards keeps that size,
    // so shorter results never shrink the window.
    LB_Detail->setMinimumSize(LB_Detail->minimumSizeHint());
    LB_Detail->clear();
    auto* panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(6, 4, 6, 4);
    panel1Layout->addWidget(LB_Title);
    panel1Layout->addWidget(LB_Detail, 1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(31);
    LB_EndTerm = new QLabel(Panel2);
    LB_EndTerm->setObjectName(QStringLiteral("LB_EndTerm"));
    LB_EndTerm->setStyleSheet(QStringLiteral("color: #FF0000;"));
    auto* Label1 = new QLabel(QStringLiteral("起始："), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    CB_StartTerm = new QComboBox(Panel2);
    CB_StartTerm->setObjectName(QStringLiteral("CB_StartTerm"));
    CB_StartTerm->setMaxVisibleItems(20);
    CB_StartTerm->setMinimumContentsLength(7);
    CB_StartTerm->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Routes key presses to eventFilter, which drops anything that is not a digit or Backspace.
    CB_StartTerm->installEventFilter(this);
    auto* panel2Layout = new QHBoxLayout(Panel2);
    panel2Layout->setContentsMargins(4, 2, 4, 2);
    panel2Layout->setSpacing(5);
    panel2Layout->addWidget(LB_EndTerm);
    panel2Layout->addStretch(1);
    addRangeLinks(panel2Layout, Panel2, RangeLinks);
    panel2Layout->addWidget(Label1);
    panel2Layout->addWidget(CB_StartTerm);
    // Every range link reports its tag to Label54Click.
    connectRangeLinks(Panel2, RangeLinks, [this](int tag) { Label54Click(tag); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1, 1);
    layout->addWidget(Panel2);
    // A range without occurrences hides the statistics: their room stays, so the bar keeps its place below.
    QSizePolicy panel1Policy = Panel1->sizePolicy();
    panel1Policy.setRetainSizeWhenHidden(true);
    Panel1->setSizePolicy(panel1Policy);
    // Routes double clicks on the panel to eventFilter.
    Panel1->installEventFilter(this);

    LB_Title->setText(NextTermTexts::title(Number, Kind));
    // The list is filled with its signals blocked, so nothing is counted before the first show.
    FormCreate();
    // activated fires only on a user's pick, not on the silent setCurrentIndex calls elsewhere, so
    // counting does not recurse.
    connect(CB_StartTerm, &QComboBox::activated, this, &TNextTermFrm::FormShow);
}

// List item i is the period of DrawHistory[i], so a list index doubles as a draw index for
// countFollowers. An empty history leaves no selection, and FormShow then counts nothing.
void TNextTermFrm::FormCreate()
{
    m_counts = FollowerCounts();
    QStringList periods;
    for (const DrawRecord& draw : m_history->DrawHistory)
        periods << QString::number(draw[0]);
    const QSignalBlocker blocker(CB_StartTerm);
    CB_StartTerm->addItems(periods);
    CB_StartTerm->setCurrentIndex(periods.isEmpty() ? -1 : 0);
}

void TNextTermFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // std::exchange returns the old flag, so only the first show counts; later shows keep the last
    // result.
    if (!std::exchange(m_shown, true))
        FormShow();
}

void TNextTermFrm::CountFollowers(int Number, int Kind, int StartPeriod)
{
    const std::vector<DrawRecord>& draws = m_history->DrawHistory;
    // The period's position in the list is its draw index; an unknown period gives -1, which
    // clears the selection and zeroes the counts.
    const int start = CB_StartTerm->findText(QString::number(StartPeriod));
    {
        const QSignalBlocker blocker(CB_StartTerm);
        CB_StartTerm->setCurrentIndex(start);
    }
    if (start < 0) {
        m_counts = FollowerCounts();
        return;
    }
    // Uses the Number and Kind parameters, which shadow the members, and counts from start to
    // EndPeriod's index or the latest draw.
    m_counts = countFollowers(draws, Number, Kind, start, indexOrLatest(draws, EndPeriod));
}

void TNextTermFrm::FormShow()
{
    // Shown again first, so a panel hidden by an empty range returns when a new range has
    // occurrences.
    Panel1->setVisible(true);
    LB_EndTerm->setText(QStringLiteral("截止:") + QString::number(EndPeriod));
    // Reds 1 to 33 and blues 1 to 16; any other number or an empty list updates only the end label
    // and leaves the old statistics.
    const bool fits = (Kind == RedKind && Number >= 1 && Number <= 33) || (Kind == BlueKind && Number >= 1 && Number <= 16);
    if (!fits || CB_StartTerm->currentIndex() < 0)
        return;
    const int startPeriod = CB_StartTerm->currentText().toInt();
    CountFollowers(Number, Kind, startPeriod);
    // With no occurrences the user is warned and the panel is hidden, but its room stays, so the
    // bar keeps its place.
    if (m_counts.Count > 0) {
        ShowFollowerStats();
        return;
    }
    m_dialogs.message(this, NextTermTexts::WarningCaption, NextTermTexts::noOccurrenceWarning(startPeriod, EndPeriod, Number),
                      DialogService::Icon::Warning);
    Panel1->setVisible(false);
}

void TNextTermFrm::ShowFollowerStats()
{
    // The title carries the number and its occurrence count.
    setWindowTitle(NextTermTexts::caption(Number, m_counts.Count));
    LB_Detail->setText(followerStatsText(m_counts));
}

void TNextTermFrm::Label54Click(int tag)
{
    const std::vector<DrawRecord>& draws = m_history->DrawHistory;
    // An invalid range changes nothing; otherwise its start index is selected silently and
    // FormShow reads the period from that item and recounts.
    const DrawRange range = ResolveRangeShortcut(tag, indexOrLatest(draws, EndPeriod), draws);
    if (!range.valid())
        return;
    {
        const QSignalBlocker blocker(CB_StartTerm);
        CB_StartTerm->setCurrentIndex(range.start);
    }
    FormShow();
}

void TNextTermFrm::Panel1DblClick()
{
    close();
}

bool TNextTermFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from the panel itself.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        return true;
    }
    // Only digits and Backspace may be typed into the start list; keys that type nothing (arrows) pass.
    if (watched == CB_StartTerm && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // "5" passes and "a" is dropped. Backspace passes although its text is not empty, and text
        // longer than one character, as from an input method, is dropped.
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace &&
            !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
