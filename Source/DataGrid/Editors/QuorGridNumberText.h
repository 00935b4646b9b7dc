#pragma once
// Numbers written the way a locale writes them, without asking the locale for every number. A copy or an
// export writes millions of numbers; QLocale looks its symbols up on each call (for the system locale,
// through the platform), which costs more than the digits. The writer reads the locale's digit grouping,
// signs and currency pattern once, from texts the locale itself writes, and then writes digits directly.
// Where the locale's texts do not fit that shape (other digits than 0-9, a sign after the number), it says so
// and the caller asks the locale as before.

#include <QLocale>
#include <QString>

namespace Quor {

class TQuorLocaleNumberWriter {
public:
    // currencyDecimals: the decimals of the currency texts this writer will write (-1: none will be asked).
    explicit TQuorLocaleNumberWriter(const QLocale& locale, int currencyDecimals = -1);

    // Each returns false, leaving `text` alone, where the locale's own call must write the number.
    // As QLocale::toString(qint64).
    bool Integer(qint64 value, QString& text) const;
    // As QLocale::toString(double, 'f', decimals).
    bool Fixed(double value, int decimals, QString& text) const;
    // As QLocale::toCurrencyString(double, QString(), currencyDecimals) for the decimals given at
    // construction.
    bool Currency(double value, QString& text) const;

private:
    struct TAffixes {
        QString Prefix;
        QString Suffix;
        bool Found = false;
    };
    void ReadGrouping();
    void ReadCurrency(int decimals);
    static TAffixes AffixesAround(const QString& whole, const QString& inner);
    void AppendGrouped(const char* digits, int count, QString& text) const;
    bool WriteFixed(double magnitude, int decimals, bool negative, QString& text) const;

    QLocale FLocale;
    bool FUsable = false;
    QString FGroupSeparator;
    QString FDecimalPoint;
    QString FNegativeSign;
    int FFirstGroup = 3;
    int FHigherGroups = 3;
    int FLeastDigitsToGroup = 0; // 0: never grouped
    int FCurrencyDecimals = -1;
    TAffixes FPositiveCurrency;
    TAffixes FNegativeCurrency; // around the magnitude
};

} // namespace Quor
