#pragma once

#include "core/SchemeRecords.h"

#include <QList>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QWidget;

// What the pages share for their scheme selectors: making them on the page and filling them when the shared
// state announces reloaded schemes.
namespace SchemeSelectors {

extern const QString NotSetNotice; // "(请先设置)"

// Code that fills or chooses in a list runs no change handler, whatever signal a handler is bound to.
class Quiet
{
public:
    void add(QComboBox* box);

private:
    std::vector<QSignalBlocker> m_blockers;
};

// An index outside the list chooses nothing.
void choose(QComboBox* box, int index);
// New items, none of them chosen (a Qt list would choose its first item by itself).
void refill(QComboBox* box, const QStringList& items);
QString currentText(const QComboBox* box);
// New items of scheme names, none chosen, each shown as FieldLimits::shownName has it (a name an earlier version
// let grow long by its beginning) and holding its whole name.
void refillNames(QComboBox* box, const QStringList& names);
// The whole name of the item chosen in such a list; else its text.
QString chosenName(const QComboBox* box);
int currentIndex(const QComboBox* box);

// Position of the last scheme bearing exactly that name, 0 when none does.
template <typename Scheme> int schemeNamed(const std::vector<Scheme>& schemes, const QString& name)
{
    for (size_t i = schemes.size(); i-- > 1;) {
        if (schemes[i].Name == name)
            return int(i);
    }
    return 0;
}

template <typename Scheme> QStringList schemeNames(const std::vector<Scheme>& schemes)
{
    QStringList names;
    for (size_t i = 1; i < schemes.size(); ++i)
        names << schemes[i].Name;
    return names;
}

// Without reading the rest of each scheme.
inline QStringList schemeNames(const AreaSchemeList& schemes)
{
    return schemes.names();
}

// Position of the last scheme bearing exactly that name, 0 when none does; without reading the rest of each scheme.
inline int schemeNamed(const AreaSchemeList& schemes, const QString& name)
{
    for (size_t i = schemes.size(); i-- > 1;) {
        if (schemes.name(i) == name)
            return int(i);
    }
    return 0;
}

// Makes selectors on a panel of a page, row by row: below what its layout holds (before a closing stretch),
// or at the top; a panel without a layout gets one.
class SelectorMaker
{
public:
    explicit SelectorMaker(QWidget* host) : m_host(host) {}

    // A drop-down list without typing.
    QComboBox* list(const QString& name, bool enabled, const QString& hint = QString());
    // The notice "(请先设置)".
    void notice(const QString& name);
    // Puts what was made since the last call into one row of the panel.
    void endRow(bool atTop = false);

private:
    QWidget* m_host;
    QList<QWidget*> m_row;
};

} // namespace SchemeSelectors
