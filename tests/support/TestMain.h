#pragma once

#include <QObject>

// Every test class of a folder is built into one program; the shared main (TestMain.cpp) runs the class its
// first argument names: the test's file name without its extension ("tst_BetList"). A class is registered by
// one of the macros below in place of Qt's QTEST_*_MAIN, with the same kind of application object.
namespace TestMain {

enum class Application { None, Core, Gui, Widgets };

using MakeTest = QObject* (*)();
using CustomMain = int (*)(int argc, char** argv);

// Registers the test of the source file `file` (its __FILE__). Returns true, for use in a static initialiser.
bool add(const char* file, Application application, MakeTest make);
// A test with a main of its own (it makes its application object itself).
bool addCustom(const char* file, CustomMain main);

} // namespace TestMain

#define TAVRIN_TEST_JOIN_TOKENS(a, b) a##b
#define TAVRIN_TEST_JOIN(a, b) TAVRIN_TEST_JOIN_TOKENS(a, b)
// The registration's name is unique in a unity batch too, whatever the test class is called.
#define TAVRIN_TEST_REGISTER(TestObject, application)                                                             \
    namespace {                                                                                                  \
    const bool TAVRIN_TEST_JOIN(registeredTest, __COUNTER__) =                                                   \
        TestMain::add(__FILE__, application, []() -> QObject* { return new TestObject; });                       \
    }

#if defined(QT_WIDGETS_LIB)
#define TAVRIN_TEST_DEFAULT_APPLICATION TestMain::Application::Widgets
#elif defined(QT_GUI_LIB)
#define TAVRIN_TEST_DEFAULT_APPLICATION TestMain::Application::Gui
#else
#define TAVRIN_TEST_DEFAULT_APPLICATION TestMain::Application::Core
#endif

// QTEST_MAIN: the richest application object the test's libraries offer.
#define TAVRIN_TEST_MAIN(TestObject) TAVRIN_TEST_REGISTER(TestObject, TAVRIN_TEST_DEFAULT_APPLICATION)
// QTEST_GUILESS_MAIN: a QCoreApplication.
#define TAVRIN_TEST_GUILESS_MAIN(TestObject) TAVRIN_TEST_REGISTER(TestObject, TestMain::Application::Core)
// QTEST_APPLESS_MAIN: no application object.
#define TAVRIN_TEST_APPLESS_MAIN(TestObject) TAVRIN_TEST_REGISTER(TestObject, TestMain::Application::None)
// A test whose function `mainFunction` does what main would.
#define TAVRIN_TEST_CUSTOM_MAIN(mainFunction)                                                                    \
    namespace {                                                                                                  \
    const bool TAVRIN_TEST_JOIN(registeredTest, __COUNTER__) = TestMain::addCustom(__FILE__, mainFunction);      \
    }
