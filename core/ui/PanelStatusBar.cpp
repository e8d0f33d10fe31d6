#include "core/ui/PanelStatusBar.h"

#include <QLabel>

PanelStatusBar::PanelStatusBar(QWidget* parent, int panels) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setMinimumWidth(0);
        label->setTextFormat(Qt::PlainText);
        addWidget(label, i == 0 ? 1 : 0);
        m_panels.push_back(label);
    }
}

QString PanelStatusBar::panelText(int panel) const
{
    return m_panels.at(panel)->text();
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    m_panels.at(panel)->setText(text);
}
