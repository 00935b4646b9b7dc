#pragma once
// Shows the platform's wait cursor for the duration of a long computation and restores the previous cursor
// on every exit path.

#include "Platform/QuorServices.h"

namespace Quor {

class TQuorGridWaitCursor {
public:
    explicit TQuorGridWaitCursor(bool show)
        : FService(show ? Services().Cursor() : nullptr) {
        if (FService) {
            FPrevious = FService->GetCursor();
            FService->SetCursor(crHourGlass);
        }
    }
    ~TQuorGridWaitCursor() {
        if (FService)
            FService->SetCursor(FPrevious);
    }
    TQuorGridWaitCursor(const TQuorGridWaitCursor&) = delete;
    TQuorGridWaitCursor& operator=(const TQuorGridWaitCursor&) = delete;

private:
    IQuorCursorService* FService; // not owned; nil when no cursor is shown
    TCursor FPrevious = crDefault;
};

} // namespace Quor
