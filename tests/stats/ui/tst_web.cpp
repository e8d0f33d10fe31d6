/*
 * Tests the HTML report window TwebFrm: it shows and keeps given text, saves that text as GBK
 * bytes through a save menu, reports a failed save, passes only web links to the launcher, and
 * opens from the main window's linkage report laid over that window and kept on the screen. The
 * fake dialog service and launcher are members, so every test function shares them. Each test
 * clears them before checking what they recorded. The test that makes the launcher fail sets it
 * back to success before it ends.
 */
#include "analysis/linkage/linkageReport.h"
#include "analysis/ui/LinkPage.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/Gbk.h"
#include "platform/ui/WindowPlacement.h"
#include "stats/ui/StatsWindows.h"
#include "stats/ui/web.h"
#include "tests/stats/nextTermDraws.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

class tst_web : public QObject
{
    Q_OBJECT

private slots:
    void showsTheProgramsPage();
    void savesTheKeptTextInGbk_data();
    void savesTheKeptTextInGbk();
    void failedSaveIsReported();
    void linksGoToTheLauncher();
    void linkageReportShowsTheSearchsConditions();
    void staysOnTheScreen();

private:
    // Shared by all test functions: anything left queued or recorded by one test is seen by the
    // next unless cleared.
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // Parent for the report windows; it is never shown, except in staysOnTheScreen, which uses its
    // own owner.
    QWidget m_owner;
};

namespace {

// One text covers rendering (escaped entities), saving, and link routing: an http link, a file
// link and an in-page anchor.
const QString Page = QStringLiteral("<HTML><body><P>下期红球开出情况 &lt;&amp;&gt;</P><a href=\"http://www.tavrin.example/\">"
                                    "站点</a> <a href=\"file:///etc/hosts\">本地</a> <a href=\"#top\">顶</a></body></html>");

} // namespace

void tst_web::showsTheProgramsPage()
{
    TwebFrm frm(&m_owner, m_dialogs, m_launcher);
    QCOMPARE(frm.windowTitle(), QStringLiteral("网站弹出窗口"));
    frm.ShowHtml(Page);
    // html() returns the text exactly as given, while the browser renders the entities, so
    // &lt;&amp;&gt; reads as <&> in the plain text.
    QCOMPARE(frm.html(), Page);
    QVERIFY(control<QTextBrowser>(&frm, QStringLiteral("WB_1"))->toPlainText().contains(QStringLiteral("下期红球开出情况 <&>")));
    QCOMPARE(control<PanelStatusBar>(&frm, QStringLiteral("StaB_1"))->panelText(0), QStringLiteral("完成"));
    // An empty string clears the shown page.
    frm.ShowHtml(QString());
    QVERIFY(control<QTextBrowser>(&frm, QStringLiteral("WB_1"))->toPlainText().isEmpty());

    // The save menu only where the caller attaches it.
    auto* bar = control<PanelStatusBar>(&frm, QStringLiteral("StaB_1"));
    // The menu policy only changes through attachPopupMenu; once attached, a context request on
    // the status bar shows PopupMenu1.
    QVERIFY(bar->contextMenuPolicy() != Qt::CustomContextMenu);
    frm.attachPopupMenu();
    QCOMPARE(bar->contextMenuPolicy(), Qt::CustomContextMenu);
    auto* menu = control<QMenu>(&frm, QStringLiteral("PopupMenu1"));
    emit bar->customContextMenuRequested(QPoint(4, 4));
    QVERIFY(menu->isVisible());
    menu->hide();
    QCOMPARE(control<QAction>(&frm, QStringLiteral("N1"))->text(), QStringLiteral("报告另存为..."));
}

void tst_web::savesTheKeptTextInGbk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("as named") << QStringLiteral("report.html") << QStringLiteral("report.html");
    // A name with no extension gets .htm appended: "report" is written as "report.htm", while
    // "report.html" is kept as typed.
    QTest::newRow("without an extension") << QStringLiteral("report") << QStringLiteral("report.htm");
}

void tst_web::savesTheKeptTextInGbk()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QTemporaryDir dir;
    TwebFrm frm(&m_owner, m_dialogs, m_launcher);
    frm.ShowHtml(Page);
    // Clears anything recorded while the window was built, so the only messages checked are those
    // from the save.
    m_dialogs.clear();
    m_dialogs.enqueueSaveFileName(dir.filePath(name));
    control<QAction>(&frm, QStringLiteral("N1"))->trigger();
    QByteArray bytes;
    QVERIFY(Gbk::readBytes(dir.filePath(written), bytes));
    // The file holds the GBK bytes of the kept text, and decoding them gives the same text back,
    // so no character is lost.
    QCOMPARE(bytes, Gbk::encode(Page));
    QCOMPARE(Gbk::decode(bytes), Page);
    QVERIFY(m_dialogs.messages().isEmpty());

    // A cancelled dialog writes nothing.
    control<QAction>(&frm, QStringLiteral("N1"))->trigger();
    // The second trigger finds no queued name, so the fake returns an empty name (a cancel) and
    // the folder still holds one file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void tst_web::failedSaveIsReported()
{
    QTemporaryDir dir;
    TwebFrm frm(&m_owner, m_dialogs, m_launcher);
    frm.ShowHtml(Page);
    m_dialogs.clear();
    // The "missing" subfolder is never created, so the write fails. The one message is the fixed
    // prefix followed by the full path.
    const QString path = dir.filePath(QStringLiteral("missing/report.htm"));
    m_dialogs.enqueueSaveFileName(path);
    frm.N1Click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("文件无法写入（所在的文件夹不存在）：") + path);
}

void tst_web::linksGoToTheLauncher()
{
    TwebFrm frm(&m_owner, m_dialogs, m_launcher);
    frm.ShowHtml(Page);
    m_launcher.clear();
    auto* browser = control<QTextBrowser>(&frm, QStringLiteral("WB_1"));
    emit browser->anchorClicked(QUrl(QStringLiteral("http://www.tavrin.example/")));
    emit browser->anchorClicked(QUrl(QStringLiteral("file:///etc/hosts")));
    emit browser->anchorClicked(QUrl(QStringLiteral("#top")));
    // Of the three links, only the http address reaches the launcher; the file link and the anchor
    // do not.
    QCOMPARE(m_launcher.urls(), QStringList{QStringLiteral("http://www.tavrin.example/")});
    // The page stays; links never navigate inside the window.
    QCOMPARE(browser->source(), QUrl());
    QVERIFY(browser->toPlainText().contains(QStringLiteral("下期红球开出情况")));
    // Nothing on the machine opens a web page: the user is given the address; other links stay silent.
    m_dialogs.clear();
    // With the launcher failing, the http link gives exactly one message (PageNotOpenedText plus
    // the address), and the file link gives none. The result is set back to true because the
    // launcher is shared with later tests.
    m_launcher.setResult(false);
    emit browser->anchorClicked(QUrl(QStringLiteral("http://www.tavrin.example/")));
    emit browser->anchorClicked(QUrl(QStringLiteral("file:///etc/hosts")));
    m_launcher.setResult(true);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{PageNotOpenedText + QStringLiteral("http://www.tavrin.example/")});
}

// 和值 ＞ 100 lists 2019152 and 2020004; a value typed afterwards without Enter is not what the search ran with.
void tst_web::linkageReportShowsTheSearchsConditions()
{
    TempAppDir appDir(nextTermDraws());
    QVERIFY(appDir.isValid());
    // A separate dialog fake keeps the main window's messages out of m_dialogs; the launcher is
    // still the shared one.
    FakeDialogService dialogs;
    std::unique_ptr<TMainFrm> frm = openMainWindow(appDir, dialogs, m_launcher);
    QVERIFY(frm);
    showQuietly(*frm);
    auto* report = control<ClickLabel>(frm, QStringLiteral("LB_LinkReport"));
    QVERIFY(report);
    QCOMPARE(report->text(), QStringLiteral("关联报告"));

    emit report->clicked();
    // With no condition set, the click only puts NoConditionText in the status bar and creates no
    // report window.
    QCOMPARE(frm->statusText(), LinkageReport::NoConditionText);
    QVERIFY(frm->findChildren<TwebFrm*>().isEmpty());

    auto* kind = control<QComboBox>(frm, QStringLiteral("cb_link"));
    kind->setCurrentIndex(1);
    control<QComboBox>(frm, QStringLiteral("cb_linkO"))->setCurrentIndex(2);
    auto* value = control<QLineEdit>(frm, QStringLiteral("ed_link"));
    value->setText(QStringLiteral("100"));
    // Return commits 100 as the search value. The 200 typed afterwards is never committed, so the
    // report must show 100 and not 200.
    QTest::keyClick(value, Qt::Key_Return);
    value->setText(QStringLiteral("200"));
    emit report->clicked();
    TwebFrm* web = frm->findChild<StatsWindows*>()->webFrm();
    QVERIFY(web);
    QVERIFY(web->isVisible());
    QCOMPARE(web->windowTitle(), LinkageReport::WindowCaption);
    QVERIFY(web->html().contains(QStringLiteral("<U>『和值』＞100</U>")));
    QVERIFY(!web->html().contains(QStringLiteral("200</U>")));
    QVERIFY(web->html().contains(QStringLiteral("<font color=\"Red\" size=\"+1\"><B>2</B></Font>")));
    // The main window attaches the save menu, so the report's status bar has the custom policy.
    QCOMPARE(control<PanelStatusBar>(web, QStringLiteral("StaB_1"))->contextMenuPolicy(), Qt::CustomContextMenu);
    // Laid over the main window: its width and left edge, 45 below its top, 110 less high.
    const QRect main = frm->frameGeometry();
    // Worked example: a main frame at (0,0) sized 800×600 gives a report frame at (0,45) sized
    // 800×490.
    QCOMPARE(web->frameGeometry(), QRect(main.left(), main.top() + 45, main.width(), main.height() - 110));

    // The footer's address goes to the system's browser.
    m_launcher.clear();
    emit control<QTextBrowser>(web, QStringLiteral("WB_1"))->anchorClicked(QUrl(QStringLiteral("http://www.tavrin.example/")));
    QCOMPARE(m_launcher.urls().size(), 1);
}

// Over a main window that reaches past the screen's edge, as a maximised one does with the frame this window has,
// the report window comes back inside the screen.
void tst_web::staysOnTheScreen()
{
    // Installed application-wide before the report window exists, so every event of that window
    // passes through it from the start.
    ScreenKeeper keeper;
    QWidget owner;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The owner is as wide as the available area but starts 200 to the right of it. With a
    // 1920-wide area at x=0, the owner spans 200 to 2119, so a window laid over it overhangs the
    // right edge.
    owner.setGeometry(area.left() + 200, area.top() + 20, area.width(), area.height() - 40);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    qApp->installEventFilter(&keeper);
    TwebFrm frm(&owner, m_dialogs, m_launcher);
    frm.ShowHtml(Page);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // Retries until the whole frame lies inside the area; on failure the message shows the frame's
    // right edge.
    QTRY_VERIFY2(area.contains(frm.frameGeometry()), qPrintable(QString::number(frm.frameGeometry().right())));
    // The window must still span the area's width to within 4 pixels, so it is brought back inside
    // rather than shrunk.
    QVERIFY(frm.frameGeometry().width() >= area.width() - 4);
}

TAVRIN_TEST_MAIN(tst_web)
#include "tst_web.moc"
