#pragma once

namespace Quor {

// Base of every event-argument object: a handler sets Handled to veto the default action.
class TQuorBaseEventArgs {
public:
    TQuorBaseEventArgs() = default;
    virtual ~TQuorBaseEventArgs() = default;

    bool IsHandled() const { return FHandled; }
    void SetHandled(bool value) { FHandled = value; }

private:
    bool FHandled = false;
};

} // namespace Quor
