/*
 * Shows a scheme's row-and-column matrix distribution in a page view, built from the draws between
 * two chosen periods or, once setBetList has run, from a list of bets. A side grid shows the same
 * matrix, and its clicked numbers can be mirrored to the main window's red picks. setSchemes and a
 * choice in the scheme box both go through takeScheme, which stores the scheme's counts and
 * Col/Row tables, rebuilds the side grid and then redraws the page through Btn_1Click. Btn_1Click
 * always rebuilds its filter from those stored fields and the window title, so they must be set
 * before it runs. The side grid's picks live in m_selected, indexed by number, and mirrorPicks
 * pushes them to the host's state.
 */
#include "schemes/ui/ShowHLT.h"

#include "core/ui/PanelStatusBar.h"
#include "platform/FieldLimits.h"
#include "schemes/matrix/matrixPage.h"
#include "schemes/ui/MatrixPageView.h"
#include "schemes/ui/SchemeHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor HeaderColour(227, 239, 251);
// Background of a numbered cell that is not picked; a picked cell is red with bold yellow text
// instead.
const QColor NumberColour(255, 206, 206);
// Side-grid cell size in pixels; initESGTable also uses the width to size the pick panel.
constexpr int CellWidth = 22;
constexpr int CellHeight = 20;
} // namespace

TShowHLTFrm::TShowHLTFrm(SchemeHost& host, QWidget* parent) : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("ShowHLTFrm"));
    setMinimumSize(349, 471);
    const auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    CB_1 = combo("CB_1");
    CB_2 = combo("CB_2");
    CB_Scheme = combo("CB_Scheme");
    CB_3 = combo("CB_3");
    // Ten per-row choices; Btn_1Click reads the index plus one, so index 0 means one matrix per
    // row.
    for (int n = 1; n <= 10; ++n)
        CB_3->addItem(QString::number(n));
    const QStringList& periods = host.state().periodTexts();
    CB_1->addItems(periods);
    CB_2->addItems(periods);
    const int count = int(periods.size());
    // The default range is the last six periods: with 20 periods the start index is 14 and the end
    // 19. With fewer than six the start is 0, and with none both boxes get -1, which Btn_1Click
    // treats as having no draws.
    CB_1->setCurrentIndex(count > 0 ? std::max(0, count - 6) : -1);
    CB_2->setCurrentIndex(count - 1);
    Btn_1 = new QPushButton(QStringLiteral("刷新"), this);
    Btn_1->setObjectName(QStringLiteral("Btn_1"));
    Btn_1->setToolTip(QStringLiteral("刷新：按设定显示行列图(矩阵)分布图表"));
    Btn_1->installEventFilter(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("自选"));
    SpeedButton1->setToolTip(QStringLiteral("打开一个可自由选择的空白行列图"));
    WebBrowSer_1 = new MatrixPageView(this);
    WebBrowSer_1->setObjectName(QStringLiteral("WebBrowSer_1"));
    PN_SelfClick = new QWidget(this);
    PN_SelfClick->setObjectName(QStringLiteral("PN_SelfClick"));
    CheckBox1 = new QCheckBox(QStringLiteral("同时在主界面选中号码"), PN_SelfClick);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    ExtStringGrid1 = new QTableWidget(PN_SelfClick);
    ExtStringGrid1->setObjectName(QStringLiteral("ExtStringGrid1"));
    ExtStringGrid1->horizontalHeader()->hide();
    ExtStringGrid1->verticalHeader()->hide();
    ExtStringGrid1->horizontalHeader()->setMinimumSectionSize(10);
    ExtStringGrid1->verticalHeader()->setMinimumSectionSize(10);
    ExtStringGrid1->horizontalHeader()->setDefaultSectionSize(CellWidth);
    ExtStringGrid1->verticalHeader()->setDefaultSectionSize(CellHeight);
    ExtStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExtStringGrid1->setTextElideMode(Qt::ElideNone);
    ExtStringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    ExtStringGrid1->setFocusPolicy(Qt::NoFocus);
    ExtStringGrid1->viewport()->setCursor(Qt::PointingHandCursor);
    auto* pane = new QVBoxLayout(PN_SelfClick);
    pane->setContentsMargins(4, 4, 4, 4);
    pane->addWidget(CheckBox1);
    pane->addWidget(ExtStringGrid1, 1);
    PN_SelfClick->hide();
    StatB_1 = new PanelStatusBar(this, 1);
    StatB_1->setObjectName(QStringLiteral("StatB_1"));

    auto* bar = new QHBoxLayout;
    const auto labelled = [this, bar](const QString& text, QWidget* w) {
        bar->addWidget(new QLabel(text, this));
        bar->addWidget(w);
    };
    labelled(QStringLiteral("起始"), CB_1);
    labelled(QStringLiteral("结束"), CB_2);
    labelled(QStringLiteral("方案"), CB_Scheme);
    labelled(QStringLiteral("列数"), CB_3);
    bar->addWidget(Btn_1);
    bar->addWidget(SpeedButton1);
    bar->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(WebBrowSer_1, 1);
    body->addWidget(PN_SelfClick);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addWidget(StatB_1);

    // activated fires only when the user picks an item, so the setCurrentIndex calls above and in
    // setSchemes do not trigger a redraw.
    connect(CB_1, &QComboBox::activated, this, &TShowHLTFrm::Btn_1Click);
    connect(CB_2, &QComboBox::activated, this, &TShowHLTFrm::Btn_1Click);
    connect(CB_3, &QComboBox::activated, this, &TShowHLTFrm::Btn_1Click);
    connect(CB_Scheme, &QComboBox::activated, this, &TShowHLTFrm::CB_SchemeChange);
    connect(Btn_1, &QPushButton::clicked, this, &TShowHLTFrm::Btn_1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TShowHLTFrm::SpeedButton1Click);
    connect(ExtStringGrid1, &QTableWidget::cellClicked, this, &TShowHLTFrm::ExtStringGrid1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TShowHLTFrm::CheckBox1Click);
}

void TShowHLTFrm::setSchemes(const std::vector<HLTFilter>& schemes, int position, const HLTFilter& scheme)
{
    // Entry 0 is skipped when filling the box, so box index i stands for m_schemes[i + 1] and a
    // 1-based position p becomes index p - 1; position 3 selects m_schemes[3] at box index 2.
    m_schemes = schemes;
    CB_Scheme->clear();
    for (size_t n = 1; n < m_schemes.size(); ++n)
        CB_Scheme->addItem(FieldLimits::shownName(m_schemes[n].Name));
    CB_Scheme->setCurrentIndex(position - 1);
    takeScheme(scheme);
}

void TShowHLTFrm::setBetList(std::vector<std::array<int, 6>> bets)
{
    m_bets = std::move(bets);
    // Nothing in this file clears the mode, so the period boxes stay disabled from here on.
    BetListMode = true;
    CB_1->setEnabled(false);
    CB_2->setEnabled(false);
    Btn_1Click();
}

void TShowHLTFrm::takeScheme(const HLTFilter& scheme)
{
    // The window title doubles as the scheme name that Btn_1Click puts into its filter and the
    // page.
    setWindowTitle(FieldLimits::shownName(scheme.Name.trimmed()));
    SchemeColCount = scheme.ColCount;
    SchemeRowCount = scheme.RowCount;
    SchemeCol = scheme.Col;
    SchemeRow = scheme.Row;
    initESGTable();
    Btn_1Click();
}

void TShowHLTFrm::CB_SchemeChange(int index)
{
    // Box index 0 maps to m_schemes[1]; the bounds check covers a cleared box (-1) and a box
    // longer than the stored list.
    const size_t position = size_t(index) + 1;
    if (index < 0 || position >= m_schemes.size())
        return;
    takeScheme(m_schemes[position]);
}

void TShowHLTFrm::Btn_1Click()
{
    HLTFilter scheme;
    scheme.Name = windowTitle();
    scheme.ColCount = SchemeColCount;
    scheme.RowCount = SchemeRowCount;
    scheme.Col = SchemeCol;
    scheme.Row = SchemeRow;
    const int perRow = CB_3->currentIndex() + 1;
    if (BetListMode) {
        StatB_1->setPanelText(0, QStringLiteral("正在读取投注内容……"));
        WebBrowSer_1->setPage(MatrixDistributionPage::forBets(scheme, windowTitle(), m_bets, perRow));
    } else {
        StatB_1->setPanelText(0, QStringLiteral("正在读取开奖号码……"));
        const auto history = m_host.state().historySnapshot();
        // No draw selected (an empty history): an empty page.
        const int first = CB_1->currentIndex();
        const int last = CB_2->currentIndex();
        const std::vector<DrawRecord> none;
        // An unset period box or an absent history swaps in the empty vector, so a page is still
        // built.
        const bool any = first >= 0 && last >= 0 && history != nullptr;
        WebBrowSer_1->setPage(MatrixDistributionPage::forDraws(scheme, windowTitle(), any ? history->DrawHistory : none,
                                                               first, last, perRow));
    }
    StatB_1->setPanelText(0, QStringLiteral("完成！"));
}

void TShowHLTFrm::SpeedButton1Click()
{
    PN_SelfClick->setVisible(!PN_SelfClick->isVisible());
}

bool TShowHLTFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Btn_1 && event->type() == QEvent::Enter)
        StatB_1->setPanelText(0, Btn_1->toolTip());
    else if (watched == Btn_1 && event->type() == QEvent::Leave)
        StatB_1->setPanelText(0, QString());
    // The event is passed on rather than consumed, so the button keeps its own hover handling.
    return QWidget::eventFilter(watched, event);
}

void TShowHLTFrm::initESGTable()
{
    // Sizes are clamped to 0..33. A 6-column, 5-row scheme gives 6 table rows and 7 columns,
    // counting the header row and column, and a panel 22 * 7 + 30 = 184 pixels wide.
    const int c = std::clamp(SchemeColCount, 0, 33);
    const int r = std::clamp(SchemeRowCount, 0, 33);
    ExtStringGrid1->clear();
    ExtStringGrid1->setRowCount(r + 1);
    ExtStringGrid1->setColumnCount(c + 1);
    PN_SelfClick->setFixedWidth(CellWidth * (c + 1) + 30);
    const auto header = [this](int row, int col, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(HeaderColour);
        ExtStringGrid1->setItem(row, col, item);
    };
    header(0, 0, QStringLiteral("R\\C"));
    for (int col = 1; col <= c; ++col)
        header(0, col, QString::number(col));
    for (int row = 1; row <= r; ++row) {
        header(row, 0, QString::number(row));
        for (int col = 1; col <= c; ++col) {
            auto* item = new QTableWidgetItem;
            // Cells start inert; only those the seed table fills are enabled below, and an empty
            // cell carries no number data, which ExtStringGrid1Click rejects.
            item->setFlags(Qt::NoItemFlags);
            ExtStringGrid1->setItem(row, col, item);
        }
    }
    // Clearing first drops picks of numbers that the new scheme no longer places.
    m_selected.fill(false);
    HLTFilter scheme;
    scheme.ColCount = c;
    scheme.RowCount = r;
    scheme.Col = SchemeCol;
    scheme.Row = SchemeRow;
    // The same cells the page shows: a number outside the grid or under another one has none.
    const MatrixSeed seed = CteateSeedTable(scheme);
    for (int row = 1; row <= r; ++row) {
        for (int col = 1; col <= c; ++col) {
            const int n = seed.cell(col, row);
            if (n == 0)
                continue;
            QTableWidgetItem* item = ExtStringGrid1->item(row, col);
            item->setText(QString::number(n));
            item->setData(Qt::UserRole, n);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled);
            // A cell starts picked only when mirroring is on and the main window already has that
            // red picked, so both views begin in step.
            m_selected[size_t(n)] = CheckBox1->isChecked() && m_host.state().isRedPicked(n);
            item->setBackground(m_selected[size_t(n)] ? QColor(Qt::red) : NumberColour);
            item->setForeground(m_selected[size_t(n)] ? QColor(Qt::yellow) : QColor(Qt::black));
            QFont font = ExtStringGrid1->font();
            font.setBold(m_selected[size_t(n)]);
            item->setFont(font);
        }
    }
}

bool TShowHLTFrm::isSelected(int number) const
{
    // The range check keeps any number outside 1..33 from indexing the 34-entry array.
    return number >= 1 && number <= 33 && m_selected[size_t(number)];
}

void TShowHLTFrm::ExtStringGrid1Click(int row, int col)
{
    QTableWidgetItem* item = ExtStringGrid1->item(row, col);
    if (row < 1 || col < 1 || item == nullptr)
        return;
    // An empty body cell has no UserRole data, so toInt gives 0 and the range check drops the
    // click.
    const int n = item->data(Qt::UserRole).toInt();
    if (n < 1 || n > 33)
        return;
    m_selected[size_t(n)] = !m_selected[size_t(n)];
    item->setBackground(m_selected[size_t(n)] ? QColor(Qt::red) : NumberColour);
    item->setForeground(m_selected[size_t(n)] ? QColor(Qt::yellow) : QColor(Qt::black));
    QFont font = ExtStringGrid1->font();
    font.setBold(m_selected[size_t(n)]);
    item->setFont(font);
    // With mirroring off, the toggle stays local until CheckBox1 is checked again.
    if (CheckBox1->isChecked())
        mirrorPicks();
}

void TShowHLTFrm::mirrorPicks()
{
    MainState& state = m_host.state();
    // Every number from 1 to 33 is written, not just the toggled one, so unchecking CheckBox1
    // clears all 33 red picks in the main window and checking it pushes the whole local selection.
    for (int n = 1; n <= 33; ++n)
        state.setRedPicked(n, CheckBox1->isChecked() && isSelected(n));
}

void TShowHLTFrm::CheckBox1Click()
{
    mirrorPicks();
}
