// Every command that reads a text file a user may edit reads it as an editor saved it: GBK or UTF-8, with a byte
// order mark or without; bytes that are neither are refused by name where they would stand as broken characters.
// Each encoding through each command, as the user reaches it.
#include "analysis/groups/importedColumn.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/filterVerification.h"
#include "betting/list/Bet.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/filterCHK.h"
#include "core/ui/InOut.h"
#include "core/ui/main.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/LongLineEdit.h"
#include "schemes/ui/ComAreaFilter.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

enum class FileEncoding { Gbk, GbkWithMark, Utf8, Utf8WithMark, Neither };

const std::pair<FileEncoding, const char*> FileEncodings[] = {
    {FileEncoding::Gbk, "GBK"},          {FileEncoding::GbkWithMark, "GBK with a mark"},
    {FileEncoding::Utf8, "UTF-8"},       {FileEncoding::Utf8WithMark, "UTF-8 with a mark"},
    {FileEncoding::Neither, "neither"},
};

// The readers of a text file the user chose, each as its window reaches it.
enum class EditedFileReader {
    Conditions,      // 载入过滤条件
    Verification,    // 过滤条件验证
    BatchConditions, // the batch window's 载入
    Selection,       // 载入选号结果
    BetList,         // the list's 载入: its numbers are read from the bytes, every other byte separates them
    DrawImport,      // 开奖号码导入's 选择文件
    ImportedColumn,  // 任意导入数据 of the analysis grid
};

const std::pair<EditedFileReader, const char*> EditedFileReaders[] = {
    {EditedFileReader::Conditions, "载入过滤条件"},    {EditedFileReader::Verification, "过滤条件验证"},
    {EditedFileReader::BatchConditions, "批量过滤载入"}, {EditedFileReader::Selection, "载入选号结果"},
    {EditedFileReader::BetList, "载入投注列表"},       {EditedFileReader::DrawImport, "开奖号码导入"},
    {EditedFileReader::ImportedColumn, "任意导入数据"},
};

const QString Note = QStringLiteral("注：手工修改");

// The file's text; %1 stands where a note of the user's stands, where the reader takes it as the user wrote it.
QString fileText(EditedFileReader reader)
{
    switch (reader) {
    case EditedFileReader::Conditions:
    case EditedFileReader::Verification:
        return QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=80\r\n最大=120\r\n备注=%1\r\n");
    case EditedFileReader::BatchConditions:
        return QStringLiteral("[F1]\r\n号码=01 02 03\r\n个数=1\r\n备注=%1\r\n[容错]\r\n启用=No\r\n");
    case EditedFileReader::Selection:
        return QStringLiteral("=红球=\r\n03\r\n09\r\n14\r\n=蓝球=\r\n09\r\n");
    case EditedFileReader::BetList:
        return QStringLiteral("01 02 03 04 05 06 07 %1\r\n03，09，14，20，27，33＋09\r\n");
    case EditedFileReader::DrawImport:
        return QStringLiteral("2020004 01 02 03 04 05 06 07 %1\r\n");
    case EditedFileReader::ImportedColumn:
        return QStringLiteral("7\r\n%1\r\n9\r\n");
    }
    return QString();
}

// The file's bytes in the encoding. Bytes that are neither stand in the note's place (or on a line of their own
// after the text): a GBK first byte before a blank, which UTF-8 has no place for either.
QByteArray fileBytesIn(EditedFileReader reader, FileEncoding encoding)
{
    const QString text = fileText(reader);
    const QString noted = text.contains(QLatin1String("%1")) ? text.arg(Note) : text;
    const QByteArray mark("\xEF\xBB\xBF");
    switch (encoding) {
    case FileEncoding::Gbk:
        return Gbk::encode(noted);
    case FileEncoding::GbkWithMark:
        return mark + Gbk::encode(noted);
    case FileEncoding::Utf8:
        return noted.toUtf8();
    case FileEncoding::Utf8WithMark:
        return mark + noted.toUtf8();
    case FileEncoding::Neither: {
        const qsizetype at = text.indexOf(QLatin1String("%1"));
        if (at < 0)
            return Gbk::encode(text) + "\x81 \r\n";
        return Gbk::encode(text.left(at)) + "\x81 " + Gbk::encode(text.mid(at + 2));
    }
    }
    return QByteArray();
}

template <typename T> T* openTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(w))
            return found;
    }
    return nullptr;
}

} // namespace

class tst_fileEncodings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readAsWrittenOrRefused_data();
    void readAsWrittenOrRefused();

    void conditionFileSavedByAnEditorComesBackAsGbk_data();
    void conditionFileSavedByAnEditorComesBackAsGbk();

    void conditionFileWithNothingToReadIsRefused_data();
    void conditionFileWithNothingToReadIsRefused();

    void startFilesReadAsWritten_data();
    void startFilesReadAsWritten();

    void minimalUtf8FileLoads();

private:
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm); }
    template <typename T> T* in(const QObject* w, const char* name) { return control<T>(w, QString::fromLatin1(name)); }
    QString writeFile(const QString& name, const QByteArray& bytes) { return writeFileBytes(m_files.filePath(name), bytes); }
    QWidget* windowOf(EditedFileReader reader);
    void read(EditedFileReader reader, QWidget* window, const QString& path);
    // Puts the reader's window in a state other than the file's, so that a read shows.
    void setApart(EditedFileReader reader, QWidget* window);
    int importedColumn() { return in<ExtStringGrid>(m_frm.get(), "ESG_Detail")->findColumnGroup(ImportedColumnTitle); }

    QTemporaryDir m_files;
    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    QList<QPointer<QWidget>> m_opened;
};

void tst_fileEncodings::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_dir = std::make_unique<TempAppDir>(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1},
                                                                 {2020002, 7, 8, 9, 10, 11, 12, 2},
                                                                 {2020003, 2, 9, 14, 20, 27, 33, 9}});
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    in<QCheckBox>(m_frm.get(), "CK_Analysis_Custom")->setChecked(true);
    // The batch window opens over a list.
    m_dialogs.enqueueOpenFileName(writeFile(QStringLiteral("list.txt"), QByteArray("01 02 03 04 05 06 07\r\n")));
    in<QAction>(m_frm.get(), "PopM_ListOpen")->trigger();
    QCOMPARE(betPage()->betList().count(), 1);
}

void tst_fileEncodings::init()
{
    m_dialogs.clear();
}

void tst_fileEncodings::cleanup()
{
    for (const QPointer<QWidget>& window : std::as_const(m_opened))
        delete window.data();
    m_opened.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* tst_fileEncodings::windowOf(EditedFileReader reader)
{
    QWidget* window = nullptr;
    switch (reader) {
    case EditedFileReader::Conditions:
    case EditedFileReader::Selection:
    case EditedFileReader::BetList:
        return betPage();
    case EditedFileReader::ImportedColumn:
        return page<NumberAnalysisPage>(m_frm);
    case EditedFileReader::Verification:
        in<QAbstractButton>(m_frm.get(), "Btn_filterChk")->click();
        window = openTopLevel<TFilterchkFrm>();
        break;
    case EditedFileReader::BatchConditions:
        in<QAction>(m_frm.get(), "PopM_ComArea")->trigger();
        window = m_frm->findChild<TComAreaFilterFrm*>();
        break;
    case EditedFileReader::DrawImport:
        QTest::mouseClick(m_frm->findChild<QToolButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        window = m_frm->findChild<TInOutFrm*>(QString(), Qt::FindDirectChildrenOnly);
        break;
    }
    m_opened << window;
    return window;
}

void tst_fileEncodings::read(EditedFileReader reader, QWidget* window, const QString& path)
{
    m_dialogs.enqueueOpenFileName(path);
    switch (reader) {
    case EditedFileReader::Conditions:
        in<QAbstractButton>(window, "Btn_LoadFilter")->click();
        return;
    case EditedFileReader::Verification:
        in<QAbstractButton>(window, "BitBtn1")->click();
        in<QAbstractButton>(window, "BitBtn2")->click();
        return;
    case EditedFileReader::BatchConditions:
        in<QAbstractButton>(window, "Btn_load")->click();
        return;
    case EditedFileReader::Selection:
        in<QAbstractButton>(window, "Btn_LoadSelectedBall")->click();
        return;
    case EditedFileReader::BetList:
        in<QAction>(m_frm.get(), "PopM_ListOpen")->trigger();
        return;
    case EditedFileReader::DrawImport:
        in<QAbstractButton>(window, "Btn_SelectFile")->click();
        return;
    case EditedFileReader::ImportedColumn:
        in<QAbstractButton>(window, "SB_Analysis_Custom")->click();
        return;
    }
}

void tst_fileEncodings::setApart(EditedFileReader reader, QWidget* window)
{
    const auto readGbk = [&](const QString& name, const QString& text) {
        read(reader, window, writeFile(name, Gbk::encode(text)));
        m_dialogs.clear();
    };
    switch (reader) {
    case EditedFileReader::Conditions:
        in<QCheckBox>(m_frm.get(), "ck_Sum")->setChecked(false);
        in<QLineEdit>(m_frm.get(), "ED_minSum")->setText(QStringLiteral("70"));
        break;
    case EditedFileReader::Selection:
        readGbk(QStringLiteral("apart.txt"), QStringLiteral("=红球=\r\n01\r\n=蓝球=\r\n01\r\n"));
        break;
    case EditedFileReader::BetList:
        readGbk(QStringLiteral("apart.txt"), QStringLiteral("01 02 03 04 05 06 01\r\n"));
        break;
    case EditedFileReader::ImportedColumn:
        readGbk(QStringLiteral("apart.txt"), QStringLiteral("1\r\n2\r\n3\r\n"));
        break;
    case EditedFileReader::Verification:
    case EditedFileReader::BatchConditions:
    case EditedFileReader::DrawImport:
        break;
    }
}

void tst_fileEncodings::readAsWrittenOrRefused_data()
{
    QTest::addColumn<EditedFileReader>("reader");
    QTest::addColumn<FileEncoding>("encoding");
    for (const auto& [reader, readerName] : EditedFileReaders) {
        for (const auto& [encoding, encodingName] : FileEncodings)
            QTest::addRow("%s, %s", readerName, encodingName) << reader << encoding;
    }
}

// Read in any encoding, the file gives what the user wrote; bytes neither UTF-8 nor GBK are refused by every reader
// that would show them as broken characters, naming the file, and the window keeps what it showed. The bet list reads
// its numbers from the bytes, whatever stands between them.
void tst_fileEncodings::readAsWrittenOrRefused()
{
    QFETCH(EditedFileReader, reader);
    QFETCH(FileEncoding, encoding);
    const QString path = writeFile(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".txt"),
                                   fileBytesIn(reader, encoding));
    QVERIFY(!path.isEmpty());
    QWidget* window = windowOf(reader);
    QVERIFY(window);
    setApart(reader, window);
    m_frm->setStatusText(QStringLiteral("before"));
    read(reader, window, path);

    const bool refused = encoding == FileEncoding::Neither && reader != EditedFileReader::BetList;
    const QString refusal = FileReading::refusalText(path, FileReading::NotText);
    ExtStringGrid* analysis = in<ExtStringGrid>(m_frm.get(), "ESG_Detail");
    switch (reader) {
    case EditedFileReader::Conditions:
        QCOMPARE(in<QCheckBox>(m_frm.get(), "ck_Sum")->isChecked(), !refused);
        QCOMPARE(in<QLineEdit>(m_frm.get(), "ED_minSum")->text(), refused ? QStringLiteral("70") : QStringLiteral("80"));
        QCOMPARE(m_frm->statusText(), refused ? refusal : ConditionTexts::Loaded);
        break;
    case EditedFileReader::Verification: {
        const ExtStringGrid* grid = in<ExtStringGrid>(window, "ExtStringGrid1");
        QCOMPARE(grid->rowCount() > 1 && grid->cells(1, 1) == QStringLiteral("红球和值"), !refused);
        break;
    }
    case EditedFileReader::BatchConditions: {
        const auto* batch = static_cast<TComAreaFilterFrm*>(window);
        std::vector<BatchCondition> read;
        if (!refused)
            read.push_back({QStringLiteral("01 02 03"), QStringLiteral("1")});
        QCOMPARE(batch->conditions(), read);
        break;
    }
    case EditedFileReader::Selection:
        QCOMPARE(in<QPlainTextEdit>(m_frm.get(), "Memo_SelectBlue")->toPlainText(),
                 refused ? QStringLiteral("01") : QStringLiteral("09"));
        break;
    case EditedFileReader::BetList:
        QCOMPARE(betPage()->betList().toText(),
                 BetList(std::vector<Bet>{Bet{{1, 2, 3, 4, 5, 6}, 7, 0}, Bet{{3, 9, 14, 20, 27, 33}, 9, 0}}).toText());
        break;
    case EditedFileReader::DrawImport:
        QCOMPARE(in<QPlainTextEdit>(window, "Memo1")->toPlainText(),
                 refused ? QString() : QStringLiteral("2020004 01 02 03 04 05 06 07 ") + Note);
        break;
    case EditedFileReader::ImportedColumn:
        QCOMPARE(analysis->cells(importedColumn(), 2), refused ? QStringLiteral("2") : Note);
        QCOMPARE(m_frm->statusText(), refused ? refusal : ImportedColumnDoneStatus);
        break;
    }
    // The note is a key no reader wants: its line is named as not read, as the file holds it.
    const QString noteLine = QStringLiteral("备注=") + Note;
    QStringList messages;
    if (refused)
        messages << refusal;
    else if (reader == EditedFileReader::Conditions || reader == EditedFileReader::Verification)
        messages << ConditionTexts::PassedOver + u'\n' +
                        ConditionTexts::PassedLine.arg(5).arg(
                            conditionFileField(QStringLiteral("红球和值"), QStringLiteral("最大")), noteLine);
    else if (reader == EditedFileReader::BatchConditions)
        messages << QStringLiteral("条件成功载入!")
                 << ConditionTexts::PassedOver + u'\n' +
                        ConditionTexts::PassedLine.arg(4).arg(BatchFilterFields::counts(1), noteLine);
    QCOMPARE(m_dialogs.messageTexts(), messages);
}

void tst_fileEncodings::conditionFileSavedByAnEditorComesBackAsGbk_data()
{
    QTest::addColumn<FileEncoding>("encoding");
    for (const auto& [encoding, encodingName] : FileEncodings) {
        if (encoding != FileEncoding::Neither)
            QTest::addRow("%s", encodingName) << encoding;
    }
}

// The minimal file an editor saves holds a section no condition has: the load says so. The program's own file of
// the same conditions, saved by an editor in any encoding, loads into the tabs, verifies and saves as the program
// saved it, in GBK.
void tst_fileEncodings::conditionFileSavedByAnEditorComesBackAsGbk()
{
    QFETCH(FileEncoding, encoding);
    in<QCheckBox>(m_frm.get(), "ck_Sum")->setChecked(true);
    in<QLineEdit>(m_frm.get(), "ED_minSum")->setText(QStringLiteral("80"));
    in<QLineEdit>(m_frm.get(), "ED_MaxSum")->setText(QStringLiteral("120"));
    const QString saved = m_files.filePath(QStringLiteral("saved.txt"));
    const QString again = m_files.filePath(QStringLiteral("again.txt"));
    QFile::remove(saved);
    QFile::remove(again);
    m_dialogs.enqueueSaveFileName(saved);
    in<QAbstractButton>(betPage(), "Btn_SaveFilter")->click();
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    const QByteArray gbk = fileBytes(saved);
    const QString text = Gbk::decode(gbk);
    QVERIFY(text.contains(QStringLiteral("[红球和值]")));

    QByteArray edited = encoding == FileEncoding::Utf8 || encoding == FileEncoding::Utf8WithMark ? text.toUtf8() : gbk;
    if (encoding == FileEncoding::GbkWithMark || encoding == FileEncoding::Utf8WithMark)
        edited.prepend("\xEF\xBB\xBF");
    const QString path = writeFile(QStringLiteral("edited.txt"), edited);
    in<QCheckBox>(m_frm.get(), "ck_Sum")->setChecked(false);
    in<QLineEdit>(m_frm.get(), "ED_minSum")->setText(QStringLiteral("70"));
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(path);
    in<QAbstractButton>(betPage(), "Btn_LoadFilter")->click();
    QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
    QVERIFY(in<QCheckBox>(m_frm.get(), "ck_Sum")->isChecked());
    QCOMPARE(in<QLineEdit>(m_frm.get(), "ED_minSum")->text(), QStringLiteral("80"));

    QWidget* verification = windowOf(EditedFileReader::Verification);
    QVERIFY(verification);
    read(EditedFileReader::Verification, verification, path);
    QCOMPARE(in<ExtStringGrid>(verification, "ExtStringGrid1")->cells(1, 1), QStringLiteral("红球和值"));

    m_dialogs.enqueueSaveFileName(again);
    in<QAbstractButton>(betPage(), "Btn_SaveFilter")->click();
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    QCOMPARE(fileBytes(again), gbk);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{ConditionTexts::Saved});
}

void tst_fileEncodings::conditionFileWithNothingToReadIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("an editor's UTF-8 file of no condition") << QStringLiteral("[号码组合九]\r\n启用=Yes\r\n").toUtf8();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a bet list") << QByteArray("01-02-03-04-05-06+07\r\n");
}

// A file with no condition of the tabs (a bet list, an empty file) loads nothing: the load refuses it by name, and
// every condition stays as it was.
void tst_fileEncodings::conditionFileWithNothingToReadIsRefused()
{
    QFETCH(QByteArray, bytes);
    in<QCheckBox>(m_frm.get(), "ck_Sum")->setChecked(true);
    const QString path = writeFile(QStringLiteral("nothing.txt"), bytes);
    m_dialogs.enqueueOpenFileName(path);
    in<QAbstractButton>(betPage(), "Btn_LoadFilter")->click();
    const QString refusal = ConditionTexts::NothingRead + QDir::toNativeSeparators(path);
    QCOMPARE(m_frm->statusText(), refusal);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{refusal});
    QVERIFY(in<QCheckBox>(m_frm.get(), "ck_Sum")->isChecked());
}

void tst_fileEncodings::startFilesReadAsWritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FileEncoding>("encoding");
    for (const char* file : {"YarvSet.ini", "UserSet/Areas.txt", "UserSet/Matrix.txt", "UserSet/Expression.txt"}) {
        for (const auto& [encoding, encodingName] : FileEncodings) {
            if (encoding != FileEncoding::Neither)
                QTest::addRow("%s, %s", file, encodingName) << QString::fromLatin1(file) << encoding;
        }
    }
}

// The files read at start that a user may edit read as an editor saved them, the first section behind a byte order
// mark included; the settings are saved at close in GBK without the mark, every other line as it was.
void tst_fileEncodings::startFilesReadAsWritten()
{
    QFETCH(QString, file);
    QFETCH(FileEncoding, encoding);
    QString text;
    if (file == u"YarvSet.ini")
        text = QStringLiteral("[FT]\r\nV=20\r\n[备注]\r\n说明=%1\r\n");
    else if (file == u"UserSet/Areas.txt")
        text = QStringLiteral("[Area1]\r\nName=甲方案\r\naCount=1\r\naName1=%1\r\naNo1=1 2 3\r\n[Used]\r\nidx=0\r\n");
    else if (file == u"UserSet/Matrix.txt")
        text = QStringLiteral("[matrix1]\r\nName=乙方案\r\nColCount=1\r\nRowCount=1\r\n备注=%1\r\n[Used]\r\nidx=0\r\n");
    else
        text = QStringLiteral("[Expression]\r\nExp1=1\r\nName1=表达式甲\r\n备注=%1\r\n");
    QByteArray bytes = encoding == FileEncoding::Utf8 || encoding == FileEncoding::Utf8WithMark
                           ? text.arg(Note).toUtf8()
                           : Gbk::encode(text.arg(Note));
    if (encoding == FileEncoding::GbkWithMark || encoding == FileEncoding::Utf8WithMark)
        bytes.prepend("\xEF\xBB\xBF");
    TempAppDir dir(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}});
    QVERIFY(dir.isValid());
    QVERIFY(!writeFileBytes(dir.filePath(file), bytes).isEmpty());
    FakeDialogService dialogs;
    std::unique_ptr<TMainFrm> frm = openMainWindow(dir, dialogs, m_launcher);
    QVERIFY(frm);
    QCOMPARE(dialogs.messageTexts(), QStringList());
    const auto items = [&](const char* name) {
        QStringList shown;
        const QComboBox* box = control<QComboBox>(frm.get(), QString::fromLatin1(name));
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        return shown;
    };
    if (file == u"YarvSet.ini") {
        QCOMPARE(control<QLineEdit>(frm.get(), QStringLiteral("ed_analysis_frq"))->text(), QStringLiteral("20"));
        QVERIFY(frm->close());
        const QByteArray saved = fileBytes(dir.filePath(file));
        QVERIFY(saved.startsWith("[FT]\r\nV=20\r\n"));
        QVERIFY(saved.contains(Gbk::encode(QStringLiteral("[备注]\r\n说明=") + Note + QStringLiteral("\r\n"))));
    } else if (file == u"UserSet/Areas.txt") {
        QVERIFY(items("CB_redfb_Selfarea").contains(QStringLiteral("甲方案")));
        QCOMPARE(frm->state().schemes().AreaSchemes[1].aName[0], Note);
    } else if (file == u"UserSet/Matrix.txt") {
        QCOMPARE(frm->state().schemes().MatrixSchemes.at(1).Name, QStringLiteral("乙方案"));
    } else {
        QVERIFY(items("CB_Filter_Expression").contains(QStringLiteral("表达式甲")));
    }
}

// The smallest file an editor saves in UTF-8: 号码组合一 with its list, loaded as the user wrote it.
void tst_fileEncodings::minimalUtf8FileLoads()
{
    const QString path = QStringLiteral(TAVRIN_TEST_DATA "/encodings/utf8_file.txt");
    m_dialogs.enqueueOpenFileName(path);
    in<QAbstractButton>(betPage(), "Btn_LoadFilter")->click();
    QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
    const auto textOf = [&](const char* name) {
        if (const auto* list = m_frm->findChild<LongLineEdit*>(QString::fromLatin1(name)))
            return list->text();
        return in<QLineEdit>(m_frm.get(), name)->text();
    };
    QCOMPARE(textOf("ED_Cfilter2"), QStringLiteral("1 2 4 5 6 8 9 10 11 12"));
    QCOMPARE(textOf("ED_Filter_ComNos1"), QStringLiteral("0 1"));
}

TAVRIN_TEST_MAIN(tst_fileEncodings)
#include "tst_fileEncodings.moc"
