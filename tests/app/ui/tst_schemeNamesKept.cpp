// Scheme files as editors and earlier versions left them: in UTF-8 with names GBK lacks (前三😀, 한국, 前𠀀三), in
// UTF-16 of either order (an editor's "Unicode") with such names and with names GBK holds, and in GBK whose bytes are
// also UTF-8 of a character no one assigned (瘢逗). Every list that shows scheme names shows them whole, a choice on
// the analysis tab and a manager's 保存 keep them and the file's other schemes, writing GBK where GBK holds the text
// (the bytes as the file had them where nothing changed), else UTF-8 behind a byte order mark, never UTF-16 again or
// a mix; and what did not change is not written: a manager opened and closed, a choice made again, 退出 with the
// settings as they were.
#include "core/schemeLoading.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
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

// How the scheme files stand on the disk.
enum class Form { Utf8, Utf16Le, Utf16Be, Gbk };

// The names of a set of scheme files, and how the files stand.
struct SchemeSet
{
    const char* name;
    Form form;
    QStringList areas;
    QStringList matrices;
    QStringList expressions;
    QString zone; // the first interval scheme's first zone, which the paste menus list too
};

const QStringList LackingAreas{QStringLiteral("前三😀"), QStringLiteral("한국"), QStringLiteral("前𠀀三"),
                               QStringLiteral("后三")};
const QStringList LackingMatrices{QStringLiteral("矩阵😀"), QStringLiteral("행렬"), QStringLiteral("矩𠀀阵"),
                                  QStringLiteral("常规")};
const QStringList LackingExpressions{QStringLiteral("和😀"), QStringLiteral("首"), QStringLiteral("𠀀尾")};
const QString LackingZone = QStringLiteral("头😀");
const QStringList GbkAreas{QStringLiteral("前三"), QStringLiteral("后三"), QStringLiteral("中区")};
const QStringList GbkMatrices{QStringLiteral("矩阵"), QStringLiteral("常规")};
const QStringList GbkExpressions{QStringLiteral("和值"), QStringLiteral("首"), QStringLiteral("尾")};
// 瘢逗 is F1 A3 B6 BA in GBK, and those bytes are also U+63DBA in UTF-8: with ASCII around it alone, a file of it is
// valid UTF-8. The interval file is the one a user saw misread (its scheme listed as "?", written back as Name=?).
const QString Foreign = QStringLiteral("瘢逗");

const SchemeSet SchemeSets[] = {
    {"UTF-8, names GBK lacks", Form::Utf8, LackingAreas, LackingMatrices, LackingExpressions, LackingZone},
    {"UTF-16LE, names GBK lacks", Form::Utf16Le, LackingAreas, LackingMatrices, LackingExpressions, LackingZone},
    {"UTF-16BE, names GBK lacks", Form::Utf16Be, LackingAreas, LackingMatrices, LackingExpressions, LackingZone},
    {"UTF-16LE, names in GBK", Form::Utf16Le, GbkAreas, GbkMatrices, GbkExpressions, QStringLiteral("头")},
    {"UTF-16BE, names in GBK", Form::Utf16Be, GbkAreas, GbkMatrices, GbkExpressions, QStringLiteral("头")},
    {"GBK that is also UTF-8",
     Form::Gbk,
     {Foreign},
     {Foreign, QStringLiteral("m2")},
     {Foreign, QStringLiteral("e2")},
     QStringLiteral("z")},
};

// Whether a write of the set's files must turn to UTF-8 to keep their names.
bool lacksGbk(const SchemeSet& set)
{
    return !Gbk::unencodable(set.areas.join(QString()) + set.matrices.join(QString()) +
                             set.expressions.join(QString()) + set.zone)
                .isEmpty();
}

// The text of an interval file as an editor saves it, nothing chosen.
QString areaText(const SchemeSet& set)
{
    QString text;
    for (qsizetype n = 0; n < set.areas.size(); ++n) {
        text += QStringLiteral("[Area%1]\r\nName=%2\r\naCount=1\r\naName1=%3\r\naNo1=%4 %5 %6\r\n")
                    .arg(n + 1)
                    .arg(set.areas[n], n == 0 ? set.zone : QStringLiteral("z"))
                    .arg(n * 3 + 1)
                    .arg(n * 3 + 2)
                    .arg(n * 3 + 3);
    }
    return text + QStringLiteral("[Used]\r\nidx=0\r\n");
}

// ASCII expressions: a GBK file of 瘢逗 is valid UTF-8 only with ASCII around it.
QString expressionText(const SchemeSet& set)
{
    QString text = QStringLiteral("[Expression]\r\n");
    for (qsizetype n = 0; n < set.expressions.size(); ++n)
        text += QStringLiteral("Exp%1=%2+1\r\nName%1=%3\r\n").arg(n + 1).arg(n + 1).arg(set.expressions[n]);
    return text + QStringLiteral("Used=1\r\n");
}

// The bytes of a text in the form.
QByteArray bytesIn(const QString& text, Form form)
{
    switch (form) {
    case Form::Utf8:
        return text.toUtf8();
    case Form::Utf16Le:
        return utf16FileBytes(text);
    case Form::Utf16Be:
        return utf16FileBytes(text, true);
    case Form::Gbk:
        break;
    }
    return Gbk::encode(text);
}

// The bytes a write of the text gives: GBK where GBK holds the set's names, else UTF-8 behind a byte order mark.
QByteArray writtenBytes(const QString& text, const SchemeSet& set)
{
    return lacksGbk(set) ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : Gbk::encode(text);
}

// What the user is told once of a write of the text to path: only a file that was not UTF-8 and now is.
QStringList noticeOf(const QString& path, const QString& text, const SchemeSet& set)
{
    if (!lacksGbk(set) || set.form == Form::Utf8)
        return {};
    return {SavedAsUtf8Text.arg(TypedText::codePoints(Gbk::unencodable(text)), path)};
}

// The text with its one line from replaced by to.
QString withLine(const QString& text, const QString& from, const QString& to)
{
    const QString line = QStringLiteral("\r\n") + from + QStringLiteral("\r\n");
    Q_ASSERT(text.count(line) == 1);
    QString changed = text;
    return changed.replace(line, QStringLiteral("\r\n") + to + QStringLiteral("\r\n"));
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
    void exitKeepsTheSettingsFile_data();
    void exitKeepsTheSettingsFile();

private:
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    // Writes the set's scheme files as they stand for it, and keeps their texts.
    void writeSchemeFiles(const SchemeSet& set);
    void start();
    // The manager the menu item opens.
    QDialog* openManager(const char* item);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    QString m_areaText;
    QString m_matrixText;
    QString m_expressionText;
};

// A row names its set in SchemeSets.
Q_DECLARE_METATYPE(const SchemeSet*)

void tst_schemeNamesKept::init()
{
    m_dir = std::make_unique<TempAppDir>(std::vector<DrawRecord>{
        {2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 2, 9, 14, 20, 27, 33, 9}});
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(path(QStringLiteral("UserSet"))));
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
}

void tst_schemeNamesKept::cleanup()
{
    m_frm.reset();
    m_dir.reset();
}

void tst_schemeNamesKept::writeSchemeFiles(const SchemeSet& set)
{
    m_areaText = areaText(set);
    m_expressionText = expressionText(set);
    // The matrix file as the program writes it, its text then saved by an editor in the set's form.
    std::vector<HLTFilter> matrices{HLTFilter()};
    for (const QString& name : set.matrices) {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        scheme.Name = name;
        matrices.push_back(scheme);
    }
    const QString matrixPath = path(SchemeLoading::MatrixFile);
    QVERIFY(SchemeLoading::WriteMatrixFile(matrixPath, matrices, 0));
    m_matrixText = Gbk::decodeText(fileBytes(matrixPath));
    QVERIFY(m_matrixText.endsWith(QStringLiteral("\r\n[Used]\r\nidx=0\r\n")));
    writeFileBytes(matrixPath, bytesIn(m_matrixText, set.form));
    writeFileBytes(path(SchemeLoading::ExpressionFile), bytesIn(m_expressionText, set.form));
    QByteArray areas = bytesIn(m_areaText, set.form);
    if (set.form == Form::Gbk) {
        // The file as the user had it.
        areas = fileBytes(QStringLiteral(TAVRIN_TEST_DATA "/encodings/areas_gbk_also_utf8.txt"));
        QCOMPARE(areas, Gbk::encode(m_areaText));
        QVERIFY(areas.contains("\xF1\xA3\xB6\xBA"));
        QCOMPARE(int(Gbk::detectEncoding(areas).encoding), int(Gbk::Encoding::Gbk));
    }
    writeFileBytes(path(SchemeLoading::AreasFile), areas);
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

namespace {

// The names a list shows.
enum class Shown { Areas, Matrices, Expressions, Zone };

QStringList shownNames(const SchemeSet& set, Shown shown)
{
    switch (shown) {
    case Shown::Areas:
        return set.areas;
    case Shown::Matrices:
        return set.matrices;
    case Shown::Expressions:
        return set.expressions;
    case Shown::Zone:
        break;
    }
    return {set.zone};
}

} // namespace

void tst_schemeNamesKept::everyListShowsTheNamesWhole_data()
{
    QTest::addColumn<const SchemeSet*>("set");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("shown");
    const std::pair<const char*, Shown> lists[] = {
        {"CB_Analysis_ComArea", Shown::Areas},
        {"CB_Analysis_SelfHLT", Shown::Matrices},
        {"CB_Analysis_Expression", Shown::Expressions},
        {"CB_redfb_Selfarea", Shown::Areas},
        {"CB_Filter_ComArea1_Name", Shown::Areas},
        {"CB_Filter_HLT1_Name", Shown::Matrices},
        {"CB_Filter_Expression", Shown::Expressions},
        {"CB_Filter_ComArea1_Area", Shown::Zone},
        {"Menu_ComArea", Shown::Areas},
        {"Menu_ComArea/1", Shown::Zone},
        {"Menu_HLT", Shown::Matrices},
        {"N24/CB_AreaScheme", Shown::Areas},
        {"N23/CB_HLTScheme", Shown::Matrices},
        {"N26/ListBox1", Shown::Expressions},
        {"N23/Btn_Analysis/CB_Scheme", Shown::Matrices},
    };
    for (const SchemeSet& set : SchemeSets) {
        for (const auto& [list, shown] : lists)
            QTest::addRow("%s, %s", set.name, list) << &set << QString::fromLatin1(list) << int(shown);
    }
}

void tst_schemeNamesKept::everyListShowsTheNamesWhole()
{
    QFETCH(const SchemeSet*, set);
    QFETCH(QString, list);
    QFETCH(int, shown);
    writeSchemeFiles(*set);
    start();
    QStringList names;
    if (list.startsWith(u"Menu_")) {
        auto* menu = control<QMenu>(m_frm.get(), QStringLiteral("PM_1"))->findChild<QMenu*>(list.section(u'/', 0, 0));
        QVERIFY(menu);
        emit menu->aboutToShow();
        if (list.contains(u'/')) {
            menu = menu->actions().at(list.section(u'/', 1).toInt() - 1)->menu();
            QVERIFY(menu);
            emit menu->aboutToShow();
        }
        names = titlesOf(menu);
    } else if (list.contains(u'/')) {
        QDialog* manager = openManager(qPrintable(list.section(u'/', 0, 0)));
        QVERIFY(manager);
        if (list.section(u'/', 1, 1) == u"Btn_Analysis") {
            // The file chose none: the viewer opens on the scheme the box names.
            choose(manager->findChild<QComboBox*>(QStringLiteral("CB_HLTScheme")), int(set->matrices.size()) - 1);
            manager->findChild<QPushButton*>(QStringLiteral("Btn_Analysis"))->click();
            auto* viewer = m_frm->findChild<TShowHLTFrm*>();
            QVERIFY(viewer);
            names = itemsOf(viewer->findChild<QComboBox*>(list.section(u'/', 2)));
            delete viewer;
        } else if (auto* listed = manager->findChild<QListWidget*>(list.section(u'/', 1))) {
            for (int i = 0; i < listed->count(); ++i)
                names << listed->item(i)->text();
        } else {
            names = itemsOf(manager->findChild<QComboBox*>(list.section(u'/', 1)));
        }
        manager->close();
        delete manager;
    } else {
        // The zones are those of the scheme chosen beside them.
        if (list == u"CB_Filter_ComArea1_Area")
            choose(control<QComboBox>(m_frm.get(), QStringLiteral("CB_Filter_ComArea1_Name")), 0);
        names = itemsOf(control<QComboBox>(m_frm.get(), list));
    }
    QCOMPARE(names, shownNames(*set, Shown(shown)));
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
}

void tst_schemeNamesKept::analysisChoiceKeepsTheNames_data()
{
    QTest::addColumn<const SchemeSet*>("set");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("choiceKey");
    for (const SchemeSet& set : SchemeSets) {
        QTest::addRow("%s, intervals", set.name) << &set << "CB_Analysis_ComArea" << SchemeLoading::AreasFile << "idx";
        QTest::addRow("%s, matrices", set.name) << &set << "CB_Analysis_SelfHLT" << SchemeLoading::MatrixFile << "idx";
        QTest::addRow("%s, expressions", set.name)
            << &set << "CB_Analysis_Expression" << SchemeLoading::ExpressionFile << "Used";
    }
}

// The choice (the list's last scheme) writes its entry and keeps every name and the file's other lines: GBK where
// GBK holds them, else UTF-8 behind a mark, named once where the file was not UTF-8 before; made again, it writes
// nothing; after a restart the lists show the names whole and the choice.
void tst_schemeNamesKept::analysisChoiceKeepsTheNames()
{
    QFETCH(const SchemeSet*, set);
    QFETCH(QString, list);
    QFETCH(QString, file);
    QFETCH(QString, choiceKey);
    writeSchemeFiles(*set);
    const QString text = file == SchemeLoading::AreasFile    ? m_areaText
                         : file == SchemeLoading::MatrixFile ? m_matrixText
                                                             : m_expressionText;
    const QStringList names = file == SchemeLoading::AreasFile    ? set->areas
                              : file == SchemeLoading::MatrixFile ? set->matrices
                                                                  : set->expressions;
    start();
    const int last = int(names.size()) - 1;
    choose(control<QComboBox>(m_frm.get(), list), last);
    const QString written = path(file);
    const QString before = choiceKey + (choiceKey == u"Used" ? QStringLiteral("=1") : QStringLiteral("=0"));
    const QString chosen = withLine(text, before, choiceKey + u'=' + QString::number(last + 1));
    QCOMPARE(fileBytes(written), writtenBytes(chosen, *set));
    QCOMPARE(m_dialogs.messageTexts(), noticeOf(m_frm->state().AppDir + file, chosen, *set));

    const QByteArray bytes = fileBytes(written);
    stamp(written);
    m_dialogs.clear();
    choose(control<QComboBox>(m_frm.get(), list), last);
    QCOMPARE(fileBytes(written), bytes);
    QCOMPARE(modified(written), Past);
    QCOMPARE(m_dialogs.messageTexts(), QStringList());

    start();
    auto* box = control<QComboBox>(m_frm.get(), list);
    QCOMPARE(itemsOf(box), names);
    QCOMPARE(box->currentIndex(), last);
}

void tst_schemeNamesKept::managerSaveKeepsTheNames_data()
{
    QTest::addColumn<const SchemeSet*>("set");
    QTest::addColumn<QString>("item");
    for (const SchemeSet& set : SchemeSets) {
        QTest::addRow("%s, intervals", set.name) << &set << "N24";
        QTest::addRow("%s, matrices", set.name) << &set << "N23";
        QTest::addRow("%s, expressions", set.name) << &set << "N26";
    }
}

// 保存 over the first scheme (the intervals with new numbers in its first zone, the expressions with a new expression)
// writes the file whole again: every scheme keeps its name, the one saved its new content, each other line as it
// stood, in GBK where GBK holds them, else in UTF-8 behind a mark; the lists show them whole after a restart.
void tst_schemeNamesKept::managerSaveKeepsTheNames()
{
    QFETCH(const SchemeSet*, set);
    QFETCH(QString, item);
    writeSchemeFiles(*set);
    const bool intervals = item == u"N24";
    const bool matrices = item == u"N23";
    start();
    QDialog* manager = openManager(qPrintable(item));
    QVERIFY(manager);
    QString file;
    QString saved;
    QStringList told;
    if (intervals || matrices) {
        auto* box = manager->findChild<QComboBox*>(intervals ? QStringLiteral("CB_AreaScheme")
                                                             : QStringLiteral("CB_HLTScheme"));
        choose(box, 0);
        QCOMPARE(box->currentText(), intervals ? set->areas[0] : set->matrices[0]);
        if (intervals) {
            QCOMPARE(manager->findChild<QLineEdit*>(QStringLiteral("ZoneNameEdit1"))->text(), set->zone);
            manager->findChild<QLineEdit*>(QStringLiteral("ZoneNumberEdit1"))->setText(QStringLiteral("30 31"));
        }
        file = intervals ? SchemeLoading::AreasFile : SchemeLoading::MatrixFile;
        // The choice stored is the scheme the analysis tab's box names: none of the intervals (the file chose none),
        // which is stored as -1; the first of the matrices.
        saved = withLine(intervals ? m_areaText : m_matrixText, QStringLiteral("idx=0"),
                         intervals ? QStringLiteral("idx=-1") : QStringLiteral("idx=1"));
        if (intervals)
            saved = withLine(saved, QStringLiteral("aNo1=1 2 3"), QStringLiteral("aNo1=30 31"));
        told << (intervals ? SchemeTexts::AreaOverwriteQuestion
                           : SchemeTexts::matrixOverwriteQuestion(set->matrices[0]));
    } else {
        manager->findChild<QLineEdit*>(QStringLiteral("Ed_Expression"))->setText(QStringLiteral("9+1"));
        manager->findChild<QLineEdit*>(QStringLiteral("Ed_Name"))->setText(set->expressions[0]);
        file = SchemeLoading::ExpressionFile;
        saved = withLine(m_expressionText, QStringLiteral("Exp1=1+1"), QStringLiteral("Exp1=9+1"));
        told << QStringLiteral("已有同名的表达式存在，是否覆盖？");
    }
    m_dialogs.clear();
    manager->findChild<QPushButton*>(QStringLiteral("Btn_Save"))->click();
    told << noticeOf(m_frm->state().AppDir + file, saved, *set);
    if (matrices)
        told << SchemeTexts::MatrixSavedMessage;
    QCOMPARE(fileBytes(path(file)), writtenBytes(saved, *set));
    QCOMPARE(m_dialogs.messageTexts(), told);
    manager->close();
    delete manager;

    start();
    const UserSchemes& schemes = m_frm->state().schemes();
    if (intervals) {
        QCOMPARE(itemsOf(control<QComboBox>(m_frm.get(), QStringLiteral("CB_Analysis_ComArea"))), set->areas);
        QCOMPARE(schemes.AreaSchemes[1].aNo[0], QStringLiteral("30 31"));
        QCOMPARE(schemes.AreaSchemes[1].aName[0], set->zone);
        if (set->areas.size() > 1)
            QCOMPARE(schemes.AreaSchemes[2].aNo[0], QStringLiteral("4 5 6"));
    } else if (matrices) {
        QCOMPARE(itemsOf(control<QComboBox>(m_frm.get(), QStringLiteral("CB_Analysis_SelfHLT"))), set->matrices);
    } else {
        QCOMPARE(itemsOf(control<QComboBox>(m_frm.get(), QStringLiteral("CB_Analysis_Expression"))), set->expressions);
        QCOMPARE(schemes.Expressions.value(0), QStringLiteral("9+1"));
    }
}

void tst_schemeNamesKept::managerOpenedAndClosedLeavesItsFile_data()
{
    QTest::addColumn<const SchemeSet*>("set");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    for (const SchemeSet& set : SchemeSets) {
        QTest::addRow("%s, intervals", set.name) << &set << "N24" << SchemeLoading::AreasFile;
        QTest::addRow("%s, matrices", set.name) << &set << "N23" << SchemeLoading::MatrixFile;
        QTest::addRow("%s, expressions", set.name) << &set << "N26" << SchemeLoading::ExpressionFile;
    }
}

void tst_schemeNamesKept::managerOpenedAndClosedLeavesItsFile()
{
    QFETCH(const SchemeSet*, set);
    QFETCH(QString, item);
    QFETCH(QString, file);
    writeSchemeFiles(*set);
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

void tst_schemeNamesKept::exitKeepsTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the settings file before the first start; empty: none
    QTest::addColumn<QString>("section");  // where the user's note stands
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("utf8"); // the close writes UTF-8 behind a mark
    QTest::addColumn<bool>("told"); // and says so
    const QString settings = QStringLiteral("[FT]\r\nV=20\r\n[Note]\r\nText=%1\r\n");
    const QString lacking = QStringLiteral("前三😀");
    const QString section = QStringLiteral("Note");
    const QString key = QStringLiteral("Text");
    QTest::newRow("none") << QByteArray() << QString() << QString() << QString() << false << false;
    for (const bool bigEndian : {false, true}) {
        const char* order = bigEndian ? "BE" : "LE";
        const QString saved = QStringLiteral(TAVRIN_TEST_DATA "/encodings/yarvset_utf16%1.ini")
                                  .arg(bigEndian ? QStringLiteral("be") : QStringLiteral("le"));
        QTest::addRow("an editor's UTF-16%s", order)
            << fileBytes(saved) << QStringLiteral("备注") << QStringLiteral("说明") << QStringLiteral("注：手工修改")
            << false << false;
        QTest::addRow("UTF-16%s with a character GBK lacks", order)
            << utf16FileBytes(settings.arg(lacking), bigEndian) << section << key << lacking << true << true;
    }
    QTest::newRow("UTF-8 with a character GBK lacks")
        << QByteArray("\xEF\xBB\xBF") + settings.arg(lacking).toUtf8() << section << key << lacking << true << false;
    QTest::newRow("GBK that is also UTF-8")
        << Gbk::encode(settings.arg(Foreign)) << section << key << Foreign << false << false;
}

// 退出 writes the settings into the file a user saved: every line of theirs kept, 整数序列's value read and written
// again, in GBK where GBK holds the text, else in UTF-8 behind a mark, named where the file was not UTF-8 before;
// never UTF-16 again, nor a mix. The next 退出 with the settings as they were writes nothing.
void tst_schemeNamesKept::exitKeepsTheSettingsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, note);
    QFETCH(bool, utf8);
    QFETCH(bool, told);
    const QString settings = path(QStringLiteral("YarvSet.ini"));
    if (!bytes.isEmpty())
        writeFileBytes(settings, bytes);
    start();
    const QString frequency = control<QLineEdit>(m_frm.get(), QStringLiteral("ed_analysis_frq"))->text();
    if (!bytes.isEmpty())
        QCOMPARE(frequency, QStringLiteral("20"));
    QVERIFY(m_frm->close());
    const QByteArray saved = fileBytes(settings);
    QVERIFY(!saved.isEmpty());
    QVERIFY(!saved.contains('\0'));
    QCOMPARE(saved.startsWith("\xEF\xBB\xBF"), utf8);
    const QString text = Gbk::decodeText(saved);
    if (!utf8)
        QCOMPARE(saved, Gbk::encode(text));
    const IniFile read(settings);
    QCOMPARE(read.readString(QStringLiteral("FT"), QStringLiteral("V")), frequency);
    if (!note.isEmpty())
        QCOMPARE(read.readString(section, key), note);
    QStringList messages{MainTexts::ExitQuestion};
    if (told)
        messages << SavedAsUtf8Text.arg(TypedText::codePoints(Gbk::unencodable(text)), settings);
    QCOMPARE(m_dialogs.messageTexts(), messages);

    stamp(settings);
    start();
    QCOMPARE(control<QLineEdit>(m_frm.get(), QStringLiteral("ed_analysis_frq"))->text(), frequency);
    QVERIFY(m_frm->close());
    QCOMPARE(fileBytes(settings), saved);
    QCOMPARE(modified(settings), Past);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{MainTexts::ExitQuestion});
}

TAVRIN_TEST_MAIN(tst_schemeNamesKept)
#include "tst_schemeNamesKept.moc"
