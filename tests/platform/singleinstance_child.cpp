// A second process for tst_SingleInstance: singleinstance_child <key> <mode>.
//   acquire    prints "acquired" (exit 0) or "refused" (exit 1)
//   hold       acquires, prints "acquired", waits for an activation request, prints "activated", exits 0
//   die        acquires and ends at once without releasing (exit 3), leaving a stale lock
//   isrunning  exit 0 when a live process holds the key, else 1
//   lockdie    takes the lock file at the path <key> and ends at once without releasing it (exit 3)
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>
#include <unistd.h>

static void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString key = args.at(1);
    const QString mode = args.at(2);

    if (mode == QLatin1String("isrunning"))
        return SingleInstance::isRunning(key) ? 0 : 1;
    if (mode == QLatin1String("lockdie")) {
        QLockFile lock(key);
        if (!lock.tryLock(0))
            return 1;
        ::_exit(3);
    }

    SingleInstance instance(key);
    if (!instance.acquire()) {
        say("refused");
        return 1;
    }
    say("acquired");
    if (mode == QLatin1String("die"))
        ::_exit(3);
    if (mode == QLatin1String("hold")) {
        QObject::connect(&instance, &SingleInstance::activationRequested, &app, [&app] {
            say("activated");
            app.quit();
        });
        return app.exec();
    }
    return 0;
}
