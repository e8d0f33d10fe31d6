// Every writer of a file the program reads back checks what it would write against the bounds its reader keeps:
// over a file that the write would take past them, it writes nothing, names the file, the line and what to shorten,
// and says it once.
#include "analysis/groups/numberAnalysis.h"
#include "betting/filter/batchFilterFile.h"
#include "core/DrawStore.h"
#include "core/onlineUpdate.h"
#include "core/schemeLoading.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "core/writeProblem.h"
#include "platform/TextWriting.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeFiles.h"
#include "stats/detail/detailSettings.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/MainWindow.h"

#include <QDir>
#include <QtTest>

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
};

std::vector<DrawRecord> twoDraws()
{
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}};
}

} // namespace

class tst_writersWithinBounds : public QObject
{
    Q_OBJECT

private slots:
    void writerStaysWithinTheReadBounds_data();
    void writerStaysWithinTheReadBounds();

private:
    // Runs the writer over the program folder and gives what the user is told (for a writer that shows nothing
    // itself, what its caller shows).
    QStringList runWriter(Writer writer, const TempAppDir& dir);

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

QStringList tst_writersWithinBounds::runWriter(Writer writer, const TempAppDir& dir)
{
    const QString appDir = dir.path();
    QString problem;
    switch (writer) {
    case Writer::SettingsAtClose: {
        auto frm = openMainWindow(dir, m_dialogs, m_launcher);
        if (!frm || !m_dialogs.messages().isEmpty())
            return QStringList{QStringLiteral("start: ")} + m_dialogs.messageTexts();
        showQuietly(*frm);
        frm->close();
        // The exit question comes first.
        QStringList told = m_dialogs.messageTexts();
        told.removeAll(MainTexts::ExitQuestion);
        return told;
    }
    case Writer::VersionAtStart: {
        auto frm = openMainWindow(dir, m_dialogs, m_launcher);
        return m_dialogs.messageTexts();
    }
    case Writer::DrawUpdateDate: {
        DrawStore store;
        OnlineDrawUpdate update(store, m_dialogs, appDir + QStringLiteral("YarvSet.ini"));
        if (update.clearDate())
            return {};
        return m_dialogs.messageTexts();
    }
    case Writer::IntegerSeriesSettings:
        if (!SaveDetailIntegerSettings(appDir + QStringLiteral("YarvSet.ini"), DetailIntegerSettings{}, &problem))
            return {problem};
        return {};
    case Writer::AnalysisSchemeChoice:
        problem = WriteSchemeChoice(appDir, *FindSchemeChoice(QStringLiteral("CB_Analysis_ComArea")), 0);
        break;
    case Writer::AreaSchemes: {
        AreaSchemeList schemes{ComAreaFilter()};
        ComAreaFilter scheme;
        scheme.Name = QStringLiteral("前三");
        scheme.aCount = 1;
        scheme.aName[0] = QStringLiteral("z");
        scheme.aNo[0] = QStringLiteral("1 2 3");
        schemes.push_back(scheme);
        problem = SchemeFiles::useAreaScheme(appDir, schemes, 1);
        break;
    }
    case Writer::MatrixSchemes: {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        scheme.Name = QStringLiteral("常规矩阵");
        problem = SchemeFiles::useMatrixScheme(appDir, {HLTFilter(), scheme}, 1);
        break;
    }
    case Writer::Expressions:
        if (!SchemeLoading::WriteExpressionFile(appDir + SchemeLoading::ExpressionFile, {QStringLiteral("和")},
                                                {QStringLiteral("①+②")}, 1, &problem))
            return {problem};
        return {};
    case Writer::BatchConditions: {
        BatchFilterFileData data;
        data.conditions.push_back({QString(TextBounds::MaxLineBytes, u'1'), QStringLiteral("1")});
        if (!writeBatchFilterFile(appDir + QStringLiteral("temp/batch.txt"), data, &problem))
            return {problem};
        return {};
    }
    }
    return problem.isEmpty() ? QStringList() : QStringList{problem};
}

TAVRIN_TEST_MAIN(tst_writersWithinBounds)
#include "tst_writersWithinBounds.moc"
