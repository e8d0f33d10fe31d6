#pragma once

#include <QStatusBar>
#include <vector>

class QLabel;

// A status bar of text panels; panel 0 takes the free width. Texts stay until replaced.
class PanelStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget* parent = nullptr, int panels = 1);

    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QLabel* panel(int panel) const { return m_panels.at(panel); }

private:
    std::vector<QLabel*> m_panels;
};
