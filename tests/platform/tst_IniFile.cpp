/*
 * Tests IniFile, a line-keeping reader and writer of sectioned key=value files. Each test writes a
 * fixture into the shared temporary directory, opens it with IniFile, reads or changes values, and
 * checks the results against the file's bytes or a fresh IniFile. Changes live only in the
 * object's lines until save(), which may refuse and report why through refusal(). The data rows
 * cover case-insensitive names where the first copy wins, quote and blank handling, byte limits
 * counted in GBK or the file's own encoding, integer and bool parsing, damaged files, and the
 * encoding a save chooses.
 */
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "platform/TextWriting.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is one QtTest test, run in declaration order after initTestCase; a slot ending
// in _data feeds the slot of the same name one row at a time. Fixtures reuse fixed file names
// inside m_dir, so each row overwrites the file the previous row left.
class tst_IniFile : public QObject
{
    Q_OBJECT

private:
    // Holds every fixture file; QTemporaryDir removes the directory and its contents when the test
    // object is destroyed, and initTestCase stops the run if it could not be created.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Writes the lines through Gbk::writeLines and returns the path. A failed write calls qFatal,
    // which ends the whole run, so no later comparison fails because of a fixture that was never
    // written.
    QString writeFixture(const QString& name, const QStringList& lines)
    {
        const QString file = path(name);
        if (!Gbk::writeLines(file, lines))
            qFatal("cannot write the fixture %s", qPrintable(file));
        return file;
    }
    // Lines enough for a section to be searched through its index.
    static QByteArray keyLines(int count)
    {
        QByteArray lines;
        for (int i = 0; i < count; ++i)
            lines += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
        return lines;
    }
    // Reads a saved file back line by line, so a test can compare the disk with IniFile::lines().
    static QStringList fileLines(const QString& file)
    {
        QStringList lines;
        Gbk::readLines(file, lines);
        return lines;
    }

private slots:
    // Every fixture path depends on m_dir, so nothing else can run sensibly if it is not valid.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each row names a lookup in the fixture that readString builds and the value expected;
    // "<default>" is the default passed to the lookup, so it marks the rows where nothing must be
    // found. Names match without regard to ASCII case, as the MAIN and NAME rows show.
    void readString_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Main"
                               << "Name"
                               << "value";
        QTest::newRow("section case") << "MAIN"
                                      << "Name"
                                      << "value";
        QTest::newRow("key case") << "main"
                                  << "NAME"
                                  << "value";
        QTest::newRow("chinese section and key") << "程序信息"
                                                 << "版本"
                                                 << "3.1.4.0";
        QTest::newRow("chinese value") << "Main"
                                       << "Caption"
                                       << "双色球 分析";
        QTest::newRow("blanks around") << "Main"
                                       << "Spaced"
                                       << "a b";
        // "Expr=a=b" splits at its first '=' only, so everything after it, including the second
        // '=', belongs to the value.
        QTest::newRow("first = splits") << "Main"
                                        << "Expr"
                                        << "a=b";
        // The value is trimmed first and then loses one matching pair of quotes, so the blanks
        // inside the quotes survive.
        QTest::newRow("double quotes removed") << "Main"
                                               << "Quoted"
                                               << " kept blanks ";
        QTest::newRow("single quotes removed") << "Main"
                                               << "Single"
                                               << "x";
        // A quote is stripped only as a pair of the same kind at both ends; "\"x'" and a single
        // '"' stay as written.
        QTest::newRow("unmatched quotes kept") << "Main"
                                               << "Unmatched"
                                               << "\"x'";
        QTest::newRow("lone quote kept") << "Main"
                                         << "Lone"
                                         << "\"";
        QTest::newRow("empty value") << "Main"
                                     << "Empty"
                                     << "";
        // "Twice" and "twice" are one key, and the first line wins; [Dup] and [DUP] are one
        // section, and its first copy wins.
        QTest::newRow("first key wins") << "Main"
                                        << "Twice"
                                        << "first";
        QTest::newRow("first section wins") << "Dup"
                                            << "K"
                                            << "one";
        // Only2 exists only in the second copy of Dup, yet the lookup gives the default: a read
        // searches the first copy of a section and never falls through to a later one.
        QTest::newRow("key only in second copy") << "Dup"
                                                 << "Only2"
                                                 << "<default>";
        // The header "   [ Indented ]  " has blanks outside and inside its brackets and still
        // names the section Indented.
        QTest::newRow("indented header") << "Indented"
                                         << "K"
                                         << "v";
        // ";Comment=no" contains '=' but starts with ';', so it is a comment line and gives no
        // key.
        QTest::newRow("comment is no key") << "Main"
                                           << ";Comment"
                                           << "<default>";
        QTest::newRow("missing key") << "Main"
                                     << "Nope"
                                     << "<default>";
        QTest::newRow("missing section") << "Nope"
                                         << "Name"
                                         << "<default>";
        // Other belongs to [Else]; a lookup in Main must stop at Main's end rather than run on
        // into later sections.
        QTest::newRow("key of another section") << "Main"
                                                << "Other"
                                                << "<default>";
        // The fixture line is "ａｂ", so folding full-width letters to ASCII or between cases would
        // find it; the default is expected instead.
        QTest::newRow("full-width letters not folded") << "Main"
                                                       << "ＡＢ"
                                                       << "<default>";
    }
    // Each row rewrites the same fixture; the QString() entry is a blank line between [main] and
    // the next header. fileExisted() is checked first, so a default cannot pass just because the
    // file was never read.
    void readString()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString file = writeFixture(QStringLiteral("read.ini"), {
                                                                          QStringLiteral("; settings"),
                                                                          QStringLiteral("[main]"),
                                                                          QStringLiteral("name=value"),
                                                                          QStringLiteral("Caption=双色球 分析"),
                                                                          QStringLiteral("  Spaced \t=\t a b  "),
                                                                          QStringLiteral("Expr=a=b"),
                                                                          QStringLiteral("Quoted=\" kept blanks \""),
                                                                          QStringLiteral("Single='x'"),
                                                                          QStringLiteral("Unmatched=\"x'"),
                                                                          QStringLiteral("Lone=\""),
                                                                          QStringLiteral("Empty="),
                                                                          QStringLiteral("Twice=first"),
                                                                          QStringLiteral("twice=second"),
                                                                          QStringLiteral(";Comment=no"),
                                                                          QStringLiteral("ａｂ=full width"),
                                                                          QString(),
                                                                          QStringLiteral("[程序信息]"),
                                                                          QStringLiteral("版本=3.1.4.0"),
                                                                          QStringLiteral("[Dup]"),
                                                                          QStringLiteral("K=one"),
                                                                          QStringLiteral("[DUP]"),
                                                                          QStringLiteral("K=two"),
                                                                          QStringLiteral("Only2=x"),
                                                                          QStringLiteral("   [ Indented ]  "),
                                                                          QStringLiteral("K=v"),
                                                                          QStringLiteral("[Else]"),
                                                                          QStringLiteral("Other=1"),
                                                                      });
        const IniFile ini(file);
        QVERIFY(ini.fileExisted());
        QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
    }

    // Raw bytes are written so the line ends differ: LF after [A], a lone CR after x=1, and CRLF
    // after [B]. Both values must be found, so a lone CR ends a line as well; otherwise x=1 and
    // [B] would fall on one line.
    void readsLfAndCrFiles()
    {
        const QString file = path(QStringLiteral("lf.ini"));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write(Gbk::encode(QStringLiteral("[A]\nx=1\r[B]\r\ny=2")));
        raw.close();
        const IniFile ini(file);
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
        QCOMPARE(ini.readString(QStringLiteral("B"), QStringLiteral("y")), QStringLiteral("2"));
    }

    // Worked limits for readString: a value is cut after at most 2047 bytes counted in GBK, never
    // inside a two-byte character.
    void valueIsLimitedTo2047Bytes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString ascii(3000, u'a');
        // 3000 ASCII bytes come back as the first 2047; 2047 bytes come back whole.
        QTest::newRow("ascii") << ascii << ascii.left(2047);
        QTest::newRow("exact") << ascii.left(2047) << ascii.left(2047);
        // 1023 Chinese characters take 2046 bytes; the next one would cross the limit.
        const QString chinese(1100, QChar(0x7403));
        QTest::newRow("double-byte cut at a character") << chinese << chinese.left(1023);
        // One ASCII byte plus 1023 two-byte characters makes 1 + 2046 = 2047 bytes; a 1024th would
        // make 2049, so the cut falls after 1023 of them.
        QTest::newRow("mixed") << QStringLiteral("a") + chinese << QStringLiteral("a") + chinese.left(1023);
        // 1023 × 2 + 1 = 2047 exactly, so nothing is cut.
        QTest::newRow("double-byte exact") << chinese.left(1023) + u'a' << chinese.left(1023) + u'a';
        // The quotes a read strips do not count.
        QTest::newRow("quoted exact") << u'"' + ascii.left(2047) + u'"' << ascii.left(2047);
    }
    // The whole value is there to be asked for, and whether the read gave all of it.
    void valueIsLimitedTo2047Bytes()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString file = writeFixture(QStringLiteral("long.ini"), {"[S]", "K=" + value});
        const IniFile ini(file);
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), expected);
        const QString whole = ini.readWholeString(QStringLiteral("S"), QStringLiteral("K")).value_or(QString());
        QCOMPARE(whole, ProfileLookup::wholeValueText(value));
        QVERIFY(whole.startsWith(expected));
        // valueFits must agree with whether the capped read lost nothing. For the ascii row the
        // whole value is 3000 bytes and readString gives 2047 of them, so both sides are false;
        // for the exact row both are true.
        QCOMPARE(ProfileLookup::valueFits(whole), whole == expected);
        // A missing key makes readWholeString give the default passed as its third argument rather
        // than an empty optional.
        QCOMPARE(
            ini.readWholeString(QStringLiteral("S"), QStringLiteral("none"), QStringLiteral("d")).value_or(QString()),
            QStringLiteral("d"));
    }

    // A damaged file is read up to its first line past the bounds of a text file, which damage() names: the lines
    // before it are held as read. A save would write only them in place of the whole file: it writes nothing until
    // the file was set aside whole.
    void damagedFileIsReadUpToTheDamage()
    {
        const QByteArray head("; notes\r\n[S]\r\nk=1\r\n");
        // MaxLineBytes + 1 NUL bytes make a line one byte past the bound; [T] and l=2 after it
        // must not be read.
        const QByteArray damaged = head + QByteArray(TextBounds::MaxLineBytes + 1, '\0') + "\r\n[T]\r\nl=2\r\n";
        const QString path = m_dir.filePath(QStringLiteral("damaged.ini"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
        }
        IniFile ini(path);
        QVERIFY(ini.fileExisted());
        QCOMPARE(ini.damage(), (TextDamage{TextDamage::Kind::LongLine, 4, head.size()}));
        QCOMPARE(ini.lines(), (QStringList{"; notes", "[S]", "k=1"}));
        QCOMPARE(ini.sections(), QStringList{"S"});
        // The refusal text is built by damagedFileWriteRefusal from the path and the recorded
        // damage, and the file's bytes must still be exactly the damaged ones.
        QVERIFY(!ini.save());
        QCOMPARE(ini.refusal(), damagedFileWriteRefusal(path, *ini.damage()));
        QCOMPARE(fileBytes(path), damaged);
        // Setting the file aside gives the new name, path + ".damaged". After that the save is
        // allowed, writes only the head that was read, and leaves the original bytes in the
        // .damaged file.
        QCOMPARE(ini.setDamagedFileAside(), path + QStringLiteral(".damaged"));
        QVERIFY(ini.save());
        QVERIFY(ini.refusal().isEmpty());
        QCOMPARE(fileBytes(path), head);
        QCOMPARE(fileBytes(path + QStringLiteral(".damaged")), damaged);
        // A fresh read of the rewritten file finds no damage.
        QVERIFY(!IniFile(path).damage());
        // The same from bytes, within the bounds given.
        TextBounds bounds;
        bounds.fileLines = 2;
        const IniFile fewLines = IniFile::fromBytes(head, bounds);
        QCOMPARE(fewLines.damage(), (TextDamage{TextDamage::Kind::ManyLines, 3, 14}));
        QCOMPARE(fewLines.lines(), (QStringList{"; notes", "[S]"}));
    }

    // A damaged file whose every name to set it aside under is taken stays where it is: no save writes the lines
    // read in its place, however often it is tried, and each says why.
    void damagedFileNotSetAsideIsNeverWritten()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("YarvSet.ini"));
        const QByteArray head("[ExitBox]\r\nShow=1\r\n");
        const QByteArray damaged = head + QByteArray(TextBounds::MaxLineBytes + 1, '\0') + "\r\n[URLs]\r\nU1=x\r\n";
        writeFileBytes(path, damaged);
        // The names are taken before the file is opened, so setDamagedFileAside finds none and
        // returns std::nullopt.
        takeDamagedNames(path);
        IniFile ini(path);
        QCOMPARE(ini.setDamagedFileAside(), std::nullopt);
        // A change is made so that the save has something to write; it must still be refused.
        ini.writeString(QStringLiteral("ExitBox"), QStringLiteral("Show"), QStringLiteral("0"));
        const QString refusal = damagedFileWriteRefusal(path, TextDamage{TextDamage::Kind::LongLine, 3, head.size()});
        // Two attempts in a row: a refused save changes no state that would let a second one
        // through, and each gives the same refusal.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY(!ini.save());
            QCOMPARE(ini.refusal(), refusal);
        }
        // A fresh object that drops every section is refused in the same way, and the file keeps
        // all its damaged bytes.
        IniFile again(path);
        again.eraseAllSections();
        QVERIFY(!again.save());
        QCOMPARE(again.refusal(), refusal);
        QCOMPARE(fileBytes(path), damaged);
    }

    // A save whose bytes the read would stop in writes nothing and names the file, the line and the bound, then
    // what to shorten; the file keeps its bytes.
    void saveWithinTheBounds_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<qint64>("offset");
        // A file of the most bytes: the new key passes them. (Lines past the most are found alike, only slower to
        // read: a file holds every line.)
        QByteArray full;
        for (int n = 0; n < 8; ++n)
            full += ';' + QByteArray(TextBounds::MaxLineBytes - 4, 'x') + "\r\n";
        full += "[S]\r\n";
        QTest::newRow("too many bytes") << full << QStringLiteral("1") << int(TextDamage::Kind::LargeFile) << qint64(10)
                                        << qint64(full.size());
        QTest::newRow("a line too long") << QByteArray("[S]\r\n") << QString(TextBounds::MaxLineBytes - 1, u'7')
                                         << int(TextDamage::Kind::LongLine) << qint64(2) << qint64(5);
    }

    void saveWithinTheBounds()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(qint64, line);
        QFETCH(qint64, offset);
        const QString path = m_dir.filePath(QStringLiteral("bounds.ini"));
        writeFileBytes(path, before);
        IniFile ini(path);
        // The fixture was within the bounds when read, so the refusal can only come from the bytes
        // the save would write.
        QVERIFY(!ini.damage());
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), value);
        const QString shorten = QStringLiteral("请删去不用的节。");
        // The text passed to save is expected at the end of the refusal built by textWriteRefusal,
        // and the file's bytes must be unchanged.
        QVERIFY(!ini.save(shorten));
        QCOMPARE(ini.refusal(), textWriteRefusal(path, TextDamage{TextDamage::Kind(kind), line, offset}, shorten));
        QCOMPARE(fileBytes(path), before);
    }

    // A whole read gives a value up to ProfileLookup::MaxWholeValueBytes in the file's bytes (blanks around it not
    // counted, quotes counted), as read or as written since; nothing past them.
    void wholeValueIsBounded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fits");
        const qsizetype most = ProfileLookup::MaxWholeValueBytes;
        // Rows at and one past MaxWholeValueBytes. Blanks around the value are not counted, so "
        // \t" and "\t " around `most` letters still fit. Quotes count: most − 2 letters inside a
        // pair make `most` bytes and fit, while most − 1 letters make most + 1 and do not.
        QTest::newRow("ascii at the bound") << QString(most, u'a') << true;
        QTest::newRow("ascii past it") << QString(most + 1, u'a') << false;
        QTest::newRow("blanks around") << QStringLiteral(" \t") + QString(most, u'a') + QStringLiteral("\t ") << true;
        QTest::newRow("quoted") << u'"' + QString(most - 2, u'a') + u'"' << true;
        QTest::newRow("quoted past it") << u'"' + QString(most - 1, u'a') + u'"' << false;
        // most / 2 characters of two GBK bytes each stay within the bound; one ASCII byte more is
        // expected to pass it.
        QTest::newRow("two bytes each") << QString(most / 2, QChar(0x7403)) << true;
        QTest::newRow("two bytes each past it") << QString(most / 2, QChar(0x7403)) + u'a' << false;
    }
    void wholeValueIsBounded()
    {
        QFETCH(QString, value);
        QFETCH(bool, fits);
        const QString file = writeFixture(QStringLiteral("whole.ini"), {"[S]", "K=" + value});
        IniFile ini(file);
        // An empty optional is how readWholeString reports a value past the bound, so its presence
        // is compared with fits.
        const std::optional<QString> whole = ini.readWholeString(QStringLiteral("S"), QStringLiteral("K"));
        QCOMPARE(whole.has_value(), fits);
        if (fits)
            QCOMPARE(*whole, ProfileLookup::wholeValueText(value));
        // Written since: counted as it will be saved (a value in quotes would be written in one more pair).
        if (!value.contains(u'"')) {
            // W exists only in memory; readWholeString must count it as it would be saved, before
            // any save happens.
            ini.writeString(QStringLiteral("S"), QStringLiteral("W"), value);
            QCOMPARE(ini.readWholeString(QStringLiteral("S"), QStringLiteral("W")).has_value(), fits);
        }
    }

    // A file an editor saved in UTF-8 or UTF-16 is held by every reader as UTF-8: a whole read bounds a value's UTF-8
    // bytes, as the look-up of the condition files and the readers at start do, not the GBK it would take (球 is three
    // bytes in UTF-8, two in GBK).
    void wholeValueIsBoundedInTheFilesEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fits");
        // Characters of three UTF-8 bytes: 3 × (MaxWholeValueBytes / 3) is never more than the
        // bound, and one more character adds three bytes and always passes it, whatever remainder
        // the division leaves.
        const qsizetype most = ProfileLookup::MaxWholeValueBytes / 3;
        for (const bool past : {false, true}) {
            // L=1 follows the long value, so each test also checks that reading goes on past it.
            const QString text = QStringLiteral("[S]\r\nK=") + QString(most + (past ? 1 : 0), QChar(0x7403)) +
                                 QStringLiteral("\r\nL=1\r\n");
            const char* where = past ? "past the bound" : "at the bound";
            // The same text in three encodings; the second argument of utf16FileBytes chooses
            // big-endian, as the row names show.
            QTest::addRow("UTF-8, %s", where) << text.toUtf8() << !past;
            QTest::addRow("UTF-16LE, %s", where) << utf16FileBytes(text) << !past;
            QTest::addRow("UTF-16BE, %s", where) << utf16FileBytes(text, true) << !past;
        }
    }
    void wholeValueIsBoundedInTheFilesEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fits);
        const QString file = writeFileBytes(path(QStringLiteral("whole-encoded.ini")), bytes);
        const IniFile ini(file);
        // No encoding here counts as damage, and UTF-16 in particular must not.
        QVERIFY(!ini.damage());
        QCOMPARE(ini.readWholeString(QStringLiteral("S"), QStringLiteral("K")).has_value(), fits);
        // L is read after the long K, so a value past the bound must not stop or shift the reading
        // of later lines.
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("L")), QStringLiteral("1"));
        // A ProfileLookup made with Values::Whole has a longValue() when a value did not fit, so
        // its presence must be the opposite of fits.
        const ProfileLookup lookup(file, nullptr, ProfileLookup::Values::Whole);
        QCOMPARE(!lookup.longValue().has_value(), fits);
    }

    // What is written after "=", counted in GBK: a read gives the value whole up to 2047 of them.
    void writtenValueBytes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("bytes");
        // 1023 × 2 + 1 = 2047, and 1024 × 2 = 2048. "'x'" is written inside a pair of double
        // quotes, which makes 5 bytes, and "a\r\nb" is written as "a b", which makes 3.
        QTest::newRow("ascii") << QString(2047, u'a') << 2047;
        QTest::newRow("Chinese two each") << QString(1023, QChar(0x7403)) + u'a' << 2047;
        QTest::newRow("Chinese over") << QString(1024, QChar(0x7403)) << 2048;
        QTest::newRow("quotes added") << QStringLiteral("'x'") << 5;
        QTest::newRow("line break a blank") << QStringLiteral("a\r\nb") << 3;
    }
    void writtenValueBytes()
    {
        QFETCH(QString, value);
        QFETCH(int, bytes);
        QCOMPARE(profileValueBytes(value), qsizetype(bytes));
        // The file left by the previous row is reopened; writing K replaces its line, so the saved
        // file always holds [S] and a single K.
        IniFile ini(path(QStringLiteral("written.ini")));
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), value);
        QVERIFY(ini.save());
        QByteArray saved;
        QVERIFY(Gbk::readBytes(ini.path(), saved));
        // "[S]\r\nK=\r\n" is 9 bytes, so the saved size is 9 plus the value's bytes; for the ascii
        // row that is 9 + 2047 = 2056.
        QCOMPARE(saved.size(), qsizetype(QByteArrayLiteral("[S]\r\nK=\r\n").size() + bytes));
        const QString read = IniFile(ini.path()).readString(QStringLiteral("S"), QStringLiteral("K"));
        // A read gives the single-line form of the value only at or under MaxValueBytes, so the
        // 2048-byte row reads back cut.
        QCOMPARE(read == profileSingleLine(value), bytes <= ProfileLookup::MaxValueBytes);
    }

    void missingFileGivesDefaults()
    {
        const IniFile ini(path(QStringLiteral("none.ini")));
        QVERIFY(!ini.fileExisted());
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        // Without a default given, a missing value reads as an empty QString.
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), QString());
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), 42), 42);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), true), true);
        QVERIFY(!ini.sectionExists(QStringLiteral("S")));
        QVERIFY(ini.sections().isEmpty());
    }

    void readInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // -99 is the default handed to readInteger, and no valid row yields it, so it marks every
        // rejected text.
        QTest::newRow("decimal") << "123" << 123;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("minus") << "-15" << -15;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("blanks trimmed") << "  12  " << 12;
        QTest::newRow("quoted") << "\"12\"" << 12;
        // "$" and "0x" or "0X" both introduce hex, with digits of either case: 0XaB is 10 × 16 +
        // 11 = 171.
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("dollar hex lower") << "$ff" << 255;
        QTest::newRow("0x hex") << "0x10" << 16;
        QTest::newRow("0X hex") << "0XaB" << 171;
        QTest::newRow("negative hex") << "-$10" << -16;
        // Hex takes up to 32 bits and wraps into int, so $FFFFFFFF is -1. $00F4EEFF is 0xF4EEFF =
        // 16051967, and its leading zeros are allowed.
        QTest::newRow("hex all bits") << "$FFFFFFFF" << -1;
        QTest::newRow("colour") << "$00F4EEFF" << 16051967;
        QTest::newRow("max") << "2147483647" << 2147483647;
        // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
        // int.
        QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1);
        // Decimal past 2147483647 is rejected rather than wrapped, and $100000000 needs 33 bits,
        // so both give the default.
        QTest::newRow("overflow") << "2147483648" << -99;
        QTest::newRow("hex overflow") << "$100000000" << -99;
        QTest::newRow("empty") << "" << -99;
        QTest::newRow("sign only") << "-" << -99;
        QTest::newRow("dollar only") << "$" << -99;
        QTest::newRow("0x only") << "0x" << -99;
        QTest::newRow("trailing text") << "12abc" << -99;
        QTest::newRow("inner blank") << "1 2" << -99;
        QTest::newRow("decimal point") << "1.5" << -99;
        QTest::newRow("bad hex digit") << "$1G" << -99;
        QTest::newRow("two signs") << "--1" << -99;
        QTest::newRow("full-width digits") << "１２" << -99;
        QTest::newRow("word") << "Yes" << -99;
    }
    void readInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const QString file = writeFixture(QStringLiteral("int.ini"), {"[S]", "K=" + text});
        const IniFile ini(file);
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), -99), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        // Any integer that parses gives false for 0 and true otherwise, -3 and $10 included; text
        // that is no integer, such as "true", and an empty value give the default, whichever it
        // is.
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("any nonzero") << "-3" << false << true;
        QTest::newRow("hex") << "$10" << false << true;
        QTest::newRow("word gives default true") << "true" << true << true;
        QTest::newRow("word gives default false") << "true" << false << false;
        QTest::newRow("empty gives default") << "" << true << true;
    }
    void readBool()
    {
        QFETCH(QString, text);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        const QString file = writeFixture(QStringLiteral("bool.ini"), {"[S]", "K=" + text});
        QCOMPARE(IniFile(file).readBool(QStringLiteral("S"), QStringLiteral("K"), def), expected);
    }

    void sectionsAndKeys()
    {
        const QString file =
            writeFixture(QStringLiteral("list.ini"), {"[A]", "x=1", "; note", "Y=2", "X=3", "[Empty]", "", "[b]", "z=1",
                                                      "[a]", "w=1", "[红球]", "号码=1 2 3"});
        const IniFile ini(file);
        // Each section name is listed once, in the spelling of its first copy, and [Empty] is
        // listed even though it holds no key.
        QCOMPARE(ini.sections(), QStringList({"A", "Empty", "b", "红球"}));
        // keys() drops X as a repeat of x, while keyLines() gives every key line of the first
        // copy. Neither includes w, which sits in the later [a] copy.
        QCOMPARE(ini.keys(QStringLiteral("a")), QStringList({"x", "Y"}));
        QCOMPARE(ini.keyLines(QStringLiteral("a")), QStringList({"x", "Y", "X"}));
        QVERIFY(ini.keyLines(QStringLiteral("none")).isEmpty());
        QCOMPARE(ini.keys(QStringLiteral("红球")), QStringList({"号码"}));
        QVERIFY(ini.keys(QStringLiteral("none")).isEmpty());
        QVERIFY(ini.sectionExists(QStringLiteral("B")));
        QVERIFY(ini.sectionExists(QStringLiteral("红球")));
        QVERIFY(!ini.sectionExists(QStringLiteral("Empty"))); // no key in it
        QVERIFY(!ini.sectionExists(QStringLiteral("none")));
        QVERIFY(ini.valueExists(QStringLiteral("A"), QStringLiteral("y")));
        QVERIFY(!ini.valueExists(QStringLiteral("A"), QStringLiteral("w")));
        // A comment line gives no key, even when asked for by its full text.
        QVERIFY(!ini.valueExists(QStringLiteral("A"), QStringLiteral("; note")));
    }

    void writeKeepsEverythingElse()
    {
        const QStringList original{
            "; Tavrin settings",
            "[Foreign]",
            "Left=alone ; not a comment here",
            "",
            "[Main]",
            "; colours",
            "Color = $00F4EEFF",
            "Other=x",
            "color=second copy",
            "",
            "",
            "[程序信息]",
            "版本=1.0",
        };
        const QString file = writeFixture(QStringLiteral("write.ini"), original);
        IniFile ini(file);
        // The first "Color" line is rewritten as "Color=clWhite": the file's spelling of the name
        // is kept, the blanks around '=' go, and the later "color=second copy" stays as it was.
        ini.writeString(QStringLiteral("MAIN"), QStringLiteral("COLOR"), QStringLiteral("clWhite"));
        // A new key goes straight after the section's last key line, before the two blank lines
        // that end [Main].
        ini.writeString(QStringLiteral("main"), QStringLiteral("New"), QStringLiteral("新值"));
        ini.writeString(QStringLiteral("程序信息"), QStringLiteral("版本"), QStringLiteral("3.1.4.0"));
        ini.writeInteger(QStringLiteral("程序信息"), QStringLiteral("数量"), -5);
        // Added does not exist, so it is appended at the end of the file; bools are written as 1
        // and 0.
        ini.writeBool(QStringLiteral("Added"), QStringLiteral("Show"), true);
        ini.writeBool(QStringLiteral("Added"), QStringLiteral("Hide"), false);
        QVERIFY(ini.save());

        const QStringList expected{
            "; Tavrin settings",
            "[Foreign]",
            "Left=alone ; not a comment here",
            "",
            "[Main]",
            "; colours",
            "Color=clWhite",
            "Other=x",
            "color=second copy",
            "New=新值",
            "",
            "",
            "[程序信息]",
            "版本=3.1.4.0",
            "数量=-5",
            "[Added]",
            "Show=1",
            "Hide=0",
        };
        QCOMPARE(fileLines(file), expected);
        // lines() holds exactly what was saved, so the in-memory copy and the disk agree after a
        // save.
        QCOMPARE(ini.lines(), expected);

        const IniFile reread(file);
        QCOMPARE(reread.readString(QStringLiteral("main"), QStringLiteral("color")), QStringLiteral("clWhite"));
        QCOMPARE(reread.readString(QStringLiteral("Main"), QStringLiteral("new")), QStringLiteral("新值"));
        QCOMPARE(reread.readInteger(QStringLiteral("程序信息"), QStringLiteral("数量"), 0), -5);
        QCOMPARE(reread.readBool(QStringLiteral("added"), QStringLiteral("show"), false), true);
    }

    void writeIntoMissingFile()
    {
        const QString file = path(QStringLiteral("new.ini"));
        IniFile ini(file);
        ini.writeString(QStringLiteral("ExitBox"), QStringLiteral("Show"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("Main"), QStringLiteral("K"), QStringLiteral("v"));
        // A read sees the unsaved write, with names in any case.
        QCOMPARE(ini.readString(QStringLiteral("exitbox"), QStringLiteral("show")), QStringLiteral("1"));
        QVERIFY(!QFile::exists(file)); // nothing reaches the disk before save()
        QVERIFY(ini.save());
        // New sections are appended in the order they were first written to.
        QCOMPARE(fileLines(file), QStringList({"[ExitBox]", "Show=1", "[Main]", "K=v"}));
    }

    // Every value written reads back without the blanks around it and otherwise unchanged, after a save too;
    // only values the read would strip of their quotes are written in quotes.
    void writtenValueReadsBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        // Only a value that begins and ends with the same quote is wrapped in one more pair of
        // double quotes. For example, "'x'" raw would read back as x, so it is written as
        // "\"'x'\"", and the read strips the outer pair to give 'x' again.
        QTest::newRow("plain") << "70"
                               << "70";
        QTest::newRow("doubled quotes") << "\"\"70\"\""
                                        << "\"\"\"70\"\"\"";
        QTest::newRow("in quotes") << "\"70\""
                                   << "\"\"70\"\"";
        QTest::newRow("in single quotes") << "'x'"
                                          << "\"'x'\"";
        QTest::newRow("quote at one end") << "\"70"
                                          << "\"70";
        QTest::newRow("different quotes") << "\"x'"
                                          << "\"x'";
        QTest::newRow("lone quote") << "\""
                                    << "\"";
        QTest::newRow("quote inside") << "a\"b\"c"
                                      << "a\"b\"c";
        // Written raw, " \"x\"\t" would be trimmed to "\"x\"" and then stripped to x, so the whole
        // value, blanks included, goes inside the added quotes.
        QTest::newRow("in quotes, blanks around") << " \"x\"\t"
                                                  << "\" \"x\"\t\"";
        QTest::newRow("empty") << ""
                               << "";
    }

    void writtenValueReadsBack()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        const QString file = path(QStringLiteral("quoted.ini"));
        // Each row starts with no file, so lines() holds just the header and the one key line.
        QFile::remove(file);
        IniFile ini(file);
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), value);
        QCOMPARE(ini.lines(), QStringList({"[S]", "K=" + written}));
        // Compared once from memory before the save and once from a fresh read of the disk after
        // it.
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), value);
        QVERIFY(ini.save());
        QCOMPARE(IniFile(file).readString(QStringLiteral("S"), QStringLiteral("K")), value);
    }

    void valueWithLineBreakStaysOneLine()
    {
        IniFile ini(path(QStringLiteral("breaks.ini")));
        // CRLF and LF each become one blank, and L stays its own line, so the value did not spill
        // into a second line.
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\nb\nc"));
        ini.writeString(QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("after"));
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("a b c"));
        QCOMPARE(ini.lines(), QStringList({"[S]", "K=a b c", "L=after"}));
    }

    void deleteKeyAndEraseSection()
    {
        const QString file =
            writeFixture(QStringLiteral("delete.ini"), {"[A]", "k=1", "K=2", "keep=3", "[B]", "; b's comment", "x=1",
                                                        "", "[a]", "k=9", "[C]", "y=1"});
        IniFile ini(file);
        // deleteKey removes both k=1 and K=2 from the first [A] copy, but leaves k=9 in the later
        // [a] copy, as the lines compared below show.
        ini.deleteKey(QStringLiteral("a"), QStringLiteral("K"));
        // k still exists in [a], yet no value is found, because reads look only in the first copy.
        QVERIFY(!ini.valueExists(QStringLiteral("A"), QStringLiteral("k")));
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("keep")), QStringLiteral("3"));
        ini.deleteKey(QStringLiteral("none"), QStringLiteral("k")); // nothing to do
        // Erasing [B] removes its header, its comment, its key and the blank line after it, up to
        // the next header.
        ini.eraseSection(QStringLiteral("b"));
        QVERIFY(!ini.sectionExists(QStringLiteral("B")));
        QCOMPARE(ini.lines(), QStringList({"[A]", "keep=3", "[a]", "k=9", "[C]", "y=1"}));
        // Erasing A removes both copies, [A] and [a].
        ini.eraseSection(QStringLiteral("A"));
        QCOMPARE(ini.lines(), QStringList({"[C]", "y=1"}));
    }

    void untouchedLinesKeepTheirBytes()
    {
        // Bytes that are no GBK (a lone lead byte, a lead byte before ASCII, 0xFF) in a comment, in the
        // preamble, in a value that is read but not written, and at the very end of the file.
        const QByteArray before = "; \x81\r\n"
                                  "[S]\r\n"
                                  "Name=\xB7\xBD\xB0\xB8\xFF\x81z\r\n"
                                  "; note \xFE\r\n"
                                  "Changed=old\r\n"
                                  "\r\n"
                                  "[T]\nK=\xD6\xD0\x81";
        const QString file = path(QStringLiteral("bytes.ini"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write(before) == before.size());
        }
        IniFile ini(file);
        // A value holding bytes that are not GBK still reads; only the decodable start is checked.
        QVERIFY(ini.readString(QStringLiteral("S"), QStringLiteral("Name")).startsWith(QStringLiteral("方案")));
        ini.writeString(QStringLiteral("S"), QStringLiteral("Changed"), QStringLiteral("新"));
        ini.writeString(QStringLiteral("S"), QStringLiteral("Added"), QStringLiteral("1"));
        QVERIFY(ini.save());
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // Only the Changed line gets new bytes, and Added goes in before the blank line. Every
        // other line keeps its bytes, and every line now ends in CRLF, including the [T] header
        // that had LF and the last line that had no line end.
        QCOMPARE(in.readAll(), QByteArray("; \x81\r\n"
                                          "[S]\r\n"
                                          "Name=\xB7\xBD\xB0\xB8\xFF\x81z\r\n"
                                          "; note \xFE\r\n"
                                          "Changed=\xD0\xC2\r\n"
                                          "Added=1\r\n"
                                          "\r\n"
                                          "[T]\r\nK=\xD6\xD0\x81\r\n"));
    }

    // A key name read from the file is written back with its bytes, also a byte that is not GBK (read as
    // U+FFFD): saved as "?", it would hide a later key of the section spelled with "?". Every key written back
    // with the value read gives a file that reads as before.
    void keyNamesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The first key's name is a lone lead byte, and the key "?" after it must still be found
        // with value c; the expected bytes differ from the fixture only in CRLF line ends.
        QTest::newRow("lone lead byte") << QByteArray("[a]\n\x81=\n?=c") << QByteArray("[a]\r\n\x81=\r\n?=c\r\n") << "a"
                                        << "?" << "c";
        QTest::newRow("lead byte at the name's end")
            << QByteArray("[Section]\r\nSpaced Key\x81=other text\r\nSpaced Key?=spaced value\r\n")
            << QByteArray("[Section]\r\nSpaced Key\x81=other text\r\nSpaced Key?=spaced value\r\n") << "Section"
            << "Spaced Key?" << "spaced value";
        // The rewrite trims the blanks around the name and the value but keeps the name's bytes,
        // lead byte included.
        QTest::newRow("blanks around, a Chinese name") << QByteArray("[S]\r\n \t\xC3\xFB\x81 = v \r\n?=w\r\n")
                                                       << QByteArray("[S]\r\n\xC3\xFB\x81=v\r\n?=w\r\n") << "S"
                                                       << "?" << "w";
        QTest::newRow("0xFF in a long section") << QByteArray("[S]\r\n") + keyLines(20) + "\xFF\xFF=1\r\n?\?=2\r\n"
                                                << QByteArray("[S]\r\n") + keyLines(20) + "\xFF\xFF=1\r\n?\?=2\r\n"
                                                << "S" << "??" << "2";
    }
    void keyNamesKeepTheirBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString file = path(QStringLiteral("names.ini"));
        QVERIFY(Gbk::writeBytes(file, before));
        IniFile ini(file);
        QCOMPARE(ini.readString(section, key), value);
        // Every key=value of the section is recorded before any change, for the comparison after
        // the save.
        QStringList read;
        for (const QString& name : ini.keys(section))
            read << name + u'=' + ini.readString(section, name);
        // Every key is written back with its own value, which must leave the section's bytes as
        // they were.
        for (const QString& name : ini.keys(section))
            ini.writeString(section, name, ini.readString(section, name));
        // A key of its own, so that the file is written: one whose lines did not change is left as it is.
        ini.writeString(QStringLiteral("written"), QStringLiteral("k"), QStringLiteral("1"));
        QVERIFY(ini.save());
        QByteArray saved;
        QVERIFY(Gbk::readBytes(file, saved));
        QCOMPARE(saved, after + "[written]\r\nk=1\r\n");
        const IniFile again(file);
        QCOMPARE(again.readString(section, key), value);
        QStringList reread;
        for (const QString& name : again.keys(section))
            reread << name + u'=' + again.readString(section, name);
        QCOMPARE(reread, read);
    }

    // A save writes through the one writer: GBK with each unchanged line's bytes as read while GBK gives the text
    // back, else the whole text in UTF-8 with a byte order mark; a file whose lines are unchanged is not written.
    void savesSoThatTheFileReadsBack_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The UTF-8 byte order mark that a save puts before text written as UTF-8.
        const QByteArray mark("\xEF\xBB\xBF");
        const QString emoji = QStringLiteral("[Area1]\r\nName=前三😀\r\n");
        // The emoji has no GBK form, so the whole file, comment included, is written as UTF-8 with
        // the mark.
        QTest::newRow("a value GBK lacks into a GBK file")
            << Gbk::encode(QStringLiteral("; 注释\r\n[Area1]\r\nName=前三\r\n")) << "Name"
            << "前三😀" << mark + QStringLiteral("; 注释\r\n[Area1]\r\nName=前三😀\r\n").toUtf8();
        QTest::newRow("a value whose GBK would read as UTF-8")
            << Gbk::encode(QStringLiteral("[Area1]\r\nName=前三\r\n")) << "Name"
            << "锃€" << mark + QStringLiteral("[Area1]\r\nName=锃€\r\n").toUtf8();
        // Writing back the value that is already there changes no line, so the file is not written
        // and gains no mark.
        QTest::newRow("UTF-8 with a value GBK lacks, written again as it was") << emoji.toUtf8() << "Name"
                                                                               << "前三😀" << emoji.toUtf8();
        // Adding a key to a UTF-8 file that GBK cannot hold rewrites it as UTF-8 with the mark,
        // although the file had none before.
        QTest::newRow("UTF-8 with a value GBK lacks, another key")
            << emoji.toUtf8() << "aCount"
            << "1" << mark + (emoji + QStringLiteral("aCount=1\r\n")).toUtf8();
        // UTF-8 input that GBK can hold is saved as GBK once a line changes.
        QTest::newRow("UTF-8 that GBK holds, another key")
            << QStringLiteral("[Area1]\r\nName=前三\r\n").toUtf8() << "aCount"
            << "1" << Gbk::encode(QStringLiteral("[Area1]\r\nName=前三\r\naCount=1\r\n"));
        // The byte \x81 cannot be decoded; its unchanged line keeps the byte as read.
        QTest::newRow("broken bytes kept as read") << QByteArray("[Area1]\r\nName=\x81 x\r\n") << "aCount"
                                                   << "1" << QByteArray("[Area1]\r\nName=\x81 x\r\naCount=1\r\n");
        // An editor's UTF-16 is never written again, nor mixed with GBK: left alone while its lines stay, else written
        // as any text is.
        QTest::newRow("UTF-16LE with a value GBK lacks, written again as it was") << utf16FileBytes(emoji) << "Name"
                                                                                  << "前三😀" << utf16FileBytes(emoji);
        // A changed UTF-16 file is written as UTF-8 with the mark when GBK lacks its text, and as
        // GBK when GBK holds it.
        QTest::newRow("UTF-16BE with a value GBK lacks, another key")
            << utf16FileBytes(emoji, true) << "aCount"
            << "1" << mark + (emoji + QStringLiteral("aCount=1\r\n")).toUtf8();
        QTest::newRow("UTF-16LE that GBK holds, another key")
            << utf16FileBytes(QStringLiteral("[Area1]\r\nName=前三\r\n")) << "aCount"
            << "1" << Gbk::encode(QStringLiteral("[Area1]\r\nName=前三\r\naCount=1\r\n"));
        // 瘢逗 (F1 A3 B6 BA) is also UTF-8 of a code point no one assigned: read as GBK, and written so.
        const QString foreign = QStringLiteral("[Area1]\r\nName=瘢逗\r\n");
        QTest::newRow("GBK that is also UTF-8, another key")
            << Gbk::encode(foreign) << "aCount"
            << "1" << Gbk::encode(foreign + QStringLiteral("aCount=1\r\n"));
        QTest::newRow("a value of GBK that is also UTF-8") << QByteArray("[Area1]\r\nName=x\r\n") << "Name"
                                                           << "瘢逗" << Gbk::encode(foreign);
    }

    void savesSoThatTheFileReadsBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString file = writeFileBytes(path(QStringLiteral("reads-back.ini")), before);
        IniFile ini(file);
        // The Name read before the change, to check afterwards that writing another key did not
        // alter it.
        const QString name = ini.readString(QStringLiteral("Area1"), QStringLiteral("Name"));
        ini.writeString(QStringLiteral("Area1"), key, value);
        QVERIFY(ini.save());
        QCOMPARE(fileBytes(file), after);
        const IniFile again(file);
        QCOMPARE(again.readString(QStringLiteral("Area1"), key), value);
        // A fresh read must give the same lines as the object that saved, so the chosen encoding
        // reads back to the same text.
        QCOMPARE(again.lines(), ini.lines());
        if (key != u"Name")
            QCOMPARE(again.readString(QStringLiteral("Area1"), QStringLiteral("Name")), name);
    }

    void eraseAllSectionsKeepsWhatComesBefore()
    {
        const QString file = writeFixture(QStringLiteral("erase-all.ini"), {"; head", "[A]", "k=1", "[B]", "x=2"});
        IniFile ini(file);
        ini.eraseAllSections();
        // Every section is gone, while lines before the first header remain.
        QVERIFY(!ini.sectionExists(QStringLiteral("A")));
        QVERIFY(ini.sections().isEmpty());
        ini.writeString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("3"));
        // The preamble stays in front of the new section, which is appended after it.
        QCOMPARE(ini.lines(), QStringList({"; head", "[B]", "y=3"}));
    }

    // Many sections and keys: the index must answer exactly as a scan would, also after changes.
    void indexFollowsChanges()
    {
        QStringList lines;
        // 300 sections, each with Name and name, which are one key, plus a second copy [area7]
        // holding Extra.
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("[Area%1]").arg(i) << QStringLiteral("Name=n%1").arg(i)
                  << QStringLiteral("name=second%1").arg(i);
        lines << QStringLiteral("[area7]") << QStringLiteral("Extra=e");
        IniFile ini(writeFixture(QStringLiteral("many.ini"), lines));
        // [area7] repeats Area7, so 300 names are listed, not 301.
        QCOMPARE(ini.sections().size(), 300);
        QCOMPARE(ini.readString(QStringLiteral("AREA150"), QStringLiteral("NAME")), QStringLiteral("n150"));
        QCOMPARE(ini.keys(QStringLiteral("area7")), QStringList{QStringLiteral("Name")});
        QVERIFY(!ini.valueExists(QStringLiteral("Area7"), QStringLiteral("Extra")));
        // Both Name and name go from the first copy of Area7, leaving it with no key;
        // sectionExists is then false, though the later copy still holds Extra.
        ini.deleteKey(QStringLiteral("Area7"), QStringLiteral("name"));
        QVERIFY(!ini.sectionExists(QStringLiteral("Area7")));
        // The write goes back into the first copy, so the value is read from there.
        ini.writeString(QStringLiteral("Area7"), QStringLiteral("Name"), QStringLiteral("again"));
        ini.eraseSection(QStringLiteral("Area3"));
        QCOMPARE(ini.readString(QStringLiteral("Area7"), QStringLiteral("Name")), QStringLiteral("again"));
        QCOMPARE(ini.readString(QStringLiteral("Area300"), QStringLiteral("Name")), QStringLiteral("n300"));
        QVERIFY(!ini.sectionExists(QStringLiteral("Area3")));
        // With Area3 erased, 299 names remain.
        QCOMPARE(ini.sections().size(), 299);
        // Erasing the first copy of a name makes no later copy of it readable: every copy goes.
        QVERIFY(!ini.sections().contains(QStringLiteral("area7"), Qt::CaseSensitive));
        // Both copies of Area7 go, leaving 298.
        ini.eraseSection(QStringLiteral("AREA7"));
        QCOMPARE(ini.sections().size(), 298);
        QCOMPARE(ini.readString(QStringLiteral("Area8"), QStringLiteral("Name")), QStringLiteral("n8"));

        // One long section, as the expression file has.
        for (int k = 1; k <= 100; ++k)
            ini.writeInteger(QStringLiteral("Expression"), QStringLiteral("Exp%1").arg(k), k);
        ini.writeString(QStringLiteral("expression"), QStringLiteral("EXP50"), QStringLiteral("changed"));
        ini.writeString(QStringLiteral("Expression"), QStringLiteral("exp50"), QStringLiteral("again"));
        ini.deleteKey(QStringLiteral("Expression"), QStringLiteral("Exp3"));
        // After deleting Exp3 there are 99 keys; Exp101 brings the count back to 100, as checked
        // below.
        ini.writeInteger(QStringLiteral("Expression"), QStringLiteral("Exp101"), 101);
        QCOMPARE(ini.readString(QStringLiteral("Expression"), QStringLiteral("Exp50")), QStringLiteral("again"));
        QVERIFY(!ini.valueExists(QStringLiteral("Expression"), QStringLiteral("Exp3")));
        QCOMPARE(ini.readInteger(QStringLiteral("Expression"), QStringLiteral("Exp99"), 0), 99);
        QCOMPARE(ini.readInteger(QStringLiteral("Expression"), QStringLiteral("exp101"), 0), 101);
        QCOMPARE(ini.keys(QStringLiteral("Expression")).size(), 100);
        QVERIFY(ini.lines().contains(QStringLiteral("Exp50=again")));
    }

    void saveFailureIsReported()
    {
        // blocker is a regular file, so a path beneath it cannot be created, and save must return
        // false.
        const QString blocker = writeFixture(QStringLiteral("blocker"), {"x"});
        IniFile ini(blocker + QStringLiteral("/YarvSet.ini"));
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        QVERIFY(!ini.save());
    }

    void saveIsAtomicAndComplete()
    {
        // The 500-character value makes the old file longer than the new content.
        const QString file = writeFixture(QStringLiteral("atomic.ini"), {"[S]", "K=" + QString(500, u'x')});
        IniFile ini(file);
        ini.eraseSection(QStringLiteral("S"));
        ini.writeString(QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("v"));
        QVERIFY(ini.save());
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // Exactly the new bytes, with no tail of the longer old content left.
        QCOMPARE(raw.readAll(), QByteArray("[T]\r\nK=v\r\n"));
        // The listing includes hidden files, and no other entry starting with atomic.ini may
        // remain after the save.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("atomic.ini*")}, QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("atomic.ini")}));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
