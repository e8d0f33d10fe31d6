#pragma once

#include "platform/TypedText.h"

#include <QClipboard>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DialogService;
class LongLineEdit;
class QComboBox;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QWidget;

// Applies a TypedText::Rule to an editor whose text goes into a GBK file, as the text enters: typed, pasted (keys,
// the context menu, the middle button), dropped or composed by an input method. What GBK lacks and control
// characters are left out with a notice naming the field and each character's code point; the rest of the text is
// taken, as one step to undo. Line breaks become the list's separator or a blank; a limit never cuts a value in two
// and says so on the status line. An editor that checks what it holds (a box of digits) takes a text it would
// refuse not at all, and the notice says so. Text the program sets keeps its characters (a file's own, broken
// bytes included: its save names them) until the user deletes them; only its line breaks are turned, in an editor
// of one line. Nothing is mended after it entered, so every listener of the editor hears only what it shows.
class TextEntryGuard : public QObject
{
public:
    using StatusSink = std::function<void(const QString&)>;

    // field names the editor in the notices ("过滤条件[余数模式]"); status shows a cut and a key a box of one number
    // does not take (a notice box without it, once for a run of such keys).
    static TextEntryGuard* guard(QLineEdit* edit, const QString& field, const TypedText::Rule& rule,
                                 DialogService& dialogs, StatusSink status = {});
    // An editable list: the list itself, which takes the keys, the input method's text and the menu request and
    // hands them to its line edit, and the line edit, where the mouse and drops land.
    static TextEntryGuard* guard(QComboBox* box, const QString& field, const TypedText::Rule& rule,
                                 DialogService& dialogs, StatusSink status = {});
    static TextEntryGuard* guard(QPlainTextEdit* memo, const QString& field, const TypedText::Rule& rule,
                                 DialogService& dialogs, StatusSink status = {});
    static TextEntryGuard* guard(LongLineEdit* edit, const QString& field, const TypedText::Rule& rule,
                                 DialogService& dialogs, StatusSink status = {});
    // Any of these four, by its kind; null for another widget (or a list that takes no typing).
    static TextEntryGuard* guard(QWidget* editor, const QString& field, const TypedText::Rule& rule,
                                 DialogService& dialogs, StatusSink status = {});
    // The guard of an editor (a line edit, a long one, a list or its line edit, a memo), or null.
    static TextEntryGuard* of(const QWidget* editor);

    const QString& field() const { return m_field; }
    void setField(const QString& field) { m_field = field; }
    const TypedText::Rule& rule() const { return m_rule; }

    // Enters the text at the cursor, over the selection, by the rule: what a paste does.
    void enterText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextEntryGuard(QWidget* editor, const QString& field, const TypedText::Rule& rule, DialogService& dialogs,
                   StatusSink status);
    void watchLineEdit(QLineEdit* edit);

    // The bytes the editor may still take; negative without a limit.
    qsizetype room() const;
    // Whether a text needs the rule's hand (else the editor's own entry takes it as it is); typed: by a key.
    bool needsHand(const QString& text, bool typed) const;
    // The editor's text with this one entered at a place (else over the selection), and the cursor after it.
    QString heldWith(const QString& text, int at = -1, int* cursor = nullptr) const;
    // Whether the editor's own check, or the rule's number, refuses its text with this one entered at a place
    // (else over the selection).
    bool refuses(const QString& text, int at = -1) const;
    // The notice of a box of one number whose entry would take it out of the rule's range; empty when it would not.
    QString numberRefusal(const QString& text, int at = -1) const;
    // Whether a drop comes from the editor itself, whose text was taken as it entered.
    bool isOwn(const QObject* source) const;
    bool paste(QClipboard::Mode mode);
    bool keyPressed(QEvent* event);
    bool inputMethod(QObject* watched, QEvent* event);
    bool dropped(QObject* watched, QEvent* event);
    bool contextMenu(QObject* watched, QEvent* event);
    void insert(const QString& text);
    // typed: by a key, whose refusal in a box of one number goes to the status line.
    void enter(const QString& text, bool typed);
    void report(const TypedText::Entered& entered);
    // numberRefused: the notice of a box of one number (numberRefusal), else the text is said to be refused.
    void reportNotTaken(const QString& incoming, const QString& numberRefused = QString());
    // A key a box of one number does not take: the status line's note, else one notice box until the text changes.
    void reportKeyNotTaken(const QString& numberRefused);
    void lineEditChanged(const QString& text);

    QPointer<QWidget> m_editor;
    QPointer<QComboBox> m_box;
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_memo;
    QPointer<LongLineEdit> m_long;
    QString m_field;
    TypedText::Rule m_rule;
    DialogService& m_dialogs;
    StatusSink m_status;
    bool m_resending = false;
    bool m_turning = false;
    bool m_keyRefusalShown = false;
};
