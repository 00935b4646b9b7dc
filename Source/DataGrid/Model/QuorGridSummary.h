#pragma once
// Summaries of the controller's records: which columns are summarised in the footer (over every shown
// record) and in the groups (over each group's records), and the results. Results are marked stale by the
// update cycle and by setting changes, and recomputed at most once per cycle.

#include "DataGrid/Model/QuorGridRows.h"
#include "DataGrid/Model/QuorGridSummaryTypes.h"
#include "DataGrid/Model/QuorModelAbstract.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quor {

class TQuorGridModelController;
class TQuorGridModelDataBinding;
class TQuorGridSummary;

enum class TQuorGridSummaryShowingPlace { FooterPlace, GroupPlace };

class TQuorGridSummarySetting {
public:
    TQuorGridSummarySetting(TQuorGridModelDataBinding* dataBinding, TQuorGridSummaryType summaryType,
                            TModelItemDataRole role)
        : FDataBinding(dataBinding)
        , FRole(role)
        , FType(summaryType) {}
    virtual ~TQuorGridSummarySetting() = default;
    TQuorGridModelDataBinding* GetDataBinding() const { return FDataBinding; }
    TModelItemDataRole GetRole() const { return FRole; }
    TQuorGridSummaryType GetSummaryType() const { return FType; }

private:
    TQuorGridModelDataBinding* FDataBinding; // not owned
    TModelItemDataRole FRole;
    TQuorGridSummaryType FType;
};

class TQuorGridSummaryGroupSetting : public TQuorGridSummarySetting {
public:
    TQuorGridSummaryGroupSetting(TQuorGridModelDataBinding* groupDataBinding,
                                 TQuorGridModelDataBinding* dataBinding, TQuorGridSummaryType summaryType,
                                 TModelItemDataRole role)
        : TQuorGridSummarySetting(dataBinding, summaryType, role)
        , m_groupDataBinding(groupDataBinding) {}
    // nil for a default setting, which applies under every grouping column.
    TQuorGridModelDataBinding* GetGroupDataBinding() const { return m_groupDataBinding; }
    bool IsSorted() const { return m_sorted; }
    void SetSorted(bool value) { m_sorted = value; }
    TQuorGridSummaryShowingPlace GetShowingPlace() const { return m_showingPlace; }
    void SetShowingPlace(TQuorGridSummaryShowingPlace value) { m_showingPlace = value; }

private:
    TQuorGridModelDataBinding* m_groupDataBinding; // not owned
    bool m_sorted = false;
    TQuorGridSummaryShowingPlace m_showingPlace = TQuorGridSummaryShowingPlace::FooterPlace;
};

// One result: how many values were taken and the accumulated value (a sum for averages, divided when
// shown). SummaryNone stands for no summary.
struct TQuorGridSummaryValue {
    TQuorGridSummaryType SummaryType = TQuorGridSummaryType::SummaryNone;
    TModelItemDataRole Role = TModelItemDataRole::NoRole;
    int Count = 0;
    Variant Value;
};

// The text a summary cell shows: "SUM=", "MIN=", "MAX=" or "AVG=" before the value, the bare count, and the
// empty text for no summary or an average of nothing.
QString SummaryValueText(const TQuorGridSummaryValue& value);

// A one-shot accumulator over ranges of records.
class TQuorGridSummaryCalculator {
public:
    TQuorGridSummaryCalculator(TQuorGridSummary* summary, TQuorGridModelController* controller)
        : FSummary(summary)
        , FController(controller) {}
    // Starting a second entry for one binding is an error.
    void Start(TQuorGridModelDataBinding* dataBinding, TModelItemDataRole role,
               TQuorGridSummaryType summaryType);
    // Each entry reads its column once over the records: as numbers where the model keeps the column as
    // numbers and the binding hands them out unchanged or reshaped only by a numeric default value, else as
    // values. Both ways give the same results.
    void Calculate(int firstRecord, int secondRecord);
    TQuorGridSummaryValue Stop(TQuorGridModelDataBinding* dataBinding) const;
    void Clear() {}

private:
    // Sums are kept as a double while accumulating and stored in the value when the entry stops.
    struct TEntry {
        TQuorGridModelDataBinding* DataBinding;
        TQuorGridSummaryValue Value;
        double Sum = 0;
    };
    static void Accumulate(TEntry& entry, const Variant& value);
    void CalculateValues(TEntry& entry, int firstRecord, int secondRecord);
    // False, with the entry untouched, when the numbers cannot stand for the values.
    bool CalculateNumbers(TEntry& entry, int firstRecord, int secondRecord);

    TQuorGridSummary* FSummary;            // not owned
    TQuorGridModelController* FController; // not owned
    std::vector<TEntry> FColumnValuesHash;
    // Buffers reused from block to block and entry to entry.
    std::vector<int> FRows;
    TModelColumnNumbers FNumbers;
};

class TQuorGridSummary {
public:
    explicit TQuorGridSummary(TQuorGridModelController* controller);
    ~TQuorGridSummary();
    TQuorGridSummary(const TQuorGridSummary&) = delete;
    TQuorGridSummary& operator=(const TQuorGridSummary&) = delete;

    TQuorGridModelController* GetController() const { return FController; }

    // --- Settings (each inside a controller update bracket; results are marked changed)
    void SetFooterSetting(TQuorGridModelDataBinding* dataBinding, TModelItemDataRole role,
                          TQuorGridSummaryType summaryType);
    // Under a grouping binding the setting is always stored, SummaryNone included: it hides the default
    // setting of that binding there. A nil grouping binding edits the defaults.
    void SetGroupSetting(TQuorGridModelDataBinding* groupDataBinding, TQuorGridModelDataBinding* dataBinding,
                         TQuorGridSummaryType summaryType, TModelItemDataRole role);
    void SetDefaultGroupSetting(TQuorGridModelDataBinding* dataBinding, TModelItemDataRole role,
                                TQuorGridSummaryType summaryType) {
        SetGroupSetting(nullptr, dataBinding, summaryType, role);
    }
    int GetFooterSettingsCount() const { return int(FFooterSummaryMap.size()); }
    TQuorGridSummarySetting* GetFooterSetting(int index) const;
    int GetGroupSettingsCount(TQuorGridModelDataBinding* groupDataBinding) const;
    TQuorGridSummaryGroupSetting* GetGroupSetting(TQuorGridModelDataBinding* groupDataBinding,
                                                  int index) const;
    int GetDefaultGroupSettingsCount() const { return GetGroupSettingsCount(nullptr); }
    TQuorGridSummaryGroupSetting* GetDefaultGroupSetting(int index) const {
        return GetGroupSetting(nullptr, index);
    }
    // The settings that apply to groups of the grouping column: its own, then the defaults it does not
    // override, without SummaryNone ones.
    void GetGroupSummarySettings(TQuorGridModelDataBinding* groupDataBinding,
                                 std::vector<TQuorGridSummaryGroupSetting*>& settings) const;
    // A column is going away: its settings and every group map mentioning it go with it.
    void RemoveForDataBinding(TQuorGridModelDataBinding* dataBinding);
    void ClearSettings();
    bool IsSummaryTypeSupported() const { return true; }

    // --- Results
    TQuorGridSummaryValue GetFooterSummaryValue(const TQuorGridModelDataBinding* dataBinding) const;
    TQuorGridSummaryValue GetGroupSummaryValue(const TQuorGridModelGroup* group,
                                               const TQuorGridModelDataBinding* dataBinding) const;
    // -1 marks always; a column marks only when some setting reads or groups it.
    void MarkChanged(int modelColumn = -1);
    bool IsChanged() const { return FChanged; }
    // Recomputes when marked.
    void Calculate();
    // Nothing unless marked (the controller's name for Calculate).
    void Recalculate() { Calculate(); }
    int GetRecalculationCount() const { return FRecalculationCount; }
    // Group results kept: one per group whose grouping column has settings and per column those settings
    // summarise.
    int GetGroupResultCount() const { return int(FGroupResults.size()); }
    // Group results computed since creation.
    long long GetGroupCalculationCount() const { return FGroupCalculationCount; }

    // Raised after a computation that had any setting.
    std::function<void(TQuorGridSummary* sender)> OnCalculate;

private:
    struct TGroupSettings {
        TQuorGridModelDataBinding* GroupDataBinding = nullptr; // nil for the defaults
        std::vector<std::unique_ptr<TQuorGridSummaryGroupSetting>> Settings;
    };
    TGroupSettings* FindGroupSettings(const TQuorGridModelDataBinding* groupDataBinding) const;
    bool UsesColumn(int modelColumn) const;
    void BeginChange();
    void EndChange();
    bool CalculateFooter(int columnCount);
    bool CalculateGroups(int columnCount);
    void ReleaseGroupResults();

    TQuorGridModelController* FController; // not owned
    // Small ordered maps: settings keep the order they were made in.
    std::vector<std::unique_ptr<TQuorGridSummarySetting>> FFooterSummaryMap;
    std::vector<std::unique_ptr<TGroupSettings>> FGroupSummaryMap;
    std::vector<TQuorGridSummaryValue> FFooterResults;
    // Group results only where settings apply: grouping level j summarises the model columns
    // FGroupLevelColumns[j], and a group of that level keeps one result per column from
    // FGroupResultStart[group index] on (-1 for a group whose level has no settings).
    std::vector<std::vector<int>> FGroupLevelColumns;
    std::vector<int> FGroupResultStart;
    std::vector<TQuorGridSummaryValue> FGroupResults;
    int FResultColumnCount = 0;
    bool FChanged = true;
    int FRecalculationCount = 0;
    long long FGroupCalculationCount = 0;
};

} // namespace Quor
