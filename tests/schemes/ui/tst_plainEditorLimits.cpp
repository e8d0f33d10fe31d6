#include "analysis/groups/userAnalysisGroups.h"
#include "betting/betTexts.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/list/BetList.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/ExportListFrm.h"
#include "core/schemeLoading.h"
#include "core/ui/InOut.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/main.h"
#include "platform/FieldLimits.h"
#include "platform/IniFile.h"
#include "platform/TypedText.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeTexts.h"
#include "schemes/streak/streakAnalysis.h"
#include "schemes/ui/ComArea.h"
#include "schemes/ui/ComAreaFilter.h"
#include "schemes/ui/Expression.h"
#include "schemes/ui/HLT.h"
#include "schemes/ui/autoAnalysis.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

std::vector<DrawRecord> limitsDraws()
{
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 13, 14, 15, 16, 17, 18, 3}};
}

// The 33 reds, two digits each, joined by a separator: with "、" the longest group a zone or a condition means.
QString redsJoined(const QString& separator)
{
    QStringList reds;
    for (int n = 1; n <= 33; ++n)
        reds << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return reds.join(separator);
}

QString countsJoined()
{
    return QStringLiteral("00、01、02、03、04、05、06");
}

// The line edit a plain editor types into.
QLineEdit* typingLine(QWidget* editor)
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        return box->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

} // namespace

class tst_plainEditorLimits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pasteEntersUpToTheFieldsLimit_data();
    void pasteEntersUpToTheFieldsLimit();
    void pastedNameIsSavedAsShown_data();
    void pastedNameIsSavedAsShown();
    void textSetLongerKeepsItsBeginning();
    void longStoredNameIsShownCut_data();
    void longStoredNameIsShownCut();
    void longStoredNameIsCutOnTheTabs();

private:
    // The window that holds the editor, opened from the main window: "areas", "matrix", "expression", "batch",
    // "streak", "export", "detail" (投注列表详细分析) or "filter" and "analysis" (the main window itself).
    QWidget* openWindow(const QString& window);
    // Whether the note stands in a notice or on a status line of the window or the main window.
    bool noted(QWidget* window, const QString& note) const;
    void writeLongNamedSchemes(const QString& name);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_plainEditorLimits::init()
{
    m_dir = std::make_unique<TempAppDir>(limitsDraws());
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Ok);
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_plainEditorLimits::cleanup()
{
    for (QWidget* w : m_frm->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() && w != m_frm.get())
            delete w;
    }
    m_frm.reset();
    m_dir.reset();
}

QWidget* tst_plainEditorLimits::openWindow(const QString& window)
{
    const auto last = [this](auto* type) -> QWidget* {
        using W = std::remove_pointer_t<decltype(type)>;
        const QList<W*> all = m_frm->findChildren<W*>();
        return all.isEmpty() ? nullptr : all.last();
    };
    if (window == QLatin1String("areas")) {
        m_frm->menuItem(QStringLiteral("N24"))->trigger();
        return last(static_cast<TComAreaFrm*>(nullptr));
    }
    if (window == QLatin1String("matrix")) {
        m_frm->menuItem(QStringLiteral("N23"))->trigger();
        return last(static_cast<THLTFrm*>(nullptr));
    }
    if (window == QLatin1String("expression")) {
        m_frm->menuItem(QStringLiteral("N26"))->trigger();
        return last(static_cast<TexpressionFrm*>(nullptr));
    }
    if (window == QLatin1String("import")) {
        m_frm->menuItem(QStringLiteral("Menu_BallsImport"))->trigger();
        return last(static_cast<TInOutFrm*>(nullptr));
    }
    if (window == QLatin1String("streak")) {
        m_frm->menuItem(QStringLiteral("N59"))->trigger();
        return m_frm->autoAnalysisFrm();
    }
    auto* bets = page<BetFilterPage>(m_frm.get());
    if (window == QLatin1String("batch")) {
        bets->setBetList(BetList(std::vector<Bet>(3, Bet{{1, 2, 3, 4, 5, 6}, 1, 0})));
        m_frm->findChild<QAction*>(QStringLiteral("PopM_ComArea"))->trigger();
        return last(static_cast<TComAreaFilterFrm*>(nullptr));
    }
    if (window == QLatin1String("detail")) {
        bets->setBetList(BetList(std::vector<Bet>(3, Bet{{1, 2, 3, 4, 5, 6}, 1, 0})));
        m_frm->findChild<QAction*>(QStringLiteral("detailAnalysis"))->trigger();
        const QList<QWidget*> all = m_frm->findChildren<QWidget*>(QStringLiteral("detailCastListFrm"));
        return all.isEmpty() ? nullptr : all.last();
    }
    if (window == QLatin1String("export")) {
        bets->setBetList(BetList(std::vector<Bet>(3, Bet{{1, 2, 3, 4, 5, 6}, 1, 0})));
        m_frm->findChild<QAction*>(QStringLiteral("PopM_ListExport"))->trigger();
        QWidget* frm = last(static_cast<TExportListFrm*>(nullptr));
        // The separators are for the export only.
        if (frm)
            frm->findChild<QRadioButton*>(QStringLiteral("RadioB_Export"))->click();
        return frm;
    }
    return m_frm.get();
}

bool tst_plainEditorLimits::noted(QWidget* window, const QString& note) const
{
    if (m_dialogs.messageTexts().contains(note))
        return true;
    QList<PanelStatusBar*> bars = window->findChildren<PanelStatusBar*>();
    bars += m_frm->findChildren<PanelStatusBar*>();
    for (const PanelStatusBar* bar : std::as_const(bars)) {
        for (int i = 0; i < bar->panelCount(); ++i) {
            if (bar->panelText(i) == note)
                return true;
        }
    }
    return false;
}

void tst_plainEditorLimits::pasteEntersUpToTheFieldsLimit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("number"); // a box of one number: past its limit, it names its range instead

    const QString name = QStringLiteral("一二三四五六七八九十"); // 20 bytes
    const QString reds = redsJoined(QStringLiteral("、"));       // 130 bytes
    const int nameLimit = int(FieldLimits::NameBytes);
    const int redLimit = int(FieldLimits::RedListBytes);
    const int countLimit = int(FieldLimits::CountListBytes);
    const int integerLimit = int(FieldLimits::IntegerBytes);
    struct Editor
    {
        const char* window;
        const char* editor;
        QString field;
        int limit;
        QString most;  // a text of the limit's length, which enters whole
        QString past;  // a text past it
        QString taken; // what the text past it leaves in the editor
        bool number = false;
    };
    const QString redsPast = reds + QStringLiteral("、01");
    const QString countsPast = countsJoined() + QStringLiteral("、00");
    // 10,000 draws of 100 bytes, as a line of the export reads with a note after it.
    const QString draws =
        (QStringLiteral("2004088:02-10-19-22-24-32-14 ") + QString(70, u'-') + u'\n').repeated(10'000).chopped(1) +
        u'-';
    const QList<Editor> editors = {
        {"areas", "CB_AreaScheme", SchemeTexts::AreaNameField, nameLimit, name, name + u'A', QString()},
        {"areas", "ZoneNameEdit1", SchemeTexts::ZoneNameField.arg(1), nameLimit, name, name + u'A', QString()},
        {"areas", "ZoneNumberEdit1", SchemeTexts::ZoneNumbersField.arg(1), redLimit, reds, redsPast, reds},
        {"matrix", "CB_HLTScheme", SchemeTexts::MatrixNameField, nameLimit, name, u'A' + name, QString()},
        {"expression", "Ed_Name", SchemeTexts::ExpressionNameField, nameLimit, name, name + u'A', QString()},
        {"batch", "ED_ComArea", BatchFilterFields::NewNumbers, redLimit, reds, redsPast, reds},
        {"batch", "ED_Count", BatchFilterFields::NewCounts, countLimit, countsJoined(), countsPast, countsJoined()},
        {"batch", "ed_minCanError", BatchFilterFields::ToleranceMin, integerLimit, QStringLiteral("2147483647"),
         QStringLiteral("21474836470"), QString(), true},
        {"batch", "ED_MaxCanerror", BatchFilterFields::ToleranceMax, integerLimit, QStringLiteral("2147483647"),
         QStringLiteral("21474836470"), QString(), true},
        {"streak", "Edit2", StreakTexts::CountsField, countLimit, countsJoined(), countsPast, countsJoined()},
        {"export", "CB_Rmark", BetTexts::ExportRedSeparatorLabel, int(FieldLimits::SeparatorChoiceBytes),
         QStringLiteral(",逗号,逗"), QStringLiteral(",逗号,逗号"), QString()},
        {"export", "CB_bmark", BetTexts::ExportBlueSeparatorLabel, int(FieldLimits::SeparatorChoiceBytes),
         QStringLiteral("+加号+加"), QStringLiteral("+加号+加号"), QString()},
        {"import", "Memo1", QStringLiteral("开奖号码导入/导出的文字"), int(FieldLimits::DrawLinesBytes), draws,
         draws + u'\n', QString()},
        {"analysis", "ed_AnalysisList", NumberGroupField, redLimit, reds, redsPast, reds},
        {"analysis", "ED_AnalysisList2", NumberGroupIgnoredField, redLimit, reds, redsPast, reds},
        {"detail", "ed_AnalysisList", NumberGroupField, redLimit, reds, redsPast, reds},
        {"analysis", "ED_Link_List", QStringLiteral("号码关联的号码组合"), redLimit, reds, redsPast, reds},
        {"filter", "CB_SelfYL", QString(), integerLimit, QStringLiteral("2147483647"), QStringLiteral("21474836470"),
         QString(), true},
    };
    for (const Editor& e : editors) {
        QVERIFY2(TypedText::gbkBytes(e.most) == e.limit, e.editor);
        QTest::addRow("%s %s at its limit", e.window, e.editor)
            << e.window << e.editor << e.field << e.limit << e.most << e.most << false << e.number;
        QTest::addRow("%s %s past its limit", e.window, e.editor)
            << e.window << e.editor << e.field << e.limit << e.past << e.taken << true << e.number;
    }
}

// Every plain editor that feeds a file takes a paste up to what its field means, whole; past it, the values that
// fit (a text of one line: nothing) and the cut's note naming the field and its limit, or, for a box of one number
// whose number is past its range too, the notice naming the range.
void tst_plainEditorLimits::pasteEntersUpToTheFieldsLimit()
{
    QFETCH(QString, window);
    QFETCH(QString, editor);
    QFETCH(QString, field);
    QFETCH(int, limit);
    QFETCH(QString, pasted);
    QFETCH(QString, taken);
    QFETCH(bool, cut);
    QFETCH(bool, number);
    QWidget* frm = openWindow(window);
    QVERIFY(frm);
    auto* w = control<QWidget>(frm, editor);
    QVERIFY(w);
    QLineEdit* line = typingLine(w);
    auto* memo = qobject_cast<QPlainTextEdit*>(w);
    QVERIFY(line || memo);
    const auto text = [&] { return memo ? memo->toPlainText() : line->text(); };
    // The filter tab names its editors by their condition.
    if (field.isEmpty())
        field = TextEntryGuard::of(w)->field();
    w->setEnabled(true);
    if (memo)
        memo->clear();
    else
        line->clear();
    m_dialogs.clear();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(w, QKeySequence::Paste);
    QCOMPARE(text(), taken);
    QVERIFY(TypedText::gbkBytes(text()) <= limit);
    const QString note = number ? TypedText::numberNotTakenMessage(field, {0, 2147483647}, pasted)
                                : (taken.isEmpty() ? TypedText::CutText : TypedText::CutListText).arg(field).arg(limit);
    QCOMPARE(noted(frm, note), cut);
    // The note is the only word: nothing else was refused.
    if (!cut)
        QVERIFY2(m_dialogs.messageTexts().isEmpty(), qPrintable(m_dialogs.messageTexts().join(u'\n')));
}

void tst_plainEditorLimits::pastedNameIsSavedAsShown_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("intervals") << "N24";
    QTest::newRow("matrix") << "N23";
}

// The paste: a list of megabytes pasted into a manager's name box enters nothing and says so; the name
// typed after it is the name 保存 writes, and the list of names stays short.
void tst_plainEditorLimits::pastedNameIsSavedAsShown()
{
    QFETCH(QString, opener);
    const bool intervals = opener == QLatin1String("N24");
    QWidget* frm = openWindow(intervals ? QStringLiteral("areas") : QStringLiteral("matrix"));
    QVERIFY(frm);
    auto* box = frm->findChild<QComboBox*>(intervals ? "CB_AreaScheme" : "CB_HLTScheme");
    QVERIFY(box);
    box->setFocus();
    box->setEditText(QStringLiteral("方案"));
    box->lineEdit()->selectAll();
    m_dialogs.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("012345,").repeated(200'000));
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(box->currentText(), QStringLiteral("方案"));
    const QString field = intervals ? SchemeTexts::AreaNameField : SchemeTexts::MatrixNameField;
    QVERIFY(noted(frm, TypedText::CutText.arg(field).arg(FieldLimits::NameBytes)));
    box->lineEdit()->end(false);
    QTest::keyClicks(box, QStringLiteral("AB"));
    QCOMPARE(box->currentText(), QStringLiteral("方案AB"));
    if (intervals) {
        frm->findChild<QComboBox*>("CB_1")->setCurrentIndex(0);
        static_cast<TComAreaFrm*>(frm)->CB_1Change();
        frm->findChild<QLineEdit*>("ZoneNameEdit1")->setText(QStringLiteral("金"));
        frm->findChild<QLineEdit*>("ZoneNumberEdit1")->setText(QStringLiteral("1 2"));
    }
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    frm->findChild<QPushButton*>("Btn_Save")->click();
    const IniFile file(m_dir->filePath(intervals ? SchemeLoading::AreasFile : SchemeLoading::MatrixFile));
    const QString section = intervals ? QStringLiteral("Area1") : QStringLiteral("matrix1");
    QCOMPARE(file.readWholeString(section, QStringLiteral("Name")).value_or(QString()), QStringLiteral("方案AB"));
}

// A text the program sets into a field that means no more keeps its beginning up to the limit, no number cut
// in two; a number set longer stays whole, where its own check names it rather than another number be taken.
void tst_plainEditorLimits::textSetLongerKeepsItsBeginning()
{
    QWidget* batch = openWindow(QStringLiteral("batch"));
    QVERIFY(batch);
    auto* numbers = batch->findChild<QLineEdit*>("ED_ComArea");
    numbers->setText(redsJoined(QStringLiteral("、")) + QStringLiteral("、33"));
    QCOMPARE(numbers->text(), redsJoined(QStringLiteral("、")));
    // The limit falls between the digits of 32: it goes whole.
    numbers->setText(QStringLiteral("1 2、") + redsJoined(QStringLiteral("、")));
    QCOMPARE(numbers->text(), QStringLiteral("1 2、") + redsJoined(QStringLiteral("、")).first(31 * 3));
    auto* tolerance = batch->findChild<QLineEdit*>("ed_minCanError");
    tolerance->setText(QStringLiteral("123456789012"));
    QCOMPARE(tolerance->text(), QStringLiteral("123456789012"));
}

void tst_plainEditorLimits::writeLongNamedSchemes(const QString& name)
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("UserSet"))));
    ComAreaFilter area;
    area.Name = name;
    area.aCount = 1;
    area.aName[0] = name;
    area.aNo[0] = QStringLiteral("1 2 3");
    ComAreaFilter other = area;
    other.Name = QStringLiteral("短");
    other.aName[0] = QStringLiteral("一");
    QVERIFY(SchemeLoading::WriteAreaFile(m_dir->filePath(SchemeLoading::AreasFile), {ComAreaFilter(), area, other}, 1));
    HLTFilter matrix = MatrixLayout::defaultScheme();
    matrix.Name = name;
    HLTFilter second = matrix;
    second.Name = QStringLiteral("短");
    QVERIFY(
        SchemeLoading::WriteMatrixFile(m_dir->filePath(SchemeLoading::MatrixFile), {HLTFilter(), matrix, second}, 1));
    m_frm->LoadAreaSchemes();
    m_frm->LoadMatrixSchemes();
}

void tst_plainEditorLimits::longStoredNameIsShownCut_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("intervals") << "areas";
    QTest::newRow("matrix") << "matrix";
}

// A name an earlier version let grow to 200,000 characters: the manager lists its beginning, finds the scheme by
// it, asks 删除 with it, and leaves the file as it was while nothing changed.
void tst_plainEditorLimits::longStoredNameIsShownCut()
{
    QFETCH(QString, window);
    const bool intervals = window == QLatin1String("areas");
    const QString name = QStringLiteral("012345,").repeated(30'000);
    writeLongNamedSchemes(name);
    const QString path = m_dir->filePath(intervals ? SchemeLoading::AreasFile : SchemeLoading::MatrixFile);
    const QByteArray before = fileBytes(path);
    QPointer<QWidget> frm = openWindow(window);
    QVERIFY(frm);
    auto* box = frm->findChild<QComboBox*>(intervals ? "CB_AreaScheme" : "CB_HLTScheme");
    const QString shown = QStringLiteral("012345,012345,0123…");
    QCOMPARE(TypedText::gbkBytes(shown), FieldLimits::NameBytes);
    QCOMPARE(box->itemText(0), shown);
    QCOMPARE(box->currentText(), shown);
    if (intervals)
        QCOMPARE(frm->findChild<QLineEdit*>("ZoneNameEdit1")->text(), shown);
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::No);
    frm->findChild<QPushButton*>("Btn_Delete")->click();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{SchemeTexts::deleteQuestion(shown)});
    // Saved again unchanged, it keeps its name and its zone's name whole.
    m_dialogs.clear();
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    frm->findChild<QPushButton*>("Btn_Save")->click();
    const QString question =
        intervals ? SchemeTexts::AreaOverwriteQuestion : SchemeTexts::matrixOverwriteQuestion(shown);
    QVERIFY(!m_dialogs.messageTexts().isEmpty());
    QCOMPARE(m_dialogs.messageTexts().first(), question);
    qobject_cast<QDialog*>(frm.data())->close();
    QTRY_VERIFY(frm.isNull());
    QCOMPARE(fileBytes(path), before);
}

// The 增强过滤 and 号码分析 tabs list the long names by their beginnings.
void tst_plainEditorLimits::longStoredNameIsCutOnTheTabs()
{
    const QString name = QStringLiteral("012345,").repeated(30'000);
    writeLongNamedSchemes(name);
    const QString shown = FieldLimits::shownName(name);
    for (const char* list :
         {"CB_Filter_ComArea1_Name", "CB_Filter_HLT1_Name", "CB_Analysis_ComArea", "CB_Analysis_SelfHLT"}) {
        auto* box = control<QComboBox>(m_frm.get(), QString::fromLatin1(list));
        QVERIFY2(box, list);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), shown);
        QCOMPARE(box->itemText(1), QStringLiteral("短"));
    }
    auto* zones = control<QComboBox>(m_frm.get(), QStringLiteral("CB_Filter_ComArea1_Area"));
    QVERIFY(zones);
    for (int i = 0; i < zones->count(); ++i)
        QVERIFY(TypedText::gbkBytes(zones->itemText(i)) <= FieldLimits::NameBytes);
}

TAVRIN_TEST_MAIN(tst_plainEditorLimits)
#include "tst_plainEditorLimits.moc"
