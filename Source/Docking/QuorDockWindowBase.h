#pragma once
// A window holding the root of a dock tree: a floating window or an auto-hide strip.

namespace Quor {

class TQuorDockWindowBase {
public:
    virtual ~TQuorDockWindowBase() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void DoRaise() = 0;
    virtual bool IsVisible() const = 0;

    // A root panel passes visual changes and changes of its children on to its window; only floating
    // windows act on them.
    virtual void UpdatePanel(bool /*activateChanged*/) {}
    virtual void ChildLayoutChanged() {}
};

} // namespace Quor
