#include "betting/filter/conditionTable.h"
#include "betting/filter/filterTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "core/schemeLoading.h"
#include "platform/ui/LongLineEdit.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/slowExpression.h"
#include "tests/support/ui/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

// The filter's expression condition run by the window on the expression engine, over a list of six bets.
namespace {

Bet bet(std::array<int, 6> reds, int blue)
{
    Bet b;
    for (size_t i = 0; i < 6; ++i)
        b.reds[i] = std::uint8_t(reds[i]);
    b.blue = std::uint8_t(blue);
    return b;
}

// Values of ①+○ and of (①+②)/4 as the filter rounds it:
const std::vector<Bet> Bets = {
    bet({1, 2, 3, 4, 5, 6}, 1),        //  2   0.75 -> 1
    bet({2, 4, 6, 8, 10, 12}, 1),      //  3   1.5  -> 2
    bet({3, 7, 9, 11, 13, 15}, 4),     //  7   2.5  -> 2
    bet({5, 9, 14, 18, 22, 26}, 6),    // 11   3.5  -> 4
    bet({10, 12, 19, 20, 21, 22}, 10), // 20   5.5  -> 6
    bet({13, 20, 24, 27, 30, 33}, 16), // 29   8.25 -> 8
};

// The expressions offered in CB_Filter_Expression, in this order.
enum Expression {
    Sum,
    Quarter,
    DivisionByZero,
    Text,
    NotCompiling,
    MisspeltFunction,
    Slow,
    Looping,
    LoopToMax,
    TextResult
};
const QStringList Expressions = {"①+○",
                                 "(①+②)/4",
                                 "①/(②-②)",
                                 "\"x\" + ①",
                                 "①+",
                                 "Lenght(①) + 1",
                                 SlowExpression,
                                 "WHILE 1 DO X := 1; RESULT := ①",
                                 "FOR I := 1 TO 2147483647 DO X := 1; RESULT := ①",
                                 "Copy(\"abcdefghijklmnopq\", ○, 2)"};

// The message that ends a run whose expression could not judge every bet of the list, for one reason.
QString unjudged(const QString& reason)
{
    return QStringLiteral("表达式有6注无法判断（%1），这些投注已保留在列表中，再过滤一次也不会改变，请检查表达式是否正确！")
        .arg(reason);
}

// The engine's evaluator on a clock that moves 12 s after each evaluation of a bet: the pass's 30 s are over after
// the third.
class TwelveSecondEvaluator : public ExpressionEvaluator
{
public:
    explicit TwelveSecondEvaluator(FakeClock& clock) : m_clock(clock) {}
    void setExpression(const QString& expression) override { m_engine.setExpression(expression); }
    QString evaluate(const ExpressionTokens& tokens) override { return m_engine.evaluate(tokens); }
    bool evaluateRoundedTo(const ExpressionTokens& tokens, int& value) override
    {
        const bool number = m_engine.evaluateRoundedTo(tokens, value);
        m_clock.advance(std::chrono::seconds(12));
        if (m_budget)
            m_budget->looked();
        return number;
    }
    ExpressionFailure lastFailure() const override { return m_engine.lastFailure(); }
    QString compileError(const ExpressionTokens& tokens) override { return m_engine.compileError(tokens); }
    void setBudget(EvaluationBudget* budget) override
    {
        m_budget = budget;
        m_engine.setBudget(budget);
    }

private:
    FakeClock& m_clock;
    CompiledExpressionEvaluator m_engine;
    EvaluationBudget* m_budget = nullptr;
};

} // namespace

class tst_BetFilterPageExpression : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void subConditions_data();
    void subConditions();
    void notCompilingWarnsOnce_data();
    void notCompilingWarnsOnce();
    void slowExpressionTimesOut();
    void passAtItsTimeLimitEndsWithOneMessage_data();
    void passAtItsTimeLimitEndsWithOneMessage();
    void withoutEvaluatorNothingRuns();

private:
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    template <typename T> T* ctl(const QString& name) { return control<T>(m_frm.get(), name); }
    void chooseExpression(int index);
    void chooseRadio(const QString& group, int index);
    // A filter run with the expression condition and its parity sub-condition on, the first choice.
    void filterByParity(int expression);
    QString killed() const;

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_BetFilterPageExpression::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    QStringList names;
    for (int i = 0; i < Expressions.size(); ++i)
        names << QStringLiteral("E%1").arg(i + 1);
    QVERIFY(SchemeLoading::WriteExpressionFile(m_dir->filePath("UserSet/Expression.txt"), names, Expressions, 1));
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    QCOMPARE(ctl<QComboBox>("CB_Filter_Expression")->count(), Expressions.size());
}

void tst_BetFilterPageExpression::init()
{
    for (const SwitchSpec& s : conditionTable().switches) {
        auto* box = ctl<QCheckBox>(s.objectName);
        QVERIFY2(box, qPrintable(s.objectName));
        if (box->isChecked())
            box->setChecked(false);
    }
    betPage()->setBetList(BetList(std::vector<Bet>(Bets)));
    betPage()->ResetUndoHistory();
    QFile::remove(m_dir->filePath("temp/Killed.txt"));
    m_dialogs.clear();
}

void tst_BetFilterPageExpression::chooseExpression(int index)
{
    auto* box = ctl<QComboBox>("CB_Filter_Expression");
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void tst_BetFilterPageExpression::chooseRadio(const QString& group, int index)
{
    const auto radios = ctl<QGroupBox>(group)->findChildren<QRadioButton*>();
    QVERIFY(index < radios.size());
    radios[index]->click();
}

void tst_BetFilterPageExpression::filterByParity(int expression)
{
    ctl<QCheckBox>("ck_Filter_Expression")->setChecked(true);
    chooseExpression(expression);
    ctl<QCheckBox>("ck_filter_Expression_OE")->setChecked(true);
    chooseRadio("RG_Filter_Expression_OE", 0);
    ctl<QPushButton>("Btn_Filter")->click();
}

QString tst_BetFilterPageExpression::killed() const
{
    QFile file(m_dir->filePath("temp/Killed.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(file.readAll()).replace("\r\n", "\n");
}

void tst_BetFilterPageExpression::subConditions_data()
{
    QTest::addColumn<int>("expression");
    QTest::addColumn<QString>("subCondition");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("values"); // min and max, or the excluded list
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QString>("message"); // the run's end, when the expression could not judge bets
    // Removed bets go to temp/Killed.txt from the last bet to the first.
    QTest::newRow("odd") << int(Sum) << "OE" << 0 << "" << QList<int>{4, 0} << QString();
    QTest::newRow("even") << int(Sum) << "OE" << 1 << "" << QList<int>{5, 3, 2, 1} << QString();
    QTest::newRow("prime") << int(Sum) << "prime" << 0 << "" << QList<int>{4} << QString();
    QTest::newRow("composite") << int(Sum) << "prime" << 1 << "" << QList<int>{5, 3, 2, 1, 0} << QString();
    QTest::newRow("between, halves to even") << int(Quarter) << "between" << 0 << "2 4" << QList<int>{5, 4, 0} << QString();
    QTest::newRow("excluded list") << int(Quarter) << "inList" << 0 << "2 8" << QList<int>{5, 2, 1} << QString();
    QTest::newRow("no sub-condition") << int(Sum) << "" << 0 << "" << QList<int>{} << QString();
    // A bet the expression cannot judge stays, and the run ends by saying how many and why.
    QTest::newRow("Error! stays") << int(DivisionByZero) << "OE" << 0 << "" << QList<int>{}
                                  << unjudged("计算出错：Floating point division by zero");
    QTest::newRow("no number stays") << int(Text) << "OE" << 1 << "" << QList<int>{}
                                     << unjudged("计算出错：Could not convert variant of type (String) into type (Double)");
    // The pass starts from the last bet, whose blue is 16.
    QTest::newRow("text result stays") << int(TextResult) << "OE" << 1 << "" << QList<int>{}
                                       << unjudged("结果不是整数：“pq”");
    QTest::newRow("endless loop stays") << int(Looping) << "OE" << 0 << "" << QList<int>{}
                                        << unjudged("运算次数超出限制");
    QTest::newRow("loop to the Integer's end stays") << int(LoopToMax) << "between" << 0 << "2 4" << QList<int>{}
                                                     << unjudged("运算次数超出限制");
    QTest::newRow("without sub-condition too") << int(Looping) << "" << 0 << "" << QList<int>{}
                                               << unjudged("运算次数超出限制");
}

void tst_BetFilterPageExpression::subConditions()
{
    QFETCH(int, expression);
    QFETCH(QString, subCondition);
    QFETCH(int, choice);
    QFETCH(QString, values);
    QFETCH(QList<int>, removed);
    QFETCH(QString, message);

    ctl<QCheckBox>("ck_Filter_Expression")->setChecked(true);
    chooseExpression(expression);
    if (!subCondition.isEmpty())
        ctl<QCheckBox>("ck_filter_Expression_" + subCondition)->setChecked(true);
    if (subCondition == u"OE")
        chooseRadio("RG_Filter_Expression_OE", choice);
    if (subCondition == u"prime")
        chooseRadio("RG_Filter_Expression_Prime", choice);
    if (subCondition == u"between") {
        ctl<LongLineEdit>("ed_filter_minExpression")->setText(values.section(' ', 0, 0));
        ctl<LongLineEdit>("ed_filter_maxExpression")->setText(values.section(' ', 1, 1));
    }
    if (subCondition == u"inList")
        ctl<LongLineEdit>("ed_filter_ExpressionList")->setText(values);
    ctl<QPushButton>("Btn_Filter")->click();

    std::vector<Bet> gone;
    for (int i : removed)
        gone.push_back(Bets[size_t(i)]);
    QCOMPARE(killed(), BetList(std::move(gone)).toText());
    std::vector<Bet> kept;
    for (int i = 0; i < int(Bets.size()); ++i)
        if (!removed.contains(i))
            kept.push_back(Bets[size_t(i)]);
    QCOMPARE(betPage()->betList().toText(), BetList(std::move(kept)).toText());
    if (message.isEmpty()) {
        QVERIFY(m_dialogs.messages().isEmpty());
    } else {
        QCOMPARE(m_dialogs.messages().size(), 1);
        QCOMPARE(m_dialogs.lastMessage().text, message);
        QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin - 抱歉"));
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
        // The run ends as before: its status line stands.
        QVERIFY2(m_frm->statusText().startsWith(QStringLiteral("过滤完成...剩余：6注")),
                 qPrintable(m_frm->statusText()));
    }
    QVERIFY(m_frm->isEnabled());
}

// A text that does not compile gives one warning with the engine's message and removes nothing.
void tst_BetFilterPageExpression::notCompilingWarnsOnce_data()
{
    QTest::addColumn<int>("expression");
    QTest::addColumn<QString>("error");
    QTest::newRow("syntax") << int(NotCompiling) << "Syntax error";
    // No handler serves a call of an unknown name: the condition is skipped, not computed as 0.
    QTest::newRow("misspelt function") << int(MisspeltFunction) << "Unknown function: Lenght";
}

void tst_BetFilterPageExpression::notCompilingWarnsOnce()
{
    QFETCH(int, expression);
    QFETCH(QString, error);
    filterByParity(expression);

    QCOMPARE(m_dialogs.messages().size(), 1);
    const FakeDialogService::Message message = m_dialogs.lastMessage();
    QCOMPARE(message.caption, QStringLiteral("Tavrin"));
    QCOMPARE(message.icon, DialogService::Icon::Warning);
    QVERIFY2(message.text.startsWith(error), qPrintable(message.text));
    QCOMPARE(betPage()->betList().count(), qint64(Bets.size()));
    QCOMPARE(killed(), QString());
    QVERIFY(m_frm->isEnabled());
}

// The first bet's evaluation runs out of its own time: the pass stops with the message that the expression takes
// too long a bet (filtering again would not help), every bet stays.
void tst_BetFilterPageExpression::slowExpressionTimesOut()
{
    filterByParity(Slow);

    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("表达式计算每注耗时过长，表达式过滤已停止：共6注，已判断0注（保留0注，删除0注），6注未判断到。"
                            "未判断到的投注已保留在列表中，请检查表达式是否正确！"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin - 抱歉"));
    QCOMPARE(betPage()->betList().count(), qint64(Bets.size()));
    QCOMPARE(killed(), QString());
    QVERIFY(m_frm->isEnabled());
}

void tst_BetFilterPageExpression::passAtItsTimeLimitEndsWithOneMessage_data()
{
    QTest::addColumn<int>("expression");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("message");
    // From the last bet: 29 stays, 20 goes, 11 stays.
    QTest::newRow("judged") << int(Sum) << 5
                            << QStringLiteral("表达式过滤超时结束：共6注，已判断3注（保留2注，删除1注），3注未判断到。"
                                              "未判断到的投注已保留在列表中，可再过滤一次继续判断！");
    QTest::newRow("looping") << int(Looping) << 6
                             << QStringLiteral("表达式过滤超时结束：共6注，已判断0注（保留0注，删除0注），"
                                               "3注无法判断（运算次数超出限制），3注未判断到。无法判断和未判断到的投注都"
                                               "已保留在列表中；无法判断的投注再过滤一次也不会改变，请检查表达式是否正确！");
}

// A pass stopped at the run's time limit ends with one message: the bets it judged, kept and removed, the ones it
// could not judge and why, and the ones it did not reach.
void tst_BetFilterPageExpression::passAtItsTimeLimitEndsWithOneMessage()
{
    QFETCH(int, expression);
    QFETCH(int, kept);
    QFETCH(QString, message);
    FakeClock clock;
    betPage()->setExpressionEvaluator(std::make_unique<TwelveSecondEvaluator>(clock));
    betPage()->setExpressionClock(clock.now());
    const auto restore = qScopeGuard([this] {
        betPage()->setExpressionEvaluator(std::make_unique<CompiledExpressionEvaluator>());
        betPage()->setExpressionClock({});
    });
    filterByParity(expression);

    QCOMPARE(m_dialogs.messageTexts(), QStringList{message});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin - 抱歉"));
    QCOMPARE(betPage()->betList().count(), qint64(kept));
    QVERIFY(m_frm->isEnabled());
}

// A page without its evaluator refuses to filter, and says so, instead of keeping every bet.
void tst_BetFilterPageExpression::withoutEvaluatorNothingRuns()
{
#ifndef QT_NO_DEBUG
    QSKIP("a page without an evaluator asserts in a debug build");
#endif
    betPage()->setExpressionEvaluator(nullptr);
    const auto restore =
        qScopeGuard([this] { betPage()->setExpressionEvaluator(std::make_unique<CompiledExpressionEvaluator>()); });
    ctl<QCheckBox>("ck_Filter_Expression")->setChecked(true);
    chooseExpression(Sum);
    ctl<QCheckBox>("ck_filter_Expression_OE")->setChecked(true);
    ctl<QPushButton>("Btn_Filter")->click();

    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, FilterTexts::NoEvaluator);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Error);
    QCOMPARE(betPage()->betList().toText(), BetList(std::vector<Bet>(Bets)).toText());
    QCOMPARE(killed(), QStringLiteral("<missing>"));
}

TAVRIN_TEST_MAIN(tst_BetFilterPageExpression)
#include "tst_BetFilterPageExpression.moc"
