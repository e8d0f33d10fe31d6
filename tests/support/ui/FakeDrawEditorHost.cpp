/*
 * Opens a draw store in a temporary program folder and rebuilds the period list from the stored
 * draws, one line for each draw, taken from its first field.
 */
#include "tests/support/ui/FakeDrawEditorHost.h"

FakeDrawEditorHost::FakeDrawEditorHost() : m_appDir(std::make_unique<TempAppDir>())
{
    open();
}

FakeDrawEditorHost::FakeDrawEditorHost(const std::vector<DrawRecord>& draws)
    : m_appDir(std::make_unique<TempAppDir>(draws))
{
    open();
}

void FakeDrawEditorHost::open()
{
    // On any failure the host stays invalid, with an empty period list.
    if (!m_appDir->isValid()) {
        qWarning("FakeDrawEditorHost: %s", qPrintable(m_appDir->errorString()));
        return;
    }
    if (!m_store.open(m_appDir->dbPath())) {
        qWarning("FakeDrawEditorHost: %s", qPrintable(m_store.lastError()));
        return;
    }
    m_valid = true;
    reloadDrawHistory();
    // The reload that fills the list at opening is left out, so reloads counts only the reloads
    // the tested windows ask for.
    reloads = 0;
}

std::vector<DrawRecord> FakeDrawEditorHost::storedDraws()
{
    std::vector<DrawRecord> draws;
    if (!m_store.all(draws))
        qWarning("FakeDrawEditorHost: %s", qPrintable(m_store.lastError()));
    return draws;
}

void FakeDrawEditorHost::reloadDrawHistory()
{
    ++reloads;
    m_lines.clear();
    for (const DrawRecord& draw : storedDraws())
        m_lines << QString::number(draw[0]);
}
