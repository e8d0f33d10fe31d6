// Every command that reads a file the user chooses refuses one that cannot be read, or that holds nothing of what it
// reads (an empty file, one of another kind chosen by mistake), says why, names the file and changes nothing in its
// window: each kind of such file through each command, as the user reaches it.
#include "analysis/groups/importedColumn.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "betting/betTexts.h"
#include "betting/check/listToolTexts.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/filterVerification.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/RedBallCount.h"
#include "betting/ui/filterCHK.h"
#include "core/drawEditing.h"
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
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/unreadableFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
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

// A file with nothing to read, or of another kind than the reader's, chosen by mistake; the same as an editor saves
// them in UTF-16, behind its byte order mark.
enum class ChosenFileKind { Empty, BetList, Picks, Conditions, Png, EmptyUtf16Le, BetListUtf16Be, PicksUtf16Le,
                            ConditionsUtf16Be };

const char* chosenFileKindName(ChosenFileKind kind)
{
    switch (kind) {
    case ChosenFileKind::Empty:
        return "empty";
    case ChosenFileKind::BetList:
        return "a bet list";
    case ChosenFileKind::Picks:
        return "a selection file";
    case ChosenFileKind::Conditions:
        return "a condition file";
    case ChosenFileKind::Png:
        return "a PNG picture";
    case ChosenFileKind::EmptyUtf16Le:
        return "empty, UTF-16LE";
    case ChosenFileKind::BetListUtf16Be:
        return "a bet list in UTF-16BE";
    case ChosenFileKind::PicksUtf16Le:
        return "a selection file in UTF-16LE";
    case ChosenFileKind::ConditionsUtf16Be:
        return "a condition file in UTF-16BE";
    }
    return "";
}

// What a reader does with such a file: takes it as it takes any file of its own, or refuses it, naming the file
// and why.
enum class ChosenFileVerdict {
    Taken,
    NotText,           // bytes neither UTF-8 nor GBK
    NoConditions,      // no key of the condition table
    NoBatchConditions, // no batch condition
    NoPicks,           // a first line other than "=红球="
    NoBets,            // no line (a list's load and merge) or no bet (the red count)
    FirstLineNoBet,    // the list's load or merge stops at its first line
    NoDraws,           // no line but blank ones
    NoData,            // no line but blank ones
    NoGroups,          // no line with a number 1..33
};

struct ChosenFileCase
{
    ChosenFileReader reader;
    ChosenFileKind kind;
    ChosenFileVerdict verdict;
};

// Every reader with an empty file and with files of other kinds, a case a line. 导入's text area takes any text, as
// the user looks it over and 导入 names the first line that is no draw; the streak analysis takes any text for its
// number groups, and 任意导入数据 any text for its column.
const ChosenFileCase ChosenFileCases[] = {
    {ChosenFileReader::Conditions, ChosenFileKind::Empty, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::Conditions, ChosenFileKind::BetList, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::Conditions, ChosenFileKind::Png, ChosenFileVerdict::NotText},
    {ChosenFileReader::BetList, ChosenFileKind::Empty, ChosenFileVerdict::NoBets},
    {ChosenFileReader::BetList, ChosenFileKind::Picks, ChosenFileVerdict::FirstLineNoBet},
    {ChosenFileReader::BetList, ChosenFileKind::Png, ChosenFileVerdict::FirstLineNoBet},
    {ChosenFileReader::BetListAdded, ChosenFileKind::Empty, ChosenFileVerdict::NoBets},
    {ChosenFileReader::BetListAdded, ChosenFileKind::Picks, ChosenFileVerdict::FirstLineNoBet},
    {ChosenFileReader::Selection, ChosenFileKind::Empty, ChosenFileVerdict::NoPicks},
    {ChosenFileReader::Selection, ChosenFileKind::BetList, ChosenFileVerdict::NoPicks},
    {ChosenFileReader::Selection, ChosenFileKind::Png, ChosenFileVerdict::NotText},
    {ChosenFileReader::Verification, ChosenFileKind::Empty, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::Verification, ChosenFileKind::BetList, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::Verification, ChosenFileKind::Png, ChosenFileVerdict::NotText},
    {ChosenFileReader::BatchConditions, ChosenFileKind::Empty, ChosenFileVerdict::NoBatchConditions},
    {ChosenFileReader::BatchConditions, ChosenFileKind::BetList, ChosenFileVerdict::NoBatchConditions},
    {ChosenFileReader::BatchConditions, ChosenFileKind::Png, ChosenFileVerdict::NotText},
    {ChosenFileReader::DrawImport, ChosenFileKind::Empty, ChosenFileVerdict::NoDraws},
    {ChosenFileReader::DrawImport, ChosenFileKind::Conditions, ChosenFileVerdict::Taken},
    {ChosenFileReader::DrawImport, ChosenFileKind::Png, ChosenFileVerdict::NotText},
    {ChosenFileReader::RedCount, ChosenFileKind::Empty, ChosenFileVerdict::NoBets},
    {ChosenFileReader::RedCount, ChosenFileKind::Picks, ChosenFileVerdict::NoBets},
    {ChosenFileReader::RedCount, ChosenFileKind::Conditions, ChosenFileVerdict::NoBets},
    {ChosenFileReader::Streak, ChosenFileKind::Empty, ChosenFileVerdict::NoGroups},
    {ChosenFileReader::Streak, ChosenFileKind::BetList, ChosenFileVerdict::Taken},
    {ChosenFileReader::ImportedColumn, ChosenFileKind::Empty, ChosenFileVerdict::NoData},
    {ChosenFileReader::ImportedColumn, ChosenFileKind::BetList, ChosenFileVerdict::Taken},
    {ChosenFileReader::ImportedColumn, ChosenFileKind::Png, ChosenFileVerdict::NotText},
    // In UTF-16, read as its text: a mark alone is an empty file.
    {ChosenFileReader::Conditions, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::Conditions, ChosenFileKind::BetListUtf16Be, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::BetList, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoBets},
    {ChosenFileReader::BetList, ChosenFileKind::PicksUtf16Le, ChosenFileVerdict::FirstLineNoBet},
    {ChosenFileReader::BetListAdded, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoBets},
    {ChosenFileReader::BetListAdded, ChosenFileKind::PicksUtf16Le, ChosenFileVerdict::FirstLineNoBet},
    {ChosenFileReader::Selection, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoPicks},
    {ChosenFileReader::Selection, ChosenFileKind::BetListUtf16Be, ChosenFileVerdict::NoPicks},
    {ChosenFileReader::Verification, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::Verification, ChosenFileKind::BetListUtf16Be, ChosenFileVerdict::NoConditions},
    {ChosenFileReader::BatchConditions, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoBatchConditions},
    {ChosenFileReader::BatchConditions, ChosenFileKind::BetListUtf16Be, ChosenFileVerdict::NoBatchConditions},
    {ChosenFileReader::DrawImport, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoDraws},
    {ChosenFileReader::DrawImport, ChosenFileKind::ConditionsUtf16Be, ChosenFileVerdict::Taken},
    {ChosenFileReader::RedCount, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoBets},
    {ChosenFileReader::RedCount, ChosenFileKind::PicksUtf16Le, ChosenFileVerdict::NoBets},
    {ChosenFileReader::RedCount, ChosenFileKind::ConditionsUtf16Be, ChosenFileVerdict::NoBets},
    {ChosenFileReader::Streak, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoGroups},
    {ChosenFileReader::Streak, ChosenFileKind::BetListUtf16Be, ChosenFileVerdict::Taken},
    {ChosenFileReader::ImportedColumn, ChosenFileKind::EmptyUtf16Le, ChosenFileVerdict::NoData},
    {ChosenFileReader::ImportedColumn, ChosenFileKind::BetListUtf16Be, ChosenFileVerdict::Taken},
};

const QByteArray ChosenBetList = "01-02-03-04-05-06+07\r\n03-09-14-20-27-33+09\r\n";

// The text of bytes as an editor saves it in UTF-16, its byte order mark first.
QByteArray utf16File(const QByteArray& gbk, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(Gbk::decode(gbk));
}

QByteArray chosenFileBytes(ChosenFileKind kind)
{
    switch (kind) {
    case ChosenFileKind::Empty:
        return QByteArray();
    case ChosenFileKind::BetList:
        return ChosenBetList;
    case ChosenFileKind::Picks:
        return Gbk::encode(QStringLiteral("=红球=\r\n03\r\n09\r\n14\r\n=蓝球=\r\n09\r\n"));
    case ChosenFileKind::Conditions:
        return Gbk::encode(QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=80\r\n最大=120\r\n"));
    case ChosenFileKind::Png: {
        // A picture of noise, whose compressed bytes are no text.
        QImage image(48, 48, QImage::Format_RGB32);
        quint32 noise = 7;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                noise = noise * 1103515245u + 12345u;
                image.setPixel(x, y, noise >> 8);
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    case ChosenFileKind::EmptyUtf16Le:
        return utf16File(chosenFileBytes(ChosenFileKind::Empty), QStringConverter::Utf16LE);
    case ChosenFileKind::BetListUtf16Be:
        return utf16File(chosenFileBytes(ChosenFileKind::BetList), QStringConverter::Utf16BE);
    case ChosenFileKind::PicksUtf16Le:
        return utf16File(chosenFileBytes(ChosenFileKind::Picks), QStringConverter::Utf16LE);
    case ChosenFileKind::ConditionsUtf16Be:
        return utf16File(chosenFileBytes(ChosenFileKind::Conditions), QStringConverter::Utf16BE);
    }
    return QByteArray();
}

// The refusal the verdict names, as it begins and as it ends.
std::pair<QString, QString> expectedRefusal(ChosenFileVerdict verdict, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (verdict) {
    case ChosenFileVerdict::Taken:
        return {};
    case ChosenFileVerdict::NotText: {
        QByteArray bytes;
        Gbk::readBytes(path, bytes);
        return {FileReading::notTextRefusal(path, Gbk::Encoding::Gbk, Gbk::brokenLine(bytes)), {}};
    }
    case ChosenFileVerdict::NoConditions:
        return {ConditionTexts::NothingRead + file, {}};
    case ChosenFileVerdict::NoBatchConditions:
        return {BatchFilterFileTexts::NothingRead + file, {}};
    case ChosenFileVerdict::NoPicks:
        return {BetTexts::SelectionWrongFormat + u'\n' + BetTexts::SelectionNotPicks + file, {}};
    case ChosenFileVerdict::NoBets:
        return {BetTexts::NoBetsRead + file, {}};
    case ChosenFileVerdict::FirstLineNoBet:
        return {QStringLiteral("第1注的候选号码个数不正确！"), QStringLiteral("\r\n\r\n未作任何改动：") + file};
    case ChosenFileVerdict::NoDraws:
        return {DrawEditing::ImportNothingReadText + file, {}};
    case ChosenFileVerdict::NoData:
        return {ImportedColumnNothingRead + file, {}};
    case ChosenFileVerdict::NoGroups:
        return {StreakTexts::NoGroupsRead + file, {}};
    }
    return {};
}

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
        // Whether a command can be given, such as 导入 after a file was taken.
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            shown << w->objectName() + (b->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled"));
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
    void emptyOrOtherKindRefusedByName_data();
    void emptyOrOtherKindRefusedByName();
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
    // Has the reader's window show a read of a file of its own, where it opened empty.
    void showOwnFile(ChosenFileReader reader, QWidget* window);
    // Starts the streak analysis of the file named in its window and waits for its end.
    void runStreak(QWidget* window);
    int importedColumn();
    // The imported column of the analysis grid, a value a draw.
    QStringList importedValues();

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

QStringList tst_unreadableFiles::importedValues()
{
    const ExtStringGrid* analysis = in<ExtStringGrid>(m_frm.get(), "ESG_Detail");
    QStringList values;
    for (int row = 1; row < analysis->rowCount(); ++row)
        values << analysis->cells(importedColumn(), row);
    return values;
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
    if (kind == UnreadableKind::NoPermission)
        TAVRIN_RUN_AS_UNPRIVILEGED_READER();
    const QString path = makeUnreadable(m_files.path(), QString::fromUtf8(QTest::currentDataTag()), kind);
    QVERIFY(!path.isEmpty());
    m_dialogs.removeOnAnswer(kind == UnreadableKind::RemovedAfterDialog);
    QWidget* window = windowOf(reader);
    QVERIFY(window);
    QStringList before = shownState(window);
    const QString list = betPage()->betList().toText();
    const int undoPoints = betPage()->undoHistory().pointCount();
    const QStringList imported = importedValues();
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
    QCOMPARE(m_dialogs.messageTexts(), messages);
    QCOMPARE(m_frm->statusText(), status);
    QCOMPARE(after, before);
    QCOMPARE(betPage()->betList().toText(), list);
    QCOMPARE(betPage()->undoHistory().pointCount(), undoPoints);
    QCOMPARE(importedValues(), imported);
}

void tst_unreadableFiles::runStreak(QWidget* window)
{
    QSignalSpy finished(window, SIGNAL(analysisFinished()));
    in<QAbstractButton>(window, "BitBtn1")->click();
    QVERIFY(finished.size() == 1 || finished.wait(ArrivalWaitMs));
}

void tst_unreadableFiles::showOwnFile(ChosenFileReader reader, QWidget* window)
{
    const auto chosen = [&](const char* name, const QString& text) {
        m_dialogs.enqueueOpenFileName(writeFile(QString::fromLatin1(name), text));
    };
    switch (reader) {
    case ChosenFileReader::Verification:
        chosen("own conditions.txt", QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=80\r\n最大=120\r\n"));
        in<QAbstractButton>(window, "BitBtn1")->click();
        in<QAbstractButton>(window, "BitBtn2")->click();
        QCOMPARE(in<ExtStringGrid>(window, "ExtStringGrid1")->cells(1, 1), QStringLiteral("红球和值"));
        break;
    case ChosenFileReader::BatchConditions:
        chosen("own batch.txt", QStringLiteral("[F1]\r\n号码=01 02 03\r\n个数=1\r\n[容错]\r\n启用=No\r\n"));
        in<QAbstractButton>(window, "Btn_load")->click();
        QCOMPARE(static_cast<TComAreaFilterFrm*>(window)->conditions().size(), std::size_t(1));
        break;
    case ChosenFileReader::RedCount:
        in<QAbstractButton>(window, "RadioButton1")->click();
        in<QAbstractButton>(window, "BitBtn2")->click();
        in<QAbstractButton>(window, "RadioButton2")->click();
        break;
    case ChosenFileReader::Streak:
        in<QLineEdit>(window, "Edit1")->setText(writeFile(QStringLiteral("own groups.txt"), QStringLiteral("1 2\r\n")));
        runStreak(window);
        break;
    default:
        break;
    }
    m_dialogs.clear();
}

void tst_unreadableFiles::emptyOrOtherKindRefusedByName_data()
{
    QTest::addColumn<ChosenFileReader>("reader");
    QTest::addColumn<ChosenFileKind>("kind");
    QTest::addColumn<ChosenFileVerdict>("verdict");
    for (const ChosenFileCase& c : ChosenFileCases) {
        const char* readerName = "";
        for (const auto& [reader, name] : ChosenFileReaders) {
            if (reader == c.reader)
                readerName = name;
        }
        QTest::addRow("%s, %s", readerName, chosenFileKindName(c.kind)) << c.reader << c.kind << c.verdict;
    }
}

// A file with nothing of what the command reads is refused: the message says why and names the file, and the window
// keeps what it showed, the list its history; where the command puts its refusals on the main status line, this one
// stands there too. 过滤条件验证 clears the rows and the counts of the file checked before, which would stand under
// the refused file's name, and shows what it opened with. A file taken shows in the window.
void tst_unreadableFiles::emptyOrOtherKindRefusedByName()
{
    QFETCH(ChosenFileReader, reader);
    QFETCH(ChosenFileKind, kind);
    QFETCH(ChosenFileVerdict, verdict);
    QWidget* window = windowOf(reader);
    QVERIFY(window);
    const QStringList opened = shownState(window);
    showOwnFile(reader, window);
    QStringList before = reader == ChosenFileReader::Verification ? opened : shownState(window);
    const QString list = betPage()->betList().toText();
    const int undoPoints = betPage()->undoHistory().pointCount();
    const QStringList imported = importedValues();
    m_frm->setStatusText(QStringLiteral("before"));

    const QString path = m_files.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".txt"));
    QFile file(path);
    const QByteArray bytes = chosenFileBytes(kind);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    if (reader == ChosenFileReader::Streak && verdict == ChosenFileVerdict::Taken) {
        in<QLineEdit>(window, "Edit1")->setText(path);
        runStreak(window);
    } else {
        read(reader, window, path);
    }

    QStringList after = shownState(window);
    // The edit that the dialog fills is the command's input, not what it changed.
    if (reader == ChosenFileReader::Verification || reader == ChosenFileReader::RedCount ||
        reader == ChosenFileReader::Streak) {
        const auto edit = [](const QString& line) { return line.startsWith(QLatin1String("Edit1=")); };
        before.removeIf(edit);
        after.removeIf(edit);
    }
    QCOMPARE(betPage()->betList().toText(), list);
    QCOMPARE(betPage()->undoHistory().pointCount(), undoPoints);

    if (verdict == ChosenFileVerdict::Taken) {
        QCOMPARE(m_dialogs.messageTexts(), QStringList());
        switch (reader) {
        case ChosenFileReader::DrawImport:
            QCOMPARE(in<QPlainTextEdit>(window, "Memo1")->toPlainText(),
                     Gbk::splitLines(Gbk::decodeText(bytes)).join(u'\n'));
            QVERIFY(in<QAbstractButton>(window, "Btn_Inport")->isEnabled());
            break;
        case ChosenFileReader::Streak:
            QCOMPARE(m_frm->statusText().left(6), QStringLiteral("找到组合数："));
            break;
        case ChosenFileReader::ImportedColumn:
            // The file's last line against the last of the three draws.
            QCOMPARE(importedValues().value(1), QStringLiteral("01-02-03-04-05-06+07"));
            QCOMPARE(importedValues().value(2), QStringLiteral("03-09-14-20-27-33+09"));
            QCOMPARE(m_frm->statusText(), ImportedColumnDoneStatus);
            break;
        default:
            QFAIL("no such taking");
        }
        return;
    }

    const auto [begins, ends] = expectedRefusal(verdict, path);
    QStringList messages = m_dialogs.messageTexts();
    // The merge asks its question before it reads past the first byte.
    if (reader == ChosenFileReader::BetListAdded && verdict == ChosenFileVerdict::FirstLineNoBet)
        QCOMPARE(messages.takeFirst(), BetTexts::MergeDedupQuestion);
    QCOMPARE(messages.size(), 1);
    const QString& message = messages.front();
    if (ends.isEmpty()) {
        QCOMPARE(message, begins);
    } else {
        QVERIFY2(message.startsWith(begins) && message.endsWith(ends), qPrintable(message));
    }
    QString status = QStringLiteral("before");
    switch (reader) {
    case ChosenFileReader::Conditions:
    case ChosenFileReader::ImportedColumn:
    case ChosenFileReader::RedCount:
        status = message;
        break;
    case ChosenFileReader::BetList:
    case ChosenFileReader::BetListAdded:
        status = verdict == ChosenFileVerdict::FirstLineNoBet ? BetTexts::StatusBadFormat : message;
        break;
    default:
        break;
    }
    QCOMPARE(m_frm->statusText(), status);
    QCOMPARE(after, before);
    QCOMPARE(importedValues(), imported);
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
