#include "Base/QuorDeleteManager.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>

namespace Quor {

namespace {
// The one manager of the process: deferred deletion is a property of the event loop, of which there is one.
// It lives from the first deferred deletion to UnInitialize (or the end of the process), and is tied to the
// application while one exists.
std::unique_ptr<TDeleteManager>& Instance() {
    static std::unique_ptr<TDeleteManager> instance;
    return instance;
}

// A manager made before the application (a deferred deletion at start-up) connects when it appears.
void ConnectOnApplicationStart() {
    if (const std::unique_ptr<TDeleteManager>& instance = Instance())
        instance->ConnectToApplication();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(ConnectOnApplicationStart)

TDeleteManager& TDeleteManager::GetInstance() {
    std::unique_ptr<TDeleteManager>& instance = Instance();
    if (!instance)
        instance.reset(new TDeleteManager);
    return *instance;
}

void TDeleteManager::UnInitialize() {
    Instance().reset();
}

TDeleteManager::TDeleteManager() {
    ConnectToApplication();
}

TDeleteManager::~TDeleteManager() {
    QObject::disconnect(FIdleId);
    QObject::disconnect(FQuitId);
    IdleHandler();
}

void TDeleteManager::ConnectToApplication() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // A connection ends with its sender: a later application gets new ones.
    if (!FIdleId) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            FIdleId = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                       [this] { IdleHandler(); });
    }
    // No idle moment need come between the last deferred deletion and the end of the event loop; what still
    // waits then is freed while the application exists, not by a static destructor after it is gone.
    if (!FQuitId)
        FQuitId = QObject::connect(app, &QCoreApplication::aboutToQuit, [this] { IdleHandler(); });
}

bool TDeleteManager::IsPending(const void* object) const {
    return std::any_of(FDeleteLaterObjects.begin(), FDeleteLaterObjects.end(),
                       [&](const TPending& pending) { return pending.Object == object; });
}

void TDeleteManager::Enqueue(const void* object, std::function<void()> deleter) {
    if (!object || IsPending(object))
        return;
    ConnectToApplication();
    FDeleteLaterObjects.push_back({object, std::move(deleter)});
}

void TDeleteManager::IdleHandler() {
    // A destructor may queue further objects; they wait for the next idle moment.
    std::vector<TPending> batch;
    batch.swap(FDeleteLaterObjects);
    for (TPending& pending : batch)
        pending.Deleter();
}

} // namespace Quor
