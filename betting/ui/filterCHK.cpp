#include "betting/ui/filterCHK.h"

#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionValues.h"
#include "betting/filter/filterVerification.h"
#include "platform/DialogService.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int ValueCol = 5;
constexpr int VerdictCol = 6;
const int ColumnWidths[7] = {30, 120, 45, 45, 45, 45, 45};
// The parameter columns, which may hold a list of any length: past this width its text is cut and shown whole
// as a tooltip, so that the value and the verdict after them stay in view.
constexpr int FirstParamCol = 2;
constexpr int LastParamCol = 4;
constexpr int ParamMostWidth = 200;

} // namespace

TFilterchkFrm::TFilterchkFrm(std::shared_ptr<const DrawHistoryData> history, const UserSchemes& schemes,
                             DialogService& dialogs)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      m_history(std::move(history)), m_schemes(schemes), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FilterchkFrm"));
    setWindowTitle(VerificationTexts::Caption);
    // Having no owner window, it would otherwise keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(447, 466);

    Label1 = new QLabel(VerificationTexts::FileLabel, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(235);
    BitBtn1 = new QPushButton(VerificationTexts::ChooseButton, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFixedSize(25, 25);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), VerificationTexts::RunButton, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Label2 = new QLabel(VerificationTexts::PeriodLabel, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setMinimumWidth(90);
    LB_Red = new QLabel(this);
    LB_Red->setObjectName(QStringLiteral("LB_Red"));
    LB_Red->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    LB_Blue = new QLabel(this);
    LB_Blue->setObjectName(QStringLiteral("LB_Blue"));
    LB_Blue->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    ExtStringGrid1 = new ExtStringGrid(this);
    ExtStringGrid1->setObjectName(QStringLiteral("ExtStringGrid1"));
    ExtStringGrid1->setMinimumSize(410, 361);
    ExtStringGrid1->setColCount(7);
    ExtStringGrid1->setRowCount(2);
    ExtStringGrid1->setDefaultRowHeight(17);
    ExtStringGrid1->setRowSelect(true);
    ExtStringGrid1->setStyleSheet(QStringLiteral("QTableView { gridline-color: black; }"));
    LB_Result = new QLabel(VerificationTexts::ResultStart, this);
    LB_Result->setObjectName(QStringLiteral("LB_Result"));
    LB_Result->setStyleSheet(QStringLiteral("QLabel { color: red; }"));

    auto* file = new QHBoxLayout;
    file->addWidget(Label1);
    file->addWidget(Edit1, 1);
    file->addWidget(BitBtn1);
    file->addWidget(BitBtn2);
    auto* draw = new QHBoxLayout;
    draw->addWidget(Label2);
    draw->addWidget(ComboBox1);
    draw->addSpacing(12);
    draw->addWidget(LB_Red);
    draw->addWidget(LB_Blue);
    draw->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(draw);
    layout->addWidget(ExtStringGrid1, 1);
    layout->addWidget(LB_Result);

    connect(ComboBox1, &QComboBox::activated, this, &TFilterchkFrm::ComboBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFilterchkFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFilterchkFrm::BitBtn2Click);
    FormCreate();
}

void TFilterchkFrm::FormCreate()
{
    {
        const QSignalBlocker quiet(ComboBox1);
        if (m_history) {
            for (const DrawRecord& draw : m_history->DrawHistory)
                ComboBox1->addItem(QString::number(draw[0]));
        }
        ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    }
    ComboBox1Change();
    SetupResultGrid();
}

void TFilterchkFrm::ComboBox1Change()
{
    const int k = ComboBox1->currentIndex();
    if (!m_history || k < 0)
        return;
    LB_Red->setText(verificationRedsText(*m_history, k));
    LB_Blue->setText(verificationBlueText(*m_history, k));
}

void TFilterchkFrm::BitBtn1Click()
{
    const QString name =
        m_dialogs.openFileName(this, VerificationTexts::ChooseFileTitle, QString(), ConditionTexts::OpenFilter);
    if (!name.isEmpty())
        Edit1->setText(name);
}

void TFilterchkFrm::SetupResultGrid()
{
    ExtStringGrid1->beginUpdate();
    for (int c = 0; c < 7; ++c) {
        ExtStringGrid1->setTitle(c, VerificationTexts::ColumnTitles[c]);
        ExtStringGrid1->setColumnWidth(c, ColumnWidths[c]);
    }
    for (int c = FirstParamCol; c <= LastParamCol; ++c)
        ExtStringGrid1->setColumnMostWidth(c, ParamMostWidth);
    ExtStringGrid1->setColumnAlignment(VerdictCol, Qt::AlignCenter);
    ExtStringGrid1->setColumnColor(ValueCol, VclColor::toQColor(VclColor::clInfoBk));
    ExtStringGrid1->setColumnColor(VerdictCol, VclColor::toQColor(VclColor::clInfoBk));
    ExtStringGrid1->setRowCount(2);
    for (int c = 0; c < 7; ++c) {
        ExtStringGrid1->setCells(c, 1, QString());
        ExtStringGrid1->resetCellLook(c, 1);
    }
    ExtStringGrid1->endUpdate();
}

void TFilterchkFrm::BitBtn2Click()
{
    const int k = ComboBox1->currentIndex();
    const VerificationResult result =
        m_history ? verifyFilterConditions(Edit1->text(), *m_history, k, m_schemes) : VerificationResult{};
    // The rows and the summary of the run before belong to the file before: under the name of the refused one they
    // would pass for its own. So the window shows the refused file's rows, none, and the summary it opened with; the
    // path stays as the user chose or typed it, to be mended and checked again.
    if (result.refused()) {
        showRows(result);
        LB_Result->setText(VerificationTexts::ResultStart);
        const QString refusal = result.damage       ? textDamageRefusal(Edit1->text(), *result.damage)
                                : result.longValue ? ProfileLookup::longValueMessage(Edit1->text(), *result.longValue)
                                                   : result.unreadable;
        m_dialogs.message(this, VerificationTexts::ErrorCaption, refusal, DialogService::Icon::Warning);
        return;
    }
    if (!result.fileFound) {
        SetupResultGrid();
        LB_Result->setText(VerificationTexts::NoFile);
        return;
    }
    showRows(result);
    // The values the file holds that it could not use come after the rows they changed.
    const auto nameUnusable = [&] {
        if (const QString warning = loadWarningText(result.unusable, result.passedOver); !warning.isEmpty())
            m_dialogs.message(this, VerificationTexts::ErrorCaption, warning, DialogService::Icon::Warning);
    };
    if (result.ended) {
        // The summary of the run before counted another file's rows: beside these it would contradict their verdicts
        // (a "×" shown, "错误：0" said). A run that ended sums up nothing.
        LB_Result->setText(VerificationTexts::ResultStart);
        m_dialogs.message(this, VerificationTexts::ErrorCaption, result.errorText, DialogService::Icon::Warning);
        nameUnusable();
        return;
    }
    // Without a chosen draw nothing was checked and nothing is summed up.
    if (k >= 0) {
        const QString joined = result.joined.isEmpty()
                                   ? QString()
                                   : u'\n' + ConditionTexts::ReadWhole.arg(result.joined.join(u'、'));
        LB_Result->setText(result.summary() + joined);
    }
    nameUnusable();
}

void TFilterchkFrm::showRows(const VerificationResult& result)
{
    ExtStringGrid1->beginUpdate();
    ExtStringGrid1->setRowCount(std::max<int>(2, int(result.rows.size()) + 1));
    for (int row = 1; row < ExtStringGrid1->rowCount(); ++row) {
        for (int c = 0; c < 7; ++c) {
            ExtStringGrid1->setCells(c, row, QString());
            ExtStringGrid1->resetCellLook(c, row);
        }
    }
    for (const VerificationRow& r : result.rows) {
        const int row = r.number;
        ExtStringGrid1->setCells(0, row, QString::number(r.number));
        ExtStringGrid1->setCells(1, row, r.title);
        for (int i = 0; i < 3; ++i)
            ExtStringGrid1->setCells(2 + i, row, r.params[std::size_t(i)]);
        ExtStringGrid1->setCells(ValueCol, row, r.value);
        if (r.verdict == Verdict::Met) {
            ExtStringGrid1->setCells(VerdictCol, row, VerificationTexts::Met);
        } else if (r.verdict == Verdict::Failed) {
            ExtStringGrid1->setCells(VerdictCol, row, VerificationTexts::Failed);
            ExtStringGrid1->setCellColor(VerdictCol, row, VclColor::toQColor(VclColor::clRed));
        }
    }
    ExtStringGrid1->endUpdate();
    showEveryColumn();
}

// Each column is as wide as its widest text (the widths set up are the least; a parameter column at most
// ParamMostWidth), so a list of numbers or a long title widens its column; the window then grows so that the
// value and the verdict stay in view, as far as its screen allows. It never shrinks: a width the user chose
// stays.
void TFilterchkFrm::showEveryColumn()
{
    int columns = 0;
    for (int c = 0; c < ExtStringGrid1->colCount(); ++c)
        columns += ExtStringGrid1->columnWidth(c);
    const int rows = ExtStringGrid1->rowCount() * ExtStringGrid1->defaultRowHeight();
    const bool scrolls = rows > ExtStringGrid1->viewport()->height();
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ExtStringGrid1) : 0;
    const int overflow = columns + bar + 2 * ExtStringGrid1->frameWidth() - ExtStringGrid1->width();
    if (overflow <= 0)
        return;
    int width = this->width() + overflow;
    if (const QScreen* s = screen())
        width = std::min(width, s->availableGeometry().width() - (frameGeometry().width() - this->width()));
    if (width > this->width())
        resize(width, height());
}
