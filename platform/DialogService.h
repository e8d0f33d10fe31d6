#pragma once

#include <QString>

class QWidget;

// Every message box and file dialog goes through this, so tests answer them with a fake.
class DialogService
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
        All = 0x80,
        NoToAll = 0x100,
        YesToAll = 0x200,
    };
    using Buttons = int;

    virtual ~DialogService() = default;

    // While one lives, every dialog belongs to the window whose command asks: it opens above that window and
    // centred on it, also when the code that asks is shared and names the main window as the parent. Scopes
    // nest; the innermost window counts, and a scope without a window keeps the one around it.
    class AskingWindow
    {
    public:
        AskingWindow(DialogService& dialogs, QWidget* window);
        ~AskingWindow();
        AskingWindow(const AskingWindow&) = delete;
        AskingWindow& operator=(const AskingWindow&) = delete;

    private:
        DialogService& m_dialogs;
        QWidget* m_outer;
    };
    // The parent a dialog gets: the asking window while one is set, else the one the caller names.
    QWidget* dialogParent(QWidget* named) const { return m_asking ? m_asking : named; }

    // Shows a message and returns the pressed button. Closed without a press (Escape, the window's close
    // button), it answers closeAnswer when that is offered, else closedAnswer(buttons).
    virtual Button message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                           Buttons buttons = Ok, Button closeAnswer = NoButton) = 0;
    // The answer of a box closed without a press: Cancel or No, whichever is offered, else the only button;
    // NoButton for several buttons without either, where the box itself picks one.
    static Button closedAnswer(Buttons buttons, Button closeAnswer = NoButton);
    // Empty when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // selectedFilter, when given: the filter entry (0-based) chosen at the start, and on return the one the
    // user chose, which some callers use to decide the file's form.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 int* selectedFilter = nullptr) = 0;
    // The colour dialog, preset to color (a window-library colour integer); false when the user cancels,
    // else color holds the choice.
    virtual bool chooseColor(QWidget* parent, int& color) = 0;

private:
    QWidget* m_asking = nullptr;
};
