#pragma once
// Variant: the tagged value that every cell, default value and filter operand of the suite is held in.
// Unlike QVariant it distinguishes Unassigned from Null, holds exact currency, and is hashable. QVariant
// appears only in the two converters at the Qt boundary.

#include "Platform/QuorTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace Quor {

// Variant type codes. The ordinals are the platform's and are reported as numbers.
enum class TVarType : quint16 {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varError = 0x000A,
    varBoolean = 0x000B,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varUInt64 = 0x0015,
    varUString = 0x0102,
    varByteArray = 0x2011, // array flag | varByte
};

// A failed conversion between variant types ("Could not convert variant of type (String) into type
// (Integer)"), including values out of the target's range.
class EVariantTypeCastError : public std::runtime_error {
public:
    explicit EVariantTypeCastError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Fixed-point money: the value times 10^4, exact.
struct TCurrency {
    static constexpr qint64 Scale = 10000;
    qint64 Scaled = 0;

    static constexpr TCurrency FromScaled(qint64 scaled) { return TCurrency{scaled}; }
    // Rounds half to even to four decimals; raises EVariantTypeCastError when out of range.
    static TCurrency FromDouble(double value);
    // Parses "-123.4567" exactly (C locale; more decimals round half to even). False on malformed text.
    static bool TryParse(const QString& text, TCurrency& result);
    double ToDouble() const { return double(Scaled) / Scale; }
    // Shortest text: "12.5", "-0.0001", "7".
    QString ToString() const;

    friend constexpr bool operator==(TCurrency a, TCurrency b) = default;
    friend constexpr auto operator<=>(TCurrency a, TCurrency b) = default;
};

class Variant {
public:
    Variant() = default; // Unassigned
    Variant(int value)
        : FType(TVarType::varInteger)
        , FInt(value) {}
    Variant(qint64 value)
        : FType(TVarType::varInt64)
        , FInt(value) {}
    Variant(double value)
        : FType(TVarType::varDouble)
        , FFloat(value) {}
    Variant(bool value)
        : FType(TVarType::varBoolean)
        , FInt(value ? 1 : 0) {}
    Variant(TCurrency value)
        : FType(TVarType::varCurrency)
        , FInt(value.Scaled) {}
    Variant(const QString& value)
        : FType(TVarType::varUString)
        , FText(value) {}
    Variant(const char* value)
        : FType(TVarType::varUString)
        , FText(QString::fromUtf8(value)) {}
    Variant(const QByteArray& value)
        : FType(TVarType::varByteArray)
        , FBytes(value) {}

    static Variant Unassigned() { return {}; }
    static Variant Null();
    static Variant FromSmallint(qint16 value) { return Typed(TVarType::varSmallint, value); }
    static Variant FromShortInt(qint8 value) { return Typed(TVarType::varShortInt, value); }
    static Variant FromByte(quint8 value) { return Typed(TVarType::varByte, value); }
    static Variant FromWord(quint16 value) { return Typed(TVarType::varWord, value); }
    static Variant FromLongWord(quint32 value) { return Typed(TVarType::varLongWord, qint64(value)); }
    static Variant FromUInt64(quint64 value);
    static Variant FromError(qint32 code) { return Typed(TVarType::varError, code); }
    static Variant FromSingle(float value);
    static Variant FromDateTime(TDateTime value);
    static Variant FromCurrency(TCurrency value) { return Variant(value); }

    TVarType VarType() const { return FType; }
    bool IsEmpty() const { return FType == TVarType::varEmpty; }
    bool IsNull() const { return FType == TVarType::varNull; }
    // Null or Unassigned.
    bool IsClear() const { return IsEmpty() || IsNull(); }
    bool IsOrdinal() const;
    bool IsFloat() const { return FType == TVarType::varSingle || FType == TVarType::varDouble; }
    // Ordinal, float or currency.
    bool IsNumeric() const { return IsOrdinal() || IsFloat() || FType == TVarType::varCurrency; }
    bool IsString() const { return FType == TVarType::varUString; }
    bool IsArray() const { return FType == TVarType::varByteArray; }
    bool IsBoolean() const { return FType == TVarType::varBoolean; }
    bool IsDateTime() const { return FType == TVarType::varDate; }

    // Conversions raise EVariantTypeCastError when the value cannot be represented in the target kind.
    qint64 ToInt64() const;
    quint64 ToUInt64() const;
    double ToDouble() const;
    TCurrency ToCurrency() const;
    TDateTime ToDateTime() const;
    bool ToBoolean() const;
    QString ToString() const;
    QByteArray ToBytes() const;
    // Value converted to another variant type; Null and Unassigned convert only to themselves.
    Variant ConvertTo(TVarType type) const;
    // As ConvertTo, but reports failure instead of raising.
    bool TryConvertTo(TVarType type, Variant& result) const noexcept;

    // Text as a user reads it; Null and Unassigned give an empty string. Never raises.
    QString DisplayText() const;

    QVariant ToQVariant() const;
    static Variant FromQVariant(const QVariant& value);

    // Value equality: numbers equal by value whatever their kind (5 == 5.0 == currency 5), texts and byte
    // arrays by content, date-times with date-times, Booleans with Booleans. Symmetric; agrees with Hash.
    friend bool operator==(const Variant& a, const Variant& b);
    std::size_t Hash() const;

private:
    static Variant Typed(TVarType type, qint64 value);
    Variant ConvertToOther(TVarType type) const;

    TVarType FType = TVarType::varEmpty;
    qint64 FInt = 0;     // ordinals, Boolean (0/1), currency (scaled); unsigned 64-bit stored bitwise
    double FFloat = 0.0; // single, double, date-time
    QString FText;
    QByteArray FBytes;
};

// The suite's value comparison: the type of `a` selects the rule and `b` is converted to a's kind. The
// sign gives the order. Null and Unassigned come before every typed value; a value that cannot be converted
// to a's kind orders by kind. Never raises.
qint64 CompareValues(const Variant& a, const Variant& b, bool caseSensitive, bool localeAware);

// A total order for sorting: Unassigned < Null < Boolean < numbers < date-times < texts < byte arrays;
// within a kind by value (byte arrays by length, then content). Antisymmetric and transitive.
int CompareForSort(const Variant& a, const Variant& b, bool caseSensitive = true, bool localeAware = false);

struct TVariantSortLess {
    bool CaseSensitive = true;
    bool LocaleAware = false;
    bool operator()(const Variant& a, const Variant& b) const {
        return CompareForSort(a, b, CaseSensitive, LocaleAware) < 0;
    }
};

// Name of a variant type as error texts give it ("String", "Integer", ...).
QString VarTypeName(TVarType type);

inline std::size_t qHash(const Variant& value, std::size_t seed = 0) noexcept {
    return value.Hash() ^ seed;
}

} // namespace Quor

template <> struct std::hash<Quor::Variant> {
    std::size_t operator()(const Quor::Variant& value) const noexcept { return value.Hash(); }
};
