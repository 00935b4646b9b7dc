/*
 * Builds fields from their definitions and routes values through the owning data set. The
 * constructor derives precision, zero limits and alignment from the definition's type. GetValue
 * and SetValue hand the field to the data set, which does the reading and writing. ConvertValue
 * turns an incoming value into the field's value type, with IsFaithfulConversion judging the
 * result for stores that keep values of any kind. TFields owns the fields and finds them by name.
 */
#include "Platform/Data/Field.h"

#include "Platform/Data/ColumnStore.h"
#include "Platform/Data/DataSet.h"
#include "Platform/Data/FieldDefs.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Platform/Data/Field");

namespace Quor {

namespace {
constexpr int DefaultFloatPrecision = 15;
constexpr int DefaultSinglePrecision = 7;
constexpr int DefaultExtendedPrecision = 19;

int DefaultPrecision(const TFieldDef& def) {
    // An explicit precision wins. Otherwise a BCD of size 18 gets precision 18, and other types
    // fall back to the float, single or extended default.
    if (def.GetPrecision() > 0)
        return def.GetPrecision();
    switch (def.GetDataType()) {
    case TFieldType::ftSingle:
        return DefaultSinglePrecision;
    case TFieldType::ftExtended:
        return DefaultExtendedPrecision;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return def.GetSize() > 0 ? def.GetSize() : DefaultFloatPrecision;
    default:
        return DefaultFloatPrecision;
    }
}

Variant ZeroLimit(TFieldType type) {
    // FMT-BCD limits are kept as the text "0"; every other type uses the integer 0.
    return type == TFieldType::ftFMTBcd ? Variant(QStringLiteral("0")) : Variant(0);
}
} // namespace

TField::TField(TDataSet* dataSet, const TFieldDef& def, int index)
    : FDataSet(dataSet)
    , FFieldName(def.GetName())
    , FIndex(index)
    , FDataType(def.GetDataType())
    , FSize(def.GetSize())
    , FAlignment(TAlignment::taLeftJustify)
    , FReadOnly(def.IsReadOnly())
    , FRequired(def.IsRequired())
    , FAutoGenerateValue(def.GetAutoGenerateValue())
    , FMinValue(ZeroLimit(def.GetDataType()))
    , FMaxValue(ZeroLimit(def.GetDataType()))
    , FPrecision(DefaultPrecision(def))
    , FCurrency(def.GetDataType() == TFieldType::ftCurrency) {
    // Numbers right-align; every other type keeps the left alignment set above.
    if (IsNumericField())
        FAlignment = TAlignment::taRightJustify;
}

void TField::SetFieldName(const QString& value) {
    if (value == FFieldName)
        return;
    FFieldName = value;
    // A rename changes what name lookups find, so the data set is told that its field list
    // changed.
    if (FDataSet)
        FDataSet->FieldListChanged();
}

TVarType TField::GetValueType() const {
    return ValueTypeOf(FDataType);
}

bool TField::IsNumericField() const {
    const TStorageKind kind = StorageKindOf(FDataType);
    return kind == TStorageKind::Integer || kind == TStorageKind::Float || kind == TStorageKind::Currency;
}

bool TField::IsFloatLikeField() const {
    const TStorageKind kind = StorageKindOf(FDataType);
    return kind == TStorageKind::Float || kind == TStorageKind::Currency;
}

bool TField::IsDateTimeField() const {
    return StorageKindOf(FDataType) == TStorageKind::DateTime;
}

bool TField::HasLimits() const {
    return IsNumericField();
}

Variant TField::GetValue() const {
    QUOR_ASSERT(FDataSet != nullptr);
    return FDataSet->GetFieldValue(*this);
}

void TField::SetValue(const Variant& value) {
    QUOR_ASSERT(FDataSet != nullptr);
    FDataSet->SetFieldValue(*this, value);
}

void TField::SetAsString(const QString& value) {
    // An empty text clears non-text fields rather than failing to convert.
    if (value.isEmpty() && StorageKindOf(FDataType) != TStorageKind::Text)
        Clear();
    else
        SetValue(Variant(value));
}

Variant TField::ConvertValue(const Variant& value) const {
    // A clear value becomes Null before any conversion is tried.
    if (value.IsClear())
        return Variant::Null();
    const TVarType target = GetValueType();
    // A field type with no value type (varEmpty), or a value already of the target type, passes
    // through unchanged.
    if (target == TVarType::varEmpty || value.VarType() == target)
        return value;
    Variant converted;
    // Example: 3.5 offered to an integer field converts to an integer that no longer equals 3.5
    // when converted back. A lenient store then keeps 3.5; a strict store stores the converted
    // integer.
    const bool convertible = value.TryConvertTo(target, converted);
    // A store without strict column types keeps what it is given rather than lose part of it.
    if (FDataSet && FDataSet->KeepsValuesOfAnyKind() &&
        !(convertible && IsFaithfulConversion(value, converted)))
        return value;
    // Only a strict store gets here with a value it could not convert; a lenient store has already
    // returned that value above.
    if (!convertible)
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.DisplayText(), FFieldName));
    return converted;
}

// A text that reads as the field's kind converts ("12.50" to a number); a number converts only to the same
// number (3.5 never becomes 4); anything else converts when it can.
bool IsFaithfulConversion(const Variant& value, const Variant& converted) {
    if (value.IsNumeric() && converted.IsNumeric()) {
        Variant back;
        // Numbers are checked by converting back to the original type and comparing. 12 stored as
        // a float returns to 12 and passes; 3.5 stored as an integer returns to a different number
        // and fails.
        return converted.TryConvertTo(value.VarType(), back) && CompareValues(back, value, true, false) == 0;
    }
    if (value.IsArray())
        return converted.IsArray();
    return true;
}

// --- TFields -----------------------------------------------------------------------------------------------

TField* TFields::GetField(int index) const {
    QUOR_ASSERT(index >= 0 && index < GetCount());
    return FItems[std::size_t(index)].get();
}

TField* TFields::FindField(const QString& name) const {
    // The search is linear; if several fields share a name, the first one wins.
    for (const auto& field : FItems)
        if (field->GetFieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField* TFields::FieldByName(const QString& name) const {
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return field;
}

} // namespace Quor
