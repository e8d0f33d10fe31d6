/*
 * Shows the bets of a BetListHost in a window-modal grid: a title row, then one row per bet with
 * its 1-based list position in column 0 and its reds after it. Ticking a group box appends that
 * group's computed columns once, or shows them again; unticking only hides them. Delete takes rows
 * out of the grid and marks their positions in DeleteMarks, undo refills every bet from the list,
 * and only closing hands the marked positions to the host for removal. Clicks on the title row
 * sort by that column, switching direction each time, and grid keys copy or export through the
 * shared grid commands.
 */
#include "stats/ui/detailCastList.h"

#include "analysis/groups/numberAnalysis.h"
#include "analysis/groups/redHistoryGroups.h"
#include "analysis/groups/userAnalysisGroups.h"
#include "analysis/ui/HotColdEditValidator.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridCommands.h"
#include "betting/ui/BetListHost.h"
#include "core/mainSettings.h"
#include "core/metrics.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/MultiLevelHeader.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/TextEntryGuard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <utility>

namespace {

constexpr int ClientWidth = 655;
constexpr int ClientHeight = 442;
constexpr int SidePanelWidth = 151;
constexpr int TitleRowHeight = 44;
constexpr int RowHeight = 18;
constexpr int RowHeightAfterRemoval = 16;
constexpr int DefaultColumnWidth = 45;
constexpr int FontPixels = 11;
constexpr int TitleFontPixels = 12;
// The class combos offer 2 to 11; the initial index 8 - 2 = 6 selects "8".
constexpr int FirstClassCount = 2;
constexpr int LastClassCount = 11;
constexpr int InitialClassCount = 8;

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The combo stays disabled until its group box is ticked; runGroup enables it on tick and disables
// it on untick.
QComboBox* classCombo(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int d = FirstClassCount; d <= LastClassCount; ++d)
        combo->addItem(QString::number(d));
    combo->setCurrentIndex(InitialClassCount - FirstClassCount);
    combo->setEnabled(false);
    return combo;
}

// A red of a row; the cells hold integers, nearly always of two digits, read by hand.
int cellNumber(const QString& text)
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Exactly two ASCII digits take the quick path, e.g. "07" gives 0 * 10 + 7 = 7; anything else,
    // such as " 7" or "100", goes through trimmed().toInt(), which gives 0 for text that is no
    // number.
    if (text.size() == 2 && digit(text[0]) && digit(text[1]))
        return (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
    return text.trimmed().toInt();
}

// A label and its control on one line, below the box they belong to.
QHBoxLayout* labelled(const QString& label, QWidget* control, QWidget* parent)
{
    auto* line = new QHBoxLayout;
    // The 18-pixel left margin indents the line under its box.
    line->setContentsMargins(18, 0, 0, 0);
    // An empty label puts the control alone on the line, as the number-list edit is placed.
    if (!label.isEmpty())
        line->addWidget(new QLabel(label, parent));
    line->addWidget(control, 1);
    return line;
}

} // namespace

TdetailCastListFrm::TdetailCastListFrm(QWidget* owner, BetListHost& list, DialogService& dialogs, const QString& appDir,
                                       std::shared_ptr<const DrawHistoryData> history)
    : QWidget(owner, Qt::Window), m_list(list), m_dialogs(dialogs), m_appDir(appDir), m_bets(list.betList()),
      m_context(BetDetailContext::make(std::move(history)))
{
    setObjectName(QStringLiteral("detailCastListFrm"));
    // The window is deleted once a close is accepted; closeEvent hands the removals to the list
    // before that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while this window is open; no event loop of its own is run.
    setWindowModality(Qt::WindowModal);
    setOwnerWindow(this, owner);
    setWindowTitle(BetDetailTexts::Caption);
    setFont(arial(FontPixels));
    resize(ClientWidth, ClientHeight);
    setMinimumSize(ClientWidth, ClientHeight);
    buildControls();
    // Sizes DeleteMarks to the list's bet count at opening, one slot per bet, indexed by the row
    // number in column 0 minus one.
    FormCreate();
}

void TdetailCastListFrm::buildControls()
{
    PN_main = new QFrame(this);
    PN_main->setObjectName(QStringLiteral("PN_main"));
    PN_main->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    ESG_Detail = new ExtStringGrid(PN_main);
    ESG_Detail->setObjectName(QStringLiteral("ESG_Detail"));
    ESG_Detail->setFont(arial(FontPixels));
    ESG_Detail->titleHeader()->setFont(arial(TitleFontPixels, true));
    // Row 0 is the only fixed row and holds the titles; bets start at row 1, which every loop over
    // rows relies on.
    ESG_Detail->setFixedCols(0);
    ESG_Detail->setFixedRows(1);
    ESG_Detail->setMultiLevelTitles(true);
    ESG_Detail->setTitleRowHeight(TitleRowHeight);
    ESG_Detail->setDefaultRowHeight(RowHeight);
    ESG_Detail->setDefaultColWidth(DefaultColumnWidth);
    ESG_Detail->setDefaultAlignment(Qt::AlignCenter);
    // Whole-row selection over a range lets Delete take a block of rows at once.
    ESG_Detail->setRowSelect(true);
    ESG_Detail->setRangeSelect(true);
    setBaseColumns();
    connect(ESG_Detail, &ExtStringGrid::fixedCellClicked, this, &TdetailCastListFrm::ESG_DetailFixedCellClick);
    connect(ESG_Detail, &ExtStringGrid::keyDown, this, &TdetailCastListFrm::ESG_DetailKeyDown);

    PN_10 = new QFrame(PN_main);
    PN_10->setObjectName(QStringLiteral("PN_10"));
    PN_10->setFixedWidth(SidePanelWidth);
    Btn_Delete =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), BetDetailTexts::DeleteButton, PN_10);
    Btn_Delete->setObjectName(QStringLiteral("Btn_Delete"));
    Btn_undo = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), BetDetailTexts::UndoButton, PN_10);
    Btn_undo->setObjectName(QStringLiteral("Btn_undo"));
    // Undo becomes possible only after a removal has changed the count of bets.
    Btn_undo->setEnabled(false);
    connect(Btn_Delete, &QPushButton::clicked, this, &TdetailCastListFrm::Btn_DeleteClick);
    connect(Btn_undo, &QPushButton::clicked, this, &TdetailCastListFrm::Btn_undoClick);

    PageControl1 = new QTabWidget(PN_10);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages get no parent here; addTab reparents them to the tab widget.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("基本"));
    PageControl1->addTab(TabSheet2, QStringLiteral("高级"));
    auto* basic = new QVBoxLayout(TabSheet1);
    auto* advanced = new QVBoxLayout(TabSheet2);
    for (QVBoxLayout* sheet : {basic, advanced}) {
        sheet->setContentsMargins(4, 4, 4, 4);
        sheet->setSpacing(2);
    }

    // The hot/cold panel: shown while 冷热分析 is ticked.
    PN_analysis_hot = new QFrame(TabSheet1);
    PN_analysis_hot->setObjectName(QStringLiteral("PN_analysis_hot"));
    PN_analysis_hot->setFrameShape(QFrame::StyledPanel);
    PN_analysis_hot->setAutoFillBackground(true);
    QPalette tip = PN_analysis_hot->palette();
    tip.setColor(QPalette::Window, VclColor::toQColor(VclColor::clInfoBk));
    PN_analysis_hot->setPalette(tip);
    // Hidden until the hot box is ticked; runGroup sets its visibility from the tick.
    PN_analysis_hot->hide();
    const auto hotEdit = [this](const QString& name, const QString& text) {
        auto* edit = new QLineEdit(text, PN_analysis_hot);
        edit->setObjectName(name);
        edit->setFixedWidth(28);
        // The validator is parented to its edit and goes with it.
        edit->setValidator(new HotColdEditValidator(edit));
        return edit;
    };
    ED_analysis_hot1 = hotEdit(QStringLiteral("ED_analysis_hot1"), HotColdEditDefaults[0]);
    ED_analysis_hot2 = hotEdit(QStringLiteral("ED_analysis_hot2"), HotColdEditDefaults[1]);
    ED_analysis_hot3 = hotEdit(QStringLiteral("ED_analysis_hot3"), HotColdEditDefaults[2]);
    // Counts of draws, each an Integer of none or more, as on the number-analysis tab: a number past it is not
    // typed at all, and the status line says so.
    for (const auto& [edit, field] : {std::pair{ED_analysis_hot1, &MainSettings::HotSpanField},
                                      std::pair{ED_analysis_hot2, &MainSettings::HotMinField},
                                      std::pair{ED_analysis_hot3, &MainSettings::ColdSpanField}})
        TextEntryGuard::guard(edit, *field, FieldLimits::number(0, std::numeric_limits<qint32>::max()), m_dialogs,
                              [this](const QString& note) { setStatus(note); });
    SBT_analysis_hot = new QToolButton(PN_analysis_hot);
    SBT_analysis_hot->setObjectName(QStringLiteral("SBT_analysis_hot"));
    SBT_analysis_hot->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // The button calls the hot box's handler, so runGroup runs again with the box's current tick
    // and the edits' current texts.
    SBT_analysis_hot->setToolTip(HotColdRefreshHint);
    SBT_analysis_hot->setAutoRaise(true);
    connect(SBT_analysis_hot, &QToolButton::clicked, this, &TdetailCastListFrm::ck_analysis_hotClick);
    // Labels come from HotColdPanelLabels by index 0 to 5; the grid places them on four rows
    // around the three edits.
    const auto panelLabel = [this](int k) { return new QLabel(HotColdPanelLabels[k], PN_analysis_hot); };
    auto* hotLayout = new QGridLayout(PN_analysis_hot);
    hotLayout->setContentsMargins(3, 2, 3, 2);
    hotLayout->setHorizontalSpacing(2);
    hotLayout->setVerticalSpacing(1);
    hotLayout->addWidget(panelLabel(0), 0, 0);
    hotLayout->addWidget(ED_analysis_hot1, 0, 1);
    hotLayout->addWidget(panelLabel(1), 0, 2);
    hotLayout->addWidget(ED_analysis_hot2, 1, 1);
    hotLayout->addWidget(panelLabel(2), 1, 2);
    hotLayout->addWidget(panelLabel(3), 2, 0);
    hotLayout->addWidget(ED_analysis_hot3, 2, 1);
    hotLayout->addWidget(panelLabel(4), 2, 2);
    // The last label spans three columns, and the stretch on column 4 keeps the grid packed to the
    // left.
    hotLayout->addWidget(panelLabel(5), 3, 0, 1, 3);
    hotLayout->addWidget(SBT_analysis_hot, 3, 3);
    hotLayout->setColumnStretch(4, 1);

    CB_analysis_area = classCombo(QStringLiteral("CB_analysis_area"), TabSheet2);
    CB_analysis_div = classCombo(QStringLiteral("CB_analysis_div"), TabSheet2);
    // activated fires only on a choice by the user, so a programmatic index change reruns no
    // group.
    connect(CB_analysis_area, &QComboBox::activated, this, &TdetailCastListFrm::CB_analysis_areaChange);
    connect(CB_analysis_div, &QComboBox::activated, this, &TdetailCastListFrm::CB_analysis_divChange);
    ed_AnalysisList = new QLineEdit(TabSheet2);
    ed_AnalysisList->setObjectName(QStringLiteral("ed_AnalysisList"));
    ed_AnalysisList->setToolTip(BetDetailTexts::ListHint);
    ed_AnalysisList->setEnabled(false);
    // The window's eventFilter takes Return and Enter in this edit and runs the number-list group.
    ed_AnalysisList->installEventFilter(this);
    TextEntryGuard::guard(ed_AnalysisList, NumberGroupField, FieldLimits::redList(), m_dialogs,
                          [this](const QString& note) { setStatus(note); });

    // The sixteen boxes from the group table, each running its handler by name when its state changes.
    for (const BetDetailGroup& group : BetDetailGroups()) {
        QWidget* sheet = group.advanced ? TabSheet2 : TabSheet1;
        QVBoxLayout* layout = group.advanced ? advanced : basic;
        auto* box = new QCheckBox(group.text, sheet);
        box->setObjectName(group.box);
        // A group needing draws stays disabled when the context holds none, so its columns can
        // never be added.
        box->setEnabled(!group.needsDraws || m_context.hasDraws());
        // The box's object name is the key that runGroup and UncheckAllAnalyses look it up by.
        m_boxes.insert(group.box, box);
        layout->addWidget(box);
        // The handler name is the box name plus "Click", e.g. "ck_Analysis_sum" gives
        // "ck_Analysis_sumClick". invokeMethod finds it at run time through the meta-object
        // system, so a name with no matching method fails only then. toggled also fires on
        // setChecked from code.
        const QByteArray handler = (group.box + QStringLiteral("Click")).toLatin1();
        connect(box, &QCheckBox::toggled, this,
                [this, handler] { QMetaObject::invokeMethod(this, handler.constData()); });
        // Each combo or edit goes under the box whose option uses it; the hot panel is added after
        // the loop, at the end of the basic page.
        switch (group.option) {
        case BetDetailOption::ZoneCombo:
            layout->addLayout(labelled(QStringLiteral("区间数"), CB_analysis_area, sheet));
            break;
        case BetDetailOption::DivisorCombo:
            layout->addLayout(labelled(QStringLiteral("除数"), CB_analysis_div, sheet));
            break;
        case BetDetailOption::NumberList:
            layout->addLayout(labelled(QString(), ed_AnalysisList, sheet));
            break;
        case BetDetailOption::HotPanel:
        case BetDetailOption::None:
            break;
        }
    }
    // The hot panel sits below every basic box, whichever group in the table holds the hot option.
    basic->addWidget(PN_analysis_hot);
    basic->addStretch(1);
    advanced->addStretch(1);

    auto* side = new QVBoxLayout(PN_10);
    side->setContentsMargins(2, 2, 2, 2);
    side->setSpacing(2);
    side->addWidget(Btn_Delete);
    side->addWidget(Btn_undo);
    side->addWidget(PageControl1, 1);

    auto* mainLayout = new QHBoxLayout(PN_main);
    mainLayout->setContentsMargins(1, 1, 1, 1);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(ESG_Detail, 1);
    mainLayout->addWidget(PN_10);

    // One panel, number 0, which setStatus writes.
    stat_1 = new PanelStatusBar(this, 1);
    stat_1->setObjectName(QStringLiteral("stat_1"));
    stat_1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PN_main, 1);
    layout->addWidget(stat_1);
}

void TdetailCastListFrm::setBaseColumns()
{
    const auto& base = BetDetailBaseColumnList();
    // Any group columns beyond the base ones are dropped here.
    ESG_Detail->setColCount(BetDetailBaseColumns);
    // The title row plus one empty row; betsLeft counts this shape as no bets.
    ESG_Detail->setRowCount(2);
    for (int c = 0; c < BetDetailBaseColumns; ++c) {
        ESG_Detail->setTitle(c, base[std::size_t(c)].caption);
        ESG_Detail->setColumnWidth(c, base[std::size_t(c)].width);
        ESG_Detail->setColumnColor(c, VclColor::toQColor(base[std::size_t(c)].color));
    }
}

void TdetailCastListFrm::FormCreate()
{
    // stat_1's one panel takes the whole bar.
    SortAscending = true;
    // 0 keeps a bet and 1 marks it for removal on close; slot i stands for the bet whose row
    // number is i + 1.
    DeleteMarks.assign(std::size_t(m_bets.count()), 0);
}

void TdetailCastListFrm::setHotColdTexts(const std::array<QString, 3>& texts)
{
    // Texts the edits refuse (anything but digits) leave the edit's own.
    const std::array<QLineEdit*, 3> edits{ED_analysis_hot1, ED_analysis_hot2, ED_analysis_hot3};
    // Texts and edits pair by index: 0 is hot1, 1 is hot2, 2 is hot3.
    for (std::size_t k = 0; k < edits.size(); ++k) {
        if (IsHotColdEditText(texts[k]))
            edits[k]->setText(texts[k]);
    }
}

void TdetailCastListFrm::fillRows()
{
    // The number cells share one text per value: fewer allocations, and a sort reads them from few places.
    std::array<QString, 100> numbers;
    for (int n = 0; n < 100; ++n)
        numbers[std::size_t(n)] = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const auto text = [&numbers](const char* at) {
        const bool digits = at[0] >= '0' && at[0] <= '9' && at[1] >= '0' && at[1] <= '9';
        // Reads the two characters at at; two digits reuse the shared text, anything else becomes
        // a new two-character Latin-1 string.
        return digits ? numbers[std::size_t((at[0] - '0') * 10 + at[1] - '0')] : QString::fromLatin1(at, 2);
    };
    const qint64 count = m_bets.count();
    ESG_Detail->beginUpdate();
    // One row per bet plus the title row; with no bets only the title row remains.
    ESG_Detail->setRowCount(int(count) + 1);
    char line[BetLineLength];
    for (qint64 k = 0; k < count; ++k) {
        const int row = int(k) + 1;
        // Column c reads two characters at offset 3 * (c - 1): column 1 at 0, column 7 at 18, so
        // the written line must hold at least 20 characters.
        writeBetLine(m_bets.at(k), line);
        ESG_Detail->setCells(0, row, QString::number(row));
        // Column 0 holds the bet's 1-based list position, which sorting and deleting carry along
        // with the row and which Btn_DeleteClick maps back to DeleteMarks.
        for (int c = 1; c <= 7; ++c)
            ESG_Detail->setCells(c, row, text(line + (3 * c - 3)));
    }
    ESG_Detail->endUpdate();
}

void TdetailCastListFrm::showOverOwner()
{
    // Centring over the owner sets the normal geometry the window returns to when no longer
    // maximised.
    if (QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
    showMaximized();
    // Puts the current cell on column 0 of the first bet row.
    ESG_Detail->setCurrentCell(0, 1);
}

bool TdetailCastListFrm::IsPrimeNumber(int N)
{
    // Forwards to the free function of the same name.
    return ::IsPrimeNumber(N);
}

void TdetailCastListFrm::setStatus(const QString& text, bool paintNow)
{
    // Painted at once: a group run lets no other message in, so no click can land in the middle of it.
    stat_1->setPanelText(0, text);
    // repaint paints the panel at once; without paintNow the text appears at the next ordinary
    // paint.
    if (paintNow)
        stat_1->panel(0)->repaint();
}

qint64 TdetailCastListFrm::betsLeft() const
{
    const int rows = ESG_Detail->rowCount();
    // Only the title row and one row with an empty number cell counts as no bets; otherwise every
    // row below the title counts, e.g. 6 rows give 5.
    if (rows == 2 && ESG_Detail->cells(0, 1).isEmpty())
        return 0;
    return std::max(rows - 1, 0);
}

// The groups.

void TdetailCastListFrm::UncheckAllAnalyses()
{
    // Each ticked box emits toggled, so its handler runs and hides its columns; already unticked
    // boxes emit nothing.
    for (const QString& box : BetDetailUncheckOrder())
        m_boxes.value(box)->setChecked(false);
}

bool TdetailCastListFrm::hotColdEditsFilled()
{
    // Gives nothing when all three texts pass; otherwise the refusal names the edit to focus and
    // the message to show.
    const std::optional<HotColdRefusal> refused =
        RefusedHotColdEdit(ED_analysis_hot1->text(), ED_analysis_hot2->text(), ED_analysis_hot3->text());
    if (!refused)
        return true;
    m_dialogs.message(this, QStringLiteral("提示"), refused->message, DialogService::Icon::Warning);
    if (auto* edit = findChild<QLineEdit*>(refused->edit))
        edit->setFocus();
    return false;
}

BetDetailOptions TdetailCastListFrm::currentOptions(const BetDetailGroup& group)
{
    BetDetailOptions options;
    // The combos offer only "2" to "11", so both values stay within 2 to 11 whether the combos are
    // enabled or not.
    options.zoneCount = CB_analysis_area->currentText().toInt();
    options.divisor = CB_analysis_div->currentText().toInt();
    if (group.option == BetDetailOption::HotPanel) {
        // Classifies over the history for the period after the latest, with the three edit values.
        // The result is kept in HotWarmColdClass and copied into the options, so every hot run
        // recomputes it.
        ClassifyHotWarmCold(*m_context.history, m_context.latestPeriod + 1, ED_analysis_hot1->text().toInt(),
                            ED_analysis_hot2->text().toInt(), ED_analysis_hot3->text().toInt(), HotWarmColdClass);
        options.hotWarmColdClass = HotWarmColdClass;
    }
    return options;
}

void TdetailCastListFrm::runGroup(const QString& box)
{
    const BetDetailGroup* group = FindBetDetailGroup(box);
    QCheckBox* check = m_boxes.value(box);
    if (group == nullptr || check == nullptr)
        return;
    // The edits are checked before the tick is read, so with a refused edit even an untick stops
    // here, leaving panel and columns as they were.
    if (group->option == BetDetailOption::HotPanel && !hotColdEditsFilled())
        return;
    const bool ticked = check->isChecked();
    switch (group->option) {
    case BetDetailOption::HotPanel:
        PN_analysis_hot->setVisible(ticked);
        break;
    case BetDetailOption::ZoneCombo:
        CB_analysis_area->setEnabled(ticked);
        break;
    case BetDetailOption::DivisorCombo:
        CB_analysis_div->setEnabled(ticked);
        break;
    case BetDetailOption::NumberList:
        ed_AnalysisList->setEnabled(ticked);
        break;
    case BetDetailOption::None:
        break;
    }
    // A negative result means the group's columns were never appended.
    int first = ESG_Detail->findColumnGroup(group->marker());
    const bool found = first >= 0;
    // Unticking hides the columns but keeps them and their cells, so a later tick only shows them
    // again unless the group asks to be recomputed.
    if (!ticked) {
        if (found)
            ESG_Detail->setColumnGroupVisible(first, false);
        fitTitleRow();
        return;
    }
    BetDetailOptions options = currentOptions(*group);
    const int classCount = BetDetailClassCount(*group, options);
    // The class count is taken before the list is read. An unreadable list only shows any existing
    // columns again, with their old cells, and computes nothing.
    if (group->option == BetDetailOption::NumberList && !ReadBetDetailList(ed_AnalysisList->text(), options.listed)) {
        setStatus(BetDetailTexts::NoListNumber);
        if (found)
            showGroup(*group, first, classCount);
        fitTitleRow();
        return;
    }
    if (found)
        showGroup(*group, first, classCount);
    // Computes on a group's first tick, or on every tick when the group is marked for recomputing;
    // the pages are disabled meanwhile.
    if (!found || group->recompute) {
        PageControl1->setEnabled(false);
        if (!found)
            first = appendGroup(*group, classCount);
        if (!group->doneText.isEmpty())
            setStatus(BetDetailTexts::Analysing);
        fillGroup(*group, first, options);
        if (!group->doneText.isEmpty())
            setStatus(group->doneText);
        // For the zone group the hint with the class count replaces the done text.
        if (group->option == BetDetailOption::ZoneCombo)
            setStatus(ZoneListHint(classCount));
        PageControl1->setEnabled(true);
    }
    moveCurrentCell(*group, first, found);
    fitTitleRow();
}

void TdetailCastListFrm::fitTitleRow()
{
    // Most groups' titles stand on four levels, which 44 pixels of the bold title font cannot hold legibly.
    const MultiLevelHeader* header = ESG_Detail->titleHeader();
    // Each level takes a font line plus 2 pixels, plus 2 overall: with four levels and a 15-pixel
    // line, 4 * 17 + 2 = 70 replaces 44. The height never drops below 44.
    const int needed = header->levelCount() * (QFontMetrics(header->font()).height() + 2) + 2;
    ESG_Detail->setTitleRowHeight(std::max(TitleRowHeight, needed));
}

int TdetailCastListFrm::appendGroup(const BetDetailGroup& group, int classCount)
{
    ESG_Detail->beginUpdate();
    // The group's columns go after every existing column; the index returned is their first one.
    const int first = ESG_Detail->addColumnGroup(group.marker(), group.columnCount());
    for (int k = 0; k < group.columnCount(); ++k) {
        const int col = first + k;
        ESG_Detail->setTitle(col, group.title(k));
        ESG_Detail->setColumnWidth(col, group.columns[std::size_t(k)].width);
        // Colours follow the absolute column index, so the same group can get other colours
        // depending on when it was appended.
        ESG_Detail->setColumnColor(col, VclColor::toQColor(BetDetailColumnColor(col)));
        // columnShown decides per column from the class count; showGroup applies the same rule
        // when the group is shown again.
        ESG_Detail->setColumnVisible(col, group.columnShown(k, classCount));
    }
    ESG_Detail->endUpdate();
    return first;
}

void TdetailCastListFrm::showGroup(const BetDetailGroup& group, int first, int classCount)
{
    for (int k = 0; k < group.columnCount(); ++k)
        ESG_Detail->setColumnVisible(first + k, group.columnShown(k, classCount));
}

void TdetailCastListFrm::fillGroup(const BetDetailGroup& group, int first, const BetDetailOptions& options)
{
    const int count = group.columnCount();
    std::vector<QString> cells(static_cast<std::size_t>(count));
    BetReds reds{};
    ESG_Detail->beginUpdate();
    // Reads each row's reds from columns 1 to 6 only; column 7 is not read. The reds and cell
    // buffers are reused for every row.
    for (int row = 1; row < ESG_Detail->rowCount(); ++row) {
        // The emptied last row holds no bet.
        if (ESG_Detail->cells(0, row).isEmpty())
            continue;
        // A non-numeric red cell reads as 0 through cellNumber.
        for (int k = 0; k < 6; ++k)
            reds[std::size_t(k)] = cellNumber(ESG_Detail->cells(k + 1, row));
        group.compute(reds, m_context, options, cells.data());
        for (int k = 0; k < count; ++k)
            ESG_Detail->setCells(first + k, row, cells[std::size_t(k)]);
    }
    ESG_Detail->endUpdate();
}

void TdetailCastListFrm::moveCurrentCell(const BetDetailGroup& group, int first, bool found)
{
    const int lastRow = ESG_Detail->rowCount() - 1;
    // PlainGroup moves only to column 1, and only when reshowing. GroupColumn goes to the group's
    // first column when reshown, else to its last, e.g. first 20 with 5 columns gives 24.
    // FirstColumn always goes to the first. The last two always go to the last row.
    switch (group.cellMove) {
    case BetDetailCellMove::PlainGroup:
        if (found)
            ESG_Detail->setCurrentCol(1);
        break;
    case BetDetailCellMove::GroupColumn:
        // The current cell is placed on the grid's last row, whichever bet it holds.
        ESG_Detail->setCurrentCell(found ? first : first + group.columnCount() - 1, lastRow);
        break;
    case BetDetailCellMove::FirstColumn:
        ESG_Detail->setCurrentCell(first, lastRow);
        break;
    }
}

// Each handler passes its own box's object name; runGroup returns at once if the name has no group
// in the table or no box.
void TdetailCastListFrm::ck_Analysis_sumClick()
{
    runGroup(QStringLiteral("ck_Analysis_sum"));
}

void TdetailCastListFrm::ck_Analysis_oddClick()
{
    runGroup(QStringLiteral("ck_Analysis_odd"));
}

void TdetailCastListFrm::ck_Analysis_evenClick()
{
    runGroup(QStringLiteral("ck_Analysis_even"));
}

void TdetailCastListFrm::ck_analysis_primeClick()
{
    runGroup(QStringLiteral("ck_analysis_prime"));
}

void TdetailCastListFrm::ck_analysis_endClick()
{
    runGroup(QStringLiteral("ck_analysis_end"));
}

void TdetailCastListFrm::ck_analysis_linkClick()
{
    runGroup(QStringLiteral("ck_analysis_link"));
}

void TdetailCastListFrm::ck_analysis_constantClick()
{
    runGroup(QStringLiteral("ck_analysis_constant"));
}

void TdetailCastListFrm::ck_analysis_hotClick()
{
    runGroup(QStringLiteral("ck_analysis_hot"));
}

void TdetailCastListFrm::ck_analysis_acClick()
{
    runGroup(QStringLiteral("ck_analysis_ac"));
}

void TdetailCastListFrm::ck_analysis_spacesClick()
{
    runGroup(QStringLiteral("ck_analysis_spaces"));
}

void TdetailCastListFrm::ck_analysis_likeClick()
{
    runGroup(QStringLiteral("ck_analysis_like"));
}

void TdetailCastListFrm::ck_analysis_ylClick()
{
    runGroup(QStringLiteral("ck_analysis_yl"));
}

void TdetailCastListFrm::ck_analysis_zfClick()
{
    runGroup(QStringLiteral("ck_analysis_zf"));
}

void TdetailCastListFrm::ck_analysis_areaClick()
{
    runGroup(QStringLiteral("ck_analysis_area"));
}

void TdetailCastListFrm::ck_analysis_divClick()
{
    runGroup(QStringLiteral("ck_analysis_div"));
}

void TdetailCastListFrm::ck_AnalysisListClick()
{
    runGroup(QStringLiteral("ck_AnalysisList"));
}

// A new zone count reruns the zone group, which recomputes only if ticked and marked for
// recomputing.
void TdetailCastListFrm::CB_analysis_areaChange()
{
    ck_analysis_areaClick();
}

void TdetailCastListFrm::CB_analysis_divChange()
{
    ck_analysis_divClick();
}

// Return or Enter in the number list reruns its group with the edited text.
void TdetailCastListFrm::ed_AnalysisListKeyPress()
{
    ck_AnalysisListClick();
}

bool TdetailCastListFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ed_AnalysisList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ed_AnalysisListKeyPress();
            // Consumed, so the edit does not also act on the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Removal, restore and close.

void TdetailCastListFrm::Btn_DeleteClick()
{
    // The wait cursor lasts until the method returns.
    const WaitCursor wait;
    setStatus(BetDetailTexts::Deleting);
    const qint64 before = betsLeft();
    const GridRect selection = ESG_Detail->gridSelection();
    // From the bottom of the selection up: each run of rows that hold a bet goes in one step.
    int runEnd = -1;
    // Works bottom-up so deleting a run does not shift the rows above it still to be read. The
    // extra pass at top - 1 closes a run that reaches the top: rows 3 to 5 all holding bets set
    // runEnd to 5, then row 2 deletes 5 - 2 = 3 rows from row 3.
    for (int row = selection.bottom; row >= selection.top - 1; --row) {
        bool removed = false;
        // Only a row inside the selection, below the title and holding a row number from 1 to the
        // count of marks is marked; an emptied row ends a run without being marked.
        if (row >= selection.top && row >= 1 && row < ESG_Detail->rowCount()) {
            bool ok = false;
            const int number = ESG_Detail->cells(0, row).toInt(&ok);
            if (ok && number >= 1 && number <= int(DeleteMarks.size())) {
                DeleteMarks[std::size_t(number - 1)] = 1;
                removed = true;
            }
        }
        if (removed) {
            if (runEnd < 0)
                runEnd = row;
        } else if (runEnd >= 0) {
            // Deletes rows row + 1 to runEnd, the run just passed.
            ESG_Detail->deleteRows(row + 1, runEnd - row);
            runEnd = -1;
        }
    }
    const qint64 after = betsLeft();
    setStatus(BetDetailTexts::deletedText(before, after));
    // Only a removal that changed the count lowers the default row height to 16 and enables undo.
    if (after != before) {
        ESG_Detail->setDefaultRowHeight(RowHeightAfterRemoval);
        Btn_undo->setEnabled(true);
    }
}

void TdetailCastListFrm::Btn_undoClick()
{
    if (m_dialogs.message(this, BetDetailTexts::Prompt, BetDetailTexts::RestoreQuestion, DialogService::Icon::Question,
                          DialogService::Ok | DialogService::Cancel) != DialogService::Ok)
        return;
    UncheckAllAnalyses();
    // Drops every group column, so a later tick appends and computes the group afresh.
    ESG_Detail->setColCount(BetDetailBaseColumns);
    fitTitleRow();
    setStatus(BetDetailTexts::Restoring);
    // Bets are taken from the list only on close, so the refill brings back every bet the window
    // opened with.
    fillRows();
    ESG_Detail->setCurrentRow(ESG_Detail->rowCount() - 1);
    // After a restore nothing is marked, and closing removes nothing unless rows are deleted
    // again.
    std::fill(DeleteMarks.begin(), DeleteMarks.end(), 0);
    setStatus(BetDetailTexts::restoredText(ESG_Detail->rowCount() - 1));
}

void TdetailCastListFrm::closeEvent(QCloseEvent* event)
{
    // The removals are applied before the base accepts the close.
    FormClose();
    QWidget::closeEvent(event);
}

void TdetailCastListFrm::FormClose()
{
    std::vector<qint64> removed;
    for (std::size_t i = 0; i < DeleteMarks.size(); ++i) {
        if (DeleteMarks[i] == 1)
            removed.push_back(qint64(i));
    }
    // Applied once: a second close of the same window finds nothing marked.
    DeleteMarks.assign(DeleteMarks.size(), 0);
    // Positions go in ascending order; the list is handed over even when empty.
    m_list.removeBets(removed);
    m_list.RefreshBetListView();
}

// Sorting and export.

void TdetailCastListFrm::ESG_DetailFixedCellClick(int col, int row)
{
    Q_UNUSED(row);
    // A sort of the window's at most 5000 rows is over before a painted text could be read.
    setStatus(BetDetailTexts::Sorting, false);
    SortGridByColumn(ESG_Detail, col, SortAscending);
    setStatus(BetDetailTexts::Sorted, false);
    // The direction switches on every click, whatever the column and whether the sort ran, e.g.
    // ascending on one column, then descending on another.
    SortAscending = !SortAscending;
}

bool TdetailCastListFrm::SortGridByColumn(ExtStringGrid* Grid, int Column, bool Ascending)
{
    // The emptied last row is no bet: its number cell stays empty, as the removal needs it.
    if (betsLeft() == 0)
        return true;
    bool sorted = false;
    {
        // The wait cursor ends with the sort, before any warning is shown.
        const WaitCursor wait;
        sorted = Grid->sortRowsByNumber(Column, Ascending);
    }
    if (!sorted)
        m_dialogs.message(this, BetDetailTexts::Prompt, BetDetailTexts::NotSortable, DialogService::Icon::Warning);
    return sorted;
}

void TdetailCastListFrm::ESG_DetailKeyDown(QKeyEvent* event)
{
    // host lives only for this call, and the export callback captures it by reference, so it is
    // valid only inside handleGridKey.
    const GridExportHost host{&m_dialogs, this, m_appDir, [this](const QString& text) { m_list.setStatusLine(text); },
                              {}};
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Detail); },
        [this, &host] { exportGrid(*ESG_Detail, BetDetailExportMember(), host); });
}
