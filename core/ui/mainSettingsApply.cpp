#include "core/mainSettings.h"
#include "core/ui/main.h"

// The window side of the settings file: the shared values and every page's controls from MainSettings at
// start-up, and back at close.

void TMainFrm::applySettings(const MainSettings& s)
{
    m_state.RedAreaScheme = s.RedAreaScheme;
    m_state.RedColor1 = s.RedColor1;
    m_state.RedColor2 = s.RedColor2;
    m_state.BlueColor1 = s.BlueColor1;
    m_state.BlueColor2 = s.BlueColor2;
    m_state.UrlList = s.UrlList;
    m_state.ExitBoxShow = s.ExitBoxShow;
    m_state.RedPanelArrangement = s.RedPanelArrangement;
    for (MainPage* page : m_pages)
        page->applySettings(s);
}

MainSettings TMainFrm::collectSettings() const
{
    MainSettings s;
    s.RedAreaScheme = m_state.RedAreaScheme;
    s.RedColor1 = m_state.RedColor1;
    s.RedColor2 = m_state.RedColor2;
    s.BlueColor1 = m_state.BlueColor1;
    s.BlueColor2 = m_state.BlueColor2;
    s.UrlList = m_state.UrlList;
    s.ExitBoxShow = m_state.ExitBoxShow;
    s.RedPanelArrangement = m_state.RedPanelArrangement;
    for (const MainPage* page : m_pages)
        page->collectSettings(s);
    return s;
}
