#pragma once

#include "platform/DialogService.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Records every dialog a test causes and answers it from scripts instead of showing a window.
class FakeDialogService : public DialogService
{
public:
    struct Message
    {
        QString caption;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = NoButton;
        QWidget* parent = nullptr; // the window it would open above (dialogParent)
        Button closeAnswer = NoButton; // what closing it without a press answers (closedAnswer)
    };
    struct FileRequest
    {
        bool save = false;
        QString caption;
        QString dir;
        QString filter;
        int selectedFilter = -1; // the entry preset by the caller; -1 when the caller asked for none
        QWidget* parent = nullptr;
    };

    // Answers of the next message boxes, in order, returned as given.
    void enqueueAnswer(Button answer) { m_answers.enqueue(answer); }
    // The next message box, in the same order, is closed without a press (Escape): it answers what the real
    // one would.
    void enqueueClosing() { m_answers.enqueue(NoButton); }
    // When no answer is queued: this button if the box offers it, else the box's default button (the first
    // offered of Ok, Yes, Abort, Retry, No, Cancel, Ignore, All, NoToAll, YesToAll). Ok unless set.
    void setDefaultAnswer(Button answer) { m_defaultAnswer = answer; }
    // File names of the next open / save dialogs; empty (a cancelled dialog) when none is queued.
    void enqueueOpenFileName(const QString& name) { m_openNames.enqueue(name); }
    // filterIndex: the filter entry the user picks with that name; -1 leaves the preset entry.
    void enqueueSaveFileName(const QString& name, int filterIndex = -1)
    {
        m_saveNames.enqueue(name);
        m_saveFilters.enqueue(filterIndex);
    }
    // Answers of the next colour dialogs: the colour chosen (a window-library integer), or -1 to cancel. A
    // colour dialog with nothing queued is cancelled.
    void enqueueColor(int color) { m_colors.enqueue(color); }
    int colorRequests() const { return m_colorRequests; }

    const QList<Message>& messages() const { return m_messages; }
    const QList<FileRequest>& fileRequests() const { return m_fileRequests; }
    Message lastMessage() const { return m_messages.isEmpty() ? Message() : m_messages.last(); }
    // The texts of all messages so far, in order.
    QStringList messageTexts() const;
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

    Button message(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons = Ok,
                   Button closeAnswer = NoButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         int* selectedFilter = nullptr) override;
    bool chooseColor(QWidget* parent, int& color) override;

private:
    QList<Message> m_messages;
    QList<FileRequest> m_fileRequests;
    QQueue<Button> m_answers;
    Button m_defaultAnswer = Ok;
    QQueue<QString> m_openNames;
    QQueue<QString> m_saveNames;
    QQueue<int> m_saveFilters;
    QQueue<int> m_colors;
    int m_colorRequests = 0;
};
