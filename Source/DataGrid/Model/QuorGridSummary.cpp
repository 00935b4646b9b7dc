/*
 * Computes footer and per-group summaries (sum, average, count, minimum, maximum) over the
 * controller's record map, and stores the settings that request them. Settings are kept per footer
 * binding and per grouping binding, where a null grouping binding holds defaults for every level.
 * Every change marks the results stale. Calculate recomputes only when they are stale: footer
 * results are indexed by model column, and group results sit in one flat array addressed by each
 * group's start and its level's column list. Each computation goes through a calculator: Start
 * registers each binding, Calculate runs over a record range, trying a typed numeric read before
 * falling back to reading values block by block, and Stop turns the count and sum into the result.
 */
#include "DataGrid/Model/QuorGridSummary.h"

#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/Model/QuorGridWaitCursor.h"
#include "Platform/QuorAssert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

namespace {

using SummaryType = TQuorGridSummaryType;

// Records are read in blocks that reuse small buffers instead of holding a value for every record at once.
constexpr int BlockRecords = 4096;

// Sums take every value as a double; a value without numeric meaning (Null, a text that is no number)
// counts as 0 rather than failing.
double AsNumber(const Variant& value) {
    // Plain doubles and integers convert straight away, before the more general clear and numeric
    // checks.
    if (value.VarType() == TVarType::varDouble || value.VarType() == TVarType::varInt64 ||
        value.VarType() == TVarType::varInteger)
        return value.ToDouble();
    if (value.IsClear())
        return 0.0;
    if (value.IsNumeric())
        return value.ToDouble();
    Variant number;
    return value.TryConvertTo(TVarType::varDouble, number) ? number.ToDouble() : 0.0;
}

} // namespace

QString SummaryValueText(const TQuorGridSummaryValue& value) {
    switch (value.SummaryType) {
    case SummaryType::SummarySum:
        return QStringLiteral("SUM=") +
               (value.Value.IsNull() ? QStringLiteral("Null") : value.Value.DisplayText());
    case SummaryType::SummaryMin:
        return QStringLiteral("MIN=") + value.Value.DisplayText();
    case SummaryType::SummaryMax:
        return QStringLiteral("MAX=") + value.Value.DisplayText();
    case SummaryType::SummaryCount:
        // A count with no value set shows 0.
        return QString::number(value.Value.IsClear() ? 0 : value.Value.ToInt64());
    case SummaryType::SummaryAverage:
        // Nothing was taken: there is no average to show, rather than a division by zero.
        if (value.Count == 0)
            return QString();
        // Value holds the sum here, since Stop does not divide; e.g. values 3, 5 and a Null give
        // sum 8 over Count 3, because a Null is counted and adds 0.
        return QStringLiteral("AVG=") + Variant(AsNumber(value.Value) / value.Count).DisplayText();
    default:
        return QString();
    }
}

// --- Calculator --------------------------------------------------------------------------------------------

void TQuorGridSummaryCalculator::Start(TQuorGridModelDataBinding* dataBinding, TModelItemDataRole role,
                                       TQuorGridSummaryType summaryType) {
    // One entry per binding: Stop returns the first entry it finds for a binding.
    QUOR_ASSERT(std::none_of(FColumnValuesHash.begin(), FColumnValuesHash.end(),
                             [dataBinding](const TEntry& e) { return e.DataBinding == dataBinding; }));
    TEntry entry{dataBinding, {}, 0.0};
    entry.Value.SummaryType = summaryType;
    entry.Value.Role = role;
    FColumnValuesHash.push_back(entry);
}

namespace {

// The value comparison, answered directly for two values of one plain numeric type.
int CompareForSummary(const Variant& a, const Variant& b) {
    if (a.VarType() == b.VarType()) {
        switch (a.VarType()) {
        case TVarType::varInteger:
        case TVarType::varInt64:
            return a.ToInt64() < b.ToInt64() ? -1 : (a.ToInt64() > b.ToInt64() ? 1 : 0);
        case TVarType::varCurrency:
            return a.ToCurrency().Scaled < b.ToCurrency().Scaled
                       ? -1
                       : (a.ToCurrency().Scaled > b.ToCurrency().Scaled ? 1 : 0);
        case TVarType::varDouble: {
            const double x = a.ToDouble();
            const double y = b.ToDouble();
            if (x < y)
                return -1;
            if (x > y)
                return 1;
            if (x == y)
                return 0;
            // A NaN compares neither less, greater nor equal, so it falls through to the general
            // comparison.
            break; // NaN: the general comparison decides
        }
        default:
            break;
        }
    }
    // The general comparison's result is reduced to -1, 0 or 1.
    const qint64 result = CompareValues(a, b, false, false);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

} // namespace

void TQuorGridSummaryCalculator::Accumulate(TEntry& entry, const Variant& value) {
    TQuorGridSummaryValue& result = entry.Value;
    ++result.Count;
    switch (result.SummaryType) {
    case SummaryType::SummarySum:
    case SummaryType::SummaryAverage:
        entry.Sum += AsNumber(value);
        break;
    case SummaryType::SummaryMin:
        // An empty Value means nothing has been taken yet; the strict comparison keeps the first
        // of equal minimums.
        if (result.Value.IsEmpty() || CompareForSummary(value, result.Value) < 0)
            result.Value = value;
        break;
    case SummaryType::SummaryMax: // ties take the later value
        // Example: values 3, 5, 5 leave the second 5 as the maximum.
        if (result.Value.IsEmpty() || CompareForSummary(value, result.Value) >= 0)
            result.Value = value;
        break;
    default: // a count needs only Count
        break;
    }
}

void TQuorGridSummaryCalculator::Calculate(int firstRecord, int secondRecord) {
    // An empty range (e.g. 0..-1 when there are no records) leaves every entry as it was.
    if (secondRecord < firstRecord)
        return;
    // CalculateNumbers writes to the entry only when it returns true, so the value path starts
    // from the same state as the failed numeric attempt.
    for (TEntry& entry : FColumnValuesHash)
        if (!CalculateNumbers(entry, firstRecord, secondRecord))
            CalculateValues(entry, firstRecord, secondRecord);
}

void TQuorGridSummaryCalculator::CalculateValues(TEntry& entry, int firstRecord, int secondRecord) {
    const std::vector<int>& map = FController->GetRecordsMap();
    std::vector<Variant> values;
    std::vector<char> produced;
    // Blocks cover records block..end-1, and the last block is cut at secondRecord; the value
    // buffers are reused from block to block.
    for (int block = firstRecord; block <= secondRecord; block += BlockRecords) {
        const int end = std::min(secondRecord + 1, block + BlockRecords);
        // Record positions are turned into model rows through the record map before the binding
        // reads them.
        FRows.assign(map.begin() + block, map.begin() + end);
        entry.DataBinding->GetValues(FRows, entry.Value.Role, values, &produced);
        for (std::size_t i = 0; i < FRows.size(); ++i)
            if (produced[i]) // a value the model cannot produce is neither taken nor counted
                Accumulate(entry, values[i]);
    }
}

namespace {

// How the numbers a model gives for a column become the values the binding hands out: unchanged, or
// reshaped by the column's default value, which gives every value its type where it holds the value exactly
// and stands for Null outside the display role.
struct TNumberReading {
    TVarType From = TVarType::varEmpty; // the model's type
    TVarType Seen = TVarType::varEmpty; // the type handed out
    bool HasDefault = false;
    // A Null read outside the display role stands for the default value; in the display role it
    // stays Null.
    bool NullTakesDefault = false;
    qint64 DefaultInteger = 0; // integers, and currency scaled
    double DefaultFloat = 0.0;
};

bool IsIntegerType(TVarType type) {
    return type == TVarType::varInteger || type == TVarType::varInt64;
}

bool IsNumberType(TVarType type) {
    return IsIntegerType(type) || type == TVarType::varCurrency || type == TVarType::varDouble;
}

// The binding's reshapings followed here: none, integers and currency to doubles, integers widened, and
// 64-bit integers narrowed to 32 bits where they fit (kept as they are where not).
bool IsFollowedConversion(TVarType from, TVarType seen) {
    if (!IsNumberType(from) || !IsNumberType(seen))
        return false;
    // Example: a model integer handed out as a double is followed, while a double handed out as
    // currency is not, and the caller falls back to reading values.
    return from == seen || seen == TVarType::varDouble || (IsIntegerType(from) && IsIntegerType(seen));
}

// Row i of a block as the binding hands it out, in T (qint64 for integers and scaled currency, double for
// doubles); false for Null.
template <typename T>
bool NumberAt(const TModelColumnNumbers& numbers, const TNumberReading& reading, std::size_t i, T& value) {
    // A Null row yields the default in T, and counts as a number only when a Null stands for the
    // default.
    if (numbers.Nulls[i]) {
        if constexpr (std::is_same_v<T, double>)
            value = reading.DefaultFloat;
        else
            value = reading.DefaultInteger;
        return reading.NullTakesDefault;
    }
    if constexpr (std::is_same_v<T, double>) {
        // Double reads take the float column; currency comes from its scaled integer, and integers
        // are widened.
        if (reading.From == TVarType::varDouble)
            value = numbers.Floats[i];
        else if (reading.From == TVarType::varCurrency)
            value = TCurrency::FromScaled(numbers.Integers[i]).ToDouble();
        else
            value = double(numbers.Integers[i]);
    } else {
        // Integer reads keep the model's integer as it is, which for currency is the scaled
        // amount.
        value = numbers.Integers[i];
    }
    return true;
}

// What a sum adds for a value, as AsNumber takes the value handed out.
template <typename T> double SumTerm(const TNumberReading& reading, T value) {
    if constexpr (std::is_same_v<T, double>)
        return value;
    else
        return reading.Seen == TVarType::varCurrency ? TCurrency::FromScaled(value).ToDouble()
                                                     : double(value);
}

// A pass over numbers: how many were taken, the sum, and the record whose value is the minimum or maximum
// (its value is read as a value afterwards, so that the result is the very value handed out).
struct TNumberResult {
    int Count = 0;
    double Sum = 0.0;
    // -1 while no minimum or maximum has been taken.
    int BestRecord = -1;
};

// Accumulates records first..last, whose numbers `readBlock(first, end)` puts in `numbers` block by block
// (the first block is read already). False when a block cannot be read or a NaN takes part in a
// comparison, which the value comparison decides otherwise.
template <typename T, typename TReadBlock>
bool AccumulateNumbers(SummaryType type, const TNumberReading& reading, const TModelColumnNumbers& numbers,
                       int firstRecord, int secondRecord, TReadBlock readBlock, TNumberResult& result) {
    // The minimum and maximum follow the value comparison: Null orders before every number, a minimum keeps
    // the first of equal values and a maximum takes the last.
    enum class TBest { None, Null, Number } best = TBest::None;
    T bestValue{};
    const bool sums = type == SummaryType::SummarySum || type == SummaryType::SummaryAverage;
    for (int block = firstRecord; block <= secondRecord; block += BlockRecords) {
        const int end = std::min(secondRecord + 1, block + BlockRecords);
        // The caller has already read the first block, so only later blocks are fetched here.
        if (block != firstRecord && !readBlock(block, end))
            return false;
        for (int record = block; record < end; ++record) {
            const std::size_t i = std::size_t(record - block);
            T value{};
            const bool number = NumberAt(numbers, reading, i, value);
            // Every row counts, a Null included, just as the value path counts every value that is
            // produced.
            ++result.Count;
            if (sums) {
                // A Null that stays Null adds 0, as AsNumber does for a clear value.
                result.Sum += number ? SumTerm(reading, value) : 0.0;
                continue;
            }
            // A count needs nothing beyond Count.
            if (type != SummaryType::SummaryMin && type != SummaryType::SummaryMax)
                continue;
            if constexpr (std::is_same_v<T, double>)
                if (number && std::isnan(value))
                    return false;
            bool take = false;
            // A minimum takes a number when nothing is held yet or when it is strictly below the
            // held number; it takes a Null unless a Null is already held, since Null orders first.
            // Example: 4, Null, Null keeps the first Null.
            if (type == SummaryType::SummaryMin)
                take = number ? best == TBest::None || (best == TBest::Number && value < bestValue)
                              : best != TBest::Null;
            else
                take = number ? best != TBest::Number || !(value < bestValue) : best != TBest::Number;
            if (take) {
                best = number ? TBest::Number : TBest::Null;
                bestValue = value;
                // The record position is stored, not the model row; it is mapped to a model row
                // later.
                result.BestRecord = record;
            }
        }
    }
    return true;
}

} // namespace

bool TQuorGridSummaryCalculator::CalculateNumbers(TEntry& entry, int firstRecord, int secondRecord) {
    TQuorGridModelDataBinding* binding = entry.DataBinding;
    const TModelItemDataRole role = entry.Value.Role;
    const SummaryType type = entry.Value.SummaryType;
    const bool ranks = type == SummaryType::SummaryMin || type == SummaryType::SummaryMax;
    // Without a controller there is no model, and the value path is taken instead.
    TQuorModelAbstract* model = FController ? FController->GetModel() : nullptr;
    // A minimum or maximum carried over from an earlier range is a value; the value path goes on from it.
    if (!model || binding->GetController() != FController || (ranks && !entry.Value.Value.IsEmpty()))
        return false;
    // Reads redirected to a relation model are not the column's.
    if (binding->GetRelationMode() == TQuorGridRelationMode::ForeignKeyRelation &&
        role != binding->GetForeignKeyMasterRole())
        return false;
    const int column = binding->GetColumn();
    const std::vector<int>& map = FController->GetRecordsMap();
    // Fills FNumbers with the column's numbers for the model rows of records first..end-1, reusing
    // FRows.
    const auto readBlock = [&](int first, int end) {
        FRows.assign(map.begin() + first, map.begin() + end);
        return model->GetColumnNumbers(column, FRows, FController->GetParentIndex(), role, FNumbers);
    };
    // The first block is read before the reading is set up, because its value type decides how
    // every number is taken.
    if (!readBlock(firstRecord, std::min(secondRecord + 1, firstRecord + BlockRecords)))
        return false;
    TNumberReading reading;
    reading.From = FNumbers.ValueType;
    Variant defaultValue;
    reading.HasDefault = FController->GetDefaultValue(column, role, defaultValue);
    reading.NullTakesDefault = reading.HasDefault && role != TModelItemDataRole::DisplayRole;
    // With a default value the numbers are handed out in the default's type; without one they keep
    // the model's type.
    reading.Seen = reading.HasDefault ? defaultValue.VarType() : reading.From;
    if (!IsFollowedConversion(reading.From, reading.Seen))
        return false;
    if (reading.HasDefault) {
        // The qint64 path needs the default as a scaled amount for currency and as an integer
        // otherwise; for a double it is unused, so it is 0.
        reading.DefaultInteger = reading.Seen == TVarType::varCurrency ? defaultValue.ToCurrency().Scaled
                                 : reading.Seen == TVarType::varDouble ? 0
                                                                       : defaultValue.ToInt64();
        reading.DefaultFloat = reading.Seen == TVarType::varDouble ? defaultValue.ToDouble() : 0.0;
    }
    // Every block must come in the type of the first.
    const auto readSameBlock = [&](int first, int end) {
        return readBlock(first, end) && FNumbers.ValueType == reading.From;
    };
    TNumberResult result;
    // The sum goes on from earlier ranges of the same entry.
    result.Sum = entry.Sum;
    // A double path when doubles are handed out; otherwise a qint64 path for integers and scaled
    // currency.
    const bool done = reading.Seen == TVarType::varDouble
                          ? AccumulateNumbers<double>(type, reading, FNumbers, firstRecord, secondRecord,
                                                      readSameBlock, result)
                          : AccumulateNumbers<qint64>(type, reading, FNumbers, firstRecord, secondRecord,
                                                      readSameBlock, result);
    if (!done)
        return false;
    // The chosen record is read again through the binding, so the minimum or maximum is exactly
    // the Variant the binding hands out.
    if (ranks && result.BestRecord >= 0) {
        std::vector<Variant> values;
        std::vector<char> produced;
        FRows.assign(1, map[std::size_t(result.BestRecord)]);
        binding->GetValues(FRows, role, values, &produced);
        // The entry has not been written yet, so the value path can still take the whole range.
        if (!produced[0])
            return false;
        entry.Value.Value = values[0];
    }
    entry.Value.Count += result.Count;
    // The sum is assigned rather than added, since result.Sum started from entry.Sum.
    entry.Sum = result.Sum;
    return true;
}

// Unknown bindings give a default value. Sum and average take the sum as a double, and count takes
// Count, only once something has been counted; an average keeps the sum, which SummaryValueText
// divides.
TQuorGridSummaryValue TQuorGridSummaryCalculator::Stop(TQuorGridModelDataBinding* dataBinding) const {
    for (const TEntry& entry : FColumnValuesHash) {
        if (entry.DataBinding != dataBinding)
            continue;
        TQuorGridSummaryValue result = entry.Value;
        switch (result.SummaryType) {
        case SummaryType::SummarySum:
        case SummaryType::SummaryAverage:
            if (result.Count > 0)
                result.Value = Variant(entry.Sum);
            break;
        case SummaryType::SummaryCount:
            if (result.Count > 0)
                result.Value = Variant(qint64(result.Count));
            break;
        default:
            break;
        }
        return result;
    }
    return {};
}

// --- Settings ----------------------------------------------------------------------------------------------

TQuorGridSummary::TQuorGridSummary(TQuorGridModelController* controller)
    : FController(controller) {}

TQuorGridSummary::~TQuorGridSummary() = default;

// Every settings change is bracketed by the controller's update.
void TQuorGridSummary::BeginChange() {
    if (FController)
        FController->BeginUpdate();
}

void TQuorGridSummary::EndChange() {
    // Marks the results stale before the controller's update is closed.
    FChanged = true;
    if (FController)
        FController->EndUpdate();
}

// One footer setting per binding: SummaryNone removes it; any other type replaces it in place or
// appends a new one.
void TQuorGridSummary::SetFooterSetting(TQuorGridModelDataBinding* dataBinding, TModelItemDataRole role,
                                        TQuorGridSummaryType summaryType) {
    BeginChange();
    const auto found =
        std::find_if(FFooterSummaryMap.begin(), FFooterSummaryMap.end(),
                     [dataBinding](const auto& s) { return s->GetDataBinding() == dataBinding; });
    if (summaryType == SummaryType::SummaryNone) {
        if (found != FFooterSummaryMap.end())
            FFooterSummaryMap.erase(found);
    } else {
        // The replaced setting is destroyed, so a pointer obtained earlier through
        // GetFooterSetting no longer refers to a live setting.
        auto setting = std::make_unique<TQuorGridSummarySetting>(dataBinding, summaryType, role);
        if (found != FFooterSummaryMap.end())
            *found = std::move(setting);
        else
            FFooterSummaryMap.push_back(std::move(setting));
    }
    EndChange();
}

TQuorGridSummary::TGroupSettings*
TQuorGridSummary::FindGroupSettings(const TQuorGridModelDataBinding* groupDataBinding) const {
    for (const auto& group : FGroupSummaryMap)
        if (group->GroupDataBinding == groupDataBinding)
            return group.get();
    return nullptr;
}

void TQuorGridSummary::SetGroupSetting(TQuorGridModelDataBinding* groupDataBinding,
                                       TQuorGridModelDataBinding* dataBinding,
                                       TQuorGridSummaryType summaryType, TModelItemDataRole role) {
    BeginChange();
    TGroupSettings* group = FindGroupSettings(groupDataBinding);
    // The group entry is created before the type is checked; a null-keyed entry that ends up empty
    // is removed below.
    if (!group) {
        group = FGroupSummaryMap.emplace_back(std::make_unique<TGroupSettings>()).get();
        group->GroupDataBinding = groupDataBinding;
    }
    auto& settings = group->Settings;
    const auto found = std::find_if(settings.begin(), settings.end(), [dataBinding](const auto& s) {
        return s->GetDataBinding() == dataBinding;
    });
    // Only the defaults (null grouping binding) drop a SummaryNone setting; a group's own
    // SummaryNone is stored so that it overrides a default for that binding, and
    // GetGroupSummarySettings then removes it.
    if (!groupDataBinding && summaryType == SummaryType::SummaryNone) {
        if (found != settings.end())
            settings.erase(found);
        // The null-keyed entry is removed once it has no settings, including one just created
        // above for a removal that found nothing.
        if (settings.empty())
            std::erase_if(FGroupSummaryMap,
                          [](const auto& g) { return !g->GroupDataBinding && g->Settings.empty(); });
    } else {
        auto setting =
            std::make_unique<TQuorGridSummaryGroupSetting>(groupDataBinding, dataBinding, summaryType, role);
        if (found != settings.end())
            *found = std::move(setting);
        else
            settings.push_back(std::move(setting));
    }
    EndChange();
}

TQuorGridSummarySetting* TQuorGridSummary::GetFooterSetting(int index) const {
    return index >= 0 && index < GetFooterSettingsCount() ? FFooterSummaryMap[std::size_t(index)].get()
                                                          : nullptr;
}

int TQuorGridSummary::GetGroupSettingsCount(TQuorGridModelDataBinding* groupDataBinding) const {
    const TGroupSettings* group = FindGroupSettings(groupDataBinding);
    return group ? int(group->Settings.size()) : 0;
}

TQuorGridSummaryGroupSetting* TQuorGridSummary::GetGroupSetting(TQuorGridModelDataBinding* groupDataBinding,
                                                                int index) const {
    const TGroupSettings* group = FindGroupSettings(groupDataBinding);
    if (!group || index < 0 || index >= int(group->Settings.size()))
        return nullptr;
    return group->Settings[std::size_t(index)].get();
}

// Merges the group's own settings with the defaults for bindings it does not mention, then drops
// SummaryNone. Example: own {B: None} and defaults {A: Sum, B: Max} give [A: Sum].
void TQuorGridSummary::GetGroupSummarySettings(TQuorGridModelDataBinding* groupDataBinding,
                                               std::vector<TQuorGridSummaryGroupSetting*>& settings) const {
    settings.clear();
    // With a null grouping binding only the defaults are read, so they are not added twice.
    if (const TGroupSettings* own = groupDataBinding ? FindGroupSettings(groupDataBinding) : nullptr)
        for (const auto& setting : own->Settings)
            settings.push_back(setting.get());
    if (const TGroupSettings* defaults = FindGroupSettings(nullptr))
        for (const auto& setting : defaults->Settings) {
            const bool overridden = std::any_of(settings.begin(), settings.end(), [&](const auto* s) {
                return s->GetDataBinding() == setting->GetDataBinding();
            });
            if (!overridden)
                settings.push_back(setting.get());
        }
    std::erase_if(settings, [](const auto* s) { return s->GetSummaryType() == SummaryType::SummaryNone; });
}

void TQuorGridSummary::RemoveForDataBinding(TQuorGridModelDataBinding* dataBinding) {
    std::erase_if(FFooterSummaryMap,
                  [dataBinding](const auto& s) { return s->GetDataBinding() == dataBinding; });
    // A group entry is dropped whole when its grouping binding or any of its settings uses the
    // binding, so its other settings go with it.
    std::erase_if(FGroupSummaryMap, [dataBinding](const auto& group) {
        return group->GroupDataBinding == dataBinding ||
               std::any_of(group->Settings.begin(), group->Settings.end(),
                           [dataBinding](const auto& s) { return s->GetDataBinding() == dataBinding; });
    });
    FChanged = true;
}

void TQuorGridSummary::ClearSettings() {
    BeginChange();
    FFooterSummaryMap.clear();
    FGroupSummaryMap.clear();
    EndChange();
}

// --- Results -----------------------------------------------------------------------------------------------

bool TQuorGridSummary::UsesColumn(int modelColumn) const {
    const auto reads = [modelColumn](const auto& setting) {
        return setting->GetDataBinding() && setting->GetDataBinding()->GetColumn() == modelColumn;
    };
    if (std::any_of(FFooterSummaryMap.begin(), FFooterSummaryMap.end(), reads))
        return true;
    return std::any_of(FGroupSummaryMap.begin(), FGroupSummaryMap.end(), [&](const auto& group) {
        // The grouping binding's column counts too, since the groups themselves depend on it.
        return (group->GroupDataBinding && group->GroupDataBinding->GetColumn() == modelColumn) ||
               std::any_of(group->Settings.begin(), group->Settings.end(), reads);
    });
}

void TQuorGridSummary::MarkChanged(int modelColumn) {
    // -1 stands for any column.
    if (modelColumn == -1 || UsesColumn(modelColumn))
        FChanged = true;
}

TQuorGridSummaryValue
TQuorGridSummary::GetFooterSummaryValue(const TQuorGridModelDataBinding* dataBinding) const {
    const int column = dataBinding ? dataBinding->GetColumn() : -1;
    // Footer results are indexed by model column; a null binding or a column out of range gives an
    // empty value.
    return column >= 0 && column < int(FFooterResults.size()) ? FFooterResults[std::size_t(column)]
                                                              : TQuorGridSummaryValue{};
}

TQuorGridSummaryValue
TQuorGridSummary::GetGroupSummaryValue(const TQuorGridModelGroup* group,
                                       const TQuorGridModelDataBinding* dataBinding) const {
    const int column = dataBinding ? dataBinding->GetColumn() : -1;
    if (!group || column < 0 || group->Index < 0 || group->Index >= int(FGroupResultStart.size()) ||
        group->Depth < 0 || group->Depth >= int(FGroupLevelColumns.size()))
        return {};
    // Example: a level's columns [4, 2] with start 10 put column 2's result at FGroupResults[11].
    const int start = FGroupResultStart[std::size_t(group->Index)];
    const std::vector<int>& columns = FGroupLevelColumns[std::size_t(group->Depth)];
    const auto found = std::find(columns.begin(), columns.end(), column);
    // A start of -1 marks a group whose level has no summarised columns.
    if (start < 0 || found == columns.end())
        return {};
    return FGroupResults[std::size_t(start) + std::size_t(found - columns.begin())];
}

bool TQuorGridSummary::CalculateFooter(int columnCount) {
    // Results are reset even when nothing is set; false means there were no footer settings to
    // compute.
    FFooterResults.assign(std::size_t(columnCount), TQuorGridSummaryValue{});
    if (FFooterSummaryMap.empty())
        return false;
    TQuorGridSummaryCalculator calculator(this, FController);
    for (const auto& setting : FFooterSummaryMap)
        if (setting->GetSummaryType() != SummaryType::SummaryNone)
            calculator.Start(setting->GetDataBinding(), setting->GetRole(), setting->GetSummaryType());
    // One calculator and one pass over all records serve every footer setting.
    calculator.Calculate(0, FController->GetRecordCount() - 1);
    for (const auto& setting : FFooterSummaryMap) {
        const int column = setting->GetDataBinding()->GetColumn();
        // Two settings on one column leave the later one's result in place.
        if (setting->GetSummaryType() != SummaryType::SummaryNone && column >= 0 && column < columnCount)
            FFooterResults[std::size_t(column)] = calculator.Stop(setting->GetDataBinding());
    }
    return true;
}

void TQuorGridSummary::ReleaseGroupResults() {
    FGroupLevelColumns = {};
    FGroupResultStart = {};
    FGroupResults = {};
}

bool TQuorGridSummary::CalculateGroups(int columnCount) {
    // The settings of each grouping level, and the columns they summarise (a column once, where two bindings
    // show it the later setting's result stays).
    const TQuorGridSortColumnRules& rules = FController->GetSortRules();
    const int depth = rules.GetGroupRulesCount();
    std::vector<std::vector<TQuorGridSummaryGroupSetting*>> levelSettings(static_cast<std::size_t>(depth));
    FGroupLevelColumns.assign(std::size_t(depth), {});
    bool any = false;
    for (int j = 0; j < depth; ++j) {
        // j is below the group rule count, so the rule exists.
        GetGroupSummarySettings(rules.GetGroupRule(j)->DataBinding, levelSettings[std::size_t(j)]);
        std::vector<int>& columns = FGroupLevelColumns[std::size_t(j)];
        for (const auto* setting : levelSettings[std::size_t(j)]) {
            const int column = setting->GetDataBinding()->GetColumn();
            if (column >= 0 && column < columnCount &&
                std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
        }
        any = any || !levelSettings[std::size_t(j)].empty();
    }
    if (!any) {
        ReleaseGroupResults();
        return false;
    }
    // Where each group's results start; only groups of levels with settings take room.
    const int groupCount = FController->ModelGroupCount();
    // Results are addressed by group Index, not by the position g the groups are walked in.
    FGroupResultStart.assign(std::size_t(groupCount), -1);
    std::size_t total = 0;
    for (int g = 0; g < groupCount; ++g) {
        const TQuorGridModelGroup* group = FController->ModelGroup(g);
        const int level = group->Depth;
        // A group is given no room when its index or depth is out of range, when its binding no
        // longer matches its level's rule, or when its level summarises no column.
        if (group->Index < 0 || group->Index >= groupCount || level < 0 || level >= depth ||
            rules.GetGroupRule(level)->DataBinding != group->DataBinding ||
            FGroupLevelColumns[std::size_t(level)].empty())
            continue;
        FGroupResultStart[std::size_t(group->Index)] = int(total);
        // Example: level 0 with 2 columns and level 1 with 3, walked as L0, L1, L1, give starts 0,
        // 2 and 5 and a total of 8.
        total += FGroupLevelColumns[std::size_t(level)].size();
    }
    FGroupResults.assign(total, TQuorGridSummaryValue{});
    for (int g = 0; g < groupCount; ++g) {
        const TQuorGridModelGroup* group = FController->ModelGroup(g);
        const int start = group->Index >= 0 && group->Index < groupCount
                              ? FGroupResultStart[std::size_t(group->Index)]
                              : -1;
        if (start < 0)
            continue;
        const std::vector<TQuorGridSummaryGroupSetting*>& settings = levelSettings[std::size_t(group->Depth)];
        const std::vector<int>& columns = FGroupLevelColumns[std::size_t(group->Depth)];
        // A new calculator for each group, so results never carry over between groups.
        TQuorGridSummaryCalculator calculator(this, FController);
        for (const auto* setting : settings)
            calculator.Start(setting->GetDataBinding(), setting->GetRole(), setting->GetSummaryType());
        calculator.Calculate(group->FirstRecord, group->LastRecord);
        for (const auto* setting : settings) {
            const auto found =
                std::find(columns.begin(), columns.end(), setting->GetDataBinding()->GetColumn());
            // A setting whose column was out of range has no slot.
            if (found == columns.end())
                continue;
            FGroupResults[std::size_t(start) + std::size_t(found - columns.begin())] =
                calculator.Stop(setting->GetDataBinding());
            ++FGroupCalculationCount;
        }
    }
    return true;
}

void TQuorGridSummary::Calculate() {
    if (!FChanged)
        return;
    // Cleared before computing; a change made during the computation marks the results stale
    // again.
    FChanged = false;
    ++FRecalculationCount;
    FResultColumnCount = FController ? FController->GetModelColumnCount() : 0;
    if (!FController)
        return;
    // The wait cursor lasts for the rest of the method.
    TQuorGridWaitCursor cursor(FController->IsShowWaitCursor());
    const bool footer = CalculateFooter(FResultColumnCount);
    const bool groups = CalculateGroups(FResultColumnCount);
    // Listeners hear only when footer or group results were computed.
    if ((footer || groups) && OnCalculate)
        OnCalculate(this);
}

} // namespace Quor
