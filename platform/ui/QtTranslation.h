#pragma once

class QTranslator;

// Loads Qt's own Simplified Chinese texts (standard buttons, file and colour dialogs) into translator and
// installs it, with our own texts for the few words it lacks (a folder's type in the file dialogs). False,
// with nothing installed, when the translation is not on this machine: Qt's English texts stay.
bool installQtTranslation(QTranslator& translator);
