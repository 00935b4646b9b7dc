// Deferred deletion across the application's lifetime. Each case makes its own application (this program has
// no shared one), so it can queue objects before the application exists and look after it has quit.
#include "Base/QuorDeleteManager.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Quor;

namespace {

// Counts its deletions and whether an application still existed then.
struct TWitness {
    int Deleted = 0;
    int DeletedWithApplication = 0;
};

struct TCounted {
    explicit TCounted(TWitness* witness)
        : Witness(witness) {}
    ~TCounted() {
        ++Witness->Deleted;
        Witness->DeletedWithApplication += QCoreApplication::instance() ? 1 : 0;
    }
    TWitness* Witness;
};

class DeleteManagerLifetimeTest : public testing::Test {
protected:
    int Argc = 1;
    char Name[16] = "lifetime";
    char* Argv[2] = {Name, nullptr};
};

// Long enough that the event loop waits for it, so an idle moment comes first.
constexpr int LaterMs = 20;

} // namespace

TEST_F(DeleteManagerLifetimeTest, AManagerMadeBeforeTheApplicationFreesAtItsFirstIdleMoment) {
    TWitness witness;
    PlatformFMXDeleteLater(new TCounted(&witness)); // no application yet
    QCoreApplication app(Argc, Argv);
    int deletedBeforeTimer = -1;
    QTimer::singleShot(LaterMs, &app, [&] {
        deletedBeforeTimer = witness.Deleted;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_EQ(deletedBeforeTimer, 1);
    EXPECT_EQ(witness.DeletedWithApplication, 1);
}

TEST_F(DeleteManagerLifetimeTest, ObjectsStillWaitingWhenTheLoopEndsAreFreedWhileTheApplicationExists) {
    TWitness witness;
    {
        QCoreApplication app(Argc, Argv);
        QTimer::singleShot(0, &app, [&] {
            PlatformFMXDeleteLater(new TCounted(&witness));
            QCoreApplication::quit(); // no idle moment comes before the loop ends
        });
        QCoreApplication::exec();
        EXPECT_EQ(witness.Deleted, 1);
        EXPECT_EQ(TDeleteManager::GetInstance().PendingCount(), 0);
    }
    EXPECT_EQ(witness.DeletedWithApplication, 1);
}
