#include "platform/ui/QtDialogService.h"

#include "platform/VclColor.h"
#include "platform/ui/FileDialogLayout.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// In the order the default button is chosen.
// Qt has no plain "All" button: the save-all button carries it, relabelled.
constexpr std::array<std::pair<DialogService::Button, QMessageBox::StandardButton>, 10> ButtonMap{{
    {DialogService::Ok, QMessageBox::Ok},
    {DialogService::Yes, QMessageBox::Yes},
    {DialogService::Abort, QMessageBox::Abort},
    {DialogService::Retry, QMessageBox::Retry},
    {DialogService::No, QMessageBox::No},
    {DialogService::Cancel, QMessageBox::Cancel},
    {DialogService::Ignore, QMessageBox::Ignore},
    {DialogService::All, QMessageBox::SaveAll},
    {DialogService::NoToAll, QMessageBox::NoToAll},
    {DialogService::YesToAll, QMessageBox::YesToAll},
}};

QMessageBox::Icon toQtIcon(DialogService::Icon icon)
{
    switch (icon) {
    case DialogService::Icon::None:
        return QMessageBox::NoIcon;
    case DialogService::Icon::Information:
        return QMessageBox::Information;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Error:
        return QMessageBox::Critical;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The words the program's own questions tell the user to press.
QString ownWord(DialogService::Button button)
{
    switch (button) {
    case DialogService::Ok:
        return QStringLiteral("确定");
    case DialogService::Cancel:
        return QStringLiteral("取消");
    case DialogService::Yes:
        return QStringLiteral("是");
    case DialogService::No:
        return QStringLiteral("否");
    case DialogService::All:
        return QStringLiteral("全部");
    case DialogService::NoToAll:
        return QStringLiteral("全部否");
    case DialogService::YesToAll:
        return QStringLiteral("全部是");
    default:
        return QString();
    }
}

QString patternsOf(const QString& vclPatterns)
{
    QStringList patterns;
    for (const QString& pattern : vclPatterns.split(u';')) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty())
            patterns.append(trimmed);
    }
    return patterns.join(u' ');
}

} // namespace

QString qtFileFilter(const QString& vclFilter)
{
    if (vclFilter.isEmpty())
        return QString();
    const QStringList parts = vclFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = patternsOf(i + 1 < parts.size() ? parts.at(i + 1) : parts.at(i));
        if (patterns.isEmpty())
            continue;
        // A description that already ends in its own patterns, "文本文件(*.txt)", shows them once.
        if (description.endsWith(u')')) {
            const qsizetype open = description.lastIndexOf(u'(');
            const QString shown = description.mid(open + 1, description.size() - open - 2);
            if (open >= 0 && shown.simplified().compare(patterns, Qt::CaseInsensitive) == 0) {
                filters.append(description);
                continue;
            }
        }
        filters.append(description + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

DialogService::Button QtDialogService::message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                                               Buttons buttons, Button closeAnswer)
{
    if (buttons == NoButton)
        buttons = Ok;
    QMessageBox box(dialogParent(parent));
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(toQtIcon(icon));

    QMessageBox::StandardButtons standard;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    for (const auto& [ours, qt] : ButtonMap) {
        if (!(buttons & ours))
            continue;
        standard |= qt;
        if (defaultButton == QMessageBox::NoButton)
            defaultButton = qt;
    }
    box.setStandardButtons(standard);
    box.setDefaultButton(defaultButton);
    for (const auto& [ours, qt] : ButtonMap) {
        const QString word = ownWord(ours);
        if (QAbstractButton* shown = box.button(qt); shown && !word.isEmpty())
            shown->setText(word);
    }

    const Button closed = closedAnswer(buttons, closeAnswer);
    for (const auto& [ours, qt] : ButtonMap) {
        if (ours == closed)
            box.setEscapeButton(qt);
    }

    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& [ours, qt] : ButtonMap) {
        if (clicked && clicked == box.button(qt))
            return ours;
    }
    return closed;
}

QString QtDialogService::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter)
{
    QFileDialog dialog(dialogParent(parent), caption, dir, qtFileFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    fitFileDialogColumns(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, int* selectedFilter)
{
    const QStringList filters = qtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    QString chosen;
    if (selectedFilter && *selectedFilter >= 0 && *selectedFilter < filters.size())
        chosen = filters.at(*selectedFilter);
    QFileDialog dialog(dialogParent(parent), caption, dir, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        dialog.selectNameFilter(chosen);
    fitFileDialogColumns(dialog);
    const QString name = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    chosen = dialog.selectedNameFilter();
    if (selectedFilter && !name.isEmpty())
        *selectedFilter = std::max(0, int(filters.indexOf(chosen)));
    return name;
}

bool QtDialogService::chooseColor(QWidget* parent, int& color)
{
    const QColor chosen = QColorDialog::getColor(VclColor::toQColor(color), dialogParent(parent));
    if (!chosen.isValid())
        return false;
    color = VclColor::fromQColor(chosen);
    return true;
}
