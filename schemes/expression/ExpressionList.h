#pragma once

#include "platform/ProfileLookup.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The expression manager's two parallel lists (names and texts) and their file: UserSet/Expression.txt, or
// the section "Expression" of the settings file while that file does not exist.
class ExpressionList
{
public:
    ExpressionList(QString appDir, QString settingsPath);

    // Reads the entries until the first pair with an empty member, each as the file holds it, also one longer
    // than a read gives: writing the file then leaves it as it was. A value too long to read whole
    // (ProfileLookup::MaxWholeValueBytes) or a line past the bounds of a text file leaves the lists empty, and the
    // refusal names it and the file: the file cannot be written as it was then.
    std::optional<QString> load();
    // The file the entries are read from.
    QString readPath() const;
    const QStringList& NameList() const { return m_names; }
    const QStringList& ExpressionTexts() const { return m_expressions; }
    int count() const { return int(m_names.size()); }
    // Whether a read gives only part of the entry's name or text: the main window leaves such an entry out.
    bool isCut(int position) const;

    // The bytes a text takes in the file (GBK, as written after "="), and the most of them a read gives back.
    static qsizetype fileBytes(const QString& text);
    static constexpr qsizetype MaxFileBytes = ProfileLookup::MaxValueBytes;

    // Position (0-based) of a name, letter case ignored; -1.
    int find(const QString& name) const;
    // Appends, or replaces the entry at position (name as given, letter case included).
    void store(int position, const QString& name, const QString& expression);
    void remove(int position);
    void clear();

    enum class Move { Top, Up, Down, Bottom };
    // The entry's new place, or -1 with note set to the refusal.
    int move(int position, Move how, QString& note);

    // Writes every entry; "Used" follows the name chosen before (read from the file), and is left out when
    // no entry bears it any more. Returns what the user is told when nothing was written
    // (Tavrin::writeProblemText), or an empty text.
    QString SaveExpressionFile() const;
    // Writes every entry with "Used" = position (1-based).
    QString useExpression(int position) const;

private:
    QString write(const int* used) const;

    QString m_appDir;
    QString m_settingsPath;
    QStringList m_names;
    QStringList m_expressions;
};

// The manager's insert buttons: caption, hint, the text appended, whether the caret moves to the end.
struct ExpressionInsert
{
    QString caption;
    QString hint;
    QString text;
    bool caretToEnd = true;
};
const std::vector<ExpressionInsert>& expressionInserts();
// The fixed help text, one entry a line.
QStringList expressionHelpLines();
