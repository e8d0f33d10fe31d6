#pragma once

#include "betting/filter/ConditionState.h"
#include "betting/filter/FilterParams.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

struct DrawHistoryData;
struct UserSchemes;

// Read access to the controls of the filter tabs by objectName, as they stand when a run starts.
class ConditionReader
{
public:
    virtual ~ConditionReader() = default;
    virtual bool checked(QStringView name) const = 0;
    virtual QString text(QStringView name) const = 0;
    // Item index of a selector or radio group, -1 when nothing is chosen.
    virtual int index(QStringView name) const = 0;
    virtual QStringList items(QStringView name) const = 0;
};

// The condition state read as the filter reads its controls (a run, a verification, a test).
class StateConditionReader : public ConditionReader
{
public:
    explicit StateConditionReader(const ConditionState& state) : m_state(state) {}
    bool checked(QStringView name) const override { return m_state.checked(name.toString()); }
    QString text(QStringView name) const override { return m_state.text(name.toString()); }
    int index(QStringView name) const override { return m_state.index(name.toString()); }
    QStringList items(QStringView name) const override { return m_state.items(name.toString()); }

private:
    const ConditionState& m_state;
};

struct FilterMessage
{
    QString text;
    QString caption;
    bool warning = false; // warning icon, else information
    friend bool operator==(const FilterMessage&, const FilterMessage&) = default;
};

// What the expression pass of the run reads besides FilterParams.
struct ExpressionSettings
{
    bool on = false;      // ck_Filter_Expression
    bool parity = false;  // ck_filter_Expression_OE
    int parityIndex = 0;  // RG_Filter_Expression_OE: 0 奇, 1 偶
    bool prime = false;   // ck_filter_Expression_prime
    int primeIndex = 0;   // RG_Filter_Expression_Prime: 0 质, 1 合
    bool between = false; // ck_filter_Expression_between
    bool inList = false;  // ck_filter_Expression_inList
};

// The outcome of collecting the conditions, applied to the tabs on the UI thread in this order: the
// messages shown, the blank editors given their defaults, the selectors reset, the switches unticked.
struct CollectedConditions
{
    FilterParams params;
    FilterControls controls;
    ExpressionSettings expression;
    QString toleranceMin, toleranceMax; // ed_filter_Canerror, ed_filter_Canerror2

    QList<FilterMessage> messages;
    QList<QPair<QString, QString>> editorTexts; // objectName, text written into it
    QList<QPair<QString, int>> selectorIndexes; // objectName, item index set
    QStringList switchesOff;                    // in the order they were unticked
    // A bound, divisor, count or, in tolerant mode, a bound of 允许错误条件数 is not an integer: the last message
    // says which; no worker may start.
    bool refused = false;
};

CollectedConditions CollectFilterConditions(const ConditionReader& reader, const DrawHistoryData& history,
                                            const UserSchemes& schemes);
