#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/QtDialogService.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PageServer.h"
#include "tests/support/TestMain.h"
#include "tests/support/folderSnapshot.h"
#include "tests/support/memoryFolder.h"
#include "updater/ui/Main.h"
#include "updater/updateTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QLockFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

const QString LocalVersion = QStringLiteral("3.1.4.0");

// A file on the server and the entries of the information page that list it.
struct ServedFile
{
    ServedFile() = default;
    ServedFile(const QString& name, const QByteArray& content, const QString& folder = {},
               const QString& localName = {}, const QString& digest = {})
        : name(name), content(content), folder(folder), localName(localName), digest(digest)
    {
    }
    QString name;
    QByteArray content;
    QString folder;
    QString localName;
    QString digest;   // empty: the content's
    qint64 size = -1; // listed when not -1
};

QString digestOf(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// The INI lines of an information page.
QStringList infoLines(const QString& version, const QList<ServedFile>& files)
{
    QStringList lines{QStringLiteral("[程序信息]"), QStringLiteral("版本=") + version, QStringLiteral("[更新列表]")};
    const auto key = [](qsizetype i) { return QStringLiteral("File%1=").arg(i + 1); };
    for (qsizetype i = 0; i < files.size(); ++i)
        lines << key(i) + files[i].name;
    lines << QStringLiteral("[所在目录]");
    for (qsizetype i = 0; i < files.size(); ++i)
        lines << key(i) + files[i].folder;
    lines << QStringLiteral("[本地文件]");
    for (qsizetype i = 0; i < files.size(); ++i)
        lines << key(i) + files[i].localName;
    lines << QStringLiteral("[文件校验]");
    for (qsizetype i = 0; i < files.size(); ++i)
        lines << key(i) + (files[i].digest.isEmpty() ? digestOf(files[i].content) : files[i].digest);
    lines << QStringLiteral("[文件大小]");
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files[i].size >= 0)
            lines << key(i) + QString::number(files[i].size);
    }
    return lines;
}

// The lines as a page in GBK that declares gb2312 and breaks its lines with <br>.
QByteArray infoPage(const QStringList& lines)
{
    return Gbk::encode(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                      "charset=gb2312\"><title>更新</title></head><body>") +
                       lines.join(QStringLiteral("<br>\n")) + QStringLiteral("</body></html>"));
}

QByteArray crlfText(const QStringList& lines)
{
    return Gbk::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

int modeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QStringList listLines(TUpdateMain& window)
{
    QStringList lines;
    auto* list = window.findChild<QListWidget*>(QStringLiteral("LST_File"));
    for (int i = 0; list && i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QString line(const QString& state, const QString& name)
{
    return UpdateTexts::fileLine(state, name);
}

const QByteArray LocalVersionFile = Gbk::encode(QStringLiteral("[程序信息]\r\n版本=3.1.4.0\r\n"));

// Files of the user's at the usual names of an install's copy and of its kept old file.
const QMap<QString, QByteArray> UserFiles{{QStringLiteral("Tavrin.new"), "my notes on the program"},
                                          {QStringLiteral("DB/ball.db.old"), "my backup of the draws"}};

// The journal as an updater that recorded no digests wrote it.
QByteArray withoutDigests(const QByteArray& journal)
{
    QJsonObject object = QJsonDocument::fromJson(journal).object();
    QJsonArray files = object.value(QStringLiteral("files")).toArray();
    for (qsizetype i = 0; i < files.size(); ++i) {
        QJsonObject file = files[i].toObject();
        file.remove(QStringLiteral("newSha256"));
        file.remove(QStringLiteral("oldSha256"));
        files[i] = file;
    }
    object.insert(QStringLiteral("files"), files);
    return QJsonDocument(object).toJson();
}

// A byte short of what the install's lock holds, measured when the test runs: the lock's contents name the
// process and the machine.
constexpr int LockShort = -2;

// A folder no write of the user's may change while this lives.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        QVERIFY(::chmod(m_path.constData(), 0555) == 0);
    }
    ~ReadOnlyFolder() { ::chmod(m_path.constData(), 0755); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QByteArray m_path;
};

} // namespace

Q_DECLARE_METATYPE(ServedFile)
Q_DECLARE_METATYPE(PageServer::Answer)
Q_DECLARE_METATYPE(UpdateSetup)

class tst_Main : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installsTheListedFiles();
    void newerWithoutFiles();
    void httpErrorStopsTheDownloads();
    void failedCheckLeavesTheFolderAsItWas_data();
    void failedCheckLeavesTheFolderAsItWas();
    void limitsEndTheCheck_data();
    void limitsEndTheCheck();
    void refusedWriteNamesTheFileAndCause_data();
    void refusedWriteNamesTheFileAndCause();
    void failedRepairNamesTheCause_data();
    void failedRepairNamesTheCause();
    void refusedFilesAreNotInstalled_data();
    void refusedFilesAreNotInstalled();
    void failedInstallationPutsEverythingBack();
    void noUpdate_data();
    void noUpdate();
    void noLocalVersion_data();
    void noLocalVersion();
    void waitsForTheMainProgram();
    void closingAbortsTheCheck();
    void stoppedInstallIsRepairedAtTheNextStart();
    void damagedJournalIsSetAsideAndTheFolderMended_data();
    void damagedJournalIsSetAsideAndTheFolderMended();
    void copiesStayWithoutAJournal_data();
    void copiesStayWithoutAJournal();
    void everyCopyNameTaken_data();
    void everyCopyNameTaken();
    void killedCheckDownloadsGoAtTheNextStart_data();
    void killedCheckDownloadsGoAtTheNextStart();
    void restart_data();
    void restart();
    void pictureOpensTheSite();
    void startBoxesStandMidScreen();

private:
    void newProgramFolder();
    // With the test's fake dialogs unless others are given.
    std::unique_ptr<TUpdateMain> openWindow(DialogService* dialogs = nullptr);
    void serve(const QString& version, const QList<ServedFile>& files);
    // Clicks 检测更新 and waits for the check's end. With a path, the clock of the stall and the deadlines moves
    // on by passes once the server has the request for that path.
    void check(TUpdateMain& window, const QString& limited = {}, int passes = 0);
    QString path(const QString& relative) const { return m_dir->path() + u'/' + relative; }
    template <typename T> T* control(TUpdateMain& window, const QString& name)
    {
        T* found = window.findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PageServer> m_server; // the built-in base: pages unless U10 says otherwise, and files
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // The stall and the deadlines pass only when a test moves this clock: an answer is never outrun by them,
    // however slow the machine.
    std::unique_ptr<ManualClock> m_clock;
    int m_probes = 0;
    int m_runningProbes = 0; // the first this many probes find the main program running
    int m_installStop = -1;
    UpdateSetup m_limits; // its deadlines and size cap
};

void tst_Main::initTestCase()
{
    // Requests go to the local server, never through a proxy of the machine.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void tst_Main::newProgramFolder()
{
    m_dir = std::make_unique<QTemporaryDir>(memoryFolderTemplate(QStringLiteral("tavrin-update")));
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path(QStringLiteral("update.ini")), LocalVersionFile));
}

void tst_Main::init()
{
    newProgramFolder();
    m_server = std::make_unique<PageServer>();
    m_dialogs.clear();
    m_launcher.clear();
    m_launcher.setResult(true);
    m_clock = std::make_unique<ManualClock>();
    m_probes = 0;
    m_runningProbes = 0;
    m_installStop = -1;
    m_limits = UpdateSetup();
}

void tst_Main::cleanup()
{
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

std::unique_ptr<TUpdateMain> tst_Main::openWindow(DialogService* dialogs)
{
    UpdateMainEnv env;
    env.setup.programDir = m_dir->path();
    env.setup.updateBase = m_server->base();
    env.setup.clock = m_clock.get();
    env.setup.mainProgramRunning = [this] { return ++m_probes <= m_runningProbes; };
    env.setup.installStop = m_installStop;
    env.setup.fileDeadlineMs = m_limits.fileDeadlineMs;
    env.setup.checkDeadlineMs = m_limits.checkDeadlineMs;
    env.setup.fileSizeCap = m_limits.fileSizeCap;
    env.dialogs = dialogs ? dialogs : &m_dialogs;
    env.launcher = &m_launcher;
    return std::make_unique<TUpdateMain>(env);
}

void tst_Main::serve(const QString& version, const QList<ServedFile>& files)
{
    PageServer::Answer page;
    page.contentType = "text/html";
    page.body = infoPage(infoLines(version, files));
    m_server->setAnswer(QStringLiteral("/Uinfo.html"), page);
    PageServer::Answer notes;
    notes.contentType = "text/html; charset=utf-8";
    notes.body = QStringLiteral("<p>新版本说明</p>").toUtf8();
    m_server->setAnswer(QStringLiteral("/Update.html"), notes);
    for (const ServedFile& file : files) {
        PageServer::Answer answer;
        answer.body = file.content;
        answer.contentType = "application/octet-stream";
        m_server->setAnswer(u'/' + file.name, answer);
    }
}

void tst_Main::check(TUpdateMain& window, const QString& limited, int passes)
{
    QSignalSpy ended(&window.run(), &UpdateRun::finished);
    control<QPushButton>(window, QStringLiteral("Btn_Check"))->click();
    if (!limited.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(m_server->paths().contains(limited), ArrivalWaitMs);
        QCOMPARE(ended.size(), 0);
        m_clock->advance(passes);
    }
    QVERIFY(ended.size() == 1 || ended.wait(ArrivalWaitMs));
    QVERIFY(!window.run().isRunning());
    QVERIFY(control<QPushButton>(window, QStringLiteral("Btn_Check"))->isEnabled());
}

void tst_Main::installsTheListedFiles()
{
    // The pages come from U10 (given without its "/"), the files from the built-in base all the same.
    PageServer pages;
    QVERIFY(writeFile(path(QStringLiteral("YarvSet.ini")),
                      Gbk::encode(QStringLiteral("[URLs]\r\nU10=") + pages.base() + QStringLiteral("upd\r\n"))));
    QVERIFY(writeFile(path(QStringLiteral("Tavrin")), "old program"));
    QVERIFY(::chmod(QFile::encodeName(path(QStringLiteral("Tavrin"))).constData(), 0750) == 0);
    QVERIFY(writeFile(path(QStringLiteral("DB/ball.db")), "old draws"));
    QList<ServedFile> files{
        {QStringLiteral("Tavrin"), QByteArray("new program\0\xff", 13)},
        {QStringLiteral("ball-3.2.db"), QByteArray(70000, 'd'), QStringLiteral("DB\\"), QStringLiteral("ball.db")}};
    // A file exactly as large as listed is taken.
    files[0].size = files[0].content.size();
    const QStringList serverLines = infoLines(QStringLiteral("3.2.0.0"), files);
    serve(QStringLiteral("3.2.0.0"), files);
    PageServer::Answer page;
    page.contentType = "text/html";
    page.body = infoPage(serverLines);
    pages.setAnswer(QStringLiteral("/upd/Uinfo.html"), page);
    pages.setAnswer(QStringLiteral("/upd/Update.html"), {QByteArray("<p>Release notes</p>"), "200 OK", "text/html"});
    // The second file announces no size.
    PageServer::Answer noLength{files[1].content, "200 OK", "application/octet-stream", false};
    m_server->setAnswer(QStringLiteral("/ball-3.2.db"), noLength);

    auto window = openWindow();
    QSignalSpy begun(&window->run(), &UpdateRun::transferBegun);
    control<QPushButton>(*window, QStringLiteral("Btn_Check"))->click();
    QVERIFY(!control<QPushButton>(*window, QStringLiteral("Btn_Check"))->isEnabled());
    QVERIFY(QGuiApplication::overrideCursor());
    QTRY_VERIFY_WITH_TIMEOUT(!window->run().isRunning(), ArrivalWaitMs);

    QCOMPARE(m_dialogs.messages().size(), 0);
    QCOMPARE(window->statusText(), QStringLiteral("更新完成,请运行程序!"));
    QVERIFY(control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());
    QVERIFY(control<QPushButton>(*window, QStringLiteral("Btn_Check"))->isEnabled());
    QCOMPARE(listLines(*window), (QStringList{line(UpdateTexts::DownloadedLine, QStringLiteral("Tavrin")),
                                              line(UpdateTexts::DownloadedLine, QStringLiteral("ball-3.2.db"))}));
    QCOMPARE(readFile(path(QStringLiteral("Tavrin"))), files[0].content);
    QCOMPARE(modeOf(path(QStringLiteral("Tavrin"))), 0750);
    QCOMPARE(readFile(path(QStringLiteral("DB/ball.db"))), files[1].content);
    QVERIFY(!QFile::exists(path(QStringLiteral("DB/ball-3.2.db"))));
    QCOMPARE(QDir(path(QStringLiteral("temp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(readFile(path(QStringLiteral("update.ini"))), crlfText(serverLines));
    QCOMPARE(window->run().state().ServerVersion, QStringLiteral("3.2.0.0"));
    QCOMPARE(m_probes, 1);
    QCOMPARE(m_server->paths(), (QStringList{QStringLiteral("/Tavrin"), QStringLiteral("/ball-3.2.db")}));
    QTRY_COMPARE_WITH_TIMEOUT(pages.paths().size(), 2, ArrivalWaitMs);
    QCOMPARE(pages.paths().first(), QStringLiteral("/upd/Uinfo.html"));
    QCOMPARE(pages.paths().last(), QStringLiteral("/upd/Update.html"));
    QTRY_VERIFY_WITH_TIMEOUT(
        control<QTextBrowser>(*window, QStringLiteral("WebBrowser1"))->toPlainText().contains("Release notes"),
        ArrivalWaitMs);
    // The size announced, then none: the bar's maximum stays 0 for such a download.
    QCOMPARE(begun.size(), 2);
    QCOMPARE(begun[0].first().toLongLong(), qint64(files[0].content.size()));
    QCOMPARE(begun[1].first().toLongLong(), qint64(0));
    QCOMPARE(control<QProgressBar>(*window, QStringLiteral("PB_Down"))->maximum(), 0);
}

void tst_Main::newerWithoutFiles()
{
    serve(QStringLiteral("3.2.0.0"), {});
    const QUrl local = QUrl::fromLocalFile(path(QStringLiteral("local.png")));
    QVERIFY(writeFile(local.toLocalFile(), "picture"));
    m_server->setAnswer(QStringLiteral("/Update.html"),
                        {QStringLiteral("<p>新版本说明</p><img src=\"%1\">").arg(local.toString()).toUtf8(), "200 OK",
                         "text/html; charset=utf-8"});
    auto window = openWindow();
    check(*window);
    QCOMPARE(m_dialogs.messages().size(), 0);
    QCOMPARE(m_probes, 1);
    QCOMPARE(window->statusText(), QStringLiteral("更新完成,请运行程序!"));
    QVERIFY(control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(
        m_server->paths(), (QStringList{QStringLiteral("/Uinfo.html"), QStringLiteral("/Update.html")}), ArrivalWaitMs);
    QVERIFY(listLines(*window).isEmpty());
    auto* browser = control<QTextBrowser>(*window, QStringLiteral("WebBrowser1"));
    QTRY_VERIFY_WITH_TIMEOUT(browser->toPlainText().contains(QStringLiteral("新版本说明")), ArrivalWaitMs);
    // The notes load nothing they point to: the picture of a local file stays out.
    QVERIFY(!browser->document()->resource(QTextDocument::ImageResource, local).isValid());
}

void tst_Main::httpErrorStopsTheDownloads()
{
    const QList<ServedFile> files{
        {QStringLiteral("f1"), "one"}, {QStringLiteral("f2"), "two"}, {QStringLiteral("f3"), "three"}};
    serve(QStringLiteral("3.2.0.0"), files);
    m_server->setAnswer(QStringLiteral("/f2"), {QByteArray("gone"), "404 Not Found", "text/plain"});
    QVERIFY(writeFile(path(QStringLiteral("f1")), "old one"));
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    auto window = openWindow();
    check(*window);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{UpdateTexts::DownloadErrorText});
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
    QCOMPARE(window->statusText(), QStringLiteral("下载更新文件时遇到错误!"));
    QCOMPARE(listLines(*window), (QStringList{line(UpdateTexts::DownloadedLine, QStringLiteral("f1")),
                                              line(UpdateTexts::DownloadingLine, QStringLiteral("f2")),
                                              line(UpdateTexts::WaitingLine, QStringLiteral("f3"))}));
    QVERIFY(!m_server->paths().contains(QStringLiteral("/f3")));
    // Nothing of the check stays: not the file fetched, not the one that failed, not the temp folder it made.
    QCOMPARE(folderSnapshot(m_dir->path()), before);
    QCOMPARE(readFile(path(QStringLiteral("f1"))), QByteArray("old one"));
    QVERIFY(!QFile::exists(path(QStringLiteral("f3"))));
    QCOMPARE(readFile(path(QStringLiteral("update.ini"))), LocalVersionFile);
    QCOMPARE(m_probes, 0);
    QVERIFY(!control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());
}

void tst_Main::failedCheckLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<QByteArray>("status"); // empty: the file's request is never answered, and the stall passes
    QTest::addColumn<bool>("tempThere");
    QTest::newRow("cannot be fetched") << QByteArray("404 Not Found") << false;
    QTest::newRow("cannot be fetched, temp there") << QByteArray("404 Not Found") << true;
    QTest::newRow("never answered") << QByteArray() << false;
}

void tst_Main::failedCheckLeavesTheFolderAsItWas()
{
    QFETCH(QByteArray, status);
    QFETCH(bool, tempThere);
    if (tempThere)
        QVERIFY(writeFile(path(QStringLiteral("temp/keep.txt")), "kept"));
    serve(QStringLiteral("3.2.0.0"),
          {{QStringLiteral("Tavrin"), "new program"}, {QStringLiteral("readme.txt"), "3.2"}});
    PageServer::Answer answer{"gone", status, "text/plain"};
    answer.silent = status.isEmpty();
    m_server->setAnswer(QStringLiteral("/readme.txt"), answer);
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    auto window = openWindow();
    check(*window, answer.silent ? QStringLiteral("/readme.txt") : QString(), UpdateSetup().stallMs);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{UpdateTexts::DownloadErrorText});
    QVERIFY(m_server->paths().contains(QStringLiteral("/readme.txt")));
    QCOMPARE(folderSnapshot(m_dir->path()), before);
}

void tst_Main::limitsEndTheCheck_data()
{
    QTest::addColumn<QString>("path");              // whose answer is this one
    QTest::addColumn<PageServer::Answer>("answer"); // never ends unless a limit ends it
    QTest::addColumn<qint64>("listed");             // the size listed for the file, -1 for none
    QTest::addColumn<UpdateSetup>("limits");
    QTest::addColumn<int>("passes"); // the time that passes once the server has the request for path
    QTest::addColumn<QString>("message");
    PageServer::Answer larger{QByteArray(3000, 'x'), "200 OK", "application/octet-stream", false};
    larger.keepOpen = true;
    PageServer::Answer announcing{QByteArray(10, 'x'), "200 OK", "application/octet-stream"};
    announcing.length = 3000;
    announcing.keepOpen = true;
    UpdateSetup cap;
    cap.fileSizeCap = 1000;
    UpdateSetup fileDeadline;
    fileDeadline.fileDeadlineMs = 300;
    UpdateSetup checkDeadline;
    checkDeadline.checkDeadlineMs = 500;
    const QString file = QStringLiteral("/f1");
    QTest::newRow("larger than listed") << file << larger << qint64(10) << UpdateSetup() << 0
                                        << UpdateTexts::DownloadErrorText;
    QTest::newRow("announces more than listed")
        << file << announcing << qint64(10) << UpdateSetup() << 0 << UpdateTexts::DownloadErrorText;
    QTest::newRow("larger than the cap") << file << larger << qint64(-1) << cap << 0 << UpdateTexts::DownloadErrorText;
    QTest::newRow("file past its deadline")
        << file << announcing << qint64(-1) << fileDeadline << 300 << UpdateTexts::DownloadErrorText;
    QTest::newRow("file past the check's deadline")
        << file << announcing << qint64(-1) << checkDeadline << 500 << UpdateTexts::DownloadErrorText;
    PageServer::Answer silent;
    silent.silent = true;
    QTest::newRow("file stalls") << file << silent << qint64(-1) << UpdateSetup() << UpdateSetup().stallMs
                                 << UpdateTexts::DownloadErrorText;
    const QByteArray info = infoPage(infoLines(QStringLiteral("3.2.0.0"), {{QStringLiteral("f1"), "one"}}));
    PageServer::Answer page{info.left(20), "200 OK", "text/html"};
    page.length = info.size();
    page.keepOpen = true;
    QTest::newRow("information page past its deadline")
        << QStringLiteral("/Uinfo.html") << page << qint64(-1) << fileDeadline << 300 << UpdateTexts::CannotUpdateText;
}

// A file larger than it may be is refused as soon as that shows, and a server too slow for the deadlines of a file
// or of the whole check, or silent for the stall time, ends it: the check fails, and the folder stays as it was.
void tst_Main::limitsEndTheCheck()
{
    QFETCH(QString, path);
    QFETCH(PageServer::Answer, answer);
    QFETCH(qint64, listed);
    QFETCH(UpdateSetup, limits);
    QFETCH(int, passes);
    QFETCH(QString, message);
    ServedFile served(QStringLiteral("f1"), "one");
    served.size = listed;
    serve(QStringLiteral("3.2.0.0"), {served});
    m_server->setAnswer(path, answer);
    m_limits = limits;
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    auto window = openWindow();
    check(*window, passes > 0 ? path : QString(), passes);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{message});
    QCOMPARE(window->statusText(), message == UpdateTexts::DownloadErrorText ? UpdateTexts::DownloadErrorStatus
                                                                             : UpdateTexts::NoUpdateStatus);
    QCOMPARE(folderSnapshot(m_dir->path()), before);
    QCOMPARE(m_probes, 0);
}

void tst_Main::refusedWriteNamesTheFileAndCause_data()
{
    QTest::addColumn<int>("limit");          // the most bytes a file may reach; -1 for no limit, LockShort for a
                                             // byte short of the install's lock
    QTest::addColumn<QString>("readOnly");   // a folder no write may change ("." the program folder), or none
    QTest::addColumn<QString>("inTheWay");   // what stands at a name the check writes: a folder with a file in it
                                             // (the name ends in "/"), a link that leads nowhere, or nothing
    QTest::addColumn<QList<ServedFile>>("files");
    QTest::addColumn<int>("note");           // the length of a note the information page carries besides the list
    QTest::addColumn<QString>("file");       // the file whose write failed
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("installing");    // the install failed, not the downloads
    const QList<ServedFile> large{{QStringLiteral("f1"), QByteArray(3000, 'x')}};
    const QList<ServedFile> small{{QStringLiteral("f1"), "new one"}};
    const QList<ServedFile> database{
        {QStringLiteral("ball-3.2.db"), "new draws", QStringLiteral("DB"), QStringLiteral("ball.db")}};
    // A full disk, as a file past its size refuses it.
    QTest::newRow("full: the record of the downloads")
        << 0 << QString() << QString() << large << 0 << QStringLiteral("update.downloads") << EFBIG << false;
    QTest::newRow("full: the download")
        << 1000 << QString() << QString() << large << 0 << QStringLiteral("temp/f1") << EFBIG << false;
    QTest::newRow("full: the install's lock")
        << LockShort << QString() << QString() << small << 0 << QStringLiteral("update.lock") << EFBIG << true;
    QTest::newRow("full: the install's journal")
        << 300 << QString() << QString() << small << 0 << QStringLiteral("update.journal.new") << EFBIG << true;
    QTest::newRow("full: the copy of update.ini")
        << 2000 << QString() << QString() << small << 3000 << QStringLiteral("update.ini.new") << EFBIG << true;
    // The folder, or one in it, that the user may not write.
    QTest::newRow("read-only: the program folder")
        << -1 << QStringLiteral(".") << QString() << small << 0 << QStringLiteral("update.downloads") << EACCES
        << false;
    QTest::newRow("read-only: temp")
        << -1 << QStringLiteral("temp") << QString() << small << 0 << QStringLiteral("temp/f1") << EACCES << false;
    QTest::newRow("read-only: the target's folder")
        << -1 << QStringLiteral("DB") << QString() << database << 0 << QStringLiteral("DB/ball.db.new") << EACCES
        << true;
    // A folder at the download's name cannot be removed to make way for the download.
    QTest::newRow("a folder at the download's name")
        << -1 << QString() << QStringLiteral("temp/f1/") << large << 0 << QStringLiteral("temp/f1") << EISDIR << false;
    QTest::newRow("a link at temp that leads nowhere")
        << -1 << QString() << QStringLiteral("temp") << large << 0 << QStringLiteral("temp") << EEXIST << false;
}

// A write the system refuses (a full disk, a folder the user may not write) is told with the file and why, in the
// program's words, in the box and not as a fault of the network or the server; the status line ends with the
// check's failure, and the folder stays as it was.
void tst_Main::refusedWriteNamesTheFileAndCause()
{
    QFETCH(int, limit);
    QFETCH(QString, readOnly);
    QFETCH(QString, inTheWay);
    QFETCH(QList<ServedFile>, files);
    QFETCH(int, note);
    QFETCH(QString, file);
    QFETCH(int, error);
    QFETCH(bool, installing);
    if (!readOnly.isEmpty())
        TAVRIN_RUN_AS_UNPRIVILEGED_READER();
    if (limit == LockShort) {
        QTemporaryDir scratch;
        QLockFile lock(scratch.filePath(QStringLiteral("probe.lock")));
        QVERIFY(lock.lock());
        limit = int(QFileInfo(scratch.filePath(QStringLiteral("probe.lock"))).size()) - 1;
        // Room for the record of the downloads ("temp/", "temp/f1") and the download.
        QVERIFY(limit > 14);
    }
    serve(QStringLiteral("3.2.0.0"), files);
    if (note > 0) {
        const QStringList lines =
            infoLines(QStringLiteral("3.2.0.0"), files) << QStringLiteral("[说明]") << u'=' + QString(note, u'x');
        m_server->setAnswer(QStringLiteral("/Uinfo.html"), {infoPage(lines), "200 OK", "text/html"});
    }
    if (inTheWay.endsWith(u'/'))
        QVERIFY(writeFile(path(inTheWay + QStringLiteral("kept")), "kept"));
    else if (!inTheWay.isEmpty())
        QVERIFY(QFile::link(path(QStringLiteral("nowhere")), path(inTheWay)));
    if (files.first().folder == QLatin1String("DB"))
        QVERIFY(writeFile(path(QStringLiteral("DB/ball.db")), "old draws"));
    if (readOnly == QLatin1String("temp"))
        QVERIFY(QDir().mkpath(path(readOnly)));
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    std::optional<ReadOnlyFolder> unwritable;
    if (!readOnly.isEmpty())
        unwritable.emplace(path(readOnly));
    auto window = openWindow();
    QSignalSpy told(&window->run(), &UpdateRun::transferStatus);
    {
        std::optional<FileSizeLimit> sizeLimit;
        if (limit >= 0) {
            sizeLimit.emplace(rlim_t(limit));
            QVERIFY(sizeLimit->isSet());
        }
        check(*window);
    }
    const QString root = installing ? QFileInfo(m_dir->path()).canonicalFilePath() : m_dir->path();
    const QString failure = QStringLiteral("文件无法写入（%1）：").arg(writeFailureCause(error)) + root + u'/' + file;
    QCOMPARE(m_dialogs.messageTexts(), QStringList{installing ? UpdateTexts::localInstallErrorText(failure)
                                                              : UpdateTexts::localDownloadErrorText(failure)});
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(window->statusText(), installing ? UpdateTexts::InstallErrorStatus : UpdateTexts::DownloadErrorStatus);
    // The cause stands on the status line while the box is shown: the box comes before the check's end.
    QCOMPARE(told.size(), installing ? 0 : 1);
    if (!installing)
        QCOMPARE(told.first().first().toString(), failure);
    QVERIFY(!control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());
    unwritable.reset();
    QCOMPARE(folderSnapshot(m_dir->path()), before);
}

void tst_Main::failedRepairNamesTheCause_data()
{
    QTest::addColumn<QString>("folder");   // a folder at this name, or none
    QTest::addColumn<QString>("journal");  // a journal of a stopped install at this name, or none
    QTest::addColumn<int>("journalMode");
    QTest::addColumn<bool>("readOnly");    // the program folder may not be written
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("file");
    // It cannot be removed as the journal would be.
    QTest::newRow("a folder at the name of a journal being written")
        << QStringLiteral("update.journal.new") << QString() << 0 << false
        << QStringLiteral("文件无法写入（同名的文件夹已存在）：") << QStringLiteral("update.journal.new");
    QTest::newRow("a journal the user may not read")
        << QString() << QStringLiteral("update.journal") << 0 << false
        << QStringLiteral("文件无法读取（没有读取权限）：") << QStringLiteral("update.journal");
    QTest::newRow("a journal in a folder the user may not write")
        << QString() << QStringLiteral("update.journal") << 0644 << true
        << QStringLiteral("文件无法写入（没有写入权限）：") << QStringLiteral("update.lock");
}

// A repair the updater's start cannot carry out names the file and why, and changes nothing.
void tst_Main::failedRepairNamesTheCause()
{
    QFETCH(QString, folder);
    QFETCH(QString, journal);
    QFETCH(int, journalMode);
    QFETCH(bool, readOnly);
    QFETCH(QString, told);
    QFETCH(QString, file);
    if (!journal.isEmpty())
        TAVRIN_RUN_AS_UNPRIVILEGED_READER();
    if (!folder.isEmpty())
        QVERIFY(writeFile(path(folder + QStringLiteral("/x")), "x"));
    if (!journal.isEmpty())
        QVERIFY(writeFile(path(journal), R"({"state":"placing","files":[],"folders":[]})"));
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    if (!journal.isEmpty())
        QVERIFY(::chmod(QFile::encodeName(path(journal)).constData(), mode_t(journalMode)) == 0);
    std::optional<ReadOnlyFolder> unwritable;
    if (readOnly)
        unwritable.emplace(m_dir->path());
    auto window = openWindow();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{told + QFileInfo(m_dir->path()).canonicalFilePath() + u'/' + file});
    unwritable.reset();
    if (!journal.isEmpty())
        QVERIFY(::chmod(QFile::encodeName(path(journal)).constData(), 0644) == 0);
    QCOMPARE(folderSnapshot(m_dir->path()), before);
}

void tst_Main::refusedFilesAreNotInstalled_data()
{
    QTest::addColumn<ServedFile>("second");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("dbLinkOutside");
    QTest::newRow("wrong digest") << ServedFile{QStringLiteral("f2"), "two", {}, {}, digestOf("other")} << true
                                  << false;
    QTest::newRow("name ..") << ServedFile{QStringLiteral(".."), "two"} << false << false;
    QTest::newRow("folder leaves") << ServedFile{QStringLiteral("f2"), "two", QStringLiteral("..\\x")} << false
                                   << false;
    QTest::newRow("no digest") << ServedFile{QStringLiteral("f2"), "two", {}, {}, QStringLiteral(" ")} << false
                               << false;
    QTest::newRow("DB a link to outside")
        << ServedFile{QStringLiteral("f2"), "two", QStringLiteral("DB")} << false << true;
}

void tst_Main::refusedFilesAreNotInstalled()
{
    QFETCH(ServedFile, second);
    QFETCH(bool, fetched);
    QFETCH(bool, dbLinkOutside);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    if (dbLinkOutside)
        QVERIFY(QFile::link(outside.path(), path(QStringLiteral("DB"))));
    const QList<ServedFile> files{{QStringLiteral("f1"), "one"}, second, {QStringLiteral("f3"), "three"}};
    serve(QStringLiteral("3.2.0.0"), files);
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    auto window = openWindow();
    check(*window);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{UpdateTexts::DownloadErrorText});
    QCOMPARE(window->statusText(), QStringLiteral("下载更新文件时遇到错误!"));
    QCOMPARE(listLines(*window), (QStringList{line(UpdateTexts::DownloadedLine, QStringLiteral("f1")),
                                              line(UpdateTexts::FailedLine, second.name),
                                              line(UpdateTexts::DownloadedLine, QStringLiteral("f3"))}));
    QCOMPARE(m_server->paths().contains(u'/' + second.name), fetched);
    QVERIFY(m_server->paths().contains(QStringLiteral("/f3")));
    QCOMPARE(folderSnapshot(m_dir->path()), before);
    QVERIFY(!QFile::exists(path(QStringLiteral("f1"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("f3"))));
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(readFile(path(QStringLiteral("update.ini"))), LocalVersionFile);
    QCOMPARE(m_probes, 0);
}

void tst_Main::failedInstallationPutsEverythingBack()
{
    QVERIFY(writeFile(path(QStringLiteral("Tavrin")), "old program"));
    serve(QStringLiteral("3.2.0.0"), {{QStringLiteral("readme.txt"), "3.2"}});
    auto window = openWindow();
    check(*window);
    QVERIFY(control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());

    // The second file's target is a folder: it cannot be replaced, so the first is not either. The box names the
    // folder in the way.
    QVERIFY(QDir().mkpath(path(QStringLiteral("docs/inside"))));
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    serve(QStringLiteral("3.3.0.0"), {{QStringLiteral("Tavrin"), "program 3.3"}, {QStringLiteral("docs"), "text"}});
    check(*window);
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{UpdateTexts::localInstallErrorText(QStringLiteral("文件无法写入（同名的文件夹已存在）：") +
                                                            QFileInfo(m_dir->path()).canonicalFilePath() +
                                                            QStringLiteral("/docs"))});
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(window->statusText(), UpdateTexts::InstallErrorStatus);
    QCOMPARE(readFile(path(QStringLiteral("Tavrin"))), QByteArray("old program"));
    QVERIFY(QFileInfo(path(QStringLiteral("docs/inside"))).isDir());
    // The downloads are gone, and update.ini keeps the version it had: the new one is recorded only with the files.
    QCOMPARE(folderSnapshot(m_dir->path()), before);
    QCOMPARE(IniFile(path(QStringLiteral("update.ini"))).readString(QStringLiteral("程序信息"), QStringLiteral("版本")),
             QStringLiteral("3.2.0.0"));
    QVERIFY(!control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());
}

void tst_Main::noUpdate_data()
{
    QTest::addColumn<QString>("u10");
    QTest::addColumn<QByteArray>("page"); // empty: the server is silent, and the stall passes
    QTest::addColumn<bool>("requested");
    QTest::addColumn<QString>("message");
    const QByteArray newer = infoPage(infoLines(QStringLiteral("3.2.0.0"), {{QStringLiteral("f1"), "one"}}));
    QTest::newRow("equal") << QString() << infoPage(infoLines(LocalVersion, {{QStringLiteral("f1"), "one"}})) << true
                           << UpdateTexts::LatestText;
    QTest::newRow("equal by fields") << QString() << infoPage(infoLines(QStringLiteral("3.1.4"), {})) << true
                                     << UpdateTexts::LatestText;
    QTest::newRow("older") << QString() << infoPage(infoLines(QStringLiteral("3.1.3.99"), {})) << true
                           << UpdateTexts::CannotUpdateText;
    QTest::newRow("no version") << QString() << QByteArray("<html><body>Not Found</body></html>") << true
                                << UpdateTexts::CannotUpdateText;
    QTest::newRow("page over 1 MiB") << QString() << QByteArray(1024 * 1024 + 1, ' ') + newer << true
                                     << UpdateTexts::CannotUpdateText;
    QTest::newRow("silence") << QString() << QByteArray() << true << UpdateTexts::CannotUpdateText;
    QTest::newRow("U10 ftp:") << QStringLiteral("ftp://127.0.0.1/") << newer << false << UpdateTexts::CannotUpdateText;
    QTest::newRow("U10 file:") << QStringLiteral("file:///tmp/") << newer << false << UpdateTexts::CannotUpdateText;
}

void tst_Main::noUpdate()
{
    QFETCH(QString, u10);
    QFETCH(QByteArray, page);
    QFETCH(bool, requested);
    QFETCH(QString, message);
    if (!u10.isEmpty())
        QVERIFY(writeFile(path(QStringLiteral("YarvSet.ini")), Gbk::encode(QStringLiteral("[URLs]\r\nU10=") + u10)));
    PageServer::Answer answer{page, "200 OK", "text/html"};
    answer.silent = page.isEmpty();
    m_server->setAnswer(QStringLiteral("/Uinfo.html"), answer);
    auto window = openWindow();
    check(*window, answer.silent ? QStringLiteral("/Uinfo.html") : QString(), UpdateSetup().stallMs);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{message});
    QCOMPARE(m_dialogs.lastMessage().icon,
             message == UpdateTexts::LatestText ? DialogService::Icon::Information : DialogService::Icon::Warning);
    QCOMPARE(readFile(path(QStringLiteral("update.ini"))), LocalVersionFile);
    QCOMPARE(window->statusText(), QStringLiteral("更新完成！"));
    QCOMPARE(m_server->paths(), requested ? QStringList{QStringLiteral("/Uinfo.html")} : QStringList());
    QVERIFY(listLines(*window).isEmpty());
    QCOMPARE(m_probes, 0);
}

void tst_Main::noLocalVersion_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no update.ini
    QTest::newRow("no update.ini") << QByteArray();
    QTest::newRow("no version key") << Gbk::encode(QStringLiteral("[程序信息]\r\n名称=Tavrin\r\n"));
}

void tst_Main::noLocalVersion()
{
    QFETCH(QByteArray, file);
    QFile::remove(path(QStringLiteral("update.ini")));
    if (!file.isEmpty())
        QVERIFY(writeFile(path(QStringLiteral("update.ini")), file));
    serve(QStringLiteral("3.2.0.0"), {});
    auto window = openWindow();
    check(*window);
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{QStringLiteral("未检测到您使用的软件当前的版本号！\n\n请先运行主程序，谢谢！")});
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(m_server->connections(), 0);
    QCOMPARE(QFile::exists(path(QStringLiteral("update.ini"))), !file.isEmpty());
    if (!file.isEmpty())
        QCOMPARE(readFile(path(QStringLiteral("update.ini"))), file);
    QVERIFY(!QFile::exists(path(QStringLiteral("temp"))));
}

void tst_Main::waitsForTheMainProgram()
{
    serve(QStringLiteral("3.2.0.0"), {{QStringLiteral("f1"), "one"}});
    m_runningProbes = 2;
    auto window = openWindow();
    check(*window);
    QCOMPARE(m_dialogs.messageTexts(), (QStringList{UpdateTexts::MainRunningText, UpdateTexts::MainRunningText}));
    QCOMPARE(m_probes, 3);
    QCOMPARE(readFile(path(QStringLiteral("f1"))), QByteArray("one"));
    QCOMPARE(window->statusText(), QStringLiteral("更新完成,请运行程序!"));
}

void tst_Main::closingAbortsTheCheck()
{
    serve(QStringLiteral("3.2.0.0"), {{QStringLiteral("f1"), "one"}});
    PageServer::Answer silent;
    silent.silent = true;
    m_server->setAnswer(QStringLiteral("/f1"), silent);
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    auto window = openWindow();
    window->show();
    control<QPushButton>(*window, QStringLiteral("Btn_Check"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_server->paths().contains(QStringLiteral("/f1")), ArrivalWaitMs);
    QVERIFY(window->close());
    QVERIFY(!window->run().isRunning());
    QCOMPARE(m_dialogs.messages().size(), 0);
    QCOMPARE(folderSnapshot(m_dir->path()), before);
}

// The updater ended at any point of its install, as if killed: its next start finds the old version or the new
// one, never a mix, the new one exactly when the main program found there is new, and a check then tells the
// truth about it. The user's files at the names of the install's copies stay as they were throughout.
void tst_Main::stoppedInstallIsRepairedAtTheNextStart()
{
    // The main program comes second in the list.
    const QList<ServedFile> files{
        {QStringLiteral("ball-3.2.db"), "new draws", QStringLiteral("DB"), QStringLiteral("ball.db")},
        {QStringLiteral("Tavrin"), "new program"}};
    const auto prepare = [&] {
        newProgramFolder();
        QVERIFY(QDir().mkpath(path(QStringLiteral("temp"))));
        QVERIFY(writeFile(path(QStringLiteral("Tavrin")), "old program"));
        QVERIFY(writeFile(path(QStringLiteral("DB/ball.db")), "old draws"));
        for (auto it = UserFiles.cbegin(); it != UserFiles.cend(); ++it)
            QVERIFY(writeFile(path(it.key()), it.value()));
    };
    serve(QStringLiteral("3.2.0.0"), files);
    prepare();
    const QMap<QString, QByteArray> oldVersion = folderSnapshot(m_dir->path());
    check(*openWindow());
    const QMap<QString, QByteArray> newVersion = folderSnapshot(m_dir->path());
    QCOMPARE(readFile(path(QStringLiteral("DB/ball.db"))), QByteArray("new draws"));
    for (auto it = UserFiles.cbegin(); it != UserFiles.cend(); ++it)
        QCOMPARE(readFile(path(it.key())), it.value());
    QVERIFY(m_dialogs.messages().isEmpty());

    bool sawOld = false;
    bool sawNew = false;
    for (int k = 0;; ++k) {
        prepare();
        m_installStop = k;
        auto stopped = openWindow();
        check(*stopped);
        if (stopped->statusText() == UpdateTexts::InstalledStatus)
            break;
        QVERIFY(m_dialogs.messages().isEmpty());
        const bool newProgram = readFile(path(QStringLiteral("Tavrin"))) == "new program";
        stopped.reset();

        m_installStop = -1;
        auto next = openWindow();
        // The downloads of the check it was killed in are gone too.
        const QMap<QString, QByteArray> repaired = folderSnapshot(m_dir->path());
        QVERIFY2(repaired == (newProgram ? newVersion : oldVersion), qPrintable(QString::number(k)));
        check(*next);
        QCOMPARE(m_dialogs.messageTexts(), newProgram ? QStringList{UpdateTexts::LatestText} : QStringList());
        QCOMPARE(folderSnapshot(m_dir->path()), newVersion);
        m_dialogs.clear();
        (newProgram ? sawNew : sawOld) = true;
    }
    QVERIFY(sawOld && sawNew);
}

void tst_Main::damagedJournalIsSetAsideAndTheFolderMended_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("newRecorded"); // the new main program has started and recorded its version
    QTest::addColumn<bool>("earlierRecord"); // a journal of an earlier install was set aside and is still there
    for (const char* damage : {"cut short", "emptied", "written over", "another target", "without digests"}) {
        QTest::addRow("%s", damage) << QString::fromLatin1(damage) << false << false;
        QTest::addRow("%s, new version recorded", damage) << QString::fromLatin1(damage) << true << false;
    }
    QTest::addRow("cut short, a record set aside before") << QStringLiteral("cut short") << false << true;
}

// Killed with the new program in place beside the old database, and its journal then damaged, edited to name
// another program's file in place of the database, or as an updater that recorded no digests wrote it: the next
// start says so once, sets the journal aside and changes no other file, and the next check trusts no version
// record. It fetches only the file whose digest differs from the list's and brings the folder wholly to the new
// version. Beside the targets it removes nothing: without the lost journal the copies its install made cannot be
// told from the user's own files there, and stay. A record set aside before stays beside the new one until that
// check, which answers both.
void tst_Main::damagedJournalIsSetAsideAndTheFolderMended()
{
    QFETCH(QString, damage);
    QFETCH(bool, newRecorded);
    QFETCH(bool, earlierRecord);
    const QList<ServedFile> files{
        {QStringLiteral("ball-3.2.db"), "new draws", QStringLiteral("DB"), QStringLiteral("ball.db")},
        {QStringLiteral("Tavrin"), "new program"}};
    serve(QStringLiteral("3.2.0.0"), files);
    const auto prepare = [&] {
        newProgramFolder();
        QVERIFY(writeFile(path(QStringLiteral("Tavrin")), "old program"));
        QVERIFY(writeFile(path(QStringLiteral("DB/ball.db")), "old draws"));
        QVERIFY(writeFile(path(QStringLiteral("UserSet/Areas.txt")), "areas"));
        for (auto it = UserFiles.cbegin(); it != UserFiles.cend(); ++it)
            QVERIFY(writeFile(path(it.key()), it.value()));
    };
    prepare();
    check(*openWindow());
    const QMap<QString, QByteArray> newVersion = folderSnapshot(m_dir->path());
    for (m_installStop = 1;; ++m_installStop) {
        prepare();
        check(*openWindow());
        if (readFile(path(QStringLiteral("Tavrin"))) == "new program")
            break;
        QVERIFY(m_installStop < 100);
    }
    QCOMPARE(readFile(path(QStringLiteral("DB/ball.db"))), QByteArray("old draws"));
    QVERIFY(QFile::exists(path(QStringLiteral("temp/ball-3.2.db"))));
    // The install's own copies beside the user's files, which the mending check must tell apart.
    QCOMPARE(readFile(path(QStringLiteral("DB/ball.db.new"))), QByteArray("new draws"));
    QVERIFY(QFile::exists(path(QStringLiteral("DB/ball.db.old.1"))));
    const QByteArray journal = readFile(path(QStringLiteral("update.journal")));
    QByteArray damaged = QByteArray(journal.size(), '\xa5');
    if (damage == QLatin1String("cut short"))
        damaged = journal.left(journal.size() / 2);
    else if (damage == QLatin1String("emptied"))
        damaged.clear();
    else if (damage == QLatin1String("another target"))
        damaged = QByteArray(journal).replace(R"("DB/ball.db")", R"("UserSet/Areas.txt")");
    else if (damage == QLatin1String("without digests"))
        damaged = withoutDigests(journal);
    QVERIFY(damaged != journal);
    QVERIFY(writeFile(path(QStringLiteral("update.journal")), damaged));
    if (newRecorded)
        QVERIFY(writeFile(path(QStringLiteral("update.ini")), Gbk::encode(QStringLiteral("[程序信息]\r\n版本=3.2.0.0\r\n"))));
    if (earlierRecord)
        QVERIFY(writeFile(path(QStringLiteral("update.journal.damaged")), "earlier record"));
    m_installStop = -1;
    m_dialogs.clear();
    const QString setAsideName =
        earlierRecord ? QStringLiteral("update.journal.damaged.1") : QStringLiteral("update.journal.damaged");
    QMap<QString, QByteArray> setAsideFolder = folderSnapshot(m_dir->path());
    setAsideFolder.insert(setAsideName, setAsideFolder.take(QStringLiteral("update.journal")));

    auto window = openWindow();
    const QString setAside = QFileInfo(m_dir->path()).canonicalFilePath() + u'/' + setAsideName;
    QCOMPARE(m_dialogs.messageTexts(), QStringList{UpdateTexts::journalSetAsideText(setAside)});
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(readFile(setAside), damaged);
    QVERIFY(!QFile::exists(path(QStringLiteral("update.journal"))));
    // The killed check's downloads, the temp folder it made and its record are gone, and nothing else.
    QVERIFY(!QFile::exists(path(QStringLiteral("temp"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("update.downloads"))));
    for (const QString& gone : setAsideFolder.keys()) {
        if (gone == QLatin1String("temp") || gone.startsWith(QLatin1String("temp/")) ||
            gone == QLatin1String("update.downloads"))
            setAsideFolder.remove(gone);
    }
    QCOMPARE(folderSnapshot(m_dir->path()), setAsideFolder);
    window.reset();
    m_dialogs.clear();
    window = openWindow();
    QVERIFY(m_dialogs.messages().isEmpty());

    const qsizetype requested = m_server->paths().size();
    check(*window);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->statusText(), UpdateTexts::InstalledStatus);
    QCOMPARE(listLines(*window), (QStringList{line(UpdateTexts::DownloadedLine, QStringLiteral("ball-3.2.db")),
                                              line(UpdateTexts::InPlaceLine, QStringLiteral("Tavrin"))}));
    const QStringList fetched = m_server->paths().mid(requested);
    QVERIFY(fetched.contains(QStringLiteral("/ball-3.2.db")));
    QVERIFY(!fetched.contains(QStringLiteral("/Tavrin")));
    QMap<QString, QByteArray> mended = newVersion;
    for (auto it = setAsideFolder.cbegin(); it != setAsideFolder.cend(); ++it) {
        if (it.key().contains(QLatin1String(".old")) || it.key().contains(QLatin1String(".new")))
            mended.insert(it.key(), it.value());
    }
    QCOMPARE(mended.value(QStringLiteral("Tavrin.old")), "644 old program");
    QCOMPARE(mended.value(QStringLiteral("DB/ball.db.new")), "644 new draws");
    for (auto it = UserFiles.cbegin(); it != UserFiles.cend(); ++it)
        QCOMPARE(mended.value(it.key()), "644 " + it.value());
    QCOMPARE(folderSnapshot(m_dir->path()), mended);
    check(*window);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{UpdateTexts::LatestText});
    QCOMPARE(folderSnapshot(m_dir->path()), mended);
}

void tst_Main::copiesStayWithoutAJournal_data()
{
    QTest::addColumn<bool>("allNew");
    QTest::newRow("every file new") << true;
    QTest::newRow("the database old") << false;
}

// The user keeps copies beside the program's files, of the very bytes in place or listed, in a folder whose last
// install's journal was set aside: the check that trusts no version record brings every file to the list's and
// takes the set-aside journal away, and no copy.
void tst_Main::copiesStayWithoutAJournal()
{
    QFETCH(bool, allNew);
    serve(QStringLiteral("3.2.0.0"),
          {{QStringLiteral("ball-3.2.db"), "new draws", QStringLiteral("DB"), QStringLiteral("ball.db")},
           {QStringLiteral("Tavrin"), "new program"}});
    QVERIFY(
        writeFile(path(QStringLiteral("update.ini")), Gbk::encode(QStringLiteral("[程序信息]\r\n版本=3.2.0.0\r\n"))));
    const QByteArray draws = allNew ? "new draws" : "old draws";
    const QMap<QString, QByteArray> files{{QStringLiteral("Tavrin"), "new program"},
                                          {QStringLiteral("Tavrin.old"), "new program"},
                                          {QStringLiteral("DB/ball.db"), draws},
                                          {QStringLiteral("DB/ball.db.old"), draws},
                                          {QStringLiteral("DB/ball.db.new"), "new draws"},
                                          {QStringLiteral("update.journal.damaged"), QByteArray(64, '\xa5')}};
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(path(it.key()), it.value()));
    QMap<QString, QByteArray> expected = folderSnapshot(m_dir->path());
    expected.remove(QStringLiteral("update.journal.damaged"));
    expected.insert(QStringLiteral("DB/ball.db"), "644 new draws");

    auto window = openWindow();
    check(*window);
    if (allNew) {
        QCOMPARE(m_dialogs.messageTexts(), QStringList{UpdateTexts::LatestText});
    } else {
        QVERIFY(m_dialogs.messages().isEmpty());
        QCOMPARE(window->statusText(), UpdateTexts::InstalledStatus);
        expected.insert(QStringLiteral("temp"), "folder");
        expected.insert(QStringLiteral("update.ini"),
                        folderSnapshot(m_dir->path()).value(QStringLiteral("update.ini")));
    }
    QCOMPARE(folderSnapshot(m_dir->path()), expected);
}

void tst_Main::everyCopyNameTaken_data()
{
    QTest::addColumn<QString>("usual"); // the name the user's files hold, and every numbered one after it
    QTest::newRow("the new copy's") << QStringLiteral("DB/ball.db.new");
    QTest::newRow("the old file's") << QStringLiteral("DB/ball.db.old");
}

// Where the usual name of a target's copy and each numbered one are taken by the user's files, no time helps: the
// install changes nothing, and its message names the file, the names and what the user can do. Once a name is
// free, the update goes through.
void tst_Main::everyCopyNameTaken()
{
    QFETCH(QString, usual);
    QVERIFY(writeFile(path(QStringLiteral("Tavrin")), "old program"));
    QVERIFY(writeFile(path(QStringLiteral("DB/ball.db")), "old draws"));
    QVERIFY(writeFile(path(usual), "mine"));
    for (int number = 1; number <= 999; ++number)
        QVERIFY(writeFile(path(usual + u'.' + QString::number(number)), "mine"));
    serve(QStringLiteral("3.2.0.0"),
          {{QStringLiteral("Tavrin"), "new program"},
           {QStringLiteral("ball-3.2.db"), "new draws", QStringLiteral("DB"), QStringLiteral("ball.db")}});
    const QMap<QString, QByteArray> before = folderSnapshot(m_dir->path());
    auto window = openWindow();
    check(*window);
    const QString root = QFileInfo(m_dir->path()).canonicalFilePath() + u'/';
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{UpdateTexts::copyNamesTakenText(root + QStringLiteral("DB/ball.db"), root + usual, 999)});
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
    QCOMPARE(window->statusText(), UpdateTexts::InstallErrorStatus);
    QCOMPARE(folderSnapshot(m_dir->path()), before);
    QVERIFY(!control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());

    QVERIFY(QFile::remove(path(usual + QStringLiteral(".500"))));
    m_dialogs.clear();
    check(*window);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->statusText(), UpdateTexts::InstalledStatus);
    QCOMPARE(readFile(path(QStringLiteral("DB/ball.db"))), QByteArray("new draws"));
    QCOMPARE(readFile(path(QStringLiteral("Tavrin"))), QByteArray("new program"));
    QCOMPARE(readFile(path(usual + QStringLiteral(".999"))), QByteArray("mine"));
    QVERIFY(!QFile::exists(path(usual + QStringLiteral(".500"))));
}

void tst_Main::killedCheckDownloadsGoAtTheNextStart_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("present");   // files in the folder besides update.ini
    QTest::addColumn<QStringList>("remaining"); // everything in it afterwards besides update.ini
    QTest::newRow("downloads and the folder made for them")
        << QByteArray("temp/\ntemp/f1\ntemp/f2\n") << QStringList{"temp/f1", "temp/f2"} << QStringList{};
    QTest::newRow("the folder holds another file")
        << QByteArray("temp/\ntemp/f1") << QStringList{"temp/f1", "temp/Killed.txt"}
        << QStringList{"temp", "temp/Killed.txt"};
    QTest::newRow("lines no check writes")
        << QByteArray("temp/../f3\n/tmp/f4\ntemp/sub/f5\nf6\ntemp\ntemp/f1\n")
        << QStringList{"temp/f1", "f3", "temp/sub/f5", "f6"} << QStringList{"f3", "f6", "temp", "temp/sub", "temp/sub/f5"};
}

// What a killed check made, as its record names it, goes at the next start; nothing else does.
void tst_Main::killedCheckDownloadsGoAtTheNextStart()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, present);
    QFETCH(QStringList, remaining);
    for (const QString& file : present)
        QVERIFY(writeFile(path(file), "bytes"));
    QVERIFY(writeFile(path(QStringLiteral("update.downloads")), record));
    auto window = openWindow();
    QVERIFY(m_dialogs.messages().isEmpty());
    QStringList left = folderSnapshot(m_dir->path()).keys();
    left.removeOne(QStringLiteral("update.ini"));
    QCOMPARE(left, remaining);
}

void tst_Main::restart_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("started"); // empty: none asked for
    QTest::newRow("Tavrin") << QStringList{"Tavrin", "Morvane"} << true << "Tavrin";
    QTest::newRow("only Morvane") << QStringList{"Morvane"} << true << "Morvane";
    QTest::newRow("neither") << QStringList{} << true << "";
    QTest::newRow("start fails") << QStringList{"Tavrin"} << false << "Tavrin";
}

void tst_Main::restart()
{
    QFETCH(QStringList, present);
    QFETCH(bool, starts);
    QFETCH(QString, started);
    for (const QString& name : present)
        QVERIFY(writeFile(path(name), "program"));
    m_launcher.setResult(starts);
    auto window = openWindow();
    window->show();
    window->Btn_RunMainClick();
    const QString dir = m_dir->path() + u'/';
    if (started.isEmpty())
        QVERIFY(m_launcher.programs().isEmpty());
    else
        QCOMPARE(m_launcher.programs().first().program, dir + started);
    for (const FakeLauncher::Program& program : m_launcher.programs())
        QCOMPARE(program.workDir, dir);
    const bool closed = starts && !started.isEmpty();
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(m_dialogs.messageTexts(), closed ? QStringList() : QStringList{UpdateTexts::MainMissingText});
    if (!closed)
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Error);
}

void tst_Main::pictureOpensTheSite()
{
    auto window = openWindow();
    window->show();
    QWidget* picture = control<QWidget>(*window, QStringLiteral("IMG_Update"));
    QVERIFY(picture);
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(m_launcher.urls(), QStringList{QStringLiteral("http://www.tavrin.example/")});
    QVERIFY(m_dialogs.messages().isEmpty());
    // Nothing on the machine opens a web page: the user is given the address.
    m_launcher.setResult(false);
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{PageNotOpenedText + QStringLiteral("http://www.tavrin.example/")});
    QCOMPARE(window->windowTitle(), QStringLiteral("Tavrin - 在线更新"));
    QVERIFY(!control<QPushButton>(*window, QStringLiteral("Btn_RunMain"))->isEnabled());
}

// A box of the start (a damaged journal set aside) comes before the window shows and has no window to stand
// over: it opens in the middle of the screen, not over the hidden window's place in the corner. The boxes of
// the shown window stand over it.
void tst_Main::startBoxesStandMidScreen()
{
    QVERIFY(writeFile(path(QStringLiteral("update.journal")), QByteArray(64, '\xa5')));
    QtDialogService boxes;
    QRect box;
    QRect area;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        poll.stop();
        box = shown->frameGeometry();
        area = shown->screen()->availableGeometry();
        shown->button(QMessageBox::Ok)->click();
    });
    poll.start();
    auto window = openWindow(&boxes);
    QVERIFY(box.isValid());
    // Qt allows for a frame it does not know yet: a few pixels up and left.
    const QPoint off = box.center() - area.center();
    QVERIFY2(std::abs(off.x()) <= 20 && std::abs(off.y()) <= 50,
             qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));

    window = openWindow();
    window->show();
    window->Btn_RunMainClick();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{UpdateTexts::MainMissingText});
    QCOMPARE(m_dialogs.lastMessage().parent, window.get());
}

TAVRIN_TEST_MAIN(tst_Main)
#include "tst_Main.moc"
