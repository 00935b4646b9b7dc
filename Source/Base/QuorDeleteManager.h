#pragma once
// Deferred deletion: objects handed over here are freed at the next idle moment of the event loop, so code
// can free an object while one of its own handlers is still on the call stack (a window closing itself).
// Whatever still waits when the application's event loop ends is freed then, while the application exists.

#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

namespace Quor {

class TDeleteManager {
public:
    // The process's manager, created on first use.
    static TDeleteManager& GetInstance();
    // Frees the manager and with it every object still waiting.
    static void UnInitialize();

    ~TDeleteManager();

    // Queues `object` for deletion unless it is queued already.
    template <typename T> void DeleteLater(T* object) {
        Enqueue(object, [object] { delete object; });
    }
    bool IsPending(const void* object) const;
    int PendingCount() const { return int(FDeleteLaterObjects.size()); }
    // Frees every queued object now (the idle handler).
    void IdleHandler();
    // Frees the queue at every idle moment of the application's event loop and when the loop ends. Done
    // at creation and again whenever an application appears; nothing while there is none.
    void ConnectToApplication();

private:
    TDeleteManager();
    void Enqueue(const void* object, std::function<void()> deleter);

    struct TPending {
        const void* Object;
        std::function<void()> Deleter;
    };
    QMetaObject::Connection FIdleId;
    QMetaObject::Connection FQuitId;
    std::vector<TPending> FDeleteLaterObjects;
};

template <typename T> void PlatformFMXDeleteLater(T* object) {
    TDeleteManager::GetInstance().DeleteLater(object);
}

} // namespace Quor
