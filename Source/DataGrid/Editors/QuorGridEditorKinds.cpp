/*
 * Defines the grid's column editor kinds: text, numbers, dates and times, check boxes, multi-line
 * text and foreign-key lookups. Each repository holds a column's settings. It turns values into
 * display text (ValueToText, or a reusable TTextFormatter when many cells are painted) and text
 * back into values (TextToValue), and creates its editor. An editor makes its Qt widget in
 * CreateEditModeContext and applies the repository through RepositoryUpdated. It writes values in
 * through SetValueToControl under a TQuorGridEditorContextUpdate guard, and reports the user's
 * edits through EditingValueChanged. DestroyEditModeContext lets the base finish before the widget
 * is released; the check box instead builds its widget on first request, in browse mode too.
 */
#include "DataGrid/Editors/QuorGridEditorKinds.h"

#include "DataGrid/Editors/QuorGridNumberBox.h"
#include "DataGrid/Editors/QuorGridNumberText.h"

#include "Base/QuorPainter.h"
#include "Base/QuorPlatformCalls.h"
#include "Base/QuorText.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorFormatFloat.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include <cmath>
#include <limits>
#include <unordered_map>

QUOR_UNIT("Source/DataGrid/QuorGridEditors");

namespace Quor {

namespace {

// Any horizontal value other than right or centre maps to left; any vertical value other than top
// or bottom maps to vertical centre.
Qt::Alignment QtAlignment(TAlignment horizontal, TVerticalAlignment vertical) {
    Qt::Alignment result = horizontal == TAlignment::taRightJustify ? Qt::AlignRight
                           : horizontal == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
    result |= vertical == TVerticalAlignment::taAlignTop      ? Qt::AlignTop
              : vertical == TVerticalAlignment::taAlignBottom ? Qt::AlignBottom
                                                              : Qt::AlignVCenter;
    return result;
}

QDateTime ToQDateTime(const Variant& value) {
    // A clear value, or one that cannot convert to a date and time, gives an invalid QDateTime,
    // which the callers here treat as no value.
    if (value.IsClear())
        return QDateTime();
    try {
        return DateTimeToQt(value.ToDateTime());
    } catch (const EVariantTypeCastError&) {
        return QDateTime();
    }
}

} // namespace

// --- Text
// ----------------------------------------------------------------------------------------------------

TQuorGridStringEditorRepository::TQuorGridStringEditorRepository() {
    // Text columns start from an empty string for both the display and the edit role.
    FDefValueDisplay = Variant(QString());
    FDefValueEdit = Variant(QString());
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridStringEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridStringEditor>();
}

QString TQuorGridStringEditorRepository::ValueToText(const Variant& value) const {
    const QString text = value.DisplayText();
    // A positive FMaxLength cuts the shown text: with 5, "spreadsheet" shows as "sprea". Zero or
    // less shows it whole.
    return FMaxLength > 0 ? text.left(FMaxLength) : text;
}

void TQuorGridStringEditorRepository::SetPasswordEchoMode(bool value) {
    FPasswordEchoMode = value;
    Changed();
}

void TQuorGridStringEditorRepository::SetMaxLength(int value) {
    FMaxLength = value;
    Changed();
}

void TQuorGridStringEditorRepository::SetInputMask(const QString& value) {
    FInputMask = value;
    Changed();
}

void TQuorGridStringEditorRepository::SetHLink(bool value) {
    FHlink = value;
    Changed();
}

TQuorGridStringEditor::~TQuorGridStringEditor() {
    // The editor must have left edit mode, releasing its widget, before it is destroyed.
    QUOR_ASSERT(!IsEditMode());
}

TQuorGridStringEditorRepository* TQuorGridStringEditor::Repository() const {
    return static_cast<TQuorGridStringEditorRepository*>(GetRepository());
}

QWidget* TQuorGridStringEditor::GetCellWidget() const {
    return FTextEdit.get();
}

void TQuorGridStringEditor::CreateEditModeContext() {
    QUOR_ASSERT(IsEditMode());
    // Parented to the site's widget when there is a site, so it appears inside the grid.
    FTextEdit = std::make_unique<QLineEdit>(GetSite() ? GetSite()->GetParent() : nullptr);
    FTextEdit->setFrame(false);
    // textEdited fires only for the user's typing, not for setText, so values written by
    // SetValueToControl are not reported back as edits.
    QObject::connect(FTextEdit.get(), &QLineEdit::textEdited,
                     [this](const QString& text) { EditingValueChanged(Variant(text), false); });
    // Applies the repository's current settings to the new widget.
    RepositoryUpdated();
}

void TQuorGridStringEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FTextEdit.reset();
}

void TQuorGridStringEditor::UpdateContext(const Variant& value) {
    // The guard spans both the widget write and the base update.
    TQuorGridEditorContextUpdate update(*this);
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridStringEditor::SetValueToControl(const Variant& value) {
    if (!FTextEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    const QString text = value.DisplayText();
    // Unchanged text is not written again, which keeps the user's cursor and selection.
    if (FTextEdit->text() == text)
        return;
    FTextEdit->setText(text);
    // With auto-select, each new value is selected whole, so typing replaces it.
    if (Repository()->GetAutoSelect())
        FTextEdit->selectAll();
}

void TQuorGridStringEditor::RepositoryUpdated() {
    if (!FTextEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    TQuorGridStringEditorRepository* repository = Repository();
    FTextEdit->setEchoMode(repository->GetPasswordEchoMode() ? QLineEdit::Password : QLineEdit::Normal);
    // The mask is set only when it differs, so an unchanged repository leaves the typed text as it
    // is.
    if (FTextEdit->inputMask() != repository->GetInputMask())
        FTextEdit->setInputMask(repository->GetInputMask());
    // No limit unless the repository sets one: the line edit's own default (32,767) would cut longer texts.
    FTextEdit->setMaxLength(repository->GetMaxLength() > 0 ? repository->GetMaxLength()
                                                           : std::numeric_limits<int>::max());
    FTextEdit->setEnabled(repository->GetEnabled());
    FTextEdit->setAlignment(QtAlignment(repository->GetAlignment(), repository->GetVerticalAlignment()));
}

void TQuorGridStringEditor::PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) {
    TQuorGridEditor::PaintEvent(painter, option);
    // A password column never offers its text in a tooltip.
    if (Repository()->GetPasswordEchoMode())
        ClearToolTip();
}

void TQuorGridStringEditor::MouseOverEvent(const TPoint&) {
    // Only link columns in browse mode get the hand cursor; FHandCursor records that this editor
    // set it.
    if (Repository()->IsHLink() && !IsEditMode()) {
        PlatformFMXSetCursor(crHandPoint);
        FHandCursor = true;
    }
}

void TQuorGridStringEditor::MouseOutEvent() {
    // The default cursor comes back only if this editor changed it, so leaving a plain cell does
    // not reset a cursor set elsewhere.
    if (FHandCursor)
        PlatformFMXRestoreDefaultCursor();
    FHandCursor = false;
}

// --- Numbers
// -------------------------------------------------------------------------------------------------

TQuorGridNumericEditorRepository::TQuorGridNumericEditorRepository() {
    // Integer zeros by default; SetDecimals switches them to 0.0 when decimals are shown.
    FDefValueDisplay = Variant(0);
    FDefValueEdit = Variant(0);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridNumericEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridNumericEditor>();
}

namespace {

// Whole numbers up to 2^53 are exact as doubles; beyond it a real shows in scientific notation rather than
// with digits it does not hold.
constexpr double ExactWholeLimit = 9007199254740992.0;

QString IntegerText(const Variant& value, const QLocale& locale) {
    // Unsigned 64-bit values are printed through quint64 so they appear without a sign; all others
    // are printed as qint64.
    return value.VarType() == TVarType::varUInt64 ? locale.toString(quint64(value.ToInt64()))
                                                  : locale.toString(value.ToInt64());
}

} // namespace

QString TQuorGridNumericEditorRepository::NumberText(const Variant& value, const QLocale& locale) const {
    const bool integer = value.IsOrdinal() && !value.IsBoolean();
    // Integers show from their own value, so 64-bit numbers keep every digit.
    if (integer && FFormat.isEmpty()) {
        const QString text = IntegerText(value, locale);
        // Example: the integer 5 with two decimals gives "5", the decimal point and "00", which is
        // "5.00" in a locale that uses a full stop.
        return FDecimals > 0 ? text + locale.decimalPoint() + QString(FDecimals, QChar('0')) : text;
    }
    const double a = value.ToDouble();
    // NaN and infinities get their own text before any format applies.
    if (!std::isfinite(a))
        return NonFiniteText(a);
    // Reached by an integer only when a picture format is set; an integer too large for an exact
    // double keeps its digits instead of taking the format.
    if (integer && std::abs(a) >= ExactWholeLimit)
        return IntegerText(value, locale);
    // One format for every number of the column: a picture format, else fixed decimals, else whole numbers.
    if (!FFormat.isEmpty())
        return FormatFloat(FFormat, a);
    // Decimals are clamped to 0..FPrecision. With decimals 4 and precision 2, 1.23456 shows as
    // 1.23; with precision 0 or less, no decimals show.
    if (FDecimals > 0)
        return locale.toString(a, 'f', std::clamp(FDecimals, 0, std::max(FPrecision, 0)));
    // Beyond the exact limit, a real is written in 'g' form with at least one significant digit.
    if (std::abs(a) >= ExactWholeLimit)
        return locale.toString(a, 'g', std::max(FPrecision, 1));
    // Otherwise the number is whole: 2.6 shows as 3 through Round.
    return locale.toString(Round(a));
}

QString TQuorGridNumericEditorRepository::ValueToText(const Variant& value) const {
    // QLocale() is the application's default locale at the time of the call.
    return LocaleText(value, QLocale());
}

QString TQuorGridNumericEditorRepository::LocaleText(const Variant& value, const QLocale& locale) const {
    // A blank value (Null, or a generated id before it exists) shows nothing rather than a number.
    if (value.IsClear())
        return QString();
    QString text;
    try {
        // Currency covers every value that is not text. It goes through TCurrency and is written
        // by the locale with its own symbol (the empty symbol argument) and FDecimals places, at
        // least zero.
        if (FCurrency && !value.IsString())
            text = locale.toCurrencyString(value.ToCurrency().ToDouble(), QString(), std::max(0, FDecimals));
        else
            text = NumberText(value, locale);
    } catch (const EVariantTypeCastError&) {
        text = value.DisplayText(); // a text that is no number, or beyond the currency range, shows as stored
    }
    // Prefix and suffix wrap every non-blank text, including one shown as stored: prefix "~" and
    // suffix " kg" turn 12 into "~12 kg".
    return FPrefix.isEmpty() && FSuffix.isEmpty() ? text : FPrefix + text + FSuffix;
}

// Writes the common cases (integers, fixed decimals, whole numbers, currency) with the locale's symbols read
// once; whatever else a number needs (a picture format, 64-bit unsigned, beyond exact doubles) goes the way
// ValueToText goes.
class TQuorGridNumericEditorRepository::TTextFormatter : public TQuorGridValueTextFormatter {
public:
    // FLocale is declared before FWriter, so it is built first and the writer is made from a
    // finished locale; reordering these members would break that. Currency columns pass their
    // decimals, at least zero, and other columns pass -1.
    explicit TTextFormatter(const TQuorGridNumericEditorRepository& repository)
        : FRepository(repository)
        , FWriter(FLocale, repository.FCurrency ? std::max(0, repository.FDecimals) : -1) {}

    // The returned reference is valid only until the next call, which writes FText again.
    const QString& Text(const Variant& value) override {
        if (value.IsClear()) {
            // truncate empties the text but keeps its buffer for the next value.
            FText.truncate(0);
            return FText;
        }
        const TQuorGridNumericEditorRepository& r = FRepository;
        // The slow path's LocaleText already adds prefix and suffix, so only a fast text is
        // wrapped here; wrapping both would double them.
        if (!FastText(value, FText))
            FText = FRepository.LocaleText(value, FLocale);
        else if (!r.FPrefix.isEmpty() || !r.FSuffix.isEmpty())
            FText = r.FPrefix + FText + r.FSuffix;
        return FText;
    }

private:
    bool FastText(const Variant& value, QString& text) const {
        const TQuorGridNumericEditorRepository& r = FRepository;
        // Texts, picture formats and unsigned 64-bit values always take the slow path; returning
        // false hands the value to LocaleText.
        if (value.IsString() || !r.FFormat.isEmpty() || value.VarType() == TVarType::varUInt64)
            return false;
        try {
            if (r.FCurrency)
                return FWriter.Currency(value.ToCurrency().ToDouble(), text);
            if (value.IsOrdinal() && !value.IsBoolean()) {
                // The writer may decline an integer by returning false, which sends the value to
                // LocaleText.
                if (!FWriter.Integer(value.ToInt64(), text))
                    return false;
                // The same zero padding as NumberText, so both paths give the same text.
                if (r.FDecimals > 0)
                    text += FLocale.decimalPoint() + QString(r.FDecimals, QChar('0'));
                return true;
            }
            const double a = value.ToDouble();
            // Non-finite values go the slow way, to NonFiniteText.
            if (!std::isfinite(a))
                return false;
            if (r.FDecimals > 0)
                return FWriter.Fixed(a, std::clamp(r.FDecimals, 0, std::max(r.FPrecision, 0)), text);
            // A real below the exact limit is rounded and written whole; larger ones fall back and
            // show in 'g' form.
            return std::abs(a) < ExactWholeLimit && FWriter.Integer(Round(a), text);
        } catch (const EVariantTypeCastError&) {
            // A failed conversion falls back to LocaleText, which shows such a value as stored.
            return false;
        }
    }

    const TQuorGridNumericEditorRepository& FRepository;
    const QLocale FLocale;
    const TQuorLocaleNumberWriter FWriter;
    QString FText; // written over for each value, keeping its capacity
};

std::unique_ptr<TQuorGridValueTextFormatter> TQuorGridNumericEditorRepository::CreateTextFormatter() const {
    // The formatter keeps a reference to this repository and must not outlive it. It reads most
    // settings at each call, but its locale and the writer's currency decimals are fixed when it
    // is made.
    return std::make_unique<TTextFormatter>(*this);
}

bool TQuorGridNumericEditorRepository::TextToValue(const QString& text, Variant& value) const {
    QString number = text.trimmed();
    // Blank or whitespace-only text stores Null.
    if (number.isEmpty()) {
        value = Variant::Null();
        return true;
    }
    // What ValueToText wraps around the number comes off first: prefix, suffix, currency symbol.
    if (!FPrefix.isEmpty() && number.startsWith(FPrefix))
        number.remove(0, FPrefix.size());
    // With prefix "~" and suffix " kg", "~12 kg" becomes "12"; text without them is taken as it
    // is.
    if (!FSuffix.isEmpty() && number.endsWith(FSuffix))
        number.chop(FSuffix.size());
    if (FCurrency)
        number.remove(QLocale().currencySymbol());
    number = number.trimmed();
    bool ok = false;
    // A whole number is tried first and stored as a 64-bit integer: "12" becomes qint64 12 even in
    // a decimal column.
    const qlonglong whole = QLocale().toLongLong(number, &ok);
    if (ok) {
        value = Variant(qint64(whole));
        return true;
    }
    // The locale's form first, then the C form a program or a spreadsheet in another locale writes.
    double real = QLocale().toDouble(number, &ok);
    // Example: "3.5" in a locale whose decimal mark is a comma fails the locale's parse, and the C
    // locale then reads it as 3.5.
    if (!ok)
        real = QLocale::c().toDouble(number, &ok);
    // Text that is no number, NaN or infinity is refused, and value is left as it was.
    if (!ok || !std::isfinite(real))
        return false;
    // Currency columns store a parsed real as TCurrency.
    value = FCurrency ? Variant(TCurrency::FromDouble(real)) : Variant(real);
    return true;
}

void TQuorGridNumericEditorRepository::SetMaximum(double value) {
    FMaximum = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetMinimum(double value) {
    FMinimum = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetRange(double minimum, double maximum) {
    FMinimum = minimum;
    FMaximum = maximum;
    Changed();
}
void TQuorGridNumericEditorRepository::GetRange(double& minimum, double& maximum) const {
    minimum = FMinimum;
    maximum = FMaximum;
}
void TQuorGridNumericEditorRepository::SetWrapping(bool value) {
    // An unchanged value returns without calling Changed.
    if (FWrapping == value)
        return;
    FWrapping = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetPrefix(const QString& value) {
    FPrefix = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetSuffix(const QString& value) {
    FSuffix = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetDecimals(int value) {
    if (FDecimals == value)
        return;
    FDecimals = value;
    // Zero decimals keep an integer default and more decimals give a real 0.0, so new rows start
    // with the column's kind of number.
    FDefValueDisplay = value <= 0 ? Variant(0) : Variant(0.0);
    FDefValueEdit = FDefValueDisplay;
    // The bound defaults follow only when a data binding exists and the column does not generate
    // its own values.
    if (GetDataBinding() && !GetAutoGeneratedValue()) {
        SetDefaultValue(FDefValueDisplay, TModelItemDataRole::DisplayRole);
        SetDefaultValue(FDefValueEdit, TModelItemDataRole::EditRole);
    }
    Changed();
}
void TQuorGridNumericEditorRepository::SetPrecision(int value) {
    if (FPrecision == value)
        return;
    FPrecision = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetSingleStep(double value) {
    if (FSingleStep == value)
        return;
    FSingleStep = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetFormat(const QString& value) {
    if (FFormat == value)
        return;
    FFormat = value;
    Changed();
}
void TQuorGridNumericEditorRepository::SetCurrency(bool value) {
    if (FCurrency == value)
        return;
    FCurrency = value;
    Changed();
}

TQuorGridNumericEditor::~TQuorGridNumericEditor() {
    QUOR_ASSERT(!IsEditMode());
}

TQuorGridNumericEditorRepository* TQuorGridNumericEditor::Repository() const {
    return static_cast<TQuorGridNumericEditorRepository*>(GetRepository());
}

QWidget* TQuorGridNumericEditor::GetCellWidget() const {
    return FNumericEdit.get();
}

void TQuorGridNumericEditor::CreateEditModeContext() {
    QUOR_ASSERT(IsEditMode());
    FNumericEdit = std::make_unique<TQuorGridNumberBox>(GetSite() ? GetSite()->GetParent() : nullptr);
    FNumericEdit->setFrame(false);
    // A text that is no number in range reports nothing usable; Validate refuses it with a message.
    FNumericEdit->OnTyping = [this] {
        // Every keystroke reports: the parsed value while the text is Valid, otherwise an empty
        // Variant, which Validate later refuses.
        const bool valid = FNumericEdit->GetTextState() == TQuorGridNumberBox::TTextState::Valid;
        EditingValueChanged(valid ? FNumericEdit->GetValue() : Variant(), false);
    };
    RepositoryUpdated();
}

void TQuorGridNumericEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FNumericEdit.reset();
}

void TQuorGridNumericEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridNumericEditor::SetValueToControl(const Variant& value) {
    if (!FNumericEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    Variant number;
    // A clear value stays an empty Variant and is shown as an empty box.
    if (!value.IsClear()) {
        // A stored value of another kind (a text in a number column) shows as the number it reads as.
        const bool whole = Repository()->GetDecimals() <= 0;
        // Whole columns keep an ordinal's own type; everything else is converted to double. A "12"
        // stored as text in a two-decimal column shows 12.0, and a text that does not convert
        // shows empty.
        if (!value.TryConvertTo(whole && value.IsOrdinal() ? value.VarType() : TVarType::varDouble, number))
            number = Variant();
    }
    // The value is written when it differs, or when the box has no text, so an empty box always
    // gets its number.
    if (!(FNumericEdit->GetValue() == number) || FNumericEdit->text().isEmpty())
        FNumericEdit->SetValue(number);
    // With auto-select, the whole number is selected after each write.
    if (Repository()->GetAutoSelect())
        FNumericEdit->selectAll();
}

bool TQuorGridNumericEditor::Validate() {
    if (FNumericEdit && IsEditMode() && IsContextModified() &&
        FNumericEdit->GetTextState() != TQuorGridNumberBox::TTextState::Valid) {
        // Without a site no message is shown, but the text is still refused.
        if (GetSite())
            GetSite()->ShowHint(RangeMessage());
        return false;
    }
    return TQuorGridEditor::Validate();
}

// Example: range -5 to 5, no decimals, text "9" gives "'9' is not valid here: enter a whole number
// from -5 to 5."
QString TQuorGridNumericEditor::RangeMessage() const {
    const bool whole = Repository()->GetDecimals() <= 0;
    const auto limit = [whole](double value) {
        // A whole-number limit at or beyond this magnitude is shown as qint64's own maximum or
        // minimum instead of a rounded double.
        constexpr double Top = 9223372036854775808.0;
        if (whole && value >= Top)
            return QLocale().toString(std::numeric_limits<qint64>::max());
        if (whole && value <= -Top)
            return QLocale().toString(std::numeric_limits<qint64>::min());
        // Other limits use 17 significant digits, enough to show any double unambiguously.
        return whole ? QLocale().toString(Round(value)) : QLocale().toString(value, 'g', 17);
    };
    const QString kind = whole ? QStringLiteral("a whole number") : QStringLiteral("a number");
    return QStringLiteral("'%1' is not valid here: enter %2 from %3 to %4.")
        .arg(FNumericEdit->text(), kind, limit(FNumericEdit->GetMinimum()),
             limit(FNumericEdit->GetMaximum()));
}

void TQuorGridNumericEditor::RepositoryUpdated() {
    if (!FNumericEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    TQuorGridNumericEditorRepository* repository = Repository();
    FNumericEdit->SetDecimals(repository->GetDecimals());
    FNumericEdit->SetRange(repository->GetMinimum(), repository->GetMaximum());
    FNumericEdit->SetSingleStep(repository->GetSingleStep());
    FNumericEdit->SetWrapping(repository->GetWrapping());
    FNumericEdit->setEnabled(repository->GetEnabled());
    FNumericEdit->setAlignment(QtAlignment(repository->GetAlignment(), repository->GetVerticalAlignment()));
}

// --- Dates and times
// -----------------------------------------------------------------------------------------

QString QtFormatFromDelphi(const QString& format) {
    // Delphi: "m" is a month unless it follows an hour ("h:m"), "n" is always minutes; "z" milliseconds;
    // Qt: "M" months, "m" minutes.
    QString result;
    // afterHour records whether the last letter field was an hour. Non-letters such as ':' keep
    // it, so "h:m" still reads as minutes. Example: "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy hh:mm".
    bool afterHour = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == 'm' || c == 'M') {
            int run = 1;
            // The run takes both cases, so "mM" is one field, written in a single case.
            while (i + run < format.size() && format[i + run].toLower() == 'm')
                ++run;
            result += QString(run, afterHour ? QChar('m') : QChar('M'));
            i += run - 1;
            // After an m field, a later m is a month again unless another hour comes first.
            afterHour = false;
            continue;
        }
        if (c == 'n' || c == 'N') {
            result += 'm';
            continue;
        }
        if (c == 'h' || c == 'H')
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        // Upper-case Y and D become Qt's lower-case year and day letters; other characters pass as
        // they are.
        result += c == 'Y' ? QChar('y') : c == 'D' ? QChar('d') : c;
    }
    return result;
}

QString DelphiFormatFromQt(const QString& format) {
    // Qt's M (month) becomes m and Qt's m (minute) becomes n. Example: "dd.MM.yyyy HH:mm" gives
    // "dd.mm.yyyy HH:nn", which QtFormatFromDelphi turns back into the same Qt format, since n
    // needs no hour before it.
    QString result;
    for (const QChar c : format) {
        if (c == 'M')
            result += 'm';
        else if (c == 'm')
            result += 'n';
        else
            result += c;
    }
    return result;
}

namespace {

// A sample with two-digit fields everywhere, for the width of each field of a format.
const QDateTime MaskSample(QDate(2000, 12, 28), QTime(23, 59, 58, 999));

// The format with each field (a run of one letter) replaced by as many placeholders as the field is wide;
// literal text, quoted or not, stays.
QString EmptyMask(const QString& qtFormat, QChar placeholder) {
    QString result;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        // A quoted literal is copied without its quotes; an unclosed quote takes the rest of the
        // format. "dd 'of' MM" gives two placeholders, " of ", and two placeholders.
        if (c == '\'') {
            const qsizetype end = qtFormat.indexOf('\'', i + 1);
            result += qtFormat.mid(i + 1, (end < 0 ? qtFormat.size() : end) - i - 1);
            i = end < 0 ? qtFormat.size() : end + 1;
            continue;
        }
        // A run of one repeated character is one field: "yyyy" is four characters long.
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat[i + run] == c)
            ++run;
        const QString field = qtFormat.mid(i, run);
        // The field width is the length of the sample's text in the current locale: dd gives 2
        // from the sample's day and yyyy gives 4; a month-name field takes the length of the
        // sample month's name. Non-letters are copied through.
        result += c.isLetter() ? QString(QLocale().toString(MaskSample, field).size(), placeholder) : field;
        i += run;
    }
    return result;
}

} // namespace

// The repository keeps Delphi letters, and they are turned into Qt letters at each call.
QString TQuorGridDateTimeEditorRepository::ValueToText(const Variant& value) const {
    return FormattedText(value, QtFormatFromDelphi(GetFormat()), QLocale());
}

QString TQuorGridDateTimeEditorRepository::FormattedText(const Variant& value, const QString& format,
                                                         const QLocale& locale) {
    // Nothing stored yet shows the format's shape; a Null (a stored blank) shows nothing.
    if (value.IsEmpty())
        return EmptyMask(format, EmptyPlaceholder);
    // Only the fields are written (no zone letters in a Delphi format), so no local time is needed.
    QDateTime dateTime;
    try {
        dateTime = value.IsClear() ? QDateTime() : DateTimeFieldsToQt(value.ToDateTime());
    } catch (const EVariantTypeCastError&) {
        return QString();
    }
    // An invalid date and time shows nothing.
    if (!dateTime.isValid())
        return QString();
    // The given locale supplies month and day names.
    return locale.toString(dateTime, format);
}

// Writing a date by a format costs far more than finding it again: a column's dates repeat (birthdays,
// order days), so the texts of recent instants are kept in a table of slots chosen by the instant, a newer
// instant taking the slot of an older one.
class TQuorGridDateTimeEditorRepository::TTextFormatter : public TQuorGridValueTextFormatter {
public:
    // 1 << 15 is 32,768 slots.
    static constexpr std::size_t SlotCount = 1 << 15;

    // The format is turned into Qt letters once per formatter, so a later change of format is seen
    // only by a new formatter.
    explicit TTextFormatter(const TQuorGridDateTimeEditorRepository& repository)
        : FFormat(QtFormatFromDelphi(repository.GetFormat()))
        , FSlots(SlotCount) {}

    const QString& Text(const Variant& value) override {
        // Values that are not dates (Null, empty, text) are formatted at each call into FText and
        // never cached.
        if (!value.IsDateTime())
            return FText = FormattedText(value, FFormat, FLocale);
        // The instant is the value rounded to whole milliseconds, so values that round alike share
        // one text. The hash keeps the top 15 of 64 bits (a shift by 49), an index from 0 to
        // 32,767 that matches SlotCount.
        const auto instant = qint64(std::llround(value.ToDateTime() * MSecsPerDay));
        // Whole days differ in high bits; the multiplier spreads them over the slots.
        TSlot& slot = FSlots[(quint64(instant) * 0x9E3779B97F4A7C15ull) >> 49];
        // A slot holds one instant. A different instant landing there is formatted and replaces
        // it, so a hit never returns another instant's text.
        if (!slot.Used || slot.Instant != instant) {
            slot.Text = FormattedText(value, FFormat, FLocale);
            slot.Instant = instant;
            slot.Used = true;
        }
        // The reference stays valid until a later call reuses this slot.
        return slot.Text;
    }

private:
    struct TSlot {
        qint64 Instant = 0;
        bool Used = false;
        QString Text;
    };
    const QString FFormat;
    const QLocale FLocale;
    std::vector<TSlot> FSlots;
    QString FText;
};

std::unique_ptr<TQuorGridValueTextFormatter> TQuorGridDateTimeEditorRepository::CreateTextFormatter() const {
    return std::make_unique<TTextFormatter>(*this);
}

bool TQuorGridDateTimeEditorRepository::TextToValue(const QString& text, Variant& value) const {
    const QString trimmed = text.trimmed();
    // Blank or whitespace-only text stores Null.
    if (trimmed.isEmpty()) {
        value = Variant::Null();
        return true;
    }
    // The column's own format first, then ISO 8601 as programs write dates.
    QDateTime dateTime = QLocale().toDateTime(trimmed, QtFormatFromDelphi(GetFormat()));
    // ISO 8601 accepts the form with a 'T' between date and time.
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!dateTime.isValid())
        return false;
    value = Variant::FromDateTime(DateTimeFromQt(dateTime));
    return true;
}

void TQuorGridDateTimeEditorRepository::SetFormatKind(TDTFormatKind value) {
    if (FFormatKind == value)
        return;
    FFormatKind = value;
    Changed();
}

void TQuorGridDateTimeEditorRepository::SetFormat(const QString& value) {
    if (FFormat == value)
        return;
    FFormat = value;
    Changed();
}

void TQuorGridDateTimeEditorRepository::SetClearButtonVisible(bool value) {
    if (FClearButtonVisible == value)
        return;
    FClearButtonVisible = value;
    Changed();
}

TQuorGridDateEditorRepository::TQuorGridDateEditorRepository() {
    // Date columns default to today at midnight, read when the repository is built.
    const Variant today = Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate::currentDate(), QTime(0, 0))));
    FDefValueDisplay = today;
    FDefValueEdit = today;
    // Date columns use the short format kind unless it is set otherwise.
    SetFormatKind(TDTFormatKind::Short);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridDateEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridDateTimeEditor>(TQuorGridDateTimeEditor::TPart::Date);
}

QString TQuorGridDateEditorRepository::GetFormat() const {
    // An explicit format wins. Otherwise the locale's Qt format is turned into Delphi letters,
    // since each caller here turns GetFormat back with QtFormatFromDelphi.
    if (!StoredFormat().isEmpty())
        return StoredFormat();
    const QString qt = QLocale().dateFormat(GetFormatKind() == TDTFormatKind::Short ? QLocale::ShortFormat
                                                                                    : QLocale::LongFormat);
    return DelphiFormatFromQt(qt);
}

void TQuorGridDateEditorRepository::SetCalendarPicker(bool value) {
    if (FCalendarPicker == value)
        return;
    FCalendarPicker = value;
    Changed();
}

void TQuorGridDateEditorRepository::SetWeekNumbersVisible(bool value) {
    if (FWeekNumbers == value)
        return;
    FWeekNumbers = value;
    Changed();
}

TQuorGridDateAndTimeEditorRepository::TQuorGridDateAndTimeEditorRepository() {
    // Date-and-time columns default to the date and time at which the repository is built.
    const Variant now = Variant::FromDateTime(DateTimeFromQt(QDateTime::currentDateTime()));
    FDefValueDisplay = now;
    FDefValueEdit = now;
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridDateAndTimeEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridDateTimeEditor>(TQuorGridDateTimeEditor::TPart::DateAndTime);
}

QString TQuorGridDateAndTimeEditorRepository::GetFormat() const {
    if (!StoredFormat().isEmpty())
        return StoredFormat();
    // The date in the kind's length, and the time with seconds, so that no stored part goes unseen.
    const QLocale::FormatType kind =
        GetFormatKind() == TDTFormatKind::Short ? QLocale::ShortFormat : QLocale::LongFormat;
    QString time = QLocale().timeFormat(QLocale::LongFormat);
    // Example: a long time format "HH:mm:ss t" becomes "HH:mm:ss".
    time.remove(QStringLiteral(" t")); // the time zone is not part of a stored value
    return DelphiFormatFromQt(QLocale().dateFormat(kind) + ' ' + time.trimmed());
}

TQuorGridTimeEditorRepository::TQuorGridTimeEditorRepository() {
    // Time-only defaults put the current time on the fixed day this file uses for values without a
    // date part.
    const Variant now =
        Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(1899, 12, 30), QTime::currentTime())));
    FDefValueDisplay = now;
    FDefValueEdit = now;
    SetFormatKind(TDTFormatKind::Long);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridTimeEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridDateTimeEditor>(TQuorGridDateTimeEditor::TPart::Time);
}

QString TQuorGridTimeEditorRepository::GetFormat() const {
    if (!StoredFormat().isEmpty())
        return StoredFormat();
    const QString qt = QLocale().timeFormat(GetFormatKind() == TDTFormatKind::Short ? QLocale::ShortFormat
                                                                                    : QLocale::LongFormat);
    return DelphiFormatFromQt(qt);
}

TQuorGridDateTimeEditor::TQuorGridDateTimeEditor(TPart part)
    : FPart(part) {}

TQuorGridDateTimeEditor::~TQuorGridDateTimeEditor() {
    QUOR_ASSERT(!IsEditMode());
}

TQuorGridDateTimeEditorRepository* TQuorGridDateTimeEditor::Repository() const {
    return static_cast<TQuorGridDateTimeEditorRepository*>(GetRepository());
}

QDateTimeEdit* TQuorGridDateTimeEditor::GetDateTimeEdit() const {
    return FDateTimeEdit.get();
}

QWidget* TQuorGridDateTimeEditor::GetCellWidget() const {
    return FDateTimeEdit.get();
}

void TQuorGridDateTimeEditor::CreateEditModeContext() {
    QUOR_ASSERT(IsEditMode());
    QWidget* parent = GetSite() ? GetSite()->GetParent() : nullptr;
    // One widget class per part, chosen by the kind given at construction: QDateEdit, QTimeEdit or
    // QDateTimeEdit.
    switch (FPart) {
    case TPart::Date:
        FDateTimeEdit = std::make_unique<QDateEdit>(parent);
        break;
    case TPart::Time:
        FDateTimeEdit = std::make_unique<QTimeEdit>(parent);
        break;
    case TPart::DateAndTime:
        FDateTimeEdit = std::make_unique<QDateTimeEdit>(parent);
        break;
    }
    FDateTimeEdit->setFrame(false);
    // Every change of the shown date and time, typed or set, goes through Changed, which merges it
    // with the other part.
    QObject::connect(FDateTimeEdit.get(), &QDateTimeEdit::dateTimeChanged,
                     [this](const QDateTime& shown) { Changed(shown); });
    // The clear button empties the text; an empty box stands for a blank value.
    if (QLineEdit* line = FDateTimeEdit->findChild<QLineEdit*>())
        QObject::connect(line, &QLineEdit::textChanged, [this](const QString& text) {
            // Only an emptied text is reported here; other changes arrive through dateTimeChanged.
            if (text.isEmpty())
                EditingValueChanged(Variant::Null(), false);
        });
    RepositoryUpdated();
}

void TQuorGridDateTimeEditor::Changed(const QDateTime& shown) {
    // Each kind edits its own part and keeps the other part of the value it was given: a date edited in a
    // date-and-time value keeps its time of day, a time keeps its date.
    QDateTime value = FShownValue.isValid() ? FShownValue : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    // Without a given value, the fixed day at midnight is the base. A time edited to 14:30 on such
    // a value keeps that day.
    if (FPart == TPart::Date)
        value.setDate(shown.date());
    else if (FPart == TPart::Time)
        value.setTime(shown.time());
    else
        value = shown;
    // The merged value is reported, not the widget's own value.
    EditingValueChanged(Variant::FromDateTime(DateTimeFromQt(value)), false);
}

void TQuorGridDateTimeEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FDateTimeEdit.reset();
}

void TQuorGridDateTimeEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridDateTimeEditor::SetValueToControl(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    // FShownValue is kept even without a widget, so Changed always merges into the latest value
    // given.
    FShownValue = ToQDateTime(value);
    if (!FDateTimeEdit)
        return;
    // A blank value shows today at midnight for date kinds, and midnight on the fixed day for
    // time. FShownValue stays invalid, so an edit then starts from the fixed day.
    const QDateTime shown =
        FShownValue.isValid()
            ? FShownValue
            : QDateTime(FPart == TPart::Time ? QDate(1899, 12, 30) : QDate::currentDate(), QTime(0, 0));
    FDateTimeEdit->setDateTime(shown);
}

void TQuorGridDateTimeEditor::RepositoryUpdated() {
    if (!FDateTimeEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    TQuorGridDateTimeEditorRepository* repository = Repository();
    const QString format = QtFormatFromDelphi(repository->GetFormat());
    // Set only when it differs.
    if (FDateTimeEdit->displayFormat() != format)
        FDateTimeEdit->setDisplayFormat(format);
    // The clear button sits on the spin box's inner line edit and follows the repository.
    if (QLineEdit* line = FDateTimeEdit->findChild<QLineEdit*>())
        line->setClearButtonEnabled(repository->GetClearButtonVisible());
    // Calendar settings apply only to date repositories: ISO week numbers in the calendar's side
    // header, or no header.
    if (const auto* date = dynamic_cast<const TQuorGridDateEditorRepository*>(repository)) {
        FDateTimeEdit->setCalendarPopup(date->GetCalendarPicker());
        if (date->GetCalendarPicker() && FDateTimeEdit->calendarWidget())
            FDateTimeEdit->calendarWidget()->setVerticalHeaderFormat(date->GetWeekNumbersVisible()
                                                                         ? QCalendarWidget::ISOWeekNumbers
                                                                         : QCalendarWidget::NoVerticalHeader);
    }
    FDateTimeEdit->setEnabled(repository->GetEnabled());
    // Dates are always vertically centred; the repository's vertical alignment is not used here.
    FDateTimeEdit->setAlignment(
        QtAlignment(repository->GetAlignment(), TVerticalAlignment::taVerticalCenter));
}

// --- Check box
// -----------------------------------------------------------------------------------------------

TQuorGridCheckBoxEditorRepository::TQuorGridCheckBoxEditorRepository() {
    FDefValueDisplay = Variant(false);
    FDefValueEdit = Variant(false);
    SetEditorActivationPolicy(eaEatingKeyEvents | eaEatingMouseEvents | eaActivateByAnyEvents);
    SetAlignment(TAlignment::taCenter);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridCheckBoxEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridCheckBoxEditor>();
}

QString TQuorGridCheckBoxEditorRepository::ValueToText(const Variant& value) const {
    // A blank value shows no text.
    if (value.IsClear())
        return QString();
    try {
        // Values that convert show as True or False; others show as stored.
        return value.ToBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    } catch (const EVariantTypeCastError&) {
        return value.DisplayText();
    }
}

bool TQuorGridCheckBoxEditorRepository::TextToValue(const QString& text, Variant& value) const {
    const QString word = text.trimmed();
    if (word.isEmpty()) {
        value = Variant::Null();
        return true;
    }
    // The words are matched without regard to case. "true", "TRUE" and "1" give true; "false" and
    // "0" give false; anything else, such as "yes", is refused.
    const bool checked = word.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || word == u'1';
    if (!checked && word.compare(QStringLiteral("False"), Qt::CaseInsensitive) != 0 && word != u'0')
        return false;
    value = Variant(checked);
    return true;
}

void TQuorGridCheckBoxEditorRepository::SetNativeStyle(bool value) {
    FNativeStyle = value;
    Changed();
}

void TQuorGridCheckBoxEditorRepository::SetTristate(bool value) {
    FTristate = value;
    Changed();
}

// --- Check edit
// ----------------------------------------------------------------------------------------------

TQuorGridCheckEdit::TQuorGridCheckEdit(QWidget* parent)
    : QCheckBox(parent) {}

void TQuorGridCheckEdit::SetNativeStyle(bool value) {
    // Repaints only when the style actually changes.
    if (FNativeStyle == value)
        return;
    FNativeStyle = value;
    update();
}

void TQuorGridCheckEdit::paintEvent(QPaintEvent* event) {
    if (FNativeStyle) {
        QCheckBox::paintEvent(event);
        return;
    }
    // Without the platform's look: a flat square in the text colour, a check mark or a bar inside.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The side is capped by FlatBoxSide and by the widget's own size, so a small cell gets a
    // smaller box.
    const int side = std::min({width(), height(), FlatBoxSide});
    // Half-pixel offsets put the 1-pixel lines on pixel centres, which keeps the antialiased frame
    // sharp. The box sits at the left edge, vertically centred.
    const QRectF box(0.5, (height() - side) / 2.0 + 0.5, side - 1, side - 1);
    // The disabled palette group greys the box while the widget is disabled.
    const QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    painter.setPen(QPen(ink, 1));
    painter.drawRect(box);
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // 3 pixels inside the frame. The check runs from the left middle down to 40% of the width at
    // the bottom, then up to the top right; the middle state is a horizontal bar.
    const QRectF inner = box.adjusted(3, 3, -3, -3);
    if (checkState() == Qt::Checked)
        painter.drawPolyline(QPolygonF({QPointF(inner.left(), inner.center().y()),
                                        QPointF(inner.left() + inner.width() * 0.4, inner.bottom()),
                                        QPointF(inner.right(), inner.top())}));
    else if (checkState() == Qt::PartiallyChecked)
        painter.drawLine(QPointF(inner.left(), inner.center().y()),
                         QPointF(inner.right(), inner.center().y()));
}

TQuorGridCheckBoxEditor::~TQuorGridCheckBoxEditor() = default;

QWidget* TQuorGridCheckBoxEditor::GetCellWidget() const {
    // Built on first request in any mode, since a check box shows in browse cells too; the
    // const_cast is there because GetCellWidget is const.
    if (!FCheckEdit) {
        FCheckEdit = std::make_unique<TQuorGridCheckEdit>(GetSite() ? GetSite()->GetParent() : nullptr);
        // A translucent background lets the cell's own painting show through.
        FCheckEdit->setAttribute(Qt::WA_TranslucentBackground);
        auto* self = const_cast<TQuorGridCheckBoxEditor*>(this);
        QObject::connect(FCheckEdit.get(), &QCheckBox::stateChanged, [self](int) { self->Changed(); });
        self->RepositoryUpdated();
        // Settings first, then the current value, so the new box shows the cell at once.
        self->SetValueToControl(GetContextValue());
    }
    return FCheckEdit.get();
}

void TQuorGridCheckBoxEditor::Changed() {
    // Changes made while the context is updating are not the user's edits.
    if (IsContextUpdating())
        return;
    if (IsEditMode()) {
        // A tristate box's middle state is a blank value.
        EditingValueChanged(FCheckEdit->checkState() == Qt::PartiallyChecked
                                ? Variant::Null()
                                : Variant(FCheckEdit->isChecked()),
                            false);
        return;
    }
    // A click in browse mode is undone: the view starts the editor first, and only then does a click count.
    SetValueToControl(GetContextValue());
}

void TQuorGridCheckBoxEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    // Written in any mode, unlike the other editors, because the box already exists in browse
    // mode.
    SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridCheckBoxEditor::SetValueToControl(const Variant& value) {
    if (!FCheckEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    Qt::CheckState state = Qt::Unchecked;
    // A blank value shows the middle state on a tristate box and unchecked otherwise; a value that
    // does not convert shows unchecked.
    if (value.IsClear()) {
        // A blank value is neither True nor False: a tristate box shows its middle state.
        if (FCheckEdit->isTristate())
            state = Qt::PartiallyChecked;
    } else {
        try {
            state = value.ToBoolean() ? Qt::Checked : Qt::Unchecked;
        } catch (const EVariantTypeCastError&) {
            state = Qt::Unchecked;
        }
    }
    FCheckEdit->setCheckState(state);
}

void TQuorGridCheckBoxEditor::RepositoryUpdated() {
    if (!FCheckEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    const auto* repository = static_cast<const TQuorGridCheckBoxEditorRepository*>(GetRepository());
    FCheckEdit->setEnabled(repository->GetEnabled());
    FCheckEdit->SetNativeStyle(repository->GetNativeStyle());
    FCheckEdit->setTristate(repository->IsTristate());
    // The cell paints the background (selection, alternation); the box draws only its indicator, in the
    // colours the host's palette gives it otherwise.
    QPalette palette = FCheckEdit->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    FCheckEdit->setPalette(palette);
}

// --- Memo
// ----------------------------------------------------------------------------------------------------

TQuorGridMemoEditorRepository::TQuorGridMemoEditorRepository() {
    FDefValueDisplay = Variant(QString());
    FDefValueEdit = Variant(QString());
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridMemoEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridMemoEditor>();
}

void TQuorGridMemoEditorRepository::SetWordWrapMode(bool value) {
    FWordWrapMode = value;
    Changed();
}

void TQuorGridMemoEditorRepository::SetTabChangesFocus(bool value) {
    FTabChangesFocus = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetDocumentTitle(const QString& value) {
    FDocumentTitle = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetUndoRedoEnabled(bool value) {
    FIsUndoRedoEnabled = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetLineWrapMode(bool value) {
    FLineWrapMode = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetLineWrapColumnOrWidth(float value) {
    FLineWrapColumnOrWidth = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetOverwriteMode(bool value) {
    FOverwriteMode = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetTabStopWidth(float value) {
    FTabStopWidth = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetCursorWidth(float value) {
    FCursorWidth = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetAcceptRichText(bool value) {
    FAcceptRichText = value;
    Changed();
}
void TQuorGridMemoEditorRepository::SetHTML(bool value) {
    FIsHTML = value;
    Changed();
}

// The height in grid pixels, or -1 (no hint) for empty text or without a view and grid. Width
// minus 6 matches PaintEvent's 3-pixel side insets, and the 100000 height leaves the text
// unbounded in practice.
int TQuorGridMemoEditorRepository::HeightHint(int width, const Variant& value) const {
    const QString text = value.DisplayText();
    if (text.isEmpty() || !GetView() || !GetView()->GetGrid())
        return -1;
    // Measured in the grid's pixels, as the width is given.
    const TQuorGridMetrics& metrics = GetView()->GetGrid()->GetMetrics();
    return metrics
        .BoundedText(TRect(0, 0, std::max(1, width - 6), 100000), GetView()->GetOptions().GetCellFont(),
                     FWordWrapMode, text)
        .cy;
}

TQuorGridMemoEditor::~TQuorGridMemoEditor() {
    QUOR_ASSERT(!IsEditMode());
}

QWidget* TQuorGridMemoEditor::GetCellWidget() const {
    return FInplaceWidget.get();
}

void TQuorGridMemoEditor::CreateEditModeContext() {
    // No widget may be left over from an earlier edit.
    QUOR_ASSERT(IsEditMode() && !FInplaceWidget);
    FInplaceWidget = std::make_unique<QPlainTextEdit>(GetSite() ? GetSite()->GetParent() : nullptr);
    FInplaceWidget->setFrameShape(QFrame::NoFrame);
    // textChanged also fires for setPlainText in SetValueToControl, which runs under the update
    // guard.
    QObject::connect(FInplaceWidget.get(), &QPlainTextEdit::textChanged,
                     [this] { EditingValueChanged(Variant(FInplaceWidget->toPlainText()), false); });
    RepositoryUpdated();
}

void TQuorGridMemoEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FInplaceWidget.reset();
}

void TQuorGridMemoEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridMemoEditor::SetValueToControl(const Variant& value) {
    if (!FInplaceWidget)
        return;
    TQuorGridEditorContextUpdate update(*this);
    // The text is written even when it is equal, unlike in the single-line editor.
    FInplaceWidget->setPlainText(value.DisplayText());
    // A new text is a new document, which forgets its title.
    FInplaceWidget->setDocumentTitle(
        static_cast<TQuorGridMemoEditorRepository*>(GetRepository())->GetDocumentTitle());
}

void TQuorGridMemoEditor::RepositoryUpdated() {
    if (!FInplaceWidget)
        return;
    TQuorGridEditorContextUpdate update(*this);
    const auto* repository = static_cast<TQuorGridMemoEditorRepository*>(GetRepository());
    // Word wrap breaks lines at the editor's width; line wrap mode lets a break fall inside a word too.
    FInplaceWidget->setLineWrapMode(repository->GetWordWrapMode() ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
    FInplaceWidget->setWordWrapMode(repository->GetLineWrapMode()
                                        ? QTextOption::WrapAnywhere
                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    FInplaceWidget->setTabChangesFocus(repository->GetTabChangesFocus());
    FInplaceWidget->setDocumentTitle(repository->GetDocumentTitle());
    FInplaceWidget->setUndoRedoEnabled(repository->IsUndoRedoEnabled());
    FInplaceWidget->setOverwriteMode(repository->GetOverwriteMode());
    // A negative tab width keeps the widget's own tab stops.
    if (repository->GetTabStopWidth() >= 0)
        FInplaceWidget->setTabStopDistance(repository->GetTabStopWidth());
    // Rounded and at least 1, so the cursor stays visible.
    FInplaceWidget->setCursorWidth(std::max(1, int(Round(repository->GetCursorWidth()))));
    FInplaceWidget->setEnabled(repository->GetEnabled());
}

void TQuorGridMemoEditor::PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) {
    // A copy of the given palette, or a default one, with its current group set from the active
    // state.
    TQuorPalette palette = option.Palette ? *option.Palette : TQuorPalette();
    palette.Current = option.State.testFlag(TQuorStyleStateFlag::State_Active) ? TQuorPalette::Active
                                                                               : TQuorPalette::Inactive;
    const bool selected = option.State.testFlag(TQuorStyleStateFlag::State_Selected);
    painter.SetTextColor(palette.GetColor(selected ? TQuorPalette::HighlightedText : TQuorPalette::Text));
    painter.SetFont(option.Font);
    // 3 pixels in from the left and right and 2 from the top and bottom; HeightHint subtracts the
    // same 6 across.
    TRect rect = option.Rect;
    rect.Left += 3;
    rect.Right -= 3;
    rect.Top += 2;
    rect.Bottom -= 2;
    const auto* repository = static_cast<TQuorGridMemoEditorRepository*>(GetRepository());
    // Drawn with the repository's alignments and word-wrap setting.
    draw_text(painter, GetContextValue().DisplayText(), rect, repository->GetAlignment(),
              repository->GetVerticalAlignment(), false, repository->GetWordWrapMode());
}

// --- Lookup combo box
// ----------------------------------------------------------------------------------------

TQuorGridLookupComboBoxEditorRepository::TQuorGridLookupComboBoxEditorRepository() {
    FDefValueDisplay = Variant(QString());
    // The display default is empty text, while the edit default is the key 0.
    FDefValueEdit = Variant(0);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridLookupComboBoxEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridLookupComboBoxEditor>();
}

TQuorGridLookupComboBoxEditor::~TQuorGridLookupComboBoxEditor() {
    QUOR_ASSERT(!IsEditMode());
}

QWidget* TQuorGridLookupComboBoxEditor::GetCellWidget() const {
    return FComboBox.get();
}

void TQuorGridLookupComboBoxEditor::CreateEditModeContext() {
    QUOR_ASSERT(IsEditMode());
    FComboBox = std::make_unique<QComboBox>(GetSite() ? GetSite()->GetParent() : nullptr);
    FComboBox->setFrame(false);
    // currentIndexChanged also fires during clear and addItem in SetValueToControl; Changed
    // returns early while the context is updating.
    QObject::connect(FComboBox.get(), &QComboBox::currentIndexChanged, [this](int index) { Changed(index); });
    RepositoryUpdated();
}

void TQuorGridLookupComboBoxEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FComboBox.reset();
}

void TQuorGridLookupComboBoxEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridLookupComboBoxEditor::SetValueToControl(const Variant& value) {
    TQuorGridModelDataBinding* binding = GetSite() ? GetSite()->GetDataBinding() : nullptr;
    // Only ordinal values in a foreign-key relation fill the list; otherwise the box is left as it
    // was.
    if (!FComboBox || !binding || !value.IsOrdinal() ||
        binding->GetRelationMode() != TQuorGridRelationMode::ForeignKeyRelation)
        return;
    TQuorModelAbstract* relation = binding->GetRelationModel();
    if (!relation)
        return;
    TQuorGridEditorContextUpdate update(*this);
    // The list is rebuilt from the relation's rows under the binding's parent index each time a
    // value is written.
    FComboBox->clear();
    const TModelIndex parent = binding->GetRelationParentIndex();
    const int column = binding->GetForeignColumnMapping(TModelItemDataRole::DisplayRole);
    const int rows = relation->GetRowCount(parent);
    for (int row = 0; row < rows; ++row) {
        Variant text;
        // Each item keeps its relation row: rows whose text cannot be read add no item, and the
        // positions of the others must not drift from their rows.
        if (relation->GetData(relation->CreateIndex(row, column, parent), text,
                              TModelItemDataRole::DisplayRole))
            FComboBox->addItem(text.DisplayText(), row);
    }
    const TModelIndex found = binding->FindRelationModelIndex(value);
    // The item whose stored row matches the found row is selected; no match selects nothing (-1).
    FComboBox->setCurrentIndex(found.IsValid() ? FComboBox->findData(found.Row) : -1);
}

void TQuorGridLookupComboBoxEditor::Changed(int index) {
    if (IsContextUpdating())
        return;
    TQuorGridModelDataBinding* binding = GetSite() ? GetSite()->GetDataBinding() : nullptr;
    TQuorModelAbstract* relation = binding ? binding->GetRelationModel() : nullptr;
    // Outside edit mode, without a relation, or with nothing selected, the raw index is reported,
    // -1 when nothing is selected.
    Variant value(index);
    if (IsEditMode() && relation && binding->GetRelationMode() == TQuorGridRelationMode::ForeignKeyRelation &&
        index >= 0) {
        // Item data is the relation row, which can differ from the item index when rows were
        // skipped. The key is read from that row's foreign-key column with the binding's role.
        const int row = FComboBox->itemData(index).toInt();
        relation->GetData(
            relation->CreateIndex(row, binding->GetForeignKeyColumn(), binding->GetRelationParentIndex()),
            value, binding->GetforeignKeyRole());
    }
    EditingValueChanged(value, true);
}

void TQuorGridLookupComboBoxEditor::RepositoryUpdated() {
    if (!FComboBox)
        return;
    TQuorGridEditorContextUpdate update(*this);
    // Only the enabled setting applies to the lookup box.
    FComboBox->setEnabled(GetRepository()->GetEnabled());
}

} // namespace Quor
