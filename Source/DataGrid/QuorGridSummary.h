#pragma once
// Summaries of the controller's records. This piece holds only the recompute bracket the controller drives:
// results are marked stale by the update cycle and recomputed at most once per cycle. The summary kinds,
// settings and results build on it.

namespace Quor {

class TQuorGridModelController;

class TQuorGridSummary {
public:
    explicit TQuorGridSummary(TQuorGridModelController* controller)
        : FController(controller) {}
    TQuorGridModelController* GetController() const { return FController; }
    void MarkChanged() { FChanged = true; }
    bool IsChanged() const { return FChanged; }
    // Nothing unless marked.
    void Recalculate();
    int GetRecalculationCount() const { return FRecalculationCount; }

private:
    TQuorGridModelController* FController; // not owned
    bool FChanged = true;
    int FRecalculationCount = 0;
};

} // namespace Quor
