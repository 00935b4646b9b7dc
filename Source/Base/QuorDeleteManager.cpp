#include "Base/QuorDeleteManager.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace Quor {

namespace {
// The one manager of the process: deferred deletion is a property of the event loop, of which there is one.
std::unique_ptr<TDeleteManager>& Instance() {
    static std::unique_ptr<TDeleteManager> instance;
    return instance;
}
} // namespace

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
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(
        QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread());
    if (dispatcher)
        FIdleId =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { IdleHandler(); });
}

TDeleteManager::~TDeleteManager() {
    QObject::disconnect(FIdleId);
    IdleHandler();
}

bool TDeleteManager::IsPending(const void* object) const {
    return std::any_of(FDeleteLaterObjects.begin(), FDeleteLaterObjects.end(),
                       [&](const TPending& pending) { return pending.Object == object; });
}

void TDeleteManager::Enqueue(const void* object, std::function<void()> deleter) {
    if (!object || IsPending(object))
        return;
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
