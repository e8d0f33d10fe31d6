#pragma once

#include "core/DrawStore.h"
#include "core/ui/DrawEditorHost.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/TempAppDir.h"

#include <QStringList>
#include <QWidget>

#include <memory>

// A main window stand-in for the draw windows: a temporary program folder with its draw table, a period list
// that the reload rebuilds from the table, and records of reloads, status texts and a requested end.
class FakeDrawEditorHost : public DrawEditorHost
{
public:
    // The whole real history.
    FakeDrawEditorHost();
    explicit FakeDrawEditorHost(const std::vector<DrawRecord>& draws);

    bool isValid() const { return m_valid; }
    TempAppDir& appDir() { return *m_appDir; }
    FakeDialogService& fakeDialogs() { return m_dialogs; }
    std::vector<DrawRecord> storedDraws();

    QStringList selected; // the selected lines of the period list
    QStringList statuses; // every status text, in order
    int reloads = 0;
    bool ended = false;

    QWidget* ownerWindow() override { return &m_owner; }
    QString programFolder() const override { return m_appDir->path(); }
    DrawStore& drawStore() override { return m_store; }
    DialogService& dialogs() override { return m_dialogs; }
    QStringList periodLines() const override { return m_lines; }
    QStringList selectedPeriods() const override { return selected; }
    void reloadDrawHistory() override;
    void setStatusText(const QString& text) override { statuses << text; }
    void endProgram() override { ended = true; }

private:
    void open();

    std::unique_ptr<TempAppDir> m_appDir;
    DrawStore m_store;
    FakeDialogService m_dialogs;
    QWidget m_owner;
    QStringList m_lines;
    bool m_valid = false;
};
