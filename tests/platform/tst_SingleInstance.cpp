#include "platform/SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

// Waits are for a child process or a signal, never a fixed time.
constexpr int ChildTimeoutMs = 30000;

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private:
    QString m_key;

    struct ChildResult
    {
        int exitCode = -1;
        QByteArray output;
    };
    ChildResult runChild(const QString& mode) const
    {
        QProcess child;
        child.start(QStringLiteral(SINGLEINSTANCE_CHILD), {m_key, mode});
        ChildResult result;
        if (!child.waitForFinished(ChildTimeoutMs) || child.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = child.exitCode();
        result.output = child.readAllStandardOutput().trimmed();
        return result;
    }

private slots:
    void init()
    {
        // A fresh key per test: no test meets a lock of another, nor a running Tavrin.
        m_key = QStringLiteral("Tavrin test ") + QUuid::createUuid().toString();
    }

    void secondProcessIsRefusedAndActivatesTheFirst()
    {
        SingleInstance first(m_key);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QVERIFY(!SingleInstance::isRunning(m_key));
        QVERIFY(first.acquire());
        QVERIFY(first.isAcquired());
        QVERIFY(SingleInstance::isRunning(m_key));
        QCOMPARE(runChild(QStringLiteral("isrunning")).exitCode, 0);

        const ChildResult second = runChild(QStringLiteral("acquire"));
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.output, QByteArray("refused"));
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ChildTimeoutMs);

        first.release();
        QVERIFY(!first.isAcquired());
        QVERIFY(!SingleInstance::isRunning(m_key));
        QCOMPARE(runChild(QStringLiteral("isrunning")).exitCode, 1);
        const ChildResult afterRelease = runChild(QStringLiteral("acquire"));
        QCOMPARE(afterRelease.exitCode, 0);
        QCOMPARE(afterRelease.output, QByteArray("acquired"));
        QCOMPARE(activations.count(), 1);
    }

    void activationReachesAnotherProcess()
    {
        QProcess holder;
        holder.start(QStringLiteral(SINGLEINSTANCE_CHILD), {m_key, QStringLiteral("hold")});
        QVERIFY(holder.waitForReadyRead(ChildTimeoutMs));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("acquired"));
        QVERIFY(SingleInstance::isRunning(m_key));

        SingleInstance second(m_key);
        QVERIFY(!second.acquire());
        QVERIFY(!second.isAcquired());
        QVERIFY(holder.waitForFinished(ChildTimeoutMs));
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("activated"));

        QVERIFY(second.acquire());
    }

    void lockOfDeadProcessIsTakenOver()
    {
        const ChildResult dead = runChild(QStringLiteral("die"));
        QCOMPARE(dead.exitCode, 3);
        QCOMPARE(dead.output, QByteArray("acquired"));
        QVERIFY(!SingleInstance::isRunning(m_key));

        SingleInstance next(m_key);
        QSignalSpy activations(&next, &SingleInstance::activationRequested);
        QVERIFY(next.acquire());
        // The socket the dead process left behind was replaced: activation still works.
        QCOMPARE(runChild(QStringLiteral("acquire")).exitCode, 1);
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ChildTimeoutMs);
    }

    void secondObjectInTheSameProcessIsRefused()
    {
        SingleInstance first(m_key);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());
        QVERIFY(first.acquire()); // asking again keeps it
        SingleInstance second(m_key);
        QVERIFY(!second.acquire());
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ChildTimeoutMs);
    }

    void keysAreIndependent()
    {
        SingleInstance a(m_key);
        SingleInstance b(m_key + QStringLiteral(" - 在线更新"));
        QVERIFY(a.acquire());
        QVERIFY(b.acquire());
    }

    void destructionReleases()
    {
        {
            SingleInstance first(m_key);
            QVERIFY(first.acquire());
        }
        QVERIFY(!SingleInstance::isRunning(m_key));
        SingleInstance again(m_key);
        QVERIFY(again.acquire());
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
