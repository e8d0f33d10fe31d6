// Every number read from a file, whichever reader reads it: blanks of either width around it (a blank, a tab, the
// full-width blank U+3000 an input method types) are no part of it, so that "　5" is 5 in the box it fills and to
// the run that reads the box. One table of blank × reader, each reader as the user reaches it.
#include "betting/filter/conditionFile.h"
#include "betting/filter/filterTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/filterCHK.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"
#include "platform/Gbk.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/ui/ComAreaFilter.h"
#include "stats/ui/DetailInteger.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace fileNumberBlanks {

// The readers of a number in a file.
enum class NumberReader {
    Conditions,      // 载入过滤条件, then 过滤
    Verification,    // 过滤条件验证
    BatchConditions, // the batch window's 载入
    MainSettings,    // YarvSet.ini at start: 冷热分析's boxes
    DetailSettings,  // YarvSet.ini as 详细分析 opens: its page size, its transform (an integer)
};

// Each reader's name labels its rows; the data function crosses these five readers with the six
// blank kinds, giving 30 rows.
const std::pair<NumberReader, const char*> NumberReaders[] = {
    {NumberReader::Conditions, "载入过滤条件"},         {NumberReader::Verification, "过滤条件验证"},
    {NumberReader::BatchConditions, "批量过滤载入"},    {NumberReader::MainSettings, "设置（冷热分析）"},
    {NumberReader::DetailSettings, "设置（详细分析）"},
};

// What stands before and after each number.
struct Blanks
{
    // The second half of each row's label, after the reader's name.
    const char* name;
    QString before;
    QString after;
};

// The first kind, "none", is the baseline with bare numbers. The others differ in what is added:
// "U+3000 around" puts two full-width blanks before a number and one after. "every width" mixes a
// tab, U+3000 and a plain blank, in reverse order on each side.
const Blanks BlankKinds[] = {
    {"none", QString(), QString()},
    {"U+3000 before", QStringLiteral("\u3000"), QString()},
    {"U+3000 after", QString(), QStringLiteral("\u3000")},
    {"U+3000 around", QStringLiteral("\u3000\u3000"), QStringLiteral("\u3000")},
    {"blank and tab", QStringLiteral(" \t"), QStringLiteral("\t ")},
    {"every width", QStringLiteral("\t\u3000 "), QStringLiteral(" \u3000\t")},
};

// The file's text, « standing for what comes before every number and » for what comes after it.
QString fileText(NumberReader reader)
{
    switch (reader) {
    case NumberReader::Conditions:
    case NumberReader::Verification:
        // The condition loader and the verification window read the same text, so both must find
        // 5, 9, 0 and 6 in it.
        return QStringLiteral("[AC值]\r\n启用=Yes\r\n最小=«5»\r\n最大=«9»\r\n"
                              "[允许错误]\r\n启用=Yes\r\n最少=«0»\r\n最多=«6»\r\n");
    case NumberReader::BatchConditions:
        // Only the two 容错 counts carry markers; 号码 and 个数 stay bare, so just those two numbers
        // test the blanks.
        return QStringLiteral("[F1]\r\n号码=01 02 03\r\n个数=1\r\n[容错]\r\n启用=Yes\r\n个数一=«1»\r\n个数二=«2»\r\n");
    case NumberReader::MainSettings:
        // [HC] H1 and H2 and [FT] V are the values the test expects in ED_analysis_hot1,
        // ED_analysis_hot2 and ed_analysis_frq.
        return QStringLiteral("[HC]\r\nH1=«7»\r\nH2=«3»\r\n[FT]\r\nV=«20»\r\n");
    case NumberReader::DetailSettings:
        // SelfLineQS should show as the page size 40 in CB_QS1, and SelfAIdx as item 2 of RG_1.
        return QStringLiteral("[Next]\r\nSelfLineQS=«40»\r\nSelfAIdx=«2»\r\n");
    }
    // Reached only for a value outside the enumerators; it yields a file with no numbers.
    return QString();
}

// Returns the first top-level widget of type T, or null if there is none. This relies on only one
// such window being open at a time, which cleanup keeps by deleting each window a row recorded.
template <typename T> T* openedWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(w))
            return found;
    }
    return nullptr;
}

} // namespace fileNumberBlanks

// Lets QTest::addColumn and QFETCH carry the enum as a column type.
Q_DECLARE_METATYPE(fileNumberBlanks::NumberReader)

class tst_fileNumberBlanks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void blanksAroundANumberAreNoPartOfIt_data();
    void blanksAroundANumberAreNoPartOfIt();

private:
    template <typename T> T* in(const QObject* w, const char* name) { return control<T>(w, QString::fromLatin1(name)); }
    QString writeFile(const QString& name, const QString& text)
    {
        // The text goes to disk as GBK. Callers use the returned string as the file's path and
        // hand it to a dialog or an edit.
        return writeFileBytes(m_files.filePath(name), Gbk::encode(text));
    }

    // Holds the per-row files. A reused name is overwritten by the next row that writes it.
    QTemporaryDir m_files;
    // Built once for all rows. The DetailSettings rows rewrite its YarvSet.ini in place.
    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // One main window serves every row except MainSettings, which needs a fresh start.
    std::unique_ptr<TMainFrm> m_frm;
    // A QPointer turns null if its window is deleted elsewhere, and deleting null does nothing.
    QList<QPointer<QWidget>> m_opened;
};

void tst_fileNumberBlanks::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    // The filter page's content is built before any row looks up its buttons and edits.
    page<BetFilterPage>(m_frm.get())->buildAllContent();
}

void tst_fileNumberBlanks::init()
{
    m_dialogs.clear();
    // A fresh list of 40 bets each row gives 过滤 something to filter, whatever an earlier row left.
    page<BetFilterPage>(m_frm.get())->setBetList(makeBets(40));
}

void tst_fileNumberBlanks::cleanup()
{
    for (const QPointer<QWidget>& window : std::as_const(m_opened))
        delete window.data();
    m_opened.clear();
    // Runs deferred deletions queued during the row, so deleteLater'd widgets are gone before the
    // next row opens windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_fileNumberBlanks::blanksAroundANumberAreNoPartOfIt_data()
{
    using namespace fileNumberBlanks;
    QTest::addColumn<NumberReader>("reader");
    QTest::addColumn<QString>("text");
    for (const auto& [reader, readerName] : NumberReaders) {
        for (const Blanks& blanks : BlankKinds)
            QTest::addRow("%s, %s", readerName, blanks.name)
                << reader << fileText(reader).replace(u'«', blanks.before).replace(u'»', blanks.after);
    }
}

// The number fills its box as if typed, nothing is named as unusable, and what reads the box takes it.
void tst_fileNumberBlanks::blanksAroundANumberAreNoPartOfIt()
{
    using namespace fileNumberBlanks;
    QFETCH(NumberReader, reader);
    QFETCH(QString, text);
    switch (reader) {
    case NumberReader::Conditions: {
        // The open-file answer must be queued before the click that asks for it.
        m_dialogs.enqueueOpenFileName(writeFile(QStringLiteral("conditions.txt"), text));
        in<QAbstractButton>(m_frm.get(), "Btn_LoadFilter")->click();
        // No message at all means no value was named unusable.
        QCOMPARE(m_dialogs.messageTexts(), QStringList());
        QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
        QCOMPARE(in<QLineEdit>(m_frm.get(), "ED_MinAC")->text(), QStringLiteral("5"));
        QCOMPARE(in<QLineEdit>(m_frm.get(), "ED_MaxAC")->text(), QStringLiteral("9"));
        QCOMPARE(in<QLineEdit>(m_frm.get(), "ed_filter_Canerror")->text(), QStringLiteral("0"));
        QCOMPARE(in<QLineEdit>(m_frm.get(), "ed_filter_Canerror2")->text(), QStringLiteral("6"));
        // 过滤 reads the boxes again, so a blank kept in a box would show up here rather than in the
        // load.
        in<QAbstractButton>(m_frm.get(), "Btn_Filter")->click();
        QCOMPARE(m_dialogs.messageTexts(), QStringList());
        QVERIFY2(m_frm->statusText().startsWith(QStringLiteral("过滤完成")), qPrintable(m_frm->statusText()));
        break;
    }
    case NumberReader::Verification: {
        in<QAbstractButton>(m_frm.get(), "Btn_filterChk")->click();
        // The verification window is a top-level window, not a child, so it is found among the
        // application's windows.
        auto* window = openedWindow<TFilterchkFrm>();
        QVERIFY(window);
        m_opened << window;
        // This window takes its path from its edit, not from an open-file dialog.
        in<QLineEdit>(window, "Edit1")->setText(writeFile(QStringLiteral("verified.txt"), text));
        in<QAbstractButton>(window, "BitBtn2")->click();
        QCOMPARE(m_dialogs.messageTexts(), QStringList());
        const ExtStringGrid* grid = in<ExtStringGrid>(window, "ExtStringGrid1");
        // Row 1 is the AC condition; columns 2 and 3 hold the minimum and maximum read from the
        // file.
        QCOMPARE(grid->cells(1, 1), QStringLiteral("AC值"));
        QCOMPARE(grid->cells(2, 1), QStringLiteral("5"));
        QCOMPARE(grid->cells(3, 1), QStringLiteral("9"));
        QVERIFY(!grid->cells(6, 1).isEmpty());
        QVERIFY2(in<QLabel>(window, "LB_Result")->text().startsWith(QStringLiteral("总过滤条件数：1")),
                 qPrintable(in<QLabel>(window, "LB_Result")->text()));
        break;
    }
    case NumberReader::BatchConditions: {
        in<QAction>(m_frm.get(), "PopM_ComArea")->trigger();
        // Unlike the verification window, the batch window is a child of the main window.
        auto* window = m_frm->findChild<TComAreaFilterFrm*>();
        QVERIFY(window);
        m_opened << window;
        m_dialogs.enqueueOpenFileName(writeFile(QStringLiteral("batch.txt"), text));
        in<QAbstractButton>(window, "Btn_load")->click();
        // The success notice is the only message expected; a complaint about a number would come
        // before or instead of it.
        QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("条件成功载入!")});
        QCOMPARE(in<QLineEdit>(window, "ed_minCanError")->text(), QStringLiteral("1"));
        QCOMPARE(in<QLineEdit>(window, "ED_MaxCanerror")->text(), QStringLiteral("2"));
        break;
    }
    case NumberReader::MainSettings: {
        // YarvSet.ini is read only at start, so this row needs its own directory and main window.
        // A separate dialog fake keeps its messages apart from m_dialogs.
        TempAppDir dir(fewDraws());
        QVERIFY(dir.isValid());
        QVERIFY(!writeFileBytes(dir.filePath(QStringLiteral("YarvSet.ini")), Gbk::encode(text)).isEmpty());
        FakeDialogService dialogs;
        // Destroyed when the case ends, leaving the shared window untouched.
        const std::unique_ptr<TMainFrm> frm = openMainWindow(dir, dialogs, m_launcher);
        QVERIFY(frm);
        QCOMPARE(dialogs.messageTexts(), QStringList());
        QCOMPARE(in<QLineEdit>(frm.get(), "ED_analysis_hot1")->text(), QStringLiteral("7"));
        QCOMPARE(in<QLineEdit>(frm.get(), "ED_analysis_hot2")->text(), QStringLiteral("3"));
        QCOMPARE(in<QLineEdit>(frm.get(), "ed_analysis_frq")->text(), QStringLiteral("20"));
        break;
    }
    case NumberReader::DetailSettings: {
        // The detail window reads YarvSet.ini as it opens, so the file goes into the directory it
        // is opened on.
        QVERIFY(!writeFileBytes(m_dir->filePath(QStringLiteral("YarvSet.ini")), Gbk::encode(text)).isEmpty());
        DetailIntegerSource source;
        // Fifty periods, 2020001 to 2020050, with values cycling 0 to 6, give the window a series
        // to page through.
        for (int i = 0; i < 50; ++i) {
            source.series.Periods.push_back(2020001 + i);
            source.series.Values.push_back(i % 7);
        }
        source.startText = QStringLiteral("3");
        TDetailIntegerFrm* window =
            TDetailIntegerFrm::Open(nullptr, m_dialogs, m_dir->path(), m_frm->state().historySnapshot(), source);
        QVERIFY(window);
        m_opened << window;
        QCOMPARE(m_dialogs.messageTexts(), QStringList());
        QCOMPARE(in<QComboBox>(window, "CB_QS1")->currentText(), QStringLiteral("40"));
        // SelfAIdx=2 must select the third radio item, index 2.
        QCOMPARE(in<RadioGroup>(window, "RG_1")->itemIndex(), 2);
        break;
    }
    }
}

TAVRIN_TEST_MAIN(tst_fileNumberBlanks)
#include "tst_fileNumberBlanks.moc"
