#include "core/ui/MainPage.h"

MainPage::MainPage(PageHost& host, const QString& name, const QString& caption) : m_host(host), m_caption(caption)
{
    setObjectName(name);
}
