#pragma once
// A data set's column as seen through the current record: its value, and the presentation properties that
// bound controls read (label, alignment, formats, limits). One class serves every field type; which
// properties apply follows from the type, as it would from the platform's field class.

#include "Platform/Data/DataTypes.h"
#include "Platform/QuorTypes.h"
#include "Platform/QuorVariant.h"

#include <QString>

#include <memory>
#include <vector>

namespace Quor {

class TDataSet;
// Whether `converted` (of a field's kind) stands for `value` without loss, as a store that may keep any
// kind of value judges it.
bool IsFaithfulConversion(const Variant& value, const Variant& converted);

class TFieldDef;

class TField {
public:
    TField(TDataSet* dataSet, const TFieldDef& def, int index);

    TDataSet* GetDataSet() const { return FDataSet; }
    const QString& GetFieldName() const { return FFieldName; }
    void SetFieldName(const QString& value);
    // 1-based position in the field list.
    int GetFieldNo() const { return FIndex + 1; }
    int GetIndex() const { return FIndex; }
    TFieldType GetDataType() const { return FDataType; }
    TVarType GetValueType() const;
    int GetSize() const { return FSize; }

    QString GetDisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& value) { FDisplayLabel = value; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value) { FAlignment = value; }
    bool IsReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool IsRequired() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    TAutoRefreshFlag GetAutoGenerateValue() const { return FAutoGenerateValue; }
    void SetAutoGenerateValue(TAutoRefreshFlag value) { FAutoGenerateValue = value; }

    // Which field class the type belongs to; the class decides which properties below apply.
    bool IsNumericField() const; // integer kinds, floats, BCD, FMT-BCD
    bool
    IsFloatLikeField() const;     // float, single, extended, currency, BCD, FMT-BCD: precision, currency mark
    bool IsDateTimeField() const; // date, time, date-time, time stamp
    bool HasLimits() const;       // numeric fields: minimum and maximum value

    QString GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& value) { FDisplayFormat = value; }
    QString GetEditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& value) { FEditFormat = value; }
    Variant GetMinValue() const { return FMinValue; }
    void SetMinValue(const Variant& value) { FMinValue = value; }
    Variant GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(const Variant& value) { FMaxValue = value; }
    int GetPrecision() const { return FPrecision; }
    void SetPrecision(int value) { FPrecision = value; }
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool value) { FCurrency = value; }

    // The value in the current record (or in the record being edited); Null when there is none.
    Variant GetValue() const;
    // Requires the edit or insert state; the value is converted to the field's type.
    void SetValue(const Variant& value);
    void Clear() { SetValue(Variant::Null()); }
    bool IsNull() const { return GetValue().IsClear(); }

    QString GetAsString() const { return GetValue().DisplayText(); }
    void SetAsString(const QString& value);
    qint64 GetAsLargeInt() const { return IsNull() ? 0 : GetValue().ToInt64(); }
    int GetAsInteger() const { return int(GetAsLargeInt()); }
    double GetAsFloat() const { return IsNull() ? 0.0 : GetValue().ToDouble(); }
    TCurrency GetAsCurrency() const { return IsNull() ? TCurrency() : GetValue().ToCurrency(); }
    bool GetAsBoolean() const { return !IsNull() && GetValue().ToBoolean(); }
    TDateTime GetAsDateTime() const { return IsNull() ? 0.0 : GetValue().ToDateTime(); }
    QByteArray GetAsBytes() const { return IsNull() ? QByteArray() : GetValue().ToBytes(); }

    // `value` converted to this field's type; blank values become Null. Raises EDatabaseError with the
    // field's name when the value does not fit.
    Variant ConvertValue(const Variant& value) const;

private:
    TDataSet* FDataSet; // not owned
    QString FFieldName;
    int FIndex;
    TFieldType FDataType;
    int FSize;
    QString FDisplayLabel;
    TAlignment FAlignment;
    bool FReadOnly;
    bool FRequired;
    TAutoRefreshFlag FAutoGenerateValue;
    QString FDisplayFormat;
    QString FEditFormat;
    Variant FMinValue;
    Variant FMaxValue;
    int FPrecision;
    bool FCurrency;
};

class TFields {
public:
    int GetCount() const { return int(FItems.size()); }
    TField* GetField(int index) const;
    // Case-insensitive; nullptr when absent.
    TField* FindField(const QString& name) const;
    // Raises EDatabaseError when absent.
    TField* FieldByName(const QString& name) const;

    void Add(std::unique_ptr<TField> field) { FItems.push_back(std::move(field)); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TField>> FItems;
};

} // namespace Quor
