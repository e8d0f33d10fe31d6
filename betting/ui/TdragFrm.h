#pragma once

#include "betting/cast/casting.h"

#include <QWidget>

class QListWidget;
class QStatusBar;

// 胆号选择: the picked reds to tick as bankers. Window-modal over the main window; closing it hands the
// first three ticked numbers to the cast and frees the window.
class TdragFrm : public QWidget
{
    Q_OBJECT
public:
    TdragFrm(const std::vector<int>& pickedReds, QWidget* owner);

signals:
    void chosen(const BankerNumbers& bankers);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* RxCkL_drag = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    bool Closed = false;
};
