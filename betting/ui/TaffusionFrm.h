#pragma once

#include "betting/cast/casting.h"

#include <QWidget>

class QComboBox;
class QListWidget;
class QMenu;

// 选择要注入的号码: the unpicked reds to inject and the range of how many each bet holds. Window-modal over
// the main window and on top; closing it hands the choice to the cast and frees the window.
class TaffusionFrm : public QWidget
{
    Q_OBJECT
public:
    TaffusionFrm(const std::vector<int>& pickedReds, QWidget* owner);

public slots:
    void N1Click();
    void N2Click();

signals:
    void chosen(const InjectionChoice& choice);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* checklist = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QComboBox* CB_Min = nullptr;
    QComboBox* CB_Max = nullptr;
    bool Closed = false;
};
