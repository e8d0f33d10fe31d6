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

    // Shows a message and returns the pressed button (Cancel or No when closed without a press,
    // whichever of them is offered, else the only button).
    virtual Button message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                           Buttons buttons = Ok) = 0;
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
};
