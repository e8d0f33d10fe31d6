#pragma once

#include "platform/DialogService.h"

// Turns a filter of the old dialogs, "描述|*.txt;*.csv|所有文件|*.*", into Qt's form,
// "描述 (*.txt *.csv);;所有文件 (*.*)". A lone last part stands for its own description.
QString qtFileFilter(const QString& vclFilter);

// The dialog service of the running program: QMessageBox and QFileDialog.
class QtDialogService : public DialogService
{
public:
    // The default button is the first offered of Ok, Yes, Abort, Retry, No, Cancel, Ignore, All, NoToAll,
    // YesToAll.
    Button message(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons = Ok,
                   Button closeAnswer = NoButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    // Asks nothing about overwriting: callers ask that themselves with their own text.
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         int* selectedFilter = nullptr) override;
    bool chooseColor(QWidget* parent, int& color) override;
};
