#pragma once

#include <QString>
#include <QStringList>

class DialogService;
class DrawStore;
class QWidget;

// What the draw entry and import/export windows need from the main window, so that they know nothing of it.
class DrawEditorHost
{
public:
    virtual ~DrawEditorHost() = default;

    // The window that owns the draw windows and parents their messages.
    virtual QWidget* ownerWindow() = 0;
    // The program folder, with a trailing "/".
    virtual QString programFolder() const = 0;
    virtual DrawStore& drawStore() = 0;
    virtual DialogService& dialogs() = 0;
    // The lines of the period list, in list order.
    virtual QStringList periodLines() const = 0;
    // The selected lines of the period list, in list order.
    virtual QStringList selectedPeriods() const = 0;
    // Reloads the draw history and every view from the draw table.
    virtual void reloadDrawHistory() = 0;
    // The common status line.
    virtual void setStatusText(const QString& text) = 0;
    // The installation is broken: the program ends (the message has been shown).
    virtual void endProgram() = 0;
};
