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
// Brings the window to the front whenever another start of the program asks for it.
void raiseOnActivation(SingleInstance& instance, QWidget& window);

} // namespace ProgramStart
