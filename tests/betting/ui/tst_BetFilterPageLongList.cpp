#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/UnFilterFrm.h"
#include "core/SchemeRecords.h"
#include "platform/Gbk.h"
#include "platform/ui/LongLineEdit.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/betting/ui/restoredPatterns.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/longLists.h"
#include "tests/support/makeBet.h"
#include "tests/support/ui/MainWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The longest list a condition takes, in the filter tabs: all 1,000,000 patterns of 余数模式 by 10 but one (7 MB).
// Its editor shows its real end, types and undoes, and 过滤, 保存条件, 载入条件 and the undo points take it whole.
class tst_BetFilterPageLongList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aMillionPatternsEditFilterSaveAndLoadWhole();

private:
    template <typename T> T* ctl(const QString& name) { return control<T>(m_frm.get(), name); }
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

namespace {

const Bet Kept = makeBet({1, 4, 6, 8, 11, 14}, 1);        // remainders by 10: 146814
const Bet KeptNearEnd = makeBet({9, 19, 29, 31, 32, 33}, 2); // 999123, in the list's last thousandth
const Bet Removed = makeBet({1, 2, 3, 4, 5, 6}, 3);         // 123456, the pattern the list lacks

void keys(QWidget* w, const QList<Qt::Key>& pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (Qt::Key key : pressed)
        QTest::keyClick(w, key, modifiers);
    // Qt Test leaves the application's modifiers after a key with them: a key without them clears them.
    QTest::keyRelease(w, Qt::Key_Control);
}

} // namespace

void tst_BetFilterPageLongList::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_BetFilterPageLongList::aMillionPatternsEditFilterSaveAndLoadWhole()
{
    QStringList patterns = sixDigitSequences(1000000, 10, 0);
    QVERIFY(patterns.removeOne(QStringLiteral("123456")));
    const QString list = patterns.join(u' ');
    patterns.clear();

    ctl<QCheckBox>("ck_Filter_Rmode2")->setChecked(true);
    auto* divisor = ctl<QComboBox>("CB_Filter_Rmode2");
    emit divisor->activated(divisor->findText("10"));
    ctl<QRadioButton>("RB_FIlter_Rmode22")->click();
    auto* edit = ctl<LongLineEdit>("ED_Filter_Rmode2");
    edit->clear();
    edit->setFocus();
    QGuiApplication::clipboard()->setText(list);
    QTest::keySequence(edit, QKeySequence::Paste);
    QGuiApplication::clipboard()->clear();
    QVERIFY(edit->text() == list);
    QVERIFY(m_dialogs.messages().isEmpty());

    // The end the list has, not a part of it; the start at Home.
    QVERIFY2(edit->shownText().endsWith(u" 999999"), qPrintable(edit->shownText()));
    keys(edit, {Qt::Key_Home});
    QVERIFY2(edit->shownText().startsWith(u"000000 "), qPrintable(edit->shownText()));
    keys(edit, {Qt::Key_End});
    QVERIFY2(edit->shownText().endsWith(u" 999999"), qPrintable(edit->shownText()));

    // Backspaces and typing at the end, each undone as a step of its own.
    keys(edit, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace,
                Qt::Key_Backspace, Qt::Key_Backspace});
    QVERIFY2(edit->shownText().endsWith(u" 999998"), qPrintable(edit->shownText()));
    QTest::keyClicks(edit, QStringLiteral(" 99999"));
    QVERIFY(edit->text() == list.chopped(1));
    keys(edit, {Qt::Key_Z}, Qt::ControlModifier);
    QVERIFY(edit->text() == list.chopped(7));
    keys(edit, {Qt::Key_Z}, Qt::ControlModifier);
    QVERIFY(edit->text() == list);
    QVERIFY2(edit->shownText().endsWith(u" 999999"), qPrintable(edit->shownText()));

    // 过滤 reads the whole list: the pattern near its end keeps its bet, the one it lacks removes its bet; the
    // undo point holds the list.
    betPage()->setBetList(BetList(std::vector<Bet>{Kept, KeptNearEnd, Removed}));
    betPage()->ResetUndoHistory();
    ctl<QPushButton>("Btn_Filter")->click();
    QCOMPARE(betPage()->betList().toText(), BetList(std::vector<Bet>{Kept, KeptNearEnd}).toText());
    QCOMPARE(betPage()->undoHistory().pointCount(), 2);
    QVERIFY(restoredPatterns(betPage()->undoHistory().conditionsAt(1)) == list);

    // 保存条件 writes it whole, 载入条件 gives it back whole and shows its end.
    const QString path = m_dir->filePath(QStringLiteral("long.txt"));
    QFile::remove(path);
    m_dialogs.enqueueSaveFileName(path);
    ctl<QPushButton>("Btn_SaveFilter")->click();
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(Gbk::encode(QStringLiteral("\r\n模式=%1\r\n[区间模式]").arg(list))));
    edit->setText(QStringLiteral("000000"));
    m_dialogs.enqueueOpenFileName(path);
    ctl<QPushButton>("Btn_LoadFilter")->click();
    QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
    QVERIFY(edit->text() == list);
    QVERIFY2(edit->shownText().endsWith(u" 999999"), qPrintable(edit->shownText()));

    // 撤销过滤操作 with the conditions of the time brings the list back whole.
    edit->setText(QStringLiteral("000000"));
    emit ctl<QPushButton>("Btn_UndoFilter")->clicked();
    auto* chooser = m_frm->findChild<TunFilterFrm*>();
    QVERIFY(chooser);
    control<QListWidget>(chooser, "ListB_Unfilter")->setCurrentRow(0);
    control<QCheckBox>(chooser, "ck_LoadCondition")->setChecked(true);
    emit control<QPushButton>(chooser, "BitBtn1")->clicked();
    QCOMPARE(betPage()->betList().count(), qint64(3));
    QVERIFY(edit->text() == list);
    QVERIFY2(edit->shownText().endsWith(u" 999999"), qPrintable(edit->shownText()));
}

TAVRIN_TEST_MAIN(tst_BetFilterPageLongList)
#include "tst_BetFilterPageLongList.moc"
