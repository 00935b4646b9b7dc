#include "Platform/QuorFormatFloat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Quor {

namespace {

// One section of a picture, split into its literal texts and the shape of the number between them.
struct TNumberPicture {
    QString Prefix;      // literals before the first digit placeholder
    QString Suffix;      // literals after it (and any between placeholders, kept in order)
    int MinInteger = 0;  // "0"s before the decimal point
    int MinFraction = 0; // "0"s after it, up to the first "#"
    int MaxFraction = 0; // every placeholder after it
    bool Grouping = false;
    bool Scientific = false;
    bool ExponentSignAlways = false;
    int ExponentDigits = 0;
    bool HasDigits = false;
};

// Splits at ";" outside quotes.
QStringList Sections(const QString& format) {
    QStringList result;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            result << current;
            current.clear();
            continue;
        }
        current += c;
    }
    result << current;
    return result;
}

TNumberPicture ParsePicture(const QString& section) {
    TNumberPicture picture;
    bool afterPoint = false;
    bool seenZeroBeforePoint = false;
    bool fractionOptional = false;
    const auto literal = [&](const QString& text) {
        (picture.HasDigits ? picture.Suffix : picture.Prefix) += text;
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '\'' || c == '"') {
            const int end = section.indexOf(c, i + 1);
            literal(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
            i = end < 0 ? int(section.size()) : end;
        } else if (c == '0' || c == '#') {
            picture.HasDigits = true;
            if (afterPoint) {
                ++picture.MaxFraction;
                if (c == '#')
                    fractionOptional = true;
                else if (!fractionOptional)
                    ++picture.MinFraction;
            } else if (c == '0' || seenZeroBeforePoint) {
                seenZeroBeforePoint = true;
                ++picture.MinInteger;
            }
        } else if (c == '.' && !afterPoint && !picture.Scientific) {
            afterPoint = true;
            picture.HasDigits = true;
        } else if (c == ',' && !afterPoint) {
            picture.Grouping = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-') && picture.HasDigits) {
            picture.Scientific = true;
            picture.ExponentSignAlways = section[i + 1] == '+';
            i += 2;
            while (i < section.size() && section[i] == '0') {
                ++picture.ExponentDigits;
                ++i;
            }
            --i;
        } else {
            literal(QString(c));
        }
    }
    return picture;
}

QString GroupDigits(const QString& digits, const QLocale& locale) {
    QString result;
    const QString separator = locale.groupSeparator();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

// The digits of a non-negative value with MaxFraction decimals, trailing optional zeros dropped.
QString FixedText(double magnitude, const TNumberPicture& picture, const QLocale& locale) {
    QString text = QString::number(magnitude, 'f', picture.MaxFraction);
    QString integer = text.section('.', 0, 0);
    QString fraction = text.section('.', 1);
    while (fraction.size() > picture.MinFraction && fraction.endsWith('0'))
        fraction.chop(1);
    if (integer == QLatin1String("0") && picture.MinInteger == 0)
        integer.clear();
    while (integer.size() < picture.MinInteger)
        integer.prepend('0');
    if (picture.Grouping)
        integer = GroupDigits(integer, locale);
    return fraction.isEmpty() ? integer : integer + locale.decimalPoint() + fraction;
}

QString ScientificText(double magnitude, const TNumberPicture& picture, const QLocale& locale) {
    const QString text = QString::number(magnitude, 'e', picture.MaxFraction);
    const qsizetype e = text.indexOf('e');
    QString mantissa = text.left(e);
    int exponent = text.mid(e + 1).toInt();
    QString integer = mantissa.section('.', 0, 0);
    QString fraction = mantissa.section('.', 1);
    while (fraction.size() > picture.MinFraction && fraction.endsWith('0'))
        fraction.chop(1);
    QString exponentText = QString::number(std::abs(exponent));
    while (exponentText.size() < picture.ExponentDigits)
        exponentText.prepend('0');
    const QString sign =
        exponent < 0 ? QStringLiteral("-") : (picture.ExponentSignAlways ? QStringLiteral("+") : QString());
    return (fraction.isEmpty() ? integer : integer + locale.decimalPoint() + fraction) + 'E' + sign +
           exponentText;
}

} // namespace

QString NonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString();
}

QString FormatFloat(const QString& format, double value, const QLocale& locale) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const QStringList sections = Sections(format);
    // A negative or zero section of its own, when present and not empty, replaces the first; the negative
    // section writes the magnitude (its own literals carry any sign).
    int chosen = 0;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        chosen = 1;
    const TNumberPicture first = ParsePicture(sections[0]);
    if (sections.size() > 2 && !sections[2].isEmpty()) {
        // The zero section is for values that the first section shows as zero.
        if (value == 0 || (!first.Scientific && std::abs(value) < 0.5 * std::pow(10.0, -first.MaxFraction)))
            chosen = 2;
    }
    const TNumberPicture picture = chosen == 0 ? first : ParsePicture(sections[chosen]);
    if (!picture.HasDigits)
        return picture.Prefix + picture.Suffix;
    const double magnitude = std::abs(value);
    QString number = picture.Scientific ? ScientificText(magnitude, picture, locale)
                                        : FixedText(magnitude, picture, locale);
    // Only the first section writes a minus sign, and only for a value that does not round to zero.
    const bool negative = chosen == 0 && value < 0 && std::any_of(number.begin(), number.end(), [](QChar c) {
                              return c.isDigit() && c != '0';
                          });
    return (negative ? QStringLiteral("-") : QString()) + picture.Prefix + number + picture.Suffix;
}

} // namespace Quor
