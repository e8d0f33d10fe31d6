#include "stats/ui/DetailInteger.h"

#include "core/Constants.h"
#include "core/DrawRecord.h"
#include "core/ui/RadioGroup.h"
#include "platform/IniFile.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/integerSeries.h"
#include "tests/analysis/ui/analysisWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

namespace {

// Five draws 2020001 … 2020005.
std::shared_ptr<const DrawHistoryData> fiveDraws()
{
    const std::vector<DrawRecord> draws = {
        {2020001, 2, 10, 19, 22, 24, 32, 14}, {2020002, 1, 2, 3, 4, 5, 6, 1},  {2020003, 7, 8, 9, 10, 11, 12, 2},
        {2020004, 13, 14, 15, 16, 17, 18, 3}, {2020005, 1, 3, 5, 7, 9, 11, 4},
    };
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(draws));
}

DetailIntegerSource source(const std::vector<int>& values, const QString& start)
{
    DetailIntegerSource s;
    for (std::size_t i = 0; i < values.size(); ++i)
        s.series.Periods.push_back(2020001 + int(i));
    s.series.Values = values;
    s.status = QStringLiteral("测试列");
    s.startText = start;
    return s;
}

QString label(QWidget* frm, const char* name)
{
    return control<QLabel>(frm, QLatin1String(name))->text();
}

void doubleClickCell(ExtStringGrid* grid, int col, int row)
{
    grid->setCurrentCell(col, row);
    const QModelIndex index = grid->model()->index(row, col);
    const QRect rect = grid->visualRect(index);
    QVERIFY(rect.isValid());
    QWidget* target = grid->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(target, Qt::LeftButton, {}, rect.center());
}

} // namespace

class TestDetailInteger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void nextValuePagesFollowEverySearch();
    void missingSequenceIsReported();
    void parameterFallsBackToFive();
    void spaceRunsTheSearchDigitsDoNot();
    void curvePaging_data();
    void curvePaging();
    void barsByValueAndByCount();
    void averageStartsAtTheWindow();
    void freshSettingsGiveTheDefaults();
    void settingsRoundTrip();
    void narrowSavedBoundsAreIgnored();
    void failedSettingsWriteIsReportedAndTheWindowCloses();
    void distributionTabHiddenForAWideSpan();
    void redGridDoubleClickOpensTheOmissionDetail();
    void blueGridDoubleClickOpensTheOmissionDetail();
    void firstColumnOpensNothing();
    void omissionDetailFollowsANewHistory();

private:
    TDetailIntegerFrm* open(const std::vector<int>& values, const QString& start)
    {
        return TDetailIntegerFrm::Open(nullptr, m_dialogs, m_dir->path(), fiveDraws(), source(values, start));
    }
    QString iniPath() const { return m_dir->filePath(QStringLiteral("YarvSet.ini")); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void TestDetailInteger::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(tenDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void TestDetailInteger::init()
{
    QFile::remove(iniPath());
    QDir(iniPath()).removeRecursively();
    m_dialogs.clear();
}

void TestDetailInteger::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TDetailIntegerFrm*>(w))
            w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDetailInteger::search_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("odd");
    QTest::addColumn<QString>("lastNextDraw");
    QTest::addColumn<QString>("lastNextValue");
    QTest::addColumn<bool>("pagesEnabled");
    QTest::addColumn<QString>("firstBefore");
    QTest::addColumn<QString>("nextValue");

    // 3 5 3 5 3 over the draws 2020001 … 2020005.
    QTest::newRow("3 5: two matches") << "3 5" << 2 << 2 << "01 03 05 07 09 11+04"
                                      << "3" << true << "---"
                                      << "3";
    QTest::newRow("3: open match at the end") << "3" << 3 << 2 << "---"
                                              << "-1" << true << "---"
                                              << "5";
    QTest::newRow("longer than the series") << "3 5 3 5 3 5" << 0 << 0 << ""
                                            << "" << false << ""
                                            << "";
}

void TestDetailInteger::search()
{
    QFETCH(QString, sequence);
    QFETCH(int, matches);
    QFETCH(int, odd);
    QFETCH(QString, lastNextDraw);
    QFETCH(QString, lastNextValue);
    QFETCH(bool, pagesEnabled);
    QFETCH(QString, firstBefore);
    QFETCH(QString, nextValue);

    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, sequence);
    QCOMPARE(DetailIntegerFrm.data(), frm);
    QCOMPARE(frm->windowTitle(), QStringLiteral("详细分析"));
    QCOMPARE(frm->statusText(0), QStringLiteral("测试列"));
    QCOMPARE(label(frm, "LB_NextAll"), QString::number(matches));
    QCOMPARE(label(frm, "LB_NextO"), QString::number(odd));
    auto* table = control<ExtStringGrid>(frm, QStringLiteral("ExtStringGrid1"));
    QCOMPARE(table->colCount(), 10);
    QCOMPARE(table->rowCount(), std::max(matches, 1) + 1);
    const int last = table->rowCount() - 1;
    QCOMPARE(table->cells(8, last), lastNextDraw);
    QCOMPARE(table->cells(9, last), lastNextValue);
    QCOMPARE(table->cells(1, 1), firstBefore);
    QCOMPARE(table->currentRow(), last);
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageControl2"))->isEnabled(), pagesEnabled);
    if (matches == 0) {
        QCOMPARE(label(frm, "LB_NextMin"), QStringLiteral("0"));
        QCOMPARE(label(frm, "LB_NextMax"), QStringLiteral("0"));
        QVERIFY(control<ChartView>(frm, QStringLiteral("CT_4"))->data().series[0].points.empty());
    } else {
        // The next-value bars are those of this search: one value followed both closed matches.
        const auto& bars = control<ChartView>(frm, QStringLiteral("CT_4"))->data().series[0].points;
        QCOMPARE(bars.size(), std::size_t(1));
        QCOMPARE(bars[0].label, nextValue);
        QCOMPARE(bars[0].y, 2.0);
    }
    // The distribution tab shows, the text table does not.
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageControl1"));
    QVERIFY(pages->isTabVisible(2));
    QVERIFY(!pages->isTabVisible(4));
}

void TestDetailInteger::nextValuePagesFollowEverySearch()
{
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("3 5"));
    auto* edit = control<QLineEdit>(frm, QStringLiteral("edit1"));
    auto* bars = control<ChartView>(frm, QStringLiteral("CT_4"));
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageControl2"));
    QCOMPARE(bars->data().series[0].points.size(), std::size_t(1));
    QCOMPARE(bars->data().series[0].points[0].label, QStringLiteral("3"));
    edit->setText(QStringLiteral("5"));
    frm->BitBtn1Click();
    QCOMPARE(bars->data().series[0].points.size(), std::size_t(1));
    QCOMPARE(bars->data().series[0].points[0].label, QStringLiteral("3"));
    QCOMPARE(bars->data().series[0].points[0].y, 2.0);
    // Only the open match at the end: the table page, the pages locked.
    edit->setText(QStringLiteral("5 3 5 3"));
    pages->setCurrentIndex(2);
    frm->BitBtn1Click();
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(!pages->isEnabled());
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("1"));
    QCOMPARE(label(frm, "LB_NextMax"), QStringLiteral("0"));
    // No match: every next-value chart emptied.
    edit->setText(QStringLiteral("7"));
    frm->BitBtn1Click();
    QVERIFY(bars->data().series[0].points.empty());
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_2"))->data().series[0].points.empty());
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_2A"))->data().series[0].points.empty());
    QVERIFY(!pages->isEnabled());
}

void TestDetailInteger::parameterFallsBackToFive()
{
    TDetailIntegerFrm* frm = open({3, 6, 7, 12}, QStringLiteral("3"));
    control<RadioGroup>(frm, QStringLiteral("RG_1"))->setItemIndex(6);
    auto* divisor = control<QComboBox>(frm, QStringLiteral("CB_YS1"));
    divisor->lineEdit()->clear();
    QTest::keyClicks(divisor->lineEdit(), QStringLiteral("0"));
    QCOMPARE(divisor->currentText(), QStringLiteral("5"));
    QStringList derived;
    for (const Chart::Point& p : control<ChartView>(frm, QStringLiteral("CT_1A"))->data().series[0].points)
        derived << QString::number(p.y);
    QCOMPARE(derived.join(QLatin1Char(' ')), QStringLiteral("3 1 2 2"));
}

void TestDetailInteger::missingSequenceIsReported()
{
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("3 5"));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("2"));
    control<QLineEdit>(frm, QStringLiteral("edit1"))->setText(QStringLiteral(" - "));
    frm->BitBtn1Click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("请输入要分析的走势!"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    auto* table = control<ExtStringGrid>(frm, QStringLiteral("ExtStringGrid1"));
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(table->cells(0, 1).isEmpty());
    // The labels keep the last search.
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("2"));
    QVERIFY(frm->nextValues().empty());
}

void TestDetailInteger::spaceRunsTheSearchDigitsDoNot()
{
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("9"));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("0"));
    auto* edit = control<QLineEdit>(frm, QStringLiteral("edit1"));
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("35"));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("0"));
    edit->setText(QStringLiteral("3"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(edit->text(), QStringLiteral("3 "));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("3"));
    QCOMPARE(edit->cursorPosition(), 0);
    // Enter runs it too.
    edit->setText(QStringLiteral("3 5"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("2"));
}

void TestDetailInteger::curvePaging_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<bool>("scroll");
    QTest::addColumn<int>("trackMax");
    QTest::addColumn<double>("axisMin");
    QTest::addColumn<double>("axisMax");

    QTest::newRow("page 0 shows all") << 40 << "0" << false << 0 << 1.0 << 40.0;
    QTest::newRow("31 points, page 30") << 31 << "30" << false << 0 << 1.0 << 31.0;
    QTest::newRow("32 points, page 30") << 32 << "30" << true << 3 << 3.0 << 32.0;
}

void TestDetailInteger::curvePaging()
{
    QFETCH(int, points);
    QFETCH(QString, pageSize);
    QFETCH(bool, scroll);
    QFETCH(int, trackMax);
    QFETCH(double, axisMin);
    QFETCH(double, axisMax);

    IniFile ini(iniPath());
    ini.writeString(QStringLiteral("Next"), QStringLiteral("SelfLineQS"), pageSize);
    QVERIFY(ini.save());
    std::vector<int> values;
    for (int i = 0; i < points; ++i)
        values.push_back(i % 7);
    TDetailIntegerFrm* frm = open(values, QStringLiteral("1"));
    // The restored page size moves the trackbar by its own rule; the drawing sets it as below.
    frm->DrawTrendCurves();
    QCOMPARE(control<QWidget>(frm, QStringLiteral("PN_bar1"))->isVisibleTo(frm), scroll);
    auto* track = control<QSlider>(frm, QStringLiteral("TB_1"));
    if (scroll) {
        QCOMPARE(track->minimum(), 1);
        QCOMPARE(track->maximum(), trackMax);
        QCOMPARE(track->value(), trackMax);
    }
    for (const char* name : {"CT_1", "CT_1A"}) {
        const Chart::Axis& axis = control<ChartView>(frm, QLatin1String(name))->data().bottomAxis;
        QVERIFY(!axis.automatic);
        QCOMPARE(axis.min, axisMin);
        QCOMPARE(axis.max, axisMax);
    }
    QCOMPARE(control<ChartView>(frm, QStringLiteral("CT_1"))->data().series[0].points.size(), std::size_t(points));
}

void TestDetailInteger::barsByValueAndByCount()
{
    TDetailIntegerFrm* frm = open({1, 1, 4}, QStringLiteral("1"));
    auto* chart = control<ChartView>(frm, QStringLiteral("CT_3"));
    auto labels = [chart] {
        QStringList texts;
        for (const Chart::Point& p : chart->data().series[0].points)
            texts << p.label + QLatin1Char(':') + QString::number(p.y);
        return texts.join(QLatin1Char(' '));
    };
    QCOMPARE(labels(), QStringLiteral("1:2 2:0 3:0 4:1"));
    control<RadioGroup>(frm, QStringLiteral("RG_3"))->setItemIndex(1);
    QCOMPARE(labels().left(3), QStringLiteral("1:2"));
    QCOMPARE(chart->data().series[0].points.size(), std::size_t(4));
}

void TestDetailInteger::averageStartsAtTheWindow()
{
    std::vector<int> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(i);
    TDetailIntegerFrm* frm = open(values, QStringLiteral("1"));
    // 40 points, page 30: the last page shows 11 … 40.
    control<QCheckBox>(frm, QStringLiteral("ck_avg1"))->setChecked(true);
    const Chart::Series& average = control<ChartView>(frm, QStringLiteral("CT_1"))->data().series[1];
    QVERIFY(average.active);
    QCOMPARE(average.points.front().x, 11.0);
    QCOMPARE(average.points.front().y, 10.0);
    QCOMPARE(average.points.back().x, 40.0);
    control<QCheckBox>(frm, QStringLiteral("ck_avg1"))->setChecked(false);
    QVERIFY(!control<ChartView>(frm, QStringLiteral("CT_1"))->data().series[1].active);
}

void TestDetailInteger::freshSettingsGiveTheDefaults()
{
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("3"));
    const std::pair<const char*, const char*> texts[] = {
        {"CB_lx1", "1"}, {"CB_DX1", "10"}, {"CB_YS1", "5"},  {"CB_QJ1", "3"},  {"CB_LX2", "1"},  {"CB_DX2", "10"},
        {"CB_YS2", "5"}, {"CB_QJ2", "3"},  {"CB_QS1", "30"}, {"CB_QS2", "30"}, {"CB_QS3", "30"}, {"CB_QS4", "30"},
    };
    for (auto [name, text] : texts)
        QCOMPARE(control<QComboBox>(frm, QLatin1String(name))->currentText(), QLatin1String(text));
    QVERIFY(!control<QCheckBox>(frm, QStringLiteral("ck_Y1"))->isChecked());
    QVERIFY(!control<QCheckBox>(frm, QStringLiteral("ck_3D3"))->isChecked());
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RG_1"))->itemIndex(), 0);
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_lx1"))->isEnabled());
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageControl1"))->currentIndex(), 0);
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(DetailIntegerFrm.isNull());
    IniFile ini(iniPath());
    QCOMPARE(ini.readString(QStringLiteral("Next"), QStringLiteral("SelfColor1")), QStringLiteral("$00C9FEEA"));
    QCOMPARE(ini.readString(QStringLiteral("Next"), QStringLiteral("SelfColor2")), QStringLiteral("$00F2FDDF"));
    QCOMPARE(ini.readString(QStringLiteral("Next"), QStringLiteral("SelfLX")), QStringLiteral("1"));
}

void TestDetailInteger::settingsRoundTrip()
{
    {
        IniFile ini(iniPath());
        ini.writeString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("kept"));
        QVERIFY(ini.save());
    }
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3, 7, 1}, QStringLiteral("3"));
    control<RadioGroup>(frm, QStringLiteral("RG_1"))->setItemIndex(6);
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_YS1"))->isEnabled());
    control<QComboBox>(frm, QStringLiteral("CB_YS1"))->setEditText(QStringLiteral("4"));
    control<QComboBox>(frm, QStringLiteral("CB_QS2"))->setEditText(QStringLiteral("20"));
    control<QLineEdit>(frm, QStringLiteral("ED_ZD2"))->setText(QStringLiteral("1 3"));
    control<QCheckBox>(frm, QStringLiteral("ck_avg2"))->setChecked(true);
    control<QCheckBox>(frm, QStringLiteral("ck_Timers4"))->setChecked(true);
    control<RadioGroup>(frm, QStringLiteral("RG_4"))->setItemIndex(1);
    control<QTabWidget>(frm, QStringLiteral("PageControl1"))->setCurrentIndex(3);
    control<QTabWidget>(frm, QStringLiteral("PageControl2"))->setCurrentIndex(2);
    frm->setGeometry(150, 120, 760, 520);
    const QRect bounds = frm->geometry();
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    IniFile ini(iniPath());
    QCOMPARE(ini.readString(QStringLiteral("Other"), QStringLiteral("Key")), QStringLiteral("kept"));
    QCOMPARE(ini.keys(QStringLiteral("Next")).size(), 32);
    QCOMPARE(ini.readInteger(QStringLiteral("MyPos"), QStringLiteral("width"), 0), bounds.width());

    TDetailIntegerFrm* again = open({3, 5, 3, 5, 3, 7, 1}, QStringLiteral("3"));
    QCOMPARE(control<RadioGroup>(again, QStringLiteral("RG_1"))->itemIndex(), 6);
    QCOMPARE(control<QComboBox>(again, QStringLiteral("CB_YS1"))->currentText(), QStringLiteral("4"));
    QVERIFY(control<QComboBox>(again, QStringLiteral("CB_YS1"))->isEnabled());
    QCOMPARE(control<QComboBox>(again, QStringLiteral("CB_QS2"))->currentText(), QStringLiteral("20"));
    QCOMPARE(control<QLineEdit>(again, QStringLiteral("ED_ZD2"))->text(), QStringLiteral("1 3"));
    QVERIFY(control<QCheckBox>(again, QStringLiteral("ck_avg2"))->isChecked());
    QVERIFY(control<QCheckBox>(again, QStringLiteral("ck_Timers4"))->isChecked());
    QCOMPARE(control<RadioGroup>(again, QStringLiteral("RG_4"))->itemIndex(), 1);
    QCOMPARE(control<QTabWidget>(again, QStringLiteral("PageControl1"))->currentIndex(), 3);
    QCOMPARE(control<QTabWidget>(again, QStringLiteral("PageControl2"))->currentIndex(), 2);
    QCOMPARE(again->geometry().size(), bounds.size());
}

void TestDetailInteger::narrowSavedBoundsAreIgnored()
{
    IniFile ini(iniPath());
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("Top"), 50);
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("Left"), 60);
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("width"), 100);
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("Height"), 900);
    QVERIFY(ini.save());
    TDetailIntegerFrm* frm = open({3, 5}, QStringLiteral("3"));
    QVERIFY(frm->width() != 100);
    QVERIFY(frm->height() != 900);
}

void TestDetailInteger::failedSettingsWriteIsReportedAndTheWindowCloses()
{
    // A folder where the settings file belongs cannot be written.
    QVERIFY(QDir().mkpath(iniPath()));
    TDetailIntegerFrm* frm = open({3, 5, 3}, QStringLiteral("3"));
    QVERIFY(frm->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(DetailIntegerFrm.isNull());
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, Tavrin::WriteFailedText + iniPath());
}

void TestDetailInteger::distributionTabHiddenForAWideSpan()
{
    TDetailIntegerFrm* frm = open({0, 100, 3}, QStringLiteral("3"));
    QVERIFY(!control<QTabWidget>(frm, QStringLiteral("PageControl1"))->isTabVisible(2));
    TDetailIntegerFrm* narrow = open({0, 99, 3}, QStringLiteral("3"));
    QVERIFY(control<QTabWidget>(narrow, QStringLiteral("PageControl1"))->isTabVisible(2));
    QCOMPARE(DetailIntegerFrm.data(), narrow);
}

void TestDetailInteger::redGridDoubleClickOpensTheOmissionDetail()
{
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    // The default column order shows red 19 in column 19: drawn in draws 4 and 9 of ten.
    doubleClickCell(grid, 19, 3);
    QVERIFY(DetailIntegerFrm);
    QCOMPARE(DetailIntegerFrm->statusText(0), QStringLiteral("红球19的遗漏值详细分析(趋势图中的蓝色点是当前遗漏值)"));
    QCOMPARE(DetailIntegerFrm->parentWidget(), frm.get());
    QCOMPARE(control<QLineEdit>(DetailIntegerFrm, QStringLiteral("edit1"))->text(), QStringLiteral("4"));
    // Series 3, 4, 1: the search for 4 ends at the second point and is followed by 1.
    QCOMPARE(label(DetailIntegerFrm, "LB_NextAll"), QStringLiteral("1"));
    QCOMPARE(DetailIntegerFrm->nextValues(), std::vector<int>{1});
    // The status text names the current absence the blue point of the curve: the last point, only it.
    const auto& curve = control<ChartView>(DetailIntegerFrm, QStringLiteral("CT_1"))->data().series[0].points;
    QCOMPARE(curve.size(), std::size_t(3));
    QCOMPARE(curve[0].color, int(VclColor::clRed));
    QCOMPARE(curve[1].color, int(VclColor::clRed));
    QCOMPARE(curve[2].color, int(VclColor::clBlue));
    DetailIntegerFrm->close();
    // A series of another creator keeps its last point red.
    TDetailIntegerFrm* plain = open({3, 4, 1}, QStringLiteral("4"));
    QCOMPARE(control<ChartView>(plain, QStringLiteral("CT_1"))->data().series[0].points.back().color,
             int(VclColor::clRed));
}

void TestDetailInteger::blueGridDoubleClickOpensTheOmissionDetail()
{
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main8")));
    auto* blueTabs = control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"));
    blueTabs->setCurrentIndex(blueTabs->count() - 1);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"));
    // Blue 16 never drawn: one point, the latest period with the ten draws of absence.
    doubleClickCell(grid, 16, 3);
    QVERIFY(DetailIntegerFrm);
    QCOMPARE(DetailIntegerFrm->statusText(0), QStringLiteral("蓝球16的遗漏值详细分析(趋势图中的蓝色点是当前遗漏值)"));
    QCOMPARE(control<QLineEdit>(DetailIntegerFrm, QStringLiteral("edit1"))->text(), QStringLiteral("0"));
    const auto& points = control<ChartView>(DetailIntegerFrm, QStringLiteral("CT_1"))->data().series[0].points;
    QCOMPARE(points.size(), std::size_t(1));
    QCOMPARE(points[0].y, 10.0);
    QCOMPARE(points[0].label, QStringLiteral("2020010"));
    DetailIntegerFrm->close();
}

void TestDetailInteger::firstColumnOpensNothing()
{
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    grid->setCurrentCell(0, 3);
    emit grid->cellDoubleClicked(0, 3);
    QVERIFY(DetailIntegerFrm.isNull());
}

// A draw entered while the omission detail of blue 16 is open: the series is made again over the new history at
// once; hidden, the window catches up when shown again.
void TestDetailInteger::omissionDetailFollowsANewHistory()
{
    TempAppDir dir(tenDraws());
    auto frm = openAnalysisWindow(dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main8")));
    auto* blueTabs = control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"));
    blueTabs->setCurrentIndex(blueTabs->count() - 1);
    doubleClickCell(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid")), 16, 3);
    QPointer<TDetailIntegerFrm> window = DetailIntegerFrm;
    QVERIFY(window);
    const auto points = [&window] {
        std::vector<double> ys;
        for (const Chart::Point& p : control<ChartView>(window, QStringLiteral("CT_1"))->data().series[0].points)
            ys.push_back(p.y);
        return ys;
    };
    const auto expected = [&frm] {
        std::vector<double> ys;
        for (int v : BuildOmissionSeries(*frm->state().historySnapshot(), false, 16).Values)
            ys.push_back(v);
        return ys;
    };
    QCOMPARE(points(), std::vector<double>{10.0});

    QVERIFY(frm->drawStore().insert({2020011, 1, 2, 3, 4, 5, 6, 16}));
    frm->reloadDrawHistory();
    QCOMPARE(points(), expected());
    QVERIFY(points() != std::vector<double>{10.0});

    window->hide();
    QVERIFY(frm->drawStore().insert({2020012, 1, 2, 3, 4, 5, 6, 2}));
    frm->reloadDrawHistory();
    QVERIFY(points() != expected());
    window->show();
    QCOMPARE(points(), expected());
    QVERIFY(m_dialogs.messages().isEmpty());
    window->close();
}

QTEST_MAIN(TestDetailInteger)
#include "tst_DetailInteger.moc"
