#include "schemes/ui/ComAreaFilter.h"

#include "betting/betTexts.h"
#include "betting/filterTexts.h"
#include "betting/ui/BetListHost.h"
#include "betting/ui/DigitKeyFilter.h"
#include "core/Constants.h"
#include "core/DrawHistory.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/ui/SchemeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString ErrorCaption = QStringLiteral("错误");
const QString NoticeCaption = QStringLiteral("提示");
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

TComAreaFilterFrm* TComAreaFilterFrm::ComAreaFilterFrm = nullptr;

TComAreaFilterFrm::TComAreaFilterFrm(SchemeHost& host, BetListHost& list, QWidget* parent)
    : QDialog(parent), m_host(host), m_list(list)
{
    setObjectName(QStringLiteral("ComAreaFilterFrm"));
    setWindowTitle(QStringLiteral("批量号码组合过滤"));
    setFixedSize(477, 418);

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
    ESG_1->setRowCount(2);
    ESG_1->setFixedCols(0);
    ESG_1->setCellsWidenColumns(false);
    const QString titles[4] = {QStringLiteral("序号"), QStringLiteral("号码组合"), QStringLiteral("开出个数"),
                               QStringLiteral("命中率")};
    const int widths[4] = {40, 238, 88, 50};
    for (int c = 0; c < 4; ++c) {
        ESG_1->setTitle(c, titles[c]);
        ESG_1->setColumnWidth(c, widths[c]);
    }
    ESG_1->setColumnColor(0, palette().color(QPalette::Button));
    ESG_1->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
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
    StatusBar1->setGeometry(0, 396, 477, 22);

    connect(Btn_add, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_addClick);
    connect(Btn_delete, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_deleteClick);
    connect(Btn_Clear, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_ClearClick);
    connect(Btn_save, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_saveClick);
    connect(Btn_load, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_loadClick);
    connect(Btn_filter, &QPushButton::clicked, this, &TComAreaFilterFrm::Btn_filterClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TComAreaFilterFrm::BitBtn1Click);
    connect(ck_canerror, &QCheckBox::toggled, this, &TComAreaFilterFrm::ck_canerrorClick);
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
    ck_canerrorClick();
    showCount();
}

void TComAreaFilterFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_placed && parentWidget()) {
        m_placed = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TComAreaFilterFrm::closeEvent(QCloseEvent* event)
{
    // The workers read the list and write their marks until the run ends: the window closes then.
    if (m_running) {
        m_closeWanted = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int TComAreaFilterFrm::conditionCount() const
{
    return ESG_1->cells(0, 1).isEmpty() ? 0 : ESG_1->rowCount() - 1;
}

std::vector<BatchCondition> TComAreaFilterFrm::conditions() const
{
    std::vector<BatchCondition> list;
    for (int r = 1; r <= conditionCount(); ++r)
        list.push_back({ESG_1->cells(1, r), ESG_1->cells(2, r)});
    return list;
}

void TComAreaFilterFrm::setConditions(const std::vector<BatchCondition>& conditions, const QString& hitRate)
{
    const int n = int(conditions.size());
    ESG_1->setRowCount(std::max(n, 1) + 1);
    for (int c = 0; c < 4; ++c)
        ESG_1->setCells(c, 1, QString());
    for (int k = 1; k <= n; ++k) {
        ESG_1->setCells(0, k, QString::number(k));
        ESG_1->setCells(1, k, conditions[std::size_t(k - 1)].numbers);
        ESG_1->setCells(2, k, conditions[std::size_t(k - 1)].counts);
        ESG_1->setCells(3, k, hitRate);
    }
    showCount();
}

void TComAreaFilterFrm::showCount()
{
    StatusBar1->setPanelText(0, CountText + QString::number(conditionCount()));
}

void TComAreaFilterFrm::ck_canerrorClick()
{
    const bool on = ck_canerror->isChecked();
    ed_minCanError->setEnabled(on);
    ED_MaxCanerror->setEnabled(on);
    LB_Canerror->setEnabled(on);
}

void TComAreaFilterFrm::Btn_addClick()
{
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
    int row = 1;
    if (conditionCount() > 0) {
        row = ESG_1->rowCount();
        ESG_1->setRowCount(row + 1);
    }
    ESG_1->setCells(0, row, QString::number(row));
    ESG_1->setCells(1, row, ED_ComArea->text().trimmed());
    ESG_1->setCells(2, row, ED_Count->text().trimmed());
    ESG_1->setCells(3, row, QStringLiteral("?"));
    showCount();
}

void TComAreaFilterFrm::Btn_deleteClick()
{
    if (m_running)
        return;
    m_list.setStatusLine(QStringLiteral("正在删除..."));
    {
        WaitCursor wait;
        QApplication::processEvents();
        const GridRect selected = ESG_1->gridSelection();
        std::vector<BatchCondition> left;
        const std::vector<BatchCondition> all = conditions();
        for (int k = 1; k <= int(all.size()); ++k) {
            if (selected.isEmpty() || k < selected.top || k > selected.bottom)
                left.push_back(all[std::size_t(k - 1)]);
        }
        setConditions(left);
    }
    m_list.setStatusLine(QString());
}

void TComAreaFilterFrm::Btn_ClearClick()
{
    if (m_running)
        return;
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
    const QString chosen =
        dialogs.saveFileName(this, QStringLiteral("保存批量号码组合过滤条件"), QString(), FileFilter);
    if (chosen.isEmpty())
        return;
    const QString path = batchFilterSaveName(chosen);
    if (QFileInfo::exists(path) &&
        dialogs.message(this, RemindCaption, QStringLiteral("文件已经存在，继续保存文件将被完全覆盖，是否继续！"),
                        DialogService::Icon::Question, DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    m_list.setStatusLine(QStringLiteral("保存条件..."));
    bool written = false;
    {
        WaitCursor wait;
        QApplication::processEvents();
        written = writeBatchFilterFile(
            path, {conditions(), ck_canerror->isChecked(), ed_minCanError->text(), ED_MaxCanerror->text()});
    }
    m_list.setStatusLine(QString());
    if (!written) {
        dialogs.message(this, FilterTexts::CaptionSorry, Tavrin::WriteFailedText + path, DialogService::Icon::Error);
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
    const std::optional<BatchFilterFileData> data = readBatchFilterFile(path);
    if (!data) {
        dialogs.message(this, FilterTexts::CaptionSorry, BetTexts::ReadFailed + path, DialogService::Icon::Error);
        return;
    }
    setConditions({});
    m_list.setStatusLine(QStringLiteral("载入条件..."));
    {
        WaitCursor wait;
        QApplication::processEvents();
        setConditions(data->conditions);
        ck_canerror->setChecked(data->toleranceOn);
        if (data->toleranceOn) {
            ed_minCanError->setText(data->toleranceMin);
            ED_MaxCanerror->setText(data->toleranceMax);
        }
    }
    m_list.setStatusLine(QString());
    dialogs.message(this, DoneCaption, QStringLiteral("条件成功载入!"), DialogService::Icon::Information);
}

BatchRunSettings TComAreaFilterFrm::runSettings() const
{
    return {conditions(), ck_canerror->isChecked(), ed_minCanError->text(), ED_MaxCanerror->text()};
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
    if (m_running || conditionCount() == 0)
        return;
    if (m_list.betList().isEmpty()) {
        m_list.listEmptiedControls();
        return;
    }
    const BatchRunSettings settings = runSettings();
    setRunning(true);
    BatchFilterOutcome outcome;
    {
        WaitCursor wait;
        outcome = runBatchFilter(m_list.betList(), settings, m_host.state().AppDir, *this, {timeLimit, workerMade});
    }
    m_list.setBetList(outcome.keptBets);
    if (outcome.listEmptied())
        m_list.listEmptiedControls();
    else if (outcome.wantsUndoPoint())
        m_list.PushUndoPoint(outcome.removed);
    m_list.setStatusLine(outcome.doneText());
    if (!outcome.killedWriteFailure.isEmpty())
        m_host.dialogs().message(this, FilterTexts::CaptionSorry, outcome.killedWriteFailure,
                                 DialogService::Icon::Warning);
    setRunning(false);
    if (m_closeWanted)
        close();
}

void TComAreaFilterFrm::BitBtn1Click()
{
    if (m_running || conditionCount() == 0)
        return;
    const BatchRunSettings settings = runSettings();
    const auto history = m_host.state().historySnapshot();
    const std::vector<Bet> draws = history ? drawsAsBets(*history) : std::vector<Bet>();
    setRunning(true);
    BatchCheckOutcome outcome;
    {
        WaitCursor wait;
        outcome = runBatchCheck(draws, settings, *this, {timeLimit, workerMade});
    }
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
