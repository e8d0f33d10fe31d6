#include "stats/ui/StatsWindows.h"

#include "core/ui/MainPage.h"
#include "stats/ui/auto.h"

StatsWindows::StatsWindows(PageHost& host, QObject* parent) : QObject(parent), m_host(host)
{
    setObjectName(QStringLiteral("StatsWindows"));
}

TautoFrm* StatsWindows::autoFrm() const
{
    return m_autoFrm;
}

void StatsWindows::Btn_autoSelectNoClick()
{
    auto* frm = new TautoFrm(m_host.ownerWindow(), m_host.state(), m_host.dialogs());
    m_autoFrm = frm;
    frm->show();
}
