#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

class tst_ProfileLookup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every look-up gives what the settings-file reader gives for the same bytes.
    void readsAsIniFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QByteArray("[S]\r\nk=v\r\n[T]\r\nk=w\r\n");
        QTest::newRow("case and blanks") << QByteArray("[ Sec ]\r\n  KeY  =  a value  \r\n[sec]\r\nkey=second\r\n");
        QTest::newRow("first key wins") << QByteArray("[S]\nk=1\nK=2\n[S]\nk=3\n");
        QTest::newRow("quotes") << QByteArray("[S]\rk=\"q\"\rl='r'\rm=\"x'\rn=\"\r");
        QTest::newRow("comments and junk") << QByteArray("k=before\r\n[S]\r\n;k=c\r\njunk\r\n[broken\r\nk=v\r\n");
        QTest::newRow("gbk") << Gbk::encode(QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=１２\r\n"));
        QTest::newRow("empty section name") << QByteArray("[]\r\nk=v\r\n");
        QTest::newRow("long value") << "[S]\r\nk=" + QByteArray(3000, 'x') + "\r\nl=" + Gbk::encode(QString(1500, u'中'));
        QTest::newRow("equals in value") << QByteArray("[S]\r\nk=a=b\r\n=none\r\n");
    }

    void readsAsIniFile()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write(QStringLiteral("same.ini"), bytes);
        const IniFile ini(path);
        const ProfileLookup lookup(path);
        QStringList sections = ini.sections();
        sections << QStringLiteral("missing");
        for (const QString& section : sections) {
            QStringList keys = ini.keys(section);
            keys << QStringLiteral("missing") << QStringLiteral("K");
            for (const QString& key : keys) {
                QCOMPARE(lookup.readString(section, key, QStringLiteral("def")),
                         ini.readString(section, key, QStringLiteral("def")));
                QCOMPARE(lookup.readString(section.toUpper(), key.toUpper()),
                         ini.readString(section.toUpper(), key.toUpper()));
            }
        }
    }

    void keepsOnlyWantedKeys()
    {
        const ProfileLookup::Wanted wanted = [](const QString& section, const QString& key) {
            return section == QStringLiteral("s") && (key.isEmpty() || key == QStringLiteral("k"));
        };
        QByteArray bytes("[S]\r\nK=1\r\nother=2\r\n[T]\r\nk=3\r\n");
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ProfileLookup lookup(device, &wanted);
        QCOMPARE(lookup.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("1"));
        QCOMPARE(lookup.readInteger(QStringLiteral("S"), QStringLiteral("K"), 0), 1);
        // A key that was not wanted is a reader's mistake: it says so.
        QTest::ignoreMessage(QtWarningMsg, "ProfileLookup: T/k is read but was not kept");
        QCOMPARE(lookup.readString(QStringLiteral("T"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ProfileLookup)
#include "tst_ProfileLookup.moc"
