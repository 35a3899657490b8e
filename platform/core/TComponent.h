// SPDX-License-Identifier: MIT
#pragma once
// Ownership between components.

#include "AnsiString.h"
#include "Exception.h"
#include "TObject.h"

#include <memory>
#include <string_view>
#include <vector>

class StoredValue;

// A component is owned by another and destroyed with it, the latest created first.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    AnsiString Name;

    TComponent* Owner() const { return m_owner; }
    // The owned component of that name, or none.
    TComponent* FindComponent(std::string_view name) const;

    // Reads one property of the component's stored definition; false when the
    // component has no property of that name. Each kind reads its own.
    virtual bool readProperty(std::string_view name, const StoredValue& value);
    // Called once the whole definition has been read, so that the component
    // may resolve names of components stored after it. Throws Exception
    // saying what is wrong.
    virtual void Loaded() { }

protected:
    // Destroys the owned components now, for an owner whose own members must outlive them.
    void DestroyComponents();
    // Lets go of the owned components without destroying them, for an owner
    // at the end of a process whose toolkit is gone and must not be touched.
    void AbandonComponents();
    // A component this one owns is being destroyed.
    virtual void Notification([[maybe_unused]] TComponent* component) { }

private:
    TComponent* m_owner;
    std::vector<TComponent*> m_components;
};
