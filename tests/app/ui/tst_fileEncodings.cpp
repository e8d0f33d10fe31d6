// Every command that reads a text file a user may edit reads it as an editor saved it: GBK or UTF-8, with a byte
// order mark or without, or UTF-16 with its mark; bytes that are none of them are refused by name, with the line where
// they stop being text, where they would stand as broken characters. Each encoding through each command, as the user
// reaches it.
#include "analysis/groups/importedColumn.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/filterVerification.h"
#include "betting/list/Bet.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/RedBallCount.h"
#include "betting/ui/filterCHK.h"
#include "core/ui/InOut.h"
#include "core/ui/main.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/LongLineEdit.h"
#include "schemes/ui/ComAreaFilter.h"
#include "schemes/ui/autoAnalysis.h"
#include "tests/support/ArrivalWait.h"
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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

enum class FileEncoding {
    Gbk,
    GbkWithMark,
    Utf8,
    Utf8WithMark,
    Utf16Le,
    Utf16Be,
    Neither,     // GBK with a first byte of a character before a blank, which UTF-8 has no place for either
    StrayByte,   // UTF-8 with one byte of Windows-1252 (an "é") in the note
    BrokenUtf16, // UTF-16 with a lone surrogate in the note
};

const std::pair<FileEncoding, const char*> FileEncodings[] = {
    {FileEncoding::Gbk, "GBK"},
    {FileEncoding::GbkWithMark, "GBK with a mark"},
    {FileEncoding::Utf8, "UTF-8"},
    {FileEncoding::Utf8WithMark, "UTF-8 with a mark"},
    {FileEncoding::Utf16Le, "UTF-16LE"},
    {FileEncoding::Utf16Be, "UTF-16BE"},
    {FileEncoding::Neither, "neither"},
    {FileEncoding::StrayByte, "UTF-8 with a stray byte"},
    {FileEncoding::BrokenUtf16, "broken UTF-16"},
};

bool isUtf16(FileEncoding encoding)
{
    return encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be ||
           encoding == FileEncoding::BrokenUtf16;
}

bool isText(FileEncoding encoding)
{
    return encoding != FileEncoding::Neither && encoding != FileEncoding::StrayByte &&
           encoding != FileEncoding::BrokenUtf16;
}

// The readers of a text file the user chose, each as its window reaches it.
enum class EditedFileReader {
    Conditions,      // 载入过滤条件
    Verification,    // 过滤条件验证
    BatchConditions, // the batch window's 载入
    Selection,       // 载入选号结果
    BetList,         // the list's 载入: its numbers are read from the bytes, every other byte separates them
    DrawImport,      // 开奖号码导入's 选择文件
    ImportedColumn,  // 任意导入数据 of the analysis grid
    RedCount,        // 红球统计 of a file: its numbers are read from the bytes, as the list's are
    Streak,          // the streak analysis's number groups: the same
};

const std::pair<EditedFileReader, const char*> EditedFileReaders[] = {
    {EditedFileReader::Conditions, "载入过滤条件"},    {EditedFileReader::Verification, "过滤条件验证"},
    {EditedFileReader::BatchConditions, "批量过滤载入"}, {EditedFileReader::Selection, "载入选号结果"},
    {EditedFileReader::BetList, "载入投注列表"},       {EditedFileReader::DrawImport, "开奖号码导入"},
    {EditedFileReader::ImportedColumn, "任意导入数据"}, {EditedFileReader::RedCount, "红球统计"},
    {EditedFileReader::Streak, "连出分析"},
};

// The readers that read only numbers from a file's bytes, whatever stands between them.
bool readsDigitsOnly(EditedFileReader reader)
{
    return reader == EditedFileReader::BetList || reader == EditedFileReader::RedCount ||
           reader == EditedFileReader::Streak;
}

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
    case EditedFileReader::RedCount:
    case EditedFileReader::Streak:
        return QStringLiteral("01 02 03 04 05 06 07 %1\r\n03，09，14，20，27，33＋09\r\n");
    case EditedFileReader::DrawImport:
        return QStringLiteral("2020004 01 02 03 04 05 06 07 %1\r\n");
    case EditedFileReader::ImportedColumn:
        return QStringLiteral("7\r\n%1\r\n9\r\n");
    }
    return QString();
}

// The reader's text with a first character on the other side of 0x40 (the byte a UTF-16LE mark's FE stands before),
// in a form the reader reads alike: a comment before a section, a note before numbers, another first value. Empty
// where the form fixes the first character (the selection file's header).
QString flippedFirstCharacter(EditedFileReader reader)
{
    const QString text = fileText(reader);
    switch (reader) {
    case EditedFileReader::Conditions:
    case EditedFileReader::Verification:
    case EditedFileReader::BatchConditions:
        return QStringLiteral(";\r\n") + text;
    case EditedFileReader::BetList:
    case EditedFileReader::RedCount:
    case EditedFileReader::Streak:
    case EditedFileReader::DrawImport:
        return QStringLiteral("注") + text;
    case EditedFileReader::ImportedColumn:
        return QStringLiteral("甲") + text.mid(1);
    case EditedFileReader::Selection:
        break;
    }
    return QString();
}

// The line of the text where the note stands, or the line after its last.
qint64 noteLine(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("%1"));
    return Gbk::splitLines((at < 0 ? text : text.left(at)) + u'x').size();
}

// The text's bytes in the encoding. Bytes that are no text stand in the note's place (or on a line of their own
// after the text): for neither, a GBK first byte before a blank, which UTF-8 has no place for either; for a stray
// byte, the Windows-1252 "é" in an otherwise UTF-8 text; for broken UTF-16, a lone low surrogate.
QByteArray fileBytesIn(const QString& text, FileEncoding encoding)
{
    const QString noted = text.contains(QLatin1String("%1")) ? text.arg(Note) : text;
    const QByteArray mark("\xEF\xBB\xBF");
    const qsizetype at = text.indexOf(QLatin1String("%1"));
    const QString before = at < 0 ? text : text.left(at);
    const QString after = at < 0 ? QStringLiteral("\r\n") : text.mid(at + 2);
    switch (encoding) {
    case FileEncoding::Gbk:
        return Gbk::encode(noted);
    case FileEncoding::GbkWithMark:
        return mark + Gbk::encode(noted);
    case FileEncoding::Utf8:
        return noted.toUtf8();
    case FileEncoding::Utf8WithMark:
        return mark + noted.toUtf8();
    case FileEncoding::Utf16Le:
        return utf16FileBytes(noted);
    case FileEncoding::Utf16Be:
        return utf16FileBytes(noted, true);
    case FileEncoding::Neither:
        return Gbk::encode(before) + "\x81 " + Gbk::encode(after);
    case FileEncoding::StrayByte:
        return before.toUtf8() + "caf\xE9 " + after.toUtf8();
    case FileEncoding::BrokenUtf16:
        return utf16FileBytes(before) + QByteArray("\x00\xDC", 2) + utf16FileBytes(after).sliced(2);
    }
    return QByteArray();
}

// A file the program reads at start, with a note of the user's (%1) on a line of its own.
QString ownFileText(const QString& file)
{
    if (file == u"YarvSet.ini")
        return QStringLiteral("[FT]\r\nV=20\r\n[备注]\r\n说明=%1\r\n");
    if (file == u"update.ini")
        return QStringLiteral("[程序信息]\r\n版本=1.0.0.1\r\n备注=%1\r\n");
    if (file == u"UserSet/Areas.txt")
        return QStringLiteral("[Area1]\r\nName=甲方案\r\naCount=1\r\naName1=%1\r\naNo1=1 2 3\r\n[Used]\r\nidx=0\r\n");
    if (file == u"UserSet/Matrix.txt")
        return QStringLiteral("[matrix1]\r\nName=乙方案\r\nColCount=1\r\nRowCount=1\r\n备注=%1\r\n[Used]\r\nidx=0\r\n");
    return QStringLiteral("[Expression]\r\nExp1=1\r\nName1=表达式甲\r\n备注=%1\r\n");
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

    void brokenUtf16StartFileIsSetAside_data();
    void brokenUtf16StartFileIsSetAside();

    void savedStartFilesReadAsWritten_data();
    void savedStartFilesReadAsWritten();

    void importedUtf16ReadAsWritten_data();
    void importedUtf16ReadAsWritten();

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
    case EditedFileReader::RedCount:
        in<QAction>(m_frm.get(), "PopM_RBCount")->trigger();
        window = m_frm->findChild<TRedBallCountFrm*>(QStringLiteral("RedBallCountFrm"));
        if (window)
            in<QAbstractButton>(window, "RadioButton2")->click();
        break;
    case EditedFileReader::Streak:
        m_frm->menuItem(QStringLiteral("N59"))->trigger();
        window = m_frm->autoAnalysisFrm();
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
    case EditedFileReader::RedCount:
        in<QAbstractButton>(window, "BitBtn1")->click();
        in<QAbstractButton>(window, "BitBtn2")->click();
        return;
    case EditedFileReader::Streak: {
        // A file read starts the analysis, which the test waits out.
        in<QAbstractButton>(window, "SpeedButton1")->click();
        auto* streak = static_cast<TautoAnalysisFrm*>(window);
        QSignalSpy finished(streak, &TautoAnalysisFrm::analysisFinished);
        in<QAbstractButton>(window, "BitBtn1")->click();
        QVERIFY(!streak->running() || finished.wait(ArrivalWaitMs));
        return;
    }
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
    case EditedFileReader::RedCount:
    case EditedFileReader::Streak:
        break;
    }
}

void tst_fileEncodings::readAsWrittenOrRefused_data()
{
    QTest::addColumn<EditedFileReader>("reader");
    QTest::addColumn<FileEncoding>("encoding");
    QTest::addColumn<QString>("text");
    for (const auto& [reader, readerName] : EditedFileReaders) {
        for (const auto& [encoding, encodingName] : FileEncodings) {
            // UTF-16 behind first characters on either side of 0x40, where GBK would pair the mark's FE with the
            // byte after it.
            QStringList texts{fileText(reader)};
            if (isUtf16(encoding) && !flippedFirstCharacter(reader).isEmpty())
                texts << flippedFirstCharacter(reader);
            for (const QString& text : texts) {
                if (!isUtf16(encoding)) {
                    QTest::addRow("%s, %s", readerName, encodingName) << reader << encoding << text;
                    continue;
                }
                const char* side = text.front().unicode() < 0x40 ? "below" : "above";
                QTest::addRow("%s, %s, first character %s 0x40", readerName, encodingName, side)
                    << reader << encoding << text;
            }
        }
    }
}

// Read in any encoding, the file gives what the user wrote; bytes that are no text (neither UTF-8 nor GBK, a stray
// byte of another encoding, broken UTF-16) are refused by every reader that would show them as broken characters,
// naming the line where they stop being text and the file, and the window keeps what it showed. The bet list, the red
// count and the streak analysis read their numbers from the bytes, whatever stands between them.
void tst_fileEncodings::readAsWrittenOrRefused()
{
    QFETCH(EditedFileReader, reader);
    QFETCH(FileEncoding, encoding);
    QFETCH(QString, text);
    QString name = QString::fromUtf8(QTest::currentDataTag());
    name.replace(u' ', u'_');
    const QString path = writeFile(name + QStringLiteral(".txt"), fileBytesIn(text, encoding));
    QVERIFY(!path.isEmpty());
    QWidget* window = windowOf(reader);
    QVERIFY(window);
    setApart(reader, window);
    m_frm->setStatusText(QStringLiteral("before"));
    read(reader, window, path);

    const bool refused = !isText(encoding) && !readsDigitsOnly(reader);
    const QString refusal = FileReading::notTextRefusal(
        path, encoding == FileEncoding::BrokenUtf16 ? Gbk::Encoding::Utf16Le : Gbk::Encoding::Gbk, noteLine(text));
    const QString noted = text.contains(QLatin1String("%1")) ? text.arg(Note) : text;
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
                 refused ? QString() : Gbk::splitLines(noted).join(u'\n'));
        break;
    case EditedFileReader::ImportedColumn:
        QCOMPARE(analysis->cells(importedColumn(), 2), refused ? QStringLiteral("2") : Note);
        QCOMPARE(m_frm->statusText(), refused ? refusal : ImportedColumnDoneStatus);
        break;
    case EditedFileReader::RedCount: {
        // 1 once, 3 twice: the counts of numbers 1 and 3.
        const ExtStringGrid* counts = in<ExtStringGrid>(window, "ExtStringGrid1");
        QCOMPARE(counts->cells(1, 1), QStringLiteral("1"));
        QCOMPARE(counts->cells(1, 3), QStringLiteral("2"));
        break;
    }
    case EditedFileReader::Streak: {
        const ExtStringGrid* groups = in<ExtStringGrid>(window, "ExtStringGrid1");
        QStringList shown;
        for (int row = 1; row < groups->rowCount(); ++row)
            shown << groups->cells(1, row);
        QCOMPARE(shown, (QStringList{QStringLiteral("01 02 03 04 05 06 07"), QStringLiteral("03 09 14 20 27 33")}));
        break;
    }
    }
    // The note is a key no reader wants: its line is named as not read, as the file holds it.
    const QString note = QStringLiteral("备注=") + Note;
    const qint64 line = noteLine(text);
    QStringList messages;
    if (refused)
        messages << refusal;
    else if (reader == EditedFileReader::Conditions || reader == EditedFileReader::Verification)
        messages << ConditionTexts::PassedOver + u'\n' +
                        ConditionTexts::PassedLine.arg(line).arg(
                            conditionFileField(QStringLiteral("红球和值"), QStringLiteral("最大")), note);
    else if (reader == EditedFileReader::BatchConditions)
        messages << QStringLiteral("条件成功载入!")
                 << ConditionTexts::PassedOver + u'\n' +
                        ConditionTexts::PassedLine.arg(line).arg(BatchFilterFields::counts(1), note);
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
            if (isText(encoding))
                QTest::addRow("%s, %s", file, encodingName) << QString::fromLatin1(file) << encoding;
        }
    }
}

// The files read at start that a user may edit read as an editor saved them, the first section behind a byte order
// mark included, UTF-16 too; the settings are saved at close in GBK without the mark, every other line as it was,
// never a mix of the file's lines and the program's.
void tst_fileEncodings::startFilesReadAsWritten()
{
    QFETCH(QString, file);
    QFETCH(FileEncoding, encoding);
    const QByteArray bytes = fileBytesIn(ownFileText(file), encoding);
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

void tst_fileEncodings::brokenUtf16StartFileIsSetAside_data()
{
    QTest::addColumn<QString>("file");
    for (const char* file :
         {"YarvSet.ini", "update.ini", "UserSet/Areas.txt", "UserSet/Matrix.txt", "UserSet/Expression.txt"})
        QTest::addRow("%s", file) << QString::fromLatin1(file);
}

// A file the program reads at start that no encoding reads (UTF-16 with a lone surrogate in the note's line) is
// named once and set aside whole, as a damaged file is: the lines before the broken one are read and put back in
// its place, and what the program writes there later is the program's text alone, never UTF-16 lines cut at their
// bytes with the program's GBK after them.
void tst_fileEncodings::brokenUtf16StartFileIsSetAside()
{
    QFETCH(QString, file);
    const QString text = ownFileText(file);
    const QByteArray bytes = fileBytesIn(text, FileEncoding::BrokenUtf16);
    const qint64 line = noteLine(text);
    TempAppDir dir(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}});
    QVERIFY(dir.isValid());
    writeFileBytes(dir.filePath(file), bytes);
    FakeDialogService dialogs;
    {
        std::unique_ptr<TMainFrm> frm = openMainWindow(dir, dialogs, m_launcher);
        QVERIFY(frm);
        const QString path = frm->state().AppDir + file;
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{damagedFileSetAsideText(path, {TextDamage::Kind::NotText, line, 0},
                                                     path + QStringLiteral(".damaged"))});
        const UserSchemes& schemes = frm->state().schemes();
        if (file == u"YarvSet.ini")
            QCOMPARE(control<QLineEdit>(frm.get(), QStringLiteral("ed_analysis_frq"))->text(), QStringLiteral("20"));
        else if (file == u"UserSet/Areas.txt")
            QCOMPARE(schemes.AreaSchemes.size() > 1 ? schemes.AreaSchemes[1].Name : QString(), QStringLiteral("甲方案"));
        else if (file == u"UserSet/Matrix.txt")
            QCOMPARE(schemes.MatrixSchemes.size() > 1 ? schemes.MatrixSchemes[1].Name : QString(),
                     QStringLiteral("乙方案"));
        else if (file == u"UserSet/Expression.txt")
            QCOMPARE(schemes.ExpressionNames, QStringList{QStringLiteral("表达式甲")});
        showQuietly(*frm);
        QVERIFY(frm->close());
    }
    QCOMPARE(fileBytes(dir.filePath(file) + QStringLiteral(".damaged")), bytes);
    const QByteArray now = fileBytes(dir.filePath(file));
    const QStringList before = Gbk::splitLines(text.left(text.indexOf(QLatin1String("%1"))));
    if (file.startsWith(u"UserSet/")) {
        QCOMPARE(now, utf16FileBytes(QStringList(before.mid(0, line - 1)).join(QStringLiteral("\r\n")) +
                                     QStringLiteral("\r\n")));
    } else {
        // Written since by the program (the version at start, the settings at close): its text alone, with what was
        // read before the broken line.
        QVERIFY(!now.contains('\0'));
        const IniFile read(dir.filePath(file));
        if (file == u"YarvSet.ini")
            QCOMPARE(read.readString(QStringLiteral("FT"), QStringLiteral("V")), QStringLiteral("20"));
        else
            QCOMPARE(read.readString(QStringLiteral("程序信息"), QStringLiteral("版本")), TMainFrm::GetVersionText());
    }
    // The next start finds nothing to say.
    dialogs.clear();
    QVERIFY(openMainWindow(dir, dialogs, m_launcher));
    QCOMPARE(dialogs.messageTexts(), QStringList());
}

void tst_fileEncodings::savedStartFilesReadAsWritten_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("file");
    QTest::newRow("YarvSet.ini in UTF-16LE") << "yarvset_utf16le.ini" << "YarvSet.ini";
    QTest::newRow("YarvSet.ini in UTF-16BE") << "yarvset_utf16be.ini" << "YarvSet.ini";
    QTest::newRow("Areas.txt in UTF-16LE") << "areas_utf16le.txt" << "UserSet/Areas.txt";
    // GBK whose name 瘢逗 is also one UTF-8 character no one assigned.
    QTest::newRow("Areas.txt in GBK, also UTF-8") << "areas_gbk_also_utf8.txt" << "UserSet/Areas.txt";
}

// The files users saw misread, as their editors saved them: the settings' 整数序列 value and the scheme's name.
void tst_fileEncodings::savedStartFilesReadAsWritten()
{
    QFETCH(QString, saved);
    QFETCH(QString, file);
    TempAppDir dir(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}});
    QVERIFY(dir.isValid());
    writeFileBytes(dir.filePath(file), fileBytes(QStringLiteral(TAVRIN_TEST_DATA "/encodings/") + saved));
    FakeDialogService dialogs;
    std::unique_ptr<TMainFrm> frm = openMainWindow(dir, dialogs, m_launcher);
    QVERIFY(frm);
    QCOMPARE(dialogs.messageTexts(), QStringList());
    if (file == u"YarvSet.ini") {
        QCOMPARE(control<QLineEdit>(frm.get(), QStringLiteral("ed_analysis_frq"))->text(), QStringLiteral("20"));
        return;
    }
    const QComboBox* box = control<QComboBox>(frm.get(), QStringLiteral("CB_redfb_Selfarea"));
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QVERIFY2(shown.contains(saved.contains(u"gbk") ? QStringLiteral("瘢逗") : QStringLiteral("甲方案")),
             qPrintable(shown.join(u',')));
}

void tst_fileEncodings::importedUtf16ReadAsWritten_data()
{
    QTest::addColumn<EditedFileReader>("reader");
    QTest::newRow("任意导入数据") << EditedFileReader::ImportedColumn;
    QTest::newRow("开奖号码导入") << EditedFileReader::DrawImport;
}

// UTF-16LE whose first character's low byte is 0x40 or more, which once passed as GBK: its text, not its NULs.
void tst_fileEncodings::importedUtf16ReadAsWritten()
{
    QFETCH(EditedFileReader, reader);
    const QString path = QStringLiteral(TAVRIN_TEST_DATA "/encodings/import_utf16le_letter_first.txt");
    QWidget* window = windowOf(reader);
    QVERIFY(window);
    read(reader, window, path);
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
    if (reader == EditedFileReader::DrawImport) {
        QCOMPARE(in<QPlainTextEdit>(window, "Memo1")->toPlainText(), QStringLiteral("Draws\n7\n") + Note + "\n9");
        return;
    }
    // The last values land in the rows of the three draws.
    const ExtStringGrid* analysis = in<ExtStringGrid>(m_frm.get(), "ESG_Detail");
    QCOMPARE(analysis->cells(importedColumn(), 1), QStringLiteral("7"));
    QCOMPARE(analysis->cells(importedColumn(), 2), Note);
    QCOMPARE(analysis->cells(importedColumn(), 3), QStringLiteral("9"));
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
