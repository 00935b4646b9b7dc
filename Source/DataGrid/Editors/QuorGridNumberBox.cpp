/*
 * Implements a line edit whose text is read as a 64-bit integer when the box has no decimals and
 * as a double otherwise. Every read goes through Parse, and nothing parsed is kept. GetValue,
 * GetTextState and StepBy each parse the current text again. Parse sorts the text into no number,
 * a number out of range, or a valid value. Writes go the other way, from SetValue through
 * NumberText, and produce text that Parse reads back. OnTyping is raised on user edits and after
 * each step, but not by SetText or SetValue.
 */
#include "DataGrid/Editors/QuorGridNumberBox.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace Quor {

TQuorGridNumberBox::TQuorGridNumberBox(QWidget* parent)
    : QLineEdit(parent)
    , FValidator(new QRegularExpressionValidator(this)) {
    // Only characters a number is written with get in; whether it is a number in range is told apart later.
    setValidator(FValidator);
    SetDecimals(0);
    // textEdited is emitted only for edits the user makes, not for setText, so text set in code
    // never reaches OnTyping.
    QObject::connect(this, &QLineEdit::textEdited, [this](const QString&) {
        if (OnTyping)
            OnTyping();
    });
}

// Swapped ends are accepted: SetRange(10, 2) stores 2..10. Text already in the box is not
// re-checked; the next Parse uses the new ends.
void TQuorGridNumberBox::SetRange(double minimum, double maximum) {
    FMinimum = std::min(minimum, maximum);
    FMaximum = std::max(minimum, maximum);
}

void TQuorGridNumberBox::SetDecimals(int decimals) {
    FDecimals = decimals;
    const QLocale locale;
    // Escaped because a separator can be a regular-expression character such as '.'. An integer
    // box has no point or exponent letter, so "1e5" cannot be typed there at all.
    QString characters = QStringLiteral("0-9\\-+ ") + QRegularExpression::escape(locale.groupSeparator());
    if (decimals > 0)
        characters += QRegularExpression::escape(locale.decimalPoint()) + QStringLiteral("eE\\.");
    // The star lets empty text through, which Parse reads as a valid zero.
    FValidator->setRegularExpression(QRegularExpression(QStringLiteral("[%1]*").arg(characters)));
}

void TQuorGridNumberBox::SetText(const QString& text) {
    setText(text.isEmpty() ? QStringLiteral("0") : text);
}

void TQuorGridNumberBox::SetValue(const Variant& value) {
    // A clear value is passed as an empty string, so SetText shows "0".
    SetText(value.IsClear() ? QString() : NumberText(value));
}

QString TQuorGridNumberBox::NumberText(const Variant& value) const {
    // Written back exactly as it parses: no grouping, every digit the value has (at least the box's
    // decimals), the locale's decimal point.
    if (FDecimals <= 0 && value.IsOrdinal())
        return QString::number(value.ToInt64());
    const double number = value.ToDouble();
    // Shortest round-trip text, widened to the box's decimals only when that loses no digit. With
    // 2 decimals, 2.5 gives "2.5", which has 1 digit after the point and becomes "2.50". 0.125 has
    // 3 digits and stays "0.125".
    QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
    if (FDecimals > 0 && !text.contains('e') && text.section('.', 1).size() <= FDecimals)
        text = QString::number(number, 'f', FDecimals);
    return text.replace('.', QLocale().decimalPoint());
}

TQuorGridNumberBox::TParsed TQuorGridNumberBox::Parse(const QString& input) const {
    const QLocale locale;
    QString text = input.trimmed();
    // Separators and spaces are dropped wherever they stand: in an English locale, "1 2,3" reads
    // as 123.
    text.remove(locale.groupSeparator());
    text.remove(' ');
    TParsed parsed;
    if (text.isEmpty()) {
        parsed.State = TTextState::Valid;
        parsed.Value = FDecimals <= 0 ? Variant(qint64(0)) : Variant(0.0);
        return parsed;
    }
    bool ok = false;
    if (FDecimals <= 0) {
        // toLongLong fails both for text that is not digits and for digits past the 64-bit range;
        // the pattern below tells the two apart.
        const qint64 whole = text.toLongLong(&ok);
        if (ok) {
            parsed.Value = Variant(whole);
        } else {
            // Digits beyond the 64-bit range are a number, just not one this column can hold.
            static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
            // "99999999999999999999" is OutOfRange with a clear Value; "1-2" stays NotANumber.
            if (digits.match(text).hasMatch())
                parsed.State = TTextState::OutOfRange;
            return parsed;
        }
    } else {
        text.replace(locale.decimalPoint(), QStringLiteral("."));
        const double number = text.toDouble(&ok);
        if (!ok)
            return parsed;
        // A non-finite result counts as a number, but never as a value in range.
        if (!std::isfinite(number)) {
            parsed.State = TTextState::OutOfRange;
            return parsed;
        }
        parsed.Value = Variant(number);
    }
    // An out-of-range result still carries its parsed Value, which GetValue returns.
    parsed.State = InRange(parsed.Value) ? TTextState::Valid : TTextState::OutOfRange;
    return parsed;
}

bool TQuorGridNumberBox::InRange(const Variant& value) const {
    // Long double holds every 64-bit integer and every double exactly, so the ends compare without rounding.
    const long double number = value.IsOrdinal() ? static_cast<long double>(value.ToInt64())
                                                 : static_cast<long double>(value.ToDouble());
    return number >= static_cast<long double>(FMinimum) && number <= static_cast<long double>(FMaximum);
}

Variant TQuorGridNumberBox::GetValue() const {
    const TParsed parsed = Parse(text());
    return parsed.State == TTextState::NotANumber ? Variant() : parsed.Value;
}

TQuorGridNumberBox::TTextState TQuorGridNumberBox::GetTextState() const {
    return Parse(text()).State;
}

void TQuorGridNumberBox::StepBy(int steps) {
    const TParsed parsed = Parse(text());
    // Only valid text is stepped; text that is out of range or not a number stays as the user
    // typed it.
    if (parsed.State != TTextState::Valid || steps == 0)
        return;
    const long double minimum = FMinimum;
    const long double maximum = FMaximum;
    const long double current = parsed.Value.IsOrdinal() ? static_cast<long double>(parsed.Value.ToInt64())
                                                         : static_cast<long double>(parsed.Value.ToDouble());
    // Take range 0..10, step 3, with wrapping. From 9 the sum is 12, and since 9 is below 10 the
    // value stops at 10. Only the next step, from 10, wraps to 0.
    long double next = current + static_cast<long double>(steps) * static_cast<long double>(FSingleStep);
    // Past an end the value stops there, or with wrapping starts again at the other end.
    if (next > maximum)
        next = FWrapping && current >= maximum ? minimum : maximum;
    else if (next < minimum)
        next = FWrapping && current <= minimum ? maximum : minimum;
    Variant value;
    if (FDecimals <= 0) {
        constexpr long double Limit = 9223372036854775807.0L;
        // Rounded, then clamped, so the cast to qint64 stays defined. A step of 0.5 from 3 gives
        // 3.5, which rounds to 4.
        value = Variant(static_cast<qint64>(std::clamp(std::round(next), -Limit - 1, Limit)));
    } else {
        value = Variant(static_cast<double>(next));
    }
    // SetValue does not raise OnTyping, hence the explicit call below.
    SetValue(value);
    if (OnTyping)
        OnTyping();
}

void TQuorGridNumberBox::keyPressEvent(QKeyEvent* event) {
    // Up and Down step the value instead of moving the cursor; every other key goes to QLineEdit.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        StepBy(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace Quor
