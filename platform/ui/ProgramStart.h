#pragma once

class DialogService;
class QString;
class QWidget;
class SingleInstance;

// What both programs do as they start.
namespace ProgramStart {

// False, after telling the user, when the system has no GBK codec: every file would read as empty and the
// next save would empty it.
bool gbkAvailable(DialogService& dialogs, const QString& caption);
// Before any file is written: a write past the system's file-size limit (ulimit -f) fails with its error and is told
// as any failed write, where the signal that comes with it would end the program with the change lost and its fresh
// file left behind.
void letWritesPastTheSizeLimitFail();
// Brings the window to the front whenever another start of the program asks for it.
void raiseOnActivation(SingleInstance& instance, QWidget& window);

} // namespace ProgramStart
