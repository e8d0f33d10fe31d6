#include "analysis/numberAnalysis.h"
#include "analysis/numberAnalysisGroups.h"
#include "analysis/redHistoryGroups.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "core/Constants.h"
#include "core/SchemeRecords.h"
#include "core/schemeLoading.h"
#include "platform/IniFile.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/analysis/ui/analysisWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString SumKey = QStringLiteral("统计数据|红球分析|和值分析|和");
const QString PrimeKey = QStringLiteral("统计数据|红球分析|质数分析|质数号码");

// Ticks or unticks a box as a click would.
void setBox(const std::unique_ptr<TMainFrm>& frm, const char* box, bool ticked)
{
    QCheckBox* check = control<QCheckBox>(frm, QString::fromLatin1(box));
    QVERIFY(check);
    check->setChecked(ticked);
}

// Chooses an item of a combo as the user does.
void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QString keyOf(const char* box)
{
    return FindAnalysisGroup(QString::fromLatin1(box))->keyTitle();
}

// The columns of the group whose title ends with one of the texts given.
QList<int> columnsEndingWith(ExtStringGrid* grid, int first, int count, const QStringList& ends)
{
    QList<int> found;
    for (int c = first; c < first + count; ++c) {
        for (const QString& end : ends) {
            if (grid->title(c).endsWith(QLatin1Char('|') + end))
                found << c;
        }
    }
    return found;
}

} // namespace

class TestNumberAnalysisPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pagesBoxesAndGrid();
    void loadSelectsTheLastThirtyDraws();
    void rangeChangeReticksInTableOrder();
    void reversedRangeShowsTheSameRows();
    void retickShowsTheColumnsAgain();
    void optionCombosFollowTheirBoxes();
    void blueZoneChangeReusesItsColumns();
    void remainderDivisorRefillsInPlace();
    void schemeChoiceIsWrittenAndTicks();
    void schemeChoiceWriteFailureIsReported();
    void divisorHint();
    void hotRefreshUsesTheNewSpan();
    void emptyHotEditStopsTheUntick_data();
    void emptyHotEditStopsTheUntick();
    void hotEditsTakeDigitsOnly();
    void nothingActsDuringABuild();
    void everyGroupOnTheRealHistory();
    void valuesOfAPageNeverShown();

private:
    std::unique_ptr<TMainFrm> open() { return openAnalysisWindow(*m_dir, m_dialogs, m_launcher); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void TestNumberAnalysisPage::initTestCase()
{
    std::vector<DrawRecord> draws;
    // Forty draws of one year: enough for the default range to start after the first draw.
    for (int k = 0; k < 40; ++k) {
        const int base = k % 27;
        draws.push_back({2021001 + k, base + 1, base + 2, base + 3, base + 5, base + 6, base + 7, k % 16 + 1});
    }
    m_dir = std::make_unique<TempAppDir>(draws);
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void TestNumberAnalysisPage::init()
{
    QFile::remove(m_dir->filePath(QStringLiteral("YarvSet.ini")));
    QFile::remove(m_dir->filePath(QStringLiteral("UserSet/Areas.txt")));
    m_dialogs.clear();
}

void TestNumberAnalysisPage::pagesBoxesAndGrid()
{
    auto frm = open();
    QVERIFY(frm);
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"));
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("基本"));
    QCOMPARE(pages->tabText(2), QStringLiteral("蓝球"));
    for (const AnalysisGroup& group : AnalysisGroups()) {
        QCheckBox* box = control<QCheckBox>(frm, group.box);
        QVERIFY2(box, qPrintable(group.box));
        QCOMPARE(box->text(), group.caption);
        QVERIFY(pages->widget(int(group.page))->isAncestorOf(box));
    }
    QVERIFY(pages->widget(1)->isAncestorOf(control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"))));
    for (const AnalysisOptionCombo& option : AnalysisOptionCombos()) {
        QComboBox* combo = control<QComboBox>(frm, option.combo);
        QCOMPARE(combo->count(), option.last - option.first + 1);
        QCOMPARE(combo->currentText().toInt(), option.initial);
        QVERIFY(!combo->isEnabled());
    }
    QVERIFY(!control<QWidget>(frm, QStringLiteral("PN_analysis_hot"))->isEnabled());
    QCOMPARE(control<QToolButton>(frm, QStringLiteral("SBT_analysis_hot"))->toolTip(), HotColdRefreshHint);
    for (const char* label : {"Label40", "Label39", "Label38", "Label37", "Label36", "Label35", "Label34"})
        QVERIFY2(control<QWidget>(frm, QString::fromLatin1(label)), label);

    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    QCOMPARE(grid->colCount(), 8);
    QCOMPARE(grid->title(0), QStringLiteral("开奖号码|期 号"));
    QCOMPARE(grid->defaultRowHeight(), 18);
    QCOMPARE(grid->cells(0, grid->rowCount() - 1), AnalysisSummaryLabel);
    QCOMPARE(grid->currentRow(), grid->rowCount() - 1);
}

void TestNumberAnalysisPage::loadSelectsTheLastThirtyDraws()
{
    auto frm = open();
    QVERIFY(frm);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start"))->currentIndex(), 40 - 30);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Analysis_end"))->currentIndex(), 39);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    QCOMPARE(grid->rowCount(), 32);
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2021011"));
}

void TestNumberAnalysisPage::rangeChangeReticksInTableOrder()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* custom = control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"));
    custom->setChecked(true);
    setBox(frm, "ck_analysis_prime", true);
    setBox(frm, "ck_Analysis_sum", true);
    QVERIFY(grid->findColumnGroup(PrimeKey) < grid->findColumnGroup(SumKey));

    choose(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")), 35);
    QCOMPARE(grid->rowCount(), 5 + 2);
    QCOMPARE(grid->findColumnGroup(SumKey), 8);
    QCOMPARE(grid->findColumnGroup(PrimeKey), 8 + 3);
    QCOMPARE(grid->colCount(), 8 + 3 + 4);
    QVERIFY(control<QCheckBox>(frm, QStringLiteral("ck_Analysis_sum"))->isChecked());
    QVERIFY(custom->isChecked());
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    // Row 1 is draw 35, whose sum is compared with the draw before it.
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2021036"));
    QCOMPARE(grid->cells(8, 1), QStringLiteral("72"));
    QCOMPARE(grid->cells(9, 1), QStringLiteral("6"));
}

void TestNumberAnalysisPage::reversedRangeShowsTheSameRows()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_sum", true);
    m_dialogs.clear();
    const auto rows = [grid] {
        QStringList texts;
        for (int r = 1; r < grid->rowCount(); ++r)
            texts << grid->cells(0, r) + QLatin1Char(' ') + grid->cells(8, r) + QLatin1Char(' ') + grid->cells(9, r);
        return texts;
    };
    auto* start = control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start"));
    auto* end = control<QComboBox>(frm, QStringLiteral("CB_Analysis_end"));
    choose(start, 3);
    choose(end, 12);
    const QStringList forward = rows();
    choose(start, 12);
    choose(end, 3);
    QCOMPARE(rows(), forward);
    QCOMPARE(start->currentIndex(), 12);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void TestNumberAnalysisPage::retickShowsTheColumnsAgain()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_sum", true);
    QCOMPARE(frm->statusText(), QStringLiteral("和值分析完成"));
    QCOMPARE(grid->currentCol(), 10);
    grid->setCells(8, 1, QStringLiteral("x")); // a recompute would overwrite it
    setBox(frm, "ck_Analysis_sum", false);
    QVERIFY(!grid->columnVisible(8) && !grid->columnVisible(10));
    setBox(frm, "ck_Analysis_sum", true);
    QCOMPARE(grid->colCount(), 11);
    QVERIFY(grid->columnVisible(8) && grid->columnVisible(10));
    QCOMPARE(grid->cells(8, 1), QStringLiteral("x"));
    QCOMPARE(frm->statusText(), AnalysisInitStatus);
    QCOMPARE(grid->currentCol(), 8);
    QCOMPARE(grid->currentRow(), grid->rowCount() - 1);
}

void TestNumberAnalysisPage::optionCombosFollowTheirBoxes()
{
    auto frm = open();
    QVERIFY(frm);
    for (const AnalysisOptionCombo& option : AnalysisOptionCombos()) {
        QComboBox* combo = control<QComboBox>(frm, option.combo);
        setBox(frm, qPrintable(option.box), true);
        QVERIFY2(combo->isEnabled(), qPrintable(option.combo));
        setBox(frm, qPrintable(option.box), false);
        QVERIFY(!combo->isEnabled());
    }
    setBox(frm, "ck_analysis_hot", true);
    QVERIFY(control<QWidget>(frm, QStringLiteral("PN_analysis_hot"))->isEnabled());
    QVERIFY(frm->statusText().startsWith(QStringLiteral("下期热号")));
    // The zone list of the red zones follows the last run.
    setBox(frm, "ck_analysis_area", true);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_analysis_area"))->toolTip(), ZoneLayoutText(8));
}

void TestNumberAnalysisPage::blueZoneChangeReusesItsColumns()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_sum", true);
    setBox(frm, "ck_analysis_bArea", true);
    const int first = grid->findColumnGroup(keyOf("ck_analysis_bArea"));
    QCOMPARE(first, 11);
    const int columns = grid->colCount();
    const auto shown = [grid, first, columns] {
        int n = 0;
        for (int c = first; c < columns; ++c)
            n += grid->columnVisible(c) ? 1 : 0;
        return n;
    };
    const int shownAt4 = shown();
    choose(control<QComboBox>(frm, QStringLiteral("CB_analysis_bArea")), 8 - 2);
    QCOMPARE(grid->colCount(), columns);
    QCOMPARE(grid->findColumnGroup(keyOf("ck_analysis_bArea")), first);
    QVERIFY(shown() > shownAt4);
    QCOMPARE(frm->statusText(), QStringLiteral("蓝球区间分析完成！"));
}

void TestNumberAnalysisPage::remainderDivisorRefillsInPlace()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* divisor = control<QComboBox>(frm, QStringLiteral("CB_analysis_div"));
    divisor->setCurrentIndex(0); // 2, chosen before the box is ticked
    setBox(frm, "ck_analysis_div", true);
    const int first = grid->findColumnGroup(keyOf("ck_analysis_div"));
    const int count = grid->columnGroupSize(first);
    QCOMPARE(count, 35);
    const QStringList classes{"余0", "余1", "余2", "余3", "余4", "余5"};
    const auto visibleClasses = [&] {
        QStringList shown;
        for (int c : columnsEndingWith(grid, first, count, classes)) {
            if (grid->columnVisible(c))
                shown << grid->title(c).section(QLatin1Char('|'), -1);
        }
        shown.removeDuplicates();
        return shown;
    };
    QCOMPARE(visibleClasses(), (QStringList{"余0", "余1"}));
    const QString mode2 = grid->cells(first + 8, 2);

    choose(divisor, 5 - 2);
    QCOMPARE(grid->colCount(), first + count);
    QCOMPARE(grid->findColumnGroup(keyOf("ck_analysis_div")), first);
    QCOMPARE(visibleClasses(), (QStringList{"余0", "余1", "余2", "余3", "余4"}));
    QVERIFY(grid->cells(first + 8, 2) != mode2);

    setBox(frm, "ck_analysis_div", false);
    for (int c = first; c < first + count; ++c)
        QVERIFY(!grid->columnVisible(c));
}

void TestNumberAnalysisPage::schemeChoiceIsWrittenAndTicks()
{
    std::vector<ComAreaFilter> schemes(3);
    for (int n = 1; n <= 2; ++n) {
        schemes[std::size_t(n)].Name = QStringLiteral("方案") + QString::number(n);
        schemes[std::size_t(n)].aCount = 1;
        schemes[std::size_t(n)].aName[0] = QStringLiteral("A");
        schemes[std::size_t(n)].aNo[0] = QStringLiteral("1 2 3");
    }
    const QString path = m_dir->filePath(QStringLiteral("UserSet/Areas.txt"));
    QVERIFY(SchemeLoading::WriteAreaFile(path, schemes, 1));
    auto frm = open();
    QVERIFY(frm);
    auto* combo = control<QComboBox>(frm, QStringLiteral("CB_Analysis_ComArea"));
    QCOMPARE(combo->count(), 2);
    m_dialogs.clear();
    choose(combo, 1);
    QCOMPARE(IniFile(path).readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1), 2);
    QVERIFY(control<QCheckBox>(frm, QStringLiteral("ck_Analysis_ComArea"))->isChecked());
    QVERIFY(m_dialogs.messages().isEmpty());
}

void TestNumberAnalysisPage::schemeChoiceWriteFailureIsReported()
{
    auto frm = open();
    QVERIFY(frm);
    // A folder where the file should be cannot be written.
    const QString path = m_dir->filePath(QStringLiteral("UserSet/Areas.txt"));
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path));
    m_dialogs.clear();
    auto* combo = control<QComboBox>(frm, QStringLiteral("CB_Analysis_ComArea"));
    combo->addItem(QStringLiteral("方案"));
    choose(combo, 0);
    QDir(path).removeRecursively();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, Tavrin::WriteFailedText + path);
}

void TestNumberAnalysisPage::divisorHint()
{
    auto frm = open();
    QVERIFY(frm);
    auto* divisor = control<QComboBox>(frm, QStringLiteral("CB_analysis_div"));
    divisor->setCurrentIndex(1); // 3
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(divisor, &enter);
    QCOMPARE(divisor->toolTip().split(QLatin1Char('\n')).size(), 3);
    QVERIFY(divisor->toolTip().startsWith(QStringLiteral("0:3 6 9 ")));
    QVERIFY(frm->statusText().startsWith(QStringLiteral("0:3 6 9 ")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(divisor, &leave);
    QVERIFY(frm->statusText().isEmpty());

    auto* zones = control<QComboBox>(frm, QStringLiteral("CB_analysis_area"));
    QCoreApplication::sendEvent(zones, &enter);
    QCOMPARE(frm->statusText(),
             QStringLiteral("1[1～4]　2[5～8]　3[9～12]　4[13～16]　5[17～20]　6[21～24]　7[25～28]　8[29～33]"));
}

void TestNumberAnalysisPage::hotRefreshUsesTheNewSpan()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_analysis_hot", true);
    const int first = grid->findColumnGroup(keyOf("ck_analysis_hot"));
    const int columns = grid->colCount();
    const auto classes = [grid, first] {
        QStringList texts;
        for (int r = 1; r < grid->rowCount() - 1; ++r)
            texts << grid->cells(first + 6, r);
        return texts;
    };
    const QStringList atSix = classes();
    control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"))->setText(QStringLiteral("30"));
    control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot2"))->setText(QStringLiteral("1"));
    control<QToolButton>(frm, QStringLiteral("SBT_analysis_hot"))->click();
    QCOMPARE(grid->colCount(), columns);
    QVERIFY(classes() != atSix);
}

void TestNumberAnalysisPage::emptyHotEditStopsTheUntick_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("hot span") << "ED_analysis_hot1" << HotSpanEmptyMessage;
    QTest::newRow("hot count") << "ED_analysis_hot2" << HotMinEmptyMessage;
    QTest::newRow("cold span") << "ED_analysis_hot3" << ColdSpanEmptyMessage;
}

void TestNumberAnalysisPage::emptyHotEditStopsTheUntick()
{
    QFETCH(QString, edit);
    QFETCH(QString, message);
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_analysis_hot", true);
    const int first = grid->findColumnGroup(keyOf("ck_analysis_hot"));
    control<QLineEdit>(frm, edit)->clear();
    m_dialogs.clear();
    setBox(frm, "ck_analysis_hot", false);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, message);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QVERIFY(grid->columnVisible(first));
    QVERIFY(control<QWidget>(frm, QStringLiteral("PN_analysis_hot"))->isEnabled());
}

void TestNumberAnalysisPage::hotEditsTakeDigitsOnly()
{
    auto frm = open();
    QVERIFY(frm);
    setBox(frm, "ck_analysis_hot", true); // enables the panel
    auto* edit = control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1a2-"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("3x"));
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("1245"));
}

void TestNumberAnalysisPage::nothingActsDuringABuild()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_analysis_bArea", true);
    auto* start = control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start"));
    auto* blueZones = control<QComboBox>(frm, QStringLiteral("CB_analysis_bArea"));
    auto* odd = control<QCheckBox>(frm, QStringLiteral("ck_Analysis_odd"));
    const int shownStart = start->currentIndex();
    const int rows = grid->rowCount();
    // While the sum group appends its columns, the user changes the range, a box and an option.
    bool tried = false;
    const auto connection = connect(grid->model(), &QAbstractItemModel::columnsInserted, grid, [&] {
        if (tried)
            return;
        tried = true;
        odd->setChecked(true);
        choose(start, 0);
        choose(blueZones, 5);
    });
    setBox(frm, "ck_Analysis_sum", true);
    disconnect(connection);
    QVERIFY(tried);
    QVERIFY(!odd->isChecked());
    QCOMPARE(grid->findColumnGroup(keyOf("ck_Analysis_odd")), -1);
    QCOMPARE(start->currentIndex(), shownStart);
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(blueZones->currentText(), QStringLiteral("4"));
    QCOMPARE(frm->statusText(), QStringLiteral("和值分析完成"));
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    // Afterwards everything acts again.
    odd->setChecked(true);
    QVERIFY(grid->findColumnGroup(keyOf("ck_Analysis_odd")) > 0);
}

void TestNumberAnalysisPage::everyGroupOnTheRealHistory()
{
    TempAppDir real;
    QVERIFY2(real.isValid(), qPrintable(real.errorString()));
    auto frm = openAnalysisWindow(real, m_dialogs, m_launcher);
    QVERIFY(frm);
    m_dialogs.clear();
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    int expected = 8;
    for (const AnalysisGroup& group : AnalysisGroups()) {
        if (!group.built())
            continue;
        setBox(frm, qPrintable(group.box), true);
        QCOMPARE(grid->findColumnGroup(group.keyTitle()), expected);
        expected += int(group.columns.size());
    }
    QCOMPARE(grid->colCount(), expected);
    choose(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")), 0);
    QCOMPARE(grid->rowCount(), int(loadRealDraws().size()) + 2);
    QCOMPARE(grid->colCount(), expected);
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    QVERIFY(m_dialogs.messages().isEmpty());
}

QTEST_MAIN(TestNumberAnalysisPage)
// The filter tabs read the hot/cold and frequency values before the tab was ever shown.
void TestNumberAnalysisPage::valuesOfAPageNeverShown()
{
    auto frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    // Found without the test helper, which would bring the page up to date.
    auto* analysis = frm->findChild<NumberAnalysisPage*>();
    QVERIFY(analysis && !frm->findChild<QLineEdit*>(QStringLiteral("ED_analysis_hot1")));
    const std::array<QString, 3> hotCold{"6", "2", "6"};
    QCOMPARE(analysis->hotColdTexts(), hotCold);
    QCOMPARE(analysis->frequencyWindowText(), control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"))->text());
}

#include "tst_numberAnalysisPage.moc"
