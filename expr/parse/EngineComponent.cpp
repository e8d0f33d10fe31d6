/*
 * Keeps an ownership tree of components and a two-way free-notification link between them. Owners
 * hold their children in m_components and delete them when they are destroyed. Components linked
 * by FreeNotification each appear in the other's m_notified list and get opRemove when the other
 * is destroyed. ShowException climbs the owner chain to the first installed error handler.
 */
#include "expr/parse/EngineComponent.h"

#include <algorithm>

namespace expr {

TEngineComponent::TEngineComponent(TEngineComponent* owner) : m_owner(owner)
{
    // The constructor joins the owner's list without sending opInsert.
    if (m_owner)
        m_owner->insertComponent(this);
}

TEngineComponent::~TEngineComponent()
{
    m_destroying = true;
    // The list is copied and cleared first, and this component is removed from each partner's list
    // before that partner is notified, so its handler no longer finds this component there.
    const std::vector<TEngineComponent*> notified = m_notified;
    m_notified.clear();
    for (TEngineComponent* other : notified) {
        auto& back = other->m_notified;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    // Owned components go first, last first.
    while (!m_components.empty()) {
        TEngineComponent* child = m_components.back();
        m_components.pop_back();
        // Clearing the child's owner first keeps the child's destructor from touching this list
        // during the loop.
        child->m_owner = nullptr;
        delete child;
    }
    if (m_owner) {
        m_owner->removeComponent(this);
        m_owner->Notification(this, opRemove);
    }
}

void TEngineComponent::EndLoading()
{
    m_loading = false;
    Loaded();
}

void TEngineComponent::FreeNotification(TEngineComponent* other)
{
    // Links are recorded on both sides with no duplicates; null and self are ignored.
    if (!other || other == this)
        return;
    if (std::find(m_notified.begin(), m_notified.end(), other) == m_notified.end())
        m_notified.push_back(other);
    if (std::find(other->m_notified.begin(), other->m_notified.end(), this) == other->m_notified.end())
        other->m_notified.push_back(this);
}

void TEngineComponent::RemoveFreeNotification(TEngineComponent* other)
{
    if (!other)
        return;
    m_notified.erase(std::remove(m_notified.begin(), m_notified.end(), other), m_notified.end());
    other->m_notified.erase(std::remove(other->m_notified.begin(), other->m_notified.end(), this),
                            other->m_notified.end());
}

void TEngineComponent::ShowException(const Exception& error) const
{
    for (const TEngineComponent* c = this; c; c = c->m_owner) {
        if (c->m_errorHandler) {
            c->m_errorHandler(error);
            return;
        }
    }
}

void TEngineComponent::Notification(TEngineComponent*, TOperation) {}

void TEngineComponent::InsertComponent(TEngineComponent* child)
{
    if (!child || child->m_owner == this)
        return;
    // A child owned elsewhere is first removed from that owner, which sends it opRemove.
    if (child->m_owner)
        child->m_owner->RemoveComponent(child);
    child->m_owner = this;
    insertComponent(child);
    Notification(child, opInsert);
}

void TEngineComponent::RemoveComponent(TEngineComponent* child)
{
    if (!child || child->m_owner != this)
        return;
    Notification(child, opRemove);
    removeComponent(child);
    child->m_owner = nullptr;
}

void TEngineComponent::MoveComponent(TEngineComponent* child, int index)
{
    auto it = std::find(m_components.begin(), m_components.end(), child);
    if (it == m_components.end())
        return;
    m_components.erase(it);
    // The index is clamped after removal, so with three children an index of 10 puts the child
    // last.
    index = std::clamp(index, 0, int(m_components.size()));
    m_components.insert(m_components.begin() + index, child);
}

void TEngineComponent::removeComponent(TEngineComponent* child)
{
    m_components.erase(std::remove(m_components.begin(), m_components.end(), child), m_components.end());
}

} // namespace expr
