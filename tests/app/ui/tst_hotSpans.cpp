// A hot or cold span of 冷热分析 past the stored draws counts every draw, in the analysis tab and in 投注列表详细分析
// alike: one draw more than there are, or the largest number, finds what as many as there are finds.
#include "analysis/groups/redHistoryGroups.h"
#include "betting/list/BetList.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/main.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <limits>
#include <set>

namespace {

// Hot, warm and cold as a window shows them for the draw after the latest.
struct Classes
{
    QStringList hot, warm, cold;
    bool operator==(const Classes&) const = default;
};

// Types the span into the edit of the window's hot/cold panel, the other edits at their defaults, and refreshes.
void refresh(QWidget* window, const QString& edit, const QString& span)
{
    const QStringList& defaults = HotColdEditDefaults;
    const QStringList edits{QStringLiteral("ED_analysis_hot1"), QStringLiteral("ED_analysis_hot2"),
                            QStringLiteral("ED_analysis_hot3")};
    for (int i = 0; i < 3; ++i)
        control<QLineEdit>(window, edits[i])->setText(edits[i] == edit ? span : defaults[i]);
    control<QToolButton>(window, QStringLiteral("SBT_analysis_hot"))->click();
}

QString shown(const Classes& c)
{
    return QStringLiteral("hot %1 | warm %2 | cold %3").arg(c.hot.join(u' '), c.warm.join(u' '), c.cold.join(u' '));
}

} // namespace

class tst_hotSpans : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void spanPastTheDrawsCountsEveryDraw_data();
    void spanPastTheDrawsCountsEveryDraw();

private:
    // The classes of the reds with the span typed into the edit.
    Classes analysisClasses(const QString& edit, const QString& span);
    Classes detailClasses(const QString& edit, const QString& span);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    QPointer<QWidget> m_detail;
    int m_stored = 0;
};

void tst_hotSpans::initTestCase()
{
    m_stored = int(loadRealDraws().size());
    QVERIFY(m_stored > 0);
    m_dir = std::make_unique<TempAppDir>();
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    control<QCheckBox>(m_frm.get(), QStringLiteral("ck_analysis_hot"))->click();

    // Six bets that hold every red, so that the detail's lists name the class of each.
    std::vector<Bet> bets{Bet{{1, 2, 3, 4, 5, 6}, 1, 0},       Bet{{7, 8, 9, 10, 11, 12}, 1, 0},
                          Bet{{13, 14, 15, 16, 17, 18}, 1, 0}, Bet{{19, 20, 21, 22, 23, 24}, 1, 0},
                          Bet{{25, 26, 27, 28, 29, 30}, 1, 0}, Bet{{28, 29, 30, 31, 32, 33}, 1, 0}};
    page<BetFilterPage>(m_frm)->setBetList(BetList(std::move(bets)));
    control<QAction>(m_frm.get(), QStringLiteral("detailAnalysis"))->trigger();
    const QList<QWidget*> detail = m_frm->findChildren<QWidget*>(QStringLiteral("detailCastListFrm"));
    QCOMPARE(detail.size(), 1);
    m_detail = detail.first();
    control<QCheckBox>(m_detail.data(), QStringLiteral("ck_analysis_hot"))->click();
    QVERIFY(m_dialogs.messageTexts().isEmpty());
}

void tst_hotSpans::cleanupTestCase()
{
    delete m_detail.data();
    m_frm.reset();
}

Classes tst_hotSpans::analysisClasses(const QString& edit, const QString& span)
{
    refresh(m_frm.get(), edit, span);
    // "下期热号23个： 01 02 … 温号…个： … 冷号…个： …"
    static const QRegularExpression next(
        QStringLiteral("下期热号\\d+个：([ \\d]*) 温号\\d+个：([ \\d]*) 冷号\\d+个：([ \\d]*)$"));
    const QRegularExpressionMatch m = next.match(m_frm->statusText());
    if (!m.hasMatch())
        return {{m_frm->statusText()}, {}, {}};
    const auto numbers = [&m](int n) { return m.captured(n).split(u' ', Qt::SkipEmptyParts); };
    return {numbers(1), numbers(2), numbers(3)};
}

Classes tst_hotSpans::detailClasses(const QString& edit, const QString& span)
{
    refresh(m_detail.data(), edit, span);
    const auto* grid = control<ExtStringGrid>(m_detail.data(), QStringLiteral("ESG_Detail"));
    // The group's columns: the hot numbers and their count, the warm, the cold.
    const int first = grid->findColumnGroup(QStringLiteral("投注列表分析|冷热分析|热号|号码"));
    const auto listed = [grid, first](int kind) {
        const int col = first + 2 * kind;
        std::set<QString> numbers;
        for (int row = 1; first >= 0 && row < grid->rowCount(); ++row) {
            for (const QString& n :
                 grid->cells(col, row).split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts))
                numbers.insert(n);
        }
        return QStringList(numbers.begin(), numbers.end());
    };
    return {listed(0), listed(1), listed(2)};
}

void tst_hotSpans::spanPastTheDrawsCountsEveryDraw_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("span");
    for (const char* window : {"analysis", "detail"}) {
        for (const char* edit : {"ED_analysis_hot1", "ED_analysis_hot3"}) {
            for (const QString& span : {QStringLiteral("past"), QString::number(std::numeric_limits<int>::max())})
                QTest::addRow("%s %s %s", window, edit, qPrintable(span)) << window << edit << span;
        }
    }
}

void tst_hotSpans::spanPastTheDrawsCountsEveryDraw()
{
    QFETCH(QString, window);
    QFETCH(QString, edit);
    QFETCH(QString, span);
    if (span == QLatin1String("past"))
        span = QString::number(m_stored + 1);
    const auto classes = [&](const QString& typed) {
        return window == QLatin1String("analysis") ? analysisClasses(edit, typed) : detailClasses(edit, typed);
    };
    const Classes all = classes(QString::number(m_stored));
    const Classes past = classes(span);
    QVERIFY(m_dialogs.messageTexts().isEmpty());
    QCOMPARE(shown(past), shown(all));
    QCOMPARE(all.hot.size() + all.warm.size() + all.cold.size(), 33);
    // Over every draw each red comes out at least twice: all are hot but the cold of the last six draws, 23 with the
    // shipped history; and none stays away from every draw.
    if (edit == QLatin1String("ED_analysis_hot1") && m_stored == 3493)
        QCOMPARE(all.hot.size(), 23);
    if (edit == QLatin1String("ED_analysis_hot3"))
        QVERIFY(all.cold.isEmpty());
}

TAVRIN_TEST_MAIN(tst_hotSpans)
#include "tst_hotSpans.moc"
