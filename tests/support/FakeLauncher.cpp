/*
 * Records each URL and program request and answers with the set result; clear keeps that result.
 */
#include "tests/support/FakeLauncher.h"

bool FakeLauncher::openUrl(const QString& url)
{
    m_urls.append(url);
    return m_result;
}

bool FakeLauncher::startProgram(const QString& program, const QString& workDir)
{
    m_programs.append({program, workDir});
    return m_result;
}

void FakeLauncher::clear()
{
    m_urls.clear();
    m_programs.clear();
}
