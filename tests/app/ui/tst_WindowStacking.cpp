// Windows under a real X server with a stacking window manager (Xvfb and openbox, started here on a display of
// their own): the windows opened from the main window stay in front of it when it is activated, and a question
// asked by a window opens above that window as the active window. Offscreen tests cannot see either.
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/ExportListFrm.h"
#include "betting/ui/filterCHK.h"
#include "core/MainState.h"
#include "core/ui/main.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/QtDialogService.h"
#include "stats/ui/DetailInteger.h"
#include "stats/ui/NextTerm.h"
#include "stats/ui/OmissionDetail.h"
#include "stats/ui/ShowNextTerm.h"
#include "stats/ui/StatsDetailOpener.h"
#include "stats/ui/StatsWindows.h"
#include "stats/ui/bigBlue.h"
#include "stats/ui/showDetail.h"
#include "stats/ui/web.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The exit code that tells ctest the test was skipped.
constexpr int SkipExitCode = 77;

// An X server of its own: Xvfb on the first free display, which it names once it takes connections.
class XServer
{
public:
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // False, with the reason, when no server could be had.
    bool start(QString& why)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            why = QStringLiteral("no pipe");
            return false;
        }
        const QByteArray fd = QByteArray::number(fds[1]);
        const char* args[] = {"Xvfb",         "-displayfd", fd.constData(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",          nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Neither output goes to ours: a server left behind by a test that aborted would keep the test runner's
        // pipe open, and the runner would wait for it until its time-out.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            m_pid = -1;
            why = QStringLiteral("Xvfb cannot be started");
            return false;
        }
        // The display number arrives with a line end once the server is ready; EOF means it gave up.
        QByteArray number;
        pollfd ready{fds[0], POLLIN, 0};
        while (!number.endsWith('\n') && ::poll(&ready, 1, ArrivalWaitMs) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            number.append(c);
        }
        ::close(fds[0]);
        if (!number.endsWith('\n')) {
            why = QStringLiteral("Xvfb named no display");
            return false;
        }
        m_display = ':' + number.trimmed();
        return true;
    }

    QByteArray display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

// A property of the root window as xprop prints it, empty when it cannot be read.
QString rootProperty(const char* name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)});
    if (!xprop.waitForFinished(ArrivalWaitMs) || xprop.exitCode() != 0)
        return {};
    return QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
}

// The window ids after "#" in xprop's line: "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400006, 0x40001a".
QList<WId> windowIds(const QString& line)
{
    QList<WId> ids;
    const qsizetype hash = line.indexOf(u'#');
    if (hash < 0)
        return ids;
    for (const QString& item : line.mid(hash + 1).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const WId id = item.trimmed().toULongLong(&ok, 16);
        if (ok)
            ids << id;
    }
    return ids;
}

// The managed windows from the bottom of the stack to its top.
QList<WId> stacking()
{
    return windowIds(rootProperty("_NET_CLIENT_LIST_STACKING"));
}

WId activeWindow()
{
    const QList<WId> ids = windowIds(rootProperty("_NET_ACTIVE_WINDOW"));
    return ids.isEmpty() ? 0 : ids.first();
}

bool above(QWidget* upper, QWidget* lower)
{
    const QList<WId> order = stacking();
    const qsizetype up = order.indexOf(upper->winId());
    const qsizetype low = order.indexOf(lower->winId());
    return up >= 0 && low >= 0 && up > low;
}

} // namespace

class tst_WindowStacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void ownedWindowsStayInFront();
    void questionOpensAboveTheAskingWindow();
    void shortMessageShowsItsWholeCaption_data();
    void shortMessageShowsItsWholeCaption();

private:
    // Activates the main window as a click on it would and waits until the window manager has done so.
    bool activateMain();

    QProcess m_windowManager;
    std::unique_ptr<TempAppDir> m_dir;
    QtDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_WindowStacking::initTestCase()
{
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(ArrivalWaitMs)) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("openbox cannot be started");
        QSKIP("openbox is not installed");
    }
    QTRY_VERIFY_WITH_TIMEOUT(rootProperty("_NET_SUPPORTING_WM_CHECK").contains(u'#'), ArrivalWaitMs);

    m_dir = std::make_unique<TempAppDir>();
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
}

void tst_WindowStacking::cleanupTestCase()
{
    m_frm.reset();
    m_windowManager.terminate();
    m_windowManager.waitForFinished(5000);
}

bool tst_WindowStacking::activateMain()
{
    m_frm->raise();
    m_frm->activateWindow();
    const WId main = m_frm->winId();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ArrivalWaitMs) {
        QTest::qWait(20);
        if (activeWindow() == main && stacking().indexOf(main) >= 0)
            return true;
    }
    return false;
}

// The statistics window, the enlarged blue chart, the integer-series detail window, the next-term window, its
// report, the browser window, the draw entry and the verification window (stay-on-top, without an owner) each
// stay above the main window once it is active again.
void tst_WindowStacking::ownedWindowsStayInFront()
{
    QList<QWidget*> windows;
    auto* stats = m_frm->findChild<StatsDetailOpener*>();
    QVERIFY(stats);
    stats->openDetailWindow(QStringLiteral("Menu_AnalysisSumLine"));
    windows << stats->showDetailFrm();
    emit control<ChartView>(m_frm.get(), QStringLiteral("CT_BlueKLine"))->doubleClicked();
    windows << m_frm->findChild<TbigBlueFrm*>();
    auto* omission = m_frm->findChild<OmissionDetailWindows*>();
    QVERIFY(omission);
    omission->ShowOmissionDetail(2, 16);
    windows << omission->detailIntegerFrm();
    auto* statsWindows = m_frm->findChild<StatsWindows*>();
    QVERIFY(statsWindows);
    statsWindows->openStatsWindow(QStringLiteral("Menu_NextTermRed1"));
    windows << statsWindows->nextTermFrm();
    statsWindows->openStatsWindow(QStringLiteral("Menu_NextTermAll"));
    windows << statsWindows->reportFrm();
    statsWindows->showReport(QStringLiteral("report"), QStringLiteral("<p>报告</p>"));
    windows << statsWindows->webFrm();
    control<QToolButton>(m_frm.get(), QStringLiteral("Btn_Insert"))->click();
    windows << m_frm->findChild<QWidget*>(QStringLiteral("InsertModifyFrm"));
    control<QAbstractButton>(m_frm.get(), QStringLiteral("Btn_filterChk"))->click();
    QWidget* verification = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFilterchkFrm*>(w))
            verification = w;
    windows << verification;
    for (QWidget* window : windows) {
        QVERIFY(window);
        QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(window->objectName()));
    }

    QVERIFY(activateMain());
    for (QWidget* window : windows)
        QTRY_VERIFY2_WITH_TIMEOUT(above(window, m_frm.get()), qPrintable(window->objectName()), ArrivalWaitMs);
    for (QWidget* window : windows)
        window->close();
}

// The export window's question for a large list, and the save dialog after it, open above the export window,
// centred on it, as the active window.
void tst_WindowStacking::questionOpensAboveTheAskingWindow()
{
    auto* page = ::page<BetFilterPage>(m_frm.get());
    page->setBetList(BetList(std::vector<Bet>(10000, Bet{{1, 2, 3, 4, 5, 6}, 1, 0})));
    QVERIFY(activateMain());
    control<QToolButton>(m_frm.get(), QStringLiteral("Btn_ListExport"))->click();
    auto* window = m_frm->findChild<TExportListFrm*>();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Away from the middle of the main window, so that a dialog centred on the main window shows as such.
    window->move(250, 200);
    QTRY_VERIFY_WITH_TIMEOUT((window->frameGeometry().topLeft() - QPoint(250, 200)).manhattanLength() < 40,
                             ArrivalWaitMs);
    control<QRadioButton>(window, QStringLiteral("RadioB_Export"))->click();

    // Each dialog runs its own event loop: it is looked at and answered from inside that loop.
    QStringList seen;
    std::function<void()> answer = [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == window) {
            QTimer::singleShot(20, answer);
            return;
        }
        const WId id = dialog->winId();
        // Under load the window manager may place and frame the dialog a while after it is active.
        const auto isInFront = [&] { return activeWindow() == id && above(dialog, window); };
        const auto isCentred = [&] {
            return (dialog->frameGeometry().center() - window->frameGeometry().center()).manhattanLength() < 40;
        };
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ArrivalWaitMs && !(isInFront() && isCentred()))
            QTest::qWait(20);
        const bool inFront = isInFront();
        const bool centred = isCentred();
        seen << QStringLiteral("%1 %2 %3")
                    .arg(QString::fromLatin1(dialog->metaObject()->className()), inFront ? "front" : "behind",
                         centred ? "centred" : "elsewhere");
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            box->button(QMessageBox::Yes)->click();
            QTimer::singleShot(20, answer);
        } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->reject();
        }
    };
    QTimer::singleShot(0, answer);
    control<QPushButton>(window, QStringLiteral("Btn_Export"))->click();
    QCOMPARE(seen, (QStringList{"QMessageBox front centred", "QFileDialog front centred"}));
    window->close();
}

// Once openbox has framed it, a box with a short message is as wide as openbox's title bar needs for the whole
// caption, and stays centred on the window that asked. Openbox draws its titles in "sans", bold, 8 points, and
// beside the caption its icon, three buttons and their gaps take 112 px of its default frame (a box of 143 px,
// which Qt's own sizing gave "提交成功!" in Chinese, cut "Tavrin" to "Ta…n").
void tst_WindowStacking::shortMessageShowsItsWholeCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("draw submitted") << QStringLiteral("Tavrin") << QStringLiteral("提交成功!");
    QTest::newRow("verification") << QStringLiteral("Tavrin—过滤条件验证") << QStringLiteral("完成");
}

void tst_WindowStacking::shortMessageShowsItsWholeCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QVERIFY(activateMain());
    // The boxes in the font a Chinese desktop gives them, whose Latin letters are narrower than openbox's.
    const QFont own = QApplication::font("QMessageBox");
    QFont chinese(QStringLiteral("WenQuanYi Micro Hei"));
    chinese.setPointSizeF(own.pointSizeF());
    QApplication::setFont(chinese, "QMessageBox");
    const auto restore = qScopeGuard([&own] { QApplication::setFont(own, "QMessageBox"); });
    int needed = 0;
    for (const QString& family : {QStringLiteral("Sans"), QFontInfo(QApplication::font("QMessageBox")).family()}) {
        QFont title(family);
        title.setBold(true);
        title.setPointSizeF(8);
        needed = std::max(needed, QFontMetrics(title).horizontalAdvance(caption) + 112);
    }
    int width = 0;
    int offCentre = -1;
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, look);
            return;
        }
        // Framed, and widened when its title bar is too narrow: under load the window manager may place and frame
        // the box a while after it is shown.
        const auto offBy = [&] {
            return std::abs(box->frameGeometry().center().x() - m_frm->frameGeometry().center().x());
        };
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ArrivalWaitMs && (box->width() < needed || offBy() >= 20))
            QTest::qWait(20);
        width = box->width();
        offCentre = offBy();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, look);
    m_dialogs.message(m_frm.get(), caption, text, DialogService::Icon::Information);
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    QVERIFY2(offCentre >= 0 && offCentre < 20, qPrintable(QString::number(offCentre)));
}

namespace {

// Starts its own X server and window manager before the application object is made.
int runOnOwnServer(int argc, char** argv)
{
    XServer server;
    QString why;
    if (!server.start(why)) {
        if (qEnvironmentVariableIsSet("CI")) {
            std::fprintf(stderr, "FAIL: %s\n", qPrintable(why));
            return 1;
        }
        std::printf("SKIP: %s\n", qPrintable(why));
        return SkipExitCode;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    tst_WindowStacking test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace

TAVRIN_TEST_CUSTOM_MAIN(runOnOwnServer)

#include "tst_WindowStacking.moc"
