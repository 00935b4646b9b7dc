#include "DataGrid/Editors/QuorGridNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quor {

namespace {

// Digits up to here are exact in a double and well inside the range where the locale writes every digit.
constexpr double FastMagnitudeLimit = 1e15;
constexpr int MaxFastDecimals = 15;
constexpr int SampleDigits = 16;
// A double below the limit that can sit exactly on a half at 15 decimals ends its decimal expansion within
// about 31 digits after the cut; written this far, the digits are exact.
constexpr int ExactExtraDigits = 40;
constexpr int ExactBufferSize = 1 + 16 + 1 + MaxFastDecimals + ExactExtraDigits + 8;

// The sample's digits with a locale's zero digit "0": its texts are compared against these.
const char* const SampleText = "1234567890123456";

} // namespace

TQuorLocaleNumberWriter::TQuorLocaleNumberWriter(const QLocale& locale, int currencyDecimals)
    : FLocale(locale) {
    ReadGrouping();
    if (FUsable && currencyDecimals >= 0)
        ReadCurrency(currencyDecimals);
}

// The grouping as the locale writes a long number: the size of the group next to the decimal point, the size
// of the groups above it, and the fewest digits a number needs before it is grouped at all.
void TQuorLocaleNumberWriter::ReadGrouping() {
    if (FLocale.zeroDigit() != QLatin1String("0"))
        return;
    FGroupSeparator = FLocale.groupSeparator();
    FDecimalPoint = FLocale.decimalPoint();
    FNegativeSign = FLocale.negativeSign();
    const QString sample = FLocale.toString(qint64(1234567890123456LL));
    QStringList groups = FGroupSeparator.isEmpty() ? QStringList{sample} : sample.split(FGroupSeparator);
    if (groups.join(QString()) != QLatin1String(SampleText))
        return;
    if (FLocale.toString(qint64(-5)) != FNegativeSign + QLatin1Char('5'))
        return;
    if (groups.size() > 1) {
        FFirstGroup = int(groups.last().size());
        FHigherGroups = groups.size() > 2 ? int(groups[groups.size() - 2].size()) : FFirstGroup;
        QString power = QStringLiteral("1");
        for (int digits = 1; digits <= SampleDigits; ++digits, power += QLatin1Char('0'))
            if (FLocale.toString(power.toLongLong()).contains(FGroupSeparator)) {
                FLeastDigitsToGroup = digits;
                break;
            }
        if (FFirstGroup <= 0 || FHigherGroups <= 0 || FLeastDigitsToGroup == 0)
            return;
    }
    FUsable = true;
}

// The currency pattern as the text around the number the locale writes inside it, for either sign.
void TQuorLocaleNumberWriter::ReadCurrency(int decimals) {
    constexpr double Sample = 1234.5;
    const QString magnitude = FLocale.toString(Sample, 'f', decimals);
    FPositiveCurrency = AffixesAround(FLocale.toCurrencyString(Sample, QString(), decimals), magnitude);
    FNegativeCurrency = AffixesAround(FLocale.toCurrencyString(-Sample, QString(), decimals), magnitude);
    FCurrencyDecimals = decimals;
}

TQuorLocaleNumberWriter::TAffixes TQuorLocaleNumberWriter::AffixesAround(const QString& whole,
                                                                         const QString& inner) {
    TAffixes affixes;
    const qsizetype at = whole.indexOf(inner);
    if (at < 0 || whole.indexOf(inner, at + 1) >= 0)
        return affixes;
    affixes.Prefix = whole.left(at);
    affixes.Suffix = whole.mid(at + inner.size());
    affixes.Found = true;
    return affixes;
}

// Groups are cut from the decimal point leftwards, while at least the least group (the fewest digits to
// group, less the first group) stays to the left of the cut: "1000.000" where two digits are the least.
void TQuorLocaleNumberWriter::AppendGrouped(const char* digits, int count, QString& text) const {
    const int least = std::max(1, FLeastDigitsToGroup - FFirstGroup);
    int sizes[24];
    int groups = 0;
    int lead = count;
    if (FLeastDigitsToGroup > 0)
        for (int size = FFirstGroup; lead - size >= least && groups < 24; size = FHigherGroups) {
            sizes[groups++] = size;
            lead -= size;
        }
    text += QLatin1String(digits, lead);
    for (int at = lead; groups > 0; at += sizes[groups]) {
        --groups;
        text += FGroupSeparator;
        text += QLatin1String(digits + at, sizes[groups]);
    }
}

bool TQuorLocaleNumberWriter::Integer(qint64 value, QString& text) const {
    if (!FUsable)
        return false;
    char buffer[24];
    const auto magnitude = value < 0 ? 0ULL - quint64(value) : quint64(value);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    text.truncate(0);
    if (value < 0)
        text += FNegativeSign;
    AppendGrouped(buffer, int(end - buffer), text);
    return true;
}

// The locale rounds half away from zero where the digits cut are exactly a half; std::to_chars rounds to
// even. So the digits are written exactly (well past where a double's expansion ends for magnitudes that can
// round to a half at these decimals), then rounded here.
bool TQuorLocaleNumberWriter::WriteFixed(double magnitude, int decimals, bool negative, QString& text) const {
    if (!FUsable || !(magnitude < FastMagnitudeLimit) || decimals < 0 || decimals > MaxFastDecimals)
        return false;
    char buffer[ExactBufferSize];
    buffer[0] = '0'; // room for a carry into a new leading digit
    const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
                                   decimals + ExactExtraDigits)
                         .ptr;
    char* const point = std::find(buffer + 1, end, '.');
    char* const cut = point + 1 + decimals; // the first digit dropped
    if (*cut >= '5') {
        char* digit = cut - 1;
        for (;; --digit) {
            if (*digit == '.')
                continue;
            if (*digit != '9') {
                ++*digit;
                break;
            }
            *digit = '0';
        }
    }
    const char* first = buffer[0] == '0' ? buffer + 1 : buffer;
    const int whole = int(point - first);
    // A negative number that rounds to zero: the locale decides about its sign.
    if (negative && std::all_of(first, static_cast<const char*>(decimals > 0 ? cut : point),
                                [](char c) { return c == '0' || c == '.'; }))
        return false;
    text.truncate(0);
    if (negative)
        text += FNegativeSign;
    AppendGrouped(first, whole, text);
    if (decimals > 0) {
        text += FDecimalPoint;
        text += QLatin1String(point + 1, decimals);
    }
    return true;
}

bool TQuorLocaleNumberWriter::Fixed(double value, int decimals, QString& text) const {
    if (value == 0 && std::signbit(value))
        return false;
    return WriteFixed(std::abs(value), decimals, value < 0, text);
}

bool TQuorLocaleNumberWriter::Currency(double value, QString& text) const {
    const TAffixes& affixes = value < 0 ? FNegativeCurrency : FPositiveCurrency;
    if (FCurrencyDecimals < 0 || !affixes.Found || (value == 0 && std::signbit(value)))
        return false;
    if (!WriteFixed(std::abs(value), FCurrencyDecimals, false, text))
        return false;
    text.prepend(affixes.Prefix);
    text += affixes.Suffix;
    return true;
}

} // namespace Quor
