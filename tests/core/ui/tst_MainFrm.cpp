/*
 * Exercises the main window, TMainFrm, from start to close over a program folder on disk.
 * initTestCase copies the real draw history once into a shared TempAppDir. init, which Qt Test
 * runs before each slot, removes that folder's settings file, version file and updater and resets
 * the FakeDialogService and FakeLauncher, so no slot sees another's files or answers. Slots that
 * need a small or damaged history build their own folder, mostly from twoDraws, and open the
 * window through open() or openReal() with a chosen screen size. The checks read controls by
 * object name through control<>, the window's state(), the recorded messages and launches, and the
 * GBK settings and version files as the close leaves them.
 */
#include "core/Constants.h"
#include "core/mainSettings.h"
#include "core/ui/AlignedPanel.h"
#include "core/ui/BallPanel.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/DrawPanel.h"
#include "core/ui/InOut.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/about.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "core/writeProblem.h"
#include "platform/FolderInstall.h"
#include "platform/FieldLimits.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/memoryFolder.h"
#include "tests/support/ui/MainWindow.h"
#include <QFrame>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// The exit question expected when no ExitBox/Show value stops it. It offers Yes, No and Cancel;
// exitQuestion and cancelSwitchesTheQuestionOff show that Cancel closes and stops the question
// from coming back.
const QString ExitQuestion = QStringLiteral("是否退出《Tavrin》软件？\n\n"
                                            "【  是  】——直接退出软件\n"
                                            "【  否  】——继续使用软件\n"
                                            "【取消】——退出且不再弹出这个对话框！");

// Two draws; the latest is 2005002 with the reds 8 … 13 and the blue 14.
std::vector<DrawRecord> twoDraws()
{
    return {{2005001, 1, 2, 3, 4, 5, 6, 7}, {2005002, 8, 9, 10, 11, 12, 13, 14}};
}

// Runs statements on the program folder's draw database through a connection of the test's own.
void editDrawDatabase(const TempAppDir& dir, const std::function<void(QSqlQuery&)>& edit)
{
    {
        // Opens the database under the connection name edit, so the program's own connections are
        // untouched, and ends it in an inner scope before removeDatabase. A failing QVERIFY inside
        // returns from this helper only; the calling slot then goes on to its next statement.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(dir.dbPath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        edit(query);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
}

} // namespace

// Qt Test runs these slots in declaration order, with initTestCase once and init before each slot;
// a _data slot supplies the rows of the slot of the same name.
class tst_MainFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstStartWithoutSettings();
    void badColourResetsTheDistributionSettings();
    void blankHotMinimum();
    void schemeOrderAtStart_data();
    void schemeOrderAtStart();
    void unbuildableOrderAtStart_data();
    void unbuildableOrderAtStart();
    void savedCustomOrderWithoutWarning();
    void settingsWrittenAtClose();
    void settingsOfTabsNeverShownWrittenBack();
    void typedSettingsReadBack_data();
    void typedSettingsReadBack();
    void longerSettingKeptWhole();
    void settingsWithBrokenCharactersKeepTheFileValue_data();
    void settingsWithBrokenCharactersKeepTheFileValue();
    void exitQuestion_data();
    void exitQuestion();
    void cancelSwitchesTheQuestionOff();
    void versionFileAtEveryStart();
    void versionFileNotWritable();
    void versionFileUpToDateIsLeftAlone();
    void damagedSettingsFilesAreSetAside();
    void damagedSettingsNotSetAsideAreKept();
    void settingsPastTheBoundsAreNotWritten();
    void stoppedUpdateDealtWithAtStart_data();
    void stoppedUpdateDealtWithAtStart();
    void damagedUpdateJournalSetAsideOnce_data();
    void damagedUpdateJournalSetAsideOnce();
    void failedUpdateRecoveryNamesTheCause_data();
    void failedUpdateRecoveryNamesTheCause();
    void drawPanelPictures_data();
    void drawPanelPictures();

    void missingDatabase();
    void emptyDrawTable();
    void drawDatabaseWithoutTable();
    void extremeIntegersInTheUserFiles();
    void unreadableDatabase();
    void lockedDatabase();
    void drawOutsideTheRanges_data();
    void drawOutsideTheRanges();
    void brokenPictureDuringStartUp_data();
    void brokenPictureDuringStartUp();
    void brokenPictureLaterEndsTheProgram();

    void screenLayouts_data();
    void screenLayouts();
    void smallScreenMovesTheBetPanels();

    void redBallPanels();
    void blueBallPanels_data();
    void blueBallPanels();
    void clickPicksANumber();

    void historyLoaded();
    void periodListOpensAtTheLatest();
    void periodSelectors();
    void refreshShowsTheLatestAndKeepsTheSelection();
    void doubleClickShowsThatDraw();
    void fewerThanSixteenDraws();

    void mainMenu_data();
    void mainMenu();
    void mainMenuOrder();
    void streakAnalysisWindowAtMostOnce();
    void webPages_data();
    void webPages();
    void softwareUpdate_data();
    void softwareUpdate();
    void aboutBox();

    void timersAndStartingUp();
    void pagesAndControls();
    void companionshipGridsOnShow();
    void bluePanelProportions();

private:
    // Opens the main window over the folder dir with the shared fake dialogs and launcher, on a
    // screen of the given size; a null result means the start ended.
    std::unique_ptr<TMainFrm> open(const QString& dir, QSize screen = QSize(1280, 1024));
    // Opens over the folder holding the real draw history, shared by every slot that calls it.
    std::unique_ptr<TMainFrm> openReal(QSize screen = QSize(1280, 1024)) { return open(m_real->path(), screen); }
    void writeSettings(const QString& dir, const QStringList& lines);
    // The settings file sits directly in the folder; dir must end with a separator, since the name
    // is appended as is.
    QString settingsPath(const QString& dir) const { return dir + QStringLiteral("YarvSet.ini"); }

    template <typename T> static T* child(const QObject* parent, const QString& name)
    {
        return control<T>(parent, name);
    }

    // Built once in initTestCase; init clears its settings, version file and updater before each
    // slot.
    std::unique_ptr<TempAppDir> m_real;
    // The real draw history as loaded, used for expected counts, first periods and the draws at
    // given rows.
    std::vector<DrawRecord> m_draws;
    // Records each message box and gives queued or default answers; init clears it and sets the
    // default answer to Yes.
    FakeDialogService m_dialogs;
    // Records the URLs and programs the window asks to open; setResult decides whether an open
    // reports success.
    FakeLauncher m_launcher;
};

std::unique_ptr<TMainFrm> tst_MainFrm::open(const QString& dir, QSize screen)
{
    return openMainWindow(dir, m_dialogs, m_launcher, screen);
}

void tst_MainFrm::writeSettings(const QString& dir, const QStringList& lines)
{
    // Writes the lines GBK-encoded; a failed write fails the slot through QVERIFY, which returns
    // from this helper only.
    QVERIFY(Gbk::writeLines(settingsPath(dir), lines));
}

void tst_MainFrm::initTestCase()
{
    // More than 100 draws are needed because slots pick rows 16 and 30 from the end and scroll a
    // period list longer than its view.
    m_draws = loadRealDraws();
    QVERIFY(m_draws.size() > 100);
    m_real = std::make_unique<TempAppDir>(m_draws);
    QVERIFY2(m_real->isValid(), qPrintable(m_real->errorString()));
}

void tst_MainFrm::init()
{
    // Each slot starts without settings, version file or updater, so what one slot writes into the
    // shared folder never reaches the next; a slot that needs settings writes them itself.
    QFile::remove(settingsPath(m_real->path()));
    QFile::remove(m_real->filePath(QStringLiteral("update.ini")));
    QFile::remove(m_real->filePath(QStringLiteral("YarvUpdate")));
    m_dialogs.clear();
    // Yes as the default answer lets a close go through when a slot queues nothing; the launcher
    // reports success unless a slot says otherwise.
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    m_launcher.clear();
    m_launcher.setResult(true);
}

// With no settings file the controls show their defaults and opening writes no file; the close
// asks the exit question once and then writes 18 keys.
void tst_MainFrm::firstStartWithoutSettings()
{
    auto frm = openReal();
    QVERIFY(frm);
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"))->text(), QStringLiteral("8"));
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"))->text(), QStringLiteral("6"));
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot2"))->text(), QStringLiteral("2"));
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot3"))->text(), QStringLiteral("6"));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->currentText(), QStringLiteral("3"));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Blue"))->currentText(), QStringLiteral("2"));
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->itemIndex(), 0);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Line_PointCount"))->currentText(), QStringLiteral("30"));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_analysis_area"))->currentText(), QStringLiteral("8"));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_analysis_div"))->currentText(), QStringLiteral("8"));
    QCOMPARE(frm->state().RedColor1, 16051967);
    QCOMPARE(frm->state().BlueColor2, 16702917);
    QCOMPARE(frm->state().ExitBoxShow, QString());
    QVERIFY(!QFile::exists(settingsPath(m_real->path())));

    showQuietly(*frm);
    QVERIFY(frm->close());
    QCOMPARE(m_dialogs.messages().size(), 1);
    const FakeDialogService::Message asked = m_dialogs.lastMessage();
    QCOMPARE(asked.caption, QStringLiteral("退出确认"));
    QCOMPARE(asked.text, ExitQuestion);
    QCOMPARE(asked.icon, DialogService::Icon::Question);
    QCOMPARE(asked.buttons, DialogService::Yes | DialogService::No | DialogService::Cancel);

    const IniFile saved(settingsPath(m_real->path()));
    QVERIFY(saved.fileExisted());
    int keys = 0;
    for (const QString& section : saved.sections())
        keys += int(saved.keys(section).size());
    QCOMPARE(keys, 18);
    QCOMPARE(saved.readString("FT", "V"), QStringLiteral("8"));
    // The file keeps combo indexes, not texts: CB_FB_Red shows 3, which is item 1 of a list
    // starting at 2.
    QCOMPARE(saved.readString("FB", "Red"), QStringLiteral("1"));
    // Colours are written as $ and eight hex digits: 16051967 is 0xF4EEFF, written $00F4EEFF.
    QCOMPARE(saved.readString("FB", "RedColor1"), QStringLiteral("$00F4EEFF"));
    QCOMPARE(saved.readString("FX", "Area"), QStringLiteral("6"));
    // After the answer Yes the ExitBox/Show key exists, though without the value 1 that stops the
    // question.
    QVERIFY(saved.valueExists("ExitBox", "Show"));
}

// A colour that cannot be read (xyz) resets the [FB] settings: Red=5 and Blue=3 fall back to
// indexes 1 and 0, the order to natural and the own list to empty, and the colours take their
// defaults, RedColor2 included although clWhite is a name the close can write. PC in [CT] is kept
// and gives index 4.
void tst_MainFrm::badColourResetsTheDistributionSettings()
{
    writeSettings(m_real->path(), {"[FB]", "Red=5", "Blue=3", "ST=5", "SA=2", "SS=1 2 3", "RedColor1=xyz",
                                   "RedColor2=clWhite", "[CT]", "PC=4"});
    auto frm = openReal();
    QVERIFY(frm);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->currentIndex(), 1);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Blue"))->currentIndex(), 0);
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->itemIndex(), 0);
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->text(), QString());
    QCOMPARE(frm->state().RedColor1, 16051967);
    QCOMPARE(frm->state().RedColor2, 15915519);
    QCOMPARE(frm->state().BlueColor1, 16512219);
    QCOMPARE(frm->state().BlueColor2, 16702917);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Line_PointCount"))->currentIndex(), 4);
    QCOMPARE(frm->state().RedAreaScheme, 2);
    // The companion controls follow the order that stands after the reset.
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isHidden());
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->isEnabled());
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("PN_RedFB_Color1"))->palette().color(QPalette::Window),
             VclColor::toQColor(16051967));
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("PN_BlueFB_Color2"))->palette().color(QPalette::Window),
             VclColor::toQColor(16702917));
}

// A hot value of blanks only takes its default of 2; the others are read or defaulted each on its
// own (H1 12, H3 6), and FT/V gives 15.
void tst_MainFrm::blankHotMinimum()
{
    writeSettings(m_real->path(), {"[HC]", "H1=12", "H2=   ", "[FT]", "V=15"});
    auto frm = openReal();
    QVERIFY(frm);
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"))->text(), QStringLiteral("12"));
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot2"))->text(), QStringLiteral("2"));
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot3"))->text(), QStringLiteral("6"));
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"))->text(), QStringLiteral("15"));
}

// Each row saves an order in FB/ST with an optional list in FB/SS and says which companion
// controls the start shows. The own-order edit is shown and enabled only for order 4, here with
// all 33 reds from 33 down to 1; no row shows the area box, so CB_FB_Red stays enabled.
void tst_MainFrm::schemeOrderAtStart_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("selfSort");
    QTest::addColumn<bool>("selfArea");
    QStringList reversed;
    for (int n = 33; n >= 1; --n)
        reversed << QString::number(n);
    QTest::newRow("自然") << 0 << QString() << false << false;
    QTest::newRow("自定") << 4 << reversed.join(u' ') << true << false;
    QTest::newRow("次数") << 7 << QString() << false << false;
}

void tst_MainFrm::schemeOrderAtStart()
{
    QFETCH(int, order);
    QFETCH(QString, list);
    QFETCH(bool, selfSort);
    QFETCH(bool, selfArea);
    writeSettings(m_real->path(), {"[FB]", QStringLiteral("ST=%1").arg(order), QStringLiteral("SS=") + list});
    auto frm = openReal();
    QVERIFY(frm);
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->itemIndex(), order);
    QCOMPARE(!control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isHidden(), selfSort);
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isEnabled(), selfSort);
    QCOMPARE(!control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isHidden(), selfArea);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isEnabled(), selfArea);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->isEnabled(), !selfArea);
}

// Orders whose arrangement cannot be built: 5 with no schemes, 4 with no list, and 4 with only
// three of the 33 reds.
void tst_MainFrm::unbuildableOrderAtStart_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("list");
    QTest::newRow("方案 without schemes") << 5 << QString();
    QTest::newRow("自定 empty") << 4 << QString();
    QTest::newRow("自定 incomplete") << 4 << QStringLiteral("1 2 3");
}

// The start falls back to natural order without a dialog, hides both companion controls and fills
// RedGrid with titles 1 to 33 and one row per draw plus 6. ExitBox/Show=1 keeps the close from
// asking, so close() returns true with nothing queued.
void tst_MainFrm::unbuildableOrderAtStart()
{
    QFETCH(int, order);
    QFETCH(QString, list);
    writeSettings(m_real->path(),
                  {"[FB]", QStringLiteral("ST=%1").arg(order), QStringLiteral("SS=") + list, "[ExitBox]", "Show=1"});
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->itemIndex(), 0);
    QVERIFY(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isHidden());
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isHidden());
    const ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    QVERIFY(grid->isEnabled());
    QCOMPARE(grid->rowCount(), int(m_draws.size()) + 6);
    for (int j = 1; j <= 33; ++j)
        QCOMPARE(grid->title(j), QString::number(j));
    // The grid's tab says why; leaving it takes the text down.
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    // The status names which order failed: 5 names the scheme order and 4 the own one.
    QCOMPARE(frm->statusText(), QStringLiteral("红球分布图的%1排列无法生成，本次按自然排列显示")
                                    .arg(order == 5 ? QStringLiteral("方案") : QStringLiteral("自定")));
    tabs->setCurrentIndex(0);
    QCOMPARE(frm->statusText(), QString());
    QVERIFY(frm->close());

    // The saved order stays until the user picks one.
    const IniFile saved(settingsPath(m_real->path()));
    QCOMPARE(saved.readString("FB", "ST"), QString::number(order));
    QCOMPARE(saved.readString("FB", "SS"), list);

    // A second start over the same file: picking order 1 on the radio group replaces the saved ST
    // at the close.
    frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(1)->click();
    QVERIFY(frm->close());
    const IniFile changed(settingsPath(m_real->path()));
    QCOMPARE(changed.readString("FB", "ST"), QStringLiteral("1"));
}

// Settings of controls on tabs never shown come back from the close as the file had them: Blue 3,
// PC 5, Red 4, ST 2 and H1 9.
void tst_MainFrm::settingsOfTabsNeverShownWrittenBack()
{
    writeSettings(m_real->path(),
                  {"[FB]", "Blue=3", "Red=4", "ST=2", "[CT]", "PC=5", "[HC]", "H1=9", "[ExitBox]", "Show=1"});
    auto frm = openReal();
    QVERIFY(frm);
    // findChild sees only widgets already made; elsewhere control<> yields these same controls
    // before their tab has shown, so it is not used for these checks.
    showQuietly(*frm);
    // The tab makes its controls only when first shown.
    QVERIFY(!frm->findChild<QComboBox*>(QStringLiteral("CB_FB_Blue")));
    QVERIFY(!frm->findChild<QComboBox*>(QStringLiteral("CB_Line_PointCount")));
    QVERIFY(!frm->findChild<QComboBox*>(QStringLiteral("CB_FB_Red")));
    QVERIFY(!frm->findChild<QLineEdit*>(QStringLiteral("ED_analysis_hot1")));
    QVERIFY(frm->close());
    const IniFile saved(settingsPath(m_real->path()));
    QCOMPARE(saved.readString("FB", "Blue"), QStringLiteral("3"));
    QCOMPARE(saved.readString("CT", "PC"), QStringLiteral("5"));
    QCOMPARE(saved.readString("FB", "Red"), QStringLiteral("4"));
    QCOMPARE(saved.readString("FB", "ST"), QStringLiteral("2"));
    QCOMPARE(saved.readString("HC", "H1"), QStringLiteral("9"));
}

// A whole 自定 order, read at start: the tab made later, when first shown or at the close, builds it without a
// word, as the start-up does.
void tst_MainFrm::savedCustomOrderWithoutWarning()
{
    QStringList reversed;
    for (int n = 33; n >= 1; --n)
        reversed << QString::number(n);
    const QString list = reversed.join(u' ');
    writeSettings(m_real->path(), {"[FB]", "ST=4", QStringLiteral("SS=") + list, "[ExitBox]", "Show=1"});
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    QVERIFY(frm->close());
    // The close writes the list back unchanged and shows nothing.
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
    const IniFile saved(settingsPath(m_real->path()));
    QCOMPARE(saved.readString("FB", "ST"), QStringLiteral("4"));
    QCOMPARE(saved.readString("FB", "SS"), list);

    frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    // Showing TabS_Main2 builds the red grid: its first title is 33, the first number of the saved
    // list, and still no message appears.
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(1), QStringLiteral("33"));
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->itemIndex(), 4);
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->text(), list);
}

// Keys the window does not manage, a comment line included, come through the close as read.
// Managed values are written from the controls and state: combo indexes as numbers, the own list
// and H1 trimmed, RedColor2 as its colour name, RedPanelArrangement under Rtype/atype and
// RedAreaScheme under FB/SA. ExitBox/Show=1 keeps the close from asking.
void tst_MainFrm::settingsWrittenAtClose()
{
    writeSettings(m_real->path(), {"; my notes", "[URLs]", "U1=http://www.tavrin.example/kj/", "[MyPos]", "Left=3",
                                   "[Update]", "Date=2026-12-01", "[ExitBox]", "Show=1"});
    auto frm = openReal();
    QVERIFY(frm);
    QCOMPARE(frm->state().UrlList[0], QStringLiteral("http://www.tavrin.example/kj/"));
    showQuietly(*frm);
    control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->setCurrentIndex(7);
    control<QComboBox>(frm, QStringLiteral("CB_FB_Blue"))->setCurrentIndex(2);
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->setItemIndex(6);
    // The list is written trimmed, as "3 2 1", although order 6 is not the own order.
    control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->setText(QStringLiteral("  3 2 1 "));
    control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"))->setText(QStringLiteral(" 9"));
    control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"))->setText(QStringLiteral("30"));
    control<QComboBox>(frm, QStringLiteral("CB_Line_PointCount"))->setCurrentIndex(8);
    control<QComboBox>(frm, QStringLiteral("CB_analysis_area"))->setCurrentIndex(0);
    control<QComboBox>(frm, QStringLiteral("CB_analysis_div"))->setCurrentIndex(9);
    frm->state().RedColor2 = VclColor::clWhite;
    frm->state().RedPanelArrangement = 4;
    frm->state().RedAreaScheme = 3;
    QVERIFY(frm->close());
    QVERIFY(m_dialogs.messages().isEmpty());

    const IniFile saved(settingsPath(m_real->path()));
    QCOMPARE(saved.readString("FB", "Red"), QStringLiteral("7"));
    QCOMPARE(saved.readString("FB", "Blue"), QStringLiteral("2"));
    QCOMPARE(saved.readString("FB", "ST"), QStringLiteral("6"));
    QCOMPARE(saved.readString("FB", "SS"), QStringLiteral("3 2 1"));
    QCOMPARE(saved.readString("FB", "SA"), QStringLiteral("3"));
    QCOMPARE(saved.readString("FB", "RedColor2"), QStringLiteral("clWhite"));
    QCOMPARE(saved.readString("HC", "H1"), QStringLiteral("9"));
    QCOMPARE(saved.readString("FT", "V"), QStringLiteral("30"));
    QCOMPARE(saved.readString("CT", "PC"), QStringLiteral("8"));
    QCOMPARE(saved.readString("ExitBox", "Show"), QStringLiteral("1"));
    QCOMPARE(saved.readString("Rtype", "atype"), QStringLiteral("4"));
    QCOMPARE(saved.readString("FX", "Area"), QStringLiteral("0"));
    QCOMPARE(saved.readString("FX", "DivR"), QStringLiteral("9"));
    QCOMPARE(saved.readString("URLs", "U1"), QStringLiteral("http://www.tavrin.example/kj/"));
    QCOMPARE(saved.readString("MyPos", "Left"), QStringLiteral("3"));
    QCOMPARE(saved.readString("Update", "Date"), QStringLiteral("2026-12-01"));
    QVERIFY(saved.lines().contains(QStringLiteral("; my notes")));
}

// Each row pastes into one edit and names where the file keeps its value. fits is 40 values of 01
// joined by blanks, 119 characters, taken whole. Full-width digits take two bytes each in GBK, so
// the frequency row is long in bytes as well as characters; the hot row is one number of 3000
// nines, far past 2147483647.
void tst_MainFrm::typedSettingsReadBack_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("held"); // null: the paste is cut where a value ends
    QTest::addColumn<int>("limit");    // the most bytes the edit takes
    QTest::addColumn<QString>("field"); // a box of one number, which takes no such paste and names its range
    // The own order is one of the 33 reds; the counts are Integers of no draws or more.
    const int order = int(FieldLimits::RedListBytes);
    const int count = int(FieldLimits::IntegerBytes);
    const QString fits = QStringLiteral("01 ").repeated(40).trimmed();
    QTest::newRow("own order") << "ed_redfb_SelfSort" << QStringLiteral("01 ").repeated(1000) << "FB" << "SS"
                               << QString() << order << QString();
    QTest::newRow("own order, fits") << "ed_redfb_SelfSort" << fits << "FB" << "SS" << fits << order << QString();
    QTest::newRow("own order, a column") << "ed_redfb_SelfSort" << QStringLiteral("3\r\n2\r\n1\r\n") << "FB"
                                         << "SS" << QStringLiteral("3 2 1") << order << QString();
    QTest::newRow("frequency draws, two-byte") << "ed_analysis_frq" << QStringLiteral("１２ ").repeated(1000) << "FT"
                                               << "V" << QString() << count << MainSettings::FrequencyDrawsField;
    QTest::newRow("hot span") << "ED_analysis_hot1" << QStringLiteral("9").repeated(3000) << "HC" << "H1"
                              << QString() << count << MainSettings::HotSpanField;
}

// What a user pastes into an edit whose text the settings file keeps is what the file gives back: a paste past the
// limit is taken up to the last value that fits whole (a single longer value not at all), with a status note; a box
// of one number takes none of a paste that would leave it no number of its range, and a notice names the range.
void tst_MainFrm::typedSettingsReadBack()
{
    QFETCH(QString, edit);
    QFETCH(QString, pasted);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, held);
    QFETCH(int, limit);
    QFETCH(QString, field);
    // ExitBox/Show=1 keeps the close from asking, so the only messages are those the paste causes.
    writeSettings(m_real->path(), {"[ExitBox]", "Show=1"});
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    auto* line = control<QLineEdit>(frm, edit);
    // The own-order edit is disabled unless order 4 is picked (see schemeOrderAtStart); enabling
    // it lets every row's paste reach the edit.
    line->setEnabled(true);
    const QString before = line->text();
    // Selecting all first makes the paste replace the whole text rather than insert into it.
    line->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    // The paste goes through QLineEdit's own paste key sequence, the path a user's paste takes,
    // not through setText.
    QTest::keySequence(line, QKeySequence::Paste);
    const QString taken = line->text().trimmed();
    // Whatever was taken fits the edit's limit counted in GBK bytes, the encoding of the settings
    // file.
    QVERIFY(Gbk::encode(taken).size() <= limit);
    // A box of one number takes nothing and keeps its text; one notice names the field, the range
    // 0 to 2147483647 and the pasted text. The dialogs are cleared so the later check sees only
    // the close's messages.
    if (!field.isEmpty()) {
        QCOMPARE(taken, before);
        QCOMPARE(m_dialogs.messageTexts(),
                 QStringList{TypedText::numberNotTakenMessage(field, {0, 2147483647}, pasted)});
        m_dialogs.clear();
    } else if (held.isNull()) {
        QVERIFY2(frm->statusText().contains(QString::number(limit)), qPrintable(frm->statusText()));
        // Never a piece of a value: a single longer value is not taken at all.
        if (taken == before)
            QVERIFY(!pasted.contains(u' '));
        else
            QVERIFY(pasted.startsWith(taken) && !pasted.at(taken.size()).isDigit());
    } else {
        QCOMPARE(taken, held);
    }
    QVERIFY(frm->close());
    QVERIFY(m_dialogs.messages().isEmpty());
    // The file gives back exactly the trimmed text the edit held at the close.
    QCOMPARE(IniFile(settingsPath(m_real->path())).readString(section, key), taken);
}

// A value longer than the 1,023 characters an earlier version's edit took is read whole and written back whole.
void tst_MainFrm::longerSettingKeptWhole()
{
    // "1 2 3 " repeated 250 times is 1500 characters, 1499 once trimmed; order 4 makes the edit
    // show the list, and the close writes it back whole.
    const QString values = QStringLiteral("1 2 3 ").repeated(250).trimmed();
    QCOMPARE(values.size(), 1499);
    writeSettings(m_real->path(), {"[FB]", "ST=4", "SS=" + values, "[ExitBox]", "Show=1"});
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    QCOMPARE(control<QLineEdit>(frm, "ed_redfb_SelfSort")->text(), values);
    QVERIFY(frm->close());
    QCOMPARE(IniFile(settingsPath(m_real->path())).readString("FB", "SS"), values);
}

// Both rows use the same file, in which each of the two typed settings holds a broken byte; the
// named column is how the notice quotes the character, by code point and as itself.
void tst_MainFrm::settingsWithBrokenCharactersKeepTheFileValue_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");
    QTest::newRow("own order") << "ed_redfb_SelfSort" << "FB" << "SS" << MainSettings::OwnOrderField
                               << QStringLiteral("U+FFFD（\uFFFD）");
    QTest::newRow("frequency draws") << "ed_analysis_frq" << "FT" << "V" << MainSettings::FrequencyDrawsField
                                     << QStringLiteral("U+FFFD（\uFFFD）");
}

// A typed setting with a character that stands for a file's broken bytes (typed, it would not enter) is not written
// as another text: the file keeps its value, every other setting is written, and the user is told which field it was.
void tst_MainFrm::settingsWithBrokenCharactersKeepTheFileValue()
{
    QFETCH(QString, edit);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QString, named);
    // 0x81 leads a GBK character that a blank cannot end, nor can a line end: the values read with U+FFFD.
    QVERIFY(Gbk::writeBytes(settingsPath(m_real->path()),
                            "[FB]\r\nRed=4\r\nSS=1 2 \x81 3\r\n[FT]\r\nV=1\x81\r\n[ExitBox]\r\nShow=1\r\n"));
    // The value as the file reads it, U+FFFD included, is what the file must still hold after the
    // close.
    const QString before = IniFile(settingsPath(m_real->path())).readString(section, key);
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    QVERIFY(control<QLineEdit>(frm, edit)->text().contains(QChar(0xFFFD)));
    // The other one is mended by the user.
    const QString other = edit == QLatin1String("ed_redfb_SelfSort") ? "ed_analysis_frq" : "ed_redfb_SelfSort";
    // Once the other setting is mended only one field holds U+FFFD, so the close names that one
    // alone.
    control<QLineEdit>(frm, other)->setText(QStringLiteral("12"));
    control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->setCurrentIndex(7);
    QVERIFY(frm->close());
    // One notice names the field and the character; the broken value stays as the file had it,
    // while Red and the mended field are written.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{TypedText::KeptAtCloseText.arg(field + u'：' + named)});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    const IniFile saved(settingsPath(m_real->path()));
    QCOMPARE(saved.readString(section, key), before);
    QCOMPARE(saved.readString("FB", "Red"), QStringLiteral("7"));
    QCOMPARE(saved.readString(other == QLatin1String("ed_analysis_frq") ? "FT" : "FB",
                              other == QLatin1String("ed_analysis_frq") ? "V" : "SS"),
             QStringLiteral("12"));
}

// Yes and Cancel close and write the settings, Cancel with ExitBox/Show=1; No, or the box closed
// without a press, keeps the window open and writes nothing.
void tst_MainFrm::exitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("exitBoxShow");
    QTest::newRow("yes") << int(DialogService::Yes) << true << QString();
    QTest::newRow("no") << int(DialogService::No) << false << QString();
    QTest::newRow("cancel") << int(DialogService::Cancel) << true << QStringLiteral("1");
    // Escape or the box's close button: backing out keeps the program and the question.
    QTest::newRow("closed without a press") << int(DialogService::NoButton) << false << QString();
}

void tst_MainFrm::exitQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, exitBoxShow);
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    // enqueueClosing answers the next box as closed without a button, which the row records as
    // NoButton.
    if (answer == DialogService::NoButton)
        m_dialogs.enqueueClosing();
    else
        m_dialogs.enqueueAnswer(DialogService::Button(answer));
    QCOMPARE(frm->close(), closes);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(frm->isVisible(), !closes);
    // The settings file appears only when the close goes through, since init removed it before the
    // slot.
    QCOMPARE(QFile::exists(settingsPath(m_real->path())), closes);
    if (closes)
        QCOMPARE(IniFile(settingsPath(m_real->path())).readString("ExitBox", "Show"), exitBoxShow);
    else
        QCOMPARE(frm->state().ExitBoxShow, QString());
}

// The inner scope destroys the first window before the second opens over the same folder. The
// second start reads Show=1, so its close asks nothing and the message count stays at one.
void tst_MainFrm::cancelSwitchesTheQuestionOff()
{
    {
        auto frm = openReal();
        QVERIFY(frm);
        showQuietly(*frm);
        m_dialogs.enqueueAnswer(DialogService::Cancel);
        QVERIFY(frm->close());
    }
    QCOMPARE(m_dialogs.messages().size(), 1);
    auto again = openReal();
    QVERIFY(again);
    QCOMPARE(again->state().ExitBoxShow, QStringLiteral("1"));
    showQuietly(*again);
    QVERIFY(again->close());
    QCOMPARE(m_dialogs.messages().size(), 1);
}

// The version entry is replaced by the program's version text at start, while the other keys and
// sections stay as they were.
void tst_MainFrm::versionFileAtEveryStart()
{
    QVERIFY(Gbk::writeLines(m_real->filePath(QStringLiteral("update.ini")),
                            {QStringLiteral("[程序信息]"), QStringLiteral("版本=1.0.0.1"), QStringLiteral("日期=2005"),
                             QStringLiteral("[文件]"), QStringLiteral("a=b")}));
    auto frm = openReal();
    QVERIFY(frm);
    const IniFile version(m_real->filePath(QStringLiteral("update.ini")));
    QCOMPARE(version.readString(QStringLiteral("程序信息"), QStringLiteral("版本")), QStringLiteral("3.1.4.0"));
    QCOMPARE(version.readString(QStringLiteral("程序信息"), QStringLiteral("日期")), QStringLiteral("2005"));
    QCOMPARE(version.readString(QStringLiteral("文件"), QStringLiteral("a")), QStringLiteral("b"));
    QCOMPARE(TMainFrm::GetVersionText(), QStringLiteral("3.1.4.0"));
}

// The settings and version files that a crash left with a tail of zeros: the program starts with what stood before
// the damage, names each file and its line, and keeps each whole under a name of its own with the lines read put back
// in its place; the close writes the settings over those lines only, and the next start finds nothing to say.
void tst_MainFrm::damagedSettingsFilesAreSetAside()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    const QByteArray zeros(TextBounds::MaxLineBytes + 1, '\0');
    const QByteArray settingsHead("[FB]\r\nRed=5\r\n[ExitBox]\r\nShow=1\r\n");
    const QByteArray settings = settingsHead + zeros + "\r\n[URLs]\r\nU1=http://www.tavrin.example/\r\n";
    const QByteArray versionHead = Gbk::encode(QStringLiteral("[程序信息]\r\n版本=1.0.0.1\r\n"));
    const QByteArray version = versionHead + zeros;
    // Both files are written through QFile unencoded, so the zero bytes reach the disk as they
    // are.
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("YarvSet.ini"), settings},
                                      std::pair{QStringLiteral("update.ini"), version}}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    {
        auto frm = open(dir.path());
        QVERIFY(frm);
        const QString settingsFile = frm->state().AppDir + QStringLiteral("YarvSet.ini");
        const QString versionFile = frm->state().AppDir + QStringLiteral("update.ini");
        // Two notices in this order, settings first, each giving the file, its damage and the
        // .damaged name it was kept under.
        QCOMPARE(m_dialogs.messageTexts(),
                 (QStringList{damagedFileSetAsideText(settingsFile, {TextDamage::Kind::LongLine, 5, settingsHead.size()},
                                                      settingsFile + QStringLiteral(".damaged")),
                              damagedFileSetAsideText(versionFile, {TextDamage::Kind::LongLine, 3, versionHead.size()},
                                                      versionFile + QStringLiteral(".damaged"))}));
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
        // Red=5, which stands before the damage, is read and gives index 5.
        QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->currentIndex(), 5);
        QCOMPARE(IniFile(versionFile).readString(QStringLiteral("程序信息"), QStringLiteral("版本")),
                 TMainFrm::GetVersionText());
        showQuietly(*frm);
        control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->setCurrentIndex(6);
        QVERIFY(frm->close());
    }
    // The set-aside copies hold the damaged bytes exactly, while the settings file is rewritten
    // without damage and with the index chosen before the close.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("YarvSet.ini.damaged"))), settings);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("update.ini.damaged"))), version);
    const IniFile saved(dir.filePath(QStringLiteral("YarvSet.ini")));
    QVERIFY(!saved.damage());
    QCOMPARE(saved.readString(QStringLiteral("FB"), QStringLiteral("Red")), QStringLiteral("6"));
    m_dialogs.clear();
    // A second start over the mended files shows nothing and reads index 6.
    auto again = open(dir.path());
    QVERIFY(again);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(control<QComboBox>(again, QStringLiteral("CB_FB_Red"))->currentIndex(), 6);
}

// A damaged settings file that cannot be set aside (every name taken) is named once at the start, though the
// expressions read it too; the close writes none of it, which would lose every key after the damage, and says so.
void tst_MainFrm::damagedSettingsNotSetAsideAreKept()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("YarvSet.ini"));
    const QByteArray head("[FB]\r\nRed=5\r\n[Expression]\r\nExp1=1+2\r\nName1=a\r\n");
    const QByteArray settings = head + QByteArray(TextBounds::MaxLineBytes + 1, '\0') +
                                "\r\n[ExitBox]\r\nShow=1\r\n[Expression]\r\nExp2=3\r\nName2=b\r\n";
    writeFileBytes(path, settings);
    // takeDamagedNames occupies the names a damaged file would be kept under, so setting aside
    // fails and the notice carries no new name.
    takeDamagedNames(path);
    const TextDamage damage{TextDamage::Kind::LongLine, 6, head.size()};
    {
        auto frm = open(dir.path());
        QVERIFY(frm);
        const QString file = frm->state().AppDir + QStringLiteral("YarvSet.ini");
        QCOMPARE(m_dialogs.messageTexts(), QStringList{damagedFileSetAsideText(file, damage, std::nullopt)});
        // Only the expression standing before the damage is read.
        QCOMPARE(frm->state().schemes().Expressions, QStringList{QStringLiteral("1+2")});
        showQuietly(*frm);
        m_dialogs.clear();
        // Show=1 lies past the damage, so the close asks the exit question; after Yes the refusal
        // to write is shown.
        m_dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(frm->close());
        QCOMPARE(m_dialogs.messageTexts(),
                 (QStringList{MainTexts::ExitQuestion, damagedFileWriteRefusal(file, damage)}));
    }
    // The file is left byte for byte as it was.
    QCOMPARE(fileBytes(path), settings);
    // The expressions stay in the settings file, the later ones with them.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("UserSet/Expression.txt"))));
}

// A settings file near the most bytes a read takes: the close would add keys past them, which no later start could
// read. It writes nothing, names the file, the line and what to shorten, once.
void tst_MainFrm::settingsPastTheBoundsAreNotWritten()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("YarvSet.ini"));
    // The start reads this file without any notice; the refusal comes only at the close, which
    // would write past the bound.
    const QByteArray settings = fileNearTheMostBytes();
    writeFileBytes(path, settings);
    {
        auto frm = open(dir.path());
        QVERIFY(frm);
        QVERIFY(m_dialogs.messages().isEmpty());
        showQuietly(*frm);
        m_dialogs.enqueueAnswer(DialogService::Yes);
        QVERIFY(frm->close());
        const QString file = frm->state().AppDir + QStringLiteral("YarvSet.ini");
        QCOMPARE(m_dialogs.messageTexts(),
                 (QStringList{MainTexts::ExitQuestion, textWriteRefusal(file, {TextDamage::Kind::LargeFile, 9, 0},
                                                                        Tavrin::ShortenSettingsText)}));
    }
    QCOMPARE(fileBytes(path), settings);
}

void tst_MainFrm::versionFileNotWritable()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    // A link into a folder that is not there: nothing can be written there. (A folder in the file's place is no
    // file of the program's, and named as such.)
    QVERIFY(QFile::link(dir.filePath("gone/update.ini"), dir.filePath("update.ini")));
    // update.ini is now a link to gone/update.ini; the start warns once with the cause and the
    // path and still loads the history up to 2005002.
    auto frm = open(dir.path());
    QVERIFY(frm);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("文件无法写入（所在的文件夹不存在）：") + dir.filePath("update.ini")});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第2005002期"));
}

// The entry is right already: the file is not written again, not even in the same words.
void tst_MainFrm::versionFileUpToDateIsLeftAlone()
{
    // The entry holds the current version with blanks around the equals sign, which reads as the
    // same key and value.
    const QString path = m_real->filePath(QStringLiteral("update.ini"));
    const QByteArray bytes = Gbk::encode(QStringLiteral("[程序信息]\r\n版本 = ") + TMainFrm::GetVersionText() +
                                         QStringLiteral("\r\n日期=2005\r\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Flushing before setting the time keeps buffered bytes from being written afterwards and
    // changing it; the fixed modification time shows whether the start wrote the file.
    QVERIFY(file.flush());
    const QDateTime written(QDate(2001, 2, 3), QTime(4, 5, 6));
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    auto frm = openReal();
    QVERIFY(frm);
    QVERIFY(m_dialogs.messages().isEmpty());
    // Neither the time nor the bytes changed.
    QCOMPARE(QFileInfo(path).lastModified(), written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

// notesIn picks where the install stops: before its renames the start takes the update back and
// the latest period stays 2005002; between them, with notes.txt placed, the start carries it
// through to 2005003.
void tst_MainFrm::stoppedUpdateDealtWithAtStart_data()
{
    QTest::addColumn<bool>("notesIn");
    QTest::addColumn<QString>("term");
    QTest::newRow("stopped before its renames") << false << QStringLiteral("第2005002期");
    QTest::newRow("stopped between its renames") << true << QStringLiteral("第2005003期");
}

// An update of the draw database that the updater was stopped in: the start takes it back, or carries it through
// once a new file is in, before the history is read.
void tst_MainFrm::stoppedUpdateDealtWithAtStart()
{
    QFETCH(bool, notesIn);
    QFETCH(QString, term);
    std::vector<DrawRecord> threeDraws = twoDraws();
    threeDraws.push_back({2005003, 15, 16, 17, 18, 19, 20, 1});
    const TempAppDir updated(threeDraws);
    QVERIFY(updated.isValid());
    // Two files to install: notes.txt and DB/ball.db, the latter placed from temp/ball.db.
    const QList<InstallFile> files{{QStringLiteral("notes.txt"), {}, "3.2", 0644},
                                   {QStringLiteral("DB/ball.db"), QStringLiteral("temp/ball.db"), {}, 0644}};
    // Copies the three-draw database to temp/, runs the install in folder with a stop after the
    // given number of changes, and reports whether it stopped.
    const auto stoppedAfter = [&](const QString& folder, int changes) {
        QFile::copy(updated.dbPath(), folder + QStringLiteral("temp/ball.db"));
        FolderInstall stopped(folder);
        stopped.interruptAfter(changes, FolderInstall::Interruption::Stop);
        return stopped.install(files) == FolderInstall::Outcome::Stopped;
    };
    // The first stop after which the notes are in: the install is between its renames, the draws not yet in. A
    // folder of the same files in memory tells.
    int first = 0;
    // The number of changes after which notes.txt is in is found by trial in scratch folders in
    // memory, counting up from 0 until a stopped install leaves notes.txt in place. QTemporaryDir
    // removes each scratch folder at the end of its pass.
    for (;; ++first) {
        QTemporaryDir scratch(memoryFolderTemplate(QStringLiteral("tavrin-start")));
        const QString folder = scratch.path() + u'/';
        QVERIFY(QDir(folder).mkpath(QStringLiteral("temp")) && QDir(folder).mkpath(QStringLiteral("DB")));
        QVERIFY(QFile::copy(updated.dbPath(), folder + QStringLiteral("DB/ball.db")));
        QVERIFY(stoppedAfter(folder, first));
        if (QFile::exists(folder + QStringLiteral("notes.txt")))
            break;
    }
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    // first stops just after notes.txt is placed; first - 1 stops one change earlier, before it.
    QVERIFY(stoppedAfter(dir.path(), notesIn ? first : first - 1));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("update.journal"))));
    auto frm = open(dir.path());
    QVERIFY(frm);
    // The start deals with the update silently before reading the history; afterwards the journal
    // and the temp database are both gone.
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), term);
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("notes.txt"))), notesIn);
    QCOMPARE(fileBytes(dir.dbPath()) == fileBytes(updated.dbPath()), notesIn);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("update.journal"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temp/ball.db"))));
}

void tst_MainFrm::failedUpdateRecoveryNamesTheCause_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");
    // A folder at the name of a journal being written: it cannot be removed as the journal would be.
    QTest::newRow("a folder at the name of a journal being written")
        << QStringLiteral("update.journal.new") << QStringLiteral("文件无法写入（同名的文件夹已存在）：");
    // What it says is not known to be lost: it stays for a later start, and is not told as a write.
    QTest::newRow("a journal the user may not read")
        << QStringLiteral("update.journal") << QStringLiteral("文件无法读取（没有读取权限）：");
}

// A recovery the start cannot carry out names the file and why, and the start goes on.
void tst_MainFrm::failedUpdateRecoveryNamesTheCause()
{
    QFETCH(QString, file);
    QFETCH(QString, told);
    const bool unreadable = file == QLatin1String("update.journal");
    if (unreadable)
        TAVRIN_RUN_AS_UNPRIVILEGED_READER();
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    if (unreadable) {
        QFile journal(dir.filePath(file));
        // The journal names a placing state with no files or folders; with every permission
        // cleared the start cannot read it.
        QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write(R"({"state":"placing","files":[],"folders":[]})"));
        QVERIFY(journal.setPermissions({}));
    } else {
        // A folder with a file inside stands where the journal being written would go.
        QVERIFY(QDir(dir.path()).mkpath(file + QStringLiteral("/kept")));
    }
    auto frm = open(dir.path());
    QVERIFY(frm);
    // The notice names the file by its canonical path, so a folder reached through a link is given
    // by its real path.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{told + QFileInfo(dir.path()).canonicalFilePath() + u'/' + file});
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第2005002期"));
}

// Damage kinds for a journal that places DB/ball.db from temp/ball.db: halved, emptied,
// overwritten with one repeated byte, left whole ("none" matches no branch below, and the entry's
// last fields are empty), or replaced by a journal naming two user files.
void tst_MainFrm::damagedUpdateJournalSetAsideOnce_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << QStringLiteral("cut short");
    QTest::newRow("emptied") << QStringLiteral("emptied");
    QTest::newRow("written over") << QStringLiteral("written over");
    QTest::newRow("an older updater's, without digests") << QStringLiteral("none");
    QTest::newRow("another program's files") << QStringLiteral("other files");
}

// The journal of an update the updater was stopped in, damaged afterwards, written by an updater that recorded
// no digests, or naming files no install made: the start says once that it is set aside, follows nothing of it,
// and reads the history as it stands.
void tst_MainFrm::damagedUpdateJournalSetAsideOnce()
{
    QFETCH(QString, damage);
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    InstallJournal journal;
    journal.state = InstallJournal::State::Placing;
    journal.entries = {{QStringLiteral("DB/ball.db"), QStringLiteral("temp/ball.db"), true, {}, {}, {}, {}}};
    const QByteArray whole = journal.toBytes();
    QByteArray damaged = whole;
    if (damage == QLatin1String("cut short"))
        damaged = whole.left(whole.size() / 2);
    else if (damage == QLatin1String("emptied"))
        damaged.clear();
    else if (damage == QLatin1String("written over"))
        damaged.fill('\x5a');
    else if (damage == QLatin1String("other files"))
        damaged = R"({"state":"undoing","files":[{"target":"UserSet/Areas.txt","old":false,)"
                  R"("source":"UserSet/Matrix.txt"}],"folders":["UserSet"]})";
    // Each user file holds its own name as content, so the checks can tell whether anything
    // touched it; the names are ASCII, so their byte and character counts agree.
    const QStringList userFiles{QStringLiteral("UserSet/Areas.txt"), QStringLiteral("UserSet/Matrix.txt")};
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("UserSet")));
    for (const QString& name : userFiles) {
        QFile user(dir.filePath(name));
        QVERIFY(user.open(QIODevice::WriteOnly) && user.write(name.toUtf8()) == name.size());
    }
    QFile file(dir.filePath(QStringLiteral("update.journal")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
    file.close();
    // The database bytes before the start, to show afterwards that the journal was not followed.
    const QByteArray draws = fileBytes(dir.dbPath());
    const QString setAside =
        QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/update.journal.damaged");
    {
        auto frm = open(dir.path());
        QVERIFY(frm);
        QCOMPARE(m_dialogs.messageTexts(), QStringList{MainTexts::updateJournalSetAside(setAside)});
        QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第2005002期"));
    }
    // The journal now lies under update.journal.damaged with its bytes unchanged, and the database
    // and user files are as before.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("update.journal"))));
    QCOMPARE(fileBytes(setAside), damaged);
    QCOMPARE(fileBytes(dir.dbPath()), draws);
    for (const QString& name : userFiles)
        QCOMPARE(fileBytes(dir.filePath(name)), name.toUtf8());
    m_dialogs.clear();
    // The second start finds no journal and says nothing.
    auto again = open(dir.path());
    QVERIFY(again);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_MainFrm::drawPanelPictures_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("image");
    QTest::newRow("Btn_Insert") << "Btn_Insert"
                                << "file";
    QTest::newRow("Btn_Re") << "Btn_Re"
                            << "viewdetailed";
    QTest::newRow("Btn_Del") << "Btn_Del"
                             << "trash";
    QTest::newRow("Btn_Update, no picture of the shown size") << "Btn_Update"
                                                              << "refresh";
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "standardbutton-open";
    QTest::newRow("BitBtn2") << "BitBtn2"
                             << "standardbutton-save";
    QTest::newRow("Btn_OnLine") << "Btn_OnLine"
                                << "networkdrive";
}

// The buttons read only the sizes of their pictures they are shown at, and look as with every size read.
void tst_MainFrm::drawPanelPictures()
{
    // Builds an icon from the style's standard pictures at the sizes 16, 24, 32 and 128, skipping
    // those the resources lack.
    QFETCH(QString, button);
    QFETCH(QString, image);
    QIcon everySize;
    for (int size : {16, 24, 32, 128}) {
        const QString path =
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(image).arg(size);
        if (QFile::exists(path))
            everySize.addFile(path, QSize(size, size));
    }
    QVERIFY(!everySize.isNull());
    auto frm = openReal();
    QVERIFY(frm);
    auto* b = control<QToolButton>(frm.get(), button);
    const QSize shown = b->iconSize();
    // The button holds fewer sizes than the full icon, yet draws the same pixmap at its shown size
    // in the normal, disabled and active modes.
    QVERIFY(b->icon().availableSizes().size() < everySize.availableSizes().size());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        QCOMPARE(b->icon().pixmap(shown, mode).toImage(), everySize.pixmap(shown, mode).toImage());
}

// Without the database the start ends with one warning and an OK button; the version file is
// written even so, and no settings file appears.
void tst_MainFrm::missingDatabase()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    QVERIFY(QFile::remove(dir.dbPath()));
    QVERIFY(!open(dir.path()));
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("程序结构不完整,请重新安装!"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(m_dialogs.lastMessage().buttons, DialogService::Buttons(DialogService::Ok));
    const IniFile version(dir.filePath(QStringLiteral("update.ini")));
    QCOMPARE(version.readString(QStringLiteral("程序信息"), QStringLiteral("版本")), QStringLiteral("3.1.4.0"));
    QVERIFY(!QFile::exists(settingsPath(dir.path())));
}

void tst_MainFrm::emptyDrawTable()
{
    // Every draw deleted: the next start opens an empty history from which an import starts again.
    TempAppDir dir{std::vector<DrawRecord>()};
    QVERIFY(dir.isValid());
    auto frm = open(dir.path());
    QVERIFY(frm);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->count(), 0);
    QCOMPARE(frm->state().history().count(), 0);
    // With no draws the label shows the period slot blank.
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第　　期"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("update.ini"))));

    // BitBtn1 opens the import window as a child of the main window; Memo1 takes one draw per
    // line, the period, a colon, then seven numbers joined by dashes.
    QTest::mouseClick(control<QToolButton>(frm, QStringLiteral("BitBtn1")), Qt::LeftButton);
    auto* inOut = frm->findChild<TInOutFrm*>();
    QVERIFY(inOut);
    control<QPlainTextEdit>(inOut, QStringLiteral("Memo1"))
        ->setPlainText(QStringLiteral("2005001:01-02-03-04-05-06-07\n2005002:03-05-07-09-11-13-16"));
    QPushButton* import = control<QPushButton>(inOut, QStringLiteral("Btn_Inport"));
    import->setEnabled(true);
    QTest::mouseClick(import, Qt::LeftButton);
    QVERIFY(m_dialogs.messages().isEmpty());
    // After the import the list, the history and the label all show both periods, without a
    // message.
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->count(), 2);
    QCOMPARE(frm->state().history().count(), 2);
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第2005002期"));
}

// Settings and user files hold the int extremes 2147483647 and -2147483648 as indexes and counts.
// The start still opens: the area scheme and the area and expression boxes end at index 0, one
// matrix scheme is loaded, and a start message names [matrix1].
void tst_MainFrm::extremeIntegersInTheUserFiles()
{
    // Read on every start; each of them overflowed once it was used.
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    writeSettings(dir.path(), {QStringLiteral("[FB]"), QStringLiteral("ST=5"), QStringLiteral("SA=2147483647"),
                               QStringLiteral("[Rtype]"), QStringLiteral("atype=-2147483648")});
    QVERIFY(Gbk::writeLines(dir.filePath(QStringLiteral("UserSet/Expression.txt")),
                            {QStringLiteral("[Expression]"), QStringLiteral("Exp1=a"), QStringLiteral("Name1=A"),
                             QStringLiteral("Used=-2147483648")}));
    QVERIFY(
        Gbk::writeLines(dir.filePath(QStringLiteral("UserSet/Areas.txt")),
                        {QStringLiteral("[Area1]"), QStringLiteral("Name=甲"), QStringLiteral("aCount=2147483647"),
                         QStringLiteral("aNo1=1 2 3"), QStringLiteral("[Used]"), QStringLiteral("idx=-2147483648")}));
    QVERIFY(Gbk::writeLines(dir.filePath(QStringLiteral("UserSet/Matrix.txt")),
                            {QStringLiteral("[matrix1]"), QStringLiteral("Name=乙"),
                             QStringLiteral("ColCount=2147483647"), QStringLiteral("RowCount=100000"),
                             QStringLiteral("[Used]"), QStringLiteral("idx=2147483647")}));
    auto frm = open(dir.path());
    QVERIFY(frm);
    QCOMPARE(frm->state().RedAreaScheme, 0);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->currentIndex(), 0);
    QCOMPARE(frm->state().schemes().MatrixSchemes.size(), std::size_t(1));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Filter_Expression"))->currentIndex(), 0);
    // The damaged matrix is named in a message of the start.
    QVERIFY(m_dialogs.messageTexts().join(QLatin1Char('\n')).contains(QStringLiteral("[matrix1]")));
}

// With the draw table dropped the start ends with the database message and the program's name as
// caption; the version file is still written.
void tst_MainFrm::drawDatabaseWithoutTable()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    editDrawDatabase(dir, [](QSqlQuery& query) { QVERIFY(query.exec(QStringLiteral("DROP TABLE balls"))); });
    QVERIFY(!open(dir.path()));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("数据库有误，请重新安装!")});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("update.ini"))));
}

// Plain text in the database's place gives the same message as a missing table.
void tst_MainFrm::unreadableDatabase()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    QFile db(dir.dbPath());
    QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write("this is no database at all, just text");
    db.close();
    QVERIFY(!open(dir.path()));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("数据库有误，请重新安装!")});
}

void tst_MainFrm::lockedDatabase()
{
    // Another program holds the draw database locked, reading included: the start says so, not "reinstall".
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    // An exclusive lock keeps even reads out, so the start meets it when loading the history.
    const DatabaseLock lock(dir.dbPath(), DatabaseLock::Mode::Exclusive);
    QVERIFY(lock.isLocked());
    QVERIFY(!open(dir.path()));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。")});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
}

// Each row writes one bad value into a column of the first draw: negative, 2^40, 0, 34, a blue of
// 17, text, or a fraction.
void tst_MainFrm::drawOutsideTheRanges_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("red -6") << "红球1" << QVariant(-6);
    QTest::newRow("red 2^40") << "红球3" << QVariant(qlonglong(1) << 40);
    QTest::newRow("red 0") << "红球6" << QVariant(0);
    QTest::newRow("red 34") << "红球6" << QVariant(34);
    QTest::newRow("blue 17") << "蓝球" << QVariant(17);
    QTest::newRow("text") << "蓝球" << QVariant(QStringLiteral("x"));
    QTest::newRow("red 6.5") << "红球2" << QVariant(6.5);
    QTest::newRow("blue 16.5") << "蓝球" << QVariant(16.5);
}

void tst_MainFrm::drawOutsideTheRanges()
{
    // A row written by another tool, past the table's checks: the start ends with the database message that
    // names the period, before any table or picture is indexed by the number.
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    // The lambda's QVERIFY returns from the lambda only. One affected row proves the WHERE matched
    // the first draw's period, so the bad value is really in place.
    editDrawDatabase(dir, [&](QSqlQuery& query) {
        QVERIFY(query.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
        QVERIFY(query.prepare(QStringLiteral("UPDATE balls SET \"%1\" = ? WHERE \"期号\" = ?").arg(column)));
        query.addBindValue(value);
        query.addBindValue(twoDraws().front()[0]);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QCOMPARE(query.numRowsAffected(), 1);
    });
    QVERIFY(!open(dir.path()));
    // The message ends with the period of the faulty row.
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{QStringLiteral("数据库有误，请重新安装!（期号 %1）").arg(twoDraws().front()[0])});
}

void tst_MainFrm::brokenPictureDuringStartUp_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("starts");
    // The latest draw, shown at start, has the reds 5 … 10 and the blue 14.
    QTest::newRow("r5 missing") << "balls/r5.bmp" << false;
    QTest::newRow("r10 missing") << "balls/r10.bmp" << false;
    QTest::newRow("b14 missing") << "balls/b14.bmp" << false;
    // r05.bmp is no name the program uses and r1.bmp belongs only to the older draw, so removing
    // either does not stop the start: of the pictures these rows remove, only those of the draw
    // shown at start matter.
    QTest::newRow("r05 is no name of ours") << "balls/r05.bmp" << true;
    QTest::newRow("a red of an older draw") << "balls/r1.bmp" << true;
}

void tst_MainFrm::brokenPictureDuringStartUp()
{
    QFETCH(QString, picture);
    QFETCH(bool, starts);
    TempAppDir dir(std::vector<DrawRecord>{{2005001, 1, 2, 3, 4, 11, 12, 7}, {2005002, 5, 6, 7, 8, 9, 10, 14}});
    QVERIFY(dir.isValid());
    QFile::remove(dir.filePath(picture));
    auto frm = open(dir.path());
    QCOMPARE(bool(frm), starts);
    if (starts) {
        QVERIFY(m_dialogs.messages().isEmpty());
        return;
    }
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("程序结构已被破坏，请重新安装！")});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
}

// b7.bmp is overwritten with text, the blue of 2005001, so showing that draw meets a file that is
// no picture.
void tst_MainFrm::brokenPictureLaterEndsTheProgram()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    auto frm = open(dir.path());
    QVERIFY(frm);
    showQuietly(*frm);
    QSignalSpy ending(frm.get(), &TMainFrm::programEndRequested);
    // A picture file that is not a picture.
    QFile broken(dir.filePath(QStringLiteral("balls/b7.bmp")));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("no picture");
    broken.close();

    // Row 0 is 2005001; the double-click handler shows it and loads its pictures.
    control<QListWidget>(frm, QStringLiteral("TermList"))->setCurrentRow(0);
    page<DrawPanel>(frm)->TermListDblClick();
    // programEndRequested is emitted once, with one message.
    QCOMPARE(ending.count(), 1);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("程序结构已被破坏，请重新安装！")});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));

    // The program is ending: closing asks nothing and writes no settings.
    QVERIFY(frm->close());
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(!QFile::exists(settingsPath(dir.path())));
}

// Maximised in each row except 1280 by 1024; the extra bet-and-filter page appears in the rows
// narrower than 1024 or only 699 high.
void tst_MainFrm::screenLayouts_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("extraPage");
    QTest::newRow("800x600") << QSize(800, 600) << true << true;
    QTest::newRow("999x768") << QSize(999, 768) << true << true;
    QTest::newRow("1024x699") << QSize(1024, 699) << true << true;
    QTest::newRow("1024x768") << QSize(1024, 768) << true << false;
    QTest::newRow("1280x768") << QSize(1280, 768) << true << false;
    QTest::newRow("1024x1024") << QSize(1024, 1024) << true << false;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << false << false;
}

void tst_MainFrm::screenLayouts()
{
    QFETCH(QSize, screen);
    QFETCH(bool, maximised);
    QFETCH(bool, extraPage);
    auto frm = openReal(screen);
    QVERIFY(frm);
    QCOMPARE(bool(frm->windowState() & Qt::WindowMaximized), maximised);
    QCOMPARE(frm->smallScreenLayout(), extraPage);
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->count(), extraPage ? 9 : 8);
    if (extraPage) {
        QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->tabText(8), QStringLiteral("投注&过滤"));
        QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->tabText(0), QStringLiteral("选号&开奖号码"));
        QCOMPARE(frm->statusText(),
                 QStringLiteral("推荐调整屏幕分辨率至1024*768再使用本程序，否则某些数据可能无法正常显示!"));
    } else {
        QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->tabText(0), QStringLiteral("投注过滤"));
        QCOMPARE(frm->statusText(), QStringLiteral("建议在1024*768的分辨率下最大化使用!"));
    }
    // Not maximised, the window takes its minimum of 1024 by 733, centred: on 1280 by 1024 it sits
    // at (128, 145), integer division rounding 291 / 2 down.
    if (!maximised) {
        QCOMPARE(frm->minimumSize(), QSize(1024, 733));
        QCOMPARE(frm->size(), QSize(1024, 733));
        QCOMPARE(frm->pos(), QPoint((screen.width() - 1024) / 2, (screen.height() - 733) / 2));
    }
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->currentIndex(), 0);
}

// On an 800 by 600 screen Panel16 and PN_Filter move to the ninth tab, TabS_BetFilter, while the
// red balls and the period list stay on the first tab, and three widths are capped.
void tst_MainFrm::smallScreenMovesTheBetPanels()
{
    auto frm = openReal(QSize(800, 600));
    QVERIFY(frm);
    QVERIFY(control<QWidget>(frm, QStringLiteral("TabS_BetFilter")));
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->widget(8),
             control<QWidget>(frm, QStringLiteral("TabS_BetFilter")));
    QVERIFY(control<QWidget>(frm, QStringLiteral("TabS_BetFilter"))
                ->isAncestorOf(control<QFrame>(frm, QStringLiteral("Panel16"))));
    QVERIFY(control<QWidget>(frm, QStringLiteral("TabS_BetFilter"))
                ->isAncestorOf(control<QFrame>(frm, QStringLiteral("PN_Filter"))));
    QVERIFY(!control<QWidget>(frm, QStringLiteral("TabS_Main1"))
                 ->isAncestorOf(control<QFrame>(frm, QStringLiteral("Panel16"))));
    QVERIFY(control<QWidget>(frm, QStringLiteral("TabS_Main1"))
                ->isAncestorOf(control<QGroupBox>(frm, QStringLiteral("GB_RedBalls"))));
    QVERIFY(control<QWidget>(frm, QStringLiteral("TabS_Main1"))
                ->isAncestorOf(control<QListWidget>(frm, QStringLiteral("TermList"))));
    QCOMPARE(control<QFrame>(frm, QStringLiteral("Panel24"))->maximumWidth(), 100);
    QCOMPARE(control<QFrame>(frm, QStringLiteral("Panel16"))->maximumWidth(), 170);
    QCOMPARE(control<QPushButton>(frm, QStringLiteral("Btn_Master"))->maximumWidth(), 100);
    showQuietly(*frm);
    // The window fits the screen also where nothing maximises it.
    QCOMPARE(frm->width(), 800);
    // Made smaller still, the window keeps the small-screen status text.
    frm->resize(700, 500);
    QCOMPARE(frm->statusText(),
             QStringLiteral("推荐调整屏幕分辨率至1024*768再使用本程序，否则某些数据可能无法正常显示!"));
}

// All 33 red panels sit in GB_RedBalls with their number in text and tooltip, tag 1, a size of 23
// by 22, a pointing cursor and the unpicked plain font.
void tst_MainFrm::redBallPanels()
{
    auto frm = openReal();
    QVERIFY(frm);
    for (int n = 1; n <= 33; ++n) {
        BallPanel* panel = control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(n));
        QVERIFY(panel);
        QCOMPARE(panel, child<BallPanel>(frm.get(), QStringLiteral("RedBall%1").arg(n)));
        QCOMPARE(panel->parentWidget(), control<QGroupBox>(frm, QStringLiteral("GB_RedBalls")));
        QCOMPARE(panel->text(), QString::number(n));
        QCOMPARE(panel->toolTip(), QStringLiteral("红色球号码：%1").arg(n));
        QCOMPARE(panel->tag(), 1);
        QCOMPARE(panel->size(), QSize(23, 22));
        QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(panel->fontColor(), VclColor::clWindowText);
        QVERIFY(!panel->isBold());
        QVERIFY(!panel->isHidden());
    }
    QCOMPARE(control<QGroupBox>(frm, QStringLiteral("GB_RedBalls"))->title(),
             QStringLiteral("选择红球(右键选择红球排列方式)"));
    QCOMPARE(control<QGroupBox>(frm, QStringLiteral("GB_BlueBalls"))->title(), QStringLiteral("选择蓝球"));
}

// Blue panels run in four columns of four: n sits in column (n - 1) / 4 and row (n - 1) % 4, at x
// = 20 + 35 per column and y = 20 + 32 per row, so 7 is in column 1, row 2, at (55, 84).
void tst_MainFrm::blueBallPanels_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("1") << 1 << QPoint(20, 20);
    QTest::newRow("4") << 4 << QPoint(20, 116);
    QTest::newRow("7") << 7 << QPoint(55, 84);
    QTest::newRow("12") << 12 << QPoint(90, 116);
    QTest::newRow("13") << 13 << QPoint(125, 20);
    QTest::newRow("16") << 16 << QPoint(125, 116);
}

void tst_MainFrm::blueBallPanels()
{
    QFETCH(int, number);
    QFETCH(QPoint, place);
    auto frm = openReal();
    QVERIFY(frm);
    BallPanel* panel = control<BallPanel>(frm, QStringLiteral("BlueBall%1").arg(number));
    QVERIFY(panel);
    QCOMPARE(panel, child<BallPanel>(frm.get(), QStringLiteral("BlueBall%1").arg(number)));
    QCOMPARE(panel->parentWidget(), control<QGroupBox>(frm, QStringLiteral("GB_BlueBalls")));
    QCOMPARE(panel->geometry(), QRect(place, QSize(23, 22)));
    QCOMPARE(panel->toolTip(), QStringLiteral("蓝色球号码：%1").arg(number));
    QCOMPARE(panel->tag(), 2);
    QVERIFY(!panel->isHidden());
}

// A click picks a number: red 5's font turns red and blue 9's blue, while red 6, not clicked,
// keeps the window text colour.
void tst_MainFrm::clickPicksANumber()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    QTest::mouseClick(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(5)), Qt::LeftButton);
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(5))->fontColor(), VclColor::clRed);
    QTest::mouseClick(control<BallPanel>(frm, QStringLiteral("BlueBall%1").arg(9)), Qt::LeftButton);
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("BlueBall%1").arg(9))->fontColor(), VclColor::clBlue);
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(6))->fontColor(), VclColor::clWindowText);
}

void tst_MainFrm::periodListOpensAtTheLatest()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    auto* list = control<QListWidget>(frm, QStringLiteral("TermList"));
    QVERIFY(list->count() > 100);
    // The list scrolls to its last item after showing; QTRY_VERIFY waits for it, and the first
    // item then lies outside the viewport.
    QTRY_VERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(list->count() - 1))));
    QVERIFY(!list->viewport()->rect().intersects(list->visualItemRect(list->item(0))));
}

// OmissionTable has one row more than there are draws. The list runs from the first period to the
// latest, which is current and selected; the shown draw is the latest, whose numbers caption the
// next-term menu items, and EntryDraw is all zeros.
void tst_MainFrm::historyLoaded()
{
    auto frm = openReal();
    QVERIFY(frm);
    const int n = int(m_draws.size());
    QCOMPARE(frm->state().history().count(), n);
    QCOMPARE(int(frm->state().history().OmissionTable.size()), n + 1);
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->count(), n);
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->item(0)->text(),
             QString::number(m_draws.front()[0]));
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->item(n - 1)->text(), QStringLiteral("2026096"));
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->currentRow(), n - 1);
    QVERIFY(control<QListWidget>(frm, QStringLiteral("TermList"))->item(n - 1)->isSelected());
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->toolTip(),
             QStringLiteral("双击某个期号查看开奖数据"));
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->selectionMode(),
             QAbstractItemView::ExtendedSelection);

    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第2026096期"));
    QCOMPARE(frm->state().ShownPeriod, 2026096);
    QCOMPARE(frm->state().ShownDraw, (std::array<int, 7>{1, 4, 16, 22, 26, 31, 4}));
    QCOMPARE(frm->state().EntryDraw, (std::array<int, 7>{}));
    const QStringList captions{"1", "4", "16", "22", "26", "31"};
    for (int p = 1; p <= 6; ++p) {
        QCOMPARE(frm->menuItem(QStringLiteral("Menu_NextTermRed%1").arg(p))->text(), captions[p - 1]);
        QVERIFY(!control<ClickLabel>(frm, QStringLiteral("Rball%1").arg(p))->pixmap().isNull());
        QCOMPARE(control<ClickLabel>(frm, QStringLiteral("Rball%1").arg(p))->size(), QSize(48, 48));
    }
    QCOMPARE(frm->menuItem(QStringLiteral("Menu_NextTermBlue"))->text(), QStringLiteral("4"));
    QVERIFY(!control<ClickLabel>(frm, QStringLiteral("BBall"))->pixmap().isNull());
}

// Eight period combos list every period; the blue range starts 16 draws back and the analysis
// range 30, while the others span the whole history.
void tst_MainFrm::periodSelectors()
{
    auto frm = openReal();
    QVERIFY(frm);
    const int n = int(m_draws.size());
    for (QComboBox* list : {control<QComboBox>(frm, QStringLiteral("CB_glStarTerm")),
                            control<QComboBox>(frm, QStringLiteral("CB_glEndTerm")),
                            control<QComboBox>(frm, QStringLiteral("CB_BlueStart")),
                            control<QComboBox>(frm, QStringLiteral("CB_BlueEnd")),
                            control<QComboBox>(frm, QStringLiteral("CB_FollowStart")),
                            control<QComboBox>(frm, QStringLiteral("CB_FollowEnd")),
                            control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")),
                            control<QComboBox>(frm, QStringLiteral("CB_Analysis_end"))}) {
        QCOMPARE(list->count(), n);
        QCOMPARE(list->itemText(0), QString::number(m_draws.front()[0]));
        QCOMPARE(list->itemText(n - 1), QStringLiteral("2026096"));
    }
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueStart"))->currentIndex(), n - 16);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueEnd"))->currentIndex(), n - 1);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_glStarTerm"))->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->currentIndex(), n - 1);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FollowStart"))->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FollowEnd"))->currentIndex(), n - 1);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start"))->currentIndex(), n - 30);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Analysis_end"))->currentIndex(), n - 1);
}

// Row 10 is shown through the double-click handler, which moves the label and state away from the
// latest. The refresh shows the latest again and makes it current and selected, while row 10 stays
// selected.
void tst_MainFrm::refreshShowsTheLatestAndKeepsTheSelection()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    const int last = control<QListWidget>(frm, QStringLiteral("TermList"))->count() - 1;
    control<QListWidget>(frm, QStringLiteral("TermList"))->setCurrentRow(10, QItemSelectionModel::ClearAndSelect);
    page<DrawPanel>(frm)->TermListDblClick();
    const QString older = QString::number(m_draws[10][0]);
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(),
             QStringLiteral("第") + older + QStringLiteral("期"));
    QCOMPARE(frm->state().ShownPeriod, m_draws[10][0]);
    QCOMPARE(frm->menuItem(QStringLiteral("Menu_NextTermBlue"))->text(), QString::number(m_draws[10][7]));
    QVERIFY(!control<QListWidget>(frm, QStringLiteral("TermList"))->item(last)->isSelected());

    QCOMPARE(control<QToolButton>(frm, QStringLiteral("Btn_Update"))->toolTip(), QStringLiteral("刷新列表"));
    control<QToolButton>(frm, QStringLiteral("Btn_Update"))->click();
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第2026096期"));
    QCOMPARE(frm->state().ShownPeriod, 2026096);
    QCOMPARE(control<QListWidget>(frm, QStringLiteral("TermList"))->currentRow(), last);
    QVERIFY(control<QListWidget>(frm, QStringLiteral("TermList"))->item(last)->isSelected());
    QVERIFY(control<QListWidget>(frm, QStringLiteral("TermList"))->item(10)->isSelected());
}

void tst_MainFrm::doubleClickShowsThatDraw()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    // The window must be exposed so that visualItemRect gives real geometry for the click
    // position.
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    control<QListWidget>(frm, QStringLiteral("TermList"))
        ->scrollToItem(control<QListWidget>(frm, QStringLiteral("TermList"))->item(3));
    const QRect rect = control<QListWidget>(frm, QStringLiteral("TermList"))
                           ->visualItemRect(control<QListWidget>(frm, QStringLiteral("TermList"))->item(3));
    // A click then a double-click at the item's centre go through the list's own mouse handling
    // instead of calling the handler directly.
    QTest::mouseClick(control<QListWidget>(frm, QStringLiteral("TermList"))->viewport(), Qt::LeftButton, {},
                      rect.center());
    QTest::mouseDClick(control<QListWidget>(frm, QStringLiteral("TermList"))->viewport(), Qt::LeftButton, {},
                       rect.center());
    QCOMPARE(frm->state().ShownPeriod, m_draws[3][0]);
    QCOMPARE(frm->state().ShownDraw[0], m_draws[3][1]);
    QCOMPARE(frm->state().ShownDraw[6], m_draws[3][7]);
}

// With two draws, a blue range starting 16 back begins at row 0.
void tst_MainFrm::fewerThanSixteenDraws()
{
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    auto frm = open(dir.path());
    QVERIFY(frm);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueStart"))->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueEnd"))->currentIndex(), 1);
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_termNo"))->text(), QStringLiteral("第2005002期"));
    QCOMPARE(frm->state().ShownDraw, (std::array<int, 7>{8, 9, 10, 11, 12, 13, 14}));
}

// Each row holds an action's object name, its caption and the menu holding it: MM for the bar
// itself, otherwise a QMenu's object name or, for sub-menus, its title.
void tst_MainFrm::mainMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    const auto row = [](const char* name, const char* caption, const char* menu) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(caption) << QString::fromUtf8(menu);
    };
    row("Menu_System", "增强功能(&M)", "MM");
    row("Menu_Balls", "开奖号码(&B)", "MM");
    row("Menu_CastList", "投注管理(&L)", "MM");
    row("Menu_Analysis", "分析菜单(&A)", "MM");
    row("Menu_NextTerm", "下期统计(&N)", "MM");
    row("Menu_Help", "帮助(&H)", "MM");
    row("N12", "Brevik分析(&Q)", "MM");
    row("N23", "行列图(矩阵)管理", "Menu_System");
    row("N24", "自定义区间管理", "Menu_System");
    row("N26", "自定义表达式管理", "Menu_System");
    row("N59", "号码组自动分析", "Menu_System");
    row("N30", "退出软件", "Menu_System");
    row("Menu_BallsInsert", "添加", "Menu_Balls");
    row("Menu_BallsModify", "修改", "Menu_Balls");
    row("Menu_BallsDelete", "删除", "Menu_Balls");
    row("Menu_BallsImport", "导入", "Menu_Balls");
    row("Menu_BallsExport", "导出", "Menu_Balls");
    row("Menu_BallsOnLine", "在线更新", "Menu_Balls");
    row("Menu_CastListCopy", "复制", "Menu_CastList");
    row("Menu_CastListClear", "清空", "Menu_CastList");
    row("Menu_CastListDelete", "删除", "Menu_CastList");
    row("Menu_CastListSave", "保存", "Menu_CastList");
    row("Menu_CastListOpen", "载入...", "Menu_CastList");
    row("Menu_CastListAdd", "加入...", "Menu_CastList");
    row("Menu_ListExport", "导出...", "Menu_CastList");
    row("Menu_CastListChk", "对奖", "Menu_CastList");
    row("Menu_BlueReplace", "替换蓝球", "Menu_CastList");
    row("Menu_SelectedBallSave", "保存选号结果", "Menu_CastList");
    row("Menu_SelectedBallLoad", "载入选号记录", "Menu_CastList");
    row("Menu_MasterManager", "矩阵公式", "Menu_CastList");
    row("Menu_Filter", "过滤", "Menu_CastList");
    row("Menu_SaveFilter", "保存过滤条件", "Menu_Filter");
    row("Menu_LoadFilter", "载入过滤条件", "Menu_Filter");
    row("Menu_AnalysisDistribute", "开奖号码分布", "Menu_Analysis");
    row("Menu_AnalysisRateChart", "号码概率图表", "Menu_Analysis");
    row("Menu_AnalysisLine", "开奖号码趋势", "Menu_Analysis");
    row("Menu_AnalysisDetail", "号码详细分析", "Menu_Analysis");
    row("Menu_AnalysisFollow", "号码伴随关系", "Menu_Analysis");
    row("Menu_AnalysisGL", "号码上下关联", "Menu_Analysis");
    row("Menu_AnalysisBlue", "捕蓝特区", "Menu_Analysis");
    row("Menu_Analysis_Constant", "恒值号分析", "Menu_Analysis");
    row("Menu_AnalysisSumLine", "红球和值K线", "和值分析");
    row("Menu_AnalysisSumBar", "红球和值比例", "和值分析");
    row("Menu_AnalysisOddSumLine", "奇数和值K线", "和值分析");
    row("Menu_AnalysisOddSumBar", "奇数和值比例", "和值分析");
    row("Menu_analysisEvenSumLine", "偶数和值K线", "和值分析");
    row("Menu_AnalysisEvenSumBar", "偶数和值比例", "和值分析");
    row("Menu_AnalysisLikeEnd", "同尾号统计", "尾数分析");
    row("Menu_AnalysisEnds", "尾数分析", "尾数分析");
    row("Menu_AnalysisEndSum", "尾数和K线", "尾数分析");
    row("Menu_AnalysisOdd", "奇数趋势", "奇偶分析");
    row("Menu_AnalysisEven", "偶数趋势", "奇偶分析");
    row("Menu_AnalysisOddEvenPie", "奇偶比例", "奇偶分析");
    row("Menu_AnalysisBigSmall", "大小比例", "区间分析");
    row("Menu_AnalysisArea", "大中小比例", "区间分析");
    row("Menu_analysisNLink", "自然连号", "连号分析");
    row("Menu_analysisOLink", "奇数连号", "连号分析");
    row("Menu_AnalysisELink", "偶数连号", "连号分析");
    row("Menu_AnalysisDistancePoint", "落差分布图", "分布分析");
    row("Menu_AnalysisDistanceLine", "落差趋势图", "分布分析");
    row("Menu_AnalysisSpace", "号码间距分析", "分布分析");
    row("Menu_AnalysisDispersive", "号码散度分析(一)", "分布分析");
    row("Menu_AnalysisDispersive2", "号码散度分析(二)", "分布分析");
    row("Menu_AnalysisLikePerTerm", "重号分析", "关联分析");
    row("Menu_AnalysisSetover", "偏度分析", "关联分析");
    row("Menu_AnalysisDHR", "连续出现比率分析", "关联分析");
    row("Menu_AnalysisLinkPerTerm", "斜边号分析", "关联分析");
    row("Menu_AnalysisYS2", "除2余数", "余数分析");
    row("Menu_AnalysisYS3", "除3余数", "余数分析");
    row("Menu_AnalysisYS6", "除6余数", "余数分析");
    row("Menu_AnalysisYS11", "除11余数", "余数分析");
    row("Menu_AnalysisPrimeAll", "质数总数分析", "质数分析");
    row("Menu_AnalysisPrimeOne", "单个质数分析", "质数分析");
    row("Menu_AnalysisCoolHotAll", "总遗漏和分析", "遗漏分析");
    row("Menu_AnalysisCoolHotS4", "热号分析(遗漏值0～4)", "遗漏分析");
    row("Menu_AnalysisACBar", "AC值比例分析", "AC值分析");
    row("Menu_AnalysisACLine", "AC值趋势分析", "AC值分析");
    row("Menu_NextTermAutoSelect", "智能选号", "Menu_NextTerm");
    row("Menu_NextTermRed1", "红1", "Menu_NextTerm");
    row("Menu_NextTermRed6", "红6", "Menu_NextTerm");
    row("Menu_NextTermBlue", "蓝球", "Menu_NextTerm");
    row("Menu_NextTerm5", "近5期", "综合");
    row("Menu_NextTerm10", "近10期", "综合");
    row("Menu_NextTerm20", "近20期", "综合");
    row("Menu_NextTerm30", "近30期", "综合");
    row("Menu_NexTerm40", "近40期", "综合");
    row("Menu_NextTerm50", "近50期", "综合");
    row("Menu_NextTerm100", "近100期", "综合");
    row("Menu_NextTermYear", "全年", "综合");
    row("Menu_NextTermAll", "全部", "综合");
    row("Menu_HelpAbout", "关于...", "Menu_Help");
    row("Menu_HelpHome", "访问网站", "Menu_Help");
    row("Menu_HelpHelp", "帮助文档", "Menu_Help");
    row("Menu_GuestBook", "问题反馈", "Menu_Help");
    row("Menu_SoftUpdate", "软件升级", "Menu_Help");
}

void tst_MainFrm::mainMenu()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    auto frm = openReal();
    QVERIFY(frm);
    QMenuBar* mm = frm->menuBar();
    QCOMPARE(mm->objectName(), QStringLiteral("MM"));
    QAction* item = frm->menuItem(name);
    QVERIFY(item);
    // The next-term items carry the numbers of the draw shown once the history is loaded.
    if (!name.startsWith(QLatin1String("Menu_NextTermRed")) && name != QLatin1String("Menu_NextTermBlue"))
        QCOMPARE(item->text(), caption);
    if (menu == QLatin1String("MM")) {
        QVERIFY(mm->actions().contains(item));
        return;
    }
    // The menu holding the item: named by objectName, or by caption for the sub-menus.
    bool held = false;
    // Searches every QMenu under the bar; a match needs the right name or title and the action
    // among its actions.
    for (QMenu* m : mm->findChildren<QMenu*>()) {
        if ((m->objectName() == menu || m->title() == menu) && m->actions().contains(item))
            held = true;
    }
    QVERIFY(held);
}

void tst_MainFrm::mainMenuOrder()
{
    auto frm = openReal();
    QVERIFY(frm);
    // Lists actions in order with - for each separator, so the checks see the grouping as well as
    // the order.
    const auto names = [](const QList<QAction*>& actions) {
        QStringList list;
        for (const QAction* action : actions)
            list << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return list;
    };
    QCOMPARE(names(frm->menuBar()->actions()), (QStringList{"Menu_System", "Menu_Balls", "Menu_CastList",
                                                            "Menu_Analysis", "Menu_NextTerm", "Menu_Help", "N12"}));
    QVERIFY(frm->menuItem(QStringLiteral("Menu_System"))->isVisible());
    QCOMPARE(names(frm->menuItem(QStringLiteral("Menu_System"))->menu()->actions()),
             (QStringList{"N23", "N24", "N26", "-", "N59", "-", "N30"}));
    QCOMPARE(names(frm->menuItem(QStringLiteral("Menu_Help"))->menu()->actions()),
             (QStringList{"Menu_HelpAbout", "Menu_HelpHome", "Menu_HelpHelp", "Menu_GuestBook", "Menu_SoftUpdate"}));
}

// The scheme analysis window opens non-modal and at most once: a second trigger keeps the same
// window, and after it is closed and deleted a third trigger opens a new one.
void tst_MainFrm::streakAnalysisWindowAtMostOnce()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    QVERIFY(!frm->autoAnalysisFrm());
    frm->menuItem(QStringLiteral("N59"))->trigger();
    QPointer<QWidget> first = frm->autoAnalysisFrm();
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), QStringLiteral("号码组合出号自动分析"));
    QVERIFY(first->isVisible());
    // The real window of the scheme subsystem, not modal: the main window stays usable.
    QCOMPARE(control<QPushButton>(first, QStringLiteral("BitBtn1"))->text(), QStringLiteral("开始分析"));
    QCOMPARE(first->windowModality(), Qt::NonModal);
    QVERIFY(frm->isEnabled());
    frm->menuItem(QStringLiteral("N59"))->trigger();
    QCOMPARE(frm->autoAnalysisFrm(), first.data());
    QCOMPARE(frm->findChildren<QWidget*>(QStringLiteral("autoAnalysisFrm")).size(), 1);
    first->close();
    QTRY_VERIFY(!frm->autoAnalysisFrm());
    frm->menuItem(QStringLiteral("N59"))->trigger();
    QVERIFY(frm->autoAnalysisFrm());
}

void tst_MainFrm::webPages_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("url");
    QTest::newRow("访问网站") << "Menu_HelpHome" << Tavrin::DownloadPage;
    QTest::newRow("帮助文档") << "Menu_HelpHelp" << Tavrin::HelpPage;
    QTest::newRow("问题反馈") << "Menu_GuestBook" << Tavrin::ForumPage;
    QTest::newRow("Brevik分析") << "N12" << Tavrin::ForecastPage;
    QTest::newRow("软件升级 without the updater") << "Menu_SoftUpdate" << Tavrin::DefaultUpdatePage;
}

// Each item opens its page through the launcher as a URL, not as a program; when the launcher
// fails, a warning gives the address instead.
void tst_MainFrm::webPages()
{
    QFETCH(QString, item);
    QFETCH(QString, url);
    auto frm = openReal();
    QVERIFY(frm);
    frm->menuItem(item)->trigger();
    QCOMPARE(m_launcher.urls(), QStringList{url});
    QVERIFY(m_launcher.programs().isEmpty());
    QVERIFY(m_dialogs.messages().isEmpty());
    // Nothing on the machine opens a web page: the user is given the address.
    m_launcher.setResult(false);
    frm->menuItem(item)->trigger();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("无法打开网页，请在浏览器中访问：") + url);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
}

// Without the updater, U5 chooses the page when it is a web address after trimming; empty, blank
// or a file URL give the default page. With the updater, it is started from the program folder and
// no page opens.
void tst_MainFrm::softwareUpdate_data()
{
    QTest::addColumn<bool>("updaterExists");
    QTest::addColumn<QString>("u5");
    QTest::addColumn<QString>("url");
    QTest::newRow("updater") << true << "http://www.tavrin.example/u5.html"
                             << "";
    QTest::newRow("no updater, no page") << false << "" << Tavrin::DefaultUpdatePage;
    QTest::newRow("no updater, blank page") << false << "   " << Tavrin::DefaultUpdatePage;
    QTest::newRow("no updater, own page") << false << " http://www.tavrin.example/u5.html "
                                          << "http://www.tavrin.example/u5.html";
    QTest::newRow("no updater, other site") << false << "http://example.org/u5.html"
                                            << "http://example.org/u5.html";
    QTest::newRow("no updater, not a web page") << false << "file:///etc/passwd" << Tavrin::DefaultUpdatePage;
}

void tst_MainFrm::softwareUpdate()
{
    QFETCH(bool, updaterExists);
    QFETCH(QString, u5);
    QFETCH(QString, url);
    if (updaterExists) {
        // Opening for writing creates an empty updater file; init removes it before the next slot.
        QFile updater(m_real->filePath(QStringLiteral("YarvUpdate")));
        QVERIFY(updater.open(QIODevice::WriteOnly));
    }
    writeSettings(m_real->path(), {"[URLs]", QStringLiteral("U5=") + u5});
    auto frm = openReal();
    QVERIFY(frm);
    frm->menuItem(QStringLiteral("Menu_SoftUpdate"))->trigger();
    if (updaterExists) {
        QVERIFY(m_launcher.urls().isEmpty());
        QCOMPARE(m_launcher.programs().size(), 1);
        QCOMPARE(m_launcher.programs().first().program, m_real->filePath(QStringLiteral("YarvUpdate")));
        QCOMPARE(m_launcher.programs().first().workDir, m_real->path());
    } else {
        QCOMPARE(m_launcher.urls(), QStringList{url});
        QVERIFY(m_launcher.programs().isEmpty());
    }
}

// The about box opens window-modal; its version label, mail label and third label each open an
// address. With the launcher failing, the two clicks of the second round give one warning each, in
// click order.
void tst_MainFrm::aboutBox()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    frm->menuItem(QStringLiteral("Menu_HelpAbout"))->trigger();
    QPointer<TaboutFrm> about = frm->findChild<TaboutFrm*>();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("关于《Tavrin》"));
    QCOMPARE(about->windowModality(), Qt::WindowModal);
    QCOMPARE(about->LB_Name->text(), QStringLiteral("软件名称：《Tavrin》"));
    QCOMPARE(about->LB_Ver->text(), QStringLiteral("软件版本：3.1.4.0"));
    QCOMPARE(about->LB_Ver->toolTip(), QStringLiteral("点击查看软件更新历史"));
    QCOMPARE(about->LB_Support->text(), QStringLiteral("技术支持："));
    QCOMPARE(about->LB_Mail->toolTip(), QStringLiteral("通过E-mail联系作者寻求技术支持！"));
    QCOMPARE(about->Btn_OK->text(), QStringLiteral("确定"));

    QTest::mouseClick(about->LB_Ver, Qt::LeftButton);
    about->LB_MailClick();
    about->LB_QQClick();
    QCOMPARE(m_launcher.urls(), (QStringList{Tavrin::UpdateHistoryPage, Tavrin::SupportMail, Tavrin::MessengerPage}));
    QVERIFY(m_dialogs.messages().isEmpty());
    m_launcher.setResult(false);
    QTest::mouseClick(about->LB_Ver, Qt::LeftButton);
    about->LB_QQClick();
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.messages().at(0).text, PageNotOpenedText + Tavrin::UpdateHistoryPage);
    QCOMPARE(m_dialogs.messages().at(1).text, PageNotOpenedText + Tavrin::MessengerPage);

    // OK closes the box and it is deleted, which the QPointer shows.
    about->Btn_OK->click();
    QTRY_VERIFY(!about);
}

// Before the show, StartingUp is 1, Timer1 runs at 200000 ms, and the single-shot 100 ms Timer2
// and the 30000 ms Timer_Filter wait; showing clears StartingUp and starts Timer2.
void tst_MainFrm::timersAndStartingUp()
{
    auto frm = openReal();
    QVERIFY(frm);
    QCOMPARE(frm->state().StartingUp, 1);
    QVERIFY(control<QTimer>(frm, QStringLiteral("Timer1"))->isActive());
    QCOMPARE(control<QTimer>(frm, QStringLiteral("Timer1"))->interval(), 200000);
    QVERIFY(!control<QTimer>(frm, QStringLiteral("Timer2"))->isActive());
    QCOMPARE(control<QTimer>(frm, QStringLiteral("Timer2"))->interval(), 100);
    QVERIFY(control<QTimer>(frm, QStringLiteral("Timer2"))->isSingleShot());
    QVERIFY(!control<QTimer>(frm, QStringLiteral("Timer_Filter"))->isActive());
    QCOMPARE(control<QTimer>(frm, QStringLiteral("Timer_Filter"))->interval(), 30000);

    frm->show();
    QCOMPARE(frm->state().StartingUp, 0);
    QVERIFY(control<QTimer>(frm, QStringLiteral("Timer2"))->isActive());
    // Timer2 is stopped so it does not fire later in the slot; Timer1's handler is called directly
    // instead of waiting out its interval.
    control<QTimer>(frm, QStringLiteral("Timer2"))->stop();
    frm->Timer1Timer();
}

void tst_MainFrm::pagesAndControls()
{
    auto frm = openReal();
    QVERIFY(frm);
    QCOMPARE(frm->windowTitle(), Tavrin::MainWindowCaption);
    const QStringList captions{"投注过滤", "红球分布", "号码概率", "号码趋势",
                               "号码分析", "号码伴随", "号码关联", "捕蓝特区"};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->tabText(i), captions[i]);
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Filter"))->count(), 8);
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Filter"))->tabText(6), QStringLiteral("自定义三"));
    // In PageCtrl_Filter tab 6 holds TabS_Filter8 and tab 7 TabS_Filter7, so tab order and widget
    // names differ.
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Filter"))->widget(6)->objectName(),
             QStringLiteral("TabS_Filter8"));
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Filter"))->widget(7)->objectName(),
             QStringLiteral("TabS_Filter7"));
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->tabText(2), QStringLiteral("蓝球"));
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"))->tabText(2), QStringLiteral("蓝球分布"));
    for (QTabWidget* pages : {control<QTabWidget>(frm, QStringLiteral("PageCtr_Main")),
                              control<QTabWidget>(frm, QStringLiteral("PageCtrl_Filter")),
                              control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis")),
                              control<QTabWidget>(frm, QStringLiteral("PageCtrl_Link")),
                              control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"))})
        QCOMPARE(pages->currentIndex(), 0);

    const QStringList zones{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    QStringList items;
    for (int i = 0; i < control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->count(); ++i)
        items << control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->itemText(i);
    // CB_FB_Red lists 2 to 11, so index i shows i + 2.
    QCOMPARE(items, zones);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Blue"))->count(), 7);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FB_Blue"))->itemText(6), QStringLiteral("8"));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Line_PointCount"))->count(), 9);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Line_PointCount"))->itemText(8), QStringLiteral("All"));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_analysis_div"))->itemText(9), QStringLiteral("11"));
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->count(), 8);
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(3)->text(), QStringLiteral("012路"));
    QVERIFY(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isHidden());
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isHidden());

    for (const char* name : {"StatusBar1",
                             "StatusBar2",
                             "GB_RedBalls",
                             "GB_BlueBalls",
                             "Panel16",
                             "PN_Filter",
                             "Panel24",
                             "Btn_Master",
                             "ESG_Follow",
                             "ESG_FollowSort",
                             "RedGrid",
                             "BlueGrid",
                             "ESG_Detail",
                             "ESG_Link",
                             "ESG_Blue",
                             "PN_BlueClient",
                             "PN_BlueClientLeft",
                             "PN_BlueK",
                             "PN_BluePrime",
                             "PN_BlueRightTop",
                             "PN_BlueRightTopTop",
                             "PN_BlueRightBottom",
                             "PN_LineTop",
                             "LB_termNo",
                             "Rball1",
                             "Rball6",
                             "BBall",
                             "TermList",
                             "ck_Analysis_frq"})
        QVERIFY2(control<QWidget>(frm.get(), QString::fromLatin1(name)), name);

    const QList<QPair<QString, QString>> hints{{"Btn_Insert", "添加开奖号码"},    {"Btn_Re", "修改选定期开奖号码"},
                                               {"Btn_Del", "删除选定期"},         {"Btn_Update", "刷新列表"},
                                               {"BitBtn1", "导入开奖号码"},       {"BitBtn2", "导出开奖号码"},
                                               {"Btn_OnLine", "在线更新开奖号码"}};
    for (const auto& [name, hint] : hints) {
        auto* button = child<QToolButton>(frm.get(), name);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), hint);
    }
    // The copy item of the bet list starts disabled.
    QVERIFY(!frm->menuItem(QStringLiteral("Menu_CastListCopy"))->isEnabled());
    QCOMPARE(frm->menuItem(QStringLiteral("N12"))->toolTip(),
             QStringLiteral("Brevik原创每期双色球分析及号码推荐(非软件“智能选号”)，仅供参考！"));
}

// ESG_Follow has a header row and two rows per number, 1 + 33 × 2 = 67: number n heads column n +
// 1 (1 in column 2, 33 in 34) and rows 2n - 1 and 2n, whose label cells in column 1 start the
// count row and the ratio row.
void tst_MainFrm::companionshipGridsOnShow()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    ExtStringGrid* follow = control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"));
    QCOMPARE(follow->rowCount(), 67);
    QCOMPARE(follow->colCount(), 35);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->rowCount(), 3);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->colCount(), 35);
    QCOMPARE(follow->title(2), QStringLiteral("1"));
    QCOMPARE(follow->title(34), QStringLiteral("33"));
    QCOMPARE(follow->columnColor(2), VclColor::toQColor(13171703));
    QCOMPARE(follow->columnColor(3), VclColor::toQColor(14941691));
    // The numbers 12 … 22 stand in the columns 13 … 23.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->columnColor(12),
             VclColor::toQColor(14941691));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->columnColor(13),
             VclColor::toQColor(11598323));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->columnColor(23),
             VclColor::toQColor(11598323));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->columnColor(24),
             VclColor::toQColor(14941691));
    QCOMPARE(follow->cells(0, 65), QStringLiteral("33"));
    QCOMPARE(follow->cells(0, 66), QStringLiteral("33"));
    QCOMPARE(follow->cells(1, 1), QStringLiteral("次数："));
    QCOMPARE(follow->cells(1, 2), QStringLiteral("概率："));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->cells(1, 2), QStringLiteral("概率："));
}

// The expected values fit a client 1071 wide and a left column 538 high: half the width, 535.5,
// gives 536; half the height 269; a third 179.33 gives 179; a quarter 134.5 gives 134.
void tst_MainFrm::bluePanelProportions()
{
    auto frm = openReal();
    QVERIFY(frm);
    showQuietly(*frm);
    // Sizes whose halves and quarters end in .5, so that the rounding to the even neighbour shows.
    // The handler works on the outer size, frame included.
    const QSize frame = frm->frameGeometry().size() - frm->size();
    frm->resize(QSize(1101, 738) - frame);
    QCOMPARE(frm->frameGeometry().size(), QSize(1101, 738));
    // FormResize is called directly, so the sizes come from this one resize.
    frm->FormResize();
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueClientLeft"))->preferredWidth(), 536); // 535.5
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueK"))->preferredHeight(), 179);
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BluePrime"))->preferredHeight(), 179);
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueRightBottom"))->preferredHeight(), 134); // 134.5
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueRightTop"))->preferredHeight(), 269);
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueRightTopTop"))->preferredHeight(), 134);
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_LineTop"))->preferredHeight(), 412);
    QCOMPARE(frm->statusText(), QStringLiteral("建议在1024*768的分辨率下最大化使用!"));

    // Shown while the charts' sheet is hidden, the window lays the charts out when the sheet first shows, from
    // the sizes it then has: the left column takes half the width, not a sliver.
    frm->FormShow();
    // Timer2, which showing starts, is stopped so it does not fire during the waits.
    control<QTimer>(frm, QStringLiteral("Timer2"))->stop();
    auto* client = control<AlignedPanel>(frm, QStringLiteral("PN_BlueClient"));
    QVERIFY(!client->isVisible());
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main8")));
    control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"))->setCurrentIndex(1);
    // The layout happens once the sheet shows and the event loop has run; QTRY_VERIFY waits until
    // the panel is visible and its preferred width is half the client width.
    QTRY_VERIFY(client->isVisible() &&
                control<AlignedPanel>(frm, QStringLiteral("PN_BlueClientLeft"))->preferredWidth() ==
                    int(std::lrint(client->width() / 2.0)));
    const int w = client->width();
    QVERIFY(w > 800);
    // The real width follows the preferred one after layout, within 20 pixels.
    QTRY_VERIFY(std::abs(control<AlignedPanel>(frm, QStringLiteral("PN_BlueClientLeft"))->width() - w / 2) < 20);
    const int h = control<AlignedPanel>(frm, QStringLiteral("PN_BlueClientLeft"))->height();
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueClientLeft"))->preferredWidth(),
             int(std::lrint(w / 2.0)));
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueK"))->preferredHeight(), int(std::lrint(h / 3.0)));
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BluePrime"))->preferredHeight(), int(std::lrint(h / 3.0)));
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueRightBottom"))->preferredHeight(),
             int(std::lrint(h / 4.0)));
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueRightTop"))->preferredHeight(),
             int(std::lrint(h / 2.0)));
    QCOMPARE(control<AlignedPanel>(frm, QStringLiteral("PN_BlueRightTopTop"))->preferredHeight(),
             int(std::lrint(h / 4.0)));
}

TAVRIN_TEST_MAIN(tst_MainFrm)
#include "tst_MainFrm.moc"
