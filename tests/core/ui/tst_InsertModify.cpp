/*
 * Drives the draw insert/modify window, TInsertModifyFrm, as a user would and checks what reaches
 * the store. Each slot builds its own FakeDrawEditorHost over seeded draws and, where needed, a
 * period selection, then opens the window through DrawCommands::openInsertWindow or
 * openModifyWindow. The eight editors are reached by object name through edit(): index 0 is the
 * period, 1 to 6 the reds, 7 the blue. After typing, setting text or clicking the commit button,
 * the checks read the fake dialog service's messages, the host's stored draws and reload count,
 * and the editors' texts. Data-driven slots pair a _data function with rows read by QFETCH.
 */
#include "core/DrawStore.h"
#include "core/drawText.h"
#include "core/ui/InsertModify.h"
#include "core/ui/drawCommands.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/drawFixtures.h"
#include "tests/support/ui/FakeDrawEditorHost.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Converts the label's pixmap to an image so that QCOMPARE compares the shown picture with a
// file's picture by content.
QImage pictureOf(const QLabel* label)
{
    return label->pixmap().toImage();
}

// Loads a picture file through the same QPixmap-to-QImage path as pictureOf, so expected and shown
// pictures are compared in the same form; a missing file gives a null image.
QImage fileImage(const QString& path)
{
    return QPixmap(path).toImage();
}

} // namespace

class tst_InsertModify : public QObject
{
    Q_OBJECT

private:
    // Maps an editor index to its object name: 0 gives ED_termNo, 7 gives ED_Blue, and any other
    // index n gives ED_Red<n>, so 3 gives ED_Red3. A name the window lacks yields nullptr from
    // findChild.
    static QLineEdit* edit(TInsertModifyFrm* frm, int field)
    {
        const QString name = field == 0   ? QStringLiteral("ED_termNo")
                             : field == 7 ? QStringLiteral("ED_Blue")
                                          : QStringLiteral("ED_Red%1").arg(field);
        return frm->findChild<QLineEdit*>(name);
    }

    // Returns all eight editor texts in index order, so mid(1) is the seven numbers and mid(1, 6)
    // the six reds.
    static QStringList fieldTexts(TInsertModifyFrm* frm)
    {
        QStringList texts;
        for (int i = 0; i < 8; ++i)
            texts << edit(frm, i)->text();
        return texts;
    }

    // Writes the period first and the numbers after it, so whatever the window does when the
    // period changes happens before the numbers land. QStringList::value gives an empty string
    // past the list's end, so a shorter list empties the remaining editors.
    static void setFields(TInsertModifyFrm* frm, const QStringList& texts)
    {
        for (int i = 0; i < 8; ++i)
            edit(frm, i)->setText(texts.value(i));
    }

    // Presses the commit button with a mouse click, so the commit runs through the button's
    // clicked signal as it does for a user.
    static void commit(TInsertModifyFrm* frm)
    {
        QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("Btn_Commit")), Qt::LeftButton);
    }

private slots:
    // Checks the insert window's caption, its owner window, the editor lengths (seven characters
    // for the period, two for each number) and the six red and one blue picture labels, which
    // start 48 by 48 with the default pictures red.bmp and blue.bmp.
    void windowAndControls()
    {
        FakeDrawEditorHost host({DrawA});
        QVERIFY(host.isValid());
        QPointer<TInsertModifyFrm> frm = DrawCommands::openInsertWindow(host);
        QVERIFY(frm);
        QVERIFY(frm->isVisible());
        QCOMPARE(frm->windowTitle(), QStringLiteral("开奖号码添加/修改"));
        QCOMPARE(frm->parentWidget(), host.ownerWindow());
        QCOMPARE(edit(frm, 0)->maxLength(), 7);
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(edit(frm, i)->maxLength(), 2);
        QCOMPARE(frm->findChild<QPushButton*>(QStringLiteral("Btn_Commit"))->text(), QStringLiteral("提交"));
        const QString balls = host.programFolder() + QStringLiteral("balls/");
        for (int p = 1; p <= 6; ++p) {
            auto* picture = frm->findChild<QLabel*>(QStringLiteral("RedBall%1").arg(p));
            QVERIFY(picture);
            QCOMPARE(picture->size(), QSize(48, 48));
            QCOMPARE(pictureOf(picture), fileImage(balls + QStringLiteral("red.bmp")));
        }
        QCOMPARE(pictureOf(frm->findChild<QLabel*>(QStringLiteral("BlueBall"))),
                 fileImage(balls + QStringLiteral("blue.bmp")));
        frm->close();
        // The QPointer clears only once the window object is deleted; QTRY_VERIFY keeps the event
        // loop running until then, so a close that merely hid the window would fail here.
        QTRY_VERIFY(!frm);
    }

    // Without the default blue picture the window is not built: openInsertWindow returns null, the
    // host is marked as ended, and a single warning with the program's name as caption is shown.
    void missingDefaultPictureEndsTheProgram()
    {
        FakeDrawEditorHost host({DrawA});
        QVERIFY(QFile::remove(host.programFolder() + QStringLiteral("balls/blue.bmp")));
        QVERIFY(!DrawCommands::openInsertWindow(host));
        QVERIFY(host.ended);
        const FakeDialogService::Message message = host.fakeDialogs().lastMessage();
        QCOMPARE(message.text, QStringLiteral("程序结构不完整,请重新安装!"));
        QCOMPARE(message.caption, QStringLiteral("Tavrin"));
        QCOMPARE(message.icon, DialogService::Icon::Warning);
    }

    // With 2004088 and 2004089 stored, the insert window proposes the next period, 2004090, and
    // leaves every number editor empty.
    void insertProposesThePeriodAfterTheLast()
    {
        FakeDrawEditorHost host({DrawA, DrawB});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        QCOMPARE(fieldTexts(frm.get()), (QStringList{QStringLiteral("2004090"), {}, {}, {}, {}, {}, {}, {}}));
    }

    // With no stored draws there is no last period to count on from, and the period editor holds
    // only the four digits expected here.
    void insertOnEmptyList()
    {
        FakeDrawEditorHost host(std::vector<DrawRecord>{});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        QCOMPARE(edit(frm.get(), 0)->text(), QStringLiteral("2005"));
    }

    // With two periods selected, the modify window shows the first of the selection, 2004088, with
    // its stored numbers in editors 1 to 7.
    void modifyShowsTheFirstSelectedPeriod()
    {
        FakeDrawEditorHost host({DrawA, DrawB});
        host.selected = QStringList{QStringLiteral("2004088"), QStringLiteral("2004089")};
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openModifyWindow(host));
        QCOMPARE(
            fieldTexts(frm.get()),
            (QStringList{QStringLiteral("2004088"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("19"),
                         QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("32"), QStringLiteral("14")}));
    }

    // A host built without arguments and with no selection: the modify window still fills in a
    // draw, the one of period 2003001 among that host's draws.
    void modifyWithoutSelection()
    {
        FakeDrawEditorHost host;
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openModifyWindow(host));
        QCOMPARE(
            fieldTexts(frm.get()),
            (QStringList{QStringLiteral("2003001"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                         QStringLiteral("13"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("11")}));
    }

    // setText bypasses the key filter covered in keyFilterPassesDigitsAndBackspace, so these are
    // texts only a paste could bring. A period with a non-digit inside, or with a leading blank,
    // matches no stored period and empties the seven number editors; the exact period brings the
    // stored numbers back.
    void pastedPeriodTextFindsNoRow()
    {
        FakeDrawEditorHost host({DrawA});
        host.selected = QStringList{QStringLiteral("2004088")};
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openModifyWindow(host));
        QCOMPARE(edit(frm.get(), 1)->text(), QStringLiteral("2"));
        edit(frm.get(), 0)->setText(QStringLiteral("2004'88"));
        QCOMPARE(fieldTexts(frm.get()).mid(1), QStringList(7));
        edit(frm.get(), 0)->setText(QStringLiteral("2004088"));
        QCOMPARE(edit(frm.get(), 1)->text(), QStringLiteral("2"));
        edit(frm.get(), 0)->setText(QStringLiteral(" 204088"));
        QCOMPARE(fieldTexts(frm.get()).mid(1), QStringList(7));
    }

    // Typing "20a0-4 0.8+8" leaves "2004088": the letter, minus, blank, dot and plus are refused
    // while the digits pass in order. Editing keys still work, and the blue editor filters the
    // same way, turning "x1-6" into "16".
    void keyFilterPassesDigitsAndBackspace()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        QLineEdit* period = edit(frm.get(), 0);
        period->clear();
        QTest::keyClicks(period, QStringLiteral("20a0-4 0.8+8"));
        QCOMPARE(period->text(), QStringLiteral("2004088"));
        QTest::keyClick(period, Qt::Key_Backspace);
        QCOMPARE(period->text(), QStringLiteral("200408"));
        // Return changes nothing in the text: the six digits left after Backspace are what Ctrl+A
        // then selects.
        QTest::keyClick(period, Qt::Key_Return);
        // Shortcuts are no typed characters: Ctrl+A selects the whole text.
        QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(period->selectedText(), QStringLiteral("200408"));
        QTest::keyClick(period, Qt::Key_End);
        QTest::keyClick(period, Qt::Key_Left);
        // End then Left puts the cursor before the last digit, so Delete removes the final 8 and
        // leaves 20040.
        QTest::keyClick(period, Qt::Key_Delete);
        QCOMPARE(period->text(), QStringLiteral("20040"));
        // Delete as a platform reports it with its character.
        QTest::keyClick(period, Qt::Key_Home);
        // With the cursor first, a Delete whose event text is the character 0x7f still removes the
        // first digit, turning 20040 into 0040, so the filter does not refuse that character as a
        // non-digit.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
        QCoreApplication::sendEvent(period, &del);
        QCOMPARE(period->text(), QStringLiteral("0040"));
        QLineEdit* blue = edit(frm.get(), 7);
        QTest::keyClicks(blue, QStringLiteral("x1-6"));
        QCOMPARE(blue->text(), QStringLiteral("16"));
    }

    // Each row names an editor, the text to put in it and the picture its label must then show: a
    // number in range, with or without a leading zero, shows its own picture (05 shows r5.bmp),
    // while 0, 34, an empty editor or a blue of 17 falls back to red.bmp or blue.bmp.
    void pictureFollowsTheTypedNumber_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        QTest::newRow("red 5") << 1 << QStringLiteral("5") << QStringLiteral("r5.bmp");
        QTest::newRow("red 05") << 3 << QStringLiteral("05") << QStringLiteral("r5.bmp");
        QTest::newRow("red 33") << 6 << QStringLiteral("33") << QStringLiteral("r33.bmp");
        QTest::newRow("red 34") << 2 << QStringLiteral("34") << QStringLiteral("red.bmp");
        QTest::newRow("red 0") << 2 << QStringLiteral("0") << QStringLiteral("red.bmp");
        QTest::newRow("red empty") << 4 << QString() << QStringLiteral("red.bmp");
        QTest::newRow("blue 16") << 7 << QStringLiteral("16") << QStringLiteral("b16.bmp");
        QTest::newRow("blue 17") << 7 << QStringLiteral("17") << QStringLiteral("blue.bmp");
    }

    void pictureFollowsTheTypedNumber()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, file);
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        // Setting 9 first gives the label the picture of 9, so a row expecting a default picture
        // proves the label was put back, not merely left untouched.
        edit(frm.get(), field)->setText(QStringLiteral("9"));
        edit(frm.get(), field)->setText(text);
        // Editor 7 pairs with the label BlueBall and red editor n with RedBall<n>, the same
        // numbering as edit().
        const QString name = field == 7 ? QStringLiteral("BlueBall") : QStringLiteral("RedBall%1").arg(field);
        QCOMPARE(pictureOf(frm->findChild<QLabel*>(name)),
                 fileImage(host.programFolder() + QStringLiteral("balls/") + file));
    }

    // Each row gives the eight editor texts as one comma-separated string, the editor that must
    // end with focus, the expected error text and its caption, which is empty for some checks and
    // the program's name for others.
    void commitChecks_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");

        const QString product = QStringLiteral("Tavrin");
        QTest::newRow("period short") << "200509,1,2,3,4,5,6,7" << 0
                                      << QStringLiteral("期号有误，请输入完整!例如2005001") << product;
        QTest::newRow("pasted period") << "2005-09,1,2,3,4,5,6,7" << 0
                                       << QStringLiteral("期号有误，请输入完整!例如2005001") << product;
        QTest::newRow("period led by a zero") << "0302002,1,2,3,4,5,6,7" << 0 << QStringLiteral("期号必须是7位数字!")
                                              << product;
        QTest::newRow("red 2 empty") << "2005009,1,,3,4,5,6,7" << 2 << QStringLiteral("开奖号码不能为空!") << product;
        QTest::newRow("blue empty") << "2005009,1,2,3,4,5,6," << 7 << QStringLiteral("开奖号码不能为空!") << product;
        // A red equal to a later red is named by its own place and focused: red 1 is 6 like red 6,
        // so red 1 is named. Reds 5 and 6 have a message of their own naming both, with focus on
        // red 6. The last row, 05 and 5, differs as text but not as a number; it gets a separate
        // message, the program's caption and focus on red 1.
        QTest::newRow("red 1 repeated") << "2005009,6,2,3,4,5,6,7" << 1
                                        << QStringLiteral("红球1与后续红球重复，请检查!") << QString();
        QTest::newRow("red 4 repeated") << "2005009,1,2,3,4,4,6,7" << 4
                                        << QStringLiteral("红球4与后续红球重复，请检查!") << QString();
        QTest::newRow("red 5 and 6") << "2005009,1,2,3,4,6,6,7" << 6 << QStringLiteral("红球5与红球6重复，请检查!")
                                     << QString();
        QTest::newRow("blue 17") << "2005009,1,2,3,4,5,6,17" << 7 << QStringLiteral("蓝色球超出1—16，请检查!")
                                 << QString();
        QTest::newRow("red 5 is 40") << "2005009,1,2,3,4,40,6,7" << 5 << QStringLiteral("红球5超出1—33，请检查!")
                                     << QString();
        QTest::newRow("05 and 5") << "2005009,1,2,3,4,05,5,7" << 1 << QStringLiteral("红色球的号码中有重复!")
                                  << product;
    }

    void commitChecks()
    {
        QFETCH(QString, fields);
        QFETCH(int, focus);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        // split keeps empty parts, so "1,,3" and a trailing comma still yield eight texts, with an
        // empty string in the editor's place.
        const QStringList texts = fields.split(QLatin1Char(','));
        setFields(frm.get(), texts);
        commit(frm.get());
        // Exactly one message: the refused commit shows one error, with an error icon, and moves
        // focus to the editor at fault.
        QCOMPARE(host.fakeDialogs().messages().size(), 1);
        const FakeDialogService::Message shown = host.fakeDialogs().lastMessage();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.caption, caption);
        QCOMPARE(shown.icon, DialogService::Icon::Error);
        QCOMPARE(frm->focusWidget(), edit(frm.get(), focus));
        // Nothing stored, the input kept.
        QCOMPARE(host.storedDraws(), std::vector<DrawRecord>{DrawA});
        QCOMPARE(host.reloads, 0);
        QCOMPARE(fieldTexts(frm.get()), texts);
    }

    // The numbers typed stay while the period is mended after its refusal, one key at a time through periods no draw
    // has, and the second commit stores them; the numbers of a stored draw leave with its period.
    void periodMendedAfterItsRefusalKeepsTheNumbers()
    {
        // The proposed period is 2004089, one after the stored 2004088. keyClicks goes through the
        // key filter, so the numbers arrive as a user types them, unsorted.
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        QCOMPARE(edit(frm.get(), 0)->text(), QStringLiteral("2004089"));
        const QStringList numbers{QStringLiteral("33"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("8"),
                                  QStringLiteral("30"), QStringLiteral("7"), QStringLiteral("1")};
        for (int i = 1; i <= 7; ++i)
            QTest::keyClicks(edit(frm.get(), i), numbers[i - 1]);
        QLineEdit* period = edit(frm.get(), 0);
        period->setFocus();
        // End then Backspace cuts the period to 200408, a period no draw has, and the typed
        // numbers stay in their editors.
        QTest::keyClick(period, Qt::Key_End);
        QTest::keyClick(period, Qt::Key_Backspace);
        QCOMPARE(fieldTexts(frm.get()).mid(1), numbers);
        commit(frm.get());
        QCOMPARE(host.fakeDialogs().lastMessage().text, QStringLiteral("期号有误，请输入完整!例如2005001"));
        // The cursor is still at the end: Backspace leaves 20040 and typing 89 makes 2004089
        // again, still a period no draw has, so the numbers stay.
        QTest::keyClick(period, Qt::Key_Backspace);
        QTest::keyClicks(period, QStringLiteral("89"));
        QCOMPARE(fieldTexts(frm.get()).mid(1), numbers);
        commit(frm.get());
        QCOMPARE(host.fakeDialogs().lastMessage().text, QStringLiteral("提交成功!"));
        // The reds are stored sorted: typed as 33, 5, 1, 8, 30, 7 they become 1, 5, 7, 8, 30, 33,
        // with the blue 1 after them.
        QCOMPARE(host.storedDraws(), (std::vector<DrawRecord>{DrawA, {2004089, 1, 5, 7, 8, 30, 33, 1}}));

        // The committed draw is stored now: the next period starts empty.
        QTest::keyClick(period, Qt::Key_Backspace);
        // Backspace moved the period off 2004089, the draw just stored, and typing 0 gives
        // 2004080; the number editors are empty.
        QTest::keyClicks(period, QStringLiteral("0"));
        QCOMPARE(fieldTexts(frm.get()).mid(1), QStringList(7));
    }

    // Numbers typed with leading zeros (05, 01) are read as numbers: the record stored equals
    // DrawB, the same record the previous slot stored from these numbers. The host reloads once,
    // and its period list then ends at 2004089.
    void commitAddsANewDraw()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        setFields(frm.get(),
                  {QStringLiteral("2004089"), QStringLiteral("33"), QStringLiteral("05"), QStringLiteral("1"),
                   QStringLiteral("8"), QStringLiteral("30"), QStringLiteral("7"), QStringLiteral("01")});
        commit(frm.get());
        const FakeDialogService::Message shown = host.fakeDialogs().lastMessage();
        QCOMPARE(shown.text, QStringLiteral("提交成功!"));
        QCOMPARE(shown.caption, QStringLiteral("Tavrin"));
        QCOMPARE(shown.icon, DialogService::Icon::Information);
        QCOMPARE(host.storedDraws(), (std::vector<DrawRecord>{DrawA, DrawB}));
        QCOMPARE(host.reloads, 1);
        QCOMPARE(host.periodLines(), (QStringList{QStringLiteral("2004088"), QStringLiteral("2004089")}));
        // The red editors show the sorted reds, and the window stays open for the next draw.
        QCOMPARE(fieldTexts(frm.get()).mid(1, 6),
                 (QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8"),
                              QStringLiteral("30"), QStringLiteral("33")}));
        QCOMPARE(pictureOf(frm->findChild<QLabel*>(QStringLiteral("RedBall1"))),
                 fileImage(host.programFolder() + QStringLiteral("balls/r1.bmp")));
        // The window stays open after a successful commit, and the first red label shows r1.bmp,
        // the picture of the smallest red after sorting.
        QVERIFY(frm->isVisible());
    }

    // Another program holds the database's write lock: the store's own error, nothing stored, no reload.
    void commitToALockedDatabase()
    {
        FakeDrawEditorHost host({DrawA});
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openInsertWindow(host));
        // The lock is taken after the window has opened and is held to the end of the slot, so
        // only the commit meets it.
        const DatabaseLock lock(host.programFolder() + QStringLiteral("DB/ball.db"));
        QVERIFY(lock.isLocked());
        setFields(frm.get(),
                  {QStringLiteral("2004089"), QStringLiteral("33"), QStringLiteral("05"), QStringLiteral("1"),
                   QStringLiteral("8"), QStringLiteral("30"), QStringLiteral("7"), QStringLiteral("01")});
        commit(frm.get());
        // One message only: the store's text about the locked database, with no success message
        // after it.
        QCOMPARE(host.fakeDialogs().messages().size(), 1);
        const FakeDialogService::Message shown = host.fakeDialogs().lastMessage();
        QCOMPARE(shown.text, QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。"));
        QCOMPARE(shown.icon, DialogService::Icon::Error);
        QCOMPARE(host.reloads, 0);
        QCOMPARE(host.storedDraws(), std::vector<DrawRecord>{DrawA});
    }

    // Modifying the selected 2004088 changes red 6 and the blue; the record keeps its place before
    // DrawB, takes the new values, and the host reloads once.
    void commitChangesAStoredDraw()
    {
        FakeDrawEditorHost host({DrawA, DrawB});
        host.selected = QStringList{QStringLiteral("2004088")};
        std::unique_ptr<TInsertModifyFrm> frm(DrawCommands::openModifyWindow(host));
        edit(frm.get(), 6)->setText(QStringLiteral("31"));
        edit(frm.get(), 7)->setText(QStringLiteral("3"));
        commit(frm.get());
        QCOMPARE(host.fakeDialogs().lastMessage().text, QStringLiteral("提交成功!"));
        QCOMPARE(host.storedDraws(), (std::vector<DrawRecord>{{2004088, 2, 10, 19, 22, 24, 31, 3}, DrawB}));
        QCOMPARE(host.reloads, 1);
    }

    // Three of four periods deleted in one command: DrawB alone remains, the host reloads once for
    // the whole batch, no dialog appears, and the status line reports a start, each period in
    // selection order, then the end.
    void deleteSelectedPeriods()
    {
        const DrawRecord drawC{2005001, 1, 2, 3, 4, 5, 6, 7};
        const DrawRecord drawD{2005002, 1, 2, 3, 4, 5, 8, 7};
        FakeDrawEditorHost host({DrawA, DrawB, drawC, drawD});
        host.selected = QStringList{QStringLiteral("2004088"), QStringLiteral("2005001"), QStringLiteral("2005002")};
        DrawCommands::deleteSelectedPeriods(host);
        QCOMPARE(host.storedDraws(), std::vector<DrawRecord>{DrawB});
        QCOMPARE(host.reloads, 1);
        QCOMPARE(host.periodLines(), QStringList{QStringLiteral("2004089")});
        QVERIFY(host.fakeDialogs().messages().isEmpty());
        QCOMPARE(
            host.statuses,
            (QStringList{QStringLiteral("开始删除选定的记录..."), QStringLiteral("正在删除第2004088期的开奖数据..."),
                         QStringLiteral("正在删除第2005001期的开奖数据..."),
                         QStringLiteral("正在删除第2005002期的开奖数据..."), QStringLiteral("删除操作完成!")}));
    }

    // Each row writes into DrawA's stored blue a value the table's checks would refuse, then runs
    // one command; the expected text is the store's own, filled with DrawA's period. 6.5 is no
    // whole number, and 17 lies past the blue range.
    void storedRowFaultsAreToldInTheProgramsWords_data()
    {
        QTest::addColumn<QVariant>("blue"); // the stored blue of 2004088, written past the table's checks
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("told");
        const QString noWhole = DrawStore::NoWholeNumberRowText.arg(DrawA[0]);
        QTest::newRow("添加 over a row that is no whole number") << QVariant(6.5) << "insert" << noWhole;
        QTest::newRow("删除 of a row that is no whole number") << QVariant(6.5) << "delete" << noWhole;
        QTest::newRow("导出 of a row that is no whole number") << QVariant(6.5) << "export" << noWhole;
        QTest::newRow("导出 of a row out of range")
            << QVariant(17) << "export" << DrawStore::OutOfRangeRowText.arg(DrawA[0]);
    }
    // A row another tool wrote past the table's checks: the command stops with the store's own words.
    void storedRowFaultsAreToldInTheProgramsWords()
    {
        QFETCH(QVariant, blue);
        QFETCH(QString, command);
        QFETCH(QString, told);
        FakeDrawEditorHost host({DrawA, DrawB});
        {
            // A connection of the test's own under the name edit, so the default connection is
            // left alone. The inner scope ends the database and query objects before
            // removeDatabase, as Qt requires.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
            db.setDatabaseName(host.programFolder() + QStringLiteral("DB/ball.db"));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
            QVERIFY(query.prepare(QStringLiteral("UPDATE balls SET \"蓝球\" = ? WHERE \"期号\" = ?")));
            query.addBindValue(blue);
            query.addBindValue(DrawA[0]);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("edit"));
        std::unique_ptr<TInsertModifyFrm> frm;
        // The insert commits a draw for 2004088, the period whose row is faulty; the delete
        // selects that row; the export window must fail to open.
        if (command == QLatin1String("insert")) {
            frm.reset(DrawCommands::openInsertWindow(host));
            setFields(frm.get(),
                      {QStringLiteral("2004088"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("19"),
                       QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("32"), QStringLiteral("14")});
            commit(frm.get());
        } else if (command == QLatin1String("delete")) {
            host.selected = QStringList{QStringLiteral("2004088")};
            DrawCommands::deleteSelectedPeriods(host);
        } else {
            QVERIFY(!DrawCommands::openExportWindow(host));
        }
        // Whichever command ran, exactly one message, the store's text, is shown, and the host
        // never reloads.
        QCOMPARE(host.fakeDialogs().messageTexts(), QStringList{told});
        QCOMPARE(host.reloads, 0);
    }
};

TAVRIN_TEST_MAIN(tst_InsertModify)
#include "tst_InsertModify.moc"
