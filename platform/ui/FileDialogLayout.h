#pragma once

class QFileDialog;

// Qt's own file dialog (a desktop's native one lays itself out) opens with its size, type and date columns
// as wide as their texts, and wide enough itself to show them beside the names.
void fitFileDialogColumns(QFileDialog& dialog);
