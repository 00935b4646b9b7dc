#include "DataGrid/Editors/QuorGridEditorKinds.h"

#include "Base/QuorText.h"
#include "Base/QuorPainter.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "Platform/QuorAssert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QTimeEdit>

#include <cmath>

QUOR_UNIT("Source/DataGrid/QuorGridEditors");

namespace Quor {

namespace {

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
    if (value.IsClear())
        return QDateTime();
    try {
        return DateTimeToQt(value.ToDateTime());
    } catch (const EVariantTypeCastError&) {
        return QDateTime();
    }
}

} // namespace

// --- Text ----------------------------------------------------------------------------------------------------

TQuorGridStringEditorRepository::TQuorGridStringEditorRepository() {
    FDefValueDisplay = Variant(QString());
    FDefValueEdit = Variant(QString());
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridStringEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridStringEditor>();
}

void TQuorGridStringEditorRepository::SetPasswordEchoMode(bool value) {
    FPasswordEchoMode = value;
    Changed();
}

void TQuorGridStringEditorRepository::SetMaxLength(int value) {
    FMaxLength = value;
    Changed();
}

TQuorGridStringEditor::~TQuorGridStringEditor() {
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
    FTextEdit = std::make_unique<QLineEdit>(GetSite() ? GetSite()->GetParent() : nullptr);
    FTextEdit->setFrame(false);
    QObject::connect(FTextEdit.get(), &QLineEdit::textEdited,
                     [this](const QString& text) { EditingValueChanged(Variant(text), false); });
    RepositoryUpdated();
}

void TQuorGridStringEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FTextEdit.reset();
}

void TQuorGridStringEditor::UpdateContext(const Variant& value) {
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
    if (FTextEdit->text() == text)
        return;
    FTextEdit->setText(text);
    if (Repository()->GetAutoSelect())
        FTextEdit->selectAll();
}

void TQuorGridStringEditor::RepositoryUpdated() {
    if (!FTextEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    TQuorGridStringEditorRepository* repository = Repository();
    FTextEdit->setEchoMode(repository->GetPasswordEchoMode() ? QLineEdit::Password : QLineEdit::Normal);
    FTextEdit->setMaxLength(repository->GetMaxLength() > 0 ? repository->GetMaxLength() : 32767);
    FTextEdit->setEnabled(repository->GetEnabled());
    FTextEdit->setAlignment(QtAlignment(repository->GetAlignment(), repository->GetVerticalAlignment()));
}


// --- Numbers -------------------------------------------------------------------------------------------------

TQuorGridNumericEditorRepository::TQuorGridNumericEditorRepository() {
    FDefValueDisplay = Variant(0);
    FDefValueEdit = Variant(0);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridNumericEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridNumericEditor>();
}

QString TQuorGridNumericEditorRepository::ValueToText(const Variant& value) const {
    // A blank value (a generated id before it exists) shows nothing rather than failing.
    if (value.IsClear())
        return QString();
    QString text;
    try {
        if (FCurrency) {
            text = QLocale().toCurrencyString(value.ToCurrency().ToDouble(), QString(), std::max(0, FDecimals));
        } else {
            const double a = value.ToDouble();
            double whole = 0;
            const bool fraction = std::modf(a, &whole) != 0;
            if (fraction && FDecimals != 0)
                text = QLocale().toString(a, 'f', std::clamp(FDecimals, 0, FPrecision));
            else
                text = QLocale().toString(qint64(Round(a)));
        }
    } catch (const EVariantTypeCastError&) {
        text = value.DisplayText();
    }
    return FPrefix + text + FSuffix;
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
    FDefValueDisplay = value <= 0 ? Variant(0) : Variant(0.0);
    FDefValueEdit = FDefValueDisplay;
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
    FNumericEdit = std::make_unique<QDoubleSpinBox>(GetSite() ? GetSite()->GetParent() : nullptr);
    FNumericEdit->setFrame(false);
    FNumericEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    FNumericEdit->setKeyboardTracking(true);
    QObject::connect(FNumericEdit.get(), &QDoubleSpinBox::valueChanged, [this](double value) {
        const int decimals = Repository()->GetDecimals();
        EditingValueChanged(decimals <= 0 ? Variant(qint64(Round(value))) : Variant(value), false);
    });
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
    double number = 0;
    if (!value.IsClear()) {
        try {
            number = value.ToDouble();
        } catch (const EVariantTypeCastError&) {
            number = 0;
        }
    }
    if (FNumericEdit->value() != number)
        FNumericEdit->setValue(number);
    if (Repository()->GetAutoSelect())
        FNumericEdit->selectAll();
}

void TQuorGridNumericEditor::RepositoryUpdated() {
    if (!FNumericEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    TQuorGridNumericEditorRepository* repository = Repository();
    FNumericEdit->setDecimals(std::max(0, repository->GetDecimals()));
    FNumericEdit->setRange(repository->GetMinimum(), repository->GetMaximum());
    FNumericEdit->setSingleStep(repository->GetSingleStep());
    FNumericEdit->setPrefix(repository->GetPrefix());
    FNumericEdit->setSuffix(repository->GetSuffix());
    FNumericEdit->setEnabled(repository->GetEnabled());
    FNumericEdit->setAlignment(QtAlignment(repository->GetAlignment(), repository->GetVerticalAlignment()));
}

// --- Dates and times -----------------------------------------------------------------------------------------

QString QtFormatFromDelphi(const QString& format) {
    // Delphi: "m" is a month unless it follows an hour ("h:m"), "n" is always minutes; "z" milliseconds;
    // Qt: "M" months, "m" minutes.
    QString result;
    bool afterHour = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == 'm' || c == 'M') {
            int run = 1;
            while (i + run < format.size() && format[i + run].toLower() == 'm')
                ++run;
            result += QString(run, afterHour ? QChar('m') : QChar('M'));
            i += run - 1;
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
        result += c == 'Y' ? QChar('y') : c == 'D' ? QChar('d') : c;
    }
    return result;
}

QString DelphiFormatFromQt(const QString& format) {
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

QString TQuorGridDateTimeEditorRepository::ValueToText(const Variant& value) const {
    const QString format = QtFormatFromDelphi(GetFormat());
    const QDateTime dateTime = ToQDateTime(value);
    if (!dateTime.isValid())
        return QString();
    return QLocale().toString(dateTime, format);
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
    const Variant today = Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate::currentDate(), QTime(0, 0))));
    FDefValueDisplay = today;
    FDefValueEdit = today;
    SetFormatKind(TDTFormatKind::Short);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridDateEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridDateTimeEditor>(false);
}

QString TQuorGridDateEditorRepository::GetFormat() const {
    if (!StoredFormat().isEmpty())
        return StoredFormat();
    const QString qt =
        QLocale().dateFormat(GetFormatKind() == TDTFormatKind::Short ? QLocale::ShortFormat : QLocale::LongFormat);
    return DelphiFormatFromQt(qt);
}

TQuorGridTimeEditorRepository::TQuorGridTimeEditorRepository() {
    const Variant now = Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(1899, 12, 30), QTime::currentTime())));
    FDefValueDisplay = now;
    FDefValueEdit = now;
    SetFormatKind(TDTFormatKind::Long);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridTimeEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridDateTimeEditor>(true);
}

QString TQuorGridTimeEditorRepository::GetFormat() const {
    if (!StoredFormat().isEmpty())
        return StoredFormat();
    const QString qt =
        QLocale().timeFormat(GetFormatKind() == TDTFormatKind::Short ? QLocale::ShortFormat : QLocale::LongFormat);
    return DelphiFormatFromQt(qt);
}

TQuorGridDateTimeEditor::TQuorGridDateTimeEditor(bool timeOnly)
    : FTimeOnly(timeOnly) {}

TQuorGridDateTimeEditor::~TQuorGridDateTimeEditor() {
    QUOR_ASSERT(!IsEditMode());
}

TQuorGridDateTimeEditorRepository* TQuorGridDateTimeEditor::Repository() const {
    return static_cast<TQuorGridDateTimeEditorRepository*>(GetRepository());
}

QWidget* TQuorGridDateTimeEditor::GetDateTimeEdit() const {
    return FTimeOnly ? static_cast<QWidget*>(FTimeEdit.get()) : static_cast<QWidget*>(FDateEdit.get());
}

QWidget* TQuorGridDateTimeEditor::GetCellWidget() const {
    return GetDateTimeEdit();
}

void TQuorGridDateTimeEditor::CreateEditModeContext() {
    QUOR_ASSERT(IsEditMode());
    QWidget* parent = GetSite() ? GetSite()->GetParent() : nullptr;
    if (FTimeOnly) {
        FTimeEdit = std::make_unique<QTimeEdit>(parent);
        FTimeEdit->setFrame(false);
        QObject::connect(FTimeEdit.get(), &QTimeEdit::timeChanged, [this](QTime time) {
            EditingValueChanged(Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(1899, 12, 30), time))),
                                false);
        });
    } else {
        FDateEdit = std::make_unique<QDateEdit>(parent);
        FDateEdit->setFrame(false);
        FDateEdit->setCalendarPopup(true);
        QObject::connect(FDateEdit.get(), &QDateEdit::dateChanged, [this](QDate date) {
            EditingValueChanged(Variant::FromDateTime(DateTimeFromQt(QDateTime(date, QTime(0, 0)))), false);
        });
    }
    RepositoryUpdated();
}

void TQuorGridDateTimeEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FDateEdit.reset();
    FTimeEdit.reset();
}

void TQuorGridDateTimeEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridDateTimeEditor::SetValueToControl(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    const QDateTime dateTime = ToQDateTime(value);
    if (FTimeEdit)
        FTimeEdit->setTime(dateTime.isValid() ? dateTime.time() : QTime(0, 0));
    if (FDateEdit)
        FDateEdit->setDate(dateTime.isValid() ? dateTime.date() : QDate::currentDate());
}

void TQuorGridDateTimeEditor::RepositoryUpdated() {
    QAbstractSpinBox* edit = FTimeOnly ? static_cast<QAbstractSpinBox*>(FTimeEdit.get())
                                       : static_cast<QAbstractSpinBox*>(FDateEdit.get());
    if (!edit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    TQuorGridDateTimeEditorRepository* repository = Repository();
    auto* dateTimeEdit = static_cast<QDateTimeEdit*>(edit);
    const QString format = QtFormatFromDelphi(repository->GetFormat());
    if (dateTimeEdit->displayFormat() != format)
        dateTimeEdit->setDisplayFormat(format);
    edit->setEnabled(repository->GetEnabled());
    edit->setAlignment(QtAlignment(repository->GetAlignment(), TVerticalAlignment::taVerticalCenter));
}

// --- Check box -----------------------------------------------------------------------------------------------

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
    if (value.IsClear())
        return QString();
    try {
        return value.ToBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    } catch (const EVariantTypeCastError&) {
        return value.DisplayText();
    }
}

void TQuorGridCheckBoxEditorRepository::SetNativeStyle(bool value) {
    FNativeStyle = value;
    Changed();
}

TQuorGridCheckBoxEditor::~TQuorGridCheckBoxEditor() = default;

QWidget* TQuorGridCheckBoxEditor::GetCellWidget() const {
    if (!FCheckEdit) {
        FCheckEdit = std::make_unique<QCheckBox>(GetSite() ? GetSite()->GetParent() : nullptr);
        FCheckEdit->setAttribute(Qt::WA_TranslucentBackground);
        auto* self = const_cast<TQuorGridCheckBoxEditor*>(this);
        QObject::connect(FCheckEdit.get(), &QCheckBox::toggled, [self](bool) { self->Changed(); });
        self->RepositoryUpdated();
        self->SetValueToControl(GetContextValue());
    }
    return FCheckEdit.get();
}

void TQuorGridCheckBoxEditor::Changed() {
    if (IsContextUpdating())
        return;
    if (IsEditMode()) {
        EditingValueChanged(Variant(FCheckEdit->isChecked()), false);
        return;
    }
    // A click in browse mode is undone: the view starts the editor first, and only then does a click count.
    SetValueToControl(GetContextValue());
}

void TQuorGridCheckBoxEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridCheckBoxEditor::SetValueToControl(const Variant& value) {
    if (!FCheckEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    bool checked = false;
    if (!value.IsClear()) {
        try {
            checked = value.ToBoolean();
        } catch (const EVariantTypeCastError&) {
            checked = false;
        }
    }
    FCheckEdit->setChecked(checked);
}

void TQuorGridCheckBoxEditor::RepositoryUpdated() {
    if (!FCheckEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    FCheckEdit->setEnabled(GetRepository()->GetEnabled());
    // The cell paints the background (selection, alternation); the box draws only its indicator, in the
    // colours the host's palette gives it otherwise.
    QPalette palette = FCheckEdit->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    FCheckEdit->setPalette(palette);
}

// --- Memo ----------------------------------------------------------------------------------------------------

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

int TQuorGridMemoEditorRepository::HeightHint(int width, const Variant& value) const {
    const QString text = value.DisplayText();
    if (text.isEmpty() || !GetView() || !GetView()->GetGrid())
        return -1;
    // Measured in the grid's pixels, as the width is given.
    const TQuorGridMetrics& metrics = GetView()->GetGrid()->GetMetrics();
    return metrics.BoundedText(TRect(0, 0, std::max(1, width - 6), 100000), GetView()->GetOptions().GetCellFont(),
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
    QUOR_ASSERT(IsEditMode() && !FInplaceWidget);
    FInplaceWidget = std::make_unique<QPlainTextEdit>(GetSite() ? GetSite()->GetParent() : nullptr);
    FInplaceWidget->setFrameShape(QFrame::NoFrame);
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
    FInplaceWidget->setPlainText(value.DisplayText());
}

void TQuorGridMemoEditor::RepositoryUpdated() {
    if (!FInplaceWidget)
        return;
    TQuorGridEditorContextUpdate update(*this);
    const auto* repository = static_cast<TQuorGridMemoEditorRepository*>(GetRepository());
    FInplaceWidget->setLineWrapMode(repository->GetWordWrapMode() ? QPlainTextEdit::WidgetWidth
                                                                   : QPlainTextEdit::NoWrap);
    FInplaceWidget->setEnabled(repository->GetEnabled());
}

void TQuorGridMemoEditor::PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) {
    TQuorPalette palette = option.Palette ? *option.Palette : TQuorPalette();
    palette.Current =
        option.State.testFlag(TQuorStyleStateFlag::State_Active) ? TQuorPalette::Active : TQuorPalette::Inactive;
    const bool selected = option.State.testFlag(TQuorStyleStateFlag::State_Selected);
    painter.SetTextColor(palette.GetColor(selected ? TQuorPalette::HighlightedText : TQuorPalette::Text));
    painter.SetFont(option.Font);
    TRect rect = option.Rect;
    rect.Left += 3;
    rect.Right -= 3;
    rect.Top += 2;
    rect.Bottom -= 2;
    const auto* repository = static_cast<TQuorGridMemoEditorRepository*>(GetRepository());
    draw_text(painter, GetContextValue().DisplayText(), rect, repository->GetAlignment(),
              repository->GetVerticalAlignment(), false, repository->GetWordWrapMode());
}

// --- Lookup combo box ----------------------------------------------------------------------------------------

TQuorGridLookupComboBoxEditorRepository::TQuorGridLookupComboBoxEditorRepository() {
    FDefValueDisplay = Variant(QString());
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
    if (!FComboBox || !binding || !value.IsOrdinal() ||
        binding->GetRelationMode() != TQuorGridRelationMode::ForeignKeyRelation)
        return;
    TQuorModelAbstract* relation = binding->GetRelationModel();
    if (!relation)
        return;
    TQuorGridEditorContextUpdate update(*this);
    FComboBox->clear();
    const TModelIndex parent = binding->GetRelationParentIndex();
    const int column = binding->GetForeignColumnMapping(TModelItemDataRole::DisplayRole);
    const int rows = relation->GetRowCount(parent);
    for (int row = 0; row < rows; ++row) {
        Variant text;
        // Each item keeps its relation row: rows whose text cannot be read add no item, and the
        // positions of the others must not drift from their rows.
        if (relation->GetData(relation->CreateIndex(row, column, parent), text, TModelItemDataRole::DisplayRole))
            FComboBox->addItem(text.DisplayText(), row);
    }
    const TModelIndex found = binding->FindRelationModelIndex(value);
    FComboBox->setCurrentIndex(found.IsValid() ? FComboBox->findData(found.Row) : -1);
}

void TQuorGridLookupComboBoxEditor::Changed(int index) {
    if (IsContextUpdating())
        return;
    TQuorGridModelDataBinding* binding = GetSite() ? GetSite()->GetDataBinding() : nullptr;
    TQuorModelAbstract* relation = binding ? binding->GetRelationModel() : nullptr;
    Variant value(index);
    if (IsEditMode() && relation && binding->GetRelationMode() == TQuorGridRelationMode::ForeignKeyRelation &&
        index >= 0) {
        const int row = FComboBox->itemData(index).toInt();
        relation->GetData(relation->CreateIndex(row, binding->GetForeignKeyColumn(), binding->GetRelationParentIndex()),
                          value, binding->GetforeignKeyRole());
    }
    EditingValueChanged(value, true);
}

void TQuorGridLookupComboBoxEditor::RepositoryUpdated() {
    if (!FComboBox)
        return;
    TQuorGridEditorContextUpdate update(*this);
    FComboBox->setEnabled(GetRepository()->GetEnabled());
}

} // namespace Quor
