#pragma once
// The abstract table model the grid reads and writes through: cells addressed by model indexes, values
// selected by a data role, and notifications of resets, inserted and removed rows and changed cells.

#include "Platform/QuorVariant.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace Quor {

class TQuorModelAbstract;

// Which aspect of a cell or of a column header is read or written. Other models may use further codes.
enum class TModelItemDataRole : quint8 {
    DisplayRole = 0,
    TitleRole = 1,
    EditRole = 2,
    AlignmentRole = 7,
    AutoGenerateRole = 11,
    DataTypeRole = 32,
    DisplayFormatRole = 33,
    EditFormatRole = 34,
    MinValueRole = 35,
    MaxValueRole = 36,
    PrecisionRole = 37,
    CurrencyRole = 38,
    NoRole = 100,
};

struct TModelIndex {
    int Row = -1;
    int Column = -1;
    void* P = nullptr;               // opaque, carried for the model; never compared
    TQuorModelAbstract* M = nullptr; // the model that made the index

    static TModelIndex Create(TQuorModelAbstract* model, int row, int column, void* pointer = nullptr) {
        return TModelIndex{row, column, pointer, model};
    }
    static TModelIndex Null() { return TModelIndex(); }
    bool IsValid() const { return M != nullptr && Row != -1 && Column != -1; }
    TModelIndex GetParent() const;
    // Row, column and model; the pointer is ignored.
    bool IsEqual(const TModelIndex& index) const {
        return Row == index.Row && Column == index.Column && M == index.M;
    }
};

// A set over one-byte flag ordinals. Only ItemIsEditable is consulted by the grid.
enum class TModelItemFlag : quint8 { ItemIsEditable = 1 };

class TModelItemFlags {
public:
    TModelItemFlags() = default;
    TModelItemFlags& Include(int ordinal) {
        FBits |= quint32(1) << ordinal;
        return *this;
    }
    TModelItemFlags& Include(TModelItemFlag flag) { return Include(int(flag)); }
    bool Contains(int ordinal) const { return (FBits >> ordinal) & 1u; }
    bool Contains(TModelItemFlag flag) const { return Contains(int(flag)); }
    bool IsEmpty() const { return FBits == 0; }
    friend bool operator==(TModelItemFlags a, TModelItemFlags b) = default;

private:
    quint32 FBits = 0;
};

// The numbers of a column kept as numbers, as GetData gives them, for readers that total or rank many values
// at once. Entry i stands for rows[i] of the request.
struct TModelColumnNumbers {
    // The type GetData gives the column's values that are not Null: an integer type or currency (kept in
    // Integers, currency scaled by 10^4) or double (kept in Floats).
    TVarType ValueType = TVarType::varEmpty;
    std::vector<qint64> Integers;
    std::vector<double> Floats;
    std::vector<char> Nulls; // GetData gives Null
};

class TQuorModelAbstract {
public:
    using TNotifyEvent = std::function<void(TQuorModelAbstract* sender)>;
    using TQuorModelDataChangeNotifyEvent =
        std::function<void(TQuorModelAbstract* sender, const TModelIndex& index)>;
    using TQuorModelInsertRowNotifyEvent =
        std::function<void(TQuorModelAbstract* sender, const TModelIndex& parent, int row)>;
    using TQuorModelRemoveRowsNotifyEvent =
        std::function<void(TQuorModelAbstract* sender, const TModelIndex& parent, int startRow, int endRow)>;

    TQuorModelAbstract() = default;
    virtual ~TQuorModelAbstract() = default;
    TQuorModelAbstract(const TQuorModelAbstract&) = delete;
    TQuorModelAbstract& operator=(const TQuorModelAbstract&) = delete;

    virtual bool HasIndex(int row, int column, const TModelIndex& parent) = 0;
    virtual TModelIndex CreateIndex(int row, int column, const TModelIndex& parent) = 0;
    virtual TModelIndex GetParent(const TModelIndex& child) = 0;
    virtual int GetRowCount(const TModelIndex& parent) = 0;
    virtual int GetColumnCount(const TModelIndex& parent) = 0;
    virtual bool HasChildren(const TModelIndex& parent) = 0;
    virtual bool GetData(const TModelIndex& index, Variant& value, TModelItemDataRole role) = 0;
    virtual bool SetData(const TModelIndex& index, const Variant& value, TModelItemDataRole role) = 0;
    virtual void GetHeaderData(int column, int orientation, Variant& value, TModelItemDataRole role) = 0;
    virtual bool SetHeaderData(int column, int orientation, const Variant& value,
                               TModelItemDataRole role) = 0;
    virtual bool InsertRow(int row, const TModelIndex& parent) = 0;
    virtual bool InsertColumns(int column, int count, const TModelIndex& parent) = 0;
    virtual bool InsertColumn(int column, const TModelIndex& parent) = 0;
    virtual bool RemoveRows(int row, int count, const TModelIndex& parent) = 0;
    virtual bool RemoveRow(int row, const TModelIndex& parent) = 0;
    virtual bool RemoveColumns(int column, int count, const TModelIndex& parent) = 0;
    virtual bool RemoveColumn(int column, const TModelIndex& parent) = 0;
    virtual TModelItemFlags GetFlags(const TModelIndex& index) = 0;
    virtual bool Submit() = 0;
    virtual void Revert() = 0;
    // Takes back what was written to one row and not yet submitted; false when the row had nothing pending
    // (or the model keeps no pending values).
    virtual bool RevertRow(int /*row*/, const TModelIndex& /*parent*/) { return false; }
    virtual void Reset() = 0;
    // The values of one column for many rows, values[i] for rows[i]; Unassigned where GetData would give
    // nothing, and then produced[i] is 0 when asked for. Reads cell by cell; a model that keeps its values
    // by column answers without moving a cursor.
    virtual void GetColumnData(int column, const std::vector<int>& rows, const TModelIndex& parent,
                               TModelItemDataRole role, std::vector<Variant>& values,
                               std::vector<char>* produced = nullptr);

    // Views of the texts of a column kept as text, for readers that fold and rank many at once: texts[i] for
    // rows[i] where present[i]; a row without a value (null or unreadable) is not present. False when the
    // model cannot give them exactly as GetData would (the caller then reads values).
    virtual bool GetColumnTexts(int /*column*/, const std::vector<int>& /*rows*/,
                                const TModelIndex& /*parent*/, TModelItemDataRole /*role*/,
                                std::vector<QStringView>& /*texts*/, std::vector<bool>& /*present*/) {
        return false;
    }

    // Called by a receiver that has just read the whole model (a rebuild): notifications the model still
    // holds back describe changes the receiver has already seen, and must not reach it again.
    virtual void DiscardHeldNotifications() {}

    // The numbers of a number column for many rows, exactly as GetData gives them. False when the model
    // cannot give them so (a column not kept as numbers, a row it cannot read, a pending change); the caller
    // then reads values.
    virtual bool GetColumnNumbers(int /*column*/, const std::vector<int>& /*rows*/,
                                  const TModelIndex& /*parent*/, TModelItemDataRole /*role*/,
                                  TModelColumnNumbers& /*numbers*/) {
        return false;
    }

    // The text of the last failure; reading it clears it.
    QString GetLastError();

    TNotifyEvent OnReset;
    TNotifyEvent OnAboutToBeReset;
    TNotifyEvent OnLayoutChange;
    TQuorModelDataChangeNotifyEvent OnDataChange;
    TQuorModelInsertRowNotifyEvent OnRowInsert;
    TQuorModelRemoveRowsNotifyEvent OnRowsRemove;
    // Around several notifications delivered together: they all describe the model as it is at the end, so
    // a receiver reads the model only after the last one.
    TNotifyEvent OnBeginNotifications;
    TNotifyEvent OnEndNotifications;

    void AboutToBeResetEvent();
    void ResetEvent();
    void LayoutChangedEvent();
    void DataChangedEvent(const TModelIndex& index);
    void InsertRowEvent(const TModelIndex& parent, int row);
    void RemoveRowsEvent(const TModelIndex& parent, int startRow, int endRow);
    void BeginNotificationsEvent();
    void EndNotificationsEvent();

protected:
    QString FLastError;
};

} // namespace Quor
