/*
 * Runs Qt event processing in a loop guarded by a flag that Run sets and clears and Quit clears,
 * calling the subclass's ProcessStep after each wait for events.
 */
#include "Base/QuorMessageLoop.h"

#include "Platform/QuorAssert.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

TQuorMessageLoop::~TQuorMessageLoop() {
    if (FRunning)
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
}

void TQuorMessageLoop::Run() {
    struct TRunning {
        bool& Flag;
        explicit TRunning(bool& flag)
            : Flag(flag) {
            Flag = true;
        }
        ~TRunning() { Flag = false; }
    } running(FRunning);
    while (FRunning && !QCoreApplication::closingDown()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Quit may be called from an event handled just now; checking again skips the step once
        // the loop has been told to end.
        if (FRunning)
            ProcessStep();
    }
}

void TQuorMessageLoop::Quit() {
    FRunning = false;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace Quor
