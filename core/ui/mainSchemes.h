#pragma once

class TMainFrm;

// Creates, on their tab pages, every selector that the scheme loaders fill and that the page's own builder
// has not made: the scheme, zone, row and column lists of the filter tabs, the scheme and expression lists
// of the analysis and linkage tabs (cb_link and cb_link2 with their fixed items) and the notices
// "(请先设置)". Runs once the pages exist and before the loaders.
void createSchemeSelectors(TMainFrm& frm);
