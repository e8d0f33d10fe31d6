/*
 * Runs a background streak analysis of number groups, read one per line from a text file, against
 * the draw history, and lists the groups that streakRowListed accepts in an eleven-column grid.
 * BitBtn1Click builds a StreakAnalysisRun from a history snapshot and the chosen content,
 * condition and N, then hands it to StreakRunner. A 100 ms timer reports progress until the
 * runner's finished signal reaches runFinished, which fills the grid and drops the run. While
 * running() holds, the start and export buttons are disabled, mark edits and sorts are refused,
 * and an application-wide wait cursor stays set, which runFinished, closeEvent and the destructor
 * restore. Column 0 holds each row's 1/0 export mark, and BitBtn2Click writes the rows that
 * streakExportLines turns into batch-filter lines.
 */
#include "schemes/ui/autoAnalysis.h"

#include "core/Constants.h"
#include "core/numberList.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "core/writeProblem.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/ui/SchemeHost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column 0 is the export mark and column 1 the group text; row 0 is the title row above the data
// rows.
constexpr int Columns = 11;
constexpr int GroupCol = 1;
// The room the window's fixed width leaves the number groups beside the other columns: a longer group is cut
// there and shows whole as its tooltip, so that the figures after it stay in view.
constexpr int GroupMostWidth = 160;
const QString ExportFilter = QStringLiteral("批量过滤条件(.txt)|*.TXT");
const QString GroupFilter = QStringLiteral("号码组合(.txt)|*.TXT");

// An override cursor for the length of a scope.
struct WaitCursor
{
    // The destructor restores the cursor, so a scope left by any path drops it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TautoAnalysisFrm::TautoAnalysisFrm(SchemeHost& host, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_host(host)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("autoAnalysisFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StreakTexts::Caption);

    auto* sourceLabel = new QLabel(QStringLiteral("分析源"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("选择文件..."));
    auto* note = new QLabel(QStringLiteral("每行视为一个号码组合，自动读取1..33间的数字"), this);
    note->setEnabled(false);

    // Four content choices in one column; the run receives the chosen index.
    RadioGroup2 = new RadioGroup(QStringLiteral("分析内容"),
                                 {QStringLiteral("历史出号"), QStringLiteral("单个走势"), QStringLiteral("两期走势"),
                                  QStringLiteral("三期走势")},
                                 1, this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setItemIndex(0);
    RadioGroup1 = new RadioGroup(
        QStringLiteral("分析参数"),
        {QStringLiteral("连续有出号"), QStringLiteral("连续未出号"), QStringLiteral("连续至少开出N个"),
         QStringLiteral("连续最多开出N个"), QStringLiteral("连续开出N个"), QStringLiteral("连续开出奇数个"),
         QStringLiteral("连续开出偶数个"), QStringLiteral("连续开出质数个"), QStringLiteral("连续开出合数个")},
        3, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setItemIndex(0);
    auto* nLabel = new QLabel(QStringLiteral("上面分析参数中的“N”是指"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // N runs from 0 to 6, so the box index the run receives equals N.
    for (int n = 0; n <= 6; ++n)
        ComboBox1->addItem(QString::number(n));
    BitBtn1 = new QPushButton(QStringLiteral("开始分析"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setMinimumHeight(40);

    auto* results = new QGroupBox(QStringLiteral("分析结果(达到或超过历史连续记录)"), this);
    ExtStringGrid1 = new ExtStringGrid(results);
    ExtStringGrid1->setObjectName(QStringLiteral("ExtStringGrid1"));
    buildGrid();
    auto* resultLayout = new QVBoxLayout(results);
    resultLayout->addWidget(ExtStringGrid1);

    auto* exportLabel = new QLabel(QStringLiteral("导出为批量过滤条件格式，每个组合开出号码个数"), this);
    Edit2 = new QLineEdit(QStringLiteral("0 1 2"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setFixedWidth(110);
    // The counts go into a batch filter file.
    TextEntryGuard::guard(Edit2, StreakTexts::CountsField, FieldLimits::countList(), m_host.dialogs(),
                          [this](const QString& note) { status(note); });
    BitBtn2 = new QPushButton(QStringLiteral("导出"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* top = new QHBoxLayout;
    top->addWidget(sourceLabel);
    top->addWidget(Edit1, 1);
    top->addWidget(SpeedButton1);
    auto* noteLine = new QHBoxLayout;
    // Indents the note so that it lines up under the path field.
    noteLine->addSpacing(sourceLabel->sizeHint().width() + top->spacing());
    noteLine->addWidget(note, 1);
    auto* nLine = new QHBoxLayout;
    nLine->addWidget(nLabel);
    nLine->addWidget(ComboBox1);
    nLine->addStretch(1);
    auto* parameters = new QVBoxLayout;
    parameters->addWidget(RadioGroup1);
    parameters->addLayout(nLine);
    auto* settings = new QHBoxLayout;
    settings->addWidget(RadioGroup2);
    settings->addLayout(parameters, 1);
    settings->addWidget(BitBtn1, 0, Qt::AlignTop);
    auto* exportLine = new QHBoxLayout;
    exportLine->addWidget(exportLabel);
    exportLine->addWidget(Edit2);
    // Quick presets for the export counts: the odd, even, prime and remaining counts within 0..6.
    const std::pair<const char*, const char*> quick[] = {
        {"奇", "1 3 5"}, {"偶", "0 2 4 6"}, {"质", "2 3 5"}, {"合", "0 1 4 6"}};
    for (const auto& [caption, counts] : quick) {
        auto* label = new ClickLabel(QString::fromUtf8(caption), this);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("color: blue;"));
        const QString text = QString::fromUtf8(counts);
        connect(label, &ClickLabel::clicked, this, [this, text] { Edit2->setText(text); });
        exportLine->addWidget(label);
    }
    exportLine->addStretch(1);
    exportLine->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(noteLine);
    layout->addLayout(settings);
    layout->addWidget(results, 1);
    layout->addLayout(exportLine);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each menu entry calls setMarks with a direction and the mark to set: "1" exports a row and
    // "0" leaves it out.
    const auto markItem = [this](const char* name, const char* caption, bool above, const char* mark) {
        QAction* action = PopupMenu1->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        const QString value = QString::fromLatin1(mark);
        connect(action, &QAction::triggered, this, [this, above, value] { setMarks(above, value); });
    };
    markItem("N1", "以上全导出", true, "1");
    markItem("N2", "以上全不导出", true, "0");
    markItem("N3", "以下全导出", false, "1");
    markItem("N4", "以下全不导出", false, "0");
    ExtStringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ExtStringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = ExtStringGrid1->indexAt(at);
        // The menu opens only over the mark column and not during a run.
        if (index.isValid() && index.column() == 0 && !running())
            PopupMenu1->popup(ExtStringGrid1->viewport()->mapToGlobal(at));
    });

    m_runner = new StreakRunner(this);
    m_progress = new QTimer(this);
    m_progress->setInterval(100);
    connect(m_progress, &QTimer::timeout, this, &TautoAnalysisFrm::showProgress);
    connect(m_runner, &StreakRunner::finished, this, &TautoAnalysisFrm::runFinished);
    connect(SpeedButton1, &QToolButton::clicked, this, &TautoAnalysisFrm::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TautoAnalysisFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TautoAnalysisFrm::BitBtn2Click);
    connect(RadioGroup1, &RadioGroup::itemIndexChanged, this, &TautoAnalysisFrm::RadioGroup1Click);
    connect(ExtStringGrid1, &ExtStringGrid::cellClicked, this, &TautoAnalysisFrm::ExtStringGrid1Click);
    // fixedCellClicked passes the column first; only a click on the title row sorts.
    connect(ExtStringGrid1, &ExtStringGrid::fixedCellClicked, this, [this](int col, int row) {
        if (row == 0)
            ExtStringGrid1TitleClick(col);
    });
    connect(ExtStringGrid1, &ExtStringGrid::cellDoubleClicked, this, &TautoAnalysisFrm::ExtStringGrid1DblClick);
    connect(ExtStringGrid1, &ExtStringGrid::keyDown, this, &TautoAnalysisFrm::ExtStringGrid1KeyDown);
    // Sets the N box's enabled state for the initial condition.
    RadioGroup1Click();
    // Minimise and close only: a fixed size keeps window managers from offering to maximise it.
    setFixedSize(760, 560);
}

TautoAnalysisFrm::~TautoAnalysisFrm()
{
    // The workers write into the run: they end before it goes.
    m_runner->cancel();
    // A run still in progress holds the wait cursor that BitBtn1Click set.
    if (running())
        QApplication::restoreOverrideCursor();
}

void TautoAnalysisFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is centred on its owner only on the first show, so a window the user has moved
    // stays put when shown again.
    if (!m_placed && parentWidget()) {
        m_placed = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TautoAnalysisFrm::closeEvent(QCloseEvent* event)
{
    if (running()) {
        m_progress->stop();
        m_runner->cancel();
        // Dropping the run makes a later finished signal stop at runFinished's null check, so a
        // cancelled run leaves the grid as it was.
        m_run.reset();
        QApplication::restoreOverrideCursor();
        setRunning(false);
        status(QString());
    }
    QWidget::closeEvent(event);
}

void TautoAnalysisFrm::buildGrid()
{
    ExtStringGrid1->setColCount(Columns);
    ExtStringGrid1->setRowCount(2);
    ExtStringGrid1->setFixedCols(0);
    ExtStringGrid1->setMultiLevelTitles(true);
    ExtStringGrid1->setRangeSelect(true);
    // Titles split by "|" form two-level headings, so columns 2 to 4 share one upper title, as do
    // 6-7 and 8-9.
    const char* const titles[Columns] = {"导出", "号码组合", "最长连续|历史", "最长连续|当前", "最长连续|超",
                                         "平均出号", "近11期|均值", "近11期|超", "近22期|均值", "近22期|超",
                                         "分析内容"};
    const int widths[Columns] = {36, 150, 50, 50, 40, 60, 50, 50, 50, 50, 90};
    for (int c = 0; c < Columns; ++c) {
        ExtStringGrid1->setTitle(c, QString::fromUtf8(titles[c]));
        ExtStringGrid1->setColumnWidth(c, widths[c]);
    }
    ExtStringGrid1->setColumnMostWidth(GroupCol, GroupMostWidth);
    ExtStringGrid1->setColumnColor(0, QColor(Qt::lightGray));
    ExtStringGrid1->setColumnAlignment(0, Qt::AlignCenter);
}

void TautoAnalysisFrm::clearGrid()
{
    // One blank data row stays, which foundCount reads as no results.
    ExtStringGrid1->setRowCount(2);
    for (int c = 0; c < Columns; ++c)
        ExtStringGrid1->setCells(c, 1, QString());
}

int TautoAnalysisFrm::busyWorkers() const
{
    return m_run ? m_run->busyCount() : 0;
}

int TautoAnalysisFrm::foundCount() const
{
    // cells takes the column, then the row. The grid always keeps at least one data row, so a
    // blank group cell in row 1 means an empty result; otherwise every row below the title is a
    // result.
    return ExtStringGrid1->cells(1, 1).isEmpty() ? 0 : ExtStringGrid1->rowCount() - 1;
}

void TautoAnalysisFrm::status(const QString& text)
{
    m_host.setStatusText(text);
}

void TautoAnalysisFrm::SpeedButton1Click()
{
    const QString path =
        m_host.dialogs().openFileName(this, QStringLiteral("选择号码组合文件"), m_host.state().AppDir, GroupFilter);
    if (!path.isEmpty())
        Edit1->setText(path);
}

void TautoAnalysisFrm::RadioGroup1Click()
{
    const int condition = RadioGroup1->itemIndex();
    // Only conditions 2 to 4, the three that use N, enable the N box.
    ComboBox1->setEnabled(condition >= 2 && condition <= 4);
}

void TautoAnalysisFrm::setRunning(bool on)
{
    BitBtn1->setEnabled(!on);
    BitBtn2->setEnabled(!on);
}

void TautoAnalysisFrm::BitBtn1Click()
{
    if (running())
        return;
    DialogService& dialogs = m_host.dialogs();
    const QString path = Edit1->text();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        dialogs.message(this, StreakTexts::NoticeCaption, StreakTexts::NoFile, DialogService::Icon::Warning);
        return;
    }
    QFile file(path);
    QString refusal;
    std::optional<std::vector<myNoStru>> groups;
    std::optional<TextDamage> damage;
    // On an open failure, openForReading fills the refusal and groups stays empty, so the one
    // message below covers both failures.
    if (FileReading::openForReading(file, &refusal)) {
        groups = readNumberGroups(file, &damage);
        if (!groups)
            refusal = damage ? textDamageRefusal(path, *damage) : FileReading::refusal(file);
    }
    // A file without a group would run nothing and empty the grid of the last run.
    if (groups && groups->empty())
        refusal = StreakTexts::NoGroupsRead + QDir::toNativeSeparators(path);
    if (!groups || groups->empty()) {
        dialogs.message(this, StreakTexts::NoticeCaption, refusal, DialogService::Icon::Warning);
        return;
    }
    // Without a history the run gets empty draws rather than being refused.
    const auto history = m_host.state().historySnapshot();
    const StreakDraws draws = history ? StreakDraws::fromHistory(*history) : StreakDraws();
    // Counted before the groups are moved into the run.
    const int count = int(groups->size());
    m_run = std::make_unique<StreakAnalysisRun>(draws, std::move(*groups), RadioGroup2->itemIndex(),
                                                RadioGroup1->itemIndex(), ComboBox1->currentIndex());
    status(QStringLiteral("共读取有效组合：%1  开始分析...").arg(count));
    // The cursor stays set until runFinished or closeEvent restores it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setRunning(true);
    // The runner works on the run in place, so m_run is kept until runFinished takes it or
    // closeEvent drops it.
    m_runner->start(*m_run);
    m_progress->start();
}

void TautoAnalysisFrm::showProgress()
{
    if (!m_run)
        return;
    const int count = m_run->groupCount();
    const int started = m_run->startedCount();
    // With more groups than workers, progress first shows how many have started (50 groups with 20
    // started reads 20 of 50) and then how many workers are still busy; with fewer groups, only
    // the busy count shows.
    if (count > MaxStreakWorkers && started < count)
        status(QStringLiteral("有效组合：%1  即将分析：%2...").arg(count).arg(started));
    else if (count > MaxStreakWorkers)
        status(QStringLiteral("仍有%1个线程未结束！").arg(m_run->busyCount()));
    else
        status(QStringLiteral("等待%1个线程未结束！").arg(m_run->busyCount()));
}

void TautoAnalysisFrm::runFinished()
{
    // A run cancelled by closeEvent is already gone, so a late finished signal does nothing.
    if (!m_run)
        return;
    m_progress->stop();
    status(QStringLiteral("整理最后结果..."));
    // Taking the run clears m_run at once. The pointers in listed point into run->Groups and stay
    // valid until run goes out of scope at the end.
    std::unique_ptr<StreakAnalysisRun> run = std::move(m_run);
    std::vector<const myNoStru*> listed;
    for (const myNoStru& group : run->Groups) {
        if (streakRowListed(group))
            listed.push_back(&group);
    }
    clearGrid();
    ExtStringGrid1->beginUpdate();
    // At least one data row: 0 listed groups give a 2-row grid with a blank row 1, and 3 listed
    // groups give a 4-row grid.
    ExtStringGrid1->setRowCount(int(std::max<std::size_t>(listed.size(), 1)) + 1);
    for (int k = 0; k < int(listed.size()); ++k) {
        const QStringList cells = streakRowTexts(*listed[std::size_t(k)]);
        for (int c = 0; c < Columns; ++c)
            ExtStringGrid1->setCells(c, k + 1, cells[c]);
    }
    ExtStringGrid1->endUpdate();
    status(QStringLiteral("找到组合数：%1").arg(listed.size()));
    QApplication::restoreOverrideCursor();
    setRunning(false);
    emit analysisFinished();
}

void TautoAnalysisFrm::ExtStringGrid1Click(int col, int row)
{
    if (col != 0 || row < 1 || running())
        return;
    // Any text other than "1", a blank included, becomes "1".
    ExtStringGrid1->setCells(0, row, ExtStringGrid1->cells(0, row) == QLatin1String("1") ? QStringLiteral("0")
                                                                                          : QStringLiteral("1"));
}

void TautoAnalysisFrm::setMarks(bool above, const QString& mark)
{
    const int rows = ExtStringGrid1->rowCount() - 1;
    QStringList marks;
    QStringList groups;
    for (int r = 1; r <= rows; ++r) {
        marks << ExtStringGrid1->cells(0, r);
        groups << ExtStringGrid1->cells(1, r);
    }
    // setStreakMarks rewrites the marks in place from the current row up or down, and the grid is
    // then refreshed from the list, row r from entry r - 1.
    setStreakMarks(marks, groups, ExtStringGrid1->currentRow(), above, mark);
    for (int r = 1; r <= rows; ++r)
        ExtStringGrid1->setCells(0, r, marks[r - 1]);
}

void TautoAnalysisFrm::ExtStringGrid1TitleClick(int col)
{
    if (running())
        return;
    status(StreakTexts::Sorting);
    bool sorted = true;
    {
        // The wait cursor ends with this block, before any warning dialog opens.
        WaitCursor wait;
        // The empty grid has nothing to order (and gets no "0" in its one row).
        if (foundCount() > 0)
            sorted = ExtStringGrid1->sortRowsByNumber(col, SortAscending);
    }
    if (!sorted)
        m_host.dialogs().message(this, StreakTexts::SortCaption, StreakTexts::CannotSort,
                                 DialogService::Icon::Warning);
    status(StreakTexts::SortDone);
    // The direction flips on every title click, even when nothing was sorted or the sort failed.
    SortAscending = !SortAscending;
}

void TautoAnalysisFrm::ExtStringGrid1DblClick()
{
    // Selects a block starting at cell (1,1), the first result's group cell, for Ctrl+C to copy.
    ExtStringGrid1->setGridSelection({1, 1, Columns - 1, ExtStringGrid1->rowCount() - 1});
}

void TautoAnalysisFrm::ExtStringGrid1KeyDown(QKeyEvent* event)
{
    // Only plain Ctrl+C is handled; Ctrl+C with Shift or another modifier falls through.
    if ((event->key() != Qt::Key_C) || event->modifiers() != Qt::ControlModifier)
        return;
    event->accept();
    const GridRect block = ExtStringGrid1->gridSelection();
    QStringList lines;
    for (int r = block.top; r <= block.bottom; ++r) {
        QStringList cells;
        for (int c = block.left; c <= block.right; ++c) {
            // Hidden columns are left out; cells are tab-separated and rows joined with CRLF.
            if (ExtStringGrid1->columnVisible(c))
                cells << ExtStringGrid1->cells(c, r);
        }
        lines << cells.join(u'\t');
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

void TautoAnalysisFrm::BitBtn2Click()
{
    if (running())
        return;
    DialogService& dialogs = m_host.dialogs();
    // The checks run in order: results present, at least one count in 0..6, counts encodable, a
    // file chosen, overwrite confirmed, then at least one exported line.
    if (foundCount() == 0) {
        dialogs.message(this, StreakTexts::NoticeCaption, StreakTexts::NoContent, DialogService::Icon::Warning);
        return;
    }
    if (ParseNumberList(Edit2->text(), 0, 6).Count == 0) {
        dialogs.message(this, StreakTexts::NoticeCaption, StreakTexts::NoCounts, DialogService::Icon::Warning);
        Edit2->setFocus();
        return;
    }
    if (const QString unencodable = TypedText::saveRefusal(StreakTexts::CountsField, Edit2->text());
        !unencodable.isEmpty()) {
        dialogs.message(this, StreakTexts::NoticeCaption, unencodable, DialogService::Icon::Warning);
        Edit2->setFocus();
        return;
    }
    const QString chosen = dialogs.saveFileName(this, QStringLiteral("导出为指过滤条件"), QString(), ExportFilter);
    if (chosen.isEmpty())
        return;
    // streakExportName may adjust the chosen name, and the overwrite check and the write both use
    // the adjusted path.
    const QString path = streakExportName(chosen);
    if (QFileInfo::exists(path) &&
        dialogs.message(this, StreakTexts::NoticeCaption, StreakTexts::Overwrite, DialogService::Icon::Question,
                        DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    std::vector<std::pair<QString, QString>> rows;
    for (int r = 1; r < ExtStringGrid1->rowCount(); ++r)
        rows.emplace_back(ExtStringGrid1->cells(0, r), ExtStringGrid1->cells(1, r));
    // An empty list means no row produced a line, so nothing is written.
    const QStringList lines = streakExportLines(rows, Edit2->text());
    if (lines.isEmpty()) {
        dialogs.message(this, StreakTexts::NoticeCaption, StreakTexts::NoMarkedRow, DialogService::Icon::Warning);
        return;
    }
    // The batch window reads the file back: one its read would stop in is not written.
    if (QString refusal; !writeTextLines(path, lines, &refusal, StreakTexts::ExportShorten)) {
        const QString text = Tavrin::writeProblemText(path, refusal);
        status(text);
        dialogs.message(this, StreakTexts::NoticeCaption, text,
                        refusal.isEmpty() ? DialogService::Icon::Error : DialogService::Icon::Warning);
        return;
    }
    dialogs.message(this, StreakTexts::DoneCaption, StreakTexts::ExportDone, DialogService::Icon::Information);
}
