#include "platform/Gbk.h"
#include "platform/TextWriting.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_TextWriting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The lines are written as the program always wrote its text files: the same bytes, whatever line ends a line
    // holds within it.
    void sameBytesAsBefore()
    {
        const QStringList lines{QStringLiteral("双色球"), QString(), QStringLiteral("a\rb\nc\r\nd")};
        const QString before = m_dir.filePath(QStringLiteral("before.txt"));
        const QString after = m_dir.filePath(QStringLiteral("after.txt"));
        QVERIFY(Gbk::writeLines(before, lines));
        QString refusal = QStringLiteral("stale");
        QVERIFY(writeTextLines(after, lines, &refusal));
        QVERIFY(refusal.isEmpty());
        QCOMPARE(fileBytes(after), fileBytes(before));
        QVERIFY(writeTextLines(after, {}));
        QCOMPARE(fileBytes(after), QByteArray());
    }

    // Lines whose read would stop before their end are not written: the file keeps its bytes, and the refusal names
    // the line, the bound, the file and what to shorten. Lines just within the bounds are written.
    void writeStaysWithinTheReadBounds_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QStringList>("within");
        const QStringList most(TextBounds::MaxFileLines, QStringLiteral("1"));
        QTest::newRow("one line too many") << (most + QStringList{QStringLiteral("2")})
                                           << int(TextDamage::Kind::ManyLines) << TextBounds::MaxFileLines + 1 << most;
        // A line break inside a line makes two lines of the file.
        QStringList broken = most;
        broken.last() += QStringLiteral("\r2");
        QTest::newRow("a line break inside a line")
            << broken << int(TextDamage::Kind::ManyLines) << TextBounds::MaxFileLines + 1 << most;
        const QString longest(TextBounds::MaxLineBytes, u'1');
        QTest::newRow("a line too long") << QStringList{QStringLiteral("a"), longest + u'2'}
                                         << int(TextDamage::Kind::LongLine) << qint64(2)
                                         << QStringList{QStringLiteral("a"), longest};
    }

    void writeStaysWithinTheReadBounds()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, kind);
        QFETCH(qint64, line);
        QFETCH(QStringList, within);
        const QString file = writeFileBytes(m_dir.filePath(QStringLiteral("bounds.txt")), "before\r\n");
        const QString shorten = QStringLiteral("请缩短列表。");
        QString refusal;
        QVERIFY(!writeTextLines(file, lines, &refusal, shorten));
        QCOMPARE(refusal, textWriteRefusal(file, TextDamage{TextDamage::Kind(kind), line, 0}, shorten));
        QVERIFY(refusal.endsWith(u'：' + file + u'\n' + shorten));
        QVERIFY(!writeTextLines(file, lines));
        QCOMPARE(fileBytes(file), QByteArray("before\r\n"));
        QVERIFY(writeTextLines(file, within, &refusal, shorten));
        QVERIFY(refusal.isEmpty());
        std::optional<TextDamage> damage;
        QByteArray read;
        QVERIFY(Gbk::readTextBytes(file, read, &damage));
        QVERIFY(!damage);
        QCOMPARE(read.size(), fileBytes(file).size());
    }

    // The one writer of a text file: GBK where GBK holds the text and its reader gives the bytes back as the text,
    // else UTF-8 behind a byte order mark, so that no character is lost; nothing written when the file's lines are
    // these already; a file that was GBK or UTF-16, or new, and is now UTF-8 is named once.
    void savesEachTextSoThatItReadsBack_data()
    {
        QTest::addColumn<QByteArray>("before"); // "missing": no file
        QTest::addColumn<int>("read");          // how the file was read: -1 not read, else a Gbk::Encoding
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("notice"); // the characters named, "read back", or empty for none
        const QByteArray missing("missing");
        const QByteArray mark("\xEF\xBB\xBF");
        const int notRead = -1;
        const int gbk = int(Gbk::Encoding::Gbk);
        const int utf8 = int(Gbk::Encoding::Utf8);
        const QString plain = QStringLiteral("[Area1]\r\nName=方案一\r\n");
        const QString emoji = QStringLiteral("[Area1]\r\nName=前三😀\r\n[Area2]\r\nName=한국\r\n");
        const QString named = QStringLiteral("U+1F600（😀）、U+D55C（한）、U+AD6D（국）");
        // 锃 is EF AD in GBK and € is 80: together one valid character of UTF-8, U+FB40, which the reader takes.
        const QString passesForUtf8 = QStringLiteral("K=锃€\r\n");
        QTest::newRow("GBK text, a new file") << missing << notRead << plain << Gbk::encode(plain) << true << QString();
        QTest::newRow("characters GBK lacks, a new file")
            << missing << notRead << emoji << mark + emoji.toUtf8() << true << named;
        QTest::newRow("characters GBK lacks over a GBK file")
            << Gbk::encode(plain) << gbk << emoji << mark + emoji.toUtf8() << true << named;
        QTest::newRow("GBK bytes that would read back as UTF-8")
            << missing << notRead << passesForUtf8 << mark + passesForUtf8.toUtf8() << true
            << QStringLiteral("read back");
        QTest::newRow("a line end in the text") << missing << notRead << QStringLiteral("a\nb\rc\r\n")
                                                << QByteArray("a\r\nb\r\nc\r\n") << true << QString();
        QTest::newRow("unchanged") << Gbk::encode(plain) << gbk << plain << Gbk::encode(plain) << false << QString();
        QTest::newRow("the same lines, other line ends")
            << Gbk::encode(QStringLiteral("[Area1]\nName=方案一")) << gbk << plain
            << Gbk::encode(QStringLiteral("[Area1]\nName=方案一")) << false << QString();
        QTest::newRow("read as UTF-8, unchanged")
            << plain.toUtf8() << utf8 << plain << plain.toUtf8() << false << QString();
        QTest::newRow("read as UTF-8, changed")
            << plain.toUtf8() << utf8 << plain + QStringLiteral("idx=1\r\n")
            << Gbk::encode(plain + QStringLiteral("idx=1\r\n")) << true << QString();
        QTest::newRow("read as UTF-8 with characters GBK lacks, unchanged")
            << emoji.toUtf8() << utf8 << emoji << emoji.toUtf8() << false << QString();
        QTest::newRow("read as UTF-8 with characters GBK lacks, changed")
            << emoji.toUtf8() << utf8 << emoji + QStringLiteral("idx=1\r\n")
            << mark + (emoji + QStringLiteral("idx=1\r\n")).toUtf8() << true << QString();
        QTest::newRow("read as UTF-8 with a mark, unchanged")
            << mark + emoji.toUtf8() << utf8 << emoji << mark + emoji.toUtf8() << false << QString();
        // An editor's "Unicode": left alone while its lines stay, else written as any text is, never in UTF-16. A file
        // that was UTF-16 and is now UTF-8 changed its encoding as a GBK one does: named.
        const int utf16le = int(Gbk::Encoding::Utf16Le);
        const int utf16be = int(Gbk::Encoding::Utf16Be);
        const QString changed = QStringLiteral("[Used]\r\nidx=1\r\n");
        QTest::newRow("read as UTF-16LE, unchanged")
            << utf16FileBytes(plain) << utf16le << plain << utf16FileBytes(plain) << false << QString();
        QTest::newRow("read as UTF-16BE with characters GBK lacks, unchanged")
            << utf16FileBytes(emoji, true) << utf16be << emoji << utf16FileBytes(emoji, true) << false << QString();
        QTest::newRow("read as UTF-16LE, changed")
            << utf16FileBytes(plain) << utf16le << plain + changed << Gbk::encode(plain + changed) << true << QString();
        QTest::newRow("read as UTF-16BE, changed") << utf16FileBytes(plain, true) << utf16be << plain + changed
                                                   << Gbk::encode(plain + changed) << true << QString();
        QTest::newRow("read as UTF-16LE with characters GBK lacks, changed")
            << utf16FileBytes(emoji) << utf16le << emoji + changed << mark + (emoji + changed).toUtf8() << true
            << named;
        QTest::newRow("read as UTF-16BE with characters GBK lacks, changed")
            << utf16FileBytes(emoji, true) << utf16be << emoji + changed << mark + (emoji + changed).toUtf8() << true
            << named;
        // GBK whose bytes are also UTF-8, of a character no one assigned (瘢逗 is U+63DBA): the reader takes them as
        // GBK, so the writer keeps them so.
        const QString foreign = QStringLiteral("[Area1]\r\nName=瘢逗\r\n");
        QTest::newRow("GBK that is also UTF-8 of no assigned character, a new file")
            << missing << notRead << foreign << Gbk::encode(foreign) << true << QString();
        QTest::newRow("GBK that is also UTF-8 of no assigned character, unchanged")
            << Gbk::encode(foreign) << gbk << foreign << Gbk::encode(foreign) << false << QString();
        QTest::newRow("GBK that is also UTF-8 of no assigned character, changed")
            << Gbk::encode(foreign) << gbk << foreign + changed << Gbk::encode(foreign + changed) << true << QString();
    }

    void savesEachTextSoThatItReadsBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, read);
        QFETCH(QString, text);
        QFETCH(QByteArray, after);
        QFETCH(bool, written);
        QFETCH(QString, notice);
        QStringList told;
        const TextSaveNotices notices([&told](const QString& text) { told << text; });
        const QString file = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".txt"));
        const QDateTime past(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        if (before != "missing") {
            writeFileBytes(file, before);
            QFile stamped(file);
            QVERIFY(stamped.open(QIODevice::ReadWrite) && stamped.setFileTime(past, QFileDevice::FileModificationTime));
        }
        std::optional<Gbk::TextEncoding> how;
        if (read >= 0)
            how = Gbk::detectEncoding(before);
        QCOMPARE(how.has_value(), read >= 0);
        if (how)
            QCOMPARE(int(how->encoding), read);

        const TextSave save = saveUserText(file, text, how);
        QVERIFY(save.ok);
        QVERIFY(save.refusal.isEmpty());
        QCOMPARE(save.written, written);
        QCOMPARE(fileBytes(file), after);
        if (!written)
            QCOMPARE(QFileInfo(file).lastModified().toUTC(), past);
        QStringList back;
        QVERIFY(Gbk::readLines(file, back));
        QCOMPARE(back, Gbk::splitLines(text));
        QStringList expected;
        if (notice == u"read back")
            expected << SavedAsUtf8ReadBackText.arg(file);
        else if (!notice.isEmpty())
            expected << SavedAsUtf8Text.arg(notice, file);
        QCOMPARE(told, expected);
        QCOMPARE(save.notice, expected.value(0));
    }

    // A file is named once a run, the first time the writer turns it to UTF-8, and only where someone tells it; a
    // notice nobody took is given again by the next such save.
    void noticeIsToldOnceAFile()
    {
        const QString a = m_dir.filePath(QStringLiteral("once-a.txt"));
        const QString b = m_dir.filePath(QStringLiteral("once-b.txt"));
        const QString first = QStringLiteral("前三😀\r\n");
        const QString notice = SavedAsUtf8Text.arg(QStringLiteral("U+1F600（😀）"), a);
        QCOMPARE(saveUserText(a, first, std::nullopt).notice, notice);
        QStringList told;
        {
            const TextSaveNotices notices([&told](const QString& text) { told << text; });
            QCOMPARE(saveUserText(a, QStringLiteral("前四😀\r\n"), std::nullopt).notice, notice);
            QCOMPARE(saveUserText(a, QStringLiteral("前五😀\r\n"), std::nullopt).notice, QString());
            QCOMPARE(saveUserText(b, first, std::nullopt).notice,
                     SavedAsUtf8Text.arg(QStringLiteral("U+1F600（😀）"), b));
            // The sink made last hears it.
            QStringList inner;
            const TextSaveNotices nested([&inner](const QString& text) { inner << text; });
            const QString c = m_dir.filePath(QStringLiteral("once-c.txt"));
            saveUserText(c, first, std::nullopt);
            QCOMPARE(inner, QStringList{SavedAsUtf8Text.arg(QStringLiteral("U+1F600（😀）"), c)});
        }
        QCOMPARE(told, QStringList({notice, SavedAsUtf8Text.arg(QStringLiteral("U+1F600（😀）"), b)}));
        QCOMPARE(saveUserText(a, QStringLiteral("前六😀\r\n"), std::nullopt).notice, QString());
    }

    // A notice names a few of the characters: a Korean text lacks hundreds.
    void noticeNamesTheFirstFewCharacters()
    {
        QStringList told;
        const TextSaveNotices notices([&told](const QString& text) { told << text; });
        const QString file = m_dir.filePath(QStringLiteral("korean.txt"));
        QVERIFY(saveUserText(file, QStringLiteral("가나다라마바사😀"), std::nullopt).ok);
        QCOMPARE(told,
                 QStringList{SavedAsUtf8Text.arg(
                     QStringLiteral("U+AC00（가）、U+B098（나）、U+B2E4（다）、U+B77C（라）、U+B9C8（마）等"), file)});
    }

    // A file that cannot be written is no refusal: the caller names the failure.
    void failedWriteIsNoRefusal()
    {
        const QString blocker = writeFileBytes(m_dir.filePath(QStringLiteral("blocker")), "x");
        QString refusal = QStringLiteral("stale");
        QVERIFY(!writeTextLines(blocker + QStringLiteral("/out.txt"), {QStringLiteral("a")}, &refusal));
        QVERIFY(refusal.isEmpty());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_TextWriting)
#include "tst_TextWriting.moc"
