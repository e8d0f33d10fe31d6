#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionValues.h"
#include "betting/filter/filterVerification.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/filterCHK.h"
#include "core/schemeLoading.h"
#include "platform/Gbk.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/handWrittenLists.h"
#include "tests/support/ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

namespace {

const std::vector<DrawRecord> Draws = {
    {2020001, 2, 10, 19, 22, 24, 32, 14},
    {2020002, 1, 3, 10, 11, 23, 33, 5},
    {2020003, 4, 9, 11, 20, 24, 31, 7},
    {2020004, 1, 2, 4, 5, 8, 11, 16},
};

QList<TFilterchkFrm*> openWindows()
{
    QList<TFilterchkFrm*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* frm = qobject_cast<TFilterchkFrm*>(w))
            windows << frm;
    }
    return windows;
}

} // namespace

class tst_filterCHK : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void eachPressOpensAWindowOnTop();
    void checksAChosenFile();
    void handWrittenListsAreJudgedWithEveryLineNamed_data();
    void handWrittenListsAreJudgedWithEveryLineNamed();
    void reportsWhatStopsARun();
    void expressionIsNotEvaluated();
    void keepsTheHistoryItWasOpenedWith();
    void columnsFitTheirTexts();
    void longListKeepsTheValueAndVerdictInView();

private:
    TFilterchkFrm* open();
    QString saveConditions(const QStringList& ranges);
    template <typename T> T* in(QObject* w, const char* name) { return control<T>(w, QString::fromLatin1(name)); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_filterCHK::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(Draws);
    QVERIFY(m_dir->isValid());
    // An expression that cannot finish within the engine's limits, for the file that names it.
    QVERIFY(SchemeLoading::WriteExpressionFile(m_dir->filePath("UserSet/Expression.txt"), {QStringLiteral("循环")},
                                               {QStringLiteral("WHILE 1 DO X := 1; RESULT := ①")}, 1));
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_filterCHK::cleanup()
{
    qDeleteAll(openWindows());
    m_dialogs.clear();
}

TFilterchkFrm* tst_filterCHK::open()
{
    const QList<TFilterchkFrm*> before = openWindows();
    in<QPushButton>(m_frm.get(), "Btn_filterChk")->click();
    for (TFilterchkFrm* frm : openWindows()) {
        if (!before.contains(frm))
            return frm;
    }
    return nullptr;
}

// A condition file as the filter panel saves it; ranges: switch, then the texts of its two editors.
QString tst_filterCHK::saveConditions(const QStringList& ranges)
{
    ConditionState state = startUpConditionState();
    UserSchemes schemes;
    ConditionPanel panel(state, schemes);
    for (int i = 0; i + 2 < ranges.size(); i += 3) {
        panel.setChecked(ranges[i], true);
        const auto section = std::find_if(conditionTable().sections.begin(), conditionTable().sections.end(),
                                          [&](const SectionSpec& s) { return s.switchName == ranges[i]; });
        state.setText(section->keys[0].control, ranges[i + 1]);
        state.setText(section->keys[1].control, ranges[i + 2]);
    }
    const QString path = m_dir->filePath(QStringLiteral("UserSet/conditions.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(SaveFilterConditions(state));
    return path;
}

void tst_filterCHK::eachPressOpensAWindowOnTop()
{
    auto* button = in<QPushButton>(m_frm.get(), "Btn_filterChk");
    QCOMPARE(button->text(), QStringLiteral("过滤条件验证"));
    QCOMPARE(button->toolTip(), QStringLiteral("验证过滤条件的准确性"));
    TFilterchkFrm* first = open();
    TFilterchkFrm* second = open();
    QVERIFY(first && second && first != second);
    QCOMPARE(openWindows().size(), 2);
    QVERIFY(m_frm->isEnabled());
    for (TFilterchkFrm* frm : {first, second}) {
        QVERIFY(frm->isVisible());
        QVERIFY(!frm->parentWidget());
        QVERIFY(!frm->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(frm->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(frm->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(frm->windowTitle(), QStringLiteral("Tavrin—过滤条件验证"));
    }
    auto* periods = in<QComboBox>(first, "ComboBox1");
    QCOMPARE(periods->count(), 4);
    QCOMPARE(periods->currentText(), QStringLiteral("2020004"));
    QCOMPARE(in<QLabel>(first, "LB_Red")->text(), QStringLiteral("01 02 04 05 08 11 "));
    QCOMPARE(in<QLabel>(first, "LB_Blue")->text(), QStringLiteral("16"));
    QCOMPARE(in<QLabel>(first, "LB_Result")->text(), QStringLiteral("校验结果"));
    auto* grid = in<ExtStringGrid>(first, "ExtStringGrid1");
    QCOMPARE(grid->colCount(), 7);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->title(1), QStringLiteral("条件项"));
    QCOMPARE(grid->title(6), QStringLiteral("校验"));
    QCOMPARE(grid->cellColor(5, 1), VclColor::toQColor(VclColor::clInfoBk));

    // Closing hides one window and leaves the other.
    first->close();
    QVERIFY(!first->isVisible());
    QVERIFY(second->isVisible());
    QCOMPARE(openWindows().size(), 2);
}

void tst_filterCHK::checksAChosenFile()
{
    TFilterchkFrm* frm = open();
    QVERIFY(frm);
    m_dialogs.enqueueOpenFileName(saveConditions({"ck_sum16", "20", "40", "ck_Sum", "0", "100"}));
    in<QPushButton>(frm, "BitBtn1")->click();
    QCOMPARE(m_dialogs.fileRequests().last().caption, QStringLiteral("选择过滤条件文件"));
    QCOMPARE(m_dialogs.fileRequests().last().filter, ConditionTexts::OpenFilter);
    QVERIFY(in<QLineEdit>(frm, "Edit1")->text().endsWith(QStringLiteral("conditions.txt")));

    auto* periods = in<QComboBox>(frm, "ComboBox1");
    periods->setCurrentIndex(0);
    emit periods->activated(0);
    QCOMPARE(in<QLabel>(frm, "LB_Red")->text(), QStringLiteral("02 10 19 22 24 32 "));
    QCOMPARE(in<QLabel>(frm, "LB_Blue")->text(), QStringLiteral("14"));
    // Choosing another draw shows it and leaves the grid alone.
    periods->setCurrentIndex(1);
    emit periods->activated(1);
    QCOMPARE(in<QLabel>(frm, "LB_Red")->text(), QStringLiteral("01 03 10 11 23 33 "));
    QCOMPARE(in<QLabel>(frm, "LB_Blue")->text(), QStringLiteral("05"));
    periods->setCurrentIndex(0);
    emit periods->activated(0);
    in<QPushButton>(frm, "BitBtn2")->click();

    auto* grid = in<ExtStringGrid>(frm, "ExtStringGrid1");
    QCOMPARE(grid->rowCount(), 3);
    const QStringList met{"1", "首尾和值", "20", "40", "", "34", "√"};
    const QStringList failed{"2", "红球和值", "0", "100", "", "109", "×"};
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(grid->cells(c, 1), met[c]);
        QCOMPARE(grid->cells(c, 2), failed[c]);
    }
    QVERIFY(!grid->hasCellColor(6, 1));
    QCOMPARE(grid->cellColor(6, 2), VclColor::toQColor(VclColor::clRed));
    QCOMPARE(in<QLabel>(frm, "LB_Result")->text(), QStringLiteral("总过滤条件数：2　　正确：1　　错误：1"));
    QVERIFY(m_dialogs.messages().isEmpty());

    // A list an earlier version wrote on several lines, with an empty line between, is judged whole and named under
    // the summary.
    const QString onLines = m_dir->filePath(QStringLiteral("UserSet/onLines.txt"));
    const auto writeOnLines = [&](const QString& text) {
        QFile file(onLines);
        return file.open(QIODevice::WriteOnly) && file.write(Gbk::encode(text)) > 0;
    };
    QVERIFY(writeOnLines(QStringLiteral("[F1]\r\n号码=2 10\r\n\r\n19\r\n个数=3\r\n")));
    in<QLineEdit>(frm, "Edit1")->setText(onLines);
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(grid->cells(2, 1), QStringLiteral("2 10 19"));
    QCOMPARE(in<QLabel>(frm, "LB_Result")->text(),
             QStringLiteral("总过滤条件数：1　　正确：1　　错误：0\n第1个条件的号码组合在文件中写成了多行，已整个读入"));
    QVERIFY(m_dialogs.messages().isEmpty());

    // A note below it is passed over: the list is judged on, not said to be read whole, and the note is named with
    // its line in a warning after the rows.
    QVERIFY(writeOnLines(QStringLiteral("[F1]\r\n号码=2 10\r\n# 2024-05-01\r\n19\r\n个数=3\r\n")));
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(grid->cells(2, 1), QStringLiteral("2 10 19"));
    QCOMPARE(in<QLabel>(frm, "LB_Result")->text(), QStringLiteral("总过滤条件数：1　　正确：1　　错误：0"));
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("过滤条件文件中的这些行未读入（没有接入上面的列表，或是重复的、不使用的键）：\n"
                            "第3行（第1个条件的号码组合）：# 2024-05-01"));
}

void tst_filterCHK::handWrittenListsAreJudgedWithEveryLineNamed_data()
{
    handWrittenListsData();
}

// The hand-written files, and the same lines as a batch file's first condition: the list is judged as read, every
// line it did not join is named in a warning by its number, and only a list every line below joined is said under
// the summary to be read whole.
void tst_filterCHK::handWrittenListsAreJudgedWithEveryLineNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, list);
    QFETCH(bool, whole);
    QFETCH(QList<int>, namedLines);
    QFETCH(QStringList, namedTexts);
    TFilterchkFrm* frm = open();
    QVERIFY(frm);
    const QString batch = m_dir->filePath(QStringLiteral("UserSet/handWrittenBatch.txt"));
    QVERIFY(writeHandWrittenBatchFile(file, batch));
    const QString comboField = QStringLiteral("“自定义一”页“号码组合过滤一…号码组合”框");
    const QString groupField = QStringLiteral("第1个条件的号码组合");
    for (const auto& [path, field, shift] :
         {std::tuple{handWrittenListPath(file), comboField, 0}, std::tuple{batch, groupField, -1}}) {
        m_dialogs.clear();
        in<QLineEdit>(frm, "Edit1")->setText(path);
        in<QPushButton>(frm, "BitBtn2")->click();
        QCOMPARE(in<ExtStringGrid>(frm, "ExtStringGrid1")->cells(2, 1), list);
        const QString result = in<QLabel>(frm, "LB_Result")->text();
        QVERIFY2(result.startsWith(QStringLiteral("总过滤条件数：1　")), qPrintable(result));
        QCOMPARE(result.endsWith(u'\n' + ConditionTexts::ReadWhole.arg(field)), whole);
        if (namedLines.isEmpty()) {
            QVERIFY(m_dialogs.messages().isEmpty());
        } else {
            QCOMPARE(m_dialogs.messages().size(), 1);
            QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
            QCOMPARE(m_dialogs.lastMessage().text, handWrittenWarning(namedLines, namedTexts, field, shift));
        }
    }
}

void tst_filterCHK::reportsWhatStopsARun()
{
    TFilterchkFrm* frm = open();
    QVERIFY(frm);
    auto* path = in<QLineEdit>(frm, "Edit1");
    auto* result = in<QLabel>(frm, "LB_Result");
    auto* grid = in<ExtStringGrid>(frm, "ExtStringGrid1");
    path->setText(saveConditions({"ck_sum16", "20", "40"}));
    in<QPushButton>(frm, "BitBtn2")->click();
    const QString summary = result->text();
    QCOMPARE(summary, QStringLiteral("总过滤条件数：1　　正确：0　　错误：1"));

    // A bound that is not a whole number: the rows so far stay, and the summary of the file before goes, as its
    // counts would contradict them (a "√" beside "正确：0").
    path->setText(saveConditions({"ck_sum16", "0", "66", "ck_Sum", "6O", "100"}));
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("出错提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("6O")));
    QCOMPARE(result->text(), VerificationTexts::ResultStart);
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->cells(1, 1), QStringLiteral("首尾和值"));
    QCOMPARE(grid->cells(6, 1), VerificationTexts::Met);
    QCOMPARE(grid->cells(0, 2), QStringLiteral("2"));
    QVERIFY(grid->cells(1, 2).isEmpty());

    // A list too long to read whole: named, and the window shows no rows of the file before under its name, and
    // the summary it opened with.
    const QString tooLong = m_dir->filePath(QStringLiteral("UserSet/tooLong.txt"));
    {
        QFile file(tooLong);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Gbk::encode(QStringLiteral("[余数模式]\r\n启用=Yes\r\n方法=2\r\n除数=10\r\n模式=")));
        file.write(QByteArray("012345,").repeated(ProfileLookup::MaxWholeValueBytes / 7 + 1));
    }
    path->setText(tooLong);
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("出错提示"));
    QCOMPARE(m_dialogs.lastMessage().text,
             ProfileLookup::longValueMessage(tooLong, {QStringLiteral("余数模式"), QStringLiteral("模式")}));
    QCOMPARE(result->text(), VerificationTexts::ResultStart);
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->cells(0, 1).isEmpty() && grid->cells(1, 1).isEmpty());

    // A line past the bounds of a text file (a tail of zeros): named with the file, and no rows either, also after
    // a run that showed some.
    path->setText(saveConditions({"ck_sum16", "20", "40"}));
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(result->text(), summary);
    const QString damaged = m_dir->filePath(QStringLiteral("UserSet/damaged.txt"));
    const QByteArray head = Gbk::encode(QStringLiteral("[红球和值]\r\n启用=Yes\r\n"));
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head + QByteArray(TextBounds::MaxLineBytes + 1, '\0'));
    }
    path->setText(damaged);
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(m_dialogs.messages().size(), 3);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("出错提示"));
    QCOMPARE(m_dialogs.lastMessage().text,
             textDamageRefusal(damaged, {TextDamage::Kind::LongLine, 3, head.size()}));
    QCOMPARE(result->text(), VerificationTexts::ResultStart);
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->cells(1, 1).isEmpty());

    // A switch whose value the file does not take: the run reads it as off, and names it after the rows.
    const QString yes = m_dir->filePath(QStringLiteral("UserSet/yes.txt"));
    {
        QFile file(yes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SaveFilterConditions(startUpConditionState())
                       .replace(Gbk::encode(QStringLiteral("[首尾和值]\r\n启用=No")),
                                Gbk::encode(QStringLiteral("[首尾和值]\r\n启用=yes"))));
    }
    path->setText(yes);
    m_dialogs.clear();
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("出错提示"));
    QCOMPARE(m_dialogs.lastMessage().text,
             unusableValuesText({QStringLiteral("[首尾和值]启用=yes：“高级过滤”页“首尾和”复选框应为Yes或No")}));
    QCOMPARE(result->text(), QStringLiteral("总过滤条件数：0　　正确：0　　错误：0"));

    // No file: the grid starts again.
    path->setText(m_dir->filePath(QStringLiteral("UserSet/none.txt")));
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(result->text(), QStringLiteral("提示：未选择正确的过滤条件文件！"));
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->cells(0, 1).isEmpty());
}

void tst_filterCHK::keepsTheHistoryItWasOpenedWith()
{
    TFilterchkFrm* frm = open();
    QVERIFY(frm);
    const std::shared_ptr<const DrawHistoryData> opened = m_frm->state().historySnapshot();
    // The draws are edited meanwhile: the window keeps pairing its periods with the draws it listed.
    std::vector<DrawRecord> edited(Draws.begin(), Draws.begin() + 2);
    edited.push_back({2020005, 3, 6, 9, 12, 15, 18, 1});
    m_frm->state().setHistory(std::make_shared<const DrawHistoryData>(DrawHistoryData::build(edited)));
    in<QLineEdit>(frm, "Edit1")->setText(saveConditions({"ck_Sum", "0", "200"}));
    in<QPushButton>(frm, "BitBtn2")->click();
    QCOMPARE(in<QComboBox>(frm, "ComboBox1")->currentText(), QStringLiteral("2020004"));
    QCOMPARE(in<ExtStringGrid>(frm, "ExtStringGrid1")->cells(5, 1), QStringLiteral("31"));
    m_frm->state().setHistory(opened);
}

// A width the window sets up is a column's least: lists of numbers and long titles widen their columns, and the
// window grows so that every column stays in view.
void tst_filterCHK::columnsFitTheirTexts()
{
    ConditionState state = startUpConditionState();
    UserSchemes schemes;
    ConditionPanel panel(state, schemes);
    panel.setChecked(QStringLiteral("ck_filter_dis1"), true);
    state.setText(QStringLiteral("ed_filter_dis1"), QStringLiteral("1 2 3 4 5 6 7 8 9 10"));
    panel.setChecked(QStringLiteral("ck_filter_ComEnds"), true);
    state.setText(QStringLiteral("ED_filter_Comends"), QStringLiteral("0 1 2 3 4 5"));
    panel.setChecked(QStringLiteral("ck_Hot"), true);
    state.setText(QStringLiteral("ED_MinHot"), QStringLiteral("0"));
    state.setText(QStringLiteral("ED_MaxHot"), QStringLiteral("6"));
    const QString path = m_dir->filePath(QStringLiteral("UserSet/lists.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SaveFilterConditions(state));
    }
    TFilterchkFrm* frm = open();
    QVERIFY(frm);
    auto* grid = in<ExtStringGrid>(frm, "ExtStringGrid1");
    const int before = frm->width();
    in<QLineEdit>(frm, "Edit1")->setText(path);
    in<QPushButton>(frm, "BitBtn2")->click();
    QCoreApplication::processEvents();
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->cells(1, 1), QStringLiteral("热号个数(遗漏值0-4)"));
    QCOMPARE(grid->cells(2, 2), QStringLiteral("1 2 3 4 5 6 7 8 9 10"));
    QCOMPARE(grid->cells(2, 3), QStringLiteral("0 1 2 3 4 5"));

    // The grid's text margins on either side and its line.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const QFontMetrics metrics(grid->font());
    const int least[7] = {30, 120, 45, 45, 45, 45, 45};
    for (int c = 0; c < 7; ++c) {
        QVERIFY(grid->columnWidth(c) >= least[c]);
        for (int row = 1; row < grid->rowCount(); ++row)
            QVERIFY2(grid->columnWidth(c) >= metrics.horizontalAdvance(grid->cells(c, row)) + margins,
                     qPrintable(grid->cells(c, row)));
    }
    QVERIFY(frm->width() > before);
    QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
}

// A list of all 28 remainder patterns of divisor 3 stops widening its column, so that the value and the verdict
// stay in view without scrolling in a window that fits the screen; the list shows whole as its cell's tooltip.
void tst_filterCHK::longListKeepsTheValueAndVerdictInView()
{
    QStringList patterns;
    for (int zero = 0; zero <= 6; ++zero) {
        for (int one = 0; zero + one <= 6; ++one)
            patterns << QStringLiteral("%1%2%3").arg(zero).arg(one).arg(6 - zero - one);
    }
    QCOMPARE(patterns.size(), 28);
    const QString list = patterns.join(QStringLiteral(", "));
    ConditionState state = startUpConditionState();
    UserSchemes schemes;
    ConditionPanel panel(state, schemes);
    panel.setChecked(QStringLiteral("ck_Filter_Rmode"), true);
    state.setText(QStringLiteral("ED_Filter_Rmode"), list);
    const QString path = m_dir->filePath(QStringLiteral("UserSet/patterns.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SaveFilterConditions(state));
    }
    TFilterchkFrm* frm = open();
    QVERIFY(frm);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    auto* grid = in<ExtStringGrid>(frm, "ExtStringGrid1");
    in<QLineEdit>(frm, "Edit1")->setText(path);
    in<QPushButton>(frm, "BitBtn2")->click();
    QCoreApplication::processEvents();
    QCOMPARE(grid->cells(1, 1), QStringLiteral("余数比"));
    QCOMPARE(grid->cells(4, 1), list);
    QVERIFY(!grid->cells(5, 1).isEmpty());

    QVERIFY(QFontMetrics(grid->font()).horizontalAdvance(list) > frm->screen()->availableGeometry().width());
    QVERIFY(frm->frameGeometry().width() <= frm->screen()->availableGeometry().width());
    for (const int c : {5, 6}) {
        const QRect cell = grid->visualRect(grid->gridModel()->index(1, c));
        QVERIFY2(grid->viewport()->rect().contains(cell), qPrintable(QString::number(c)));
    }
    QCOMPARE(grid->horizontalScrollBar()->value(), 0);

    const QPoint at = grid->visualRect(grid->gridModel()->index(1, 4)).center();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &help);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), list);
    QToolTip::hideText();
}

// The verification has no row for the expression condition: a file whose expression cannot be evaluated is
// verified on its other conditions, with nothing to say about the expression.
void tst_filterCHK::expressionIsNotEvaluated()
{
    TFilterchkFrm* frm = open();
    QVERIFY(frm);
    const QString path = saveConditions({"ck_sum16", "20", "40"});
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(Gbk::encode(QStringLiteral("[表达式过滤]\r\n启用=Yes\r\n表达式=循环\r\n过滤奇偶=1\r\n奇偶=0\r\n")));
    }
    in<QLineEdit>(frm, "Edit1")->setText(path);
    in<QPushButton>(frm, "BitBtn2")->click();
    auto* grid = in<ExtStringGrid>(frm, "ExtStringGrid1");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->cells(1, 1), QStringLiteral("首尾和值"));
    QCOMPARE(in<QLabel>(frm, "LB_Result")->text(), QStringLiteral("总过滤条件数：1　　正确：0　　错误：1"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

TAVRIN_TEST_MAIN(tst_filterCHK)
#include "tst_filterCHK.moc"
