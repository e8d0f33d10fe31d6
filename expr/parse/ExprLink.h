#pragma once

#include <functional>
#include <string>
#include <vector>

// The dependency graph of the engine's objects: compiled expressions use function objects, user-library
// items and variables; a change to one reaches everything compiled against it.
namespace expr {

// What a link needs to know of the object it belongs to.
class LinkOwner
{
public:
    virtual ~LinkOwner() = default;
    // The name used in messages (a variable's, compiled object's or function's name).
    virtual std::string linkOwnerName() const = 0;
};

class TExprLink
{
public:
    explicit TExprLink(LinkOwner* owner) : m_owner(owner) {}
    virtual ~TExprLink();
    TExprLink(const TExprLink&) = delete;
    TExprLink& operator=(const TExprLink&) = delete;

    LinkOwner* Owner() const { return m_owner; }
    const std::vector<TExprLink*>& Uses() const { return m_uses; }
    const std::vector<TExprLink*>& UsedBy() const { return m_usedBy; }

    void AddUse(TExprLink* other);
    void RemoveUse(TExprLink* other);
    void RemoveUser(TExprLink* other);
    void DropUses();
    void InvalidateUsers();
    void Unlink();
    void NotifyValuesChanged();
    void NotifyRecalculate();

    virtual void Invalidate();
    virtual void ValuesChanged();
    virtual void Recalculate();

    TExprLink* FindUseOwnedBy(const void* component) const;
    const void* ComponentOf() const { return GetComponent ? GetComponent() : nullptr; }
    bool MayValidate() const { return !CanValidate || CanValidate(); }
    std::string OwnerName() const { return m_owner ? m_owner->linkOwnerName() : std::string(); }

    std::function<const void*()> GetComponent;
    std::function<void()> OnInvalidate;
    std::function<void()> OnValuesChanged;
    std::function<void()> OnRecalculate;
    std::function<bool()> CanValidate;

private:
    bool dependsOn(const TExprLink* target) const;
    static void notify(bool& guard, const std::function<void()>& callback);

    LinkOwner* m_owner;
    std::vector<TExprLink*> m_uses;
    std::vector<TExprLink*> m_usedBy;
    bool m_invalidating = false;
    bool m_valuesChanging = false;
    bool m_recalculating = false;
};

} // namespace expr
