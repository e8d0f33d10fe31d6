/*
 * Drives the main window's scheme managers through their own widgets and checks what each one
 * shows, says, writes and hands back: intervals (TComAreaFrm), matrices (THLTFrm), expressions
 * (TexpressionFrm) and the distribution viewer (TShowHLTFrm). Each test gets a new temporary
 * application folder and main window from init, opens a manager by menu item or label, fills
 * fields, then clicks or types. It then compares the messages recorded by the fake dialog service,
 * the bytes or values of the scheme files and the scheme lists the main window holds. The helpers
 * find controls by object name. cleanup deletes the open managers before the main window and the
 * folder go.
 */
#include "betting/ui/BetFilterPage.h"
#include "core/Constants.h"
#include "core/schemeLoading.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/main.h"
#include "platform/AtomicFile.h"
#include "platform/FieldLimits.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeTexts.h"
#include "schemes/ui/ComArea.h"
#include "schemes/ui/Expression.h"
#include "schemes/ui/HLT.h"
#include "schemes/ui/MatrixPageView.h"
#include "schemes/ui/ShowHLT.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/ui/widgetActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <functional>

namespace {

// The three draws every test starts from. The tests after read the six numbers after the first of
// each record as its reds: 1–6, 7–12 and 13–18. This is why the expression and distribution tests
// expect three rows or items.
std::vector<DrawRecord> windowDraws()
{
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 13, 14, 15, 16, 17, 18, 3}};
}

// Finds a control by object name under window and warns with its name when there is none, so a
// renamed control shows up in the test log. The result is null in that case.
template <typename T> T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// Text of the first panel of the named status bar, or an empty string when the bar is not found. A
// missing bar therefore compares unequal to any status message.
QString statusText(QWidget* window, const char* name)
{
    auto* bar = child<PanelStatusBar>(window, name);
    return bar ? bar->panelText(0) : QString();
}

// The name (kind "Name") or numbers ("Number") edit of zone z (1-based) of the interval manager.
QLineEdit* zoneEdit(QWidget* frm, const char* kind, int z)
{
    return frm->findChild<QLineEdit*>(QStringLiteral("Zone%1Edit%2").arg(QLatin1String(kind)).arg(z));
}

// Item texts of a combo box in list order, including blank items such as the matrix manager's "  "
// entry for emptying a cell.
QStringList comboItems(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Each test slot runs between init and cleanup, so every case starts from the same three draws and
// no saved schemes. Data-driven slots take their rows from the matching _data function.
class tst_schemeWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menusAndLabelsOpenTheirManager_data();
    void menusAndLabelsOpenTheirManager();
    void intervalManagerStartsOnTheDefault();
    void intervalChoiceOnOpening_data();
    void intervalChoiceOnOpening();
    void intervalOverwriteNoKeepsTheFocus();
    void intervalUseWritesAndTicksTheGroup();
    void failedWriteIsReported();
    void failedSaveListsWhatTheFileHolds_data();
    void failedSaveListsWhatTheFileHolds();
    void damagedFileNotSetAsideIsKept();
    void matrixManagerCountsAndDamagedScheme();
    void matrixUseReruns();
    void matrixCellChoiceMovesNumbers();
    void matrixDistributionNeedsASavedName_data();
    void matrixDistributionNeedsASavedName();
    void expressionMovesFollowTheChoice();
    void expressionUseWritesAndTicks();
    void expressionColumnsFollowTheList();
    void expressionLongerThanTheFileIsRefused_data();
    void expressionLongerThanTheFileIsRefused();
    void expressionCutInTheFileIsKeptWhole();
    void expressionTooLongToReadKeepsTheManagerShut();
    void viewerInBetListModeAndPicks();
    void longNameSurvivesSaveAndRestart_data();
    void longNameSurvivesSaveAndRestart();
    void brokenTextIsRefused_data();
    void brokenTextIsRefused();
    void pastedTextEntersByTheRule_data();
    void pastedTextEntersByTheRule();
    void pastedNameOnTwoLinesIsOneScheme();
    void pastedNameIsTheNameSaved_data();
    void pastedNameIsTheNameSaved();
    void nameMendedAfterARefusalKeepsTheRows_data();
    void nameMendedAfterARefusalKeepsTheRows();
    void choosingASavedSchemeFillsTheRows_data();
    void choosingASavedSchemeFillsTheRows();
    void matrixCountsMendedKeepThePlacedReds();

private:
    // The last window of type W among the main window's children, or null when none is open. A
    // test that opens the same manager again is given the newest one.
    template <typename W> W* openedWindow()
    {
        QList<W*> all = m_frm->findChildren<W*>();
        return all.isEmpty() ? nullptr : all.last();
    }
    // Deletes every manager and viewer window that is a direct child of the main window, so none
    // outlives the main window it belongs to.
    void closeSchemeWindows();
    // Clicks a cell of the matrix manager's grid and chooses text in the list that opens over it.
    void chooseInCell(THLTFrm* frm, int row, int col, const QString& text);
    // Saved schemes under these names, the first in use: one zone each, or the default layout with 01 and 02
    // swapped from the second on.
    void writeSchemes(bool intervals, const QStringList& names);
    // What the manager's rows show: each shown zone's name and numbers, or each grid cell's text.
    static QStringList shownRows(QDialog* frm);

    // Temporary application folder holding the draws and the UserSet scheme files, rebuilt for
    // each test.
    std::unique_ptr<TempAppDir> m_dir;
    // Records every message box and answers it from a queue of answers, or with the default answer
    // when the queue is empty; tests read back texts, captions and icons.
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // The main window under test, made over m_dir, m_dialogs and m_launcher, and reset in cleanup
    // before m_dir so it never outlives its folder.
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_schemeWindows::init()
{
    m_dir = std::make_unique<TempAppDir>(windowDraws());
    m_dialogs.clear();
    // Ok by default, so a question no test expects does not hang the run; tests that need Yes or
    // No set or queue it.
    m_dialogs.setDefaultAnswer(DialogService::Ok);
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

// The order matters: scheme windows first, then the main window that owns them, then the folder
// they write into.
void tst_schemeWindows::cleanup()
{
    closeSchemeWindows();
    m_frm.reset();
    m_dir.reset();
}

void tst_schemeWindows::closeSchemeWindows()
{
    // Only direct children are looked at and only the four scheme window types are deleted, so the
    // main window's own controls stay.
    for (QWidget* w : m_frm->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<TComAreaFrm*>(w) || qobject_cast<THLTFrm*>(w) || qobject_cast<TexpressionFrm*>(w) ||
            qobject_cast<TShowHLTFrm*>(w))
            delete w;
    }
}

// Each row names a menu item (menu true) or a clickable label (menu false) and the object name of
// the window it must open.
void tst_schemeWindows::menusAndLabelsOpenTheirManager_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QString>("window");
    QTest::newRow("N23") << "N23" << true << "HLTFrm";
    QTest::newRow("N24") << "N24" << true << "ComAreaFrm";
    QTest::newRow("N26") << "N26" << true << "expressionFrm";
    QTest::newRow("LB_Filter_HLT") << "LB_Filter_HLT" << false << "HLTFrm";
    QTest::newRow("LB_Filter_ComArea") << "LB_Filter_ComArea" << false << "ComAreaFrm";
}

// The opened window must be visible, modal to its parent window only, and set to delete itself on
// close. Other tests rely on that last point when they wait for a QPointer to become null.
void tst_schemeWindows::menusAndLabelsOpenTheirManager()
{
    QFETCH(QString, opener);
    QFETCH(bool, menu);
    QFETCH(QString, window);
    if (menu)
        m_frm->menuItem(opener)->trigger();
    else
        QTest::mouseClick(control<QLabel>(m_frm, opener), Qt::LeftButton);
    auto* opened = m_frm->findChild<QWidget*>(window);
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    QCOMPARE(opened->windowModality(), Qt::WindowModal);
    QVERIFY(opened->testAttribute(Qt::WA_DeleteOnClose));
}

void tst_schemeWindows::intervalManagerStartsOnTheDefault()
{
    m_frm->menuItem(QStringLiteral("N24"))->trigger();
    auto* frm = openedWindow<TComAreaFrm>();
    QVERIFY(frm);
    QCOMPARE(frm->windowTitle(), SchemeTexts::AreaCaption);
    // With no areas file the manager shows its built-in default scheme: five zones, as the visible
    // fifth and hidden sixth name edits show. 确定 and 删除 stay off until the scheme is saved.
    QCOMPARE(child<QComboBox>(frm, "CB_AreaScheme")->currentText(), QStringLiteral("五行分析"));
    QCOMPARE(child<QLineEdit>(frm, "ZoneNumberEdit2")->text(), QStringLiteral("3 8 13 18 23 28 33"));
    QVERIFY(child<QLineEdit>(frm, "ZoneNameEdit5")->isVisible());
    QVERIFY(!child<QLineEdit>(frm, "ZoneNameEdit6")->isVisible());
    QVERIFY(!child<QPushButton>(frm, "Btn_OK")->isEnabled());
    QVERIFY(!child<QPushButton>(frm, "Btn_Delete")->isEnabled());

    child<QPushButton>(frm, "Btn_Save")->click();
    // Size 2 because the list keeps an empty scheme at index 0, so the saved default is entry 1
    // and section Area1 of the file.
    QCOMPARE(m_frm->state().schemes().AreaSchemes.size(), size_t(2));
    const IniFile file(m_dir->filePath(SchemeLoading::AreasFile));
    QCOMPARE(file.readString(QStringLiteral("Area1"), QStringLiteral("Name")), QStringLiteral("五行分析"));
    QCOMPARE(child<QComboBox>(frm, "CB_AreaScheme")->currentText(), QStringLiteral("五行分析"));
    QVERIFY(child<QPushButton>(frm, "Btn_OK")->isEnabled());
    QVERIFY(child<QPushButton>(frm, "Btn_Delete")->isEnabled());
    QCOMPARE(statusText(frm, "StatB_1"),
             SchemeTexts::AreaSavedStatus);
    // The analysis tab's box lists it now.
    QCOMPARE(control<QComboBox>(m_frm, "CB_Analysis_ComArea")->itemText(0), QStringLiteral("五行分析"));

    // A zone list without a red is refused.
    child<QLineEdit>(frm, "ZoneNumberEdit3")->setText(QStringLiteral("34 40"));
    // The zone numbers 34 and 40 hold no valid red, so the save is refused by status text and the
    // stored third zone keeps its earlier numbers.
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(statusText(frm, "StatB_1"),
             SchemeTexts::ZoneListNoNumberStatus);
    QCOMPARE(m_frm->state().schemes().AreaSchemes[1].aNo[2], QStringLiteral("1 6 11 16 21 26 31"));
}

// idx is the Used index written into the file: 2 chooses b, 0 chooses nothing, and 7, past the two
// schemes, falls back to the first, a.
void tst_schemeWindows::intervalChoiceOnOpening_data()
{
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("shown");
    QTest::newRow("last") << 2 << QStringLiteral("b");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("out of range") << 7 << QStringLiteral("a");
}

// Scheme b copies a and adds a second zone, so the visibility of the second name edit tells which
// of the two is shown.
void tst_schemeWindows::intervalChoiceOnOpening()
{
    QFETCH(int, idx);
    QFETCH(QString, shown);
    ComAreaFilter a;
    a.Name = QStringLiteral("a");
    a.aCount = 1;
    a.aName[0] = QStringLiteral("z");
    a.aNo[0] = QStringLiteral("1 2");
    ComAreaFilter b = a;
    b.Name = QStringLiteral("b");
    b.aCount = 2;
    b.aName[1] = QStringLiteral("y");
    b.aNo[1] = QStringLiteral("3");
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet"))));
    // The list starts with an empty ComAreaFilter, matching the placeholder at index 0 that the
    // main window keeps.
    QVERIFY(SchemeLoading::WriteAreaFile(m_dir->filePath(SchemeLoading::AreasFile), {ComAreaFilter(), a, b}, idx));
    m_frm->LoadAreaSchemes();
    m_frm->menuItem(QStringLiteral("N24"))->trigger();
    auto* frm = openedWindow<TComAreaFrm>();
    QCOMPARE(child<QComboBox>(frm, "CB_AreaScheme")->currentText(), shown);
    QCOMPARE(child<QLineEdit>(frm, "ZoneNameEdit1")->isVisible(), !shown.isEmpty());
    QCOMPARE(child<QLineEdit>(frm, "ZoneNameEdit2")->isVisible(), shown == QStringLiteral("b"));
    // With nothing chosen there are no zones to save; otherwise the zones shown are saved under the new name.
    child<QComboBox>(frm, "CB_AreaScheme")->setEditText(QStringLiteral("c"));
    child<QPushButton>(frm, "Btn_Save")->click();
    // Three entries are the placeholder, a and b; a save under c with zones shown adds a fourth,
    // and with no zones shown it adds nothing.
    QCOMPARE(m_frm->state().schemes().AreaSchemes.size(), size_t(shown.isEmpty() ? 3 : 4));
}

// Saving the default, then changing a zone name and saving again under the same name asks whether
// to overwrite. With No the focus goes to the name box and the stored zone name keeps 金.
void tst_schemeWindows::intervalOverwriteNoKeepsTheFocus()
{
    m_frm->menuItem(QStringLiteral("N24"))->trigger();
    auto* frm = openedWindow<TComAreaFrm>();
    child<QPushButton>(frm, "Btn_Save")->click();
    child<QLineEdit>(frm, "ZoneNameEdit1")->setText(QStringLiteral("金金"));
    child<QLineEdit>(frm, "ZoneNameEdit1")->setFocus();
    // Queued for the overwrite question only; the first save asks nothing, because the name is not
    // saved yet.
    m_dialogs.enqueueAnswer(DialogService::No);
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::AreaOverwriteQuestion);
    QCOMPARE(m_dialogs.lastMessage().caption, SchemeTexts::RemindCaption);
    QCOMPARE(frm->focusWidget(), child<QComboBox>(frm, "CB_AreaScheme"));
    QCOMPARE(m_frm->state().schemes().AreaSchemes[1].aName[0], QStringLiteral("金"));
}

void tst_schemeWindows::intervalUseWritesAndTicksTheGroup()
{
    m_frm->menuItem(QStringLiteral("N24"))->trigger();
    QPointer<TComAreaFrm> frm = openedWindow<TComAreaFrm>();
    child<QPushButton>(frm, "Btn_Save")->click();
    child<QComboBox>(frm, "CB_AreaScheme")->setEditText(QStringLiteral("二区"));
    child<QComboBox>(frm, "CB_1")->setCurrentIndex(1);
    child<QLineEdit>(frm, "ZoneNameEdit1")->setText(QStringLiteral("a"));
    child<QLineEdit>(frm, "ZoneNumberEdit1")->setText(QStringLiteral("1 2 3"));
    child<QLineEdit>(frm, "ZoneNameEdit2")->setText(QStringLiteral("b"));
    child<QLineEdit>(frm, "ZoneNumberEdit2")->setText(QStringLiteral("10"));
    child<QPushButton>(frm, "Btn_Save")->click();
    // Placeholder, the saved default and 二区 make three, so 二区 is Used index 2 in the file.
    QCOMPARE(m_frm->state().schemes().AreaSchemes.size(), size_t(3));

    m_dialogs.enqueueAnswer(DialogService::Yes);
    child<QPushButton>(frm, "Btn_OK")->click();
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::useQuestion(QStringLiteral("二区")));
    QCOMPARE(IniFile(m_dir->filePath(SchemeLoading::AreasFile)).readInteger(QStringLiteral("Used"),
                                                                             QStringLiteral("idx"), 0),
             2);
    // The analysis box lists the saved schemes without the placeholder, so 二区, Used index 2, is
    // item 1 there.
    QCOMPARE(control<QComboBox>(m_frm, "CB_Analysis_ComArea")->currentIndex(), 1);
    QVERIFY(control<QCheckBox>(m_frm, "ck_Analysis_ComArea")->isChecked());
    // 确定 closes the manager, and the window deletes itself on close; QTRY waits for that deferred
    // delete to clear the guarded pointer.
    QTRY_VERIFY(frm.isNull());
}

// A 保存 whose file cannot be written says so once and not that the scheme was saved; the manager's close, which
// writes the file again, does not say it a second time.
void tst_schemeWindows::failedWriteIsReported()
{
    // A link into a folder that is not there: no write can make the file, whoever runs the test.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone/Areas.txt")), m_dir->filePath(SchemeLoading::AreasFile)));
    // The symbolic link at the areas file's place points into a folder that does not exist, so
    // every write fails with the folder-missing message.
    m_frm->menuItem(QStringLiteral("N24"))->trigger();
    auto* frm = openedWindow<TComAreaFrm>();
    child<QPushButton>(frm, "Btn_Save")->click();
    child<QComboBox>(frm, "CB_AreaScheme")->setEditText(QStringLiteral("一区"));
    child<QComboBox>(frm, "CB_1")->setCurrentIndex(0);
    child<QLineEdit>(frm, "ZoneNameEdit1")->setText(QStringLiteral("a"));
    child<QLineEdit>(frm, "ZoneNumberEdit1")->setText(QStringLiteral("1 2 3"));
    m_dialogs.clear();
    child<QPushButton>(frm, "Btn_Save")->click();
    // The expected text ends with the path of the file as the user knows it, not the link's
    // target.
    const QString failed = QStringLiteral("文件无法写入（所在的文件夹不存在）：") + m_dir->filePath(SchemeLoading::AreasFile);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{failed});
    QVERIFY(statusText(frm, "StatB_1") != SchemeTexts::AreaSavedStatus);
    frm->close();
    // Still exactly one message after close, although closing writes the file again.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{failed});
}

// A 保存 that cannot finish keeps the file the user had and lists nothing new: the manager and the main window list
// what the file holds, the fields keep what the user entered, and the same 保存 once the write can finish lists it.
void tst_schemeWindows::failedSaveListsWhatTheFileHolds_data()
{
    // One row per manager and per stage of the atomic write at which a fault is injected: 3 × 3 =
    // 9 rows.
    QTest::addColumn<QString>("manager");
    QTest::addColumn<int>("stage");
    for (const char* manager : {"interval", "matrix", "expression"}) {
        QTest::addRow("%s, write", manager) << QString::fromLatin1(manager) << int(AtomicFile::Stage::Write);
        QTest::addRow("%s, flush", manager) << QString::fromLatin1(manager) << int(AtomicFile::Stage::Flush);
        QTest::addRow("%s, commit", manager) << QString::fromLatin1(manager) << int(AtomicFile::Stage::Commit);
    }
}

// Each branch sets up a file with one saved scheme, 甲, opens its manager and types the new name
// 新方案. It also sets two readers: what the manager's list shows, and what the main window's scheme
// state holds.
void tst_schemeWindows::failedSaveListsWhatTheFileHolds()
{
    QFETCH(QString, manager);
    QFETCH(int, stage);
    const QString kept = QStringLiteral("甲");
    const QString name = QStringLiteral("新方案");
    QString path;
    QDialog* frm = nullptr;
    // What the manager lists, and what the main window holds.
    std::function<QStringList()> listed;
    std::function<QStringList()> held;
    if (manager == QLatin1String("expression")) {
        path = m_dir->filePath(SchemeLoading::ExpressionFile);
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet"))));
        QVERIFY(SchemeLoading::WriteExpressionFile(path, {kept}, {QStringLiteral("①+②")}, 1));
        m_frm->LoadExpressions();
        m_frm->menuItem(QStringLiteral("N26"))->trigger();
        frm = openedWindow<TexpressionFrm>();
        QVERIFY(frm);
        child<QLineEdit>(frm, "Ed_Name")->setText(name);
        child<QLineEdit>(frm, "Ed_Expression")->setText(QStringLiteral("①+⑴"));
        // Reads the names shown in the expression manager's list on each call, so the checks
        // before and after the save see the list as it is then.
        listed = [frm] {
            QStringList names;
            for (int i = 0; i < child<QListWidget>(frm, "ListBox1")->count(); ++i)
                names << child<QListWidget>(frm, "ListBox1")->item(i)->text();
            return names;
        };
        held = [this] { return m_frm->state().schemes().ExpressionNames; };
    } else if (manager == QLatin1String("interval")) {
        path = m_dir->filePath(SchemeLoading::AreasFile);
        writeSchemes(true, {kept});
        m_frm->menuItem(QStringLiteral("N24"))->trigger();
        frm = openedWindow<TComAreaFrm>();
        QVERIFY(frm);
        child<QComboBox>(frm, "CB_AreaScheme")->setEditText(name);
        zoneEdit(frm, "Number", 1)->setText(QStringLiteral("1 2 3"));
        listed = [frm] { return comboItems(child<QComboBox>(frm, "CB_AreaScheme")); };
        held = [this] { return m_frm->state().schemes().AreaSchemes.names(); };
    } else {
        path = m_dir->filePath(SchemeLoading::MatrixFile);
        writeSchemes(false, {kept});
        m_frm->menuItem(QStringLiteral("N23"))->trigger();
        frm = openedWindow<THLTFrm>();
        QVERIFY(frm);
        child<QComboBox>(frm, "CB_HLTScheme")->setEditText(name);
        listed = [frm] { return comboItems(child<QComboBox>(frm, "CB_HLTScheme")); };
        // Index 0 of the matrix scheme list is the placeholder, so the names start at 1.
        held = [this] {
            QStringList names;
            for (size_t n = 1; n < m_frm->state().schemes().MatrixSchemes.size(); ++n)
                names << m_frm->state().schemes().MatrixSchemes[n].Name;
            return names;
        };
    }
    // The file's bytes before the failing save; the failed save must leave them exactly so.
    const QByteArray before = fileBytes(path);
    QCOMPARE(listed(), QStringList{kept});
    m_dialogs.clear();
    // Yes answers any overwrite or confirmation question the save might ask, so only the write
    // fault can stop it.
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    {
        // The injected fault lives only inside these braces: the save inside fails with ENOSPC at
        // the chosen stage, and the save below runs without it.
        const AtomicFile::InjectedFault fault(AtomicFile::Stage(stage), ENOSPC);
        child<QPushButton>(frm, "Btn_Save")->click();
    }
    // One message, naming the full-disk cause and the path, whichever stage failed.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("文件无法写入（磁盘空间已满）：") + path});
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(listed(), QStringList{kept});
    QCOMPARE(held(), QStringList{kept});
    if (manager == QLatin1String("interval")) {
        QVERIFY(!child<QPushButton>(frm, "Btn_OK")->isEnabled());
        QCOMPARE(zoneEdit(frm, "Number", 1)->text(), QStringLiteral("1 2 3"));
    }
    // The name box, or the expression name edit, still shows the name the user typed, so the same
    // 保存 can simply be pressed again.
    QCOMPARE(frm->findChild<QWidget*>(manager == QLatin1String("expression") ? "Ed_Name"
                                      : manager == QLatin1String("interval") ? "CB_AreaScheme"
                                                                              : "CB_HLTScheme")
                 ->property(manager == QLatin1String("expression") ? "text" : "currentText")
                 .toString(),
             name);

    // The second save, with no fault, adds 新方案 after 甲 in the manager at once and in the main
    // window once the manager is closed.
    m_dialogs.clear();
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(listed(), (QStringList{kept, name}));
    QVERIFY(fileBytes(path) != before);
    QVERIFY(m_dialogs.messageTexts().filter(QStringLiteral("文件无法写入")).isEmpty());
    frm->close();
    QCOMPARE(held(), (QStringList{kept, name}));
}

// An interval file read only up to its damage that could not be set aside (every name taken): a 保存 writes none
// of it, which would lose the schemes after the damage, says so once and not that the scheme was saved.
void tst_schemeWindows::damagedFileNotSetAsideIsKept()
{
    // The head is five lines of a valid Area1; then a line of MaxLineBytes + 1 NUL bytes, one past
    // the longest readable line; then Area2 and the Used section.
    const QString path = m_dir->filePath(SchemeLoading::AreasFile);
    const QByteArray head =
        Gbk::encode(QStringLiteral("[Area1]\r\nName=前三\r\naCount=1\r\naName1=z\r\naNo1=1 2 3\r\n"));
    const QByteArray damaged = head + QByteArray(TextBounds::MaxLineBytes + 1, '\0') +
                               Gbk::encode(QStringLiteral("\r\n[Area2]\r\nName=后三\r\naCount=1\r\naName1=z\r\n"
                                                          "aNo1=31 32 33\r\n[Used]\r\nidx=1\r\n"));
    writeFileBytes(path, damaged);
    // Takes every name the damaged file could be moved to, so the loader cannot set it aside and
    // has to read it as it stands.
    takeDamagedNames(path);
    m_frm->LoadAreaSchemes();
    // Reading stops at the long line: the placeholder and 前三 are loaded, 后三 after the damage is
    // not.
    QCOMPARE(m_frm->state().schemes().AreaSchemes.size(), size_t(2));
    m_frm->menuItem(QStringLiteral("N24"))->trigger();
    auto* frm = openedWindow<TComAreaFrm>();
    QVERIFY(frm);
    child<QComboBox>(frm, "CB_AreaScheme")->setEditText(QStringLiteral("中三"));
    child<QComboBox>(frm, "CB_1")->setCurrentIndex(0);
    child<QLineEdit>(frm, "ZoneNameEdit1")->setText(QStringLiteral("a"));
    child<QLineEdit>(frm, "ZoneNumberEdit1")->setText(QStringLiteral("15 16 17"));
    m_dialogs.clear();
    child<QPushButton>(frm, "Btn_Save")->click();
    const QString refusal = damagedFileWriteRefusal(path, TextDamage{TextDamage::Kind::LongLine, 6, head.size()});
    QCOMPARE(m_dialogs.messageTexts(), QStringList{refusal});
    QVERIFY(statusText(frm, "StatB_1") != SchemeTexts::AreaSavedStatus);
    QCOMPARE(fileBytes(path), damaged);
    // The manager's 确定 records its choice in the same file: refused alike.
    child<QComboBox>(frm, "CB_AreaScheme")->setEditText(QStringLiteral("前三"));
    m_dialogs.clear();
    m_dialogs.enqueueAnswer(DialogService::Yes);
    child<QPushButton>(frm, "Btn_OK")->click();
    // 确定 asks its question, then is refused with the same text; count(refusal) being 1 shows the
    // message is not given twice, and the bytes stay unchanged.
    QCOMPARE(m_dialogs.messageTexts().last(), refusal);
    QCOMPARE(m_dialogs.messageTexts().count(refusal), 1);
    QCOMPARE(fileBytes(path), damaged);
}

// The default layout puts red n at row (n − 1) / 6 + 1 and column (n − 1) % 6 + 1. For example 07
// is at (2, 1), and (6, 4) is empty since 34 is no red; row 0 and column 0 are headers. CB_Nos
// holds only the blank entry while all 33 are placed.
void tst_schemeWindows::matrixManagerCountsAndDamagedScheme()
{
    m_frm->menuItem(QStringLiteral("N23"))->trigger();
    auto* frm = openedWindow<THLTFrm>();
    QVERIFY(frm);
    QCOMPARE(child<QComboBox>(frm, "CB_HLTScheme")->currentText(), QStringLiteral("常规矩阵"));
    auto* grid = child<QTableWidget>(frm, "ESG_1");
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("07"));
    QCOMPARE(grid->item(6, 4)->text(), QString());
    QCOMPARE(child<QComboBox>(frm, "CB_Nos")->count(), 1);

    // 5 × 6 is refused and leaves the grid; 3 × 11 keeps the reds of the first three rows.
    child<QComboBox>(frm, "CB_RowCount")->setCurrentText(QStringLiteral("5"));
    // Setting the text alone does not apply a count; the manager reacts to activated, so the test
    // emits it as a user's choice would.
    emit child<QComboBox>(frm, "CB_RowCount")->activated(3);
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::MatrixCountsRefused);
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("07"));
    child<QComboBox>(frm, "CB_RowCount")->setCurrentText(QStringLiteral("3"));
    child<QComboBox>(frm, "CB_ColCount")->setCurrentText(QStringLiteral("11"));
    emit child<QComboBox>(frm, "CB_ColCount")->activated(9);
    // Eleven columns plus the header column make 12.
    QCOMPARE(grid->columnCount(), 12);
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("01"));
    QCOMPARE(grid->item(3, 11)->text(), QString());
    // Rows 1–3 keep 01–18. The 15 reds 19–33 go back to the list, which with its blank entry has
    // 16 items, and saving then names 19, the first unplaced.
    QCOMPARE(child<QComboBox>(frm, "CB_Nos")->count(), 16);

    // Saving with reds unplaced names the first one.
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::unplacedNumberMessage(19));
    frm->close();

    // A stored scheme whose counts the manager cannot show: its message over an empty grid, only 删除.
    HLTFilter damaged = MatrixLayout::defaultScheme();
    damaged.Name = QStringLiteral("坏");
    // Twenty rows is a count the manager cannot show, so opening this scheme gives the status
    // message over an empty grid and leaves only 删除 on.
    damaged.RowCount = 20;
    QVERIFY(SchemeLoading::WriteMatrixFile(m_dir->filePath(SchemeLoading::MatrixFile), {HLTFilter(), damaged}, 1));
    m_frm->LoadMatrixSchemes();
    m_frm->menuItem(QStringLiteral("N23"))->trigger();
    frm = openedWindow<THLTFrm>();
    QCOMPARE(statusText(frm, "stat_1"),
             SchemeTexts::matrixCountsWrongStatus(QStringLiteral("坏")));
    QCOMPARE(child<QTableWidget>(frm, "ESG_1")->item(1, 1)->text(), QString());
    QVERIFY(child<QPushButton>(frm, "Btn_Delete")->isEnabled());
    QVERIFY(!child<QPushButton>(frm, "Btn_Used")->isEnabled());
    QVERIFY(!child<QPushButton>(frm, "Btn_Analysis")->isEnabled());
}

// Saving the default matrix writes red 33 at row 6 (33 = 5 × 6 + 3); 使用 then ticks the matrix
// analysis, chooses the first scheme in the analysis box and closes the manager.
void tst_schemeWindows::matrixUseReruns()
{
    m_frm->menuItem(QStringLiteral("N23"))->trigger();
    QPointer<THLTFrm> frm = openedWindow<THLTFrm>();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::MatrixSavedMessage);
    const IniFile saved(m_dir->filePath(SchemeLoading::MatrixFile));
    QCOMPARE(saved.readInteger(QStringLiteral("matrix1"), QStringLiteral("Row33"), 0), 6);
    QVERIFY(child<QPushButton>(frm, "Btn_Used")->isEnabled());
    child<QPushButton>(frm, "Btn_Used")->click();
    QVERIFY(control<QCheckBox>(m_frm, "ck_Analysis_HLT")->isChecked());
    QCOMPARE(control<QComboBox>(m_frm, "CB_Analysis_SelfHLT")->currentIndex(), 0);
    QTRY_VERIFY(frm.isNull());
}

// A click at the cell's centre must open the choice box over the cell, its top-left on the cell's.
// hidePopup closes the list the click opened; choosing the index and emitting activated stand for
// the user's pick, after which the box must be hidden again.
void tst_schemeWindows::chooseInCell(THLTFrm* frm, int row, int col, const QString& text)
{
    auto* grid = child<QTableWidget>(frm, "ESG_1");
    auto* nos = child<QComboBox>(frm, "CB_Nos");
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(nos->isVisible());
    QCOMPARE(nos->geometry().topLeft(), cell.topLeft());
    nos->hidePopup();
    const int index = nos->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    nos->setCurrentIndex(index);
    emit nos->activated(index);
    QVERIFY(!nos->isVisible());
}

// Cells (4, 2), (1, 3) and (2, 4) hold 20, 03 and 10 in the default layout. Emptied in that order,
// they still come back to the list sorted, after the blank entry.
void tst_schemeWindows::matrixCellChoiceMovesNumbers()
{
    m_frm->menuItem(QStringLiteral("N23"))->trigger();
    auto* frm = openedWindow<THLTFrm>();
    QVERIFY(frm);
    auto* grid = child<QTableWidget>(frm, "ESG_1");
    auto* nos = child<QComboBox>(frm, "CB_Nos");
    const QString blank = QStringLiteral("  ");
    // Emptying 20, 03 and 10 in that order: each returns to its sorted place.
    chooseInCell(frm, 4, 2, blank);
    chooseInCell(frm, 1, 3, blank);
    chooseInCell(frm, 2, 4, blank);
    QCOMPARE(grid->item(1, 3)->text(), QString());
    QCOMPARE(comboItems(nos), (QStringList{blank, QStringLiteral("03"), QStringLiteral("10"), QStringLiteral("20")}));
    // 10 into the empty cell of 03; then 03 over 07, which goes back to the list.
    chooseInCell(frm, 1, 3, QStringLiteral("10"));
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("10"));
    chooseInCell(frm, 2, 1, QStringLiteral("03"));
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("03"));
    // 10 fills the emptied cell of 03. 03 placed over 07 sends 07 back to the list with the still
    // unplaced 20.
    QCOMPARE(comboItems(nos), (QStringList{blank, QStringLiteral("07"), QStringLiteral("20")}));
    // Saving refuses while 07 has no cell; placed again, the scheme is saved with the moves.
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::unplacedNumberMessage(7));
    chooseInCell(frm, 4, 2, QStringLiteral("07"));
    chooseInCell(frm, 2, 4, QStringLiteral("20"));
    QCOMPARE(comboItems(nos), QStringList{blank});
    child<QPushButton>(frm, "Btn_Save")->click();
    const IniFile saved(m_dir->filePath(SchemeLoading::MatrixFile));
    // The saved layout: 03 at row 2 column 1, 10 at row 1 column 3, 07 at row 4 column 2 (the
    // former cell of 20).
    QCOMPARE(saved.readInteger(QStringLiteral("matrix1"), QStringLiteral("Col3"), 0), 1);
    QCOMPARE(saved.readInteger(QStringLiteral("matrix1"), QStringLiteral("Row3"), 0), 2);
    QCOMPARE(saved.readInteger(QStringLiteral("matrix1"), QStringLiteral("Col10"), 0), 3);
    QCOMPARE(saved.readInteger(QStringLiteral("matrix1"), QStringLiteral("Row10"), 0), 1);
    QCOMPARE(saved.readInteger(QStringLiteral("matrix1"), QStringLiteral("Col7"), 0), 2);
    QCOMPARE(saved.readInteger(QStringLiteral("matrix1"), QStringLiteral("Row7"), 0), 4);
}

// 分布 opens only for the name of a saved scheme; an unsaved or empty name is refused.
void tst_schemeWindows::matrixDistributionNeedsASavedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("saved") << QStringLiteral("常规矩阵") << true;
    QTest::newRow("unsaved") << QStringLiteral("未存") << false;
    QTest::newRow("empty") << QString() << false;
}

// The default is saved first, so 常规矩阵 is a saved name and 分布 starts enabled.
void tst_schemeWindows::matrixDistributionNeedsASavedName()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    m_frm->menuItem(QStringLiteral("N23"))->trigger();
    auto* frm = openedWindow<THLTFrm>();
    child<QPushButton>(frm, "Btn_Save")->click();
    QVERIFY(child<QPushButton>(frm, "Btn_Analysis")->isEnabled());
    auto* box = child<QComboBox>(frm, "CB_HLTScheme");
    box->setEditText(name);
    // Typing a name no scheme bears turns 分布 off; the handler itself refuses too.
    QCOMPARE(child<QPushButton>(frm, "Btn_Analysis")->isEnabled(), opens);
    // Calls the click handler directly, even with the button disabled, to check that the handler
    // refuses as well.
    frm->Btn_AnalysisClick();
    auto* viewer = openedWindow<TShowHLTFrm>();
    QCOMPARE(viewer != nullptr, opens);
    if (opens) {
        QCOMPARE(viewer->windowTitle(), name);
        QVERIFY(!viewer->BetListMode);
        // Outside bet-list mode the viewer shows one page item per draw, three here.
        QCOMPARE(int(child<MatrixPageView>(viewer, "WebBrowSer_1")->page().items().size()), 3);
        return;
    }
    QCOMPARE(statusText(frm, "stat_1"), SchemeTexts::matrixNoDistributionStatus(name));
    QVERIFY(!child<QPushButton>(frm, "Btn_Analysis")->isEnabled());
    QCOMPARE(frm->focusWidget(), box);
}

// Three expressions a, b, c with Used = 1. The moves are checked against the list order, the
// chosen row, and the Used entry in the file, which must keep pointing at a.
void tst_schemeWindows::expressionMovesFollowTheChoice()
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet"))));
    QVERIFY(SchemeLoading::WriteExpressionFile(m_dir->filePath(SchemeLoading::ExpressionFile),
                                               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                               {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③")}, 1));
    m_frm->LoadExpressions();
    m_frm->menuItem(QStringLiteral("N26"))->trigger();
    auto* frm = openedWindow<TexpressionFrm>();
    QVERIFY(frm);
    auto* list = child<QListWidget>(frm, "ListBox1");
    QCOMPARE(list->count(), 3);
    const auto names = [list] {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all.join(QString());
    };
    // Reads the name stored at the Used index and appends the index. For example, a at position 2
    // gives "a2", so one compare checks both the name and the number.
    const auto used = [this] {
        const IniFile file(m_dir->filePath(SchemeLoading::ExpressionFile));
        const int at = file.readInteger(QStringLiteral("Expression"), QStringLiteral("Used"), 0);
        return file.readString(QStringLiteral("Expression"), QStringLiteral("Name%1").arg(at)) + QString::number(at);
    };
    // The move buttons are tool buttons, clicked with the mouse as a user would.
    const auto press = [frm](const char* button) { QTest::mouseClick(child<QToolButton>(frm, button), Qt::LeftButton); };

    // Nothing chosen: nothing moves.
    press("SP_down");
    QCOMPARE(names(), QStringLiteral("abc"));
    QCOMPARE(statusText(frm, "StatusBar1"), QStringLiteral("提示：未选中任何表达式！"));

    // The moved item stays chosen, the file follows and its Used goes with the chosen name a.
    list->setCurrentRow(0);
    press("SP_down");
    QCOMPARE(names(), QStringLiteral("bac"));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(used(), QStringLiteral("a2"));
    press("SP_Bottom");
    QCOMPARE(names(), QStringLiteral("bca"));
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(used(), QStringLiteral("a3"));
    press("SP_down");
    QCOMPARE(names(), QStringLiteral("bca"));
    QCOMPARE(statusText(frm, "StatusBar1"), QStringLiteral("至底了，无法再向下移动！"));
    press("SP_UP");
    QCOMPARE(names(), QStringLiteral("bac"));
    QCOMPARE(list->currentRow(), 1);
    press("SP_Top");
    QCOMPARE(names(), QStringLiteral("abc"));
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(used(), QStringLiteral("a1"));
    press("SP_UP");
    QCOMPARE(statusText(frm, "StatusBar1"), QStringLiteral("至顶了，无法再向上移动！"));
    press("SP_Top");
    // 到顶 on the first row is refused with its own message, apart from that of 上移, and nothing
    // moves.
    QCOMPARE(statusText(frm, "StatusBar1"), QStringLiteral("已经在最上立端了！"));
    QCOMPARE(names(), QStringLiteral("abc"));

    // 用它分析 takes the item now chosen (c, moved to the top): Used = 1.
    list->setCurrentRow(2);
    press("SP_Top");
    QCOMPARE(names(), QStringLiteral("cab"));
    m_dialogs.enqueueAnswer(DialogService::Yes);
    child<QPushButton>(frm, "Btn_OK")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("确定使用表达式【c】进行分析吗？"));
    QCOMPARE(used(), QStringLiteral("c1"));
    QCOMPARE(m_frm->state().schemes().ExpressionNames,
             (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
}

// One expression saved under 和; 确定 with Yes writes Used = 1, gives the main window that one name,
// ticks the expression analysis and closes the manager.
void tst_schemeWindows::expressionUseWritesAndTicks()
{
    m_frm->menuItem(QStringLiteral("N26"))->trigger();
    QPointer<TexpressionFrm> frm = openedWindow<TexpressionFrm>();
    QVERIFY(frm);
    // Inserting ① then ⑴ and saving under a name.
    child<QLineEdit>(frm, "Ed_Name")->setText(QStringLiteral("和"));
    child<QLineEdit>(frm, "Ed_Expression")->setText(QStringLiteral("①+⑴"));
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(child<QListWidget>(frm, "ListBox1")->count(), 1);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    child<QPushButton>(frm, "Btn_OK")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("确定使用表达式【和】进行分析吗？"));
    QCOMPARE(IniFile(m_dir->filePath(SchemeLoading::ExpressionFile))
                 .readInteger(QStringLiteral("Expression"), QStringLiteral("Used"), 0),
             1);
    QCOMPARE(m_frm->state().schemes().ExpressionNames, QStringList{QStringLiteral("和")});
    QVERIFY(control<QCheckBox>(m_frm, "ck_Analysis_Expression")->isChecked());
    QTRY_VERIFY(frm.isNull());
}

// The number-analysis columns of the expression in use follow what its box shows after the manager changed the
// list: to the first expression when the one in use is deleted, away when none is left.
void tst_schemeWindows::expressionColumnsFollowTheList()
{
    // Used = 2 makes b, the expression ②, the one in use: on the three draws it gives their second
    // reds 2, 8 and 14.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet"))));
    QVERIFY(SchemeLoading::WriteExpressionFile(m_dir->filePath(SchemeLoading::ExpressionFile),
                                               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                               {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③")}, 2));
    m_frm->LoadExpressions();
    auto* box = control<QCheckBox>(m_frm, "ck_Analysis_Expression");
    auto* names = control<QComboBox>(m_frm, "CB_Analysis_Expression");
    auto* grid = control<ExtStringGrid>(m_frm, "ESG_Detail");
    box->setChecked(true);
    const QString prefix = QStringLiteral("统计数据|红球分析|表达式分析|");
    // Index of the first column of the expression analysis group; it must exist after ticking the
    // box.
    const int first = grid->findColumnGroupContaining(prefix);
    QVERIFY(first > 0);
    // Rows 1 … 3 hold the draws 1 … 6, 7 … 12, 13 … 18.
    const auto values = [grid, first] {
        return QStringList{grid->cells(first + 1, 1), grid->cells(first + 1, 2), grid->cells(first + 1, 3)};
    };
    QCOMPARE(grid->title(first), prefix + QStringLiteral("b|变量替换后"));
    QCOMPARE(values(), (QStringList{QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("14")}));

    // Opens the expression manager, chooses a row, clicks a list button with Yes queued for its
    // question, then closes and waits for the deferred delete.
    const auto manage = [this](const char* button, int row) {
        m_frm->menuItem(QStringLiteral("N26"))->trigger();
        QPointer<TexpressionFrm> frm = openedWindow<TexpressionFrm>();
        QVERIFY(frm);
        child<QListWidget>(frm, "ListBox1")->setCurrentRow(row);
        m_dialogs.enqueueAnswer(DialogService::Yes);
        QTest::mouseClick(child<QToolButton>(frm, button), Qt::LeftButton);
        frm->close();
        QTRY_VERIFY(frm.isNull());
    };
    // Deleting b, the one in use, moves the box to the first expression, a (①). Titles and values
    // follow: 1, 7, 13.
    manage("SB_Delete", 1);
    QCOMPARE(names->currentText(), QStringLiteral("a"));
    QTRY_COMPARE(grid->title(first), prefix + QStringLiteral("a|变量替换后"));
    QCOMPARE(values(), (QStringList{QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("13")}));
    QVERIFY(box->isChecked());
    QVERIFY(!grid->isColumnHidden(first));

    // Clearing the list leaves no expression, so the analysis is unticked and its three columns
    // are hidden.
    manage("SP_Clear", 0);
    QCOMPARE(names->count(), 0);
    QTRY_VERIFY(!box->isChecked());
    for (int k = 0; k < 3; ++k)
        QVERIFY(grid->isColumnHidden(first + k));
    // Two messages in all: the one question asked by each of the two manage calls, and no more.
    QCOMPARE(m_dialogs.messages().size(), 2);
}

// What the file would keep cut is not saved: counted in GBK bytes as written, a text or name just at the limit
// saves, one byte more is refused with its count and the limit, and nothing is written.
void tst_schemeWindows::expressionLongerThanTheFileIsRefused_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // empty: saved
    // "1" then 1023 × "+0" makes 2047 ASCII characters, so 2047 bytes, the limit; the extra '0'
    // makes 2048.
    const QString ascii = QStringLiteral("1") + QStringLiteral("+0").repeated(1023);
    const QString reds = QString(1023, QChar(0x2460)) + QLatin1Char('1'); // ① takes two bytes
    // 1023 × 名, two GBK bytes each, plus 'a' makes 2047 bytes; one more 'a' is 2048.
    const QString longName = QString(1023, QChar(0x540D)) + QLatin1Char('a');
    const QString one = QStringLiteral("①");
    const QString name = QStringLiteral("名");
    QTest::newRow("ascii at the limit") << ascii << name << QString();
    QTest::newRow("ascii one byte over") << ascii + QLatin1Char('0') << name
                                         << SchemeTexts::ExpressionTooLongMessage.arg(2048).arg(2047);
    QTest::newRow("Chinese at the limit") << reds << name << QString();
    // The leading '1' turns the 2047 bytes of reds into 2048.
    QTest::newRow("Chinese one byte over")
        << QLatin1Char('1') + reds << name << SchemeTexts::ExpressionTooLongMessage.arg(2048).arg(2047);
    QTest::newRow("name at the limit") << one << longName << QString();
    QTest::newRow("name one byte over") << one << longName + QLatin1Char('a')
                                        << SchemeTexts::ExpressionNameTooLongMessage.arg(2048).arg(2047);
}

// A saved row must load back with exactly its name and text. A refused row gives one warning with
// the byte count and the limit, saves nothing, and puts the focus on the field that is too long.
void tst_schemeWindows::expressionLongerThanTheFileIsRefused()
{
    QFETCH(QString, expression);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    m_frm->menuItem(QStringLiteral("N26"))->trigger();
    auto* frm = openedWindow<TexpressionFrm>();
    QVERIFY(frm);
    frm->show();
    // The focus checks below need the manager to be the active window.
    QApplication::setActiveWindow(frm);
    auto* nameEdit = child<QLineEdit>(frm, "Ed_Name");
    auto* expressionEdit = child<QLineEdit>(frm, "Ed_Expression");
    nameEdit->setText(name);
    expressionEdit->setText(expression);
    child<QPushButton>(frm, "Btn_Save")->click();
    if (refusal.isEmpty()) {
        QVERIFY(m_dialogs.messages().isEmpty());
        m_frm->LoadExpressions();
        QCOMPARE(m_frm->state().schemes().ExpressionNames, QStringList{name});
        QCOMPARE(m_frm->state().schemes().Expressions, QStringList{expression});
        return;
    }
    QCOMPARE(m_dialogs.messageTexts(), QStringList{refusal});
    QCOMPARE(m_dialogs.lastMessage().caption, SchemeTexts::NoticeCaption);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(child<QListWidget>(frm, "ListBox1")->count(), 0);
    QVERIFY(!QFile::exists(m_dir->filePath(SchemeLoading::ExpressionFile)));
    // A refusal about the name starts with 表达式的名称, which tells the two focus targets apart.
    QCOMPARE(frm->focusWidget(), refusal.startsWith(QStringLiteral("表达式的名称")) ? nameEdit : expressionEdit);
}

// An entry of a hand-edited file longer than the file keeps is named once when the manager opens, goes back to
// the file whole when the manager writes it, and cannot be put to use. Using an entry after it chooses that one in
// the main window, whose lists leave the long one out.
void tst_schemeWindows::expressionCutInTheFileIsKeptWhole()
{
    // 8 × 260 + 11 = 2091 characters, past the 2047 bytes the file keeps, yet short enough to be
    // read whole.
    const QString cut = QStringLiteral("X := 1; ").repeated(260) + QStringLiteral("RESULT := 1");
    QVERIFY(Gbk::writeLines(m_dir->filePath(SchemeLoading::ExpressionFile),
                            {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两"),
                             QStringLiteral("Exp2=") + cut, QStringLiteral("Name2=长式"), QStringLiteral("Exp3=○"),
                             QStringLiteral("Name3=蓝"), QStringLiteral("Used=1")}));
    m_frm->LoadExpressions();
    m_dialogs.clear();
    m_frm->menuItem(QStringLiteral("N26"))->trigger();
    QPointer<TexpressionFrm> frm = openedWindow<TexpressionFrm>();
    QVERIFY(frm);
    // The notice names the limit and then each cut entry by name, here only 长式; it comes once when
    // the manager opens.
    const QString told = SchemeTexts::CutExpressionsMessage.arg(2047) + QStringLiteral("【长式】");
    QTRY_COMPARE(m_dialogs.messageTexts(), QStringList{told});
    auto* list = child<QListWidget>(frm, "ListBox1");
    QCOMPARE(list->count(), 3);
    list->setCurrentRow(1);
    // Double-clicking the long entry loads its whole text into the edit, not a cut one.
    frm->ListBox1DblClick();
    QCOMPARE(child<QLineEdit>(frm, "Ed_Expression")->text(), cut);

    // Written when another entry moves, it stays whole in the file: 前两 goes to the end, 长式 is the first entry.
    list->setCurrentRow(0);
    QTest::mouseClick(child<QToolButton>(frm, "SP_Bottom"), Qt::LeftButton);
    const IniFile file(m_dir->filePath(SchemeLoading::ExpressionFile));
    // Moving 前两 to the end rewrites the file as 长式, 蓝, 前两, and 长式 is read back whole from Exp1.
    QCOMPARE(file.readWholeString(QStringLiteral("Expression"), QStringLiteral("Exp1")).value_or(QString()), cut);
    QCOMPARE(file.readString(QStringLiteral("Expression"), QStringLiteral("Name1")), QStringLiteral("长式"));

    list->setCurrentRow(0);
    child<QPushButton>(frm, "Btn_OK")->click();
    QCOMPARE(m_dialogs.lastMessage().text, told);
    // 确定 on the long entry gives the same notice instead of a question: the opening notice and
    // this one make two messages.
    QCOMPARE(m_dialogs.messages().size(), 2);

    // 前两 is the third entry of the file and the second item of the main window's lists.
    list->setCurrentRow(2);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    child<QPushButton>(frm, "Btn_OK")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("确定使用表达式【前两】进行分析吗？"));
    // The main window's lists leave 长式 out, so 前两, third in the file, is their second item.
    QCOMPARE(m_frm->state().schemes().ExpressionNames, (QStringList{QStringLiteral("蓝"), QStringLiteral("前两")}));
    QCOMPARE(control<QComboBox>(m_frm, "CB_Analysis_Expression")->currentText(), QStringLiteral("前两"));
    QVERIFY(control<QCheckBox>(m_frm, "ck_Analysis_Expression")->isChecked());
    QTRY_VERIFY(frm.isNull());
}

// A file whose entry is too long to read whole: the manager says so and does not open, so that nothing can write
// the file without that entry.
void tst_schemeWindows::expressionTooLongToReadKeepsTheManagerShut()
{
    // One value one character past MaxWholeValueBytes, so it cannot be read whole at all.
    const QString path = m_dir->filePath(SchemeLoading::ExpressionFile);
    QVERIFY(
        Gbk::writeLines(path, {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两"),
                               QStringLiteral("Exp2=") + QString(ProfileLookup::MaxWholeValueBytes + 1, u'1'),
                               QStringLiteral("Name2=长式"), QStringLiteral("Used=1")}));
    // The bytes as written, to show that the refused opening writes nothing.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    m_dialogs.clear();
    m_frm->menuItem(QStringLiteral("N26"))->trigger();
    // The manager must not open, and the single notice names the file, the section and the key
    // that is too long.
    QVERIFY(!openedWindow<TexpressionFrm>());
    QCOMPARE(m_dialogs.messageTexts(), QStringList{ProfileLookup::longValueMessage(
                                           path, {QStringLiteral("Expression"), QStringLiteral("Exp2")})});
    QCOMPARE(m_dialogs.lastMessage().caption, SchemeTexts::NoticeCaption);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// The default matrix is saved as the only scheme, and a bet list of the same bet twice is set on
// the bet filter page. The popup's matrix item opens the viewer on that list.
void tst_schemeWindows::viewerInBetListModeAndPicks()
{
    QVERIFY(SchemeLoading::WriteMatrixFile(m_dir->filePath(SchemeLoading::MatrixFile),
                                           {HLTFilter(), MatrixLayout::defaultScheme()}, 1));
    m_frm->LoadMatrixSchemes();
    Bet bet;
    bet.reds = {1, 5, 9, 13, 17, 21};
    bet.blue = 1;
    page<BetFilterPage>(m_frm)->setBetList(BetList(std::vector<Bet>{bet, bet}));
    control<QAction>(m_frm, "PopM_HLT")->trigger();
    auto* viewer = openedWindow<TShowHLTFrm>();
    QVERIFY(viewer);
    // In bet-list mode the scheme box is off and the page shows one item per bet, so two items
    // with the second titled 第2注.
    QVERIFY(viewer->BetListMode);
    QVERIFY(!child<QComboBox>(viewer, "CB_1")->isEnabled());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("常规矩阵"));
    const MatrixDistributionPage& shown = child<MatrixPageView>(viewer, "WebBrowSer_1")->page();
    QCOMPARE(int(shown.items().size()), 2);
    QCOMPARE(shown.title(1), QStringLiteral("第2注"));

    auto* check = child<QCheckBox>(viewer, "CheckBox1");
    QVERIFY(check->isChecked());
    auto* grid = child<QTableWidget>(viewer, "ExtStringGrid1");
    QCOMPARE(grid->item(1, 5)->text(), QStringLiteral("5"));
    // Clicking the cell that shows red 5 picks that red in the main window, and only it. Clicking
    // the ticked CheckBox1 then clears every pick.
    viewer->ExtStringGrid1Click(1, 5);
    QVERIFY(m_frm->state().isRedPicked(5));
    QCOMPARE(int(m_frm->state().pickedReds().count()), 1);
    check->click();
    QVERIFY(m_frm->state().pickedReds().none());
}

// A name longer than a settings read gives (1,100 Chinese characters, 2,200 bytes), and a zone name as long, come
// back as written: after a load, the save of another scheme (which writes every scheme back) and a restart, the
// scheme keeps them, and saving under the long name again (by the beginning the manager shows of it, with the zone
// name shown likewise) asks to overwrite it instead of adding a second one, and keeps both names whole.
void tst_schemeWindows::longNameSurvivesSaveAndRestart_data()
{
    // Rows for a long scheme name in either manager and a long zone name in the interval manager;
    // zoneName stays empty for the matrix row.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("zoneName"); // intervals only
    // 4 characters × 275 = 1,100 characters, 2,200 GBK bytes.
    const QString longName = QStringLiteral("长方案名").repeated(275);
    QTest::newRow("interval scheme name") << "N24" << longName << QStringLiteral("一");
    QTest::newRow("interval zone name") << "N24" << QStringLiteral("短") << QStringLiteral("区").repeated(1100);
    QTest::newRow("matrix scheme name") << "N23" << longName << QString();
}

// Two schemes are written, the long one first, so it is entry 1 and section Area1 or matrix1. The
// test saves the other one, reloads, checks both are whole, saves the long one again by its shown
// name, reloads and checks again.
void tst_schemeWindows::longNameSurvivesSaveAndRestart()
{
    QFETCH(QString, opener);
    QFETCH(QString, name);
    QFETCH(QString, zoneName);
    const bool intervals = opener == QStringLiteral("N24");
    const QString other = QStringLiteral("另一");
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet"))));
    if (intervals) {
        ComAreaFilter named;
        named.Name = name;
        named.aCount = 1;
        named.aName[0] = zoneName;
        named.aNo[0] = QStringLiteral("1 2 3");
        ComAreaFilter second = named;
        second.Name = other;
        second.aName[0] = QStringLiteral("二");
        QVERIFY(SchemeLoading::WriteAreaFile(m_dir->filePath(SchemeLoading::AreasFile),
                                             {ComAreaFilter(), named, second}, 1));
    } else {
        HLTFilter named = MatrixLayout::defaultScheme();
        named.Name = name;
        HLTFilter second = MatrixLayout::defaultScheme();
        second.Name = other;
        QVERIFY(SchemeLoading::WriteMatrixFile(m_dir->filePath(SchemeLoading::MatrixFile), {HLTFilter(), named, second},
                                               1));
    }
    const auto load = [this, intervals] {
        if (intervals)
            m_frm->LoadAreaSchemes();
        else
            m_frm->LoadMatrixSchemes();
    };
    const auto schemeCount = [this, intervals] {
        const UserSchemes& schemes = m_frm->state().schemes();
        // Subtracts the placeholder at index 0, so two saved schemes give 2.
        return intervals ? schemes.AreaSchemes.size() - 1 : schemes.MatrixSchemes.size() - 1;
    };
    const auto question = [intervals](const QString& scheme) {
        return intervals ? SchemeTexts::AreaOverwriteQuestion : SchemeTexts::matrixOverwriteQuestion(scheme);
    };
    // Names the scheme by typing its name and saves under it again; the answers are Yes.
    const auto saveAgain = [&](const QString& scheme) {
        m_frm->menuItem(opener)->trigger();
        QPointer<QDialog> frm = intervals ? static_cast<QDialog*>(openedWindow<TComAreaFrm>())
                                          : static_cast<QDialog*>(openedWindow<THLTFrm>());
        QVERIFY(frm);
        // A name longer than a name box takes is named by its beginning, as the box lists it.
        const QString shown = FieldLimits::shownName(scheme);
        child<QComboBox>(frm, intervals ? "CB_AreaScheme" : "CB_HLTScheme")->setEditText(shown);
        m_dialogs.clear();
        m_dialogs.setDefaultAnswer(DialogService::Yes);
        child<QPushButton>(frm, "Btn_Save")->click();
        QVERIFY(!m_dialogs.messages().isEmpty());
        QCOMPARE(m_dialogs.messages().first().text, question(shown));
        frm->close();
        QTRY_VERIFY(frm.isNull());
    };
    // The count stays 2 and the long names read back whole from the file and from the loaded
    // state, never cut to what a settings read returns.
    const auto keptWhole = [&] {
        const UserSchemes& schemes = m_frm->state().schemes();
        QCOMPARE(schemeCount(), size_t(2));
        const IniFile file(m_dir->filePath(intervals ? SchemeLoading::AreasFile : SchemeLoading::MatrixFile));
        const QString section = intervals ? QStringLiteral("Area1") : QStringLiteral("matrix1");
        QCOMPARE(file.readWholeString(section, QStringLiteral("Name")).value_or(QString()), name);
        if (intervals) {
            QCOMPARE(schemes.AreaSchemes.name(1), name);
            QCOMPARE(schemes.AreaSchemes[1].aName[0], zoneName);
            QCOMPARE(file.readWholeString(section, QStringLiteral("aName1")).value_or(QString()), zoneName);
        } else {
            QCOMPARE(schemes.MatrixSchemes[1].Name, name);
        }
    };

    load();
    saveAgain(other);
    // A failed check inside a lambda only returns from the lambda, so the test stops here by hand.
    if (QTest::currentTestFailed())
        return;
    // A restart loads the files again.
    load();
    keptWhole();
    if (QTest::currentTestFailed())
        return;
    saveAgain(name);
    if (QTest::currentTestFailed())
        return;
    load();
    keptWhole();
}

// A text with characters that stand for a file's broken bytes is refused where it is saved, with a message naming
// them, the focus back on its field and nothing written: written, it would read back as another text. (A character
// GBK lacks is kept: tst_schemeNamesKept.)
void tst_schemeWindows::brokenTextIsRefused_data()
{
    // Each row gives a manager, the field under test, its text, how the refusal names the bad
    // characters, and the field name in the message.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("fieldName");
    // U+FFFD is named with its character in brackets. A lone surrogate half has no character to
    // show and is named by its code point alone.
    const QString broken = QStringLiteral("U+FFFD（\uFFFD）");
    const QString areas = QStringLiteral("N24");
    QTest::newRow("interval scheme name") << areas << QStringLiteral("CB_AreaScheme") << QStringLiteral("方案🎯\uFFFD")
                                          << broken << SchemeTexts::AreaNameField;
    QTest::newRow("interval scheme name, a lone half")
        << areas << QStringLiteral("CB_AreaScheme") << QStringLiteral("方案") + QChar(0xD83D)
        << QStringLiteral("U+D83D") << SchemeTexts::AreaNameField;
    // Two U+FFFD and a lone U+DC00: the message names U+FFFD once and then U+DC00, joined by 、.
    QTest::newRow("zone name") << areas << QStringLiteral("ZoneNameEdit1")
                               << QStringLiteral("金\uFFFD金ã") + QChar(0xDC00) + QStringLiteral("\uFFFD")
                               << broken + QStringLiteral("、U+DC00") << SchemeTexts::ZoneNameField.arg(1);
    QTest::newRow("zone numbers") << areas << QStringLiteral("ZoneNumberEdit1") << QStringLiteral("1\uFFFD2") << broken
                                  << SchemeTexts::ZoneNumbersField.arg(1);
    QTest::newRow("matrix scheme name") << QStringLiteral("N23") << QStringLiteral("CB_HLTScheme")
                                        << QStringLiteral("方案\uFFFD") << broken << SchemeTexts::MatrixNameField;
    QTest::newRow("expression text") << QStringLiteral("N26") << QStringLiteral("Ed_Expression")
                                     << QStringLiteral("①+\uFFFD") << broken << SchemeTexts::ExpressionField;
    QTest::newRow("expression name") << QStringLiteral("N26") << QStringLiteral("Ed_Name")
                                     << QStringLiteral("方案\uFFFD") << broken << SchemeTexts::ExpressionNameField;
}

// A save with the bad text in one field and texts that save in all others must warn with the field
// name and the characters. It puts the focus back on that field and writes no file and no scheme.
void tst_schemeWindows::brokenTextIsRefused()
{
    QFETCH(QString, opener);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QFETCH(QString, fieldName);
    m_frm->menuItem(opener)->trigger();
    // The field under test gets the text (as a file's broken bytes would bring it: typed, it could not enter),
    // every other one a text that saves.
    const auto textOf = [&](const char* name, const QString& saves) {
        return field == QLatin1String(name) ? text : saves;
    };
    QString file;
    QDialog* frm = nullptr;
    if (opener == QStringLiteral("N24")) {
        auto* areas = openedWindow<TComAreaFrm>();
        QVERIFY(areas);
        frm = areas;
        file = SchemeLoading::AreasFile;
        // One zone under a new name.
        child<QComboBox>(areas, "CB_1")->setCurrentIndex(0);
        // Setting the index from code does not run the change handler, so the test calls it to
        // show exactly one zone.
        areas->CB_1Change();
        child<QComboBox>(areas, "CB_AreaScheme")->setEditText(textOf("CB_AreaScheme", QStringLiteral("方案")));
        child<QLineEdit>(areas, "ZoneNameEdit1")->setText(textOf("ZoneNameEdit1", QStringLiteral("金")));
        child<QLineEdit>(areas, "ZoneNumberEdit1")->setText(textOf("ZoneNumberEdit1", QStringLiteral("1 2")));
    } else if (opener == QStringLiteral("N23")) {
        auto* matrices = openedWindow<THLTFrm>();
        QVERIFY(matrices);
        frm = matrices;
        file = SchemeLoading::MatrixFile;
        // The default layout, which holds the 33 reds, stays under the new name.
        child<QComboBox>(matrices, "CB_HLTScheme")->setEditText(textOf("CB_HLTScheme", QStringLiteral("方案")));
    } else {
        frm = openedWindow<TexpressionFrm>();
        QVERIFY(frm);
        file = SchemeLoading::ExpressionFile;
        child<QLineEdit>(frm, "Ed_Expression")->setText(textOf("Ed_Expression", QStringLiteral("①+②")));
        child<QLineEdit>(frm, "Ed_Name")->setText(textOf("Ed_Name", QStringLiteral("和")));
    }
    QWidget* edited = frm->findChild<QWidget*>(field);
    QVERIFY(edited);
    auto* save = child<QPushButton>(frm, "Btn_Save");
    // The focus starts on 保存, so a focus on the edited field afterwards can only come from the
    // refusal.
    save->setFocus();
    m_dialogs.clear();
    save->click();

    QCOMPARE(m_dialogs.messageTexts(), QStringList{TypedText::SaveRefusedText.arg(fieldName, named)});
    QCOMPARE(m_dialogs.lastMessage().caption, SchemeTexts::NoticeCaption);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(frm->focusWidget(), edited);
    QVERIFY(!QFile::exists(m_dir->filePath(file)));
    const UserSchemes& schemes = m_frm->state().schemes();
    // Only the placeholder in each list: nothing was added to the main window either.
    QCOMPARE(schemes.AreaSchemes.size(), size_t(1));
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(1));
    if (auto* list = frm->findChild<QListWidget*>(QStringLiteral("ListBox1")))
        QCOMPARE(list->count(), 0);
}

void tst_schemeWindows::pastedTextEntersByTheRule_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("fieldName");
    QTest::newRow("interval scheme name") << "N24"
                                          << "CB_AreaScheme" << QStringLiteral("方案A\r\n方案B🎯")
                                          << QStringLiteral("方案A 方案B") << SchemeTexts::AreaNameField;
    QTest::newRow("zone name") << "N24"
                               << "ZoneNameEdit1" << QStringLiteral("金🎯") << QStringLiteral("金")
                               << SchemeTexts::ZoneNameField.arg(1);
    // A column of numbers: each line break becomes one space, the final one adds nothing, and the
    // emoji is left out, giving "1 2 3".
    QTest::newRow("zone numbers, a column") << "N24"
                                            << "ZoneNumberEdit1" << QStringLiteral("1\n2🎯\n3\n")
                                            << QStringLiteral("1 2 3") << SchemeTexts::ZoneNumbersField.arg(1);
    QTest::newRow("matrix scheme name") << "N23"
                                        << "CB_HLTScheme" << QStringLiteral("方案🎯\n二") << QStringLiteral("方案 二")
                                        << SchemeTexts::MatrixNameField;
    QTest::newRow("expression text") << "N26"
                                     << "Ed_Expression" << QStringLiteral("①+\n②🎯") << QStringLiteral("①+ ②")
                                     << SchemeTexts::ExpressionField;
    QTest::newRow("expression name") << "N26"
                                     << "Ed_Name" << QStringLiteral("和🎯值") << QStringLiteral("和值")
                                     << SchemeTexts::ExpressionNameField;
}

// What a user pastes into a manager's field: line breaks turned, the character GBK lacks left out with a notice
// that names the field and its code point, the rest taken.
void tst_schemeWindows::pastedTextEntersByTheRule()
{
    // The clipboard text is pasted by the standard Paste keys into the field or the combo's line
    // edit. The line must end as taken, with one notice naming the field and the emoji's code
    // point.
    QFETCH(QString, opener);
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, taken);
    QFETCH(QString, fieldName);
    m_frm->menuItem(opener)->trigger();
    QWidget* frm = opener == QLatin1String("N24")   ? static_cast<QWidget*>(openedWindow<TComAreaFrm>())
                   : opener == QLatin1String("N23") ? static_cast<QWidget*>(openedWindow<THLTFrm>())
                                                    : static_cast<QWidget*>(openedWindow<TexpressionFrm>());
    QVERIFY(frm);
    QWidget* editor = frm->findChild<QWidget*>(field);
    QVERIFY(editor);
    // Name boxes are editable combo boxes whose text lives in their line edit; the other fields
    // are line edits themselves.
    auto* line = qobject_cast<QComboBox*>(editor) ? qobject_cast<QComboBox*>(editor)->lineEdit()
                                                  : qobject_cast<QLineEdit*>(editor);
    QVERIFY(line);
    line->clear();
    m_dialogs.clear();
    QGuiApplication::clipboard()->setText(pasted);
    // A scheme's name list takes the keys itself, as the keyboard sends them to it.
    QTest::keySequence(editor, QKeySequence::Paste);
    // For the combo rows the keys go to the combo, not its line edit, so the combo's own key
    // handling is what turns the lines.
    QCOMPARE(line->text(), taken);
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{TypedText::RefusedText.arg(fieldName, QStringLiteral("U+1F3AF（🎯）"))});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
}

// A name pasted on two lines is the name saved: saved again, the manager finds the scheme and asks to overwrite
// it rather than add a second one of that name.
void tst_schemeWindows::pastedNameOnTwoLinesIsOneScheme()
{
    // One zone, a name pasted as two lines, then a save: the name stored is "方案A 方案B". Saving
    // again must find it and ask to overwrite instead of adding a second entry.
    m_frm->menuItem(QStringLiteral("N24"))->trigger();
    auto* frm = openedWindow<TComAreaFrm>();
    QVERIFY(frm);
    child<QComboBox>(frm, "CB_1")->setCurrentIndex(0);
    frm->CB_1Change();
    QLineEdit* name = child<QComboBox>(frm, "CB_AreaScheme")->lineEdit();
    name->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("方案A\r\n方案B"));
    QTest::keySequence(name, QKeySequence::Paste);
    child<QLineEdit>(frm, "ZoneNameEdit1")->setText(QStringLiteral("金"));
    child<QLineEdit>(frm, "ZoneNumberEdit1")->setText(QStringLiteral("1 2"));
    const size_t before = m_frm->state().schemes().AreaSchemes.size();
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    child<QPushButton>(frm, "Btn_Save")->click();
    // Exactly one scheme added, at index before, since the placeholder makes the old size the next
    // index.
    QCOMPARE(m_frm->state().schemes().AreaSchemes.size(), before + 1);
    QCOMPARE(m_frm->state().schemes().AreaSchemes.name(before), QStringLiteral("方案A 方案B"));
    m_dialogs.clear();
    child<QPushButton>(frm, "Btn_Save")->click();
    QVERIFY(!m_dialogs.messages().isEmpty());
    QCOMPARE(m_dialogs.messages().first().text, SchemeTexts::AreaOverwriteQuestion);
    QCOMPARE(m_frm->state().schemes().AreaSchemes.size(), before + 1);
}

void tst_schemeWindows::pastedNameIsTheNameSaved_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("intervals") << "N24";
    QTest::newRow("matrix") << "N23";
}

// "矩阵🎯" and "二" on two lines pasted into a manager's name list, by the keys the list takes itself: the list
// shows "矩阵 二", Ctrl+Z gives back the name before the paste and the redo the paste, and 保存 saves the scheme
// under it without a refusal.
void tst_schemeWindows::pastedNameIsTheNameSaved()
{
    QFETCH(QString, opener);
    const bool intervals = opener == QStringLiteral("N24");
    m_frm->menuItem(opener)->trigger();
    QDialog* frm =
        intervals ? static_cast<QDialog*>(openedWindow<TComAreaFrm>()) : static_cast<QDialog*>(openedWindow<THLTFrm>());
    QVERIFY(frm);
    if (intervals) {
        child<QComboBox>(frm, "CB_1")->setCurrentIndex(0);
        static_cast<TComAreaFrm*>(frm)->CB_1Change();
        child<QLineEdit>(frm, "ZoneNameEdit1")->setText(QStringLiteral("金"));
        child<QLineEdit>(frm, "ZoneNumberEdit1")->setText(QStringLiteral("1 2"));
    }
    auto* box = child<QComboBox>(frm, intervals ? "CB_AreaScheme" : "CB_HLTScheme");
    box->setFocus();
    box->setEditText(QString());
    typeText(box->lineEdit(), QStringLiteral("旧"));
    // Ctrl+A selects the typed 旧, so the paste replaces it and Undo has one step to undo.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    m_dialogs.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("矩阵🎯\r\n二"));
    QTest::keySequence(box, QKeySequence::Paste);
    QTest::keyRelease(box, Qt::Key_Control);
    QCOMPARE(box->currentText(), QStringLiteral("矩阵 二"));
    const QString field = intervals ? SchemeTexts::AreaNameField : SchemeTexts::MatrixNameField;
    QCOMPARE(m_dialogs.messageTexts(), QStringList{TypedText::RefusedText.arg(field, QStringLiteral("U+1F3AF（🎯）"))});
    // Undo must give back 旧, the name before the paste, and Redo the pasted name, so the paste is
    // one edit in the line's history.
    QTest::keySequence(box, QKeySequence::Undo);
    QCOMPARE(box->currentText(), QStringLiteral("旧"));
    QTest::keySequence(box, QKeySequence::Redo);
    QTest::keyRelease(box, Qt::Key_Control);
    QTest::keyRelease(box, Qt::Key_Shift);
    QCOMPARE(box->currentText(), QStringLiteral("矩阵 二"));

    m_dialogs.clear();
    child<QPushButton>(frm, "Btn_Save")->click();
    // No refusal: the matrix manager says it saved, the interval manager nothing.
    QCOMPARE(m_dialogs.messageTexts(), intervals ? QStringList() : QStringList{SchemeTexts::MatrixSavedMessage});
    const UserSchemes& schemes = m_frm->state().schemes();
    const QString saved =
        intervals ? schemes.AreaSchemes.name(schemes.AreaSchemes.size() - 1) : schemes.MatrixSchemes.back().Name;
    QCOMPARE(saved, QStringLiteral("矩阵 二"));
}

// The first scheme of an interval file has one zone, the second two, and so on. Zone z of scheme i
// is named "z" + (z + 1) with number i × 10 + z + 1, so the second scheme's zones hold 11 and 12.
// Used is 1, the first name.
void tst_schemeWindows::writeSchemes(bool intervals, const QStringList& names)
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet"))));
    if (intervals) {
        AreaSchemeList schemes{ComAreaFilter()};
        for (int i = 0; i < names.size(); ++i) {
            ComAreaFilter scheme;
            scheme.Name = names[i];
            scheme.aCount = i + 1;
            for (int z = 0; z <= i; ++z) {
                scheme.aName[size_t(z)] = QStringLiteral("z%1").arg(z + 1);
                scheme.aNo[size_t(z)] = QString::number(i * 10 + z + 1);
            }
            schemes.push_back(scheme);
        }
        QVERIFY(SchemeLoading::WriteAreaFile(m_dir->filePath(SchemeLoading::AreasFile), schemes, 1));
        m_frm->LoadAreaSchemes();
        return;
    }
    // Matrix schemes after the first swap the cells of reds 1 and 2, so each saved layout differs
    // from the first.
    std::vector<HLTFilter> schemes{HLTFilter()};
    for (int i = 0; i < names.size(); ++i) {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        scheme.Name = names[i];
        if (i > 0) {
            std::swap(scheme.Col[1], scheme.Col[2]);
            std::swap(scheme.Row[1], scheme.Row[2]);
        }
        schemes.push_back(scheme);
    }
    QVERIFY(SchemeLoading::WriteMatrixFile(m_dir->filePath(SchemeLoading::MatrixFile), schemes, 1));
    m_frm->LoadMatrixSchemes();
}

// The grid branch reads every cell past the header row and column, row by row. The zone branch
// reads only the zones whose name edit is visible. This tells a changed row count apart from
// changed texts.
QStringList tst_schemeWindows::shownRows(QDialog* frm)
{
    QStringList rows;
    if (auto* grid = frm->findChild<QTableWidget*>(QStringLiteral("ESG_1"))) {
        for (int r = 1; r < grid->rowCount(); ++r)
            for (int c = 1; c < grid->columnCount(); ++c)
                rows << grid->item(r, c)->text();
        return rows;
    }
    for (int z = 1; z <= TComAreaFrm::ZoneRows; ++z) {
        if (zoneEdit(frm, "Name", z)->isVisible())
            rows << zoneEdit(frm, "Name", z)->text() << zoneEdit(frm, "Number", z)->text();
    }
    return rows;
}

// What the user built in a manager stays through a refusal and the edits of the name that mend it, and the second
// save keeps it: an empty name typed in, a character GBK lacks taken out with BackSpace, another name after 否 to
// the overwrite question. The names start as the saved 旧方案一 does, which the box completes while they are typed.
void tst_schemeWindows::nameMendedAfterARefusalKeepsTheRows_data()
{
    // Two managers by three ways of being refused: an empty name, the emoji typed into the name,
    // and No to the overwrite question followed by a change of the name's last character.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("saved");
    const QString typed = QStringLiteral("旧方案二");
    for (const char* opener : {"N24", "N23"}) {
        const QString window = QString::fromLatin1(opener) == QStringLiteral("N24") ? QStringLiteral("intervals, ")
                                                                                   : QStringLiteral("matrix, ");
        QTest::newRow(qPrintable(window + QStringLiteral("empty name"))) << opener << "empty" << typed;
        QTest::newRow(qPrintable(window + QStringLiteral("GBK refused as typed"))) << opener << "gbk" << typed;
        QTest::newRow(qPrintable(window + QStringLiteral("another name after No")))
            << opener << "overwrite" << QStringLiteral("旧方案三");
    }
}

// One saved scheme, 旧方案一, in use. The user builds rows the saved scheme lacks, is refused, and
// mends the name. The rows must stay as built, and the second save must add the scheme with them
// while 旧方案一 keeps its own.
void tst_schemeWindows::nameMendedAfterARefusalKeepsTheRows()
{
    QFETCH(QString, opener);
    QFETCH(QString, refusal);
    QFETCH(QString, saved);
    const bool intervals = opener == QStringLiteral("N24");
    const QString old = QStringLiteral("旧方案一");
    writeSchemes(intervals, {old});
    if (QTest::currentTestFailed())
        return;
    m_frm->menuItem(opener)->trigger();
    QDialog* frm = intervals ? static_cast<QDialog*>(openedWindow<TComAreaFrm>())
                             : static_cast<QDialog*>(openedWindow<THLTFrm>());
    QVERIFY(frm);
    QApplication::setActiveWindow(frm);
    auto* box = child<QComboBox>(frm, intervals ? "CB_AreaScheme" : "CB_HLTScheme");
    // The manager opens on the scheme in use, so an unchanged name is the saved one and a save
    // asks to overwrite it.
    QCOMPARE(box->currentText(), old);

    // The user's own rows: three zones, or 01 and 02 swapped.
    if (intervals) {
        // Index 2 shows three zones, each filled with a name and the numbers 3, 6, 9.
        choose(child<QComboBox>(frm, "CB_1"), 2);
        for (int z = 1; z <= 3; ++z) {
            zoneEdit(frm, "Name", z)->setText(QStringLiteral("区%1").arg(z));
            zoneEdit(frm, "Number", z)->setText(QString::number(z * 3));
        }
    } else {
        auto* matrix = static_cast<THLTFrm*>(frm);
        // Emptying (1, 1) frees 01; 01 into (1, 2) sends 02 to the list; 02 into (1, 1) completes
        // the swap.
        chooseInCell(matrix, 1, 1, QStringLiteral("  "));
        chooseInCell(matrix, 1, 2, QStringLiteral("01"));
        chooseInCell(matrix, 1, 1, QStringLiteral("02"));
    }
    const QStringList built = shownRows(frm);
    QLineEdit* name = box->lineEdit();
    auto* save = child<QPushButton>(frm, "Btn_Save");
    const auto typeName = [name](const QString& text) {
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Backspace);
        typeText(name, text);
    };
    m_dialogs.clear();
    // An empty name is refused: the interval manager by its status bar, the matrix manager by a
    // message. Typing 旧方案二 afterwards gives the name to save.
    if (refusal == QStringLiteral("empty")) {
        typeName(QString());
        QTest::mouseClick(save, Qt::LeftButton);
        if (intervals)
            QCOMPARE(statusText(frm, "StatB_1"), SchemeTexts::AreaEmptyNameStatus);
        else
            QCOMPARE(m_dialogs.messageTexts(), QStringList{SchemeTexts::EmptyNameMessage});
        typeText(name, saved);
    } else if (refusal == QStringLiteral("gbk")) {
        // The character is refused as it is typed, naming the field; the name and the rows stay.
        typeName(saved);
        QTest::sendKeyEvent(QTest::Press, name, Qt::Key_unknown, QStringLiteral("🎯"), Qt::NoModifier);
        QCOMPARE(m_dialogs.messageTexts(),
                 QStringList{TypedText::RefusedText.arg(
                     intervals ? SchemeTexts::AreaNameField : SchemeTexts::MatrixNameField, QStringLiteral("U+1F3AF（🎯）"))});
    } else {
        // No keeps 旧方案一 unsaved over; End, Backspace and 三 turn the name into 旧方案三.
        m_dialogs.enqueueAnswer(DialogService::No);
        QTest::mouseClick(save, Qt::LeftButton);
        const QString question =
            intervals ? SchemeTexts::AreaOverwriteQuestion : SchemeTexts::matrixOverwriteQuestion(old);
        QCOMPARE(m_dialogs.messageTexts(), QStringList{question});
        name->setFocus();
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClick(name, Qt::Key_Backspace);
        typeText(name, QStringLiteral("三"));
    }
    // The name box shows the mended name and the rows are unchanged, in every case, before the
    // second save.
    QCOMPARE(box->currentText(), saved);
    QCOMPARE(shownRows(frm), built);

    m_dialogs.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    const UserSchemes& schemes = m_frm->state().schemes();
    if (intervals) {
        QCOMPARE(statusText(frm, "StatB_1"), SchemeTexts::AreaSavedStatus);
        QCOMPARE(schemes.AreaSchemes.size(), size_t(3));
        QCOMPARE(schemes.AreaSchemes.name(1), old);
        // The saved 旧方案一 keeps its one zone; the three zones built go only to the new scheme at
        // index 2.
        QCOMPARE(schemes.AreaSchemes[1].aCount, 1);
        const ComAreaFilter& mine = schemes.AreaSchemes[2];
        QCOMPARE(mine.Name, saved);
        QCOMPARE(mine.aCount, 3);
        for (int z = 0; z < 3; ++z) {
            QCOMPARE(mine.aName[size_t(z)], QStringLiteral("区%1").arg(z + 1));
            QCOMPARE(mine.aNo[size_t(z)], QString::number((z + 1) * 3));
        }
    } else {
        QCOMPARE(m_dialogs.messageTexts(), QStringList{SchemeTexts::MatrixSavedMessage});
        QCOMPARE(schemes.MatrixSchemes.size(), size_t(3));
        QCOMPARE(schemes.MatrixSchemes[1].Col[1], 1);
        const HLTFilter& mine = schemes.MatrixSchemes[2];
        QCOMPARE(mine.Name, saved);
        // The new scheme has 01 at column 2 and 02 at column 1 of row 1. The saved one still has
        // 01 at column 1.
        QCOMPARE(mine.Col[1], 2);
        QCOMPARE(mine.Col[2], 1);
        QCOMPARE(mine.Row[2], 1);
    }
    QCOMPARE(shownRows(frm), built);
}

// Choosing a saved scheme in the name box's list shows its rows; typing its name does not, nor does the box's own
// choice of the typed name when the focus leaves it. 区数 shows more or fewer rows, keeping their texts and the
// name.
void tst_schemeWindows::choosingASavedSchemeFillsTheRows_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("intervals") << "N24";
    QTest::newRow("matrix") << "N23";
}

// Typing a name does not load that scheme's rows. It only turns 使用 or 确定 on when the name is
// saved, as 乙 is and 丙 is not. Choosing from the list loads the rows.
void tst_schemeWindows::choosingASavedSchemeFillsTheRows()
{
    QFETCH(QString, opener);
    const bool intervals = opener == QStringLiteral("N24");
    // 甲 is in use and shown first; 乙 has different rows: two zones instead of one, or 01 and 02
    // swapped.
    writeSchemes(intervals, {QStringLiteral("甲"), QStringLiteral("乙")});
    if (QTest::currentTestFailed())
        return;
    m_frm->menuItem(opener)->trigger();
    QDialog* frm = intervals ? static_cast<QDialog*>(openedWindow<TComAreaFrm>())
                             : static_cast<QDialog*>(openedWindow<THLTFrm>());
    QVERIFY(frm);
    QApplication::setActiveWindow(frm);
    auto* box = child<QComboBox>(frm, intervals ? "CB_AreaScheme" : "CB_HLTScheme");
    auto* use = child<QPushButton>(frm, intervals ? "Btn_OK" : "Btn_Used");
    const QStringList first = shownRows(frm);
    QLineEdit* name = box->lineEdit();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    typeText(name, QStringLiteral("丙"));
    // 丙 is not saved, so the use button is off; Backspace then leaves an empty name before 乙 is
    // typed.
    QVERIFY(!use->isEnabled());
    QTest::keyClick(name, Qt::Key_Backspace);
    typeText(name, QStringLiteral("乙"));
    QVERIFY(use->isEnabled());
    // Moving the focus away lets the box settle on its text; it must stay 乙 without loading 乙's
    // rows.
    child<QPushButton>(frm, "Btn_Save")->setFocus();
    QCOMPARE(box->currentText(), QStringLiteral("乙"));
    QCOMPARE(shownRows(frm), first);

    // Picking item 1, 乙, loads its rows; picking 0 and 1 again switches back and forth between the
    // two sets.
    pickFromList(box, 1);
    const QStringList second = shownRows(frm);
    QVERIFY(second != first);
    QVERIFY(use->isEnabled());
    pickFromList(box, 0);
    QCOMPARE(shownRows(frm), first);
    pickFromList(box, 1);
    QCOMPARE(shownRows(frm), second);
    if (!intervals)
        return;
    // Five zones: the two of 乙, then three empty ones, under the same name; back to two, 乙 again.
    choose(child<QComboBox>(frm, "CB_1"), 4);
    QCOMPARE(box->currentText(), QStringLiteral("乙"));
    // Five zones keep 乙's two and add three empty ones, each with an empty name and numbers: six
    // empty strings.
    QCOMPARE(shownRows(frm), second + QStringList(6));
    choose(child<QComboBox>(frm, "CB_1"), 1);
    QCOMPARE(shownRows(frm), second);
}

// A count refused, or a save refused for too few cells, leaves the placed reds; counts with room for the 33 keep each
// red whose cell is still in the grid and give the others back to the choice list.
void tst_schemeWindows::matrixCountsMendedKeepThePlacedReds()
{
    // The default layout is 6 × 6. Five rows leave 30 cells for 33 reds, so that count is refused
    // and the save is refused for too few cells, both over the unchanged grid.
    m_frm->menuItem(QStringLiteral("N23"))->trigger();
    auto* frm = openedWindow<THLTFrm>();
    QVERIFY(frm);
    auto* grid = child<QTableWidget>(frm, "ESG_1");
    auto* rowCount = child<QComboBox>(frm, "CB_RowCount");
    auto* colCount = child<QComboBox>(frm, "CB_ColCount");
    const QStringList layout = shownRows(frm);
    choose(rowCount, rowCount->findText(QStringLiteral("5")));
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::MatrixCountsRefused);
    QCOMPARE(shownRows(frm), layout);
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, SchemeTexts::MatrixTooFewCellsMessage);
    QCOMPARE(shownRows(frm), layout);

    // 5 × 7: the sixth row's 31, 32 and 33 go back to the list; they are placed in the new seventh column.
    choose(colCount, colCount->findText(QStringLiteral("7")));
    // Five rows and seven columns plus headers make 6 × 8. Red 30 stays at row 5, column 6; 31–33
    // lose their sixth row and return to the list.
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->columnCount(), 8);
    QCOMPARE(grid->item(5, 6)->text(), QStringLiteral("30"));
    QCOMPARE(grid->item(1, 7)->text(), QString());
    QCOMPARE(comboItems(child<QComboBox>(frm, "CB_Nos")),
             (QStringList{QStringLiteral("  "), QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33")}));
    // Red n goes to row n − 30 of the new seventh column: 31, 32 and 33 to rows 1–3.
    for (int n = 31; n <= 33; ++n)
        chooseInCell(frm, n - 30, 7, QString::number(n));
    m_dialogs.clear();
    child<QPushButton>(frm, "Btn_Save")->click();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{SchemeTexts::MatrixSavedMessage});
    const HLTFilter& saved = m_frm->state().schemes().MatrixSchemes.at(1);
    QCOMPARE(saved.RowCount, 5);
    QCOMPARE(saved.ColCount, 7);
    // The saved scheme keeps 30 at its old cell and has 33 at row 3, column 7.
    QCOMPARE(saved.Col[30], 6);
    QCOMPARE(saved.Row[30], 5);
    QCOMPARE(saved.Col[33], 7);
    QCOMPARE(saved.Row[33], 3);
}

TAVRIN_TEST_MAIN(tst_schemeWindows)
#include "tst_schemeWindows.moc"
