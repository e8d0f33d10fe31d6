#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;

// 矩阵公式选择: the formulas for the picked reds by key text. Window-modal over the main window; closing it
// hands the selected key (empty: none) to the cast and frees the window.
class TmasterFrm : public QWidget
{
    Q_OBJECT
public:
    TmasterFrm(const QStringList& keys, QWidget* owner);

signals:
    void chosen(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* LST_Master = nullptr;
    QLabel* LB_1 = nullptr;
    bool Closed = false;
};
