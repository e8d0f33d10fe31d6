#pragma once

#include "core/MainState.h"

#include <QString>

#include <array>
#include <functional>

class DialogService;
class PanelStatusBar;
class QComboBox;
class QWidget;

// What the scheme managers and the matrix viewer reach of the main window: its shared state (program
// folder, schemes, picks, history, period list), its dialogs and status line, the analysis tab's scheme
// boxes, groups and hot/cold and frequency values, and the shell's scheme loaders. The program's top level implements it.
class SchemeHost
{
public:
    virtual ~SchemeHost() = default;
    virtual QWidget* mainWindow() = 0;
    virtual DialogService& dialogs() = 0;
    virtual MainState& state() = 0;
    virtual QString settingsPath() = 0;
    // The text of the analysis tab's scheme box of that kind.
    virtual QString schemeBoxText(MainState::SchemeKind kind) = 0;
    // Selects the scheme (1-based) in that box and ticks its group, or computes it again when ticked.
    virtual void useScheme(MainState::SchemeKind kind, int position) = 0;
    // The shell's loader of that kind: reads the file again and refills every scheme box.
    virtual void reloadSchemes(MainState::SchemeKind kind) = 0;
    // The main window's status line.
    virtual void setStatusText(const QString& text) = 0;
    // The analysis tab's hot/cold texts (ED_analysis_hot1, ED_analysis_hot2, ED_analysis_hot3) and frequency
    // window (ed_analysis_frq).
    virtual std::array<QString, 3> hotColdTexts() = 0;
    virtual QString frequencyWindowText() = 0;
};

// A scheme window's report of a file it did not write: the status panel and a message give the problem
// (SchemeFiles' writers). True when it is empty (nothing failed).
bool reportSchemeWrite(SchemeHost& host, QWidget* window, PanelStatusBar* status, const QString& problem);
// Whether a scheme window may save the user's text into its file. The file keeps every character (a text GBK lacks,
// such as 方案😀 read from a file saved in UTF-8, is written in UTF-8), but one a file's broken bytes brought
// (TypedText::brokenCharacters) would be written as another text: it is refused with a message naming the field
// (its entry guard's) and the characters, and the focus goes back to the field.
bool acceptSavedText(SchemeHost& host, QWidget* window, const QString& text, QWidget* field);
// Makes a manager's scheme-name box editable and calls chosen when the user chooses one of its names: from its list,
// with the arrow keys or the wheel. Typing is no choice, so that a name typed over the rows (a new one, or one left by
// a BackSpace) never replaces them: Return and leaving the box, which Qt turns into a choice of the name typed, are
// left out, and names match as typed, case and all, as the files tell schemes apart.
void watchSchemeChoice(QComboBox* box, QObject* context, const std::function<void()>& chosen);
