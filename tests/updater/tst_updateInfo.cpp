/*
 * Tests the reading of the update information page and the rules that map its entries to files in
 * the program folder. readUpdateInfo turns GBK INI text into a version and a list of UpdateFile.
 * pageAddress and fileAddress build addresses from a base. relativeTarget turns one entry into a
 * path below the folder, or an empty string when the entry is refused. planTargets does the same
 * for a whole list against a real folder, following links and refusing entries that clash.
 */
#include "platform/Gbk.h"
#include "tests/support/TestMain.h"
#include "updater/updateInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sixty-four hex characters, the valid default, so that each row fails only for the field it
// changes.
const QString Digest = QString(64, u'a');

// Builds an entry that passes every check unless a parameter is changed.
UpdateFile entry(const QString& name, const QString& folder = QString(), const QString& localName = QString(),
                 const QString& digest = Digest)
{
    return UpdateFile{name, folder, localName, digest};
}

} // namespace

class tst_updateInfo : public QObject
{
    Q_OBJECT

private slots:
    void readsTheList();
    void addresses_data();
    void addresses();
    void fileAddressKeepsTheNameOnePathSegment();
    void targets_data();
    void targets();
    void linksAreFollowed();
    void targetsStayApart();
};

void tst_updateInfo::readsTheList()
{
    // Section names are GBK text, and keys match in any case ("file1", "File1"). The empty File3
    // and the File4 after it stay out of the list. " 13" reads as 13, but "1e3" is not taken and
    // leaves -1, as an unlisted size would. The folder keeps its backslash. File2's missing digest
    // is simply empty here; relativeTarget refuses it later.
    const QByteArray text = Gbk::encode(QStringLiteral("[程序信息]\r\n版本=3.2.0.0\r\n"
                                                       "[更新列表]\r\nfile1=Tavrin\r\nFile2=ball.db\r\nFile3=\r\n"
                                                       "File4=never\r\n"
                                                       "[所在目录]\r\nFile2=DB\\\r\n"
                                                       "[本地文件]\r\nFile2=ball.db\r\n"
                                                       "[文件大小]\r\nFile1= 13\r\nFile2=1e3\r\n"
                                                       "[文件校验]\r\nFile1=") +
                                        Digest + QStringLiteral("\r\n"));
    const UpdateInfo info = readUpdateInfo(text);
    QCOMPARE(info.version, QStringLiteral("3.2.0.0"));
    QCOMPARE(info.files.size(), 2);
    QCOMPARE(info.files[0].name, QStringLiteral("Tavrin"));
    QCOMPARE(info.files[0].digest, Digest);
    QCOMPARE(info.files[0].folder, QString());
    QCOMPARE(info.files[1].folder, QStringLiteral("DB\\"));
    QCOMPARE(info.files[1].localName, QStringLiteral("ball.db"));
    QCOMPARE(info.files[1].digest, QString());
    QCOMPARE(info.files[0].size, qint64(13));
    QCOMPARE(info.files[1].size, qint64(-1));

    // A page without the version section gives the "[未知]" version and no files.
    const UpdateInfo none = readUpdateInfo("<html>not found</html>");
    QCOMPARE(none.version, QStringLiteral("[未知]"));
    QVERIFY(none.files.isEmpty());
}

void tst_updateInfo::addresses_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("address");
    // pageAddress trims blanks, adds the missing "/" before the page name and accepts only http
    // and https; any other scheme, or none, gives an empty address.
    QTest::newRow("with /") << "http://u.example/up/"
                            << "http://u.example/up/Uinfo.html";
    QTest::newRow("without /") << "http://u.example/up"
                               << "http://u.example/up/Uinfo.html";
    QTest::newRow("https, blanks") << " https://u.example/ "
                                   << "https://u.example/Uinfo.html";
    QTest::newRow("ftp refused") << "ftp://u.example/up/"
                                 << "";
    QTest::newRow("file refused") << "file:///tmp/up/"
                                  << "";
    QTest::newRow("no scheme refused") << "u.example/up"
                                       << "";
}

void tst_updateInfo::addresses()
{
    QFETCH(QString, base);
    QFETCH(QString, address);
    QCOMPARE(pageAddress(base, QStringLiteral("Uinfo.html")).toString(), address);
}

void tst_updateInfo::fileAddressKeepsTheNameOnePathSegment()
{
    // The name's blank, "?", "#" and "%" stay in the path as given: nothing of it becomes a query
    // or a fragment.
    const QUrl url = fileAddress(QStringLiteral("https://u.example/up/"), QStringLiteral("a b?x=1#y%41"));
    QCOMPARE(url.host(), QStringLiteral("u.example"));
    QCOMPARE(url.path(), QStringLiteral("/up/a b?x=1#y%41"));
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());
}

void tst_updateInfo::targets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("localName");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("target"); // empty: refused
    QTest::newRow("program folder") << "Tavrin"
                                    << ""
                                    << "" << Digest << "Tavrin";
    QTest::newRow("DB") << "b.db"
                        << "DB"
                        << "" << Digest << "DB/b.db";
    // Backslashes become "/" and a trailing separator is dropped, so "DB" and "DB\" give one
    // target.
    QTest::newRow("DB\\") << "b.db"
                          << "DB\\"
                          << "" << Digest << "DB/b.db";
    QTest::newRow("local name") << "b2.db"
                                << "DB"
                                << "ball.db" << Digest << "DB/ball.db";
    // A folder may hold several segments, and so may a local name once its backslashes become "/".
    // The listed name must be one segment (rows "name x/y" and "name x\y").
    QTest::newRow("a/b kept") << "x"
                              << "a/b"
                              << "" << Digest << "a/b/x";
    QTest::newRow("local a\\b") << "x"
                                << ""
                                << "a\\b" << Digest << "a/b";
    QTest::newRow("upper-case digest") << "x"
                                       << ""
                                       << "" << Digest.toUpper() << "x";
    // Every row from here is refused: a path that climbs out, even through an inner folder as in
    // a/../../b; an absolute path or a drive; a colon in any field; a local name ending in a
    // separator; a name of "." or ".." or with a line end; a digest that is missing, shorter than
    // 64 characters or not hex.
    QTest::newRow("folder ..\\x") << "x"
                                  << "..\\x"
                                  << "" << Digest << "";
    QTest::newRow("folder /etc") << "x"
                                 << "/etc"
                                 << "" << Digest << "";
    QTest::newRow("folder C:\\x") << "x"
                                  << "C:\\x"
                                  << "" << Digest << "";
    QTest::newRow("folder a/../../b") << "x"
                                      << "a/../../b"
                                      << "" << Digest << "";
    QTest::newRow("local ../x") << "x"
                                << "DB"
                                << "../x" << Digest << "";
    QTest::newRow("local /etc/passwd") << "x"
                                       << ""
                                       << "/etc/passwd" << Digest << "";
    QTest::newRow("local names a folder") << "x"
                                          << ""
                                          << "DB/" << Digest << "";
    QTest::newRow("name x/y") << "x/y"
                              << ""
                              << "" << Digest << "";
    QTest::newRow("name x\\y") << "x\\y"
                               << ""
                               << "" << Digest << "";
    QTest::newRow("name ..") << ".."
                             << ""
                             << "" << Digest << "";
    QTest::newRow("name .") << "."
                            << ""
                            << "" << Digest << "";
    QTest::newRow("name a:b") << "a:b"
                              << ""
                              << "" << Digest << "";
    QTest::newRow("folder a:b") << "x"
                                << "a:b"
                                << "" << Digest << "";
    QTest::newRow("local a:b") << "x"
                               << ""
                               << "a:b" << Digest << "";
    QTest::newRow("name with a line end") << "x\ny"
                                          << ""
                                          << "" << Digest << "";
    QTest::newRow("no digest") << "x"
                               << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("short digest") << "x"
                                  << ""
                                  << "" << Digest.left(63) << "";
    QTest::newRow("digest not hex") << "x"
                                    << ""
                                    << "" << QString(64, u'g') << "";
}

// Each row is checked twice: by relativeTarget alone, then by planTargets in a fresh folder.
// planTargets gives the canonical root joined to the target, or an empty string in the refused
// entry's place.
void tst_updateInfo::targets()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, localName);
    QFETCH(QString, digest);
    QFETCH(QString, target);
    const UpdateFile file = entry(name, folder, localName, digest);
    QCOMPARE(relativeTarget(file), target);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList planned = planTargets({file}, dir.path());
    // Canonical because planTargets answers in resolved paths, as linksAreFollowed shows.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QCOMPARE(planned, QStringList{target.isEmpty() ? QString() : root + u'/' + target});
}

// DB leads out of the folder and dangling leads nowhere, so both entries are refused. inner leads
// to data inside the folder and is answered by its resolved path, data/c.db. A local name may pass
// through such a link into a folder that does not exist yet.
void tst_updateInfo::linksAreFollowed()
{
    QTemporaryDir outside;
    QTemporaryDir dir;
    QVERIFY(outside.isValid() && dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QDir(root).mkdir(QStringLiteral("data")));
    QVERIFY(QFile::link(outside.path(), root + QStringLiteral("/DB")));
    QVERIFY(QFile::link(root + QStringLiteral("/data"), root + QStringLiteral("/inner")));
    QVERIFY(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/dangling")));
    const QStringList planned = planTargets(
        {entry(QStringLiteral("b.db"), QStringLiteral("DB")), entry(QStringLiteral("c.db"), QStringLiteral("inner")),
         entry(QStringLiteral("d.db"), QStringLiteral("dangling")),
         entry(QStringLiteral("e.db"), QString(), QStringLiteral("inner/new/e.db"))},
        dir.path());
    QCOMPARE(planned, (QStringList{QString(), root + QStringLiteral("/data/c.db"), QString(),
                                   root + QStringLiteral("/data/new/e.db")}));
}

// The first entry for a place wins, so a2's local name "a" is refused. b3's "b.new" is the copy
// name of b, and t's temp/a is the download place of a.
void tst_updateInfo::targetsStayApart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    const QStringList planned = planTargets(
        {entry(QStringLiteral("a")), entry(QStringLiteral("a2"), QString(), QStringLiteral("a")),
         entry(QStringLiteral("b")), entry(QStringLiteral("b3"), QString(), QStringLiteral("b.new")),
         entry(QStringLiteral("t"), QStringLiteral("temp"), QStringLiteral("a")), entry(QStringLiteral("update.ini")),
         entry(QStringLiteral("u"), {}, QStringLiteral("update.ini.old")),
         entry(QStringLiteral("j"), {}, QStringLiteral("update.journal")),
         entry(QStringLiteral("l"), {}, QStringLiteral("update.lock"))},
        dir.path());
    // A second file for the same place, one over another's copy, one over a download, and one over what the
    // install writes last or keeps for itself are refused.
    QCOMPARE(planned, (QStringList{root + QStringLiteral("/a"), QString(), root + QStringLiteral("/b"), QString(),
                                   QString(), QString(), QString(), QString(), QString()}));
}

TAVRIN_TEST_GUILESS_MAIN(tst_updateInfo)
#include "tst_updateInfo.moc"
