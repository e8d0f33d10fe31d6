// 载入条件 of a file whose value for a box is past the limit typing keeps the box within: every box of the filter
// tabs that has one, as a table. The load names the value by the box as its tab shows it and leaves the box as it
// was.
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/filter/conditionValues.h"
#include "betting/filter/filterTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "platform/QuotedValue.h"
#include "platform/TypedText.h"
#include "platform/ui/LongLineEdit.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The text a box of the filter tabs shows.
QString loadedBoxText(QWidget* w)
{
    // The box kinds are tried in turn; a widget of none of them gives the same marker text before
    // and after a load.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* longLine = qobject_cast<LongLineEdit*>(w))
        return longLine->text();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    return QStringLiteral("(no box)");
}

// The section on, with the key's flag on, and the one value.
QString sectionWith(const SectionSpec& section, const KeySpec& key, const QString& value)
{
    // Lines end in CRLF and 启用=Yes switches the section on. For a key with no flag key, section
    // 红球和值 with key 最小 and value 1111 gives "[红球和值]\r\n启用=Yes\r\n最小=1111\r\n".
    QString text = u'[' + section.name + QStringLiteral("]\r\n启用=Yes\r\n");
    if (!key.flagKey.isEmpty())
        text += key.flagKey + QStringLiteral("=Yes\r\n");
    return text + key.key + u'=' + value + QStringLiteral("\r\n");
}

} // namespace

// Each row writes a condition file, queues its name in the fake dialog service and presses
// Btn_LoadFilter, so the open-file dialog answers with that file.
class tst_BetFilterPageLoadedValues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void valuePastItsBoxIsNamedAndNotLoaded_data();
    void valuePastItsBoxIsNamedAndNotLoaded();
    void runReadsTheBoxThatKeptItsValue_data();
    void runReadsTheBoxThatKeptItsValue();

private:
    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_BetFilterPageLoadedValues::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    // Builds every tab's content so control() can find each box of the table by its object name.
    page<BetFilterPage>(m_frm.get())->buildAllContent();
}

void tst_BetFilterPageLoadedValues::valuePastItsBoxIsNamedAndNotLoaded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("named");
    const auto add = [](const SectionSpec& section, const KeySpec& key, const QString& value, const QString& why,
                        const char* kind) {
        QTest::addRow("%s %s: %s", qPrintable(section.name), qPrintable(key.key), kind)
            << sectionWith(section, key, value) << key.control
            << unusableFileValue(section.name, key.key, value, why);
    };
    // Counts the generated rows. Only keys loaded as editor text whose control the table knows are
    // checked, and one key can give up to three rows: too many characters, out of range and too
    // many bytes.
    int rows = 0;
    for (const SectionSpec& section : conditionTable().sections) {
        for (const KeySpec& key : section.keys) {
            const ControlSpec* c = conditionTable().control(key.control);
            if (key.load != LoadKind::EditorText || !c)
                continue;
            const QString field = conditionFieldName(section, key);
            // One character past the box's limit, for example maxLength 3 gives "1111".
            if (c->maxLength > 0) {
                add(section, key, QString(c->maxLength + 1, u'1'),
                    field + ConditionValueTexts::MostCharacters.arg(c->maxLength) + ConditionValueTexts::NotLoaded,
                    "one digit more");
                ++rows;
            }
            if (const std::optional<TypedText::NumberRange> range = conditionNumberRange(*c)) {
                // One step past the range: -1 when the least is 0, otherwise 2147483648, one past
                // the largest 32-bit int.
                const QString past = range->least == 0 ? QStringLiteral("-1") : QStringLiteral("2147483648");
                add(section, key, past, TypedText::numberNotTakenMessage(field, *range, past), "out of range");
                ++rows;
            }
            const std::optional<ConditionTextField> free = conditionTextField(*c);
            // Only a byte limit below the whole-value limit gets a row. maxBytes + 1 ASCII 'x'
            // characters is one byte over in GBK.
            if (free && free->rule.maxBytes < ProfileLookup::MaxWholeValueBytes) {
                const QString past(free->rule.maxBytes + 1, u'x');
                add(section, key, past,
                    field + ConditionValueTexts::MostBytes.arg(free->rule.maxBytes) + ConditionValueTexts::NotLoaded,
                    "one byte more");
                ++rows;
            }
        }
    }
    // Every range's two boxes and the other short boxes, each of their kind.
    QVERIFY(rows > 100);
    // The case seen: seven million digits in 红球和值's first box, named by their beginning.
    const QString digits(7'000'000, u'7');
    // The expected message quotes the value through quotedValue rather than repeating all seven
    // million digits.
    QTest::newRow("红球和值 最小: 7,000,000 digits")
        << QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=%1\r\n最大=120\r\n").arg(digits) << QStringLiteral("ED_minSum")
        << QStringLiteral("[红球和值]最小=%1：“基本过滤”页“红球和值”左框最多3个字符，这个值没有载入")
               .arg(quotedValue(digits));
}

void tst_BetFilterPageLoadedValues::valuePastItsBoxIsNamedAndNotLoaded()
{
    QFETCH(QString, file);
    QFETCH(QString, box);
    QFETCH(QString, named);
    QWidget* w = control<QWidget>(m_frm.get(), box);
    QVERIFY(w);
    // Recorded so the test can show that the refused value leaves the box unchanged.
    const QString before = loadedBoxText(w);
    const QString name = m_dir->filePath(QStringLiteral("past.txt"));
    QFile written(name);
    QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is written GBK-encoded, and write() returning more than 0 shows that something
    // reached the file.
    QVERIFY(written.write(Gbk::encode(file)) > 0);
    written.close();
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(name);
    control<QPushButton>(m_frm.get(), QStringLiteral("Btn_LoadFilter"))->click();
    // The load still ends as loaded: a refused value is named in the single warning, not treated
    // as a failed load.
    QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{loadWarningText({named}, {})});
    QCOMPARE(loadedBoxText(w), before);
}

void tst_BetFilterPageLoadedValues::runReadsTheBoxThatKeptItsValue_data()
{
    QTest::addColumn<QString>("before"); // what 允许错误's first box held before the load
    QTest::newRow("an emptied box") << QString();
    QTest::newRow("a bound") << QStringLiteral("0");
}

// 最少=-1 is not loaded: the load names it, and the box keeps what it had. 过滤 then reads the box as the user sees
// it, and a refusal quotes that, not the file's -1, which the box never held.
void tst_BetFilterPageLoadedValues::runReadsTheBoxThatKeptItsValue()
{
    QFETCH(QString, before);
    // 允许错误's first box, the one whose refused -1 is checked.
    auto* least = control<QLineEdit>(m_frm.get(), QStringLiteral("ed_filter_Canerror"));
    least->setText(before);
    const QString name = m_dir->filePath(QStringLiteral("tolerance.txt"));
    QFile written(name);
    QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 最少=-1 is below the range 0 to 2147483647, while 最多=3 is in range.
    QVERIFY(written.write(Gbk::encode(QStringLiteral("[允许错误]\r\n启用=Yes\r\n最少=-1\r\n最多=3\r\n"))) > 0);
    written.close();
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(name);
    control<QPushButton>(m_frm.get(), QStringLiteral("Btn_LoadFilter"))->click();
    const QString field = QStringLiteral("“自定义一”页“允许错误条件数(不含表达式)”左框");
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{loadWarningText(
                 {unusableFileValue(QStringLiteral("允许错误"), QStringLiteral("最少"), QStringLiteral("-1"),
                                    TypedText::numberNotTakenMessage(field, {0, 2147483647}, u"-1"))},
                 {})});
    // The first box keeps its earlier text, but the second box takes 3, so only the refused value
    // is skipped.
    QCOMPARE(least->text(), before);
    QCOMPARE(control<QLineEdit>(m_frm.get(), QStringLiteral("ed_filter_Canerror2"))->text(), QStringLiteral("3"));

    // Twenty bets give the run a list to act on or to leave whole.
    page<BetFilterPage>(m_frm.get())->setBetList(makeBets(20));
    m_dialogs.clear();
    control<QPushButton>(m_frm.get(), QStringLiteral("Btn_Filter"))->click();
    // With an emptied box the run refuses, quoting the empty text the user sees rather than the
    // file's -1, and all 20 bets stay. With 0 the run goes through to 过滤完成 and shows no message.
    if (before.isEmpty()) {
        QCOMPARE(m_dialogs.messageTexts(), QStringList{FilterTexts::NotAnInteger.arg(field, before)});
        QCOMPARE(page<BetFilterPage>(m_frm.get())->betList().count(), 20);
    } else {
        QCOMPARE(m_dialogs.messageTexts(), QStringList());
        QVERIFY2(m_frm->statusText().startsWith(QStringLiteral("过滤完成")), qPrintable(m_frm->statusText()));
    }
    // Switches the condition off so that it does not stay on in the window the rows share.
    control<QCheckBox>(m_frm.get(), QStringLiteral("ck_Filter_CanError"))->setChecked(false);
}

TAVRIN_TEST_MAIN(tst_BetFilterPageLoadedValues)
#include "tst_BetFilterPageLoadedValues.moc"
