#pragma once
// The root of every object the program holds, and ownership between components.

#include "SysUtils.h"

#include <memory>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// A component is owned by another and destroyed with it, the latest created first.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    const std::vector<TComponent*>& Components() const { return m_components; }

    AnsiString Name;

protected:
    // Destroys the owned components now, for an owner whose own members must outlive them.
    void DestroyComponents();

private:
    TComponent* m_owner;
    std::vector<TComponent*> m_components;
};
