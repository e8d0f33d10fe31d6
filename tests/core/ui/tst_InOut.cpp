/*
 * Widget tests for the draw import/export window, driven through a FakeDrawEditorHost whose fake
 * dialogs hand back queued file names and record every message and file request. Each test opens
 * the window through DrawCommands in import or export mode, clicks buttons found by object name,
 * then checks the text area, status text, shown messages, stored draws and the host's reload
 * count. Import needs a successful file selection before its button turns on, and export writes to
 * whatever save name was queued. Test files live in one temporary directory owned by the test
 * object.
 */
#include "core/drawText.h"
#include "core/ui/InOut.h"
#include "core/ui/drawCommands.h"
#include "platform/FieldLimits.h"
#include "platform/Gbk.h"
#include "platform/TextBounds.h"
#include "platform/TypedText.h"
#include "tests/support/drawFixtures.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/FakeDrawEditorHost.h"
#include "tests/support/TestMain.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected export of the default host's draws. The round-trip test compares exported bytes against
// this file byte for byte.
const QString RealHistory = QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt");
// Status prefix shown when an import stops at a bad line; the tests append the part that reports
// how many draws went in.
const QString Stopped = QStringLiteral("导入过程因错误停止，请检查开奖数据文件!");

// True only when the file opened and every byte was written, so a short write fails the QVERIFY
// that wraps it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Looks the button up by object name, so the names passed in must match the window's object names
// exactly.
QPushButton* button(TInOutFrm* frm, const char* name)
{
    return frm->findChild<QPushButton*>(QString::fromLatin1(name));
}

QPlainTextEdit* memo(TInOutFrm* frm)
{
    return frm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

QString hint(TInOutFrm* frm)
{
    return frm->findChild<QLabel*>(QStringLiteral("LB_Hint"))->text();
}

} // namespace

class tst_InOut : public QObject
{
    Q_OBJECT

private:
    // One directory for the whole test object, removed when the object is destroyed. The data rows
    // of one test reuse one file name, so the file is truncated before each write.
    QTemporaryDir m_files;

    QString filePath(const QString& name) const { return m_files.filePath(name); }

    // Loads the file through the open dialog and imports it.
    static void importFile(FakeDrawEditorHost& host, TInOutFrm* frm, const QString& path)
    {
        // The fake open dialog returns the queued name. When nothing is queued it behaves as
        // cancelled, as the first click in selectFileFillsTheTextArea shows.
        host.fakeDialogs().enqueueOpenFileName(path);
        QTest::mouseClick(button(frm, "Btn_SelectFile"), Qt::LeftButton);
        // Import is enabled only after a file has loaded, so the select click must come first.
        QTest::mouseClick(button(frm, "Btn_Inport"), Qt::LeftButton);
    }

private slots:
    void importWindow()
    {
        FakeDrawEditorHost host({DrawA});
        // The window is returned already shown, and the unique_ptr deletes it when the test ends.
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openImportWindow(host));
        QVERIFY(frm->isVisible());
        QCOMPARE(frm->windowTitle(), QStringLiteral("开奖号码导入/导出"));
        QCOMPARE(hint(frm.get()), QStringLiteral("提示：\n先选择一个文件，装入到左侧编辑区，再执行导入操作!"));
        QVERIFY(button(frm.get(), "Btn_SelectFile")->isEnabled());
        // In import mode only file selection starts enabled; import waits for a loaded file and
        // export stays off.
        QVERIFY(!button(frm.get(), "Btn_Inport")->isEnabled());
        QVERIFY(!button(frm.get(), "Btn_Export")->isEnabled());
        QCOMPARE(button(frm.get(), "Btn_SelectFile")->text(), QStringLiteral("选择文件"));
        QCOMPARE(button(frm.get(), "Btn_Inport")->text(), QStringLiteral("导入"));
        QCOMPARE(button(frm.get(), "Btn_Export")->text(), QStringLiteral("导出"));
        QCOMPARE(memo(frm.get())->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(frm->findChild<QStatusBar*>(QStringLiteral("StatusBar1")));
    }

    void selectFileFillsTheTextArea()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openImportWindow(host));
        // No name is queued, so the dialog is cancelled: one open request with the text-file
        // filter is recorded, and import stays disabled.
        QTest::mouseClick(button(frm.get(), "Btn_SelectFile"), Qt::LeftButton);
        QCOMPARE(host.fakeDialogs().fileRequests().size(), 1);
        QCOMPARE(host.fakeDialogs().fileRequests().at(0).save, false);
        QCOMPARE(host.fakeDialogs().fileRequests().at(0).filter, QStringLiteral("文本文件|*.txt"));
        QVERIFY(!button(frm.get(), "Btn_Inport")->isEnabled());

        const QString path = filePath(QStringLiteral("two.txt"));
        QVERIFY(writeFile(path, "2004088:02-10-19-22-24-32-14\r\n2004089:01-05-07-08-30-33-01\r\n"));
        host.fakeDialogs().enqueueOpenFileName(path);
        QTest::mouseClick(button(frm.get(), "Btn_SelectFile"), Qt::LeftButton);
        // The file's CRLF line ends become plain line breaks, and the final break is dropped.
        QCOMPARE(memo(frm.get())->toPlainText(),
                 QStringLiteral("2004088:02-10-19-22-24-32-14\n2004089:01-05-07-08-30-33-01"));
        QVERIFY(button(frm.get(), "Btn_Inport")->isEnabled());
    }

    void selectFileRefusesAFileLargerThanTheTextArea_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("taken");
        // The at-limit row is taken and the row one byte over is refused, so only sizes strictly
        // above DrawLinesBytes are turned away.
        QTest::newRow("at the limit") << qint64(FieldLimits::DrawLinesBytes) << true;
        QTest::newRow("a byte more") << qint64(FieldLimits::DrawLinesBytes) + 1 << false;
        QTest::newRow("60 MB") << qint64(60'000'000) << false;
        // One byte past TextBounds::MaxFileBytes must still get the same size refusal.
        QTest::newRow("past the bounds of a text file") << qint64(TextBounds::MaxFileBytes) + 1 << false;
    }

    // A file larger than the text area holds is refused by its size, before it is read: the text area and the
    // import button stay as they were.
    void selectFileRefusesAFileLargerThanTheTextArea()
    {
        QFETCH(qint64, size);
        QFETCH(bool, taken);
        const QByteArray line = "2004088:02-10-19-22-24-32-14\r\n";
        const QString path = filePath(QStringLiteral("large.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Written up to the limit; a larger file goes on as a hole, which reads as zeros.
            const qint64 written = std::min<qint64>(size, FieldLimits::DrawLinesBytes);
            // Whole lines fill the file first and '1' bytes pad the rest. With a 30-byte line and
            // a limit of 1000000, 33333 lines give 999990 bytes, followed by ten '1' bytes.
            const QByteArray lines = line.repeated(qsizetype(written / line.size()));
            QVERIFY(file.write(lines + QByteArray(qsizetype(written - lines.size()), '1')) == written);
            // Growing the file by resize keeps the 60 MB row from writing 60 MB of data.
            QVERIFY(file.resize(size));
        }
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openImportWindow(host));
        // Pre-filled text lets the refused rows prove the text area is left untouched.
        memo(frm.get())->setPlainText(QStringLiteral("2004089:01-05-07-08-30-33-01"));
        host.fakeDialogs().enqueueOpenFileName(path);
        QTest::mouseClick(button(frm.get(), "Btn_SelectFile"), Qt::LeftButton);
        if (taken) {
            QVERIFY(host.fakeDialogs().messageTexts().isEmpty());
            // Only the start is checked: the first line without its CRLF, followed by a plain line
            // break.
            QVERIFY(memo(frm.get())->toPlainText().startsWith(QString::fromLatin1(line.trimmed()) + u'\n'));
            QVERIFY(button(frm.get(), "Btn_Inport")->isEnabled());
            return;
        }
        // Exactly one message, and it names the refused file's path.
        QCOMPARE(host.fakeDialogs().messageTexts(),
                 QStringList{QStringLiteral("文件大于1000000字节，超出可载入的上限，未作任何改动：") + path});
        QCOMPARE(memo(frm.get())->toPlainText(), QStringLiteral("2004089:01-05-07-08-30-33-01"));
        QVERIFY(!button(frm.get(), "Btn_Inport")->isEnabled());
    }

    void importStoresEveryLine()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openImportWindow(host));
        const QString path = filePath(QStringLiteral("ok.txt"));
        // The first line lists its reds out of order and the second uses spaces. Both still store
        // as DrawA and DrawB, so neither the separator nor the red order changes the stored draw.
        QVERIFY(writeFile(path, "2004088:32-10-19-22-24-02-14\n2004089 01 05 07 08 30 33 01\n"));
        importFile(host, frm.get(), path);
        QVERIFY(host.fakeDialogs().messages().isEmpty());
        QCOMPARE(frm->statusText(), QStringLiteral("导入完成!"));
        QCOMPARE(host.storedDraws(), (std::vector<DrawRecord>{DrawA, DrawB}));
        // One reload for the whole import, not one per line.
        QCOMPARE(host.reloads, 1);
        QCOMPARE(host.periodLines(), (QStringList{QStringLiteral("2004088"), QStringLiteral("2004089")}));
    }

    void importStopsAtABadLine_data()
    {
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<QStringList>("messages");
        const QString formatMessage = QStringLiteral("第3行记录的格式不正确!\n正确格式为每行一期开奖数据。\n");
        QTest::newRow("empty") << QByteArray() << QStringList{formatMessage};
        QTest::newRow("short") << QByteArray("2005003:01-02") << QStringList{formatMessage};
        // A line that breaks a specific number rule shows that rule's error first, then the
        // general format message.
        QTest::newRow("repeated red") << QByteArray("2005003:01-02-03-04-06-06-07")
                                      << QStringList{QStringLiteral("红色球的号码中有重复!"), formatMessage};
        QTest::newRow("blue 17") << QByteArray("2005003:01-02-03-04-05-06-17")
                                 << QStringList{QStringLiteral("蓝色球的号码超出范围!"), formatMessage};
        QTest::newRow("red 0") << QByteArray("2005003:00-02-03-04-05-06-07")
                               << QStringList{QStringLiteral("未先给开奖号码赋值!"), formatMessage};
        // An extra number, text stuck to the blue, and a missing separator between the last red
        // and the blue each count only as a format error.
        QTest::newRow("a ninth number") << QByteArray("2005003:01-02-03-04-05-06-07-08") << QStringList{formatMessage};
        QTest::newRow("text glued to the blue")
            << QByteArray("2005003:01-02-03-04-05-06-07xyz 99 garbage") << QStringList{formatMessage};
        QTest::newRow("red 6 and the blue run together")
            << QByteArray("2005003:01-02-03-04-05-0607") << QStringList{formatMessage};
    }

    void importStopsAtABadLine()
    {
        QFETCH(QByteArray, badLine);
        QFETCH(QStringList, messages);
        // The host starts empty, so the stored draws are exactly what the import added.
        FakeDrawEditorHost host(std::vector<DrawRecord>{});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openImportWindow(host));
        const QString path = filePath(QStringLiteral("bad.txt"));
        // The two lines after the bad one are valid. They must not be stored, which shows the
        // import stops rather than skips.
        QVERIFY(writeFile(path, "2004088:02-10-19-22-24-32-14\r\n2004089:01-05-07-08-30-33-01\r\n" + badLine +
                                    "\r\n2005004:01-02-03-04-05-06-07\r\n2005005:01-02-03-04-05-07-07\r\n"));
        importFile(host, frm.get(), path);

        const QList<FakeDialogService::Message> shown = host.fakeDialogs().messages();
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < shown.size(); ++i) {
            // Each shown message must start with its expected text and carry the error icon and
            // the fixed caption.
            QVERIFY2(shown[i].text.startsWith(messages[i]), qPrintable(shown[i].text));
            QCOMPARE(shown[i].caption, QStringLiteral("Tavrin"));
            QCOMPARE(shown[i].icon, DialogService::Icon::Error);
        }
        QVERIFY(shown.last().text.endsWith(QStringLiteral("2004088:02-10-19-22-24-32-14")));
        // The count reports the two draws stored before the bad line.
        QCOMPARE(frm->statusText(), Stopped + QStringLiteral("出错行之前的2期开奖数据已导入。"));
        // The lines before the bad one are stored and shown; nothing from the bad line on.
        QCOMPARE(host.storedDraws(), (std::vector<DrawRecord>{DrawA, DrawB}));
        // A stopped import still reloads once, because something was stored.
        QCOMPARE(host.reloads, 1);
        QCOMPARE(host.periodLines().size(), 2);
    }

    void badFirstLineStoresNothing()
    {
        // The host starts with DrawA and the first line is bad. The stored draws stay as they were
        // and nothing reloads.
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openImportWindow(host));
        const QString path = filePath(QStringLiteral("first.txt"));
        QVERIFY(writeFile(path, "x\r\n2004089:01-05-07-08-30-33-01\r\n"));
        importFile(host, frm.get(), path);
        QVERIFY(host.fakeDialogs().lastMessage().text.startsWith(QStringLiteral("第1行记录的格式不正确!")));
        QCOMPARE(frm->statusText(), Stopped + QStringLiteral("未导入任何开奖数据。"));
        QCOMPARE(host.storedDraws(), std::vector<DrawRecord>{DrawA});
        QCOMPARE(host.reloads, 0);
    }

    // A period on two lines is one draw, which the later line changed: the count is of the draws that went in.
    void stopAfterARepeatedPeriodCountsItOnce()
    {
        FakeDrawEditorHost host(std::vector<DrawRecord>{});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openImportWindow(host));
        const QString path = filePath(QStringLiteral("repeated.txt"));
        // The second line repeats period 2004088 and replaces the first line's numbers. The stop
        // message therefore counts 2 draws, not the 3 lines read before the bad one.
        QVERIFY(writeFile(path, "2004088:01-02-03-04-05-06-07\r\n2004088:02-10-19-22-24-32-14\r\n"
                                "2004089:01-05-07-08-30-33-01\r\n2004090:01-05\r\n"));
        importFile(host, frm.get(), path);
        QCOMPARE(frm->statusText(), Stopped + QStringLiteral("出错行之前的2期开奖数据已导入。"));
        QCOMPARE(host.storedDraws(), (std::vector<DrawRecord>{DrawA, DrawB}));
    }

    void exportWindow()
    {
        FakeDrawEditorHost host({DrawA, DrawB});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openExportWindow(host));
        QVERIFY(frm->isVisible());
        QCOMPARE(hint(frm.get()), QStringLiteral("提示：\n左侧编辑区，可以先进行编辑，再执行导出操作!"));
        // In export mode only export is enabled. The text area is editable and holds the stored
        // draws, one per line.
        QVERIFY(!button(frm.get(), "Btn_SelectFile")->isEnabled());
        QVERIFY(!button(frm.get(), "Btn_Inport")->isEnabled());
        QVERIFY(button(frm.get(), "Btn_Export")->isEnabled());
        QVERIFY(!memo(frm.get())->isReadOnly());
        QCOMPARE(memo(frm.get())->toPlainText(),
                 QStringLiteral("2004088:02-10-19-22-24-32-14\n2004089:01-05-07-08-30-33-01"));
    }

    // A remark with a character GBK lacks: typed, the character does not enter (the rest does) and the notice
    // names it; brought by a file's broken bytes, the export refuses rather than write "?", and nothing is lost.
    void exportKeepsWhatGbkHolds()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openExportWindow(host));
        QPlainTextEdit* text = memo(frm.get());
        text->moveCursor(QTextCursor::End);
        // The pasted text starts with a line break and ends with a character outside GBK.
        QGuiApplication::clipboard()->setText(QStringLiteral("\n我的备注🎯"));
        QTest::keySequence(text, QKeySequence::Paste);
        // The character outside GBK is dropped and everything before it is entered.
        QCOMPARE(text->toPlainText(), QStringLiteral("2004088:02-10-19-22-24-32-14\n我的备注"));
        // One notice, with the 提示 caption, names the field and shows the refused character's U+
        // code beside the character itself.
        QCOMPARE(host.fakeDialogs().messageTexts(),
                 QStringList{TypedText::RefusedText.arg(QStringLiteral("开奖号码导入/导出的文字"),
                                                        QStringLiteral("U+1F3AF（🎯）"))});
        QCOMPARE(host.fakeDialogs().lastMessage().caption, QStringLiteral("提示"));

        QTemporaryDir dir;
        host.fakeDialogs().clear();
        host.fakeDialogs().enqueueSaveFileName(dir.filePath(QStringLiteral("typed.txt")));
        QTest::mouseClick(button(frm.get(), "Btn_Export"), Qt::LeftButton);
        // The export is GBK-encoded, with CRLF after every line including the last.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("typed.txt"))),
                 QByteArray("2004088:02-10-19-22-24-32-14\r\n") + Gbk::encode(QStringLiteral("我的备注")) + "\r\n");

        // setPlainText goes around the typing check, so U+FFFD reaches the text area as it would
        // from a file's undecodable bytes.
        text->setPlainText(QStringLiteral("我的备注\uFFFD"));
        host.fakeDialogs().clear();
        host.fakeDialogs().enqueueSaveFileName(dir.filePath(QStringLiteral("broken.txt")));
        QTest::mouseClick(button(frm.get(), "Btn_Export"), Qt::LeftButton);
        QCOMPARE(host.fakeDialogs().messageTexts(),
                 QStringList{TypedText::SaveRefusedText.arg(QStringLiteral("开奖号码导入/导出的文字"),
                                                            QStringLiteral("U+FFFD（\uFFFD）"))});
        // The refusal comes before the save dialog: no file request, no file written, and the text
        // is kept.
        QVERIFY(host.fakeDialogs().fileRequests().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("broken.txt"))));
        QCOMPARE(text->toPlainText(), QStringLiteral("我的备注\uFFFD"));
    }

    void exportFileName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // ".txt" is added only when the name has no extension. An upper-case ".TXT" is kept as
        // typed.
        QTest::newRow("no extension") << QStringLiteral("draws") << QStringLiteral("draws.txt");
        QTest::newRow("upper case") << QStringLiteral("draws.TXT") << QStringLiteral("draws.TXT");
    }

    void exportFileName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openExportWindow(host));
        QTemporaryDir dir;
        // An existing file is overwritten without a question.
        QVERIFY(writeFile(dir.filePath(written), "old content that is longer than the export\r\n"));
        host.fakeDialogs().enqueueSaveFileName(dir.filePath(typed));
        QTest::mouseClick(button(frm.get(), "Btn_Export"), Qt::LeftButton);
        QCOMPARE(host.fakeDialogs().fileRequests().last().filter, QStringLiteral("文本文件(*.txt)|*.TXT"));
        QVERIFY(host.fakeDialogs().messages().isEmpty());
        QCOMPARE(fileBytes(dir.filePath(written)), QByteArray("2004088:02-10-19-22-24-32-14\r\n"));
        // The status shows the name as typed, even when ".txt" was added to the written file.
        QCOMPARE(frm->statusText(), QStringLiteral("成功导出至") + dir.filePath(typed));
    }

    void exportCancelled()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openExportWindow(host));
        // No save name is queued, so the dialog is cancelled: one request is recorded, nothing is
        // written and the status stays empty.
        QTest::mouseClick(button(frm.get(), "Btn_Export"), Qt::LeftButton);
        QCOMPARE(host.fakeDialogs().fileRequests().size(), 1);
        QVERIFY(frm->statusText().isEmpty());
    }

    void exportFailureIsReported()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openExportWindow(host));
        // The folder does not exist, so the write fails. The error names the path with ".txt"
        // added, and the status stays empty.
        host.fakeDialogs().enqueueSaveFileName(filePath(QStringLiteral("missing/folder/draws")));
        QTest::mouseClick(button(frm.get(), "Btn_Export"), Qt::LeftButton);
        QCOMPARE(host.fakeDialogs().messages().size(), 1);
        QCOMPARE(host.fakeDialogs().lastMessage().icon, DialogService::Icon::Error);
        QVERIFY(host.fakeDialogs().lastMessage().text.endsWith(filePath(QStringLiteral("missing/folder/draws.txt"))));
        QVERIFY(frm->statusText().isEmpty());
    }

    void exportThenImportRoundTripsTheHistory()
    {
        const QString exported = filePath(QStringLiteral("history.txt"));
        {
            // The default host's export matches the real history file, so it serves as the round
            // trip's source.
            FakeDrawEditorHost host;
            std::unique_ptr<TInOutFrm> frm(DrawCommands::openExportWindow(host));
            host.fakeDialogs().enqueueSaveFileName(exported);
            QTest::mouseClick(button(frm.get(), "Btn_Export"), Qt::LeftButton);
            QCOMPARE(fileBytes(exported), fileBytes(RealHistory));
        }
        FakeDrawEditorHost host(std::vector<DrawRecord>{});
        std::unique_ptr<TInOutFrm> import(DrawCommands::openImportWindow(host));
        importFile(host, import.get(), exported);
        QVERIFY(host.fakeDialogs().messages().isEmpty());
        QCOMPARE(import->statusText(), QStringLiteral("导入完成!"));
        // Importing the export into an empty host must restore every record of the real history.
        QCOMPARE(host.storedDraws(), loadRealDraws());

        const QString again = filePath(QStringLiteral("again.txt"));
        std::unique_ptr<TInOutFrm> frm(DrawCommands::openExportWindow(host));
        host.fakeDialogs().enqueueSaveFileName(again);
        QTest::mouseClick(button(frm.get(), "Btn_Export"), Qt::LeftButton);
        // Exporting the imported draws again must give the same bytes, closing the round trip.
        QCOMPARE(fileBytes(again), fileBytes(RealHistory));
    }

    void mouseMoveHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("select") << QStringLiteral("Btn_SelectFile") << QStringLiteral("打开历史开奖记录文件!");
        QTest::newRow("import") << QStringLiteral("Btn_Inport") << QStringLiteral("执行导入操作");
        QTest::newRow("export") << QStringLiteral("Btn_Export") << QStringLiteral("执行导出操作");
    }

    void mouseMoveHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        FakeDrawEditorHost host({DrawA});
        // Built directly from the host rather than through DrawCommands.
        TInOutFrm frm(host);
        auto* target = frm.findChild<QPushButton*>(name);
        // The move event goes straight to the button, and the window answers with that button's
        // hint in its status text.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QCOMPARE(frm.statusText(), text);
    }

    void disabledButtonShowsNoHint()
    {
        FakeDrawEditorHost host({DrawA});
        // A raw pointer here, so the window is deleted by hand at the end.
        TInOutFrm* frm = DrawCommands::openImportWindow(host);
        QPushButton* target = button(frm, "Btn_Inport");
        QVERIFY(!target->isEnabled());
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        // The import button is disabled before any file is loaded, and a move over it leaves the
        // status empty.
        QCOMPARE(frm->statusText(), QString());
        delete frm;
    }
};

TAVRIN_TEST_MAIN(tst_InOut)
#include "tst_InOut.moc"
