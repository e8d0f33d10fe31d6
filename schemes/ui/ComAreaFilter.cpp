/*
 * Holds a grid of batch conditions, each a number group with a list of counts, and runs them
 * either as a filter over the host's bet list or as a check against the draw history that fills
 * the hit-rate column. Row 0 of the grid holds titles and row 1 always exists, so an empty first
 * number cell means no conditions. A run goes through setRunning, which disables the window's
 * children, and a close asked for during a run or while the removed bets are still being written
 * is put off until the run ends or the writer reports. Pick lists, a quick-input combo box and
 * paste menus fill the two entry boxes, or a grid cell, before 加入 turns them into a row.
 */
#include "schemes/ui/ComAreaFilter.h"

#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionValues.h"
#include "betting/filter/filterEditors.h"
#include "betting/filter/filterTexts.h"
#include "betting/filter/pasteMenus.h"
#include "betting/ui/BetListHost.h"
#include "betting/ui/ComAreaFilterEdit.h"
#include "betting/ui/DigitKeyFilter.h"
#include "core/Constants.h"
#include "core/DrawHistory.h"
#include "core/ui/PanelStatusBar.h"
#include "core/writeProblem.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/ProfileLookup.h"
#include "platform/TypedText.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/batch/KilledBetsWriter.h"
#include "schemes/batch/batchHelpers.h"
#include "schemes/ui/DivRandAreaEdit.h"
#include "schemes/ui/SchemeHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

const QString ErrorCaption = QStringLiteral("错误");
const QString NoticeCaption = QStringLiteral("提示");
// The window's width never changes; its height is StatusBarTop plus the status bar's height, which
// showNotice raises for notes of several lines.
constexpr int FormWidth = 477;
// The status bar's place and its height for a note of one line.
constexpr int StatusBarTop = 396;
constexpr int StatusBarHeight = 22;
const QString AskCaption = QStringLiteral("询问");
const QString RemindCaption = QStringLiteral("提醒");
const QString DoneCaption = QStringLiteral("恭喜");
const QString FileFilter = QStringLiteral("批量过滤条件|*.txt");
const QString CountText = QStringLiteral("当前条件数：");

// An override cursor for the length of a scope.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Set by FormCreate to the newest window and cleared by the destructor only while it still points
// at that window, so an older window that closes late leaves a newer window's pointer alone.
TComAreaFilterFrm* TComAreaFilterFrm::ComAreaFilterFrm = nullptr;

TComAreaFilterFrm::TComAreaFilterFrm(SchemeHost& host, BetListHost& list, QWidget* parent)
    : QDialog(parent), m_host(host), m_list(list)
{
    setObjectName(QStringLiteral("ComAreaFilterFrm"));
    setWindowTitle(QStringLiteral("批量号码组合过滤"));
    // The window starts with room for a one-line status note; showNotice changes this height
    // later.
    setFixedSize(FormWidth, StatusBarTop + StatusBarHeight);

    ED_ComArea = new QLineEdit(this);
    ED_ComArea->setObjectName(QStringLiteral("ED_ComArea"));
    ED_ComArea->setGeometry(8, 8, 250, 22);
    ED_ComArea->setToolTip(QStringLiteral("在组合框里点右键可直接输入行列图、自定义区间的内容"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("用鼠标选择号码"));
    SpeedButton2->setGeometry(261, 8, 22, 22);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("快速输入号码"));
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setGeometry(288, 8, 120, 22);
    Btn_Rush = new QPushButton(QStringLiteral("清除"), this);
    Btn_Rush->setObjectName(QStringLiteral("Btn_Rush"));
    Btn_Rush->setGeometry(413, 7, 56, 24);
    // The number and count menus are filled by their own commands.
    PM_1 = new QMenu(ED_ComArea);
    PM_1->setObjectName(QStringLiteral("PM_1"));
    pmPM_ComNo = new QMenu(this);
    pmPM_ComNo->setObjectName(QStringLiteral("pmPM_ComNo"));

    ED_Count = new QLineEdit(this);
    ED_Count->setObjectName(QStringLiteral("ED_Count"));
    ED_Count->setGeometry(8, 36, 120, 22);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("用鼠标选择奖号个数"));
    SpeedButton1->setGeometry(131, 36, 22, 22);
    Btn_add = new QPushButton(QStringLiteral("加入"), this);
    Btn_add->setObjectName(QStringLiteral("Btn_add"));
    Btn_add->setGeometry(158, 35, 60, 24);
    BitBtn2 = new QPushButton(QStringLiteral("出号/不出号余数和区间数"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("通过批量过滤功能实现余数/区间出号或不出号个数的过滤"));
    BitBtn2->setGeometry(288, 35, 181, 24);

    ESG_1 = new ExtStringGrid(this);
    ESG_1->setObjectName(QStringLiteral("ESG_1"));
    ESG_1->setGeometry(8, 66, 461, 258);
    ESG_1->setToolTip(QStringLiteral("双击进行编辑"));
    ESG_1->setColCount(4);
    // Two rows: the title row and one blank data row, which conditionCount reads as no conditions.
    ESG_1->setRowCount(2);
    ESG_1->setFixedCols(0);
    ESG_1->setCellsWidenColumns(false);
    const QString titles[4] = {QStringLiteral("序号"), QStringLiteral("号码组合"), QStringLiteral("开出个数"),
                               QStringLiteral("命中率")};
    int widths[4] = {40, 238, 88, 50};
    // The widest rate, "100.00%", shows whole: in a wider font than the form was laid out for, the rate column
    // grows by what it lacks (the grid has the room), with the grid's cell margins and line.
    const int margin = ESG_1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ESG_1) + 1;
    // With a text advance of 52 and a margin of 2, the width is max(50, 52 + 4 + 1) = 57.
    widths[3] = std::max(widths[3], ESG_1->fontMetrics().horizontalAdvance(QStringLiteral("100.00%")) + 2 * margin + 1);
    for (int c = 0; c < 4; ++c) {
        ESG_1->setTitle(c, titles[c]);
        ESG_1->setColumnWidth(c, widths[c]);
    }
    // The number groups and counts typed in: a long one ends in "…" and shows whole as its tooltip.
    for (int c : {1, 2})
        ESG_1->setColumnMostWidth(c, widths[c]);
    ESG_1->setColumnColor(0, palette().color(QPalette::Button));
    ESG_1->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Whole rows and row ranges are selected because Btn_deleteClick removes the rows from the
    // selection's top to its bottom.
    ESG_1->setRowSelect(true);
    ESG_1->setRangeSelect(true);

    ck_canerror = new QCheckBox(QStringLiteral("容错设置"), this);
    ck_canerror->setObjectName(QStringLiteral("ck_canerror"));
    ck_canerror->setGeometry(8, 332, 80, 22);
    ed_minCanError = new QLineEdit(this);
    ed_minCanError->setObjectName(QStringLiteral("ed_minCanError"));
    ed_minCanError->setGeometry(92, 332, 40, 22);
    LB_Canerror = new QLabel(QStringLiteral("→"), this);
    LB_Canerror->setObjectName(QStringLiteral("LB_Canerror"));
    LB_Canerror->setAlignment(Qt::AlignCenter);
    LB_Canerror->setGeometry(134, 332, 18, 22);
    ED_MaxCanerror = new QLineEdit(this);
    ED_MaxCanerror->setObjectName(QStringLiteral("ED_MaxCanerror"));
    ED_MaxCanerror->setGeometry(154, 332, 40, 22);
    // ED_MaxCanerrorKeyPress: digits, backspace, tab and enter only.
    auto* digits = new DigitKeyFilter([] {}, this);
    digits->watch(ed_minCanError);
    digits->watch(ED_MaxCanerror);

    const auto button = [this](QPushButton*& b, const char* name, const QString& caption, int x) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // All six command buttons sit on one line at the same height and width; only x differs.
        b->setGeometry(x, 362, 72, 26);
    };
    button(Btn_filter, "Btn_filter", QStringLiteral("过滤"), 8);
    button(BitBtn1, "BitBtn1", QStringLiteral("校验"), 85);
    button(Btn_save, "Btn_save", QStringLiteral("保存"), 162);
    button(Btn_load, "Btn_load", QStringLiteral("载入"), 239);
    button(Btn_delete, "Btn_delete", QStringLiteral("删除"), 316);
    button(Btn_Clear, "Btn_Clear", QStringLiteral("清空"), 397);

    StatusBar1 = new PanelStatusBar(this, 1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, StatusBarTop, FormWidth, StatusBarHeight);
    // Word wrap lets a long note take several lines, which showNotice measures to size the bar.
    StatusBar1->panel(0)->setWordWrap(true);

    // What is typed here goes into the condition file: a group of reds and a list of counts, which the quick input
    // and the pick lists write joined by single blanks, and the two tolerance values.
    const auto status = [this](const QString& text) { showNotice(text); };
    // Each guard reports through showNotice, so its note can grow the window.
    TextEntryGuard::guard(ED_ComArea, BatchFilterFields::NewNumbers, FieldLimits::redList(), host.dialogs(), status);
    TextEntryGuard::guard(ED_Count, BatchFilterFields::NewCounts, FieldLimits::countList(), host.dialogs(), status);
    TextEntryGuard::guard(ed_minCanError, BatchFilterFields::ToleranceMin, batchToleranceRule(), host.dialogs(),
                          status);
    TextEntryGuard::guard(ED_MaxCanerror, BatchFilterFields::ToleranceMax, batchToleranceRule(), host.dialogs(),
                          status);

    connect(Btn_add, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_addClick);
    connect(Btn_delete, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_deleteClick);
    connect(Btn_Clear, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_ClearClick);
    connect(Btn_save, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_saveClick);
    connect(Btn_load, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_loadClick);
    connect(Btn_filter, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_filterClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TComAreaFilterFrm::BitBtn1Click);
    connect(ck_canerror, &QCheckBox::toggled, this, &TComAreaFilterFrm::ck_canerrorClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TComAreaFilterFrm::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TComAreaFilterFrm::SpeedButton1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TComAreaFilterFrm::BitBtn2Click);
    connect(ESG_1, &ExtStringGrid::cellDoubleClicked, this, &TComAreaFilterFrm::ESG_1DblClick);
    connect(ComboBox1, &QComboBox::activated, this, &TComAreaFilterFrm::ComboBox1Change);
    connect(Btn_Rush, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_RushClick);
    // eventFilter picks up double clicks on these two boxes and opens their pick lists.
    ED_ComArea->installEventFilter(this);
    ED_Count->installEventFilter(this);
    // The writer belongs to the window; its written signal reports a failure and finishes a close
    // that was put off.
    m_killed = new KilledBetsWriter(this);
    connect(m_killed, &KilledBetsWriter::written, this, &TComAreaFilterFrm::killedBetsWritten);
    buildQuickInput();
    // FormCreate comes last, once every widget it touches exists.
    FormCreate();
}

TComAreaFilterFrm::~TComAreaFilterFrm()
{
    if (ComAreaFilterFrm == this)
        ComAreaFilterFrm = nullptr;
}

void TComAreaFilterFrm::FormCreate()
{
    ComAreaFilterFrm = this;
    // The box starts unchecked, so this disables the two tolerance boxes and their arrow.
    ck_canerrorClick();
    showCount();
}

void TComAreaFilterFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show is centred over the owner's window; m_placed keeps later shows where the
    // user left the window. A 480 by 450 frame over an owner centred at (600, 400) moves to (360,
    // 175).
    if (!m_placed && parentWidget()) {
        m_placed = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TComAreaFilterFrm::closeEvent(QCloseEvent* event)
{
    // The workers read the list and write their marks until the run ends, and the removed bets go to their
    // file after it: the window closes then.
    if (m_running || m_killed->busy()) {
        // Btn_filterClick, BitBtn1Click and killedBetsWritten read this flag and close the window
        // once nothing is left running.
        m_closeWanted = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TComAreaFilterFrm::writingKilledBets() const
{
    return m_killed->busy();
}

int TComAreaFilterFrm::conditionCount() const
{
    // A filled number cell in row 1 means rows 1 to rowCount - 1 hold conditions: a row count of 4
    // gives 3.
    return ESG_1->cells(0, 1).isEmpty() ? 0 : ESG_1->rowCount() - 1;
}

std::vector<BatchCondition> TComAreaFilterFrm::conditions() const
{
    // Rows are read in grid order from the number and count columns; hit rates are not part of a
    // condition.
    std::vector<BatchCondition> list;
    for (int r = 1; r <= conditionCount(); ++r)
        list.push_back({ESG_1->cells(1, r), ESG_1->cells(2, r)});
    return list;
}

void TComAreaFilterFrm::setConditions(const std::vector<BatchCondition>& conditions, const QString& hitRate)
{
    const int n = int(conditions.size());
    // The grid keeps at least one data row: 3 conditions give 4 rows, none gives 2 rows with a
    // blank row 1.
    ESG_1->setRowCount(std::max(n, 1) + 1);
    for (int c = 0; c < 4; ++c)
        ESG_1->setCells(c, 1, QString());
    for (int k = 1; k <= n; ++k) {
        // Rows are numbered again from 1, so after a deletion the numbers have no gaps, and every
        // row gets the same hit-rate text.
        ESG_1->setCells(0, k, QString::number(k));
        ESG_1->setCells(1, k, conditions[std::size_t(k - 1)].numbers);
        ESG_1->setCells(2, k, conditions[std::size_t(k - 1)].counts);
        ESG_1->setCells(3, k, hitRate);
    }
    conditionsChanged();
}

void TComAreaFilterFrm::showCount()
{
    showNotice(CountText + QString::number(conditionCount()));
}

void TComAreaFilterFrm::showNotice(const QString& text)
{
    StatusBar1->setPanelText(0, text);
    // A note wider than the window (a cut list names its field, its limit and where it was cut) takes more lines:
    // the bar and the window grow by them, so that its end is seen, and shrink back for a short one. The width is
    // the panel's less the bar's margins, so that the height is never short.
    QLabel* panel = StatusBar1->panel(0);
    // With a frame width of 1 the room is 477 - 2 - 12 = 463; a two-line note needing 34 gives a
    // bar of 40 and a window height of 436.
    const int room = FormWidth - 2 * StatusBar1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 12;
    const int height = std::max(StatusBarHeight, panel->heightForWidth(room) + 6);
    // An unchanged height leaves the window as it is, so most notes cause no resize.
    if (height == StatusBar1->height())
        return;
    setFixedSize(FormWidth, StatusBarTop + height);
    StatusBar1->setGeometry(0, StatusBarTop, FormWidth, height);
}

void TComAreaFilterFrm::conditionsChanged()
{
    showCount();
    // 删除 takes the selected rows, and with whole rows selected the current row is one of them: a grid with
    // conditions always has one.
    const int count = conditionCount();
    const int row = ESG_1->currentRow();
    // With 3 conditions, a current row of 5 left after a deletion moves to 3, and a current row of
    // 0 moves to 1.
    if (count > 0 && (row < 1 || row > count))
        ESG_1->setCurrentRow(row < 1 ? 1 : count);
}

void TComAreaFilterFrm::ck_canerrorClick()
{
    const bool on = ck_canerror->isChecked();
    ed_minCanError->setEnabled(on);
    ED_MaxCanerror->setEnabled(on);
    // The arrow between the two bounds greys out with them.
    LB_Canerror->setEnabled(on);
}

void TComAreaFilterFrm::Btn_addClick()
{
    // Commands that change the grid do nothing during a run, besides the widgets being disabled by
    // setRunning.
    if (m_running)
        return;
    DialogService& dialogs = m_host.dialogs();
    if (ED_ComArea->text().trimmed().isEmpty()) {
        dialogs.message(this, ErrorCaption, QStringLiteral("号码列表为空！"), DialogService::Icon::Error);
        ED_ComArea->setFocus();
        return;
    }
    if (ED_Count->text().trimmed().isEmpty()) {
        dialogs.message(this, ErrorCaption, QStringLiteral("个数列表为空！"), DialogService::Icon::Error);
        ED_Count->setFocus();
        return;
    }
    // The first condition fills the blank row 1; after that each one adds a row at the end: with 2
    // conditions (3 rows) the new one goes into row 3 and the grid gets 4 rows.
    int row = 1;
    if (conditionCount() > 0) {
        row = ESG_1->rowCount();
        ESG_1->setRowCount(row + 1);
    }
    ESG_1->setCells(0, row, QString::number(row));
    ESG_1->setCells(1, row, batchConditionText(ED_ComArea->text()));
    ESG_1->setCells(2, row, batchConditionText(ED_Count->text()));
    // The rate stays "?" until a check writes column 3.
    ESG_1->setCells(3, row, QStringLiteral("?"));
    conditionsChanged();
}

void TComAreaFilterFrm::Btn_deleteClick()
{
    if (m_running)
        return;
    // The note goes to the host's status line, and processEvents lets it show before the work
    // starts.
    m_list.setStatusLine(QStringLiteral("正在删除..."));
    {
        WaitCursor wait;
        QApplication::processEvents();
        const GridRect selected = ESG_1->gridSelection();
        std::vector<BatchCondition> left;
        const std::vector<BatchCondition> all = conditions();
        for (int k = 1; k <= int(all.size()); ++k) {
            // A row stays when nothing is selected or it lies outside the selection: with 5
            // conditions and rows 2 to 3 selected, rows 1, 4 and 5 stay and become rows 1 to 3.
            if (selected.isEmpty() || k < selected.top || k > selected.bottom)
                left.push_back(all[std::size_t(k - 1)]);
        }
        // setConditions is given no rate, so the kept rows' hit rates take its default and are not
        // carried over.
        setConditions(left);
    }
    m_list.setStatusLine(QString());
}

void TComAreaFilterFrm::Btn_ClearClick()
{
    if (m_running)
        return;
    // Any answer but Yes, including closing the box, leaves the conditions as they are.
    if (m_host.dialogs().message(this, AskCaption, QStringLiteral("确定清空当前所有条件吗？不可恢复！"),
                                 DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    setConditions({});
}

void TComAreaFilterFrm::Btn_saveClick()
{
    if (m_running)
        return;
    DialogService& dialogs = m_host.dialogs();
    if (conditionCount() == 0) {
        dialogs.message(this, NoticeCaption, QStringLiteral("条件列表为空，不能保存!"), DialogService::Icon::Warning);
        return;
    }
    // The conditions and tolerance values are taken once, and both the encoding check and the
    // write use this same copy.
    const BatchFilterFileData data{conditions(), ck_canerror->isChecked(), ed_minCanError->text(),
                                   ED_MaxCanerror->text()};
    // A broken character comes only from what the program read (a file with broken bytes). The save refuses the
    // whole file: the window keeps every condition, and a file named fresh has no earlier value to keep in the
    // text's place.
    if (const QString unencodable = batchFilterFileUnencodable(data); !unencodable.isEmpty()) {
        dialogs.message(this, TypedText::Caption, unencodable, DialogService::Icon::Warning);
        return;
    }
    const QString chosen =
        dialogs.saveFileName(this, QStringLiteral("保存批量号码组合过滤条件"), QString(), FileFilter);
    if (chosen.isEmpty())
        return;
    // batchFilterSaveName can turn the chosen name into another path; the overwrite question and
    // the write both use that path.
    const QString path = batchFilterSaveName(chosen);
    if (QFileInfo::exists(path) &&
        dialogs.message(this, RemindCaption, QStringLiteral("文件已经存在，继续保存文件将被完全覆盖，是否继续！"),
                        DialogService::Icon::Question, DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    m_list.setStatusLine(QStringLiteral("保存条件..."));
    bool written = false;
    QString refusal;
    {
        WaitCursor wait;
        QApplication::processEvents();
        // A failed write may leave a reason in refusal, which decides the icon shown below.
        written = writeBatchFilterFile(path, data, &refusal);
    }
    m_list.setStatusLine(QString());
    if (!written) {
        // No reason gives an error icon; a stated reason is shown as a warning.
        dialogs.message(this, FilterTexts::CaptionSorry, Tavrin::writeProblemText(path, refusal),
                        refusal.isEmpty() ? DialogService::Icon::Error : DialogService::Icon::Warning);
        return;
    }
    dialogs.message(this, DoneCaption, QStringLiteral("条件已经保存!"), DialogService::Icon::Information);
}

void TComAreaFilterFrm::Btn_loadClick()
{
    if (m_running)
        return;
    DialogService& dialogs = m_host.dialogs();
    const QString path =
        dialogs.openFileName(this, QStringLiteral("载入批量号码组合过滤条件"), QString(), FileFilter);
    if (path.isEmpty())
        return;
    // Read before the grid is emptied: a file that cannot be read leaves the conditions as they are.
    std::optional<ProfileLookup::LongValue> longValue;
    QString refusal;
    QStringList unusable;
    std::optional<TextDamage> damage;
    // The reader fills the outputs it was given; nothing in the window has changed yet.
    const std::optional<BatchFilterFileData> data =
        readBatchFilterFile(path, &longValue, &refusal, &unusable, &damage);
    // Damaged text is reported first, then a value too long to read, then any other reason; each
    // one returns with the grid untouched.
    if (damage) {
        dialogs.message(this, FilterTexts::CaptionSorry, textDamageRefusal(path, *damage), DialogService::Icon::Warning);
        return;
    }
    if (longValue) {
        dialogs.message(this, FilterTexts::CaptionSorry, ProfileLookup::longValueMessage(path, *longValue),
                        DialogService::Icon::Warning);
        return;
    }
    if (!data) {
        dialogs.message(this, FilterTexts::CaptionSorry, refusal, DialogService::Icon::Error);
        return;
    }
    // The grid is emptied before the busy cursor and status line appear; setConditions then fills
    // it again from the file.
    setConditions({});
    m_list.setStatusLine(QStringLiteral("载入条件..."));
    {
        WaitCursor wait;
        QApplication::processEvents();
        setConditions(data->conditions);
        // Checking the box sends toggled, which enables or disables the tolerance boxes to match.
        ck_canerror->setChecked(data->toleranceOn);
        // A bound past its box's limit is named below, and the box keeps what it holds.
        if (data->toleranceOn && !data->toleranceMinPastLimit)
            ed_minCanError->setText(data->toleranceMin);
        if (data->toleranceOn && !data->toleranceMaxPastLimit)
            ED_MaxCanerror->setText(data->toleranceMax);
    }
    m_list.setStatusLine(QString());
    // Lists an earlier version wrote on several lines are named where the window's notices stand, after the count.
    if (!data->joined.isEmpty())
        showNotice(CountText + QString::number(conditionCount()) + u' ' +
                   ConditionTexts::ReadWhole.arg(data->joined.join(u'、')));
    dialogs.message(this, DoneCaption, QStringLiteral("条件成功载入!"), DialogService::Icon::Information);
    // The values it could not use, each with its field and what it takes, and the lines it passed over.
    if (const QString warning = loadWarningText(unusable, data->passedOver); !warning.isEmpty())
        dialogs.message(this, FilterTexts::CaptionHint, warning, DialogService::Icon::Warning);
}

BatchRunSettings TComAreaFilterFrm::runSettings() const
{
    // A copy of the grid and tolerance boxes taken before a run, so the run does not read the
    // widgets while it works.
    return {conditions(), ck_canerror->isChecked(), ed_minCanError->text(), ED_MaxCanerror->text()};
}

bool TComAreaFilterFrm::refusedTolerance(const BatchRunSettings& settings, bool checkRun)
{
    // The filter asks with checkRun false and the check with true; a refusal is shown as a hint
    // and the caller returns without running.
    const QString refusal = batchToleranceRefusal(settings, checkRun);
    if (refusal.isEmpty())
        return false;
    m_host.dialogs().message(this, FilterTexts::CaptionHint, refusal, DialogService::Icon::Warning);
    return true;
}

void TComAreaFilterFrm::setRunning(bool running)
{
    m_running = running;
    // While the workers read, nothing of the window takes input; the window itself stays open.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != StatusBar1)
            w->setEnabled(!running);
    }
    if (!running)
        ck_canerrorClick();
}

void TComAreaFilterFrm::Btn_filterClick()
{
    // Without conditions the button does nothing.
    if (m_running || conditionCount() == 0)
        return;
    // With no bets there is nothing to filter; the host updates its controls for an empty list and
    // no run starts.
    if (m_list.betList().isEmpty()) {
        m_list.listEmptiedControls();
        return;
    }
    const BatchRunSettings settings = runSettings();
    if (refusedTolerance(settings, false))
        return;
    // The window is locked before the wait below, so no command can start while earlier removed
    // bets are still being written.
    setRunning(true);
    BatchFilterOutcome outcome;
    {
        WaitCursor wait;
        // The last run's removed bets may still be going to the file this run writes.
        if (m_killed->busy()) {
            showStatus(FilterTexts::Filtering);
            // The wait keeps handling events, so the window and its status line keep updating.
            m_killed->wait([this] { processEvents(); });
        }
        outcome = runBatchFilter(m_list.betList(), settings, *this, {timeLimit, workerMade});
    }
    // The kept bets replace the list first; the undo point, when the outcome asks for one, keeps
    // the removed bets.
    m_list.setBetList(outcome.keptBets);
    if (outcome.listEmptied())
        m_list.listEmptiedControls();
    if (outcome.wantsUndoPoint())
        m_list.PushUndoPoint(outcome.removed);
    m_list.setStatusLine(outcome.doneText());
    // The removed bets go to their file in the background once the run ends; the next run and a
    // close both wait for this to finish.
    m_killed->start(m_host.state().AppDir, outcome.removed);
    setRunning(false);
    // A close asked for during the run happens now; if the writer is still busy, closeEvent puts
    // it off again until killedBetsWritten.
    if (m_closeWanted)
        close();
}

void TComAreaFilterFrm::killedBetsWritten(const QString& failure)
{
    if (!failure.isEmpty())
        m_host.dialogs().message(this, FilterTexts::CaptionSorry, failure, DialogService::Icon::Warning);
    // A close put off until the write finished happens now, unless a run has started since then;
    // that run closes the window when it ends.
    if (m_closeWanted && !m_running)
        close();
}

void TComAreaFilterFrm::BitBtn1Click()
{
    if (m_running || conditionCount() == 0)
        return;
    const BatchRunSettings settings = runSettings();
    if (refusedTolerance(settings, true))
        return;
    // With no history snapshot the check gets an empty list of draws.
    const auto history = m_host.state().historySnapshot();
    const std::vector<Bet> draws = history ? drawsAsBets(*history) : std::vector<Bet>();
    setRunning(true);
    BatchCheckOutcome outcome;
    {
        WaitCursor wait;
        outcome = runBatchCheck(draws, settings, *this, {timeLimit, workerMade});
    }
    // Rates go only to rows that both lists have: 4 rates and 3 conditions fill rows 1 to 3.
    for (int k = 1; k <= int(outcome.hitRates.size()) && k <= conditionCount(); ++k)
        ESG_1->setCells(3, k, outcome.hitRates[std::size_t(k - 1)]);
    setRunning(false);
    m_host.dialogs().message(this, BatchTexts::CheckResultCaption, outcome.message(),
                             DialogService::Icon::Information);
    if (m_closeWanted)
        close();
}

void TComAreaFilterFrm::showStatus(const QString& text)
{
    m_list.setStatusLine(text);
}

void TComAreaFilterFrm::processEvents()
{
    QApplication::processEvents();
}

void TComAreaFilterFrm::showTimeOut(const QString& text)
{
    m_host.dialogs().message(this, FilterTexts::CaptionSorry, text, DialogService::Icon::Warning);
}

bool TComAreaFilterFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ED_ComArea)
            ED_ComAreaDblClick();
        else if (watched == ED_Count)
            ED_CountDblClick();
    }
    // The double click is passed on and not consumed, so the edit box still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

void TComAreaFilterFrm::openPickList(int col, int row, const QString& text, bool numbers, const QString& caption)
{
    // The pick list opens without blocking the window and answers through its written signal; only
    // mode 0 answers come back here.
    auto* picker = new TComAreaFilterEditFrm(this);
    picker->EditMode = 0;
    picker->TargetCol = col;
    picker->TargetRow = row;
    picker->setPanelCaption(caption);
    const int from = numbers ? 1 : 0;
    // Numbers are offered from 1 to 33 and counts from 0 to 6; ticks mark what the text holds now.
    const int to = numbers ? 33 : 6;
    picker->setItems(numberItems(from, to), pickListTicks(text, from, to));
    // The column, row and text at opening are captured, so pickListWritten can tell whether the
    // target has changed since.
    connect(picker, &TComAreaFilterEditFrm::written, this, [this, col, row, text](int mode, const QString& list) {
        if (mode == 0)
            pickListWritten(col, row, text, list);
    });
    picker->show();
}

void TComAreaFilterFrm::pickListWritten(int col, int row, const QString& opened, const QString& list)
{
    // The grid may have changed while the list was open: a cell gets the list only while its row still
    // holds what the list was opened with, and nothing changes during a run.
    if (m_running)
        return;
    // Column 0 is never a condition cell, so (0, 0) stands for the number box and (0, 1) for the
    // count box.
    if (col == 0 && row == 0) {
        ED_ComArea->setText(list);
    } else if (col == 0 && row == 1) {
        ED_Count->setText(list);
    } else if (row >= 1 && row <= conditionCount() && ESG_1->cells(col, row) == opened) {
        ESG_1->setCells(col, row, list);
    }
}

void TComAreaFilterFrm::SpeedButton2Click()
{
    openPickList(0, 0, ED_ComArea->text(), true, QStringLiteral("正在编辑欲新增条件的号码部分，关闭即写回数据。"));
}

void TComAreaFilterFrm::ED_ComAreaDblClick()
{
    SpeedButton2Click();
}

void TComAreaFilterFrm::SpeedButton1Click()
{
    openPickList(0, 1, ED_Count->text(), false,
                 QStringLiteral("正在编辑欲新增条件的开出号码个数，关闭即写回数据。"));
}

void TComAreaFilterFrm::ED_CountDblClick()
{
    SpeedButton1Click();
}

void TComAreaFilterFrm::ESG_1DblClick()
{
    const int col = ESG_1->currentCol();
    const int row = ESG_1->currentRow();
    // Only the number and count columns of data rows open a pick list.
    if ((col != 1 && col != 2) || row < 1 || row >= ESG_1->rowCount())
        return;
    const QString text = ESG_1->cells(col, row);
    // An empty cell, the blank row 1 of an empty grid, opens nothing.
    if (text.isEmpty())
        return;
    const QString part = col == 1 ? QStringLiteral("号码部分") : QStringLiteral("个数部分");
    // Row 2, column 2 gives the caption 正在编辑第2个条件的个数部分，关闭即写回数据。
    openPickList(col, row, text, col == 1,
                 QStringLiteral("正在编辑第%1个条件的%2，关闭即写回数据。").arg(row).arg(part));
}

void TComAreaFilterFrm::BitBtn2Click()
{
    // The generator gets this window and the host, and stays open beside it.
    auto* generator = new TDivRandAreaEditFrm(*this, m_host, this);
    generator->show();
}

bool TComAreaFilterFrm::replaceConditions(const std::vector<BatchCondition>& conditions,
                                          const QString& toleranceMin, const QString& toleranceMax)
{
    // During a run nothing is replaced, and the false result tells the caller so.
    if (m_running)
        return false;
    setConditions({});
    // The new conditions get empty hit rates, since no check has run on them yet.
    setConditions(conditions, QString());
    // Checking the box enables the tolerance boxes before they receive their bounds.
    ck_canerror->setChecked(true);
    ed_minCanError->setText(toleranceMin);
    ED_MaxCanerror->setText(toleranceMax);
    return true;
}

namespace {

// Menu texts show "&" as typed, not as a shortcut mark.
QString shownAsTyped(QString caption)
{
    // "A&B" becomes "A&&B", which the menu shows as "A&B".
    return caption.replace(u'&', QStringLiteral("&&"));
}

} // namespace

void TComAreaFilterFrm::addPasteItems(QMenu* menu, const QList<PasteMenuItem>& items)
{
    for (const PasteMenuItem& item : items) {
        // An item of another operation becomes a submenu filled from its own items, so the menu's
        // depth follows the item tree.
        if (item.operation != QLatin1String("PasteMenuItemHint")) {
            QMenu* sub = menu->addMenu(shownAsTyped(item.caption));
            sub->setToolTipsVisible(true);
            addPasteItems(sub, item.items);
            continue;
        }
        QAction* action = menu->addAction(shownAsTyped(item.caption));
        action->setToolTip(item.hint);
        // The list is copied into the action's lambda, so the menu keeps working whatever becomes
        // of items.
        const QString list = item.list;
        connect(action, &QAction::triggered, this, [this, list] { PasteMenuItemHint(list); });
    }
}

void TComAreaFilterFrm::buildQuickInput()
{
    for (const QuickInputGroup& group : quickInputGroups())
        ComboBox1->addItem(group.caption);
    ComboBox1->setCurrentIndex(0);

    PM_1->setToolTipsVisible(true);
    const QList<PasteMenuItem> generated = ::BuildPasteMenus(m_host.state().schemes());
    const char* const names[4] = {"PM_ComArea", "PM_HLT", "PM_Area", "PM_Div"};
    const char* const captions[4] = {"自定义区间", "行列图(矩阵)", "自动分区", "除【N】余数"};
    for (int k = 0; k < 4; ++k) {
        QMenu* sub = PM_1->addMenu(QString::fromUtf8(captions[k]));
        sub->setObjectName(QString::fromLatin1(names[k]));
        sub->menuAction()->setObjectName(QString::fromLatin1(names[k]));
        sub->setToolTipsVisible(true);
        // The first four generated groups fill the four submenus, in the order of names and
        // captions.
        addPasteItems(sub, generated.at(k).items);
    }
    // Each fixed action gets an object name and is connected to a handler of the window that takes
    // no arguments.
    const auto add = [this](QMenu* menu, const char* name, const char* caption, void (TComAreaFilterFrm::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    PM_1->addSeparator();
    add(PM_1, "PM_hot", "粘贴热号", &TComAreaFilterFrm::PM_hotClick);
    add(PM_1, "PM_HC", "粘贴温号", &TComAreaFilterFrm::PM_HCClick);
    add(PM_1, "PM_Cool", "粘贴冷号", &TComAreaFilterFrm::PM_CoolClick);
    PM_1->addSeparator();
    add(PM_1, "PM_Lxbh", "粘贴左斜边号", &TComAreaFilterFrm::PM_LxbhClick);
    add(PM_1, "PM_Rxbh", "粘贴右斜边号", &TComAreaFilterFrm::PM_RxbhClick);
    add(PM_1, "PM_xbh", "粘贴斜边号", &TComAreaFilterFrm::PM_xbhClick);
    add(PM_1, "PM_gm", "粘贴孤码", &TComAreaFilterFrm::PM_gmClick);
    PM_1->addSeparator();
    add(PM_1, "N9", "粘贴高频号", &TComAreaFilterFrm::N9Click);
    add(PM_1, "N10", "粘贴中频号", &TComAreaFilterFrm::N10Click);
    add(PM_1, "N11", "粘贴低频号", &TComAreaFilterFrm::N11Click);
    PM_1->addSeparator();
    add(PM_1, "N13", "粘贴（剪贴板）", &TComAreaFilterFrm::N13Click);
    // The custom menu takes the place of the line edit's own context menu.
    ED_ComArea->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ED_ComArea, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_1->popup(ED_ComArea->mapToGlobal(at)); });

    pmPM_ComNo->setToolTipsVisible(true);
    QAction* title = pmPM_ComNo->addAction(QStringLiteral("个数"));
    title->setEnabled(false);
    title->setToolTip(QStringLiteral("选择开出个数的起始和结束"));
    pmPM_ComNo->addSeparator();
    // Each start from 0 to 5 gets a submenu of ends from start to 6: start 2 offers 2 to 6, and
    // choosing 4 calls N62Click(2, 4).
    for (int start = 0; start <= 5; ++start) {
        QMenu* sub = pmPM_ComNo->addMenu(QString::number(start));
        sub->menuAction()->setToolTip(QStringLiteral("快速输入号码个数：起始"));
        sub->setToolTipsVisible(true);
        for (int end = start; end <= 6; ++end) {
            QAction* action = sub->addAction(QString::number(end));
            action->setToolTip(QStringLiteral("快速输入号码个数：结束"));
            connect(action, &QAction::triggered, this, [this, start, end] { N62Click(start, end); });
        }
    }
    // 6 has only the range 6 to 6, so it gets a plain action instead of a submenu.
    QAction* six = pmPM_ComNo->addAction(QStringLiteral("6"));
    six->setToolTip(QStringLiteral("快速输入号码个数：6"));
    connect(six, &QAction::triggered, this, [this] { N62Click(6, 6); });
    pmPM_ComNo->addSeparator();
    add(pmPM_ComNo, "N2", "奇数个", &TComAreaFilterFrm::N2Click);
    add(pmPM_ComNo, "N3", "偶数个", &TComAreaFilterFrm::N3Click);
    add(pmPM_ComNo, "N4", "合数个", &TComAreaFilterFrm::N4Click);
    add(pmPM_ComNo, "N5", "质数个", &TComAreaFilterFrm::N5Click);
    ED_Count->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ED_Count, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmPM_ComNo->popup(ED_Count->mapToGlobal(at)); });
}

void TComAreaFilterFrm::ComboBox1Change(int index)
{
    const QList<QuickInputGroup>& groups = quickInputGroups();
    // An index outside the groups leaves the number box as it is.
    if (index >= 0 && index < groups.size())
        ED_ComArea->setText(groups[index].numbers);
}

void TComAreaFilterFrm::Btn_RushClick()
{
    // Only the two entry boxes are cleared; the grid's conditions stay.
    ED_ComArea->clear();
    ED_Count->clear();
}

void TComAreaFilterFrm::PasteMenuItemHint(const QString& list)
{
    ED_ComArea->setText(list);
}

void TComAreaFilterFrm::hotColdPaste(int hotColdClass)
{
    // The three texts from the host go to hotWarmColdList along with the class asked for; a
    // failure shows its error and leaves the box as it is.
    const DrawHistoryData& history = m_host.state().history();
    const std::array<QString, 3> values = m_host.hotColdTexts();
    const PasteListResult r = hotWarmColdList(history, values[0], values[1], values[2], hotColdClass);
    if (!r.ok) {
        m_host.dialogs().message(this, NoticeCaption, r.error, DialogService::Icon::Warning);
        return;
    }
    // With no draws the box is emptied, even when the list was built without error.
    ED_ComArea->setText(history.empty() ? QString() : r.list);
}

void TComAreaFilterFrm::PM_hotClick()
{
    hotColdPaste(2);
}

void TComAreaFilterFrm::PM_HCClick()
{
    hotColdPaste(0);
}

void TComAreaFilterFrm::PM_CoolClick()
{
    hotColdPaste(1);
}

void TComAreaFilterFrm::latestDrawPaste(QString (*list)(const std::array<int, 6>&))
{
    // Without a draw there is nothing to derive.
    const DrawHistoryData& history = m_host.state().history();
    // The function gets the six reds of the latest draw and returns the list put in the box.
    ED_ComArea->setText(history.empty() ? QString() : list(latestReds(history)));
}

void TComAreaFilterFrm::PM_LxbhClick()
{
    latestDrawPaste(leftNeighbours);
}

void TComAreaFilterFrm::PM_RxbhClick()
{
    latestDrawPaste(rightNeighbours);
}

void TComAreaFilterFrm::PM_xbhClick()
{
    latestDrawPaste(bothNeighbours);
}

void TComAreaFilterFrm::PM_gmClick()
{
    latestDrawPaste(isolatedNumbers);
}

void TComAreaFilterFrm::frequencyPaste(int third)
{
    const DrawHistoryData& history = m_host.state().history();
    // A failure shows the fixed frequency-window message, not r.error, and leaves the box as it
    // is.
    const PasteListResult r = frequencyList(history, m_host.frequencyWindowText(), third);
    if (!r.ok) {
        m_host.dialogs().message(this, NoticeCaption, BatchHelperTexts::FrequencyWindowBad,
                                 DialogService::Icon::Warning);
        return;
    }
    ED_ComArea->setText(history.empty() ? QString() : r.list);
}

void TComAreaFilterFrm::N9Click()
{
    frequencyPaste(0);
}

void TComAreaFilterFrm::N10Click()
{
    frequencyPaste(1);
}

void TComAreaFilterFrm::N11Click()
{
    frequencyPaste(2);
}

void TComAreaFilterFrm::N13Click()
{
    // The clipboard text goes through the box's guard by enterText, where the other pastes set the
    // text directly.
    TextEntryGuard::of(ED_ComArea)->enterText(QGuiApplication::clipboard()->text());
}

void TComAreaFilterFrm::N62Click(int start, int end)
{
    // countRange turns the two ends into the list the count box takes, for example start 2 and end
    // 4.
    ED_Count->setText(countRange(start, end));
}

void TComAreaFilterFrm::N2Click()
{
    // Fixed count lists, written joined by single blanks like the other count inputs.
    ED_Count->setText(QStringLiteral("1 3 5"));
}

void TComAreaFilterFrm::N3Click()
{
    ED_Count->setText(QStringLiteral("0 2 4 6"));
}

void TComAreaFilterFrm::N4Click()
{
    ED_Count->setText(QStringLiteral("0 1 4 6"));
}

void TComAreaFilterFrm::N5Click()
{
    ED_Count->setText(QStringLiteral("2 3 5"));
}
