/*
 * Compares scheme lists field by field, reports where two lists first differ, decides whether a
 * list's texts survive being written, and checks a loaded list against the SchemeLoading limits.
 * sameArea and sameMatrix serve as the element tests for sameList and the difference reports,
 * which return an empty string when nothing differs. checkLoadedSchemes reports every breach under
 * the property "scheme-values" through FUZZ_CHECK, so it aborts unless that name is listed in
 * TAVRIN_FUZZ_SKIP.
 */
#pragma once

// Checks shared by the scheme targets: what a loaded scheme list must hold, and whether two lists are equal.
#include "core/SchemeRecords.h"
#include "core/schemeLoading.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

inline bool sameArea(const ComAreaFilter& a, const ComAreaFilter& b)
{
    // Zone names and number lists are compared as whole containers, so entries past aCount must
    // match too.
    return a.Name == b.Name && a.aCount == b.aCount && a.aName == b.aName && a.aNo == b.aNo;
}

inline bool sameMatrix(const HLTFilter& a, const HLTFilter& b)
{
    return a.Name == b.Name && a.ColCount == b.ColCount && a.RowCount == b.RowCount && a.Col == b.Col &&
           a.Row == b.Row;
}

template <typename List, typename Same> bool sameList(const List& a, const List& b, Same same)
{
    // The four-iterator form returns false on differing lengths instead of reading past the end of
    // b.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// Where two interval lists first differ, for the report.
inline QString areaDifference(const AreaSchemeList& a, const AreaSchemeList& b)
{
    // Sizes are settled first because the loop below indexes b with a's positions.
    if (a.size() != b.size())
        return QStringLiteral("%1 interval schemes, then %2").arg(a.size()).arg(b.size());
    for (size_t n = 0; n < a.size(); ++n) {
        if (sameArea(a[n], b[n]))
            continue;
        QString text = QStringLiteral("scheme %1: <%2> %3 / <%4> %5").arg(n).arg(a[n].Name).arg(a[n].aCount)
                           .arg(b[n].Name).arg(b[n].aCount);
        // Walks every stored zone, not just aCount of them; for example, scheme 2 differing only
        // in its third zone name reports ", zone 3: …", with zones counted from 1 and schemes from
        // 0.
        for (size_t z = 0; z < a[n].aName.size(); ++z)
            if (a[n].aName[z] != b[n].aName[z] || a[n].aNo[z] != b[n].aNo[z])
                text += QStringLiteral(", zone %1: <%2> <%3> / <%4> <%5>").arg(z + 1).arg(a[n].aName[z], a[n].aNo[z],
                                                                               b[n].aName[z], b[n].aNo[z]);
        return text;
    }
    return QString();
}

inline QString matrixDifference(const std::vector<HLTFilter>& a, const std::vector<HLTFilter>& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 matrices, then %2").arg(a.size()).arg(b.size());
    // Only the names appear in a matrix report, even when just Col or Row differs.
    for (size_t n = 0; n < a.size(); ++n)
        if (!sameMatrix(a[n], b[n]))
            return QStringLiteral("matrix %1: <%2> / <%3>").arg(n).arg(a[n].Name, b[n].Name);
    return QString();
}

// Every text of the lists can be written to a scheme file as it is (every character, on one line); the others change
// on the way, as the file format demands.
inline bool writableSchemes(const UserSchemes& schemes)
{
    for (const ComAreaFilter& a : schemes.AreaSchemes) {
        if (!writableText(a.Name))
            return false;
        for (size_t z = 0; z < a.aName.size(); ++z)
            if (!writableText(a.aName[z]) || !writableText(a.aNo[z]))
                return false;
    }
    for (const HLTFilter& m : schemes.MatrixSchemes)
        if (!writableText(m.Name))
            return false;
    // Joining the two lists lets one loop test expressions and their names alike.
    for (const QString& text : schemes.Expressions + schemes.ExpressionNames)
        if (!writableText(text))
            return false;
    return true;
}

inline void checkLoadedSchemes(const UserSchemes& schemes, const SchemeLoading::LoadOutcome& areas,
                               const SchemeLoading::LoadOutcome& matrices)
{
    // Entry 0 must exist in both lists, but the loops below start at 1, so its values are never
    // checked.
    FUZZ_CHECK("scheme-values", !schemes.AreaSchemes.empty() && !schemes.MatrixSchemes.empty(),
               QStringLiteral("entry 0 missing"));
    for (size_t n = 1; n < schemes.AreaSchemes.size(); ++n) {
        const ComAreaFilter& a = schemes.AreaSchemes[n];
        FUZZ_CHECK("scheme-values", !a.Name.isEmpty() && a.aCount >= 1 && a.aCount <= SchemeLoading::MaxZones,
                   a.Name);
    }
    for (size_t n = 1; n < schemes.MatrixSchemes.size(); ++n) {
        const HLTFilter& m = schemes.MatrixSchemes[n];
        FUZZ_CHECK("scheme-values",
                   !m.Name.isEmpty() && m.ColCount >= 1 && m.ColCount <= SchemeLoading::MaxMatrixLines &&
                       m.RowCount >= 1 && m.RowCount <= SchemeLoading::MaxMatrixLines,
                   m.Name);
        // A column or row of 0 passes; any other must be within the declared count, so with
        // ColCount 9 a Col of 10 fails.
        for (int i = 1; i <= 33; ++i)
            FUZZ_CHECK("scheme-values",
                       m.Col[i] >= 0 && m.Col[i] <= m.ColCount && m.Row[i] >= 0 && m.Row[i] <= m.RowCount,
                       m.Name + QStringLiteral(" number ") + QString::number(i));
    }
    // A choice of -1 passes; otherwise it must index an existing entry, so with 3 entries the
    // largest allowed is 2.
    FUZZ_CHECK("scheme-values", areas.used >= -1 && areas.used < int(schemes.AreaSchemes.size()),
               QString::number(areas.used));
    FUZZ_CHECK("scheme-values", matrices.used >= -1 && matrices.used < int(schemes.MatrixSchemes.size()),
               QString::number(matrices.used));
    // Expressions and their names must pair one to one.
    FUZZ_CHECK("scheme-values", schemes.Expressions.size() == schemes.ExpressionNames.size(),
               QString::number(schemes.Expressions.size()));
}

} // namespace fuzz
