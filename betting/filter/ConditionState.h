#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What one control of the filter tabs holds: ticked state (check boxes, radio buttons), enabled state, the
// text it shows, the chosen item (lists, radio groups; -1 for none) and its items.
struct ControlState
{
    bool checked = false;
    bool enabled = true;
    QString text;
    int index = -1;
    QStringList items;

    bool operator==(const ControlState&) const = default;
};

// The state of every control of the filter tabs, keyed by objectName. The windows fill it on the user
// interface thread; the filter run takes a copy, the condition file is written from it and read into it.
class ConditionState
{
public:
    // Creates the entry when missing.
    ControlState& operator[](const QString& name) { return m_controls[name]; }
    // An empty control when missing.
    const ControlState& at(const QString& name) const;
    bool contains(const QString& name) const { return m_controls.contains(name); }

    bool checked(const QString& name) const { return at(name).checked; }
    bool enabled(const QString& name) const { return at(name).enabled; }
    const QString& text(const QString& name) const { return at(name).text; }
    int index(const QString& name) const { return at(name).index; }
    const QStringList& items(const QString& name) const { return at(name).items; }

    void setText(const QString& name, const QString& text) { m_controls[name].text = text; }
    void setEnabled(const QString& name, bool enabled) { m_controls[name].enabled = enabled; }
    // Replaces the items and chooses one (-1: none).
    void setItems(const QString& name, const QStringList& items, int index);
    // Chooses item i; a position outside the list leaves none chosen and the text empty.
    void select(const QString& name, int i);
    // Chooses the item equal to value (exactly, or without regard to letter case); false and nothing chosen
    // when there is none.
    bool selectText(const QString& name, const QString& value, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    const QHash<QString, ControlState>& controls() const { return m_controls; }
    bool operator==(const ConditionState&) const = default;

private:
    QHash<QString, ControlState> m_controls;
};
