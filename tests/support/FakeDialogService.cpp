#include "tests/support/FakeDialogService.h"

#include <array>

QStringList FakeDialogService::messageTexts() const
{
    QStringList texts;
    for (const Message& message : m_messages)
        texts.append(message.text);
    return texts;
}

void FakeDialogService::clear()
{
    m_messages.clear();
    m_fileRequests.clear();
    m_answers.clear();
    m_openNames.clear();
    m_saveNames.clear();
    m_saveFilters.clear();
    m_colors.clear();
    // clear empties every record and queue but keeps the default answer as set.
    m_colorRequests = 0;
}

DialogService::Button FakeDialogService::message(QWidget* parent, const QString& caption, const QString& text,
                                                 Icon icon, Buttons buttons, Button closeAnswer)
{
    const Button closed = closedAnswer(buttons, closeAnswer);
    m_messages.append({caption, text, icon, buttons, dialogParent(parent), closed});
    if (!m_answers.isEmpty()) {
        const Button answer = m_answers.dequeue();
        // A queued NoButton stands for closing the box, so it returns the close answer computed
        // above.
        return answer == NoButton ? closed : answer;
    }
    if (buttons == NoButton)
        buttons = Ok;
    if (buttons & m_defaultAnswer)
        return m_defaultAnswer;
    // Worked example: with Yes|No offered and the default Ok, Ok is not offered, so the order
    // yields Yes.
    constexpr std::array<Button, 10> DefaultOrder{Ok, Yes, Abort, Retry, No, Cancel, Ignore, All, NoToAll, YesToAll};
    for (Button button : DefaultOrder) {
        if (buttons & button)
            return button;
    }
    return m_defaultAnswer;
}

QString FakeDialogService::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    m_fileRequests.append({false, caption, dir, filter, -1, dialogParent(parent)});
    return m_openNames.isEmpty() ? QString() : m_openNames.dequeue();
}

QString FakeDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter, int* selectedFilter)
{
    m_fileRequests.append({true, caption, dir, filter, selectedFilter ? *selectedFilter : -1, dialogParent(parent)});
    if (m_saveNames.isEmpty())
        return QString();
    // Names and filter indexes are always queued in pairs, so they are dequeued together; an index
    // of -1 leaves the caller's preset entry.
    const int filterIndex = m_saveFilters.dequeue();
    if (selectedFilter && filterIndex >= 0)
        *selectedFilter = filterIndex;
    return m_saveNames.dequeue();
}

bool FakeDialogService::chooseColor(QWidget*, int& color)
{
    // Counted before the queue is checked, so cancelled requests count too.
    ++m_colorRequests;
    if (m_colors.isEmpty())
        return false;
    const int chosen = m_colors.dequeue();
    // A negative entry is a cancel and leaves color untouched.
    if (chosen < 0)
        return false;
    color = chosen;
    return true;
}
