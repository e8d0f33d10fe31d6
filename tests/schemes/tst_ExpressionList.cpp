/*
 * Checks the named expression list: reading entries from the expression file or from the settings
 * file, storing over a name matched without regard to case, moving and deleting entries while the
 * chosen entry follows, and writing everything back. Each test builds entries in a temporary
 * folder with writeEntries. It then constructs ExpressionList from the app folder and settings
 * path and calls load before editing. It reads back what SaveExpressionFile and useExpression
 * wrote through IniFile. The help-text tests take each function name out of expressionHelpLines
 * and require the evaluator to return a number for it.
 */
#include "core/Constants.h"
#include "core/schemeLoading.h"
#include "expr/MainEvaluator.h"
#include "platform/IniFile.h"
#include "schemes/expression/ExpressionList.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Section that holds the Name keys and the Used key in the written files.
const QString Section = QStringLiteral("Expression");

// Temporary application folder, removed with the test; app() ends in a slash so file names can be
// appended directly.
struct Folder
{
    QTemporaryDir dir;
    QString app() const { return dir.path() + QLatin1Char('/'); }
    QString settings() const { return app() + QStringLiteral("YarvSet.ini"); }
    QString file() const { return app() + SchemeLoading::ExpressionFile; }
};

// Gives each name the text "①+" plus the name, so later checks can see that a text stayed with its
// name; used is the chosen position, or none when no entry is chosen.
void writeEntries(const QString& path, const QStringList& names, std::optional<int> used)
{
    QStringList texts;
    for (const QString& name : names)
        texts << QStringLiteral("①+") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QVERIFY returns only from this helper on failure, so the calling test carries on and fails
    // later on the missing data.
    QVERIFY(SchemeLoading::WriteExpressionFile(path, names, texts, used));
}

} // namespace

class tst_ExpressionList : public QObject
{
    Q_OBJECT
private slots:
    void saveOverCaseInsensitiveName()
    {
        Folder f;
        // Used counts from 1 (see usedFollowsTheChosenName), so 1 marks "ABC".
        writeEntries(f.file(), {QStringLiteral("ABC"), QStringLiteral("x")}, 1);
        ExpressionList list(f.app(), f.settings());
        list.load();
        // "abc" finds "ABC" at index 0 because names are matched without regard to case.
        const int at = list.find(QStringLiteral("abc"));
        QCOMPARE(at, 0);
        // Storing at an existing index replaces both fields, so the name takes the case given
        // here.
        list.store(at, QStringLiteral("abc"), QStringLiteral("②"));
        QCOMPARE(list.NameList(), (QStringList{QStringLiteral("abc"), QStringLiteral("x")}));
        QCOMPARE(list.ExpressionTexts().first(), QStringLiteral("②"));
        // For an absent name, find gives an index that store takes as a new entry, so the count
        // goes from 2 to 3.
        list.store(list.find(QStringLiteral("y")), QStringLiteral("y"), QStringLiteral("③"));
        QCOMPARE(list.count(), 3);
    }

    // Each row gives the start index, the Move kind, the index move returns (-1 when nothing
    // moves), the resulting name order and the note move hands back. Every row with a note leaves
    // the order unchanged.
    void moves_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("note");
        using M = ExpressionList::Move;
        QTest::newRow("bottom of first") << 0 << int(M::Bottom) << 2 << QStringLiteral("bca") << QString();
        // Moving the last entry to the bottom is not refused: it returns 2 with no note, unlike
        // the top of the first.
        QTest::newRow("bottom of last") << 2 << int(M::Bottom) << 2 << QStringLiteral("abc") << QString();
        QTest::newRow("top of last") << 2 << int(M::Top) << 0 << QStringLiteral("cab") << QString();
        QTest::newRow("top of first") << 0 << int(M::Top) << -1 << QStringLiteral("abc")
                                      << QStringLiteral("已经在最上立端了！");
        QTest::newRow("up of first") << 0 << int(M::Up) << -1 << QStringLiteral("abc")
                                     << QStringLiteral("至顶了，无法再向上移动！");
        QTest::newRow("down of last") << 2 << int(M::Down) << -1 << QStringLiteral("abc")
                                      << QStringLiteral("至底了，无法再向下移动！");
        QTest::newRow("down") << 0 << int(M::Down) << 1 << QStringLiteral("bac") << QString();
        QTest::newRow("nothing selected") << -1 << int(M::Up) << -1 << QStringLiteral("abc")
                                          << QStringLiteral("提示：未选中任何表达式！");
    }
    void moves()
    {
        QFETCH(int, from);
        QFETCH(int, how);
        QFETCH(int, to);
        QFETCH(QString, order);
        QFETCH(QString, note);
        Folder f;
        ExpressionList list(f.app(), f.settings());
        // store(-1, …) appends, giving the order a, b, c.
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            list.store(-1, name, QStringLiteral("①+") + name);
        QString given;
        QCOMPARE(list.move(from, ExpressionList::Move(how), given), to);
        QCOMPARE(given, note);
        QCOMPARE(list.NameList().join(QString()), order);
        // Texts must travel with their names: each text is still "①+" plus the name now at that
        // index.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list.ExpressionTexts()[i], QStringLiteral("①+") + list.NameList()[i]);
    }

    // The choice follows its expression when moved and goes when it is deleted.
    void usedFollowsTheChosenName()
    {
        Folder f;
        // Used 2 marks "b", the second entry.
        writeEntries(f.file(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2);
        ExpressionList list(f.app(), f.settings());
        list.load();
        QString note;
        // "b" moves to the top, giving b, a, c, so the choice is now the first entry and Used
        // reads 1.
        QCOMPARE(list.move(1, ExpressionList::Move::Top, note), 0);
        QVERIFY(list.SaveExpressionFile().isEmpty());
        // -9 is returned only when the key is missing, so it cannot be confused with a stored
        // position.
        QCOMPARE(IniFile(f.file()).readInteger(Section, QStringLiteral("Used"), -9), 1);
        list.remove(0);
        QVERIFY(list.SaveExpressionFile().isEmpty());
        // Deleting the chosen entry removes the Used key instead of writing some other number.
        QVERIFY(!IniFile(f.file()).valueExists(Section, QStringLiteral("Used")));
        // useExpression writes Used at once; an empty return means the write succeeded, as with
        // SaveExpressionFile.
        QVERIFY(list.useExpression(2).isEmpty());
        QCOMPARE(IniFile(f.file()).readInteger(Section, QStringLiteral("Used"), -9), 2);
    }

    void settingsFileIsTheOlderStore()
    {
        Folder f;
        // Only the settings file holds entries here.
        writeEntries(f.settings(), {QStringLiteral("old1"), QStringLiteral("old2")}, 2);
        ExpressionList list(f.app(), f.settings());
        list.load();
        QCOMPARE(list.NameList(), (QStringList{QStringLiteral("old1"), QStringLiteral("old2")}));
        // load reads from the settings file without creating the expression file; the first save
        // writes the entries there, keeping Name2 and Used.
        QVERIFY(!QFile::exists(f.file()));
        QVERIFY(list.SaveExpressionFile().isEmpty());
        const IniFile written(f.file());
        QCOMPARE(written.readString(Section, QStringLiteral("Name2")), QStringLiteral("old2"));
        QCOMPARE(written.readInteger(Section, QStringLiteral("Used"), -9), 2);
    }

    void failedWriteNamesThePath()
    {
        Folder f;
        // A plain file named UserSet in the app folder makes the save fail; the returned message
        // is WriteFailedText followed by the full expression file path.
        QFile blocker(f.app() + QStringLiteral("UserSet"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ExpressionList list(f.app(), f.settings());
        list.store(-1, QStringLiteral("a"), QStringLiteral("1"));
        QCOMPARE(list.SaveExpressionFile(), Tavrin::WriteFailedText + f.file());
    }

    void helpText()
    {
        const QStringList lines = expressionHelpLines();
        // The help has 35 lines; the token lines are indented by four ideographic spaces (U+3000),
        // the function lines by three.
        QCOMPARE(lines.size(), 35);
        QCOMPARE(lines[3], QString(4, QChar(0x3000)) + QStringLiteral("期号:<T>"));
        QCOMPARE(lines[34], QString(3, QChar(0x3000)) + QStringLiteral("Log10()：以10为低的对数。"));
    }

    // Every function the help text names evaluates to a number.
    void helpFunctionsEvaluate_data()
    {
        QTest::addColumn<QString>("expression");
        // Captures what lies between three leading U+3000 spaces and the first full-width colon;
        // lines without that colon are skipped.
        const QRegularExpression name(QStringLiteral("^\\x{3000}{3}(.+?)："));
        for (const QString& line : expressionHelpLines()) {
            const QRegularExpressionMatch m = name.match(line);
            if (!m.hasMatch())
                continue;
            // Several names on one line are separated by '/'; each becomes a call by replacing
            // "()" with "(0.5)", so "Log10()" becomes "Log10(0.5)".
            for (QString f : m.captured(1).split(QLatin1Char('/'))) {
                const QString call = f.replace(QStringLiteral("()"), QStringLiteral("(0.5)"));
                QTest::newRow(qPrintable(call)) << call;
            }
        }
    }
    void helpFunctionsEvaluate()
    {
        QFETCH(QString, expression);
        expr::MainEvaluator evaluator;
        const QString result = evaluator.EvaluateExpression(expression);
        bool ok = false;
        // The result text must parse as a double; on an error text the message shows both the
        // expression and what came back.
        result.toDouble(&ok);
        QVERIFY2(ok, qPrintable(expression + QStringLiteral(" → ") + result));
    }

    void insertButtons()
    {
        const std::vector<ExpressionInsert>& inserts = expressionInserts();
        // Twenty-three insert buttons; spot checks cover the inserted text, the caret flag, the
        // hints and a caption.
        QCOMPARE(inserts.size(), size_t(23));
        QCOMPARE(inserts[0].text, QStringLiteral("<T>"));
        QVERIFY(!inserts[1].caretToEnd);
        QCOMPARE(inserts[2].hint, QStringLiteral("红球一"));
        QCOMPARE(inserts[9].hint, QStringLiteral("红球一的遗漏值"));
        QCOMPARE(inserts[15].caption, QStringLiteral("★"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ExpressionList)
#include "tst_ExpressionList.moc"
