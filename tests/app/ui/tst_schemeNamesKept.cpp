// Scheme files an editor saved in UTF-8 with names GBK lacks (前三😀, 한국, 前𠀀三): every list that shows scheme names
// shows them whole, a choice on the analysis tab and a manager's 保存 keep them and the file's other schemes, and
// what did not change is not written: a manager opened and closed, a choice made again, 退出 with the settings as
// they were.
#include "core/schemeLoading.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/Gbk.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeTexts.h"
#include "schemes/ui/ComArea.h"
#include "schemes/ui/Expression.h"
#include "schemes/ui/HLT.h"
#include "schemes/ui/ShowHLT.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/ui/widgetActions.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

const QStringList AreaNames{QStringLiteral("前三😀"), QStringLiteral("한국"), QStringLiteral("前𠀀三"),
                            QStringLiteral("后三")};
const QStringList MatrixNames{QStringLiteral("矩阵😀"), QStringLiteral("행렬"), QStringLiteral("矩𠀀阵"),
                              QStringLiteral("常规")};
const QStringList ExpressionNames{QStringLiteral("和😀"), QStringLiteral("首"), QStringLiteral("𠀀尾")};
// A zone's name GBK lacks too: the paste menus list it.
const QString ZoneName = QStringLiteral("头😀");

// The text of an interval file as an editor saves it, nothing chosen.
QString areaText()
{
    QString text;
    for (qsizetype n = 0; n < AreaNames.size(); ++n) {
        text += QStringLiteral("[Area%1]\r\nName=%2\r\naCount=1\r\naName1=%3\r\naNo1=%4 %5 %6\r\n")
                    .arg(n + 1)
                    .arg(AreaNames[n], n == 0 ? ZoneName : QStringLiteral("z"))
                    .arg(n * 3 + 1)
                    .arg(n * 3 + 2)
                    .arg(n * 3 + 3);
    }
    return text + QStringLiteral("[Used]\r\nidx=0\r\n");
}

QString expressionText()
{
    return QStringLiteral(
               "[Expression]\r\nExp1=①+②\r\nName1=%1\r\nExp2=①\r\nName2=%2\r\nExp3=⑥\r\nName3=%3\r\nUsed=1\r\n")
        .arg(ExpressionNames[0], ExpressionNames[1], ExpressionNames[2]);
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList titlesOf(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles << action->text();
    return titles;
}

// Names a file holds, each as its reader gives it.
QStringList namesIn(const QString& path, const QString& key)
{
    QStringList names;
    for (const QString& line : Gbk::splitLines(Gbk::decodeText(fileBytes(path)))) {
        if (line.startsWith(key + u'='))
            names << line.mid(key.size() + 1);
    }
    return names;
}

const QDateTime Past(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

void stamp(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(Past, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified().toUTC();
}

} // namespace

class tst_schemeNamesKept : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyListShowsTheNamesWhole_data();
    void everyListShowsTheNamesWhole();
    void analysisChoiceKeepsTheNames_data();
    void analysisChoiceKeepsTheNames();
    void managerSaveKeepsTheNames_data();
    void managerSaveKeepsTheNames();
    void managerOpenedAndClosedLeavesItsFile_data();
    void managerOpenedAndClosedLeavesItsFile();
    void exitWithTheSettingsAsTheyWereLeavesTheFile();

private:
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    void start();
    // The manager the menu item opens.
    QDialog* openManager(const char* item);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_schemeNamesKept::init()
{
    m_dir = std::make_unique<TempAppDir>(std::vector<DrawRecord>{
        {2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 2, 9, 14, 20, 27, 33, 9}});
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(path(QStringLiteral("UserSet"))));
    writeFileBytes(path(SchemeLoading::AreasFile), areaText().toUtf8());
    writeFileBytes(path(SchemeLoading::ExpressionFile), expressionText().toUtf8());
    // The matrix file as the program writes it, then saved by an editor without the byte order mark.
    std::vector<HLTFilter> matrices{HLTFilter()};
    for (const QString& name : MatrixNames) {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        scheme.Name = name;
        matrices.push_back(scheme);
    }
    QVERIFY(SchemeLoading::WriteMatrixFile(path(SchemeLoading::MatrixFile), matrices, 0));
    QByteArray bytes = fileBytes(path(SchemeLoading::MatrixFile));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    writeFileBytes(path(SchemeLoading::MatrixFile), bytes.sliced(3));
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
}

void tst_schemeNamesKept::cleanup()
{
    m_frm.reset();
    m_dir.reset();
}

void tst_schemeNamesKept::start()
{
    m_frm.reset();
    m_dialogs.clear();
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
}

QDialog* tst_schemeNamesKept::openManager(const char* item)
{
    m_frm->menuItem(QString::fromLatin1(item))->trigger();
    const QList<QDialog*> opened = m_frm->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    for (QDialog* dialog : opened) {
        if (qobject_cast<TComAreaFrm*>(dialog) || qobject_cast<THLTFrm*>(dialog) ||
            qobject_cast<TexpressionFrm*>(dialog))
            return dialog;
    }
    return nullptr;
}

void tst_schemeNamesKept::everyListShowsTheNamesWhole_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("analysis tab, intervals") << "CB_Analysis_ComArea" << AreaNames;
    QTest::newRow("analysis tab, matrices") << "CB_Analysis_SelfHLT" << MatrixNames;
    QTest::newRow("analysis tab, expressions") << "CB_Analysis_Expression" << ExpressionNames;
    QTest::newRow("red distribution's own order") << "CB_redfb_Selfarea" << AreaNames;
    QTest::newRow("filter tab, intervals") << "CB_Filter_ComArea1_Name" << AreaNames;
    QTest::newRow("filter tab, matrices") << "CB_Filter_HLT1_Name" << MatrixNames;
    QTest::newRow("filter tab, expressions") << "CB_Filter_Expression" << ExpressionNames;
    QTest::newRow("filter tab, the zones") << "CB_Filter_ComArea1_Area" << QStringList{ZoneName};
    QTest::newRow("paste menu, intervals") << "Menu_ComArea" << AreaNames;
    QTest::newRow("paste menu, the zones") << "Menu_ComArea/1" << QStringList{ZoneName};
    QTest::newRow("paste menu, matrices") << "Menu_HLT" << MatrixNames;
    QTest::newRow("interval manager") << "N24/CB_AreaScheme" << AreaNames;
    QTest::newRow("matrix manager") << "N23/CB_HLTScheme" << MatrixNames;
    QTest::newRow("expression manager") << "N26/ListBox1" << ExpressionNames;
    QTest::newRow("matrix viewer") << "N23/Btn_Analysis/CB_Scheme" << MatrixNames;
}

void tst_schemeNamesKept::everyListShowsTheNamesWhole()
{
    QFETCH(QString, list);
    QFETCH(QStringList, names);
    start();
    QStringList shown;
    if (list.startsWith(u"Menu_")) {
        auto* menu = control<QMenu>(m_frm.get(), QStringLiteral("PM_1"))->findChild<QMenu*>(list.section(u'/', 0, 0));
        QVERIFY(menu);
        emit menu->aboutToShow();
        if (list.contains(u'/')) {
            menu = menu->actions().at(list.section(u'/', 1).toInt() - 1)->menu();
            QVERIFY(menu);
            emit menu->aboutToShow();
        }
        shown = titlesOf(menu);
    } else if (list.contains(u'/')) {
        QDialog* manager = openManager(qPrintable(list.section(u'/', 0, 0)));
        QVERIFY(manager);
        if (list.section(u'/', 1, 1) == u"Btn_Analysis") {
            // The file chose none: the viewer opens on the scheme the box names.
            choose(manager->findChild<QComboBox*>(QStringLiteral("CB_HLTScheme")), 2);
            manager->findChild<QPushButton*>(QStringLiteral("Btn_Analysis"))->click();
            auto* viewer = m_frm->findChild<TShowHLTFrm*>();
            QVERIFY(viewer);
            shown = itemsOf(viewer->findChild<QComboBox*>(list.section(u'/', 2)));
            delete viewer;
        } else if (auto* names = manager->findChild<QListWidget*>(list.section(u'/', 1))) {
            for (int i = 0; i < names->count(); ++i)
                shown << names->item(i)->text();
        } else {
            shown = itemsOf(manager->findChild<QComboBox*>(list.section(u'/', 1)));
        }
        manager->close();
        delete manager;
    } else {
        // The zones are those of the scheme chosen beside them.
        if (list == u"CB_Filter_ComArea1_Area")
            choose(control<QComboBox>(m_frm.get(), QStringLiteral("CB_Filter_ComArea1_Name")), 0);
        shown = itemsOf(control<QComboBox>(m_frm.get(), list));
    }
    QCOMPARE(shown, names);
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
}

void tst_schemeNamesKept::analysisChoiceKeepsTheNames_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("nameKey");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("intervals") << "CB_Analysis_ComArea" << SchemeLoading::AreasFile << "Name" << AreaNames;
    QTest::newRow("matrices") << "CB_Analysis_SelfHLT" << SchemeLoading::MatrixFile << "Name" << MatrixNames;
}

// The choice writes its entry and keeps every name whole; made again, it writes nothing; after a restart the lists
// show the names whole and the choice.
void tst_schemeNamesKept::analysisChoiceKeepsTheNames()
{
    QFETCH(QString, list);
    QFETCH(QString, file);
    QFETCH(QString, nameKey);
    QFETCH(QStringList, names);
    start();
    choose(control<QComboBox>(m_frm.get(), list), 1);
    const QString written = path(file);
    QCOMPARE(namesIn(written, nameKey), names);
    QCOMPARE(namesIn(written, QStringLiteral("idx")), QStringList{QStringLiteral("2")});
    // Read as UTF-8, the file stays so: nothing to tell.
    QVERIFY(fileBytes(written).startsWith("\xEF\xBB\xBF"));
    QCOMPARE(m_dialogs.messageTexts(), QStringList());

    const QByteArray bytes = fileBytes(written);
    stamp(written);
    choose(control<QComboBox>(m_frm.get(), list), 1);
    QCOMPARE(fileBytes(written), bytes);
    QCOMPARE(modified(written), Past);

    start();
    auto* box = control<QComboBox>(m_frm.get(), list);
    QCOMPARE(itemsOf(box), names);
    QCOMPARE(box->currentIndex(), 1);
}

void tst_schemeNamesKept::managerSaveKeepsTheNames_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("intervals") << "N24";
    QTest::newRow("matrices") << "N23";
}

// 保存 over a scheme whose name and zone GBK lack writes the file whole again: every scheme keeps its name, the one
// saved its new content; the lists show them whole after a restart.
void tst_schemeNamesKept::managerSaveKeepsTheNames()
{
    QFETCH(QString, item);
    const bool intervals = item == u"N24";
    start();
    QDialog* manager = openManager(qPrintable(item));
    QVERIFY(manager);
    auto* box =
        manager->findChild<QComboBox*>(intervals ? QStringLiteral("CB_AreaScheme") : QStringLiteral("CB_HLTScheme"));
    choose(box, 0);
    QCOMPARE(box->currentText(), intervals ? AreaNames[0] : MatrixNames[0]);
    if (intervals) {
        QCOMPARE(manager->findChild<QLineEdit*>(QStringLiteral("ZoneNameEdit1"))->text(), ZoneName);
        manager->findChild<QLineEdit*>(QStringLiteral("ZoneNumberEdit1"))->setText(QStringLiteral("30 31"));
    }
    m_dialogs.clear();
    manager->findChild<QPushButton*>(QStringLiteral("Btn_Save"))->click();
    const QString question =
        intervals ? SchemeTexts::AreaOverwriteQuestion : SchemeTexts::matrixOverwriteQuestion(MatrixNames[0]);
    QStringList told{question};
    if (!intervals)
        told << SchemeTexts::MatrixSavedMessage;
    QCOMPARE(m_dialogs.messageTexts(), told);
    const QString written = path(intervals ? SchemeLoading::AreasFile : SchemeLoading::MatrixFile);
    QCOMPARE(namesIn(written, QStringLiteral("Name")), intervals ? AreaNames : MatrixNames);
    if (intervals) {
        QCOMPARE(namesIn(written, QStringLiteral("aNo1")).value(0), QStringLiteral("30 31"));
        QCOMPARE(namesIn(written, QStringLiteral("aName1")).value(0), ZoneName);
    }
    manager->close();
    delete manager;

    start();
    const UserSchemes& schemes = m_frm->state().schemes();
    if (intervals) {
        QCOMPARE(itemsOf(control<QComboBox>(m_frm.get(), QStringLiteral("CB_Analysis_ComArea"))), AreaNames);
        QCOMPARE(schemes.AreaSchemes[1].aNo[0], QStringLiteral("30 31"));
        QCOMPARE(schemes.AreaSchemes[1].aName[0], ZoneName);
        QCOMPARE(schemes.AreaSchemes[2].aNo[0], QStringLiteral("4 5 6"));
    } else {
        QCOMPARE(itemsOf(control<QComboBox>(m_frm.get(), QStringLiteral("CB_Analysis_SelfHLT"))), MatrixNames);
    }
}

void tst_schemeNamesKept::managerOpenedAndClosedLeavesItsFile_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::newRow("intervals") << "N24" << SchemeLoading::AreasFile;
    QTest::newRow("matrices") << "N23" << SchemeLoading::MatrixFile;
    QTest::newRow("expressions") << "N26" << SchemeLoading::ExpressionFile;
}

void tst_schemeNamesKept::managerOpenedAndClosedLeavesItsFile()
{
    QFETCH(QString, item);
    QFETCH(QString, file);
    start();
    const QString kept = path(file);
    const QByteArray bytes = fileBytes(kept);
    stamp(kept);
    QDialog* manager = openManager(qPrintable(item));
    QVERIFY(manager);
    manager->close();
    delete manager;
    QCOMPARE(fileBytes(kept), bytes);
    QCOMPARE(modified(kept), Past);
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
}

// The settings written at one close are not written again at the next, when nothing changed in between.
void tst_schemeNamesKept::exitWithTheSettingsAsTheyWereLeavesTheFile()
{
    const QString settings = path(QStringLiteral("YarvSet.ini"));
    start();
    QVERIFY(m_frm->close());
    const QByteArray bytes = fileBytes(settings);
    QVERIFY(!bytes.isEmpty());
    stamp(settings);
    start();
    QVERIFY(m_frm->close());
    QCOMPARE(fileBytes(settings), bytes);
    QCOMPARE(modified(settings), Past);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{MainTexts::ExitQuestion});
}

TAVRIN_TEST_MAIN(tst_schemeNamesKept)
#include "tst_schemeNamesKept.moc"
