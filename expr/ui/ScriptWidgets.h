#pragma once

#include "expr/classes/ComponentClasses.h"

#include <QPointer>
#include <QWidget>
#include <memory>

// The Qt side of the scripts' controls and of their application and screen objects: each control gets a widget
// of its kind that shows the control's state and writes the user's edits back; forms are top-level windows.
namespace expr::ui {

// The widget of a control, or none (a control made before the layer was set, or one whose widget is gone).
QWidget* WidgetOf(const ControlObject& control);
// The control a widget belongs to, or none.
ControlObject* ControlOfWidget(const QWidget* widget);
// The cursor shape a cursor number gives (0 to -22; other numbers the arrow).
Qt::CursorShape CursorShapeOf(int32_t cursor);

class ScriptWidgetFactory : public ControlPeerFactory
{
public:
    std::unique_ptr<ControlPeer> make(ControlObject& control) override;
};

// The program around the application object: the main window closes by its normal path, events are handled
// by the Qt event loop, fonts and the screen are Qt's.
class QtApplicationHost : public ApplicationHost
{
public:
    explicit QtApplicationHost(QWidget* mainWindow) : m_mainWindow(mainWindow) {}
    void terminate() override;
    void processMessages() override;
    QStringList fontFamilies() const override;
    void setCursorShape(int32_t cursor) override;
    Screen screen() const override;
    bool active() const override;
    void minimize() override;
    void restore() override;
    void bringToFront() override;
    ControlObject* activeControl() const override;

private:
    QPointer<QWidget> m_mainWindow;
    bool m_cursorSet = false;
};

// Sets the widget layer and the application host for the scripts (on the interface thread, once); none undoes
// it.
void InstallScriptWidgets(QWidget* mainWindow);
void UninstallScriptWidgets();

} // namespace expr::ui
