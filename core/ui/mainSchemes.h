#pragma once

class TMainFrm;

// Creates, on their tab pages, every selector that the scheme loaders fill and that the page's own builder
// has not made: the scheme, zone, row and column lists of the filter tabs, the scheme and expression lists
// of the analysis and linkage tabs (cb_link and cb_link2 with their fixed items) and the notices
// "(请先设置)". Runs once the pages exist and before the loaders.
void createSchemeSelectors(TMainFrm& frm);

// The row and column lists of matrix filter condition k (1..3) for the scheme now named in its scheme list:
// "--" and the scheme's rows with row "1" chosen, "--" and its columns with "--" chosen.
void fillMatrixConditionLists(TMainFrm& frm, int k);
