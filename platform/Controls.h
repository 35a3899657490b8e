#pragma once
// A visible control: its state is plain values that handlers set and read back
// at once; the toolkit is told at most once a frame, by its form.

#include "Classes.h"
#include "Property.h"

class TForm;

class TControl : public TComponent, protected PropertyObserver {
public:
    explicit TControl(TComponent* owner);

    // Position and size in the form's client area, in pixels.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    Property<bool> Visible{*this, true};

    TForm* Parent() const { return m_parent; }
    void setParent(TForm* parent) { m_parent = parent; }

    // Builds the toolkit's part once the form's window exists.
    virtual void createPeer() = 0;
    // The toolkit's window of the control, once made (a QWidget* or an HWND).
    virtual void* Handle() const = 0;
    // Makes what is drawn match the state; called by the form, once a frame at most.
    virtual void pushState() = 0;

    bool isDirty() const { return m_dirty; }
    void clearDirty() { m_dirty = false; }

protected:
    void propertyChanged() override;

private:
    TForm* m_parent = nullptr;
    bool m_dirty = false;
};
