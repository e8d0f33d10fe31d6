#include "betting/filter/ConditionPanel.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionValues.h"
#include "betting/filter/filterVerification.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString ComboField = QStringLiteral("“自定义一”页“号码组合过滤一…号码组合”框");

QByteArray kindsFileBytes(const QStringList& lines)
{
    return Gbk::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

const DrawHistoryData& kindsHistory()
{
    static const DrawHistoryData h = DrawHistoryData::build({{2020001, 2, 10, 19, 22, 24, 32, 14},
                                                             {2020002, 1, 3, 10, 11, 23, 33, 5}});
    return h;
}

// The lines a reader names as passed over: each below index of the rows at its line, after the key's line.
QStringList passedNamed(const QStringList& below, const QList<int>& at, int keyLine, const QString& field)
{
    QStringList named;
    for (int i : at)
        named << ConditionTexts::PassedLine.arg(keyLine + 1 + i).arg(field, ProfileLookup::trimmedBlanks(below.at(i)));
    return named;
}

} // namespace

// A list of 号码组合过滤一 written over several lines, by the kind of the lines below its key, read by each reader of
// the condition files: 载入过滤条件 (the condition file into the tabs), 过滤条件验证 (the same file, and a batch file
// of one group) and the batch window's 载入. Each keeps the whole list, says it read the list whole only when every
// line below it joined it, names each line it passed over with its number, and a save writes the list it kept.
class tst_listLineKinds : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void everyReaderKeepsTheWholeList_data()
    {
        QTest::addColumn<QString>("value");      // on the key's line
        QTest::addColumn<QStringList>("below");  // the lines between it and the next key
        QTest::addColumn<QString>("kept");       // the list read
        QTest::addColumn<bool>("whole");         // said to be read whole
        QTest::addColumn<QList<int>>("passedAt"); // the lines of below passed over
        const QString sixTo12 = QStringLiteral("6 8 9 10 11 12");
        const QString all = QStringLiteral("1 2 4 5 6 8 9 10 11 12");
        QTest::newRow("one line") << "1 2" << QStringList() << "1 2" << false << QList<int>();
        QTest::newRow("an empty line") << "1 2" << QStringList{"4 5", "", sixTo12} << all << true << QList<int>();
        QTest::newRow("blanks and a tab") << "1 2" << QStringList{"4 5", "  \t ", sixTo12} << all << true
                                          << QList<int>();
        QTest::newRow("U+3000 only") << "1 2" << QStringList{"4 5", QStringLiteral("\u3000\u3000"), sixTo12} << all
                                     << true << QList<int>();
        QTest::newRow("U+3000 separators")
            << "1 2 4 5" << QStringList{QStringLiteral("6\u30008\u30009\u300010\u300011\u300012")}
            << QStringLiteral("1 2 4 5 6\u30008\u30009\u300010\u300011\u300012") << true << QList<int>();
        QTest::newRow("- / ; separators") << "1 2 4 5" << QStringList{"6-8-9-10/11;12"} << "1 2 4 5 6-8-9-10/11;12"
                                          << true << QList<int>();
        QTest::newRow(", ， 、 separators") << "1 2 4 5" << QStringList{QStringLiteral("6,8，9、10, 11 12")}
                                             << QStringLiteral("1 2 4 5 6,8，9、10, 11 12") << true << QList<int>();
        QTest::newRow("a note with digits") << "1 2" << QStringList{"4 5", QStringLiteral("备注：第3版 2024"), sixTo12}
                                            << all << false << QList<int>{1};
        QTest::newRow("a # comment") << "1 2" << QStringList{QStringLiteral("# 第二组 4 5"), "4 5", sixTo12} << all
                                     << false << QList<int>{0};
        QTest::newRow("a ; comment, then an empty line")
            << "1 2" << QStringList{QStringLiteral("; 第二组"), "", "4 5 6 8 9 10 11 12"} << all << false
            << QList<int>{0};
        QTest::newRow("a [ line") << "1 2" << QStringList{"[4 5", "4 5", sixTo12} << all << false << QList<int>{0};
        QTest::newRow("a quoted list") << "\"1 2 4 5" << QStringList{"6 8 9 10 11 12\""} << all << true
                                       << QList<int>();
        QTest::newRow("after the list") << "1 2 4 5" << QStringList{sixTo12, "", QStringLiteral("# 完")} << all
                                        << false << QList<int>{2};
        // A key no reader wants, or a repeated one, ends the list; its line and the lines below it are named under
        // the list all the same.
        QTest::newRow("a # key holding =") << "1 2 4 5" << QStringList{QStringLiteral("#备注=去掉7"), sixTo12}
                                           << "1 2 4 5" << false << QList<int>{0, 1};
        QTest::newRow("a # key after lines joined")
            << "1 2" << QStringList{"4 5", QStringLiteral("#备注=x"), "", sixTo12, QStringLiteral("; 完")} << "1 2 4 5"
            << false << QList<int>{1, 3, 4};
        QTest::newRow("a repeated key") << "1 2 4 5" << QStringList{QStringLiteral("号码=7"), sixTo12} << "1 2 4 5"
                                        << false << QList<int>{0, 1};
        QTest::newRow("a repeated key after lines joined")
            << "1 2" << QStringList{"4 5", QStringLiteral("  号码 = 7 ")} << "1 2 4 5" << false << QList<int>{1};
        // A comment is known by its first character after blanks of either width.
        QTest::newRow("a ; comment behind U+3000")
            << "1 2 4 5" << QStringList{QStringLiteral("\u3000;6 8"), "9 10 11 12"} << "1 2 4 5 9 10 11 12" << false
            << QList<int>{0};
        QTest::newRow("a ; comment with = behind U+3000 and a tab")
            << "1 2" << QStringList{QStringLiteral("\t\u3000;6=8"), "4 5", sixTo12} << all << false << QList<int>{0};
        // A closing quote may be followed by blanks of either width.
        QTest::newRow("U+3000 after the closing quote")
            << "\"1 2 4 5" << QStringList{sixTo12 + QStringLiteral("\"\u3000")} << all << true << QList<int>();
        QTest::newRow("blanks of both widths after it")
            << "'1 2" << QStringList{"4 5", sixTo12 + QStringLiteral("' \u3000\t")} << all << true << QList<int>();
    }

    void everyReaderKeepsTheWholeList()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, below);
        QFETCH(QString, kept);
        QFETCH(bool, whole);
        QFETCH(QList<int>, passedAt);
        const QByteArray keptLine = Gbk::encode(QStringLiteral("\r\n号码=") + kept + QStringLiteral("\r\n"));
        const QString conditions =
            write(QStringLiteral("conditions.txt"),
                  kindsFileBytes(QStringList{QStringLiteral("[号码组合一]"), QStringLiteral("启用=Yes"),
                                             QStringLiteral("号码=") + value} +
                                 below + QStringList{QStringLiteral("个数=0 1")}));
        const QString batch = write(QStringLiteral("batch.txt"),
                                    kindsFileBytes(QStringList{QStringLiteral("[F1]"), QStringLiteral("号码=") + value} +
                                                   below + QStringList{QStringLiteral("个数=0 1")}));
        QVERIFY(!conditions.isEmpty() && !batch.isEmpty());

        // 载入过滤条件: the editor, the status line, the warning, the file saved.
        {
            FakeDialogService dialogs;
            const UserSchemes schemes;
            ConditionState state = startUpConditionState();
            ConditionPanel panel(state, schemes, &dialogs);
            QStringList statuses;
            dialogs.enqueueOpenFileName(conditions);
            loadFilterCommand(dialogs, nullptr, panel, [&](const QString& text) { statuses << text; });
            QVERIFY(state.checked("ck_Cfilter2"));
            QCOMPARE(state.text("ED_Cfilter2"), kept);
            QCOMPARE(statuses.value(1), whole ? ConditionTexts::Loaded + u' ' + ConditionTexts::ReadWhole.arg(ComboField)
                                              : ConditionTexts::Loaded);
            const QStringList named = passedNamed(below, passedAt, 3, ComboField);
            if (named.isEmpty()) {
                QVERIFY(dialogs.messages().isEmpty());
            } else {
                QCOMPARE(dialogs.messages().size(), 1);
                QCOMPARE(dialogs.lastMessage().icon, DialogService::Icon::Warning);
                QCOMPARE(dialogs.lastMessage().text, ConditionTexts::PassedOver + u'\n' + named.join(u'\n'));
            }
            QVERIFY(SaveFilterConditions(state).contains(keptLine));
        }

        // 过滤条件验证 of the condition file and of the batch file.
        {
            const VerificationResult result = verifyFilterConditions(conditions, kindsHistory(), 1, UserSchemes());
            QVERIFY2(!result.ended, qPrintable(result.errorText));
            QCOMPARE(result.rows.size(), 1);
            QCOMPARE(result.rows[0].params[0], kept);
            QCOMPARE(result.joined, whole ? QStringList{ComboField} : QStringList());
            QCOMPARE(result.passedOver.named, passedNamed(below, passedAt, 3, ComboField));
            QCOMPARE(result.passedOver.count, passedAt.size());
        }
        {
            const VerificationResult result = verifyFilterConditions(batch, kindsHistory(), 1, UserSchemes());
            QVERIFY2(!result.ended, qPrintable(result.errorText));
            QCOMPARE(result.rows.size(), 1);
            QCOMPARE(result.rows[0].params[0], kept);
            QCOMPARE(result.joined, whole ? QStringList{BatchFilterFields::numbers(1)} : QStringList());
            QCOMPARE(result.passedOver.named, passedNamed(below, passedAt, 2, BatchFilterFields::numbers(1)));
        }

        // The batch window's 载入, and its 保存.
        {
            const std::optional<BatchFilterFileData> data = readBatchFilterFile(batch);
            QVERIFY(data);
            QCOMPARE(data->conditions,
                     (std::vector<BatchCondition>{{kept, QStringLiteral("0 1")}}));
            QCOMPARE(data->joined, whole ? QStringList{BatchFilterFields::numbers(1)} : QStringList());
            QCOMPARE(data->passedOver.named, passedNamed(below, passedAt, 2, BatchFilterFields::numbers(1)));
            const QString saved = m_dir.filePath(QStringLiteral("batchSaved.txt"));
            QVERIFY(writeBatchFilterFile(saved, *data));
            QFile file(saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), Gbk::encode(QStringLiteral("[F1]\r\n号码=") + kept +
                                                 QStringLiteral("\r\n个数=0 1\r\n[容错]\r\n启用=No\r\n个数一=\r\n个数二=\r\n")));
        }
    }

    // Below a value that is no list (a bound, a switch) a line of numbers is passed over and named too, under the
    // value's field, by the condition file's readers and the batch window's.
    void linesBelowValuesThatAreNoListsAreNamed()
    {
        const QString conditions = write(
            QStringLiteral("noLists.txt"),
            kindsFileBytes({QStringLiteral("[红球和值]"), QStringLiteral("启用=Yes"), QStringLiteral("最小="), "100",
                            QStringLiteral("最大=150"), QStringLiteral("[号码组合一]"), QStringLiteral("启用=Yes"), "7",
                            QStringLiteral("号码=1 2"), QStringLiteral("个数=0 1")}));
        const QStringList named{
            ConditionTexts::PassedLine.arg(4).arg(conditionFileField(QStringLiteral("红球和值"), QStringLiteral("最小")),
                                                  QStringLiteral("100")),
            ConditionTexts::PassedLine.arg(8).arg(conditionFileField(QStringLiteral("号码组合一"), QStringLiteral("启用")),
                                                  QStringLiteral("7"))};
        QVERIFY(!named[0].contains(QStringLiteral("（）")) && !named[1].contains(QStringLiteral("（）")));
        {
            FakeDialogService dialogs;
            const UserSchemes schemes;
            ConditionState state = startUpConditionState();
            ConditionPanel panel(state, schemes, &dialogs);
            dialogs.enqueueOpenFileName(conditions);
            loadFilterCommand(dialogs, nullptr, panel, [](const QString&) {});
            QCOMPARE(state.text("ED_Cfilter2"), QStringLiteral("1 2"));
            QCOMPARE(dialogs.messages().size(), 1);
            QCOMPARE(dialogs.lastMessage().text, ConditionTexts::PassedOver + u'\n' + named.join(u'\n'));
        }
        // The verification ends at the empty bound, and names only the line below a value it read.
        const VerificationResult result = verifyFilterConditions(conditions, kindsHistory(), 1, UserSchemes());
        QVERIFY(result.ended);
        QCOMPARE(result.passedOver.named, named.first(1));

        const QString batch = write(QStringLiteral("noListsBatch.txt"),
                                    kindsFileBytes({QStringLiteral("[F1]"), QStringLiteral("号码=1 2"),
                                                    QStringLiteral("个数=0 1"), QStringLiteral("[容错]"),
                                                    QStringLiteral("启用=Yes"), "3", QStringLiteral("个数一=0"),
                                                    QStringLiteral("个数二=1"), "4"}));
        const std::optional<BatchFilterFileData> data = readBatchFilterFile(batch);
        QVERIFY(data);
        QCOMPARE(data->passedOver.named,
                 (QStringList{ConditionTexts::PassedLine.arg(6).arg(BatchFilterFields::Tolerance, QStringLiteral("3")),
                              ConditionTexts::PassedLine.arg(9).arg(BatchFilterFields::ToleranceMax, QStringLiteral("4"))}));
    }

    // The warning names the first twenty lines passed over, in the file's order over every list, and counts the
    // rest; it follows the values that could not be used.
    void manyLinesPassedOver()
    {
        QStringList lines{QStringLiteral("[号码组合一]"), QStringLiteral("启用=Yes"), QStringLiteral("号码=1 2")};
        for (int i = 0; i < 15; ++i)
            lines << QStringLiteral("# %1").arg(i);
        lines << QStringLiteral("个数=0 1") << QStringLiteral("[号码组合二]") << QStringLiteral("启用=Yes")
              << QStringLiteral("号码=3 4");
        for (int i = 15; i < 30; ++i)
            lines << QStringLiteral("; %1").arg(i);
        lines << QStringLiteral("个数=0") << QStringLiteral("[号码组合三]") << QStringLiteral("启用=Maybe");
        FakeDialogService dialogs;
        const UserSchemes schemes;
        ConditionState state = startUpConditionState();
        ConditionPanel panel(state, schemes, &dialogs);
        dialogs.enqueueOpenFileName(write(QStringLiteral("many.txt"), kindsFileBytes(lines)));
        loadFilterCommand(dialogs, nullptr, panel, [](const QString&) {});
        QCOMPARE(dialogs.messages().size(), 1);
        const QStringList text = dialogs.lastMessage().text.split(u'\n');
        QCOMPARE(text.first(), ConditionTexts::BadValue);
        const qsizetype head = text.indexOf(ConditionTexts::PassedOver);
        QVERIFY(head > 1);
        QCOMPARE(text.size(), head + 1 + 20 + 1);
        QCOMPARE(text.at(head + 1), QStringLiteral("第4行（%1）：# 0").arg(ComboField));
        QCOMPARE(text.at(head + 16).left(5), QStringLiteral("第23行（"));
        QCOMPARE(text.last(), QStringLiteral("……另有10行未读入"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_listLineKinds)
#include "tst_listLineKinds.moc"
