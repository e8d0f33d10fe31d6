/*
 * Keeps two-way dependency edges between links: each link lists the links it uses and the links
 * that use it, and every add or remove edits both lists so they mirror each other. AddUse refuses
 * an edge that would close a loop. Unlink, also run by the destructor, drops outgoing uses first
 * and then detaches and invalidates each user. Notices to users walk a snapshot of the user list,
 * and each callback is guarded against re-entry on the same link.
 */
#include "expr/parse/ExprLink.h"

#include "expr/value/EngineErrors.h"

#include <QVarLengthArray>
#include <algorithm>
#include <unordered_set>

namespace expr {

namespace {

bool contains(const std::vector<TExprLink*>& list, const TExprLink* link)
{
    return std::find(list.begin(), list.end(), link) != list.end();
}

// Removes one match only; AddUse enters each edge once, so one removal clears it.
void removeFrom(std::vector<TExprLink*>& list, const TExprLink* link)
{
    const auto it = std::find(list.begin(), list.end(), link);
    if (it != list.end())
        list.erase(it);
}

} // namespace

TExprLink::~TExprLink()
{
    Unlink();
}

bool TExprLink::dependsOn(const TExprLink* target) const
{
    // Depth-first over Uses; a link reached twice is not walked again.
    std::unordered_set<const TExprLink*> seen;
    std::vector<const TExprLink*> stack{this};
    while (!stack.empty()) {
        const TExprLink* link = stack.back();
        stack.pop_back();
        if (link == target)
            return true;
        // The seen set keeps shared links from being walked twice: if A uses B and C and both use
        // D, D is expanded once.
        if (!seen.insert(link).second)
            continue;
        for (const TExprLink* used : link->m_uses)
            if (used)
                stack.push_back(used);
    }
    return false;
}

void TExprLink::AddUse(TExprLink* other)
{
    if (!other)
        return;
    // other->dependsOn(this) asks whether other already reaches this link through its uses.
    // Example: B uses A; A.AddUse(B) walks from B, reaches A and throws, naming B.
    if (other == this || other->dependsOn(this))
        throw EMathParserError(std::string(msg::CircularReference) + ": " + other->OwnerName());
    // Each side is checked on its own, so a repeated AddUse leaves one entry in each list.
    if (!contains(m_uses, other))
        m_uses.push_back(other);
    if (!contains(other->m_usedBy, this))
        other->m_usedBy.push_back(this);
}

void TExprLink::RemoveUse(TExprLink* other)
{
    if (!contains(m_uses, other))
        return;
    removeFrom(m_uses, other);
    if (other)
        removeFrom(other->m_usedBy, this);
}

void TExprLink::RemoveUser(TExprLink* other)
{
    if (!contains(m_usedBy, other))
        return;
    removeFrom(m_usedBy, other);
    if (other)
        removeFrom(other->m_uses, this);
}

void TExprLink::DropUses()
{
    // Loops on the front because RemoveUse erases from m_uses; a null entry has no mirror to clear
    // and is just erased.
    while (!m_uses.empty()) {
        TExprLink* first = m_uses.front();
        if (first)
            RemoveUse(first);
        else
            m_uses.erase(m_uses.begin());
    }
}

void TExprLink::InvalidateUsers()
{
    while (!m_usedBy.empty()) {
        TExprLink* user = m_usedBy.front();
        // The edge is gone before Invalidate runs, so the user's callback no longer finds this
        // link among its uses.
        RemoveUser(user);
        if (user)
            user->Invalidate();
        else
            removeFrom(m_usedBy, nullptr);
    }
}

void TExprLink::Unlink()
{
    DropUses();
    InvalidateUsers();
}

void TExprLink::NotifyValuesChanged()
{
    // A copy: a dependent may detach itself while it handles the notice. Held in place for a few, as a
    // script assigns variables with a dependent or two on every statement.
    if (m_usedBy.empty())
        return;
    const QVarLengthArray<TExprLink*, 8> users(m_usedBy.begin(), m_usedBy.end());
    for (TExprLink* user : users)
        if (user)
            user->ValuesChanged();
}

void TExprLink::NotifyRecalculate()
{
    if (m_usedBy.empty())
        return;
    const QVarLengthArray<TExprLink*, 8> users(m_usedBy.begin(), m_usedBy.end());
    for (TExprLink* user : users)
        if (user)
            user->Recalculate();
}

// The guard makes a nested notice of the same kind on this link a no-op, stopping links that
// notify each other from recursing without end; Reset clears it even when the callback throws.
void TExprLink::notify(bool& guard, const std::function<void()>& callback)
{
    if (guard)
        return;
    guard = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{guard};
    if (callback)
        callback();
}

void TExprLink::Invalidate()
{
    notify(m_invalidating, OnInvalidate);
}

void TExprLink::ValuesChanged()
{
    notify(m_valuesChanging, OnValuesChanged);
}

void TExprLink::Recalculate()
{
    notify(m_recalculating, OnRecalculate);
}

TExprLink* TExprLink::FindUseOwnedBy(const void* component) const
{
    if (!component)
        return nullptr;
    for (TExprLink* link : m_uses)
        if (link && link->ComponentOf() == component)
            return link;
    return nullptr;
}

} // namespace expr
