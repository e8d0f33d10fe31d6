#pragma once

#include "expr/value/EngineErrors.h"
#include "expr/value/parstype.h"

#include <functional>
#include <string>
#include <vector>

// The engine's non-visual component: a name, an owner that frees what it owns, a loading phase, removal
// notices to components that asked for them, and the host's handler for errors that nobody catches.
namespace expr {

class TEngineComponent : public EngineComponent
{
public:
    enum TOperation { opInsert, opRemove };
    using ErrorHandler = std::function<void(const Exception&)>;

    explicit TEngineComponent(TEngineComponent* owner = nullptr);
    ~TEngineComponent() override;
    TEngineComponent(const TEngineComponent&) = delete;
    TEngineComponent& operator=(const TEngineComponent&) = delete;

    std::string componentName() const override { return m_name; }
    std::string className() const override { return "TComponent"; }
    EngineComponent* componentOwner() const override { return m_owner; }
    int componentCount() const override { return int(m_components.size()); }
    EngineComponent* componentAt(int index) const override { return m_components[size_t(index)]; }
    TEngineComponent* Owner() const { return m_owner; }
    virtual void SetName(const std::string& name) { m_name = name; }
    // Takes a component over from its owner (if any); RemoveComponent lets it go without an owner.
    void InsertComponent(TEngineComponent* child);
    void RemoveComponent(TEngineComponent* child);
    // Moves an owned component to the index (clamped to the list).
    void MoveComponent(TEngineComponent* child, int index);

    // Loading the saved properties: while it lasts, property setters only store; EndLoading calls Loaded.
    bool Loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    void EndLoading();
    // True while a list owner is inside an update (its compiled items wait).
    virtual bool InUpdate() const { return false; }

    // The other component hears opRemove when this one is destroyed.
    void FreeNotification(TEngineComponent* other);
    void RemoveFreeNotification(TEngineComponent* other);

    // Errors the application's handler would show; the host sets it on the owner or on the component.
    void SetErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }
    void ShowException(const Exception& error) const;

protected:
    virtual void Loaded() {}
    virtual void Notification(TEngineComponent* component, TOperation operation);

private:
    void insertComponent(TEngineComponent* child) { m_components.push_back(child); }
    void removeComponent(TEngineComponent* child);

    std::string m_name;
    TEngineComponent* m_owner;
    std::vector<TEngineComponent*> m_components;
    std::vector<TEngineComponent*> m_notified;
    bool m_loading = false;
    bool m_destroying = false;
    ErrorHandler m_errorHandler;
};

} // namespace expr
