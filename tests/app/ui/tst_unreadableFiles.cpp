// Every command that reads a file the user chooses refuses one that cannot be read, says why, and changes nothing
// in its window: each kind of such file through each command, as the user reaches it.
#include "analysis/groups/importedColumn.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "betting/betTexts.h"
#include "betting/check/listToolTexts.h"
#include "betting/filter/filterVerification.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/RedBallCount.h"
#include "betting/ui/filterCHK.h"
#include "core/schemeLoading.h"
#include "core/ui/InOut.h"
#include "core/ui/main.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/LongLineEdit.h"
#include "schemes/streak/streakAnalysis.h"
#include "schemes/ui/ComAreaFilter.h"
#include "schemes/ui/autoAnalysis.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/unreadableFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The readers of a chosen file, each as its window reaches it.
enum class ChosenFileReader {
    Conditions,      // 载入过滤条件
    BetList,         // the list's 载入
    BetListAdded,    // the list's 加入
    Selection,       // 载入选号结果
    Verification,    // 过滤条件验证
    BatchConditions, // the batch window's 载入
    DrawImport,      // 开奖号码导入's 选择文件
    RedCount,        // 红球统计 of a file
    Streak,          // the streak analysis's number groups
    ImportedColumn,  // 任意导入数据 of the analysis grid
};

const std::pair<ChosenFileReader, const char*> ChosenFileReaders[] = {
    {ChosenFileReader::Conditions, "载入过滤条件"},        {ChosenFileReader::BetList, "载入投注列表"},
    {ChosenFileReader::BetListAdded, "加入投注列表"},      {ChosenFileReader::Selection, "载入选号结果"},
    {ChosenFileReader::Verification, "过滤条件验证"},      {ChosenFileReader::BatchConditions, "批量过滤载入"},
    {ChosenFileReader::DrawImport, "开奖号码导入"},        {ChosenFileReader::RedCount, "红球统计"},
    {ChosenFileReader::Streak, "连出分析"},                {ChosenFileReader::ImportedColumn, "任意导入数据"},
};

// The dialog's answers, each file of a row that is to go once chosen removed as the dialog closes.
class RemovingDialogs : public FakeDialogService
{
public:
    void removeOnAnswer(bool remove) { m_remove = remove; }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        const QString name = FakeDialogService::openFileName(parent, caption, dir, filter);
        if (m_remove && !name.isEmpty())
            QFile::remove(name);
        return name;
    }

private:
    bool m_remove = false;
};

// What a window shows a user could see change: ticks, texts, choices, labels, list items and small grids; the
// status bars, which tell what happened, aside.
QStringList shownState(const QWidget* root)
{
    QStringList shown;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        bool onStatusBar = false;
        for (const QWidget* p = w; p && p != root && !onStatusBar; p = p->parentWidget())
            onStatusBar = qobject_cast<const QStatusBar*>(p) || p->objectName().startsWith(QLatin1String("StatusB"));
        if (onStatusBar)
            continue;
        const QString name = w->objectName() + u'=';
        if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            shown << name + (b->isChecked() ? u'1' : u'0');
        else if (const auto* e = qobject_cast<const QLineEdit*>(w))
            shown << name + e->text();
        else if (const auto* list = qobject_cast<const LongLineEdit*>(w))
            shown << name + list->text();
        else if (const auto* m = qobject_cast<const QPlainTextEdit*>(w))
            shown << name + m->toPlainText();
        else if (const auto* c = qobject_cast<const QComboBox*>(w))
            shown << name + c->currentText();
        else if (const auto* l = qobject_cast<const QLabel*>(w))
            shown << name + l->text();
        else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                shown << name + list->item(i)->text();
        } else if (const auto* g = qobject_cast<const ExtStringGrid*>(w); g && g->rowCount() * g->colCount() <= 5000) {
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->colCount(); ++c)
                    shown << name + g->cells(c, r);
        }
    }
    return shown;
}

template <typename T> T* topLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(w))
            return found;
    }
    return nullptr;
}

} // namespace

class tst_unreadableFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedAndNothingChanges_data();
    void refusedAndNothingChanges();
    void ownFileAtStartIsPassedOver_data();
    void ownFileAtStartIsPassedOver();

private:
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm); }
    template <typename T> T* in(const QObject* w, const char* name) { return control<T>(w, QString::fromLatin1(name)); }
    QString writeFile(const QString& name, const QString& text);
    // The window the reader works in, opened where the reader opens one.
    QWidget* windowOf(ChosenFileReader reader);
    // Runs the reader on the file the dialog answers with.
    void read(ChosenFileReader reader, QWidget* window, const QString& path);
    int importedColumn();

    QTemporaryDir m_files;
    std::unique_ptr<TempAppDir> m_dir;
    RemovingDialogs m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    QList<QPointer<QWidget>> m_opened;
};

QString tst_unreadableFiles::writeFile(const QString& name, const QString& text)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    const QByteArray bytes = Gbk::encode(text);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// A main window whose readers hold something a refusal must leave: conditions, a list with its history, picks, the
// imported column.
void tst_unreadableFiles::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_dir = std::make_unique<TempAppDir>(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1},
                                                                 {2020002, 7, 8, 9, 10, 11, 12, 2},
                                                                 {2020003, 2, 9, 14, 20, 27, 33, 9}});
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);

    in<QCheckBox>(m_frm.get(), "ck_Sum")->setChecked(true);
    in<QLineEdit>(m_frm.get(), "ED_minSum")->setText(QStringLiteral("80"));
    m_dialogs.enqueueOpenFileName(writeFile(QStringLiteral("bets.txt"), QStringLiteral("01 02 03 04 05 06 07\r\n"
                                                                                      "03 09 14 20 27 33 09\r\n")));
    in<QAction>(m_frm.get(), "PopM_ListOpen")->trigger();
    QCOMPARE(betPage()->betList().count(), 2);
    m_dialogs.enqueueOpenFileName(
        writeFile(QStringLiteral("picks.txt"), QStringLiteral("=红球=\r\n03\r\n09\r\n14\r\n=蓝球=\r\n09\r\n")));
    in<QAbstractButton>(m_frm.get(), "Btn_LoadSelectedBall")->click();
    QCOMPARE(in<QPlainTextEdit>(m_frm.get(), "Memo_SelectBlue")->toPlainText(), QStringLiteral("09"));
    m_dialogs.enqueueOpenFileName(writeFile(QStringLiteral("values.txt"), QStringLiteral("7\r\n8\r\n9\r\n")));
    in<QCheckBox>(m_frm.get(), "CK_Analysis_Custom")->setChecked(true);
    QVERIFY(importedColumn() >= 0);
    QCOMPARE(in<ExtStringGrid>(m_frm.get(), "ESG_Detail")->cells(importedColumn(), 1), QStringLiteral("7"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_unreadableFiles::init()
{
    m_dialogs.clear();
    m_dialogs.removeOnAnswer(false);
}

void tst_unreadableFiles::cleanup()
{
    for (const QPointer<QWidget>& window : std::as_const(m_opened))
        delete window.data();
    m_opened.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int tst_unreadableFiles::importedColumn()
{
    return in<ExtStringGrid>(m_frm.get(), "ESG_Detail")->findColumnGroup(ImportedColumnTitle);
}

QWidget* tst_unreadableFiles::windowOf(ChosenFileReader reader)
{
    QWidget* window = nullptr;
    switch (reader) {
    case ChosenFileReader::Conditions:
    case ChosenFileReader::BetList:
    case ChosenFileReader::BetListAdded:
    case ChosenFileReader::Selection:
        return betPage();
    case ChosenFileReader::ImportedColumn:
        return page<NumberAnalysisPage>(m_frm);
    case ChosenFileReader::Verification:
        in<QAbstractButton>(m_frm.get(), "Btn_filterChk")->click();
        window = topLevel<TFilterchkFrm>();
        break;
    case ChosenFileReader::BatchConditions:
        in<QAction>(m_frm.get(), "PopM_ComArea")->trigger();
        window = m_frm->findChild<TComAreaFilterFrm*>();
        break;
    case ChosenFileReader::DrawImport:
        QTest::mouseClick(m_frm->findChild<QToolButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        window = m_frm->findChild<TInOutFrm*>(QString(), Qt::FindDirectChildrenOnly);
        if (window)
            in<QPlainTextEdit>(window, "Memo1")->setPlainText(QStringLiteral("2020004 01 02 03 04 05 06 07"));
        break;
    case ChosenFileReader::RedCount:
        in<QAction>(m_frm.get(), "PopM_RBCount")->trigger();
        window = m_frm->findChild<TRedBallCountFrm*>(QStringLiteral("RedBallCountFrm"));
        if (window)
            in<QAbstractButton>(window, "RadioButton2")->click();
        break;
    case ChosenFileReader::Streak:
        m_frm->menuItem(QStringLiteral("N59"))->trigger();
        window = m_frm->autoAnalysisFrm();
        break;
    }
    m_opened << window;
    return window;
}

void tst_unreadableFiles::read(ChosenFileReader reader, QWidget* window, const QString& path)
{
    m_dialogs.enqueueOpenFileName(path);
    switch (reader) {
    case ChosenFileReader::Conditions:
        in<QAbstractButton>(window, "Btn_LoadFilter")->click();
        return;
    case ChosenFileReader::BetList:
        in<QAction>(m_frm.get(), "PopM_ListOpen")->trigger();
        return;
    case ChosenFileReader::BetListAdded:
        in<QAction>(m_frm.get(), "PopM_ListAdd")->trigger();
        return;
    case ChosenFileReader::Selection:
        in<QAbstractButton>(window, "Btn_LoadSelectedBall")->click();
        return;
    case ChosenFileReader::BatchConditions:
        in<QAbstractButton>(window, "Btn_load")->click();
        return;
    case ChosenFileReader::DrawImport:
        in<QAbstractButton>(window, "Btn_SelectFile")->click();
        return;
    case ChosenFileReader::ImportedColumn:
        in<QAbstractButton>(window, "SB_Analysis_Custom")->click();
        return;
    // Chosen into the window's edit first, read by the command that uses it.
    case ChosenFileReader::Verification:
    case ChosenFileReader::RedCount:
        in<QAbstractButton>(window, "BitBtn1")->click();
        QCOMPARE(in<QLineEdit>(window, "Edit1")->text(), path);
        in<QAbstractButton>(window, "BitBtn2")->click();
        return;
    case ChosenFileReader::Streak:
        in<QAbstractButton>(window, "SpeedButton1")->click();
        QCOMPARE(in<QLineEdit>(window, "Edit1")->text(), path);
        in<QAbstractButton>(window, "BitBtn1")->click();
        return;
    }
}

void tst_unreadableFiles::refusedAndNothingChanges_data()
{
    QTest::addColumn<ChosenFileReader>("reader");
    QTest::addColumn<UnreadableKind>("kind");
    for (const auto& [reader, readerName] : ChosenFileReaders) {
        for (const UnreadableKind kind : UnreadableKinds)
            QTest::addRow("%s, %s", readerName, unreadableKindName(kind)) << reader << kind;
    }
}

// Where a command has its own words for a missing file (the verification's note, the red count's and the streak
// analysis's refusals), a file that is not there, a folder and a dangling link get those, and the verification's and
// the streak analysis's a pipe or a device too; every other file that cannot be read gets the refusal that says why,
// a pipe or a device before it is opened. The window keeps what it showed, the list its history, and a refusal the command
// put on the main status line stays there in place of the command's "…" text.
void tst_unreadableFiles::refusedAndNothingChanges()
{
    QFETCH(ChosenFileReader, reader);
    QFETCH(UnreadableKind, kind);
    if (!unreadableKindBinds(kind))
        QSKIP("root reads a file whatever its permissions");
    const QString path = makeUnreadable(m_files.path(), QString::fromUtf8(QTest::currentDataTag()), kind);
    QVERIFY(!path.isEmpty());
    m_dialogs.removeOnAnswer(kind == UnreadableKind::RemovedAfterDialog);
    QWidget* window = windowOf(reader);
    QVERIFY(window);
    QStringList before = shownState(window);
    const QString list = betPage()->betList().toText();
    const int undoPoints = betPage()->undoHistory().pointCount();
    ExtStringGrid* analysis = in<ExtStringGrid>(m_frm.get(), "ESG_Detail");
    QStringList imported;
    for (int row = 1; row < analysis->rowCount(); ++row)
        imported << analysis->cells(importedColumn(), row);
    m_frm->setStatusText(QStringLiteral("before"));

    {
        // A pipe or a device is refused before it is opened: the open would wait, the read never end.
        const ReadWatchdog watchdog(path);
        read(reader, window, path);
        QVERIFY2(!watchdog.fired(), "the pipe was opened");
    }

    const bool notThere = kind == UnreadableKind::Missing || kind == UnreadableKind::Folder ||
                          kind == UnreadableKind::DanglingLink || kind == UnreadableKind::RemovedAfterDialog;
    // The verification and the streak analysis take anything that is there but no regular file for no file.
    const bool noFile = notThere || unreadableKindNotRegular(kind);
    const QString refusal = FileReading::refusalText(path, unreadableWhy(kind));
    QStringList messages{refusal};
    QString status = QStringLiteral("before");
    QStringList after = shownState(window);
    switch (reader) {
    case ChosenFileReader::Conditions:
    case ChosenFileReader::BetList:
    case ChosenFileReader::ImportedColumn:
        status = refusal;
        break;
    case ChosenFileReader::BetListAdded:
        // The look before the question reads the first byte: a file that fails at once is refused before it too.
        status = refusal;
        break;
    case ChosenFileReader::Verification:
        if (noFile) {
            messages.clear();
            QCOMPARE(in<QLabel>(window, "LB_Result")->text(), VerificationTexts::NoFile);
            const auto result = [](const QString& line) { return line.startsWith(QLatin1String("LB_Result=")); };
            before.removeIf(result);
            after.removeIf(result);
        }
        break;
    case ChosenFileReader::RedCount:
        if (notThere)
            messages = QStringList{ListToolTexts::RedCountInvalidTarget};
        else
            status = refusal;
        break;
    case ChosenFileReader::Streak:
        if (noFile)
            messages = QStringList{StreakTexts::NoFile};
        break;
    case ChosenFileReader::Selection:
    case ChosenFileReader::BatchConditions:
    case ChosenFileReader::DrawImport:
        break;
    }
    // The edit that the dialog fills is the command's input, not what it changed.
    if (reader == ChosenFileReader::Verification || reader == ChosenFileReader::RedCount ||
        reader == ChosenFileReader::Streak) {
        before.removeAll(QStringLiteral("Edit1="));
        after.removeAll(QStringLiteral("Edit1=") + path);
    }
    // 任意导入数据's button empties the name before its dialog, as a cancelled dialog leaves it.
    if (reader == ChosenFileReader::ImportedColumn) {
        before.removeIf([](const QString& line) { return line.startsWith(QLatin1String("ED_Analysis_Custom=")); });
        QVERIFY(after.removeOne(QStringLiteral("ED_Analysis_Custom=")));
    }
    QCOMPARE(m_dialogs.messageTexts(), messages);
    QCOMPARE(m_frm->statusText(), status);
    QCOMPARE(after, before);
    QCOMPARE(betPage()->betList().toText(), list);
    QCOMPARE(betPage()->undoHistory().pointCount(), undoPoints);
    for (int row = 1; row < analysis->rowCount(); ++row)
        QCOMPARE(analysis->cells(importedColumn(), row), imported.value(row - 1));
}

// What a start finds in place of one of the program's own files.
enum class OwnFileKind { Fifo, DeviceLink, Folder, DanglingLink };

void tst_unreadableFiles::ownFileAtStartIsPassedOver_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<OwnFileKind>("kind");
    const QString files[] = {QStringLiteral("YarvSet.ini"), QStringLiteral("update.ini"),  SchemeLoading::AreasFile,
                             SchemeLoading::MatrixFile,     SchemeLoading::ExpressionFile, SchemeLoading::OldAreasStore,
                             SchemeLoading::OldMatrixStore};
    const std::pair<OwnFileKind, const char*> kinds[] = {{OwnFileKind::Fifo, "fifo"},
                                                         {OwnFileKind::DeviceLink, "link to a device"},
                                                         {OwnFileKind::Folder, "folder"},
                                                         {OwnFileKind::DanglingLink, "dangling link"}};
    for (const QString& file : files) {
        for (const auto& [kind, kindName] : kinds)
            QTest::addRow("%s, %s", qPrintable(file), kindName) << file << kind;
    }
}

// A folder, a pipe or a device in place of one of the program's own files neither holds the start nor is taken for
// the file: the start goes on without it and says so once, naming it, and nothing is written over it, the settings
// at close included (they say why). A dangling link is a file not there yet, as it always was.
void tst_unreadableFiles::ownFileAtStartIsPassedOver()
{
    QFETCH(QString, file);
    QFETCH(OwnFileKind, kind);
    TempAppDir dir(std::vector<DrawRecord>{{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}});
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    QFile::remove(path);
    switch (kind) {
    case OwnFileKind::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case OwnFileKind::DeviceLink:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case OwnFileKind::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case OwnFileKind::DanglingLink:
        QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
        break;
    }
    const auto standsAsMade = [&] {
        const QFileInfo info(path);
        switch (kind) {
        case OwnFileKind::Fifo: {
            struct stat looked;
            return ::lstat(QFile::encodeName(path).constData(), &looked) == 0 && S_ISFIFO(looked.st_mode);
        }
        case OwnFileKind::DeviceLink:
            return info.isSymLink() && info.symLinkTarget() == QStringLiteral("/dev/zero");
        case OwnFileKind::Folder:
            return info.isDir() && QDir(path).isEmpty();
        case OwnFileKind::DanglingLink:
            return info.isSymLink();
        }
        return false;
    };

    FakeDialogService dialogs;
    dialogs.setDefaultAnswer(DialogService::Yes);
    FakeLauncher launcher;
    {
        std::unique_ptr<TMainFrm> frm;
        {
            const ReadWatchdog watchdog(path);
            frm = openMainWindow(dir, dialogs, launcher);
            QVERIFY2(!watchdog.fired(), "the pipe was opened");
        }
        QVERIFY(frm);
        const QString shownPath = frm->state().AppDir + file;
        QStringList said;
        if (kind != OwnFileKind::DanglingLink) {
            const bool store = file == SchemeLoading::OldAreasStore || file == SchemeLoading::OldMatrixStore;
            said << (store ? SchemeLoading::StoreUnreadableText + file + QStringLiteral(" (") +
                                 FileReading::NotRegularFile + u')'
                           : FileReading::ownFileNotRegularText(shownPath));
        }
        QCOMPARE(dialogs.messageTexts(), said);
        QVERIFY(standsAsMade());
        showQuietly(*frm);
        dialogs.clear();
        const ReadWatchdog watchdog(path);
        QVERIFY(frm->close());
        QVERIFY2(!watchdog.fired(), "the pipe was opened");
        const QStringList closing = dialogs.messageTexts();
        const QString refusal = FileReading::notRegularWriteRefusal(shownPath);
        QCOMPARE(closing.contains(refusal), file == QLatin1String("YarvSet.ini") && kind != OwnFileKind::DanglingLink);
    }
    QVERIFY(standsAsMade());
}

TAVRIN_TEST_MAIN(tst_unreadableFiles)
#include "tst_unreadableFiles.moc"
