#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QtTest>
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#endif
#if defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace TestMain {
namespace {

struct Entry
{
    std::string file;
    Application application = Application::None;
    MakeTest make = nullptr;
    CustomMain main = nullptr;
};

// Filled by static initialisers, so made on first use.
std::map<std::string, Entry>& registry()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

std::string testName(const std::string& file)
{
    std::string name = file;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool insert(Entry entry)
{
    const std::string name = testName(entry.file);
    if (!registry().emplace(name, std::move(entry)).second) {
        std::fprintf(stderr, "test %s is registered twice\n", name.c_str());
        std::abort();
    }
    return true;
}

int runTest(const Entry& entry, int argc, char** argv)
{
    std::unique_ptr<QObject> test(entry.make());
    QTest::setMainSourcePath(entry.file.c_str(), QT_TESTCASE_BUILDDIR);
    return QTest::qExec(test.get(), argc, argv);
}

// The application object as Qt's test macros make it. A program of one test was named after the test; the
// shared program keeps that name for Qt.
template <typename App>
int runInApplication(const std::string& name, const Entry& entry, int argc, char** argv)
{
    App app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QCoreApplication::setApplicationName(QString::fromStdString(TAVRIN_TEST_PREFIX "_" + name));
    return runTest(entry, argc, argv);
}

int run(const std::string& name, const Entry& entry, int argc, char** argv)
{
    if (entry.main)
        return entry.main(argc, argv);
    switch (entry.application) {
    case Application::None:
        return runTest(entry, argc, argv);
    case Application::Core:
        return runInApplication<QCoreApplication>(name, entry, argc, argv);
#if defined(QT_GUI_LIB)
    case Application::Gui:
        return runInApplication<QGuiApplication>(name, entry, argc, argv);
#endif
#if defined(QT_WIDGETS_LIB)
    case Application::Widgets:
        return runInApplication<QApplication>(name, entry, argc, argv);
#endif
    default:
        break;
    }
    return 1;
}

} // namespace

bool add(const char* file, Application application, MakeTest make)
{
    return insert(Entry{file, application, make, nullptr});
}

bool addCustom(const char* file, CustomMain main)
{
    return insert(Entry{file, Application::None, nullptr, main});
}

} // namespace TestMain

// <program> <test> [Qt Test arguments]: runs one test class; without a known test, lists them.
int main(int argc, char** argv)
{
    const auto& tests = TestMain::registry();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s <test> [Qt Test arguments]; tests:\n", argc > 0 ? argv[0] : "tests");
        for (const auto& [name, entry] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The test sees its own arguments only, as when it was a program of its own.
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    argv[argc - 1] = nullptr;
    return TestMain::run(found->first, found->second, argc - 1, argv);
}
