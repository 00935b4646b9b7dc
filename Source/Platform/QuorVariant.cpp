/*
 * Implements a tagged variant value and a fixed-point currency type, with conversions between
 * kinds that raise EVariantTypeCastError when a conversion is impossible. Each To* accessor
 * switches on FType and calls CastError for kinds it cannot handle. ConvertTo builds on these
 * accessors and re-raises naming the requested type, while TryConvertTo turns the exception into
 * false. Equality, Hash and CompareForSort first group values by TKindRank and then compare within
 * a kind, so values that compare equal also hash alike. CompareValues instead follows the left
 * operand's type and falls back to kind order when a conversion fails.
 */
#include "Platform/QuorVariant.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace Quor {

namespace {

// Used as an exclusive upper bound and an inclusive lower bound, because -2^63 fits in a qint64
// and +2^63 does not.
constexpr double Int64Limit = 9223372036854775808.0; // 2^63
// This is 2^64, the exclusive upper bound for converting a floating value to UInt64.
constexpr double UInt64Limit = 18446744073709551616.0;

// Kind order of CompareForSort; also breaks ties when a value cannot be converted to the other's kind.
enum class TKindRank { Unassigned, Null, Boolean, Number, DateTime, Text, Bytes };

// The tests run in this order and the first match wins; anything the earlier tests do not catch,
// byte arrays included, ranks as Bytes.
TKindRank KindRank(const Variant& v) {
    if (v.IsEmpty())
        return TKindRank::Unassigned;
    if (v.IsNull())
        return TKindRank::Null;
    if (v.IsBoolean())
        return TKindRank::Boolean;
    if (v.IsNumeric())
        return TKindRank::Number;
    if (v.IsDateTime())
        return TKindRank::DateTime;
    if (v.IsString())
        return TKindRank::Text;
    return TKindRank::Bytes;
}

// Uses only operator<, so a NaN compared with anything gives 0; CompareNumericKeys deals with NaN
// before it calls this.
template <typename T> int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Being noreturn lets switch cases end with this call and no return statement.
[[noreturn]] void CastError(TVarType from, TVarType to) {
    throw EVariantTypeCastError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                    .arg(VarTypeName(from), VarTypeName(to)));
}

// Rejects NaN, infinities and values outside [-2^63, 2^63) with a cast error instead of letting
// Round saturate; in-range values round half to even, so 2.5 gives 2 and 3.5 gives 4.
qint64 RoundToInt64(double value, TVarType from) {
    if (!std::isfinite(value) || value >= Int64Limit || value < -Int64Limit)
        CastError(from, TVarType::varInt64);
    return Round(value);
}

// Rounds a scaled currency to whole units, half to even.
qint64 CurrencyToInt64(qint64 scaled) {
    // Division truncates toward zero, so rest carries the sign of scaled. With a scale of 10^4:
    // 25000 gives 2 (tie, 2 is even); 35000 gives 4; -15000 gives whole -1 and rest -5000, which
    // is a tie on an odd value, so the result is -2.
    qint64 whole = scaled / TCurrency::Scale;
    const qint64 rest = scaled % TCurrency::Scale;
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > TCurrency::Scale || (twice == TCurrency::Scale && (whole % 2) != 0))
        whole += rest < 0 ? -1 : 1;
    return whole;
}

// Three forms are tried in order: a full ISO date-time, then a date alone (taken as midnight),
// then a time alone (taken as a fraction of the epoch day). Empty or whitespace-only text returns
// false.
bool ParseDateTime(const QString& text, TDateTime& result) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    QString iso = s;
    // In "yyyy-MM-dd hh:mm" the separator is at index 10; changing it to 'T' lets the ISO
    // date-time parser accept the space form as well.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (dt.isValid()) {
        result = DateTimeFromQt(dt);
        return true;
    }
    const QDate date = QDate::fromString(s, Qt::ISODate);
    if (date.isValid()) {
        result = DateTimeFromQt(QDateTime(date, QTime(0, 0)));
        return true;
    }
    const QTime time = QTime::fromString(s, Qt::ISODateWithMs);
    if (time.isValid()) {
        // A bare time stays below one day, so "06:00" becomes 0.25, which is 06:00 on the epoch
        // day.
        result = double(time.msecsSinceStartOfDay()) / MSecsPerDay;
        return true;
    }
    return false;
}

// The time of day is left out when it is exactly midnight, and the date is left out when |value| <
// 1 and a time is present. So 0 gives "1899-12-30", 0.25 gives "06:00:00" and 1.5 gives
// "1899-12-31 12:00:00". Milliseconds appear only when they are non-zero.
QString DateTimeText(TDateTime value) {
    const QDateTime dt = DateTimeToQt(value);
    const QTime time = dt.time();
    const bool hasTime = time.msecsSinceStartOfDay() != 0;
    const bool hasDate = std::abs(value) >= 1.0 || !hasTime;
    const QString timeFormat = time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss");
    if (hasDate && hasTime)
        return dt.toString(QStringLiteral("yyyy-MM-dd ") + timeFormat);
    if (hasDate)
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return time.toString(timeFormat);
}

// One number line for every numeric kind: 64-bit integers and the currency scale are exact in the
// extended mantissa, so equality, order and hash all agree.
long double NumericKey(const Variant& v) {
    // UInt64 needs its own path because ToInt64 raises above 2^63-1; every other ordinal and
    // boolean kind goes through ToInt64.
    switch (v.VarType()) {
    case TVarType::varSingle:
    case TVarType::varDouble:
        return v.ToDouble();
    case TVarType::varCurrency:
        // Currency 12.34 is stored as 123400 and maps back to 12.34 here.
        return (long double)v.ToCurrency().Scaled / TCurrency::Scale;
    case TVarType::varUInt64:
        return (long double)v.ToUInt64();
    default:
        return (long double)v.ToInt64();
    }
}

// Declared ahead because NumbersEqual uses it before its definition.
int CompareNumericKeys(long double a, long double b);

// A number on the currency scale (value x 10^4, rounded half to even), false outside its range or for a
// number that is not finite.
bool CurrencyScaled(const Variant& v, qint64& scaled) {
    // A currency returns its stored value unchanged; any other number is multiplied by the scale
    // and rounded, so double 12.34 gives 123400. Values whose magnitude reaches 2^63 once scaled,
    // and non-finite values, return false.
    if (v.VarType() == TVarType::varCurrency) {
        scaled = v.ToCurrency().Scaled;
        return true;
    }
    const long double value = NumericKey(v) * TCurrency::Scale;
    if (!std::isfinite(value) || value >= (long double)Int64Limit || value < -(long double)Int64Limit)
        return false;
    scaled = qint64(std::nearbyint(value)); // the default rounding mode rounds half to even
    return true;
}

// Numbers are equal by exact value, except that a currency meets a floating-point number on the currency
// scale, as the value comparison converts one to the other (12.34 as a double equals currency 12.34).
bool NumbersEqual(const Variant& a, const Variant& b) {
    // A double holding 12.34 is not exactly 12.34, so an exact comparison with currency 12.34
    // would fail; scaling both sides to 123400 makes them equal. If either side cannot be scaled,
    // the numbers are unequal.
    const bool currencyAndFloat = (a.VarType() == TVarType::varCurrency && b.IsFloat()) ||
                                  (b.VarType() == TVarType::varCurrency && a.IsFloat());
    if (!currencyAndFloat)
        return CompareNumericKeys(NumericKey(a), NumericKey(b)) == 0;
    qint64 x = 0;
    qint64 y = 0;
    return CurrencyScaled(a, x) && CurrencyScaled(b, y) && x == y;
}

// Two NaNs count as equal and a NaN sorts before every number; -0 and +0 tie because neither is
// less than the other.
int CompareNumericKeys(long double a, long double b) {
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? -1 : 1); // NaN first, so the order stays total
    return Sign(a, b);
}

// Case is ignored by lowercasing both strings first and then comparing them case-sensitively. With
// localeAware set, the default QLocale lowercases and localeAwareCompare orders the text; that
// comparison may return any negative or positive value, not just -1 or 1.
int CompareTexts(const QString& a, const QString& b, bool caseSensitive, bool localeAware) {
    if (!caseSensitive) {
        const QLocale locale;
        const QString la = localeAware ? locale.toLower(a) : a.toLower();
        const QString lb = localeAware ? locale.toLower(b) : b.toLower();
        return localeAware ? QString::localeAwareCompare(la, lb) : la.compare(lb, Qt::CaseSensitive);
    }
    return localeAware ? QString::localeAwareCompare(a, b) : a.compare(b, Qt::CaseSensitive);
}

// Comparison works on time stamps rounded to whole milliseconds, so values less than half a
// millisecond apart tie. Before the epoch the order follows the calendar, not the raw double:
// -1.25 (1899-12-29 06:00) sorts before -1.5 (1899-12-29 12:00), because both have the same Date
// and the Times are 6 h and 12 h.
int CompareDateTimes(TDateTime a, TDateTime b) {
    const TTimeStamp ta = DateTimeToTimeStamp(a);
    const TTimeStamp tb = DateTimeToTimeStamp(b);
    if (ta.Date != tb.Date)
        return Sign(ta.Date, tb.Date);
    return Sign(ta.Time, tb.Time);
}

// If b is not an array the result is -1. Arrays of different sizes return the size difference, not
// a value clamped to ±1. Arrays of equal size return 0 when identical and -1 otherwise.
qint64 CompareArrays(const QByteArray& a, const Variant& b) {
    if (!b.IsArray())
        return -1;
    const QByteArray other = b.ToBytes();
    if (a.size() != other.size())
        return qint64(a.size()) - qint64(other.size());
    return a == other ? 0 : -1;
}

// The design's rule for a typed `a`; `b` is neither Null nor Unassigned. Raises when b cannot be converted.
qint64 CompareTyped(const Variant& a, const Variant& b, bool caseSensitive, bool localeAware) {
    // Dispatches on a's type and converts b to that type. A conversion failure on b propagates to
    // CompareValues, which then orders by kind.
    switch (a.VarType()) {
    case TVarType::varSingle: {
        // Both operands are narrowed to float before subtracting, so values that differ only
        // beyond float precision tie; a NaN makes both tests false and gives 0.
        const float diff = float(a.ToDouble()) - float(b.ToDouble());
        return diff < 0 ? -1 : (diff > 0 ? 1 : 0);
    }
    case TVarType::varDouble: {
        const double diff = a.ToDouble() - b.ToDouble();
        return diff < 0 ? -1 : (diff > 0 ? 1 : 0);
    }
    case TVarType::varCurrency:
        // b is rounded to four decimals first, so currency 1.2345 ties with the double 1.23454.
        return Sign(a.ToCurrency().Scaled, b.ToCurrency().Scaled);
    case TVarType::varDate:
        return CompareDateTimes(a.ToDateTime(), b.ToDateTime());
    case TVarType::varUString:
        return CompareTexts(a.ToString(), b.ToString(), caseSensitive, localeAware);
    case TVarType::varBoolean:
        // false sorts before true.
        return Sign(int(a.ToBoolean()), int(b.ToBoolean()));
    case TVarType::varByteArray:
        return CompareArrays(a.ToBytes(), b);
    default:
        break;
    }
    if (a.IsOrdinal()) {
        // Numbers of any kind compare by exact value, so 5 and 5.4 do not tie.
        if (b.IsNumeric())
            return CompareNumericKeys(NumericKey(a), NumericKey(b));
        // Here b is not numeric, for example a string or a boolean, and is converted to a's width.
        // UInt64 keeps its unsigned path so values above 2^63-1 do not raise.
        if (a.VarType() == TVarType::varUInt64)
            return Sign(a.ToUInt64(), b.ToUInt64());
        return Sign(a.ToInt64(), b.ToInt64());
    }
    // Any type of a that is not handled above sorts before b.
    return -1;
}

} // namespace

// The message is stored as a std::string converted with toStdString, and what() returns it.
EVariantTypeCastError::EVariantTypeCastError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

// --- TCurrency ---------------------------------------------------------------------------------------------

TCurrency TCurrency::FromDouble(double value) {
    // The range check runs before Round so that an out-of-range value raises instead of
    // saturating; 1.5 gives 15000.
    const double scaled = value * Scale;
    if (!std::isfinite(scaled) || scaled >= Int64Limit || scaled < -Int64Limit)
        CastError(TVarType::varDouble, TVarType::varCurrency);
    return FromScaled(Round(scaled));
}

// Accepts surrounding whitespace, an optional sign, digits, and an optional '.' followed by
// digits. At least one digit is needed, so "5." and ".5" parse; exponents, grouping and any other
// character fail. Digits past the fourth decimal are not kept: the fifth decides the rounding and
// any later non-zero digit marks a value above the halfway point.
bool TCurrency::TryParse(const QString& text, TCurrency& result) {
    const QString s = text.trimmed();
    int pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
        negative = s[pos++] == QLatin1Char('-');
    qint64 whole = 0;
    int digits = 0;
    for (; pos < s.size() && s[pos].isDigit(); ++pos, ++digits) {
        // Keeps whole*10 + digit within max/Scale, so the later whole * Scale cannot overflow.
        if (whole > (std::numeric_limits<qint64>::max() / Scale - s[pos].digitValue()) / 10)
            return false;
        whole = whole * 10 + s[pos].digitValue();
    }
    qint64 fraction = 0;
    int decimals = 0;
    int roundDigit = -1;
    bool stickyTail = false;
    if (pos < s.size() && s[pos] == QLatin1Char('.')) {
        for (++pos; pos < s.size() && s[pos].isDigit(); ++pos, ++digits) {
            if (decimals < 4) {
                fraction = fraction * 10 + s[pos].digitValue();
                ++decimals;
            } else if (roundDigit < 0) {
                roundDigit = s[pos].digitValue();
            } else if (s[pos] != QLatin1Char('0')) {
                stickyTail = true;
            }
        }
    }
    // Rejects "", "+", ".", "1.2x" and "1e5".
    if (digits == 0 || pos != s.size())
        return false;
    // Pads the fraction to four decimals: "1.2" gives 2, then 2000.
    for (; decimals < 4; ++decimals)
        fraction *= 10;
    qint64 scaled = 0;
    // A GCC/Clang builtin that returns true when the sum overflows qint64.
    if (__builtin_add_overflow(whole * Scale, fraction, &scaled))
        return false;
    // Rounding is applied to the magnitude before the sign, so negatives mirror positives.
    // "1.23455" gives 12345, which is odd, so it becomes 12346; "1.23465" stays at 12346;
    // "1.234651" becomes 12347; "-0.00015" gives -2.
    if (roundDigit > 5 || (roundDigit == 5 && (stickyTail || scaled % 2 != 0))) {
        // Incrementing here would overflow.
        if (scaled == std::numeric_limits<qint64>::max())
            return false;
        ++scaled; // half to even on the fifth decimal
    }
    result = FromScaled(negative ? -scaled : scaled);
    return true;
}

// The magnitude is taken in unsigned arithmetic so the minimum qint64 negates without overflow.
// The fraction is padded to four digits and trailing zeros are dropped: -12340 gives "-1.234" and
// 5 gives "0.0005". There is no grouping and '.' is always the separator.
QString TCurrency::ToString() const {
    const bool negative = Scaled < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(Scaled) : quint64(Scaled);
    QString text = QString::number(magnitude / Scale);
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

// --- Variant construction ----------------------------------------------------------------------------------

Variant Variant::Null() {
    // A default-constructed value whose tag is switched to Null.
    Variant v;
    v.FType = TVarType::varNull;
    return v;
}

// Sets the tag and the payload as given, with no check that the value fits the tag's range.
Variant Variant::Typed(TVarType type, qint64 value) {
    Variant v;
    v.FType = type;
    v.FInt = value;
    return v;
}

// The bits are stored as qint64, so values above 2^63-1 appear negative in FInt and are read back
// through quint64(FInt).
Variant Variant::FromUInt64(quint64 value) {
    return Typed(TVarType::varUInt64, qint64(value));
}

// The float is held widened in FFloat; ToString and ToQVariant narrow it back to float.
Variant Variant::FromSingle(float value) {
    Variant v;
    v.FType = TVarType::varSingle;
    v.FFloat = value;
    return v;
}

Variant Variant::FromDateTime(TDateTime value) {
    Variant v;
    v.FType = TVarType::varDate;
    v.FFloat = value;
    return v;
}

// The integer kinds, varError included; Boolean and Currency are not ordinal.
bool Variant::IsOrdinal() const {
    switch (FType) {
    case TVarType::varSmallint:
    case TVarType::varInteger:
    case TVarType::varError:
    case TVarType::varShortInt:
    case TVarType::varByte:
    case TVarType::varWord:
    case TVarType::varLongWord:
    case TVarType::varInt64:
    case TVarType::varUInt64:
        return true;
    default:
        return false;
    }
}

// --- Conversions -------------------------------------------------------------------------------------------

qint64 Variant::ToInt64() const {
    // Empty gives 0, floating values and dates round half to even with a range check, currency
    // rounds half to even, Null and byte arrays raise, and other integer kinds and booleans return
    // FInt.
    switch (FType) {
    case TVarType::varEmpty:
        return 0;
    case TVarType::varUInt64:
        // A UInt64 above 2^63-1 raises rather than wrapping to a negative value.
        if (quint64(FInt) > quint64(std::numeric_limits<qint64>::max()))
            CastError(FType, TVarType::varInt64);
        return FInt;
    case TVarType::varSingle:
    case TVarType::varDouble:
    case TVarType::varDate:
        return RoundToInt64(FFloat, FType);
    case TVarType::varCurrency:
        return CurrencyToInt64(FInt);
    case TVarType::varBoolean:
        return FInt;
    // Integer parsing is tried first so integers above 2^53 stay exact: "42" gives 42, " 2.5 "
    // gives 2 and "abc" raises.
    case TVarType::varUString: {
        bool ok = false;
        const QString s = FText.trimmed();
        const qint64 value = s.toLongLong(&ok);
        if (ok)
            return value;
        const double d = s.toDouble(&ok);
        if (ok)
            return RoundToInt64(d, FType);
        CastError(FType, TVarType::varInt64);
    }
    case TVarType::varNull:
    case TVarType::varByteArray:
        CastError(FType, TVarType::varInt64);
    default:
        return FInt;
    }
}

quint64 Variant::ToUInt64() const {
    // Strings are tried as unsigned integers first; on failure they fall through to ToInt64, which
    // parses again, so "2.5" gives 2 and "-3" raises at the sign check.
    if (FType == TVarType::varUInt64)
        return quint64(FInt);
    if (FType == TVarType::varUString) {
        bool ok = false;
        const quint64 value = FText.trimmed().toULongLong(&ok);
        if (ok)
            return value;
    }
    if (IsFloat() || IsDateTime()) {
        // NaN, infinities, negatives and values of 2^64 or more raise; -0.3 raises as a negative
        // value even though it would round to 0.
        if (!std::isfinite(FFloat) || FFloat < 0 || FFloat >= UInt64Limit)
            CastError(FType, TVarType::varUInt64);
        // Doubles from 2^63 up are whole numbers already.
        return FFloat < Int64Limit ? quint64(Round(FFloat)) : quint64(FFloat);
    }
    // Every other kind goes through ToInt64, so Empty gives 0 and booleans give 0 or 1.
    const qint64 value = ToInt64();
    if (value < 0)
        CastError(FType, TVarType::varUInt64);
    return quint64(value);
}

double Variant::ToDouble() const {
    // Strings must parse as a double. Other integer kinds and booleans convert FInt, and 64-bit
    // values beyond 2^53 round to the nearest double.
    switch (FType) {
    case TVarType::varEmpty:
        return 0.0;
    case TVarType::varSingle:
    case TVarType::varDouble:
    case TVarType::varDate:
        return FFloat;
    case TVarType::varCurrency:
        return TCurrency::FromScaled(FInt).ToDouble();
    case TVarType::varUInt64:
        // Read as unsigned so values above 2^63-1 stay positive.
        return double(quint64(FInt));
    case TVarType::varUString: {
        bool ok = false;
        const double value = FText.trimmed().toDouble(&ok);
        if (ok)
            return value;
        CastError(FType, TVarType::varDouble);
    }
    case TVarType::varNull:
    case TVarType::varByteArray:
        CastError(FType, TVarType::varDouble);
    default:
        return double(FInt);
    }
}

// Strings go through TryParse, so "1,5" and "1e3" raise, and floating values round half to even
// through FromDouble. Integers must fit within max/Scale so the multiplication by the scale cannot
// overflow; a UInt64 above 2^63-1 already raises inside ToInt64.
TCurrency Variant::ToCurrency() const {
    switch (FType) {
    case TVarType::varCurrency:
        return TCurrency::FromScaled(FInt);
    case TVarType::varSingle:
    case TVarType::varDouble:
    case TVarType::varDate:
        return TCurrency::FromDouble(FFloat);
    case TVarType::varUString: {
        TCurrency result;
        if (TCurrency::TryParse(FText, result))
            return result;
        CastError(FType, TVarType::varCurrency);
    }
    case TVarType::varNull:
    case TVarType::varByteArray:
        CastError(FType, TVarType::varCurrency);
    default: {
        const qint64 value = FType == TVarType::varEmpty ? 0 : ToInt64();
        constexpr qint64 Limit = std::numeric_limits<qint64>::max() / TCurrency::Scale;
        if (value > Limit || value < -Limit)
            CastError(FType, TVarType::varCurrency);
        return TCurrency::FromScaled(value * TCurrency::Scale);
    }
    }
}

TDateTime Variant::ToDateTime() const {
    switch (FType) {
    case TVarType::varDate:
        return FFloat;
    case TVarType::varUString: {
        TDateTime result = 0;
        if (ParseDateTime(FText, result))
            return result;
        CastError(FType, TVarType::varDate);
    }
    case TVarType::varNull:
    case TVarType::varBoolean:
    case TVarType::varByteArray:
        CastError(FType, TVarType::varDate);
    default:
        return ToDouble();
    }
}

// Strings accept "true" and "false" in any case, or else a number that is true when non-zero, so
// "yes" raises; a floating NaN is true.
bool Variant::ToBoolean() const {
    switch (FType) {
    case TVarType::varEmpty:
        return false;
    case TVarType::varSingle:
    case TVarType::varDouble:
    case TVarType::varDate:
        return FFloat != 0.0;
    case TVarType::varUString: {
        const QString s = FText.trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double value = s.toDouble(&ok);
        if (ok)
            return value != 0.0;
        CastError(FType, TVarType::varBoolean);
    }
    case TVarType::varNull:
    case TVarType::varByteArray:
        CastError(FType, TVarType::varBoolean);
    default:
        return FInt != 0;
    }
}

// Empty gives a null QString. Single is narrowed back to float so its shortest form prints "0.1"
// rather than the digits of the widened double. The C locale makes '.' the decimal separator.
QString Variant::ToString() const {
    switch (FType) {
    case TVarType::varEmpty:
        return QString();
    case TVarType::varUString:
        return FText;
    case TVarType::varSingle:
        return QLocale::c().toString(float(FFloat), 'g', QLocale::FloatingPointShortest);
    case TVarType::varDouble:
        return QLocale::c().toString(FFloat, 'g', QLocale::FloatingPointShortest);
    case TVarType::varCurrency:
        return TCurrency::FromScaled(FInt).ToString();
    case TVarType::varDate:
        return DateTimeText(FFloat);
    case TVarType::varBoolean:
        return FInt ? QStringLiteral("True") : QStringLiteral("False");
    case TVarType::varUInt64:
        return QString::number(quint64(FInt));
    case TVarType::varNull:
    case TVarType::varByteArray:
        CastError(FType, TVarType::varUString);
    default:
        return QString::number(FInt);
    }
}

// Empty gives an empty array; every other kind that is not a byte array raises.
QByteArray Variant::ToBytes() const {
    if (FType == TVarType::varByteArray)
        return FBytes;
    if (FType == TVarType::varEmpty)
        return QByteArray();
    CastError(FType, TVarType::varByteArray);
}

namespace {
// T fixes the allowed range and type selects the constructor: 300 converted to Byte raises, and
// varInteger uses the plain int constructor.
template <typename T> Variant RangeChecked(const Variant& source, TVarType type, qint64 value) {
    if (value < qint64(std::numeric_limits<T>::min()) || value > qint64(std::numeric_limits<T>::max()))
        CastError(source.VarType(), type);
    switch (type) {
    case TVarType::varSmallint:
        return Variant::FromSmallint(qint16(value));
    case TVarType::varShortInt:
        return Variant::FromShortInt(qint8(value));
    case TVarType::varByte:
        return Variant::FromByte(quint8(value));
    case TVarType::varWord:
        return Variant::FromWord(quint16(value));
    case TVarType::varLongWord:
        return Variant::FromLongWord(quint32(value));
    case TVarType::varError:
        return Variant::FromError(qint32(value));
    default:
        return Variant(int(value));
    }
}
} // namespace

// A value already of the requested type is returned unchanged, so text keeps its exact characters.
// Errors from an intermediate accessor, such as ToInt64 during a Smallint conversion, are caught
// so the message can name the requested type.
Variant Variant::ConvertTo(TVarType type) const {
    if (type == FType)
        return *this;
    try {
        return ConvertToOther(type);
    } catch (const EVariantTypeCastError&) {
        CastError(FType, type); // name the requested type, not an intermediate one
    }
}

Variant Variant::ConvertToOther(TVarType type) const {
    switch (type) {
    case TVarType::varEmpty:
        return Variant();
    case TVarType::varNull:
        return Null();
    case TVarType::varSmallint:
        return RangeChecked<qint16>(*this, type, ToInt64());
    case TVarType::varInteger:
    case TVarType::varError:
        return RangeChecked<qint32>(*this, type, ToInt64());
    case TVarType::varShortInt:
        return RangeChecked<qint8>(*this, type, ToInt64());
    case TVarType::varByte:
        return RangeChecked<quint8>(*this, type, ToInt64());
    case TVarType::varWord:
        return RangeChecked<quint16>(*this, type, ToInt64());
    case TVarType::varLongWord:
        return RangeChecked<quint32>(*this, type, ToInt64());
    case TVarType::varInt64:
        return Variant(ToInt64());
    case TVarType::varUInt64:
        return FromUInt64(ToUInt64());
    // Finite values beyond float's range raise; infinities and NaN pass through, and in-range
    // values lose precision without raising.
    case TVarType::varSingle: {
        const double value = ToDouble();
        if (std::isfinite(value) && std::abs(value) > double(std::numeric_limits<float>::max()))
            CastError(FType, type);
        return FromSingle(float(value));
    }
    case TVarType::varDouble:
        return Variant(ToDouble());
    case TVarType::varCurrency:
        return Variant(ToCurrency());
    case TVarType::varDate:
        return FromDateTime(ToDateTime());
    case TVarType::varBoolean:
        return Variant(ToBoolean());
    case TVarType::varUString:
        return Variant(ToString());
    case TVarType::varByteArray:
        return Variant(ToBytes());
    }
    // Reached only for a tag value that is none of the enumerators.
    CastError(FType, type);
}

// Only cast errors are caught; on failure result is left unchanged.
bool Variant::TryConvertTo(TVarType type, Variant& result) const noexcept {
    try {
        result = ConvertTo(type);
        return true;
    } catch (const EVariantTypeCastError&) {
        return false;
    }
}

// Clear values give empty text and arrays give a placeholder; everything else uses ToString.
QString Variant::DisplayText() const {
    if (IsClear())
        return QString();
    if (IsArray())
        return QStringLiteral("(BLOB)");
    return ToString();
}

// --- Qt boundary -------------------------------------------------------------------------------------------

QVariant Variant::ToQVariant() const {
    // Null becomes a null QVariant of type QString, which FromQVariant maps back to Null. Currency
    // becomes a double, so it comes back as Double. Date converts through DateTimeToQt. Both
    // 64-bit kinds keep all 64 bits, and the remaining integer kinds become int.
    switch (FType) {
    case TVarType::varEmpty:
        return QVariant();
    case TVarType::varNull:
        return QVariant(QMetaType::fromType<QString>());
    case TVarType::varSingle:
        return QVariant(float(FFloat));
    case TVarType::varDouble:
        return QVariant(FFloat);
    case TVarType::varCurrency:
        return QVariant(TCurrency::FromScaled(FInt).ToDouble());
    case TVarType::varDate:
        return QVariant(DateTimeToQt(FFloat));
    case TVarType::varBoolean:
        return QVariant(FInt != 0);
    case TVarType::varUString:
        return QVariant(FText);
    case TVarType::varByteArray:
        return QVariant(FBytes);
    case TVarType::varUInt64:
        return QVariant(quint64(FInt));
    case TVarType::varInt64:
        return QVariant(qlonglong(FInt));
    default:
        return QVariant(int(FInt));
    }
}

// Validity and nullness are checked before the type, so any null QVariant maps to Null whatever
// its type. Narrow unsigned types all become LongWord, and unlisted types fall back to their
// toString text.
Variant Variant::FromQVariant(const QVariant& value) {
    if (!value.isValid())
        return Variant();
    if (value.isNull())
        return Null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Variant(value.toInt());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return FromLongWord(value.toUInt());
    case QMetaType::LongLong:
    case QMetaType::Long:
        return Variant(qint64(value.toLongLong()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return FromUInt64(value.toULongLong());
    case QMetaType::Float:
        return FromSingle(value.toFloat());
    case QMetaType::Double:
        return Variant(value.toDouble());
    case QMetaType::QByteArray:
        return Variant(value.toByteArray());
    case QMetaType::QDate:
        // A QDate is taken at midnight; a QTime becomes a fraction of the epoch day.
        return FromDateTime(DateTimeFromQt(QDateTime(value.toDate(), QTime(0, 0))));
    case QMetaType::QTime:
        return FromDateTime(double(value.toTime().msecsSinceStartOfDay()) / MSecsPerDay);
    case QMetaType::QDateTime:
        return FromDateTime(DateTimeFromQt(value.toDateTime()));
    default:
        return Variant(value.toString());
    }
}

// --- Equality, hash, comparison ----------------------------------------------------------------------------

bool operator==(const Variant& a, const Variant& b) {
    // Values of different kinds are never equal even when convertible: 1 and "1" differ, and so do
    // true and 1. Text compares exactly and case-sensitively, and bytes compare exactly.
    const TKindRank rank = KindRank(a);
    if (rank != KindRank(b))
        return false;
    switch (rank) {
    case TKindRank::Unassigned:
    case TKindRank::Null:
        return true;
    case TKindRank::Boolean:
        return a.ToBoolean() == b.ToBoolean();
    case TKindRank::Number:
        return NumbersEqual(a, b);
    case TKindRank::DateTime:
        return CompareDateTimes(a.ToDateTime(), b.ToDateTime()) == 0;
    case TKindRank::Text:
        return a.ToString() == b.ToString();
    case TKindRank::Bytes:
        return a.ToBytes() == b.ToBytes();
    }
    return false;
}

// kindSeed keeps equal payloads of different kinds apart; Unassigned has rank 0 and hashes to 0.
// Dates hash their total milliseconds, which matches the millisecond ties in CompareDateTimes.
std::size_t Variant::Hash() const {
    const std::size_t kindSeed = std::size_t(KindRank(*this)) * 0x9E3779B97F4A7C15ull;
    switch (KindRank(*this)) {
    case TKindRank::Boolean:
        return kindSeed ^ std::size_t(FInt);
    case TKindRank::Number: {
        // Equal numbers share the currency-scale hash where they have one; numbers beyond that scale are
        // equal only by exact value.
        qint64 scaled = 0;
        // Integer 5, double 5.0 and currency 5 all scale to 50000 and share this hash.
        if (CurrencyScaled(*this, scaled))
            return kindSeed ^ std::hash<qint64>()(scaled);
        const long double key = NumericKey(*this);
        // NaN cannot be scaled and hashes to the seed alone, consistent with two NaNs comparing
        // equal.
        return std::isnan(key) ? kindSeed : kindSeed ^ std::hash<long double>()(key);
    }
    case TKindRank::DateTime: {
        const TTimeStamp ts = DateTimeToTimeStamp(FFloat);
        return kindSeed ^ std::hash<qint64>()(ts.Date * MSecsPerDay + ts.Time);
    }
    case TKindRank::Text:
        return kindSeed ^ ::qHash(FText);
    case TKindRank::Bytes:
        return kindSeed ^ ::qHash(FBytes);
    default:
        return kindSeed;
    }
}

// The result is qint64 because CompareArrays may return a size difference. Empty sorts before
// everything except Empty, and Null before everything except Null, so Empty against Null gives -1
// in either order.
qint64 CompareValues(const Variant& a, const Variant& b, bool caseSensitive, bool localeAware) {
    if (a.IsEmpty())
        return b.IsEmpty() ? 0 : -1;
    if (a.IsNull())
        return b.IsNull() ? 0 : -1;
    if (b.IsClear())
        return 1; // typed values order after Null and Unassigned
    try {
        return CompareTyped(a, b, caseSensitive, localeAware);
    } catch (const EVariantTypeCastError&) {
        // Integer 5 against "abc" fails in ToInt64, and Number ranks below Text, so the result is
        // -1. When both operands have the same kind the result is -1.
        const int byKind = Sign(int(KindRank(a)), int(KindRank(b)));
        return byKind != 0 ? byKind : -1;
    }
}

// Orders first by TKindRank and then within the kind, without converting between kinds. Text and
// byte results are clamped to -1, 0 or 1.
int CompareForSort(const Variant& a, const Variant& b, bool caseSensitive, bool localeAware) {
    const TKindRank rank = KindRank(a);
    const TKindRank otherRank = KindRank(b);
    if (rank != otherRank)
        return Sign(int(rank), int(otherRank));
    switch (rank) {
    case TKindRank::Unassigned:
    case TKindRank::Null:
        return 0;
    case TKindRank::Boolean:
        return Sign(int(a.ToBoolean()), int(b.ToBoolean()));
    case TKindRank::Number:
        return CompareNumericKeys(NumericKey(a), NumericKey(b));
    case TKindRank::DateTime:
        return CompareDateTimes(a.ToDateTime(), b.ToDateTime());
    case TKindRank::Text: {
        const int byText = CompareTexts(a.ToString(), b.ToString(), caseSensitive, localeAware);
        return byText < 0 ? -1 : (byText > 0 ? 1 : 0);
    }
    case TKindRank::Bytes: {
        const QByteArray x = a.ToBytes();
        const QByteArray y = b.ToBytes();
        // Shorter arrays sort first; arrays of equal size compare byte by byte as unsigned values.
        if (x.size() != y.size())
            return Sign(x.size(), y.size());
        const int byBytes = std::memcmp(x.constData(), y.constData(), size_t(x.size()));
        return byBytes < 0 ? -1 : (byBytes > 0 ? 1 : 0);
    }
    }
    return 0;
}

// These names appear in cast error messages. LongWord is reported as "Cardinal", and a value
// outside the enumerators gives "Unknown".
QString VarTypeName(TVarType type) {
    switch (type) {
    case TVarType::varEmpty:
        return QStringLiteral("Empty");
    case TVarType::varNull:
        return QStringLiteral("Null");
    case TVarType::varSmallint:
        return QStringLiteral("Smallint");
    case TVarType::varInteger:
        return QStringLiteral("Integer");
    case TVarType::varSingle:
        return QStringLiteral("Single");
    case TVarType::varDouble:
        return QStringLiteral("Double");
    case TVarType::varCurrency:
        return QStringLiteral("Currency");
    case TVarType::varDate:
        return QStringLiteral("Date");
    case TVarType::varError:
        return QStringLiteral("Error");
    case TVarType::varBoolean:
        return QStringLiteral("Boolean");
    case TVarType::varShortInt:
        return QStringLiteral("ShortInt");
    case TVarType::varByte:
        return QStringLiteral("Byte");
    case TVarType::varWord:
        return QStringLiteral("Word");
    case TVarType::varLongWord:
        return QStringLiteral("Cardinal");
    case TVarType::varInt64:
        return QStringLiteral("Int64");
    case TVarType::varUInt64:
        return QStringLiteral("UInt64");
    case TVarType::varUString:
        return QStringLiteral("String");
    case TVarType::varByteArray:
        return QStringLiteral("Array Byte");
    }
    return QStringLiteral("Unknown");
}

} // namespace Quor
