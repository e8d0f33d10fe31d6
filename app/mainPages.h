#pragma once

class TMainFrm;

// Creates every page of the main window in the order of its tabs and registers it with the shell; the
// later subsystems' windows are wired into the pages' opener interfaces here.
void addMainPages(TMainFrm& frm);
