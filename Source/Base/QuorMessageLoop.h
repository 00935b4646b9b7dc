#pragma once
// A nested message loop: runs the application's event processing until Quit, calling ProcessStep after
// every batch of handled events.

namespace Quor {

class TQuorMessageLoop {
public:
    TQuorMessageLoop() = default;
    // Destroying a running loop is a programming error; it is reported, not thrown.
    virtual ~TQuorMessageLoop();
    TQuorMessageLoop(const TQuorMessageLoop&) = delete;
    TQuorMessageLoop& operator=(const TQuorMessageLoop&) = delete;

    // Returns when Quit is called or the application is closing down; not running afterwards even when an
    // exception leaves the loop.
    void Run();
    // Ends Run after the current step; wakes a Run that waits for events.
    void Quit();
    bool IsRunning() const { return FRunning; }

protected:
    virtual void ProcessStep() = 0;

private:
    bool FRunning = false;
};

} // namespace Quor
