#pragma once

#include <QStatusBar>
#include <utility>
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

    // For a bar whose texts change often (a pager's line): each panel keeps the size the bar's layout gave it
    // while a new text needs no other, so a text change repaints the panel without laying out every window
    // around the bar again. A text of another height, one too wide for the panel while other panels share the
    // bar, or a bar of a new size, lets the layout size the panels afresh. The bar looks the same either way. Meant for a bar whose width its
    // parent fixes: a held panel keeps the bar from becoming narrower than it, and the bar keeps the size its
    // parent gave it until the parent's size changes.
    void holdPanelSizes();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Held
    {
        bool held = false;
        QSize hint; // the held text's size hints, as a label free of the held size gives them
        QSize minimum;
    };
    void hold(int panel, const QSize& size);
    void release(int panel);
    // The panel is the only one shown in a held bar.
    bool alone(int panel) const;
    // The bar's own size, held while its panels are, lets the panels change sizes without laying out the windows
    // around the bar.
    void releaseBar();
    // The size hints a panel would give for its text if it were not held.
    std::pair<QSize, QSize> freeHints(int panel) const;
    void holdShownPanels();

    std::vector<QLabel*> m_panels;
    std::vector<Held> m_held;
    bool m_holding = false;
    bool m_barHeld = false;
    QLabel* m_probe = nullptr; // measures texts for held panels; never shown
};
