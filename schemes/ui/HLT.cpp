/*
 * A dialog for editing matrix schemes. Each scheme puts the numbers 1 to 33 into a table whose row
 * 0 and column 0 are headers. A number goes into a cell through the floating CB_Nos box, which
 * lists the numbers not yet placed. The scheme list is the host's live vector, and entry 0 is
 * never listed, so box item i-1 shows scheme i. Save and delete change that vector, write the file
 * and put the old vector back if the write fails. 使用 records the chosen scheme and hands it to the
 * host. Any attempted write makes done() write the file once more.
 */
#include "schemes/ui/HLT.h"

#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeFiles.h"
#include "schemes/schemeTexts.h"
#include "schemes/ui/SchemeHost.h"
#include "schemes/ui/ShowHLT.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace SchemeTexts;

namespace {

// Background of a cell that holds a number; setCell paints empty cells white.
const QColor PlacedColour(250, 204, 190);

// A reference to the host's own vector, so changes made here are what the main window holds unless
// they are rolled back.
std::vector<HLTFilter>& matrixSchemes(SchemeHost& host)
{
    return host.state().schemesForLoading().MatrixSchemes;
}

} // namespace

THLTFrm::THLTFrm(SchemeHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("HLTFrm"));
    setWindowTitle(MatrixCaption);
    setWindowFlag(Qt::Tool);
    setMinimumSize(369, 235);
    resize(420, 300);

    CB_HLTScheme = new QComboBox(this);
    CB_HLTScheme->setObjectName(QStringLiteral("CB_HLTScheme"));
    // Choosing an entry goes to CB_HLTSchemeChosen, which replaces the grid; plain text changes
    // are connected separately below.
    watchSchemeChoice(CB_HLTScheme, this, [this] { CB_HLTSchemeChosen(); });
    CB_HLTScheme->setInsertPolicy(QComboBox::NoInsert);
    CB_HLTScheme->setToolTip(QStringLiteral("区间方案名称最长为20个字符，即10个中文"));
    CB_HLTScheme->setMinimumWidth(120);
    // The status line exists once the window is made.
    TextEntryGuard::guard(CB_HLTScheme, SchemeTexts::MatrixNameField, FieldLimits::name(), m_host.dialogs(),
                          [this](const QString& note) { setStatus(note); });
    CB_RowCount = new QComboBox(this);
    CB_RowCount->setObjectName(QStringLiteral("CB_RowCount"));
    CB_ColCount = new QComboBox(this);
    CB_ColCount->setObjectName(QStringLiteral("CB_ColCount"));
    // Both count boxes list the same range; rows() and cols() read the chosen text back as an int.
    for (int n = MatrixLayout::MinLines; n <= MatrixLayout::MaxLines; ++n) {
        CB_RowCount->addItem(QString::number(n));
        CB_ColCount->addItem(QString::number(n));
    }
    // A starting size only; LoadSchemeList then sets the counts from a saved scheme or the default
    // one.
    CB_RowCount->setCurrentText(QStringLiteral("6"));
    CB_ColCount->setCurrentText(QStringLiteral("6"));
    // Each button keeps its hint in a property so eventFilter can show it in the status line while
    // the pointer is over the button.
    const auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setProperty("hint", hint);
        b->installEventFilter(this);
        return b;
    };
    Btn_Save = button("Btn_Save", QStringLiteral("保存"), QStringLiteral("把本方案保存走势供以后直接调用"));
    Btn_Used = button("Btn_Used", QStringLiteral("使用"), QStringLiteral("在主界面的“号码分析”中使用本方案进行分析"));
    Btn_Analysis = button("Btn_Analysis", QStringLiteral("分布"), QStringLiteral("查看此矩阵方案在历史开奖时的分布情况"));
    Btn_Delete = button("Btn_Delete", QStringLiteral("删除"), QStringLiteral("我再也不要使用这个方案了"));
    // Until a saved scheme is shown, only 保存 can be used.
    setButtons(false);

    ESG_1 = new QTableWidget(this);
    ESG_1->setObjectName(QStringLiteral("ESG_1"));
    ESG_1->horizontalHeader()->hide();
    ESG_1->verticalHeader()->hide();
    ESG_1->horizontalHeader()->setDefaultSectionSize(24);
    ESG_1->verticalHeader()->setDefaultSectionSize(20);
    ESG_1->horizontalHeader()->setMinimumSectionSize(10);
    ESG_1->verticalHeader()->setMinimumSectionSize(10);
    ESG_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ESG_1->setTextElideMode(Qt::ElideNone);
    ESG_1->setSelectionMode(QAbstractItemView::NoSelection);
    ESG_1->setMouseTracking(true);
    // Watching the viewport lets any mouse move over the grid hide the floating number box.
    ESG_1->viewport()->installEventFilter(this);
    // A child of the viewport, so the viewport coordinates that visualRect gives in ESG_1Click
    // place it over the cell.
    CB_Nos = new QComboBox(ESG_1->viewport());
    CB_Nos->setObjectName(QStringLiteral("CB_Nos"));
    CB_Nos->addItems(MatrixLayout::allChoices());
    CB_Nos->hide();
    stat_1 = new PanelStatusBar(this, 1);
    stat_1->setObjectName(QStringLiteral("stat_1"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("行列图方案"), this), 0, 0);
    top->addWidget(CB_HLTScheme, 0, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("行数"), this), 1, 0);
    top->addWidget(CB_RowCount, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("列数"), this), 1, 2);
    top->addWidget(CB_ColCount, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Btn_Save, Btn_Used, Btn_Analysis, Btn_Delete})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(ESG_1, 1);
    layout->addWidget(stat_1);

    // m_loading is set while the code itself refills or clears this box, so those changes do not
    // reset the buttons.
    connect(CB_HLTScheme, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            CB_HLTSchemeChange();
    });
    // activated fires only on a user's choice, so setCurrentText calls during loading do not
    // resize the grid.
    connect(CB_RowCount, &QComboBox::activated, this, &THLTFrm::CB_CountChange);
    connect(CB_ColCount, &QComboBox::activated, this, &THLTFrm::CB_CountChange);
    connect(ESG_1, &QTableWidget::cellClicked, this, &THLTFrm::ESG_1Click);
    connect(CB_Nos, &QComboBox::activated, this, &THLTFrm::CB_NosChange);
    connect(Btn_Save, &QPushButton::clicked, this, &THLTFrm::Btn_SaveClick);
    connect(Btn_Used, &QPushButton::clicked, this, &THLTFrm::Btn_UsedClick);
    connect(Btn_Analysis, &QPushButton::clicked, this, &THLTFrm::Btn_AnalysisClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &THLTFrm::Btn_DeleteClick);
    LoadSchemeList();
}

int THLTFrm::rows() const
{
    return CB_RowCount->currentText().toInt();
}

int THLTFrm::cols() const
{
    return CB_ColCount->currentText().toInt();
}

void THLTFrm::setStatus(const QString& text)
{
    stat_1->setPanelText(0, text);
}

void THLTFrm::setButtons(bool enabled)
{
    Btn_Used->setEnabled(enabled);
    Btn_Delete->setEnabled(enabled);
    Btn_Analysis->setEnabled(enabled);
}

bool THLTFrm::eventFilter(QObject* watched, QEvent* event)
{
    // ESG_1 is checked because the buttons are filtered before the table exists.
    if (ESG_1 != nullptr && watched == ESG_1->viewport() && event->type() == QEvent::MouseMove)
        CB_Nos->hide();
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::Enter)
            setStatus(b->property("hint").toString());
        else if (event->type() == QEvent::Leave)
            setStatus(QString());
    }
    return QDialog::eventFilter(watched, event);
}

// The table gets one extra row and column for the headers, so a 6 by 6 scheme makes a 7 by 7
// table. The body is blank and the choice list is full again. The buttons are switched off, and
// callers turn them back on.
void THLTFrm::BuildEmptyMatrix()
{
    setButtons(false);
    const int r = rows();
    const int c = cols();
    ESG_1->clear();
    ESG_1->setRowCount(r + 1);
    ESG_1->setColumnCount(c + 1);
    // Wide enough for "R\C".
    ESG_1->setColumnWidth(0, 32);
    const auto header = [this](int row, int col, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
        ESG_1->setItem(row, col, item);
    };
    header(0, 0, QStringLiteral("R\\C"));
    for (int col = 1; col <= c; ++col)
        header(0, col, QString::number(col));
    for (int row = 1; row <= r; ++row)
        header(row, 0, QString::number(row));
    for (int row = 1; row <= r; ++row)
        for (int col = 1; col <= c; ++col)
            setCell(col, row, 0);
    CB_Nos->clear();
    CB_Nos->addItems(MatrixLayout::allChoices());
    CB_Nos->hide();
}

// Zero or less gives a blank white cell. Items are only enabled, not editable, so every change
// goes through CB_Nos.
void THLTFrm::setCell(int col, int row, int number)
{
    auto* item = new QTableWidgetItem(number > 0 ? MatrixLayout::numberText(number) : QString());
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(number > 0 ? PlacedColour : QColor(Qt::white));
    ESG_1->setItem(row, col, item);
}

void THLTFrm::LoadSchemeList()
{
    const std::vector<HLTFilter>& schemes = matrixSchemes(m_host);
    // The number of listed schemes; entry 0 is not counted.
    const int count = int(schemes.size()) - 1;
    // With no saved schemes, the default layout is shown under the default name. Every number is
    // placed, so only the first choice is left in the box. The buttons stay off because
    // BuildEmptyMatrix turned them off.
    if (count < 1) {
        const HLTFilter def = MatrixLayout::defaultScheme();
        CB_RowCount->setCurrentText(QString::number(def.RowCount));
        CB_ColCount->setCurrentText(QString::number(def.ColCount));
        BuildEmptyMatrix();
        m_loading = true;
        CB_HLTScheme->clear();
        CB_HLTScheme->setEditText(def.Name);
        m_loading = false;
        for (int n = 1; n <= 33; ++n)
            setCell(def.Col[size_t(n)], def.Row[size_t(n)], n);
        CB_Nos->clear();
        CB_Nos->addItem(MatrixLayout::allChoices().first());
        return;
    }
    // The scheme last used, read from file (-1 when none), is the fallback. A name already typed
    // in the box wins if it matches a listed scheme, so a reload after saving keeps the saved
    // scheme shown.
    int idx = SchemeFiles::readMatrixUsed(m_host.state().AppDir, -1);
    const QString remembered = CB_HLTScheme->currentText().trimmed();
    m_loading = true;
    CB_HLTScheme->clear();
    for (size_t n = 1; n < schemes.size(); ++n)
        CB_HLTScheme->addItem(FieldLimits::shownName(schemes[n].Name));
    const int named = remembered.isEmpty() ? 0 : SchemeFiles::lastShownMatrixScheme(schemes, remembered);
    if (named > 0)
        idx = named;
    // An index outside 1..count leaves nothing selected, keeps the typed name and shows an empty
    // grid.
    if (idx < 1 || idx > count) {
        CB_HLTScheme->setCurrentIndex(-1);
        CB_HLTScheme->setEditText(remembered);
        m_loading = false;
        setStatus(matrixUndefinedStatus(remembered));
        BuildEmptyMatrix();
        return;
    }
    // Box item idx-1 shows scheme idx, because entry 0 is not listed.
    CB_HLTScheme->setCurrentIndex(idx - 1);
    m_loading = false;
    const HLTFilter& scheme = schemes[size_t(idx)];
    if (!MatrixLayout::countsUsable(scheme)) {
        // Never the previous grid under this name: an empty one, and only 删除.
        setStatus(matrixCountsWrongStatus(FieldLimits::shownName(scheme.Name)));
        BuildEmptyMatrix();
        Btn_Delete->setEnabled(true);
        return;
    }
    CB_RowCount->setCurrentText(QString::number(scheme.RowCount));
    CB_ColCount->setCurrentText(QString::number(scheme.ColCount));
    BuildEmptyMatrix();
    setButtons(true);
    // One flag per table cell, headers included, at r*(ColCount+1)+c. With 6 columns, row 2 column
    // 3 is 2*7+3=17. When two numbers share a cell, the lower number is placed and the other stays
    // in the choice list.
    std::vector<bool> taken(size_t((scheme.RowCount + 1) * (scheme.ColCount + 1)), false);
    QStringList left = MatrixLayout::allChoices();
    for (int n = 1; n <= 33; ++n) {
        const int c = scheme.Col[size_t(n)];
        const int r = scheme.Row[size_t(n)];
        // A number with no cell of its own stays in the choice list rather than over a header or another.
        if (c < 1 || c > scheme.ColCount || r < 1 || r > scheme.RowCount || taken[size_t(r * (scheme.ColCount + 1) + c)])
            continue;
        taken[size_t(r * (scheme.ColCount + 1) + c)] = true;
        setCell(c, r, n);
        left.removeAll(MatrixLayout::numberText(n));
    }
    CB_Nos->clear();
    CB_Nos->addItems(left);
}

int THLTFrm::namedSchemeShown() const
{
    const QString name = CB_HLTScheme->currentText().trimmed();
    // An empty name gives 0 without searching.
    return name.isEmpty() ? 0 : SchemeFiles::findShownMatrixScheme(matrixSchemes(m_host), name);
}

void THLTFrm::CB_HLTSchemeChange()
{
    const int found = namedSchemeShown();
    // As on loading: a scheme whose counts the manager cannot show can only be deleted.
    setButtons(found > 0 && MatrixLayout::countsUsable(matrixSchemes(m_host)[size_t(found)]));
    Btn_Delete->setEnabled(found > 0);
}

void THLTFrm::CB_HLTSchemeChosen()
{
    if (namedSchemeShown() > 0)
        LoadSchemeList();
}

// The numbers are read back from the cell texts, because BuildEmptyMatrix discards every item. For
// example, shrinking from 7 columns to 6 drops any number placed in column 7 and returns it to the
// choice list.
void THLTFrm::resizeMatrix()
{
    struct Placed
    {
        int col;
        int row;
        int number;
    };
    std::vector<Placed> placed;
    for (int row = 1; row < ESG_1->rowCount(); ++row) {
        for (int col = 1; col < ESG_1->columnCount(); ++col) {
            const QTableWidgetItem* item = ESG_1->item(row, col);
            const int number = item != nullptr ? item->text().trimmed().toInt() : 0;
            if (number > 0)
                placed.push_back({col, row, number});
        }
    }
    BuildEmptyMatrix();
    QStringList left = MatrixLayout::allChoices();
    for (const Placed& p : placed) {
        if (p.col > cols() || p.row > rows())
            continue;
        setCell(p.col, p.row, p.number);
        left.removeAll(MatrixLayout::numberText(p.number));
    }
    CB_Nos->clear();
    CB_Nos->addItems(left);
    // Restores the button states that BuildEmptyMatrix turned off, based on the name now in the
    // box.
    CB_HLTSchemeChange();
}

void THLTFrm::CB_CountChange()
{
    // Refused counts stay in the boxes while the grid keeps its old size, so rows() and cols()
    // then differ from the table.
    if (MatrixLayout::countsAccepted(rows(), cols())) {
        resizeMatrix();
        setStatus(MatrixPlaceStatus);
        return;
    }
    m_host.dialogs().message(this, NoticeCaption, MatrixCountsRefused, DialogService::Icon::Warning);
    CB_RowCount->setFocus();
    setStatus(MatrixCountsRefusedStatus);
}

void THLTFrm::ESG_1Click(int row, int col)
{
    // Clicking a header hides the box instead of editing.
    if (row < 1 || col < 1) {
        CB_Nos->hide();
        return;
    }
    const QRect cell = ESG_1->visualRect(ESG_1->model()->index(row, col));
    // 10 pixels wider than the cell and at least 20 tall, so the box's text and arrow fit.
    CB_Nos->setGeometry(cell.left(), cell.top(), cell.width() + 10, std::max(cell.height(), 20));
    EditCol = col;
    EditRow = row;
    // Selects the cell's current number in the box; if findText gives -1 for a cell not in the
    // list, the first entry is selected.
    CB_Nos->setCurrentIndex(std::max(0, CB_Nos->findText(ESG_1->item(row, col)->text())));
    CB_Nos->show();
    CB_Nos->setFocus();
    CB_Nos->showPopup();
}

void THLTFrm::CB_NosChange(int index)
{
    // Ignores a choice made before any cell was clicked, or with no valid index.
    if (EditCol < 1 || EditRow < 1 || index < 0)
        return;
    const QString chosen = CB_Nos->itemText(index);
    const int old = ESG_1->item(EditRow, EditCol)->text().trimmed().toInt();
    const int number = chosen.trimmed().toInt();
    // Choosing the number the cell already holds changes nothing. Otherwise the old number goes
    // back into the choices and the new one leaves them, so each number is either in the grid or
    // in the list.
    if (number != old) {
        QStringList choices;
        for (int i = 0; i < CB_Nos->count(); ++i)
            choices << CB_Nos->itemText(i);
        if (old > 0)
            MatrixLayout::returnChoice(choices, old);
        if (number > 0)
            choices.removeAll(MatrixLayout::numberText(number));
        CB_Nos->clear();
        CB_Nos->addItems(choices);
        setCell(EditCol, EditRow, number);
    }
    CB_Nos->hide();
}

void THLTFrm::Btn_SaveClick()
{
    // The scheme is built from the cell texts; a cell with no item reads as empty text.
    const MatrixLayout::Built built = MatrixLayout::fromCells(rows(), cols(), [this](int c, int r) {
        QTableWidgetItem* item = ESG_1->item(r, c);
        return item != nullptr ? item->text() : QString();
    });
    if (!built.problem.isEmpty()) {
        m_host.dialogs().message(this, NoticeCaption, built.problem, DialogService::Icon::Warning);
        // Every problem is shown in a message box, but only the too-few-cells one is also left on
        // the status line.
        if (built.problem == MatrixTooFewCellsMessage)
            setStatus(built.problem);
        return;
    }
    const QString name = CB_HLTScheme->currentText().trimmed();
    if (name.isEmpty()) {
        m_host.dialogs().message(this, NoticeCaption, EmptyNameMessage, DialogService::Icon::Warning);
        CB_HLTScheme->setFocus();
        return;
    }
    if (!acceptSavedText(m_host, this, name, CB_HLTScheme))
        return;
    std::vector<HLTFilter>& schemes = matrixSchemes(m_host);
    // What the file holds until the write succeeds: a failed save lists the schemes as they were.
    const std::vector<HLTFilter> before = schemes;
    HLTFilter scheme = built.scheme;
    scheme.Name = name;
    // The match uses the name as the box shows it. On overwrite the stored entry is replaced in
    // place, so its index is unchanged.
    const int found = SchemeFiles::findShownMatrixScheme(schemes, name);
    if (found > 0) {
        if (m_host.dialogs().message(this, QString(), matrixOverwriteQuestion(name), DialogService::Icon::Question,
                                     DialogService::Yes | DialogService::No) != DialogService::Yes)
            return;
        // The scheme keeps its name as stored, also one longer than the box shows.
        scheme.Name = schemes[size_t(found)].Name;
        schemes[size_t(found)] = scheme;
    } else {
        schemes.push_back(scheme);
    }
    if (!SaveSchemeFile()) {
        // The grid keeps what the user built, the list what the file holds.
        schemes = before;
        return;
    }
    m_host.dialogs().message(this, CongratsCaption, MatrixSavedMessage, DialogService::Icon::Information);
    setStatus(MatrixSavedMessage);
    // The saved name is still in the box, so the reload selects the scheme that was just written.
    LoadSchemeList();
    m_host.reloadSchemes(MainState::SchemeKind::Matrices);
}

int THLTFrm::namedScheme(QString& name)
{
    // An empty name is refused with a message. A name matching no scheme also gives 0, but without
    // a message.
    name = CB_HLTScheme->currentText().trimmed();
    if (name.isEmpty()) {
        m_host.dialogs().message(this, NoticeCaption, EmptyNameMessage, DialogService::Icon::Warning);
        CB_HLTScheme->setFocus();
        return 0;
    }
    return SchemeFiles::findShownMatrixScheme(matrixSchemes(m_host), name);
}

void THLTFrm::Btn_DeleteClick()
{
    QString name;
    const int found = namedScheme(name);
    if (found == 0)
        return;
    std::vector<HLTFilter>& schemes = matrixSchemes(m_host);
    if (m_host.dialogs().message(this, AskCaption, deleteQuestion(name), DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    // A copy to put back if the write fails, so the list matches what the file still holds.
    const std::vector<HLTFilter> before = schemes;
    SchemeFiles::removeMatrixScheme(schemes, found);
    if (!SaveSchemeFile()) {
        schemes = before;
        return;
    }
    setStatus(DeletedStatus);
    // Clears the name so LoadSchemeList does not look up the deleted name and falls back to the
    // scheme last used.
    m_loading = true;
    CB_HLTScheme->setEditText(QString());
    m_loading = false;
    LoadSchemeList();
    m_host.reloadSchemes(MainState::SchemeKind::Matrices);
    // After the last scheme is deleted, LoadSchemeList shows the default layout. This then empties
    // the grid, leaving the default counts and name with no numbers placed.
    if (schemes.size() <= 1)
        BuildEmptyMatrix();
}

void THLTFrm::Btn_UsedClick()
{
    QString name;
    const int found = namedScheme(name);
    if (found == 0)
        return;
    const std::vector<HLTFilter>& schemes = matrixSchemes(m_host);
    if (m_host.dialogs().message(this, AskCaption, useQuestion(name), DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    // Goes on only when the write succeeded. Like every write attempt, it also marks the file for
    // rewriting when the window closes.
    if (!reportFailedWrite(SchemeFiles::useMatrixScheme(m_host.state().AppDir, schemes, found)))
        return;
    // The window is hidden before the host applies the scheme and closed afterwards.
    hide();
    m_host.useScheme(MainState::SchemeKind::Matrices, found);
    close();
}

void THLTFrm::Btn_AnalysisClick()
{
    const QString name = CB_HLTScheme->currentText().trimmed();
    const std::vector<HLTFilter>& schemes = matrixSchemes(m_host);
    // Looks the name up with lastMatrixScheme rather than the shown-name search the other commands
    // use. With no match, 分布 is switched off until the name changes.
    const int found = SchemeFiles::lastMatrixScheme(schemes, name);
    if (found == 0) {
        setStatus(matrixNoDistributionStatus(name));
        Btn_Analysis->setEnabled(false);
        CB_HLTScheme->setFocus();
        return;
    }
    // The viewer belongs to the main window, is modal to it and deletes itself when closed; this
    // dialog does not keep a pointer to it.
    auto* viewer = new TShowHLTFrm(m_host, m_host.mainWindow());
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowModality(Qt::WindowModal);
    setOwnerWindow(viewer, m_host.mainWindow());
    viewer->setSchemes(schemes, found, schemes[size_t(found)]);
    viewer->showMaximized();
}

bool THLTFrm::SaveSchemeFile()
{
    return reportFailedWrite(writeSchemeFile());
}

QString THLTFrm::writeSchemeFile() const
{
    // The whole vector is written, together with the host's current text for matrix schemes.
    return SchemeFiles::saveMatrixFile(m_host.state().AppDir, matrixSchemes(m_host),
                                       m_host.schemeBoxText(MainState::SchemeKind::Matrices));
}

bool THLTFrm::reportFailedWrite(const QString& problem)
{
    // Every attempt is recorded, whether it failed or not, so done() knows to write again and
    // whether that result was already told.
    m_wrote = true;
    m_toldProblem = problem;
    return reportSchemeWrite(m_host, this, stat_1, problem);
}

void THLTFrm::done(int result)
{
    // The close writes the file again after a command wrote it, so that it holds the list the window leaves; a
    // failure the last write told is not told a second time. Opened and closed, the window leaves the file alone.
    if (m_wrote) {
        // A second identical failure is not told again. A success after an earlier failure gives
        // an empty problem that differs from the last one, so it is passed to reportFailedWrite.
        if (const QString problem = writeSchemeFile(); problem != m_toldProblem)
            reportFailedWrite(problem);
    }
    QDialog::done(result);
}
