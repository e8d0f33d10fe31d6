#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "betting/ui/BetFilterPage.h"
#include "core/SchemeRecords.h"
#include "platform/Gbk.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
#include "platform/ui/LongLineEdit.h"
#include "platform/ui/TextEntryGuard.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/betting/ui/restoredPatterns.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/handWrittenLists.h"
#include "tests/support/longLists.h"
#include "tests/support/makeBet.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The typed-text rule on the filter tabs: what a free editor takes is what the condition file keeps, the filter
// applies and an undo point holds.
class tst_BetFilterPageTypedText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pastedColumnFiltersAndComesBackWhole_data();
    void pastedColumnFiltersAndComesBackWhole();
    void columnAnEarlierVersionSavedLoadsWhole();
    void linesBelowAListAreJoinedOrNamed_data();
    void linesBelowAListAreJoinedOrNamed();
    void handWrittenListsLoadWithEveryLineNamed_data();
    void handWrittenListsLoadWithEveryLineNamed();
    void charactersGbkLacksAreRefusedAndTheRestTaken_data();
    void charactersGbkLacksAreRefusedAndTheRestTaken();
    void everyFreeEditorTakesAColumnAsItsList();
    void editableListFiltersAndSavesWhatItShows();
    void digitBoxSaysWhatItDidNotTake_data();
    void digitBoxSaysWhatItDidNotTake();
    void numberBoxRefusesTypedKeysOnTheStatusLine_data();
    void numberBoxRefusesTypedKeysOnTheStatusLine();
    void charactersGbkLacksAreSavedInUtf8();
    void brokenBytesAreNamedAtSaveAndTheEditorsKeepThem();

private:
    template <typename T> T* ctl(const QString& name) { return control<T>(m_frm.get(), name); }
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    void untickAll();
    // 余数模式 by 3, 保留, over an empty list.
    LongLineEdit* remainderSequences();
    // The bets of the three below that 过滤 keeps.
    QString filtered();
    void save(const QString& path);
    void load(const QString& path);
    // The conditions saved as name with 余数模式 holding 000101 110222, then written again by an editor in UTF-8 with
    // patterns in their place, and loaded with every other condition off; the editor of 余数模式.
    LongLineEdit* loadedAsAnEditorSavedIt(const QString& name, const QString& patterns);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

namespace {

const Bet First = makeBet({1, 4, 6, 8, 11, 14}, 1);   // remainders by 3: 110222
const Bet Second = makeBet({3, 6, 9, 10, 12, 13}, 2); // 000101
const Bet Third = makeBet({1, 2, 3, 4, 5, 6}, 3);     // 120120

QString keptTwo()
{
    return BetList(std::vector<Bet>{First, Second}).toText();
}

void paste(QWidget* editor, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(editor, QKeySequence::Paste);
    // Qt Test leaves the application's modifiers at Ctrl after the key's release: a key without it clears them.
    QTest::keyRelease(editor, Qt::Key_Control);
}

} // namespace

void tst_BetFilterPageTypedText::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_BetFilterPageTypedText::untickAll()
{
    for (const SwitchSpec& s : conditionTable().switches) {
        if (auto* box = ctl<QCheckBox>(s.objectName); box->isChecked())
            box->setChecked(false);
    }
}

void tst_BetFilterPageTypedText::init()
{
    untickAll();
    m_dialogs.clear();
    betPage()->setBetList(BetList());
}

LongLineEdit* tst_BetFilterPageTypedText::remainderSequences()
{
    ctl<QCheckBox>("ck_Filter_Rmode2")->setChecked(true);
    auto* divisor = ctl<QComboBox>("CB_Filter_Rmode2");
    emit divisor->activated(divisor->findText("3"));
    ctl<QRadioButton>("RB_FIlter_Rmode22")->click();
    auto* edit = ctl<LongLineEdit>("ED_Filter_Rmode2");
    edit->clear();
    edit->setFocus();
    return edit;
}

LongLineEdit* tst_BetFilterPageTypedText::loadedAsAnEditorSavedIt(const QString& name, const QString& patterns)
{
    auto* edit = remainderSequences();
    edit->setText(QStringLiteral("000101 110222"));
    const QString path = m_dir->filePath(name);
    QFile::remove(path);
    save(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QString text = Gbk::decode(file.readAll());
    file.close();
    text.replace(QStringLiteral("000101 110222"), patterns);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return nullptr;
    file.close();

    untickAll();
    edit->clear();
    load(path);
    return edit;
}

QString tst_BetFilterPageTypedText::filtered()
{
    betPage()->setBetList(BetList(std::vector<Bet>{First, Second, Third}));
    betPage()->ResetUndoHistory();
    ctl<QPushButton>("Btn_Filter")->click();
    return betPage()->betList().toText();
}

void tst_BetFilterPageTypedText::save(const QString& path)
{
    m_dialogs.enqueueSaveFileName(path);
    ctl<QPushButton>("Btn_SaveFilter")->click();
}

void tst_BetFilterPageTypedText::load(const QString& path)
{
    m_dialogs.enqueueOpenFileName(path);
    ctl<QPushButton>("Btn_LoadFilter")->click();
}

void tst_BetFilterPageTypedText::pastedColumnFiltersAndComesBackWhole_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("CRLF") << QStringLiteral("\r\n");
}

// 400 patterns of 余数模式 by 3 copied as a column (from a text file or a spreadsheet: a line end after the last
// too) are one list: 过滤 keeps 2 of 3, the undo point and the saved file hold the whole list, and 载入条件 gives
// it back and filters the same.
void tst_BetFilterPageTypedText::pastedColumnFiltersAndComesBackWhole()
{
    QFETCH(QString, lineEnd);
    const QStringList patterns = sixDigitSequences(400, 3, 0);
    const QString list = patterns.join(u' ');
    auto* edit = remainderSequences();
    paste(edit, patterns.join(lineEnd) + lineEnd);
    QCOMPARE(edit->text(), list);
    QVERIFY(m_dialogs.messages().isEmpty());

    QCOMPARE(filtered(), keptTwo());
    const UndoHistory& undo = betPage()->undoHistory();
    QCOMPARE(undo.pointCount(), 2);
    QCOMPARE(restoredPatterns(undo.conditionsAt(1)), list);

    const QString path = m_dir->filePath(QStringLiteral("column.txt"));
    QFile::remove(path);
    save(path);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(Gbk::encode(QStringLiteral("\r\n模式=%1\r\n[区间模式]").arg(list))));

    untickAll();
    edit->setText(QStringLiteral("000000"));
    load(path);
    QVERIFY(ctl<QCheckBox>("ck_Filter_Rmode2")->isChecked());
    QCOMPARE(edit->text(), list);
    QCOMPARE(filtered(), keptTwo());
}

// A file an earlier version saved with a column pasted into 余数模式 (by 3, 保留) as it stood: 110222, 222222 and
// 000101 on lines of their own, CRLF. 载入条件 puts the whole list into the editor and says so on the status line,
// 过滤 keeps the 2 bets of the 3 whose patterns it holds, and 保存条件 writes the list on one line, which loads the
// same without a word.
void tst_BetFilterPageTypedText::columnAnEarlierVersionSavedLoadsWhole()
{
    const QString list = QStringLiteral("110222 222222 000101");
    auto* edit = ctl<LongLineEdit>("ED_Filter_Rmode2");
    edit->setText(QStringLiteral("000000"));
    load(QStringLiteral(TAVRIN_TEST_DATA "/conditions/listOnLines.txt"));
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY(ctl<QCheckBox>("ck_Filter_Rmode2")->isChecked());
    QVERIFY(ctl<QRadioButton>("RB_FIlter_Rmode22")->isChecked());
    QCOMPARE(edit->text(), list);
    QCOMPARE(m_frm->statusText(),
             ConditionTexts::Loaded + QStringLiteral(" “自定义三”页“除…列表中的模式”框在文件中写成了多行，已整个读入"));
    QCOMPARE(filtered(), keptTwo());

    const QString path = m_dir->filePath(QStringLiteral("mended.txt"));
    QFile::remove(path);
    save(path);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(Gbk::encode(QStringLiteral("\r\n模式=%1\r\n[区间模式]").arg(list))));

    untickAll();
    edit->setText(QStringLiteral("000000"));
    load(path);
    QCOMPARE(edit->text(), list);
    QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
    QCOMPARE(filtered(), keptTwo());
}

void tst_BetFilterPageTypedText::linesBelowAListAreJoinedOrNamed_data()
{
    QTest::addColumn<QString>("between"); // the line between the list's two lines
    QTest::addColumn<bool>("named");      // in the load's warning, as line 8
    QTest::newRow("an empty line") << QString() << false;
    QTest::newRow("blanks and a tab") << QStringLiteral("  \t") << false;
    QTest::newRow("U+3000") << QStringLiteral("\u3000") << false;
    QTest::newRow("a note") << QStringLiteral("# 第二部分 2024") << true;
    QTest::newRow("a comment") << QStringLiteral("; 000101") << true;
}

// A hand-written file with 余数模式 (by 3, 保留) on two lines and another line between: 载入条件 puts both lines'
// patterns into the editor, so that 过滤 keeps the 2 bets of the 3 whose patterns they hold. A blank line between
// them is passed over without a word and the list said to be read whole; a note is named in a warning by its line,
// and the list is not said to be read whole. 保存条件 writes the list on one line.
void tst_BetFilterPageTypedText::linesBelowAListAreJoinedOrNamed()
{
    QFETCH(QString, between);
    QFETCH(bool, named);
    const QString path = m_dir->filePath(QStringLiteral("between.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Gbk::encode(QStringLiteral("[余数模式]\r\n启用=Yes\r\n方法=2\r\n除数=3\r\n模式=110222\r\n"
                                              "%1\r\n%2\r\n000101\r\n")
                                   .arg(QStringLiteral("\r\n"), between)));
    }
    auto* edit = ctl<LongLineEdit>("ED_Filter_Rmode2");
    edit->setText(QStringLiteral("000000"));
    load(path);
    QCOMPARE(edit->text(), QStringLiteral("110222 000101"));
    if (named) {
        QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
        QCOMPARE(m_dialogs.messages().size(), 1);
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
        QCOMPARE(m_dialogs.lastMessage().text,
                 ConditionTexts::PassedOver + QStringLiteral("\n第8行（“自定义三”页“除…列表中的模式”框）：") +
                     between);
    } else {
        QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded +
                                          QStringLiteral(" “自定义三”页“除…列表中的模式”框在文件中写成了多行，已整个读入"));
        QVERIFY(m_dialogs.messages().isEmpty());
    }
    QCOMPARE(filtered(), keptTwo());

    const QString saved = m_dir->filePath(QStringLiteral("betweenSaved.txt"));
    QFile::remove(saved);
    save(saved);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(Gbk::encode(QStringLiteral("\r\n模式=110222 000101\r\n[区间模式]"))));
}

void tst_BetFilterPageTypedText::handWrittenListsLoadWithEveryLineNamed_data()
{
    handWrittenListsData();
}

// Hand-written condition files with 号码组合过滤一's list on two lines and a line of another kind between or after
// them, through 载入条件: every line the list does not join is named in the warning by its number, whatever stands
// above it, and only a list that every line below joined is said to be read whole. 保存条件 writes what was read.
void tst_BetFilterPageTypedText::handWrittenListsLoadWithEveryLineNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, list);
    QFETCH(bool, whole);
    QFETCH(QList<int>, namedLines);
    QFETCH(QStringList, namedTexts);
    const QString field = QStringLiteral("“自定义一”页“号码组合过滤一…号码组合”框");
    auto* edit = ctl<LongLineEdit>("ED_Cfilter2");
    edit->setText(QStringLiteral("33"));
    load(handWrittenListPath(file));
    QVERIFY(ctl<QCheckBox>("ck_Cfilter2")->isChecked());
    QCOMPARE(edit->text(), list);
    QCOMPARE(m_frm->statusText(), whole ? ConditionTexts::Loaded + u' ' + ConditionTexts::ReadWhole.arg(field)
                                        : ConditionTexts::Loaded);
    if (namedLines.isEmpty()) {
        QVERIFY(m_dialogs.messages().isEmpty());
    } else {
        QCOMPARE(m_dialogs.messages().size(), 1);
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
        QCOMPARE(m_dialogs.lastMessage().text, handWrittenWarning(namedLines, namedTexts, field));
    }

    const QString saved = m_dir->filePath(QStringLiteral("handWrittenSaved.txt"));
    QFile::remove(saved);
    save(saved);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    QFile back(saved);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QVERIFY(back.readAll().contains(Gbk::encode(QStringLiteral("\r\n号码=") + list + QStringLiteral("\r\n"))));
}

void tst_BetFilterPageTypedText::charactersGbkLacksAreRefusedAndTheRestTaken_data()
{
    QTest::addColumn<QStringList>("toTick");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("byMenu"); // the paste menu's 粘贴, else the keys
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");
    QTest::newRow("余数模式") << QStringList{"ck_Filter_Rmode2"} << "ED_Filter_Rmode2" << false << "110222🎯\r\n000101"
                              << "110222 000101"
                              << "“自定义三”页“除…列表中的模式”框"
                              << "U+1F3AF（🎯）";
    QTest::newRow("号码组合 by its menu") << QStringList{"ck_Cfilter2"} << "ED_Cfilter2" << true << "1\n2방\n3🎯"
                                          << "1 2 3"
                                          << "“自定义一”页“号码组合过滤一…号码组合”框"
                                          << "U+BC29（방）、U+1F3AF（🎯）";
    QTest::newRow("表达式 值列表") << QStringList{"ck_Filter_Expression", "ck_filter_Expression_inList"}
                                   << "ed_filter_ExpressionList" << false << "5\r\n🎯7"
                                   << "5 7"
                                   << "“自定义一”页“自定义表达式过滤(结果为整数)…排除以下列表中的值…值列表”框"
                                   << "U+1F3AF（🎯）";
}

// A paste with a character GBK lacks: a notice names the condition and the character by its code point, and
// the rest of the text is taken, its line breaks as the list's separator.
void tst_BetFilterPageTypedText::charactersGbkLacksAreRefusedAndTheRestTaken()
{
    QFETCH(QStringList, toTick);
    QFETCH(QString, editor);
    QFETCH(bool, byMenu);
    QFETCH(QString, pasted);
    QFETCH(QString, taken);
    QFETCH(QString, field);
    QFETCH(QString, named);
    for (const QString& name : toTick)
        ctl<QCheckBox>(name)->setChecked(true);
    auto* edit = ctl<LongLineEdit>(editor);
    QVERIFY(edit->isEnabled());
    edit->clear();
    if (byMenu) {
        QGuiApplication::clipboard()->setText(pasted);
        emit edit->customContextMenuRequested(QPoint(1, 1));
        auto* menu = m_frm->findChild<QMenu*>("PM_1");
        menu->findChild<QAction*>("Menu_P")->trigger();
        menu->close();
    } else {
        paste(edit, pasted);
    }
    QCOMPARE(edit->text(), taken);
    QCOMPARE(m_dialogs.messages().size(), 1);
    const FakeDialogService::Message notice = m_dialogs.lastMessage();
    QCOMPARE(notice.caption, QStringLiteral("提示"));
    QCOMPARE(notice.text, TypedText::RefusedText.arg(field, named));

    // What the editor took is what the file keeps.
    const QString path = m_dir->filePath(QStringLiteral("refused.txt"));
    QFile::remove(path);
    save(path);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    edit->setText(QStringLiteral("9"));
    load(path);
    QCOMPARE(edit->text(), taken);
}

// Every editor of the filter tabs that takes free text is under the rule, named by its condition: a column
// pasted into it becomes one line, its values apart; a box of one number takes no such line.
void tst_BetFilterPageTypedText::everyFreeEditorTakesAColumnAsItsList()
{
    int guarded = 0;
    int numberBoxes = 0;
    for (const ControlSpec& c : conditionTable().controls) {
        const std::optional<ConditionTextField> free = conditionTextField(c);
        if (!free)
            continue;
        QWidget* w = ctl<QWidget>(c.objectName);
        auto* box = qobject_cast<QComboBox*>(w);
        auto* list = qobject_cast<LongLineEdit*>(w);
        QWidget* edit = box ? static_cast<QWidget*>(box->lineEdit()) : list;
        QVERIFY2(edit, qPrintable(c.objectName));
        const TextEntryGuard* guard = TextEntryGuard::of(w);
        QVERIFY2(guard, qPrintable(c.objectName));
        QCOMPARE(guard->field(), free->field);
        QCOMPARE(free->field, c.shown);
        QVERIFY2(free->field.startsWith(u'“') && !free->field.contains(c.objectName), qPrintable(free->field));
        w->setEnabled(true);
        if (box)
            box->lineEdit()->clear();
        else
            list->clear();
        // A box of one number takes a cell copied with its line end, and refuses a column (no number) by name.
        const bool number = free->rule.number.has_value();
        paste(edit, number ? QStringLiteral("12\r\n") : QStringLiteral("12\r\n3\r\n"));
        QCOMPARE(box ? box->lineEdit()->text() : list->text(), number ? QStringLiteral("12") : QStringLiteral("12 3"));
        if (number) {
            m_dialogs.clear();
            paste(edit, QStringLiteral("\r\n3\r\n"));
            QCOMPARE(box ? box->lineEdit()->text() : list->text(), QStringLiteral("12"));
            QCOMPARE(m_dialogs.messageTexts(),
                     QStringList{TypedText::numberNotTakenMessage(free->field, *free->rule.number, u"12 3")});
            m_dialogs.clear();
            ++numberBoxes;
        }
        ++guarded;
    }
    QVERIFY(m_dialogs.messages().isEmpty());
    // The lists of the three pattern conditions, the six positions, the three number groups with their counts,
    // the better group's three, the five gaps, the listed tails, the two mutex groups, the expression's three and
    // the chosen omission.
    QCOMPARE(guarded, 3 + 6 + 6 + 3 + 5 + 1 + 2 + 3 + 1);
    // 介于's two bounds and the chosen omission.
    QCOMPARE(numberBoxes, 3);
}

// Ctrl+V of "1🎯" into 自定遗漏值, sent to the list as the keyboard sends it: the list shows 1 and the notice names
// 🎯; 过滤 runs on 1 and 保存条件 writes it; Ctrl+Z gives back the value before the paste, which 保存条件 then writes.
void tst_BetFilterPageTypedText::editableListFiltersAndSavesWhatItShows()
{
    ctl<QCheckBox>("ck_selfYL")->setChecked(true);
    auto* box = ctl<QComboBox>("CB_SelfYL");
    QVERIFY(box->isEnabled());
    box->setFocus();
    box->setEditText(QString());
    QTest::keyClicks(box, QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    m_dialogs.clear();
    paste(box, QStringLiteral("1🎯"));
    QCOMPARE(box->currentText(), QStringLiteral("1"));
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{TypedText::RefusedText.arg(QStringLiteral("“自定义一”页“自定义遗漏值过滤…遗漏值”框"),
                                                    QStringLiteral("U+1F3AF（🎯）"))});

    filtered();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(box->currentText(), QStringLiteral("1"));
    const QString path = m_dir->filePath(QStringLiteral("omission.txt"));
    // The value 保存条件 writes under 自定遗漏值.
    const auto savedValue = [&] {
        QFile::remove(path);
        save(path);
        QFile file(path);
        if (m_dialogs.lastMessage().text != ConditionTexts::Saved || !file.open(QIODevice::ReadOnly))
            return QString();
        const QStringList lines = Gbk::decode(file.readAll()).split(QStringLiteral("\r\n"));
        const qsizetype section = lines.indexOf(QStringLiteral("[自定遗漏值]"));
        for (qsizetype i = section + 1; section >= 0 && i < lines.size() && !lines[i].startsWith(u'['); ++i) {
            if (lines[i].startsWith(QStringLiteral("遗漏值=")))
                return lines[i].mid(4);
        }
        return QString();
    };
    QCOMPARE(savedValue(), QStringLiteral("1"));

    QTest::keySequence(box, QKeySequence::Undo);
    QTest::keyRelease(box, Qt::Key_Control);
    QCOMPARE(box->currentText(), QStringLiteral("2"));
    QCOMPARE(savedValue(), QStringLiteral("2"));
}

void tst_BetFilterPageTypedText::digitBoxSaysWhatItDidNotTake_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("notices");
    const QString field = conditionControlName(QStringLiteral("ck_Sum"), QStringLiteral("ED_minSum"));
    QTest::newRow("a cell with its line end") << QStringLiteral("120\r\n") << QStringLiteral("120") << QStringList();
    QTest::newRow("a column") << QStringLiteral("60\r\n140\r\n") << QString()
                              << QStringList{TypedText::NotTakenText.arg(field, QStringLiteral("60 140"))};
    QTest::newRow("letters") << QStringLiteral("abc") << QString()
                             << QStringList{TypedText::NotTakenText.arg(field, QStringLiteral("abc"))};
    QTest::newRow("an emoji") << QStringLiteral("1🎯20") << QStringLiteral("120")
                              << QStringList{TypedText::RefusedText.arg(field, QStringLiteral("U+1F3AF（🎯）"))};
}

// A box of digits of the filter tabs (红球和值's least) takes a paste by its own check: what it cannot take enters
// not at all, and the notice says so; a typed letter goes unsaid, as its key rule has it.
void tst_BetFilterPageTypedText::digitBoxSaysWhatItDidNotTake()
{
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    QFETCH(QStringList, notices);
    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    auto* edit = ctl<QLineEdit>("ED_minSum");
    QVERIFY(edit->isEnabled());
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("a"));
    QCOMPARE(edit->text(), QString());
    QVERIFY(m_dialogs.messages().isEmpty());
    paste(edit, pasted);
    QCOMPARE(edit->text(), held);
    QCOMPARE(m_dialogs.messageTexts(), notices);
}

void tst_BetFilterPageTypedText::numberBoxRefusesTypedKeysOnTheStatusLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("refused");
    int boxes = 0;
    for (const ControlSpec& c : conditionTable().controls) {
        if (!conditionNumberRange(c))
            continue;
        ++boxes;
        const QByteArray name = c.objectName.toUtf8();
        QTest::newRow((name + ", 40 digits").constData())
            << c.objectName << QString("9876543210").repeated(4) << "987654321" << "9876543210";
        QTest::newRow((name + ", 11 nines").constData())
            << c.objectName << QString(11, u'9') << "999999999" << "9999999999";
    }
    // 允许错误条件数's two bounds, 介于's two bounds and the chosen omission.
    QCOMPARE(boxes, 5);
}

// Keys typed past a number box's range are refused one by one on the status line, which names the field and the
// range; the box keeps the number it held, and no notice box comes up for the typing.
void tst_BetFilterPageTypedText::numberBoxRefusesTypedKeysOnTheStatusLine()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, refused);
    const ControlSpec* spec = conditionTable().control(name);
    QVERIFY(spec);
    auto* w = ctl<QWidget>(name);
    const TextEntryGuard* guard = TextEntryGuard::of(w);
    QVERIFY(guard);
    auto* box = qobject_cast<QComboBox*>(w);
    auto* list = qobject_cast<LongLineEdit*>(w);
    auto* edit = qobject_cast<QLineEdit*>(w);
    const auto shown = [&] { return box ? box->currentText() : list ? list->text() : edit->text(); };
    w->setEnabled(true);
    if (box)
        box->setEditText(QString());
    else if (list)
        list->clear();
    else
        edit->clear();
    w->setFocus();
    m_frm->setStatusText(QString());
    QTest::keyClicks(w, typed);
    QCOMPARE(shown(), kept);
    QVERIFY2(m_dialogs.messages().isEmpty(), qPrintable(m_dialogs.messageTexts().join(u'\n')));
    QCOMPARE(m_frm->statusText(),
             TypedText::numberNotTakenMessage(guard->field(), *conditionNumberRange(*spec), refused));
    QVERIFY(m_frm->statusText().contains(QStringLiteral("至2147483647的整数")));
}

// A condition file an editor saved in UTF-8 gives a character GBK lacks into its editor: the save keeps it, writing
// the file in UTF-8 and saying so once, and the file loads and filters as it was.
void tst_BetFilterPageTypedText::charactersGbkLacksAreSavedInUtf8()
{
    const QString patterns = QStringLiteral("000101 \uBC29 110222");
    LongLineEdit* edit = loadedAsAnEditorSavedIt(QStringLiteral("utf8.txt"), patterns);
    QVERIFY(edit);
    QVERIFY(ctl<QCheckBox>("ck_Filter_Rmode2")->isChecked());
    QCOMPARE(edit->text(), patterns);

    const QString again = m_dir->filePath(QStringLiteral("again.txt"));
    QFile::remove(again);
    m_dialogs.clear();
    save(again);
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList({SavedAsUtf8Text.arg(QStringLiteral("U+BC29（\uBC29）"), again), ConditionTexts::Saved}));
    QVERIFY(fileBytes(again).startsWith("\xEF\xBB\xBF"));
    edit->setText(QStringLiteral("000000"));
    load(again);
    QCOMPARE(edit->text(), patterns);
    QCOMPARE(filtered(), keptTwo());
}

// A condition file an editor saved in UTF-8 with U+FFFD, which stands where a read met bytes it could not decode,
// gives it into its editor; the save names the condition and the character and writes nothing, the editors keep every
// condition, and once the user deletes the character the save goes through.
void tst_BetFilterPageTypedText::brokenBytesAreNamedAtSaveAndTheEditorsKeepThem()
{
    const QString broken = QStringLiteral("000101 \uFFFD 110222");
    LongLineEdit* edit = loadedAsAnEditorSavedIt(QStringLiteral("broken.txt"), broken);
    QVERIFY(edit);
    QVERIFY(ctl<QCheckBox>("ck_Filter_Rmode2")->isChecked());
    QCOMPARE(edit->text(), broken);

    m_dialogs.clear();
    const QString again = m_dir->filePath(QStringLiteral("again.txt"));
    QFile::remove(again);
    ctl<QPushButton>("Btn_SaveFilter")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    const FakeDialogService::Message refusal = m_dialogs.lastMessage();
    QCOMPARE(refusal.caption, QStringLiteral("提示"));
    QCOMPARE(refusal.text, TypedText::SaveRefusedText.arg(QStringLiteral("“自定义三”页“除…列表中的模式”框"),
                                                          QStringLiteral("U+FFFD（\uFFFD）")));
    QVERIFY(m_dialogs.fileRequests().isEmpty());
    QVERIFY(ctl<QCheckBox>("ck_Filter_Rmode2")->isChecked());
    QCOMPARE(edit->text(), broken);

    edit->setFocus();
    edit->setCursorPosition(int(broken.indexOf(QChar(0xFFFD))) + 1);
    QTest::keyClick(edit, Qt::Key_Backspace);
    const QString mended = QStringLiteral("000101  110222");
    QCOMPARE(edit->text(), mended);
    save(again);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    QVERIFY(QFile::exists(again));
    edit->setText(QStringLiteral("000000"));
    load(again);
    QCOMPARE(edit->text(), mended);
    QCOMPARE(filtered(), keptTwo());
}

TAVRIN_TEST_MAIN(tst_BetFilterPageTypedText)
#include "tst_BetFilterPageTypedText.moc"
