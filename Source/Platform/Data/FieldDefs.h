/*
 * Declares one column's definition and the ordered, name-searchable list of them. The definition
 * carries what TField copies when it is built: name, type, size, precision, read-only, required
 * and auto-generation.
 */
#pragma once
// Field definitions: what a data set's columns are, before fields are created from them.

#include "Platform/Data/DataTypes.h"

#include <QString>

#include <memory>
#include <vector>

namespace Quor {

class TFieldDef {
public:
    TFieldDef(const QString& name, TFieldType dataType, int size = 0, bool required = false);

    const QString& GetName() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    // The type is fixed at construction; there is no setter for it.
    TFieldType GetDataType() const { return FDataType; }
    // For BCD and FMT-BCD columns with no precision, the size also serves as the fields'
    // precision.
    int GetSize() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    int GetPrecision() const { return FPrecision; }
    void SetPrecision(int value) { FPrecision = value; }
    bool IsRequired() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    bool IsReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // Values the data source produces itself (auto-increment keys, column defaults).
    TAutoRefreshFlag GetAutoGenerateValue() const { return FAutoGenerateValue; }
    void SetAutoGenerateValue(TAutoRefreshFlag value) { FAutoGenerateValue = value; }

private:
    QString FName;
    TFieldType FDataType;
    int FSize;
    // 0 means unset: fields built from this definition then take a precision from the type.
    int FPrecision = 0;
    bool FRequired;
    bool FReadOnly = false;
    TAutoRefreshFlag FAutoGenerateValue = TAutoRefreshFlag::arNone;
};

class TFieldDefs {
public:
    TFieldDef& Add(const QString& name, TFieldType dataType, int size = 0, bool required = false);
    int GetCount() const { return int(FItems.size()); }
    TFieldDef& GetItem(int index) const;
    // Case-insensitive, as field names are; -1 when absent.
    int IndexOf(const QString& name) const;
    TFieldDef* Find(const QString& name) const;
    void Clear() { FItems.clear(); }

private:
    // Held through pointers, so references that have been handed out survive vector growth until
    // Clear destroys the definitions.
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};

} // namespace Quor
