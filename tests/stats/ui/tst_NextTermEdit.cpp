/*
 * Drives the next-term editor that a TDetailIntegerFrm opens from its edit button, through the
 * detail window's slots and the editor's named child controls. Each test opens a detail window on
 * a fixed eight-value series with a chosen start text, then reads the editor's grid (column 0 row
 * number, column 1 value, column 2 insert, column 3 delete), its value list CB_1 and its preview
 * label. A pick is a cell click followed by the list's activated signal. Deletions are confirmed
 * through the fake dialog service, whose answer must be queued before the click, and closing the
 * editor writes the values back to the detail window's edit1.
 */
#include "stats/ui/NextTermEdit.h"

#include "core/DrawRecord.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/ui/DetailInteger.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Eight draws with periods 2020001 to 2020008; only the sixth number differs between them, running
// from 6 to 13.
std::shared_ptr<const DrawHistoryData> draws()
{
    std::vector<DrawRecord> records;
    for (int i = 0; i < 8; ++i)
        records.push_back({2020001 + i, 1, 2, 3, 4, 5, 6 + i, 1});
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(records));
}

} // namespace

class tst_NextTermEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheSequence();
    void pickInsertAndClose();
    void deleting_data();
    void deleting();
    void pickAfterDeletingTheEditedRowWritesNothing();
    void closingEmptyKeepsTheSequence();

private:
    // The series 3 5 3 7 2 3 5 3 spans 2 to 7, which is why the editor's list offers 2 through 7.
    // Btn_EditClick is called before returning so that nextTermEditFrm() already holds the editor.
    TDetailIntegerFrm* openDetail(const QString& start)
    {
        DetailIntegerSource s;
        s.series.Values = {3, 5, 3, 7, 2, 3, 5, 3};
        for (int i = 0; i < 8; ++i)
            s.series.Periods.push_back(2020001 + i);
        s.startText = start;
        m_detail = TDetailIntegerFrm::Open(nullptr, m_dialogs, m_dir.path(), draws(), s);
        m_detail->Btn_EditClick();
        return m_detail;
    }
    TNextTermEditFrm* editFrm() const { return m_detail->nextTermEditFrm(); }
    ExtStringGrid* grid() const { return control<ExtStringGrid>(editFrm(), QStringLiteral("ESG_1")); }
    QComboBox* list() const { return control<QComboBox>(editFrm(), QStringLiteral("CB_1")); }
    QString preview() const { return control<QLabel>(editFrm(), QStringLiteral("LB_1"))->text(); }
    QString edit1() const { return control<QLineEdit>(m_detail, QStringLiteral("edit1"))->text(); }
    // Row 0 is the title row and is skipped, so a grid of 5 rows gives four values.
    QStringList values() const
    {
        QStringList v;
        for (int r = 1; r < grid()->rowCount(); ++r)
            v << grid()->cells(1, r);
        return v;
    }
    // The click on column 1 shows the list over that row; its popup is hidden so the test is not
    // held, yet the list widget itself must stay visible. setCurrentIndex alone does not emit
    // activated, so the signal is emitted by hand as a user choice would.
    void pick(int row, const QString& value)
    {
        editFrm()->ESG_1CellClick(1, row);
        list()->hidePopup();
        QVERIFY(list()->isVisible());
        const int index = list()->findText(value);
        QVERIFY(index >= 0);
        list()->setCurrentIndex(index);
        emit list()->activated(index);
    }

    // Application directory seeded with a single draw; the detail window is opened on this path.
    TempAppDir m_dir{std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}}};
    FakeDialogService m_dialogs;
    TDetailIntegerFrm* m_detail = nullptr;
};

void tst_NextTermEdit::init()
{
    m_dialogs.clear();
}

void tst_NextTermEdit::cleanup()
{
    // Every open detail window is closed and the deferred deletions are run, so the next test
    // finds no window or editor left over.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TDetailIntegerFrm*>(w))
            w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_NextTermEdit::opensOnTheSequence()
{
    openDetail(QStringLiteral("3 5 3"));
    QVERIFY(editFrm());
    QCOMPARE(editFrm()->windowTitle(), QStringLiteral("走势编辑窗"));
    QCOMPARE(editFrm()->size(), QSize(297, 262));
    QCOMPARE(editFrm()->windowModality(), Qt::WindowModal);
    QVERIFY(editFrm()->windowFlags() & Qt::Tool);
    // One title row, the three start values and one trailing empty row to add to.
    QCOMPARE(grid()->rowCount(), 5);
    QCOMPARE(values(), (QStringList{"3", "5", "3", ""}));
    QCOMPARE(grid()->cells(0, 2), QStringLiteral("2"));
    QCOMPARE(grid()->cells(3, 3), QStringLiteral("删除"));
    QCOMPARE(preview(), QStringLiteral("走势预览：3 5 3 "));
    // The empty item, then every value from the smallest to the largest.
    QStringList items;
    for (int i = 0; i < list()->count(); ++i)
        items << list()->itemText(i);
    // The range 2 to 7 comes from the series set in openDetail, not from the start text 3 5 3.
    QCOMPARE(items, (QStringList{"", "2", "3", "4", "5", "6", "7"}));
    QVERIFY(!list()->isVisible());
}

void tst_NextTermEdit::pickInsertAndClose()
{
    openDetail(QStringLiteral("3 5 3"));
    // Row 4 is the empty row: filling it appends 7 and adds a fresh empty row below it.
    pick(4, QStringLiteral("7"));
    QCOMPARE(values(), (QStringList{"3", "5", "3", "7", ""}));
    QCOMPARE(preview(), QStringLiteral("走势预览：3 5 3 7 "));
    QVERIFY(!list()->isVisible());

    // Column 2 of row 2 inserts an empty row above the 5; the rows below shift and are renumbered,
    // so the 7 now sits in row 5.
    editFrm()->ESG_1CellClick(2, 2);
    QCOMPARE(values(), (QStringList{"3", "", "5", "3", "7", ""}));
    QCOMPARE(grid()->cells(0, 2), QStringLiteral("2"));
    QCOMPARE(grid()->cells(2, 2), QStringLiteral("插入"));
    QCOMPARE(grid()->cells(0, 5), QStringLiteral("5"));

    // QPointer turns null once the editor is deleted, which happens only after the deferred
    // deletions run.
    QPointer<TNextTermEditFrm> editor = editFrm();
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor);
    QVERIFY(!editFrm());
    // Each row's value is followed by one space, empty rows included: 3, empty, 5, 3, 7, empty
    // gives "3  5 3 7  ".
    QCOMPARE(edit1(), QStringLiteral("3  5 3 7  "));
    // The search ran on 3 5 3 7: it occurs once in the series.
    QCOMPARE(control<QLabel>(m_detail, QStringLiteral("LB_NextAll"))->text(), QStringLiteral("1"));
}

void tst_NextTermEdit::deleting_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("numbers");
    // Every row deletes row 1; after holds the values left and numbers the row numbers left in
    // column 0.
    QTest::newRow("yes renumbers, the empty row too") << "3 5 3" << int(DialogService::Yes)
                                                      << QStringList{"5", "3", ""} << QStringList{"1", "2", "3"};
    QTest::newRow("no keeps all") << "3 5 3" << int(DialogService::No) << QStringList{"3", "5", "3", ""}
                                  << QStringList{"1", "2", "3", ""};
    QTest::newRow("the only row leaves an empty one") << "4" << int(DialogService::Yes) << QStringList{"", ""}
                                                      << QStringList{"1", "2"};
}

void tst_NextTermEdit::deleting()
{
    QFETCH(QString, start);
    QFETCH(int, answer);
    QFETCH(QStringList, after);
    QFETCH(QStringList, numbers);
    openDetail(start);
    // The answer is queued first, since the confirmation is asked inside ESG_1CellClick.
    m_dialogs.enqueueAnswer(DialogService::Button(answer));
    editFrm()->ESG_1CellClick(3, 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("确定删除吗？不可恢复的哦！"));
    QCOMPARE(m_dialogs.lastMessage().buttons, DialogService::Buttons(DialogService::Yes | DialogService::No));
    // An after list of two entries marks the single-value case.
    if (after.size() == 2) {
        // The only value row went; the grid is one empty data row, whose delete leaves it as it is.
        QCOMPARE(grid()->rowCount(), 2);
        m_dialogs.enqueueAnswer(DialogService::Yes);
        editFrm()->ESG_1CellClick(3, 1);
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(grid()->cells(0, 1), QString());
        QCOMPARE(grid()->cells(1, 1), QString());
        return;
    }
    QCOMPARE(values(), after);
    QStringList got;
    for (int r = 1; r < grid()->rowCount(); ++r)
        got << grid()->cells(0, r);
    QCOMPARE(got, numbers);
}

void tst_NextTermEdit::pickAfterDeletingTheEditedRowWritesNothing()
{
    openDetail(QStringLiteral("3 5 3"));
    // Editing row 3 makes it the edit row; the popup is hidden so the test goes on.
    editFrm()->ESG_1CellClick(1, 3);
    list()->hidePopup();
    QCOMPARE(editFrm()->editRow(), 3);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    // Deleting the row being edited resets the edit row to 0 and hides the list, so a later choice
    // has no row to write to.
    editFrm()->ESG_1CellClick(3, 3);
    QCOMPARE(editFrm()->editRow(), 0);
    QVERIFY(!list()->isVisible());
    const QStringList before = values();
    const int index = list()->findText(QStringLiteral("7"));
    list()->setCurrentIndex(index);
    emit list()->activated(index);
    QCOMPARE(values(), before);

    // An insert moves the rows under the list as well.
    editFrm()->ESG_1CellClick(1, 2);
    list()->hidePopup();
    // Inserting at row 1 moves the edited row 2 down; the edit row is reset rather than followed.
    editFrm()->ESG_1CellClick(2, 1);
    QCOMPARE(editFrm()->editRow(), 0);
    emit list()->activated(index);
    // The activation wrote nothing: the inserted empty row and the old rows keep their values.
    QCOMPARE(values(), (QStringList{"", "3", "5", ""}));
}

void tst_NextTermEdit::closingEmptyKeepsTheSequence()
{
    // abc holds no value, so the grid has only the title row and one empty row.
    openDetail(QStringLiteral("abc"));
    QCOMPARE(grid()->rowCount(), 2);
    QCOMPARE(preview(), QString());
    // Cleared here so that lastMessage can only come from the close.
    m_dialogs.clear();
    editFrm()->close();
    QCOMPARE(edit1(), QStringLiteral("abc"));
    // The search ran again with the old text, which holds no value.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("请输入要分析的走势!"));
}

TAVRIN_TEST_MAIN(tst_NextTermEdit)
#include "tst_NextTermEdit.moc"
