/*
 * Each notice builder is called with a small input, and its caption, text, status line, icon or
 * buttons are compared with exact strings. Any change to a message's wording or separators must be
 * matched here.
 */
#include "betting/list/betNotices.h"

#include "core/Constants.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QtTest>

class tst_betNotices : public QObject
{
    Q_OBJECT

private slots:
    void fileErrors()
    {
        BetListFileError error;
        error.kind = BetListFileError::Kind::BlueOutOfRange;
        error.line = 12;
        error.path = QStringLiteral("/x/list.txt");
        // The notice text is the status sentence, then a blank line, a fixed note and the path in
        // native separators. The status text is that sentence alone.
        const BetNotice notice = betListFileNotice(error);
        QCOMPARE(notice.caption, QStringLiteral("Tavrin－提示"));
        QCOMPARE(notice.text, QStringLiteral("第12注的蓝球号码不在1～16间！\r\n\r\n未作任何改动：") +
                                  QDir::toNativeSeparators(error.path));
        QCOMPARE(notice.statusText, QStringLiteral("第12注的蓝球号码不在1～16间！"));
        QCOMPARE(notice.icon, DialogService::Icon::Error);

        error.kind = BetListFileError::Kind::WrongCount;
        QCOMPARE(betListFileNotice(error).statusText, QStringLiteral("错误的投注列表格式！"));
    }

    void questions()
    {
        QCOMPARE(mergeDedupQuestion().buttons, DialogService::Yes | DialogService::No);
        QCOMPARE(mergeDedupQuestion().caption, QStringLiteral("请选择"));
        // The check pins the separators in the order written: newline before carriage return.
        QVERIFY(mergeDedupQuestion().text.contains(QStringLiteral("？\n\r\n\r提醒：")));
        QCOMPARE(matrixLargeQuestion().caption, QStringLiteral("提示"));
        // The export question starts at exactly 10000 bets; 9999 asks nothing.
        QVERIFY(!exportNeedsQuestion(9999));
        QVERIFY(exportNeedsQuestion(10000));
    }

    void messages()
    {
        QCOMPARE(detailTooLargeNotice().statusText, QStringLiteral("投注列表格太大，不支持详细分析。"));
        SelectionFileRead read;
        read.status = SelectionFileRead::Status::BadLine;
        QCOMPARE(selectionReadNotice(read).text, QStringLiteral("文件格式可能不正确!请检查。"));
        const QString path = QStringLiteral("/x/temp/Deleted.txt");
        QCOMPARE(writeFailedNotice(path).text, Tavrin::WriteFailedText + QDir::toNativeSeparators(path));
        QCOMPARE(conditionRestoreFailedNotice().text, QStringLiteral("所选择的文件格式可能不正确，请检查!"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_betNotices)
#include "tst_betNotices.moc"
