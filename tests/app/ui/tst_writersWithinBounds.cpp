// Every writer of a file the program reads back checks what it would write against the bounds its reader keeps:
// over a file that the write would take past them, it writes nothing, names the file, the line and what to shorten,
// and says it once. And every writer of a file the user keeps leaves the old file byte for byte when the write fails
// at any point (a write, the flush, the commit) or the user made the file read-only, names the file and the cause
// once, and says no success.
#include "analysis/gridExport.h"
#include "analysis/groups/numberAnalysis.h"
#include "betting/betTexts.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/list/betListFile.h"
#include "betting/ui/BetFilterPage.h"
#include "core/DrawStore.h"
#include "core/onlineUpdate.h"
#include "core/schemeLoading.h"
#include "core/ui/InOut.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "core/writeProblem.h"
#include "platform/AtomicFile.h"
#include "platform/TextWriting.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/batch/KilledBetsWriter.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeFiles.h"
#include "stats/detail/detailSettings.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/fileBytes.h"
#include "tests/support/makeBet.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QDir>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

enum class Writer {
    SettingsAtClose,       // the main window's settings, written as it closes
    VersionAtStart,        // the version entry of update.ini, written at the start
    DrawUpdateDate,        // 在线更新's date, emptied on request
    IntegerSeriesSettings, // the integer-series window's settings
    AnalysisSchemeChoice,  // the analysis tab's choice of an interval scheme
    AreaSchemes,           // the interval manager's file
    MatrixSchemes,         // the matrix manager's file
    Expressions,           // the expression manager's file
    BatchConditions,       // the batch window's 保存
    ConditionFile,         // 保存过滤条件
    BetListSave,           // the bet list's 保存
    SelectionFile,         // the picks' 保存
    ListExport,            // the bet list's formatted export
    DeletedBets,           // the bets a list command removed, temp/Deleted.txt
    KilledBets,            // the bets the batch filter removed, temp/Killed.txt
    DrawsExport,           // 导出 of the draws' text
    GridExport,            // an analysis grid's export (Ctrl+S), here 号码概率's
};

using Stage = AtomicFile::Stage;

// Where a write fails: the stage and its error, or (Stage::None) the real path of a file past the process's size
// limit, which fails a short write as it is flushed.
struct FailurePoint
{
    const char* name;
    Stage stage;
    int error;
};
const FailurePoint FailurePoints[] = {{"write", Stage::Write, ENOSPC},
                                      {"flush", Stage::Flush, ENOSPC},
                                      {"commit", Stage::Commit, EACCES},
                                      {"size limit", Stage::None, EFBIG}};

// Each writer of a file the user keeps, with the file from the program folder on.
struct KeptFile
{
    const char* name;
    Writer writer;
    const char* file;
};
const KeptFile KeptFiles[] = {
    {"YarvSet.ini at close", Writer::SettingsAtClose, "YarvSet.ini"},
    {"update.ini at start", Writer::VersionAtStart, "update.ini"},
    {"YarvSet.ini 在线更新", Writer::DrawUpdateDate, "YarvSet.ini"},
    {"YarvSet.ini 整数序列", Writer::IntegerSeriesSettings, "YarvSet.ini"},
    {"Areas.txt 分析页选择", Writer::AnalysisSchemeChoice, "UserSet/Areas.txt"},
    {"Areas.txt", Writer::AreaSchemes, "UserSet/Areas.txt"},
    {"Matrix.txt", Writer::MatrixSchemes, "UserSet/Matrix.txt"},
    {"Expression.txt", Writer::Expressions, "UserSet/Expression.txt"},
    {"batch file", Writer::BatchConditions, "temp/batch.txt"},
    {"condition file", Writer::ConditionFile, "cond.txt"},
    {"bet list", Writer::BetListSave, "list.txt"},
    {"selection file", Writer::SelectionFile, "picks.txt"},
    {"list export", Writer::ListExport, "export.txt"},
    {"Deleted.txt", Writer::DeletedBets, "temp/Deleted.txt"},
    {"Killed.txt", Writer::KilledBets, "temp/Killed.txt"},
    {"draws export", Writer::DrawsExport, "draws.txt"},
    {"grid export", Writer::GridExport, "rate.txt"},
};

std::vector<DrawRecord> twoDraws()
{
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}};
}

// What a kept file holds before the write: longer than anything the writers write here, so that no part of a write
// could pass for it.
const QByteArray KeptBytes = "; kept\r\n" + QByteArray(4000, 'k') + "\r\n";

// The files beside path whose names hold its name: the file itself, and any fresh one a write left.
QStringList namesBeside(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().entryList(QDir::Files | QDir::Hidden).filter(info.fileName());
}

} // namespace

class tst_writersWithinBounds : public QObject
{
    Q_OBJECT

private slots:
    void writerStaysWithinTheReadBounds_data();
    void writerStaysWithinTheReadBounds();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void protectedFileIsLeftAlone_data();
    void protectedFileIsLeftAlone();

private:
    // Runs the writer over the program folder and gives what the user is told (for a writer that shows nothing
    // itself, what its caller shows).
    QStringList runWriter(Writer writer, const TempAppDir& dir);
    // Makes writes fail from the writer's own write on (not while a window it writes from opens) until the result
    // is released.
    std::shared_ptr<void> failWrites() { return m_failWrites ? m_failWrites() : nullptr; }

    std::function<std::shared_ptr<void>()> m_failWrites;

    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_writersWithinBounds::writerStaysWithinTheReadBounds_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("shorten");
    // The file as near its most bytes as a read takes (lines past the most are found alike, only slower to read).
    const QByteArray most = fileNearTheMostBytes();
    const auto nearTheBound = [&](const char* name, Writer writer, const QString& file, const QString& shorten) {
        QTest::newRow(name) << writer << file << most << int(TextDamage::Kind::LargeFile) << qint64(9) << shorten;
    };
    const QString settings = QStringLiteral("YarvSet.ini");
    nearTheBound("YarvSet.ini at close", Writer::SettingsAtClose, settings, Tavrin::ShortenSettingsText);
    nearTheBound("update.ini at start", Writer::VersionAtStart, QStringLiteral("update.ini"),
                 Tavrin::ShortenSettingsText);
    nearTheBound("YarvSet.ini 在线更新", Writer::DrawUpdateDate, settings, Tavrin::ShortenSettingsText);
    nearTheBound("YarvSet.ini 整数序列", Writer::IntegerSeriesSettings, settings, Tavrin::ShortenSettingsText);
    nearTheBound("Areas.txt 分析页选择", Writer::AnalysisSchemeChoice, SchemeLoading::AreasFile,
                 SchemeLoading::ShortenSchemesText);
    nearTheBound("Areas.txt", Writer::AreaSchemes, SchemeLoading::AreasFile, SchemeLoading::ShortenSchemesText);
    nearTheBound("Matrix.txt", Writer::MatrixSchemes, SchemeLoading::MatrixFile, SchemeLoading::ShortenSchemesText);
    nearTheBound("Expression.txt", Writer::Expressions, SchemeLoading::ExpressionFile,
                 SchemeLoading::ShortenSchemesText);
    // The batch file is written whole: its own numbers pass the bound of a line.
    QTest::newRow("batch file") << Writer::BatchConditions << QStringLiteral("temp/batch.txt") << QByteArray("[F1]\r\n")
                                << int(TextDamage::Kind::LongLine) << qint64(2) << BatchFilterShorten;
}

void tst_writersWithinBounds::writerStaysWithinTheReadBounds()
{
    QFETCH(Writer, writer);
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(int, kind);
    QFETCH(qint64, line);
    QFETCH(QString, shorten);
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    writeFileBytes(path, before);
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    const QStringList told = runWriter(writer, dir);
    QCOMPARE(told, QStringList{textWriteRefusal(path, TextDamage{TextDamage::Kind(kind), line, 0}, shorten)});
    QCOMPARE(fileBytes(path), before);
}

void tst_writersWithinBounds::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("error");
    for (const KeptFile& kept : KeptFiles) {
        for (const FailurePoint& point : FailurePoints) {
            QTest::addRow("%s, %s", kept.name, point.name)
                << kept.writer << QString::fromUtf8(kept.file) << int(point.stage) << point.error;
        }
    }
}

void tst_writersWithinBounds::failedWriteKeepsTheOldFile()
{
    QFETCH(Writer, writer);
    QFETCH(QString, file);
    QFETCH(int, stage);
    QFETCH(int, error);
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray before = KeptBytes;
    writeFileBytes(path, before);
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    m_failWrites = [stage, error]() -> std::shared_ptr<void> {
        if (Stage(stage) == Stage::None)
            return std::make_shared<FileSizeLimit>(8);
        return std::make_shared<AtomicFile::InjectedFault>(Stage(stage), error);
    };
    const QStringList told = runWriter(writer, dir);
    m_failWrites = nullptr;
    QCOMPARE(told, QStringList{QStringLiteral("文件无法写入（%1）：").arg(writeFailureCause(error)) + path});
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(namesBeside(path), QStringList{QFileInfo(path).fileName()});
}

void tst_writersWithinBounds::protectedFileIsLeftAlone_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("file");
    for (const KeptFile& kept : KeptFiles)
        QTest::newRow(kept.name) << kept.writer << QString::fromUtf8(kept.file);
}

// A file the user made read-only (0444 in a folder they may write) is refused by name and cause, as the system
// refuses its open for writing, and stays as it was, read-only still.
void tst_writersWithinBounds::protectedFileIsLeftAlone()
{
    TAVRIN_RUN_AS_UNPRIVILEGED_USER();
    QFETCH(Writer, writer);
    QFETCH(QString, file);
    TempAppDir dir(twoDraws());
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray before = KeptBytes;
    writeFileBytes(path, before);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, readOnly));
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    // Nothing else fails: the file's mode is what refuses the write.
    m_failWrites = [] { return std::shared_ptr<void>(); };
    const QStringList told = runWriter(writer, dir);
    m_failWrites = nullptr;
    QCOMPARE(told, QStringList{QStringLiteral("文件无法写入（没有写入权限）：") + path});
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QFile::permissions(path), readOnly);
    QCOMPARE(namesBeside(path), QStringList{QFileInfo(path).fileName()});
}

QStringList tst_writersWithinBounds::runWriter(Writer writer, const TempAppDir& dir)
{
    const QString appDir = dir.path();
    const BetList bets(std::vector<Bet>{makeBet({1, 2, 3, 4, 5, 6}, 7)});
    QString problem;
    QStringList told;
    switch (writer) {
    case Writer::SettingsAtClose: {
        auto frm = openMainWindow(dir, m_dialogs, m_launcher);
        if (!frm || !m_dialogs.messages().isEmpty())
            return QStringList{QStringLiteral("start: ")} + m_dialogs.messageTexts();
        showQuietly(*frm);
        const auto failing = failWrites();
        frm->close();
        // The exit question comes first.
        told = m_dialogs.messageTexts();
        told.removeAll(MainTexts::ExitQuestion);
        return told;
    }
    case Writer::VersionAtStart: {
        const auto failing = failWrites();
        auto frm = openMainWindow(dir, m_dialogs, m_launcher);
        return m_dialogs.messageTexts();
    }
    case Writer::DrawUpdateDate: {
        DrawStore store;
        OnlineDrawUpdate update(store, m_dialogs, appDir + QStringLiteral("YarvSet.ini"));
        const auto failing = failWrites();
        if (update.clearDate())
            return {};
        return m_dialogs.messageTexts();
    }
    case Writer::IntegerSeriesSettings: {
        const QString path = appDir + QStringLiteral("YarvSet.ini");
        const auto failing = failWrites();
        if (!SaveDetailIntegerSettings(path, DetailIntegerSettings{}, &problem))
            return {Tavrin::writeProblemText(path, problem)};
        return {};
    }
    case Writer::AnalysisSchemeChoice: {
        const auto failing = failWrites();
        problem = WriteSchemeChoice(appDir, *FindSchemeChoice(QStringLiteral("CB_Analysis_ComArea")), 0);
        break;
    }
    case Writer::AreaSchemes: {
        AreaSchemeList schemes{ComAreaFilter()};
        ComAreaFilter scheme;
        scheme.Name = QStringLiteral("前三");
        scheme.aCount = 1;
        scheme.aName[0] = QStringLiteral("z");
        scheme.aNo[0] = QStringLiteral("1 2 3");
        schemes.push_back(scheme);
        const auto failing = failWrites();
        problem = SchemeFiles::useAreaScheme(appDir, schemes, 1);
        break;
    }
    case Writer::MatrixSchemes: {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        scheme.Name = QStringLiteral("常规矩阵");
        const auto failing = failWrites();
        problem = SchemeFiles::useMatrixScheme(appDir, {HLTFilter(), scheme}, 1);
        break;
    }
    case Writer::Expressions: {
        const QString path = appDir + SchemeLoading::ExpressionFile;
        const auto failing = failWrites();
        if (!SchemeLoading::WriteExpressionFile(path, {QStringLiteral("和")}, {QStringLiteral("①+②")}, 1, &problem))
            return {Tavrin::writeProblemText(path, problem)};
        return {};
    }
    case Writer::BatchConditions: {
        const QString path = appDir + QStringLiteral("temp/batch.txt");
        // Past the bound of a line while failWrites() fails nothing; else a condition the write could make.
        BatchFilterFileData data;
        data.conditions.push_back({QString(m_failWrites ? 5 : TextBounds::MaxLineBytes, u'1'), QStringLiteral("1")});
        const auto failing = failWrites();
        if (!writeBatchFilterFile(path, data, &problem))
            return {Tavrin::writeProblemText(path, problem)};
        return {};
    }
    case Writer::ConditionFile: {
        m_dialogs.enqueueSaveFileName(appDir + QStringLiteral("cond.txt"));
        const auto failing = failWrites();
        saveFilterCommand(m_dialogs, nullptr, startUpConditionState());
        told = m_dialogs.messageTexts();
        told.removeAll(ConditionTexts::OverwriteQuestion);
        return told;
    }
    case Writer::BetListSave:
    case Writer::SelectionFile:
    case Writer::ListExport: {
        auto frm = openMainWindow(dir, m_dialogs, m_launcher);
        if (!frm || !m_dialogs.messages().isEmpty())
            return QStringList{QStringLiteral("start: ")} + m_dialogs.messageTexts();
        showQuietly(*frm);
        auto* bet = page<BetFilterPage>(frm);
        bet->setBetList(bets);
        const QString path = appDir + (writer == Writer::BetListSave     ? QStringLiteral("list.txt")
                                       : writer == Writer::SelectionFile ? QStringLiteral("picks.txt")
                                                                         : QStringLiteral("export.txt"));
        m_dialogs.enqueueSaveFileName(path);
        const auto failing = failWrites();
        if (writer == Writer::ListExport)
            bet->ExportBetListFormatted(u'-', u'+', 1, false, path);
        else if (writer == Writer::BetListSave)
            control<QAction>(frm, QStringLiteral("PopM_ListSave"))->trigger();
        else
            control<QPushButton>(frm, QStringLiteral("Btn_SaveSelectedBall"))->click();
        told = m_dialogs.messageTexts();
        told.removeAll(BetTexts::OverwriteQuestion);
        told.removeAll(BetTexts::ExportOverwriteQuestion);
        return told;
    }
    case Writer::DeletedBets: {
        const auto failing = failWrites();
        problem = writeDeletedBets(appDir, {makeBet({1, 2, 3, 4, 5, 6}, 7)});
        break;
    }
    case Writer::KilledBets: {
        KilledBetsWriter killed;
        QSignalSpy written(&killed, &KilledBetsWriter::written);
        const auto failing = failWrites();
        killed.start(appDir, bets);
        killed.wait([] { QCoreApplication::processEvents(); });
        if (written.size() != 1)
            return {QStringLiteral("not written")};
        problem = written.first().first().toString();
        break;
    }
    case Writer::DrawsExport: {
        auto frm = openMainWindow(dir, m_dialogs, m_launcher);
        if (!frm || !m_dialogs.messages().isEmpty())
            return QStringList{QStringLiteral("start: ")} + m_dialogs.messageTexts();
        showQuietly(*frm);
        QTest::mouseClick(frm->findChild<QToolButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        auto* window = frm->findChild<TInOutFrm*>(QString(), Qt::FindDirectChildrenOnly);
        if (!window)
            return {QStringLiteral("no export window")};
        m_dialogs.enqueueSaveFileName(appDir + QStringLiteral("draws.txt"));
        const auto failing = failWrites();
        QTest::mouseClick(control<QPushButton>(window, QStringLiteral("Btn_Export")), Qt::LeftButton);
        return m_dialogs.messageTexts();
    }
    case Writer::GridExport: {
        auto frm = openMainWindow(dir, m_dialogs, m_launcher);
        if (!frm || !m_dialogs.messages().isEmpty())
            return QStringList{QStringLiteral("start: ")} + m_dialogs.messageTexts();
        showQuietly(*frm);
        const QString path = appDir + QStringLiteral("rate.txt");
        m_dialogs.enqueueSaveFileName(path, 0);
        // The export asks before it replaces a file, with OK and Cancel.
        m_dialogs.enqueueAnswer(DialogService::Ok);
        const auto failing = failWrites();
        QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);
        told = m_dialogs.messageTexts();
        told.removeAll(ExportOverwriteQuestion(path));
        return told;
    }
    }
    return problem.isEmpty() ? QStringList() : QStringList{problem};
}

TAVRIN_TEST_MAIN(tst_writersWithinBounds)
#include "tst_writersWithinBounds.moc"
