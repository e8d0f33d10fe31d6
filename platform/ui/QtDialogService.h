#pragma once

#include "platform/DialogService.h"

#include <QFont>
#include <QMargins>

// Turns a filter of the old dialogs, "描述|*.txt;*.csv|所有文件|*.*", into Qt's form,
// "描述 (*.txt *.csv);;所有文件 (*.*)". A lone last part stands for its own description.
QString qtFileFilter(const QString& vclFilter);

// The width a window needs for its caption to show whole in a title bar that its window manager draws within
// the given frame margins (the top one holds the bar): the caption in a bold font as high as such a bar holds,
// at least the window's own font, beside the bar's icon and buttons, each about as wide as the bar is high, and
// as much again for their gaps. 0 when the frame has no title bar.
int captionWindowWidth(const QString& caption, const QMargins& frame, const QFont& font);

// The dialog service of the running program: QMessageBox and QFileDialog. A message box is widened once the
// window manager has framed it, when its title bar is too narrow for its caption (captionWindowWidth).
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
