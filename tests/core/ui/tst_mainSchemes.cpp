/*
 * Tests how the main window fills, chooses and keeps the scheme selectors on its tabs, using
 * interval area, matrix and expression scheme files written in GBK into one temporary application
 * directory. That directory is made once in initTestCase, and init clears every scheme file and
 * old store before each test, so a test sees only the files it writes itself. A typical test
 * writes files, opens the window through open() or openWhenRead(), then rewrites the files and
 * calls a Load* method to see what a reload keeps. Messages go to the fake dialog service, so the
 * tests read the texts the user would have been shown from m_dialogs.
 */
#include "app/mainPages.h"
#include "core/linkConditions.h"
#include "core/schemeLoading.h"
#include "core/ui/main.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/widgetActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

namespace {

// Three draw records passed to TempAppDir in initTestCase, enough data for the main window to open
// over.
std::vector<DrawRecord> fewDraws()
{
    return {{2005001, 1, 2, 3, 4, 5, 6, 7}, {2005002, 8, 9, 10, 11, 12, 13, 14}, {2005003, 3, 9, 17, 21, 28, 33, 2}};
}

// Builds the lines of one [AreaN] section: Name, aCount holding the zone count, then an aNameK and
// aNoK pair for each zone K counted from 1. For example, areaSection(2, "乙", {"b"}) gives [Area2],
// Name=乙, aCount=1, aName1=b, aNo1=1.
QStringList areaSection(int n, const QString& name, const QStringList& zones)
{
    QStringList lines{QStringLiteral("[Area%1]").arg(n), QStringLiteral("Name=") + name,
                      QStringLiteral("aCount=%1").arg(zones.size())};
    // The keys are 1-based, so z starts at 1 and the zone text is read from zones[z - 1].
    for (int z = 1; z <= zones.size(); ++z)
        lines << QStringLiteral("aName%1=").arg(z) + zones[z - 1] << QStringLiteral("aNo%1=%1").arg(z);
    return lines;
}

// Builds one [matrixN] section that places the numbers 1 to 33 row by row into a grid of cols
// columns, giving each number a ColK and a RowK key.
QStringList matrixSection(int n, const QString& name, int cols, int rows)
{
    QStringList lines{QStringLiteral("[matrix%1]").arg(n), QStringLiteral("Name=") + name,
                      QStringLiteral("ColCount=%1").arg(cols), QStringLiteral("RowCount=%1").arg(rows)};
    // Col cycles from 1 to cols, and Row is (i - 1) / cols + 1, capped at rows. For cols 5 and
    // rows 7, i = 33 gives Col 3 and Row 7. The cap only changes a value when cols * rows is below
    // 33.
    for (int i = 1; i <= 33; ++i) {
        lines << QStringLiteral("Col%1=%2").arg(i).arg((i - 1) % cols + 1)
              << QStringLiteral("Row%1=%2").arg(i).arg(qMin((i - 1) / cols + 1, rows));
    }
    return lines;
}

// Returns every item text in list order, or an empty list for an empty box, so that whole lists
// can be compared with QCOMPARE.
QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// QtTest runs the private slots in declaration order and calls init before each one. The fields
// persist from one test to the next, and init resets their file and fake state.
class tst_mainSchemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void selectorsOnTheirPages();
    void expressionsInEverySelector();
    void conditionChoiceAfterReload();
    void cutExpressionIsLeftOutAndNamedOnce();
    void lastExpressionDeleted();
    void areaChoiceInAnalysis_data();
    void areaChoiceInAnalysis();
    void matrixChoiceInAnalysis();
    void noticesFollowTheSchemes();
    void reloadKeepsTheFilterSchemeByName();
    void reloadKeepsTheMatrixRowAndColumn();
    void nameGivenTwiceChoosesTheLast();
    void emptyRowListFollowsTheReload();
    void redOrderScheme_data();
    void redOrderScheme();
    void failedMigrationIsReported();
    void damagedStoreInTheStatusLine();
    void damagedStoreAtStartUpIsShown();
    void areaSchemesWhenRead_data();
    void areaSchemesWhenRead();
    void damagedStoreWhenReadIsShown();
    void damagedSchemeFileIsSetAside_data();
    void damagedSchemeFileIsSetAside();

private:
    // Opens the window with the area schemes read after it is shown rather than before.
    std::unique_ptr<TMainFrm> openWhenRead();
    // Opens the window through the shared helper, with the schemes loaded during the start.
    std::unique_ptr<TMainFrm> open();
    // Writes lines as GBK to a path relative to the app directory. A failed QVERIFY returns only
    // from this helper, though the test is still marked as failed.
    void write(const QString& relative, const QStringList& lines);
    // An older store that is no database.
    void damageStore(const QString& relative);
    // Finds a widget of type T by object name under the window, through control<T>.
    template <typename T> T* child(const TMainFrm& frm, const QString& name) { return control<T>(&frm, name); }
    QComboBox* box(const TMainFrm& frm, const QString& name) { return child<QComboBox>(frm, name); }

    // Created once in initTestCase, and kept for the whole test case.
    std::unique_ptr<TempAppDir> m_dir;
    // Records every message the window shows. Each test clears it in init, and the tests compare
    // the recorded texts.
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_mainSchemes::initTestCase()
{
    // If the directory cannot be made, QVERIFY2 fails initTestCase with its error string, and
    // QtTest then skips the test functions.
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_mainSchemes::init()
{
    // YarvSet.ini is also removed, because redOrderScheme and failedMigrationIsReported write
    // settings into it that would otherwise reach later tests.
    for (const QString& file :
         {SchemeLoading::AreasFile, SchemeLoading::MatrixFile, SchemeLoading::ExpressionFile,
          SchemeLoading::OldAreasStore, SchemeLoading::OldMatrixStore, QStringLiteral("YarvSet.ini")})
        QFile::remove(m_dir->filePath(file));
    // This removes the plain file that failedMigrationIsReported puts in place of the UserSet
    // directory. If UserSet is a directory, QFile::remove leaves it alone and mkpath keeps it.
    QFile::remove(m_dir->filePath(QStringLiteral("UserSet")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet")));
    m_dialogs.clear();
    // Any question the window asks is answered Yes, so no test waits on a dialog.
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    m_launcher.clear();
}

std::unique_ptr<TMainFrm> tst_mainSchemes::open()
{
    return openMainWindow(*m_dir, m_dialogs, m_launcher);
}

void tst_mainSchemes::write(const QString& relative, const QStringList& lines)
{
    QVERIFY(Gbk::writeLines(m_dir->filePath(relative), lines));
}

// Replaces the store with 4096 'x' bytes, which the loader must report as unreadable instead of
// reading schemes from it.
void tst_mainSchemes::damageStore(const QString& relative)
{
    QFile store(m_dir->filePath(relative));
    QVERIFY(store.open(QIODevice::WriteOnly));
    QVERIFY(store.write(QByteArray(4096, 'x')) == 4096);
}

// Checks that each selector sits on the tab page the table names, using isAncestorOf, and checks
// which lists start enabled.
void tst_mainSchemes::selectorsOnTheirPages()
{
    auto frm = open();
    QVERIFY(frm);
    const struct
    {
        const char* control;
        const char* page;
    } places[] = {{"CB_Analysis_ComArea", "TabS_Analysis2"},
                  {"CB_Analysis_SelfHLT", "TabS_Analysis2"},
                  {"CB_Analysis_Expression", "TabS_Analysis2"},
                  {"CB_Filter_ComArea2_Name", "TabS_Filter7"},
                  {"CB_Filter_ComArea3_Area", "TabS_Filter7"},
                  {"CB_Filter_HLT1_Name", "TabS_Filter7"},
                  {"CB_Filter_HLT3_L", "TabS_Filter7"},
                  {"CB_Filter_HLT_emptyH", "TabS_Filter7"},
                  {"CB_Filter_HLT_emptyL", "TabS_Filter7"},
                  {"LB_Filter_NoComArea", "TabS_Filter7"},
                  {"LB_Filter_NoHLT", "TabS_Filter7"},
                  {"CB_Filter_Expression", "TabS_Filter5"},
                  {"CB_link_Expression", "TabS_Link1"},
                  {"cb_link", "TabS_Main7"},
                  {"cb_link2", "TabS_Main7"},
                  {"CB_redfb_Selfarea", "TabS_Main2"}};
    for (const auto& place : places) {
        QWidget* control = child<QWidget>(*frm, QString::fromLatin1(place.control));
        QWidget* page = child<QWidget>(*frm, QString::fromLatin1(place.page));
        // On failure, the message names the control that was not found or was on the wrong page.
        QVERIFY2(control && page && page->isAncestorOf(control), place.control);
    }
    // With no matrix scheme written, the notice label shows its placeholder text.
    QCOMPARE(child<QLabel>(*frm, QStringLiteral("LB_Filter_NoHLT"))->text(), QStringLiteral("(请先设置)"));
    // Filter lists start disabled: their condition switches enable them.
    QVERIFY(!box(*frm, QStringLiteral("CB_Filter_HLT2_Name"))->isEnabled());
    // The list only offers choices and takes no typed text.
    QVERIFY(!box(*frm, QStringLiteral("CB_Filter_HLT2_Name"))->isEditable());
    // So do the analysis lists, each by its own analysis switch.
    for (const char* name : {"CB_Analysis_ComArea", "CB_Analysis_SelfHLT", "CB_Analysis_Expression",
                             "CB_Filter_Expression", "CB_link_Expression"})
        QVERIFY2(!box(*frm, QString::fromLatin1(name))->isEnabled(), name);
    // The two condition kinds of the search are always at hand.
    QVERIFY(box(*frm, QStringLiteral("cb_link"))->isEnabled());
    QVERIFY(box(*frm, QStringLiteral("cb_link2"))->isEnabled());
}

// Used=2 counts from 1, so each of the three expression lists starts on item 1, the second name,
// AC.
void tst_mainSchemes::expressionsInEverySelector()
{
    write(SchemeLoading::ExpressionFile,
          {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两"),
           QStringLiteral("Exp2=<AC>"), QStringLiteral("Name2=AC"), QStringLiteral("Exp3=○*2"),
           QStringLiteral("Name3=蓝倍"), QStringLiteral("Used=2")});
    auto frm = open();
    QVERIFY(frm);
    QCOMPARE(frm->state().schemesForLoading().Expressions.size(), 3);
    for (const QString& name : {QStringLiteral("CB_Filter_Expression"), QStringLiteral("CB_Analysis_Expression"),
                                QStringLiteral("CB_link_Expression")}) {
        QComboBox* list = box(*frm, name);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(list->currentText(), QStringLiteral("AC"));
    }
    QComboBox* link = box(*frm, QStringLiteral("cb_link"));
    QComboBox* link2 = box(*frm, QStringLiteral("cb_link2"));
    // Each condition list holds 25 items, the 22 fixed items followed by the three expression
    // names.
    QCOMPARE(link->count(), 25);
    QCOMPARE(link2->count(), 25);
    // fixedItems puts the given heading first, and the expression names follow in file order.
    QCOMPARE(itemsOf(link), LinkConditions::fixedItems(QStringLiteral("条件关联一")) +
                                (QStringList{QStringLiteral("前两"), QStringLiteral("AC"), QStringLiteral("蓝倍")}));
    // These are spot checks of fixed items in the middle of the list.
    QCOMPARE(link->itemText(10), QStringLiteral("余数和/3"));
    QCOMPARE(link->itemText(19), QStringLiteral("间隔N期"));
    QCOMPARE(link->itemText(21), QStringLiteral("散度二"));
    // cb_link2 heads its list with its own heading, and neither condition list starts on an
    // expression.
    QCOMPARE(link2->itemText(0), QStringLiteral("条件关联二"));
    QCOMPARE(link->currentIndex(), 0);
    QCOMPARE(link2->currentIndex(), 0);
}

// A hand-edited entry longer than the file keeps is named once at the start and offered nowhere: its cut text
// (of value 0, where the whole gives 1) is never evaluated. The choices still mean the entries they named.
void tst_mainSchemes::cutExpressionIsLeftOutAndNamedOnce()
{
    // "X := 1; " is 8 characters, so 260 repeats plus the tail make 2091 characters, more than the
    // 2047 the message names.
    const QString cut = QStringLiteral("X := 1; ").repeated(260) + QStringLiteral("RESULT := 1");
    write(SchemeLoading::ExpressionFile,
          {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两"),
           QStringLiteral("Exp2=") + cut, QStringLiteral("Name2=长式"), QStringLiteral("Exp3=○"),
           QStringLiteral("Name3=蓝"), QStringLiteral("Used=3")});
    auto frm = open();
    QVERIFY(frm);
    // The expected notice is the cut text with the limit filled in, then the file, then the entry
    // name in brackets.
    const QString told =
        SchemeLoading::CutExpressionText.arg(2047) + SchemeLoading::ExpressionFile + QStringLiteral(" [长式]");
    // At the start the notice is shown exactly once, as a message.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{told});
    // Only entries 1 and 3 are kept, and the cut entry 2 is not kept as a shortened expression.
    QCOMPARE(frm->state().schemes().Expressions, (QStringList{QStringLiteral("①+②"), QStringLiteral("○")}));
    for (const QString& name : {QStringLiteral("CB_Filter_Expression"), QStringLiteral("CB_Analysis_Expression"),
                                QStringLiteral("CB_link_Expression")}) {
        QComboBox* list = box(*frm, name);
        QCOMPARE(itemsOf(list), (QStringList{QStringLiteral("前两"), QStringLiteral("蓝")}));
        // Used=3 names the third file entry, which is now item 1 in each list because entry 2 is
        // left out.
        QCOMPARE(list->currentText(), QStringLiteral("蓝"));
    }
    // The list holds 24 items: the 22 fixed items plus the two expressions offered.
    QCOMPARE(box(*frm, QStringLiteral("cb_link"))->count(), 24);

    // A choice in either tab is written as the entry of the file it names.
    const auto used = [this] {
        return IniFile(m_dir->filePath(SchemeLoading::ExpressionFile))
            .readInteger(QStringLiteral("Expression"), QStringLiteral("Used"), 0);
    };
    // Item 0 writes 1 and item 1 writes 3, not 2, so the index maps back to the file entry and
    // skips the cut one.
    choose(box(*frm, QStringLiteral("CB_Analysis_Expression")), 0);
    QCOMPARE(used(), 1);
    choose(box(*frm, QStringLiteral("CB_Analysis_Expression")), 1);
    QCOMPARE(used(), 3);
    choose(box(*frm, QStringLiteral("CB_link_Expression")), 0);
    QCOMPARE(used(), 1);
    choose(box(*frm, QStringLiteral("CB_link_Expression")), 1);
    QCOMPARE(used(), 3);

    // A reload after the start puts it in the status line only.
    frm->LoadExpressions();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{told});
    QCOMPARE(frm->statusText(), told);
}

void tst_mainSchemes::conditionChoiceAfterReload()
{
    write(SchemeLoading::ExpressionFile,
          {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①"), QStringLiteral("Name1=一"),
           QStringLiteral("Exp2=②"), QStringLiteral("Name2=二")});
    auto frm = open();
    QVERIFY(frm);
    QComboBox* link = box(*frm, QStringLiteral("cb_link"));
    QComboBox* link2 = box(*frm, QStringLiteral("cb_link2"));
    // Indices 0 to 21 are the fixed items, so 23 is the second expression and 22 is the first.
    link->setCurrentIndex(23); // the second expression
    link2->setCurrentIndex(6); // 尾和
    write(SchemeLoading::ExpressionFile,
          {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①"), QStringLiteral("Name1=一")});
    // After the rewrite one expression is left and the list has 23 items. The choice at index 23
    // no longer exists, so cb_link returns to item 0, while cb_link2 keeps its fixed item 6.
    frm->LoadExpressions();
    QCOMPARE(link->count(), 23);
    QCOMPARE(link->currentIndex(), 0);
    QCOMPARE(link2->currentIndex(), 6);
    QCOMPARE(link2->currentText(), QStringLiteral("尾和"));
}

void tst_mainSchemes::lastExpressionDeleted()
{
    write(SchemeLoading::ExpressionFile,
          {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①"), QStringLiteral("Name1=一")});
    auto frm = open();
    QVERIFY(frm);
    // Index 22 is the only expression, the one the rewrite below removes.
    box(*frm, QStringLiteral("cb_link"))->setCurrentIndex(22);
    // The file keeps its section header but no entries.
    write(SchemeLoading::ExpressionFile, {QStringLiteral("[Expression]")});
    frm->LoadExpressions();
    QVERIFY(frm->state().schemesForLoading().ExpressionNames.isEmpty());
    for (const QString& name : {QStringLiteral("CB_Filter_Expression"), QStringLiteral("CB_Analysis_Expression"),
                                QStringLiteral("CB_link_Expression")})
        QCOMPARE(box(*frm, name)->count(), 0);
    // cb_link falls back to exactly the fixed items, and its choice goes back to the heading.
    QCOMPARE(itemsOf(box(*frm, QStringLiteral("cb_link"))), LinkConditions::fixedItems(QStringLiteral("条件关联一")));
    QCOMPARE(box(*frm, QStringLiteral("cb_link"))->currentIndex(), 0);
    QCOMPARE(box(*frm, QStringLiteral("cb_link2"))->count(), 22);
}

// idx is read as 1-based: 0 chooses nothing, 2 chooses the second scheme, and both -1 and 3, which
// lies past the two schemes, fall back to the first. It is written as text so that "-1" reaches
// the file as it stands.
void tst_mainSchemes::areaChoiceInAnalysis_data()
{
    QTest::addColumn<QString>("idx");
    QTest::addColumn<int>("chosen");
    QTest::newRow("none") << QStringLiteral("0") << -1;
    QTest::newRow("minus one") << QStringLiteral("-1") << 0;
    QTest::newRow("second") << QStringLiteral("2") << 1;
    QTest::newRow("beyond") << QStringLiteral("3") << 0;
}

void tst_mainSchemes::areaChoiceInAnalysis()
{
    QFETCH(QString, idx);
    QFETCH(int, chosen);
    // Two schemes, each with one zone, are followed by a [Used] section that holds the idx under
    // test.
    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("甲"), {QStringLiteral("a")}) +
                                        areaSection(2, QStringLiteral("乙"), {QStringLiteral("b")}) +
                                        QStringList{QStringLiteral("[Used]"), QStringLiteral("idx=") + idx});
    auto frm = open();
    QVERIFY(frm);
    QComboBox* analysis = box(*frm, QStringLiteral("CB_Analysis_ComArea"));
    QCOMPARE(itemsOf(analysis), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    QCOMPARE(analysis->currentIndex(), chosen);
    // The filter lists offer the same names with none chosen.
    for (int k = 1; k <= 3; ++k) {
        QComboBox* list = box(*frm, QStringLiteral("CB_Filter_ComArea%1_Name").arg(k));
        QCOMPARE(itemsOf(list), itemsOf(analysis));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(box(*frm, QStringLiteral("CB_Filter_ComArea%1_Area").arg(k))->count(), 0);
    }
}

void tst_mainSchemes::matrixChoiceInAnalysis()
{
    // Here idx=0 still chooses the first matrix scheme, while for the area schemes idx=0 chooses
    // nothing.
    write(SchemeLoading::MatrixFile, matrixSection(1, QStringLiteral("六六"), 6, 6) +
                                         matrixSection(2, QStringLiteral("四五"), 5, 7) +
                                         QStringList{QStringLiteral("[Used]"), QStringLiteral("idx=0")});
    auto frm = open();
    QVERIFY(frm);
    QComboBox* analysis = box(*frm, QStringLiteral("CB_Analysis_SelfHLT"));
    QCOMPARE(analysis->count(), 2);
    QCOMPARE(analysis->currentIndex(), 0);
    write(SchemeLoading::MatrixFile, matrixSection(1, QStringLiteral("六六"), 6, 6) +
                                         matrixSection(2, QStringLiteral("四五"), 5, 7) +
                                         QStringList{QStringLiteral("[Used]"), QStringLiteral("idx=2")});
    // After the reload, idx=2 chooses the second scheme. The filter list offers both names and
    // chooses neither.
    frm->LoadMatrixSchemes();
    QCOMPARE(analysis->currentIndex(), 1);
    QCOMPARE(box(*frm, QStringLiteral("CB_Filter_HLT1_Name"))->count(), 2);
    QCOMPARE(box(*frm, QStringLiteral("CB_Filter_HLT1_Name"))->currentIndex(), -1);
}

void tst_mainSchemes::noticesFollowTheSchemes()
{
    // No scheme files exist, so both "no scheme" notices are showing.
    auto frm = open();
    QVERIFY(frm);
    QLabel* noArea = child<QLabel>(*frm, QStringLiteral("LB_Filter_NoComArea"));
    QLabel* noMatrix = child<QLabel>(*frm, QStringLiteral("LB_Filter_NoHLT"));
    QVERIFY(!noArea->isHidden());
    QVERIFY(!noMatrix->isHidden());
    // The store holds one entry while the analysis list is empty. areaSchemesWhenRead likewise
    // finds 3 entries for two schemes.
    QCOMPARE(frm->state().schemesForLoading().AreaSchemes.size(), size_t(1));
    QCOMPARE(box(*frm, QStringLiteral("CB_Analysis_ComArea"))->count(), 0);

    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("甲"), {QStringLiteral("a")}));
    write(SchemeLoading::MatrixFile, matrixSection(1, QStringLiteral("六六"), 6, 6));
    // Both notices hide only after both files have been reloaded with a scheme each.
    frm->LoadAreaSchemes();
    frm->LoadMatrixSchemes();
    QVERIFY(noArea->isHidden());
    QVERIFY(noMatrix->isHidden());

    // This file has a [Used] section but no area section, so the notice comes back and the filter
    // list empties.
    write(SchemeLoading::AreasFile, {QStringLiteral("[Used]"), QStringLiteral("idx=-1")});
    frm->LoadAreaSchemes();
    QVERIFY(!noArea->isHidden());
    QCOMPARE(box(*frm, QStringLiteral("CB_Filter_ComArea1_Name"))->count(), 0);
}

void tst_mainSchemes::reloadKeepsTheFilterSchemeByName()
{
    const QStringList zonesOfC{QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")};
    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("A"), {QStringLiteral("a1")}) +
                                        areaSection(2, QStringLiteral("B"), {QStringLiteral("b1")}) +
                                        areaSection(3, QStringLiteral("C"), zonesOfC));
    auto frm = open();
    QVERIFY(frm);
    QComboBox* name2 = box(*frm, QStringLiteral("CB_Filter_ComArea2_Name"));
    QComboBox* zone2 = box(*frm, QStringLiteral("CB_Filter_ComArea2_Area"));
    QComboBox* name3 = box(*frm, QStringLiteral("CB_Filter_ComArea3_Name"));
    QComboBox* zone3 = box(*frm, QStringLiteral("CB_Filter_ComArea3_Area"));
    // The user's choices, as the filter tab leaves them.
    choose(name2, 2);
    choose(zone2, 1);
    choose(name3, 0);
    choose(zone3, 0);

    // C moves to the front and gains a zone; A loses the zone chosen in list 3.
    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("C"), zonesOfC + QStringList{QStringLiteral("外")}) +
                                        areaSection(2, QStringLiteral("A"), {QStringLiteral("a2")}) +
                                        areaSection(3, QStringLiteral("B"), {QStringLiteral("b1")}));
    // The choices follow the names and not the indices. C is now index 0, and zone 中 is kept by
    // its text among four zones. A keeps its name but a1 is gone, so list 3 shows a2 with nothing
    // chosen. List 1 was never chosen and stays empty.
    frm->LoadAreaSchemes();
    QCOMPARE(name2->currentIndex(), 0);
    QCOMPARE(name2->currentText(), QStringLiteral("C"));
    QCOMPARE(itemsOf(zone2), zonesOfC + QStringList{QStringLiteral("外")});
    QCOMPARE(zone2->currentText(), QStringLiteral("中"));
    QCOMPARE(name3->currentText(), QStringLiteral("A"));
    QCOMPARE(itemsOf(zone3), QStringList{QStringLiteral("a2")});
    QCOMPARE(zone3->currentIndex(), -1);
    QCOMPARE(box(*frm, QStringLiteral("CB_Filter_ComArea1_Name"))->currentIndex(), -1);

    // A scheme that is gone leaves its list without a choice and its zone list empty.
    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("B"), {QStringLiteral("b1")}));
    frm->LoadAreaSchemes();
    QCOMPARE(name2->currentIndex(), -1);
    QCOMPARE(zone2->count(), 0);
}

void tst_mainSchemes::reloadKeepsTheMatrixRowAndColumn()
{
    write(SchemeLoading::MatrixFile,
          matrixSection(1, QStringLiteral("六六"), 6, 6) + matrixSection(2, QStringLiteral("四五"), 5, 7));
    auto frm = open();
    QVERIFY(frm);
    QComboBox* name = box(*frm, QStringLiteral("CB_Filter_HLT1_Name"));
    QComboBox* rows = box(*frm, QStringLiteral("CB_Filter_HLT1_H"));
    QComboBox* columns = box(*frm, QStringLiteral("CB_Filter_HLT1_L"));
    // Scheme 1 is 四五, with 5 columns and 7 rows. The reload before the checks shows that the lists
    // are filled again for that scheme.
    choose(name, 1); // fills rows and columns for the chosen scheme
    frm->LoadMatrixSchemes();
    // The rows list is "--" and then 1 to RowCount, and the columns list is "--" and then 1 to
    // ColCount.
    QCOMPARE(itemsOf(rows), (QStringList{"--", "1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(itemsOf(columns), (QStringList{"--", "1", "2", "3", "4", "5"}));
    choose(rows, 0);
    // Rows are set to "--" and columns to "4". The swap below must keep both while 四五 moves to
    // index 0.
    choose(columns, 4);

    write(SchemeLoading::MatrixFile,
          matrixSection(1, QStringLiteral("四五"), 5, 7) + matrixSection(2, QStringLiteral("六六"), 6, 6));
    frm->LoadMatrixSchemes();
    QCOMPARE(name->currentIndex(), 0);
    QCOMPARE(name->currentText(), QStringLiteral("四五"));
    QCOMPARE(rows->currentIndex(), 0);
    QCOMPARE(columns->currentIndex(), 4);
    QCOMPARE(columns->currentText(), QStringLiteral("4"));
}

void tst_mainSchemes::nameGivenTwiceChoosesTheLast()
{
    // The name 同 appears in sections 1 and 3, in both files.
    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("同"), {QStringLiteral("a")}) +
                                        areaSection(2, QStringLiteral("乙"), {QStringLiteral("b")}) +
                                        areaSection(3, QStringLiteral("同"), {QStringLiteral("c")}));
    write(SchemeLoading::MatrixFile, matrixSection(1, QStringLiteral("同"), 6, 6) +
                                         matrixSection(2, QStringLiteral("乙"), 6, 6) +
                                         matrixSection(3, QStringLiteral("同"), 5, 7));
    auto frm = open();
    QVERIFY(frm);
    QComboBox* areaName = box(*frm, QStringLiteral("CB_Filter_ComArea1_Name"));
    QComboBox* zones = box(*frm, QStringLiteral("CB_Filter_ComArea1_Area"));
    // Index 0 is the first 同, and the reload moves the choice to index 2, the last entry of that
    // name.
    choose(areaName, 0);
    choose(zones, 0);
    QComboBox* matrixName = box(*frm, QStringLiteral("CB_Filter_HLT1_Name"));
    choose(matrixName, 0);

    frm->LoadAreaSchemes();
    frm->LoadMatrixSchemes();
    QCOMPARE(areaName->currentIndex(), 2);
    // Both schemes of the name give their zones, as choosing the name on the filter tab does.
    QCOMPARE(itemsOf(zones), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    QCOMPARE(zones->currentText(), QStringLiteral("a"));
    QCOMPARE(matrixName->currentIndex(), 2);
}

void tst_mainSchemes::emptyRowListFollowsTheReload()
{
    write(SchemeLoading::MatrixFile, matrixSection(1, QStringLiteral("甲"), 6, 6) +
                                         matrixSection(2, QStringLiteral("乙"), 6, 6) +
                                         matrixSection(3, QStringLiteral("丙"), 6, 6));
    auto frm = open();
    QVERIFY(frm);
    QComboBox* emptyRows = box(*frm, QStringLiteral("CB_Filter_HLT_emptyH"));
    QComboBox* emptyColumns = box(*frm, QStringLiteral("CB_Filter_HLT_emptyL"));
    // The list stays empty until its check box is ticked, and ticking it fills the list with the
    // three scheme names.
    QCOMPARE(emptyRows->count(), 0); // filled only when its switch is ticked
    child<QCheckBox>(*frm, QStringLiteral("ck_Filter_HLT_emptyH"))->setChecked(true);
    child<QCheckBox>(*frm, QStringLiteral("ck_Filter_HLT_emptyL"))->setChecked(true);
    QCOMPARE(emptyRows->count(), 3);
    // The user chooses 丙, the third name, and the first column entry.
    choose(emptyRows, 2);
    choose(emptyColumns, 0);

    // 甲 is deleted: the chosen 丙 is now scheme 2 and the list must not point past the last scheme.
    write(SchemeLoading::MatrixFile,
          matrixSection(1, QStringLiteral("乙"), 6, 6) + matrixSection(2, QStringLiteral("丙"), 6, 6));
    // 丙 is followed to its new index 1, and the column list is left with nothing chosen.
    frm->LoadMatrixSchemes();
    QCOMPARE(itemsOf(emptyRows), (QStringList{QStringLiteral("乙"), QStringLiteral("丙")}));
    QCOMPARE(emptyRows->currentIndex(), 1);
    QCOMPARE(emptyColumns->currentIndex(), -1);
}

// ST and SA are written to the [FB] section of YarvSet.ini. With ST=5, SA=1 chooses index 1 and
// SA=2 lies past the two schemes and chooses nothing. With ST=0 nothing is chosen whatever SA
// holds.
void tst_mainSchemes::redOrderScheme_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("chosen");
    QTest::newRow("方案, second") << 5 << 1 << 1;
    QTest::newRow("方案, beyond") << 5 << 2 << -1;
    QTest::newRow("hidden") << 0 << 1 << -1;
}

void tst_mainSchemes::redOrderScheme()
{
    QFETCH(int, order);
    QFETCH(int, scheme);
    QFETCH(int, chosen);
    write(QStringLiteral("YarvSet.ini"),
          {QStringLiteral("[FB]"), QStringLiteral("ST=%1").arg(order), QStringLiteral("SA=%1").arg(scheme)});
    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("甲"), {QStringLiteral("a")}) +
                                        areaSection(2, QStringLiteral("乙"), {QStringLiteral("b")}));
    auto frm = open();
    QVERIFY(frm);
    QComboBox* redOrder = control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"));
    QCOMPARE(itemsOf(redOrder), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    QCOMPARE(redOrder->currentIndex(), chosen);
}

void tst_mainSchemes::failedMigrationIsReported()
{
    // The expressions are written only into YarvSet.ini, so opening the window must move them into
    // the user files.
    write(QStringLiteral("YarvSet.ini"),
          {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两")});
    // A plain, empty file named UserSet takes the place of the directory. The scope closes it
    // before the window opens.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("UserSet"))).removeRecursively());
    {
        QFile blocker(m_dir->filePath(QStringLiteral("UserSet")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    auto frm = open();
    QVERIFY(frm);
    // The failed write is reported as a warning that names the expression file.
    QVERIFY(m_dialogs.messageTexts().contains(SchemeLoading::WriteFailedText + SchemeLoading::ExpressionFile));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    // What was read is offered all the same.
    QCOMPARE(box(*frm, QStringLiteral("CB_Filter_Expression"))->currentText(), QStringLiteral("前两"));
}

// Damages the old matrix store only after the window has opened, so the notice comes from an
// explicit reload rather than from the start.
void tst_mainSchemes::damagedStoreInTheStatusLine()
{
    auto frm = open();
    QVERIFY(frm);
    damageStore(SchemeLoading::OldMatrixStore);
    // QVERIFY inside damageStore returns only from the helper, so the test has to stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    frm->LoadMatrixSchemes();
    // A reload reports the unreadable store in the status line without showing a message, and the
    // notice stays visible.
    QVERIFY(frm->statusText().startsWith(SchemeLoading::StoreUnreadableText + SchemeLoading::OldMatrixStore));
    QVERIFY(!child<QLabel>(*frm, QStringLiteral("LB_Filter_NoHLT"))->isHidden());
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_mainSchemes::damagedSchemeFileIsSetAside_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("head");
    QTest::newRow("Areas.txt") << SchemeLoading::AreasFile << areaSection(1, QStringLiteral("甲"), {QStringLiteral("a")});
    // 11 columns by 3 rows holds the 33 numbers exactly.
    QTest::newRow("Matrix.txt") << SchemeLoading::MatrixFile << matrixSection(1, QStringLiteral("丙"), 11, 3);
    QTest::newRow("Expression.txt") << SchemeLoading::ExpressionFile
                                    << QStringList{"[Expression]", "Exp1=①+②", "Name1=前两"};
}

// A scheme file that a crash left with a tail of zeros: the program starts with the schemes before the damage,
// names the file and the line, and keeps the whole file under a name of its own, the lines read put back in its
// place, so that no save of the schemes loses what stood after them.
void tst_mainSchemes::damagedSchemeFileIsSetAside()
{
    QFETCH(QString, file);
    QFETCH(QStringList, head);
    // Every line, the last one included, ends in CRLF, so headBytes ends on a line boundary.
    const QByteArray headBytes = Gbk::encode(head.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // MaxLineBytes + 1 zero bytes with no line break make one line over the limit. The [Area2]
    // after them must not be read.
    const QByteArray damaged = headBytes + QByteArray(TextBounds::MaxLineBytes + 1, '\0') + "\r\n[Area2]\r\n";
    {
        QFile out(m_dir->filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(damaged) == damaged.size());
    }
    auto frm = open();
    QVERIFY(frm);
    const QString path = frm->state().AppDir + file;
    const TextDamage damage{TextDamage::Kind::LongLine, head.size() + 1, headBytes.size()};
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{damagedFileSetAsideText(path, damage, path + QStringLiteral(".damaged"))});
    const UserSchemes& schemes = frm->state().schemes();
    // One scheme is read in each case. The sizes count one above the schemes, as in
    // noticesFollowTheSchemes.
    if (file == SchemeLoading::AreasFile)
        QCOMPARE(schemes.AreaSchemes.size(), size_t(2));
    else if (file == SchemeLoading::MatrixFile)
        QCOMPARE(schemes.MatrixSchemes.size(), size_t(2));
    else
        QCOMPARE(schemes.Expressions, QStringList{QStringLiteral("①+②")});
    // The file under its own name now holds exactly the bytes read, and the .damaged copy holds
    // the whole damaged file.
    QCOMPARE(fileBytes(path), headBytes);
    QCOMPARE(fileBytes(path + QStringLiteral(".damaged")), damaged);
    frm.reset();
    // init does not remove the .damaged copy, so the test removes it here after closing the
    // window.
    QFile::remove(path + QStringLiteral(".damaged"));
}

void tst_mainSchemes::damagedStoreAtStartUpIsShown()
{
    damageStore(SchemeLoading::OldAreasStore);
    if (QTest::currentTestFailed())
        return;
    auto frm = open();
    QVERIFY(frm);
    // The start's own texts take the status line; the notice reaches the user in a message.
    QCOMPARE(frm->statusText(), QStringLiteral("建议在1024*768的分辨率下最大化使用!"));
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.lastMessage().text.startsWith(SchemeLoading::StoreUnreadableText + SchemeLoading::OldAreasStore));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
}

// Builds the environment directly rather than through openMainWindow, so that areaSchemesWhenRead
// can be set.
std::unique_ptr<TMainFrm> tst_mainSchemes::openWhenRead()
{
    MainFrmEnv env;
    env.appDir = m_dir->path();
    env.dialogs = &m_dialogs;
    env.launcher = &m_launcher;
    env.screenSize = QSize(1280, 1024);
    env.addPages = addMainPages;
    env.areaSchemesWhenRead = true;
    return TMainFrm::create(env);
}

// Each row names one event that must bring the area schemes in: the reader finishing, code asking
// for the schemes, a key press, or a mouse click.
void tst_mainSchemes::areaSchemesWhenRead_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("the reader's end") << QStringLiteral("reader");
    QTest::newRow("a look at the schemes") << QStringLiteral("look");
    QTest::newRow("the user's first key") << QStringLiteral("key");
    QTest::newRow("the user's first click") << QStringLiteral("click");
}

// The program's start shows its window without waiting for the interval schemes: they arrive when read, or as
// soon as anything or anyone could see them missing, with the same choice as a load before the window.
void tst_mainSchemes::areaSchemesWhenRead()
{
    QFETCH(QString, by);
    write(SchemeLoading::AreasFile, areaSection(1, QStringLiteral("甲"), {QStringLiteral("a")}) +
                                        areaSection(2, QStringLiteral("乙"), {QStringLiteral("b")}) +
                                        QStringList{QStringLiteral("[Used]"), QStringLiteral("idx=2")});
    auto frm = openWhenRead();
    QVERIFY(frm);
    showQuietly(*frm);
    // Nothing of the start itself, nor showing the window, looked at them.
    QVERIFY(frm->areaSchemesPending());
    if (by == QLatin1String("reader")) {
        // Waits up to ArrivalWaitMs for the reader to finish by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!frm->areaSchemesPending(), ArrivalWaitMs);
    } else if (by == QLatin1String("look")) {
        // Asking for schemes() loads them at once. Two schemes give a size of 3.
        QCOMPARE(frm->state().schemes().AreaSchemes.size(), size_t(3));
    } else if (by == QLatin1String("key")) {
        QTest::keyClick(frm.get(), Qt::Key_Shift);
    } else {
        QTest::mouseClick(frm.get(), Qt::LeftButton);
    }
    QVERIFY(!frm->areaSchemesPending());
    // name() counts from 1, so name(2) is the second scheme.
    QCOMPARE(frm->state().schemes().AreaSchemes.name(2), QStringLiteral("乙"));
    QComboBox* analysis = box(*frm, QStringLiteral("CB_Analysis_ComArea"));
    QCOMPARE(itemsOf(analysis), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    // idx=2 chooses index 1, as the "second" row of areaChoiceInAnalysis does, and the filter and
    // red order lists offer the same names.
    QCOMPARE(analysis->currentIndex(), 1);
    QCOMPARE(itemsOf(box(*frm, QStringLiteral("CB_Filter_ComArea1_Name"))), itemsOf(analysis));
    QCOMPARE(itemsOf(box(*frm, QStringLiteral("CB_redfb_Selfarea"))), itemsOf(analysis));
    // Loaded once: the queued end of the reader finds nothing left to do.
    QSignalSpy reloads(&frm->state(), &MainState::schemesReloaded);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(reloads.count(), 0);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_mainSchemes::damagedStoreWhenReadIsShown()
{
    damageStore(SchemeLoading::OldAreasStore);
    if (QTest::currentTestFailed())
        return;
    auto frm = openWhenRead();
    QVERIFY(frm);
    // The reader finishes by itself. The notice then arrives as one message, and the status line
    // keeps the start text, as it does for a load during the start.
    QTRY_VERIFY_WITH_TIMEOUT(!frm->areaSchemesPending(), ArrivalWaitMs);
    // As at the start: in a message, the start's own text kept in the status line.
    QCOMPARE(frm->statusText(), QStringLiteral("建议在1024*768的分辨率下最大化使用!"));
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.lastMessage().text.startsWith(SchemeLoading::StoreUnreadableText + SchemeLoading::OldAreasStore));
}

TAVRIN_TEST_MAIN(tst_mainSchemes)
#include "tst_mainSchemes.moc"
