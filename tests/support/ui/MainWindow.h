#pragma once

#include "core/ui/MainPage.h"
#include "core/ui/main.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class DialogService;
class Launcher;
class LimitClock;
class TempAppDir;

// Pages not shown yet put their refresh off: a test reading a control first brings the content of the page
// that holds it up to the history, as showing the page would.
inline void ensurePageFresh(const QObject* object)
{
    for (; object; object = object->parent()) {
        if (auto* page = qobject_cast<MainPage*>(const_cast<QObject*>(object))) {
            page->ensureFresh();
            return;
        }
    }
}

// The control of that objectName and type inside window, made if its page makes it only when shown, its page
// brought up to the history; nullptr, with a warning, when there is none.
template <typename T> T* control(const QObject* window, const QString& name)
{
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found && window) {
        // Content a page makes only when first shown is made now, as showing it would.
        for (MainPage* page : window->findChildren<MainPage*>())
            page->buildAllContent();
        found = window->findChild<T*>(name);
    }
    if (!found)
        qWarning("no control %s", qPrintable(name));
    ensurePageFresh(found);
    return found;
}

template <typename T, typename W> T* control(const std::unique_ptr<W>& window, const QString& name)
{
    return control<T>(window.get(), name);
}

// The page of that class inside window.
template <typename T> T* page(const QObject* window)
{
    T* found = window ? window->findChild<T*>() : nullptr;
    if (!found)
        qWarning("no page %s", T::staticMetaObject.className());
    ensurePageFresh(found);
    return found;
}

template <typename T, typename W> T* page(const std::unique_ptr<W>& window)
{
    return page<T>(window.get());
}

// The main window with every page of the program over a program folder of the tests; nullptr when its
// creation failed (the message went to dialogs). With a clock, the online draw update's time limit runs on it.
std::unique_ptr<TMainFrm> openMainWindow(const QString& appDir, DialogService& dialogs, Launcher& launcher,
                                         QSize screen = QSize(1280, 1024), LimitClock* clock = nullptr);
std::unique_ptr<TMainFrm> openMainWindow(const TempAppDir& dir, DialogService& dialogs, Launcher& launcher,
                                         QSize screen = QSize(1280, 1024), LimitClock* clock = nullptr);

// Shows the window without the online draw update that showing arms: such tests fetch no page.
void showQuietly(TMainFrm& frm);
