#pragma once
// Editor kinds: a repository and an editor per value kind, each editor owning one Qt input control in edit
// mode (the check box also in browse mode, so it can be clicked in place).

#include "DataGrid/Editors/QuorGridEditors.h"

#include <QCheckBox>
#include <QLocale>
#include <QPointer>

#include <memory>

class QComboBox;
class QPlainTextEdit;
class QDateTimeEdit;
class QLineEdit;

namespace Quor {

class TQuorGridNumberBox;

// --- Text ----------------------------------------------------------------------------------------------------

class TQuorGridStringEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridStringEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    bool GetPasswordEchoMode() const { return FPasswordEchoMode; }
    void SetPasswordEchoMode(bool value);
    int GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    // A Qt input mask ("99-99;_"); empty for none.
    const QString& GetInputMask() const { return FInputMask; }
    void SetInputMask(const QString& value);
    // Hyperlink mode: the pointer over a cell in browse mode becomes a pointing hand.
    bool IsHLink() const { return FHlink; }
    void SetHLink(bool value);
    QString ValueToText(const Variant& value) const override;

private:
    QString FInputMask;
    bool FPasswordEchoMode = false;
    int FMaxLength = -1;
    bool FHlink = false;
};

class TQuorGridStringEditor : public TQuorGridEditor {
public:
    ~TQuorGridStringEditor() override;
    QWidget* GetCellWidget() const override;
    QLineEdit* GetTextEdit() const { return FTextEdit.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;
    void PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    TQuorGridStringEditorRepository* Repository() const;
    std::unique_ptr<QLineEdit> FTextEdit;
    bool FHandCursor = false;
};

// --- Numbers -------------------------------------------------------------------------------------------------

class TQuorGridNumericEditorRepository : public TQuorGridEditorRepository {
public:
    static constexpr double MaxCurrency = 922337203685477.5807;
    static constexpr double MinCurrency = -922337203685477.5808;

    TQuorGridNumericEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString ValueToText(const Variant& value) const override;
    bool TextToValue(const QString& text, Variant& value) const override;

    double GetMaximum() const { return FMaximum; }
    void SetMaximum(double value);
    double GetMinimum() const { return FMinimum; }
    void SetMinimum(double value);
    void SetRange(double minimum, double maximum);
    void GetRange(double& minimum, double& maximum) const;
    bool GetWrapping() const { return FWrapping; }
    void SetWrapping(bool value);
    const QString& GetPrefix() const { return FPrefix; }
    void SetPrefix(const QString& value);
    const QString& GetSuffix() const { return FSuffix; }
    void SetSuffix(const QString& value);
    int GetDecimals() const { return FDecimals; }
    // Also makes the default values integer 0 (no decimals) or 0.0.
    void SetDecimals(int value);
    int GetPrecision() const { return FPrecision; }
    void SetPrecision(int value);
    double GetSingleStep() const { return FSingleStep; }
    void SetSingleStep(double value);
    const QString& GetFormat() const { return FFormat; }
    void SetFormat(const QString& value);
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool value);

    // A formatter that keeps the locale it was made with, for the many values of a copy or an export.
    std::unique_ptr<TQuorGridValueTextFormatter> CreateTextFormatter() const override;

private:
    class TTextFormatter;
    // ValueToText in a given locale (looking the default locale up costs more than writing a number).
    QString LocaleText(const Variant& value, const QLocale& locale) const;
    QString NumberText(const Variant& value, const QLocale& locale) const;
    double FMaximum = MaxCurrency;
    double FMinimum = MinCurrency;
    QString FPrefix;
    QString FSuffix;
    int FDecimals = 0;
    int FPrecision = 15;
    double FSingleStep = 1;
    bool FWrapping = false;
    QString FFormat;
    bool FCurrency = false;
};

class TQuorGridNumericEditor : public TQuorGridEditor {
public:
    ~TQuorGridNumericEditor() override;
    QWidget* GetCellWidget() const override;
    TQuorGridNumberBox* GetNumericEdit() const { return FNumericEdit.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;
    // Refuses a text that is no number inside the range, with a message at the cell.
    bool Validate() override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    TQuorGridNumericEditorRepository* Repository() const;
    QString RangeMessage() const;
    std::unique_ptr<TQuorGridNumberBox> FNumericEdit;
};

// --- Dates and times -----------------------------------------------------------------------------------------

enum class TDTFormatKind { Short, Long };

// Delphi-style date and time formats ("yyyy-mm-dd", "hh:nn:ss": "m" after "h" and "n" are minutes) to
// Qt's ("yyyy-MM-dd", "hh:mm:ss") and back.
QString QtFormatFromDelphi(const QString& format);
QString DelphiFormatFromQt(const QString& format);

class TQuorGridDateTimeEditorRepository : public TQuorGridEditorRepository {
public:
    // Shown for each field of the format while a value is not there yet.
    static constexpr QChar EmptyPlaceholder = u'_';

    QString ValueToText(const Variant& value) const override;
    bool TextToValue(const QString& text, Variant& value) const override;
    // A formatter that keeps the format and locale it was made with and the texts of dates met before.
    std::unique_ptr<TQuorGridValueTextFormatter> CreateTextFormatter() const override;
    TDTFormatKind GetFormatKind() const { return FFormatKind; }
    void SetFormatKind(TDTFormatKind value);
    // The effective format, in Delphi letters: the stored one, else the locale's for the kind.
    virtual QString GetFormat() const = 0;
    void SetFormat(const QString& value);
    bool GetClearButtonVisible() const { return FClearButtonVisible; }
    void SetClearButtonVisible(bool value);

protected:
    const QString& StoredFormat() const { return FFormat; }

private:
    class TTextFormatter;
    // A value by a Qt format in a locale (the format and the locale are looked up once for many values).
    static QString FormattedText(const Variant& value, const QString& format, const QLocale& locale);

    QString FFormat;
    TDTFormatKind FFormatKind = TDTFormatKind::Short;
    bool FClearButtonVisible = false;
};

class TQuorGridDateEditorRepository : public TQuorGridDateTimeEditorRepository {
public:
    TQuorGridDateEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString GetFormat() const override;
    // A calendar drops down from the editor.
    bool GetCalendarPicker() const { return FCalendarPicker; }
    void SetCalendarPicker(bool value);
    // The calendar shows ISO week numbers.
    bool GetWeekNumbersVisible() const { return FWeekNumbers; }
    void SetWeekNumbersVisible(bool value);

private:
    bool FCalendarPicker = false;
    bool FWeekNumbers = false;
};

// Date-time columns: the date and the time of day, both shown and both edited.
class TQuorGridDateAndTimeEditorRepository : public TQuorGridDateTimeEditorRepository {
public:
    TQuorGridDateAndTimeEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString GetFormat() const override;
};

class TQuorGridTimeEditorRepository : public TQuorGridDateTimeEditorRepository {
public:
    TQuorGridTimeEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString GetFormat() const override;
};

// The date, time and date-and-time editors share one control kind (a QDateTimeEdit showing their part).
class TQuorGridDateTimeEditor : public TQuorGridEditor {
public:
    enum class TPart { Date, Time, DateAndTime };

    explicit TQuorGridDateTimeEditor(TPart part);
    ~TQuorGridDateTimeEditor() override;
    QWidget* GetCellWidget() const override;
    QDateTimeEdit* GetDateTimeEdit() const;
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    void Changed(const QDateTime& shown);
    TQuorGridDateTimeEditorRepository* Repository() const;
    TPart FPart;
    QDateTime FShownValue; // the value given to the control, whose other part an edit keeps
    std::unique_ptr<QDateTimeEdit> FDateTimeEdit;
};

// --- Check box -----------------------------------------------------------------------------------------------

class TQuorGridCheckBoxEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridCheckBoxEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString ValueToText(const Variant& value) const override;
    bool TextToValue(const QString& text, Variant& value) const override;
    bool GetNativeStyle() const { return FNativeStyle; }
    void SetNativeStyle(bool value);
    // A third, middle state stands for a blank value.
    bool IsTristate() const { return FTristate; }
    void SetTristate(bool value);

private:
    bool FTristate = false;
    bool FNativeStyle = true;
};

// The check box of the check-box editor: the platform's look, or (without native style) a flat box.
class TQuorGridCheckEdit : public QCheckBox {
public:
    explicit TQuorGridCheckEdit(QWidget* parent = nullptr);
    bool GetNativeStyle() const { return FNativeStyle; }
    void SetNativeStyle(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int FlatBoxSide = 13;
    bool FNativeStyle = true;
};

class TQuorGridCheckBoxEditor : public TQuorGridEditor {
public:
    ~TQuorGridCheckBoxEditor() override;
    // Made on first use and kept: the box is clicked in place in browse mode too.
    QWidget* GetCellWidget() const override;
    TQuorGridCheckEdit* GetCheckEdit() const { return FCheckEdit.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;

protected:
    // The control outlives edit mode: entering and leaving it only switches what a click means.
    void CreateEditModeContext() override {}
    void DestroyEditModeContext() override {}
    void SetValueToControl(const Variant& value) override;

private:
    void Changed();
    mutable std::unique_ptr<TQuorGridCheckEdit> FCheckEdit;
};

// --- Memo ----------------------------------------------------------------------------------------------------

class TQuorGridMemoEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridMemoEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    // The height the text wants at a width in the cell font (-1 for an empty text).
    int HeightHint(int width, const Variant& value) const override;
    bool GetWordWrapMode() const { return FWordWrapMode; }
    void SetWordWrapMode(bool value);
    bool GetTabChangesFocus() const { return FTabChangesFocus; }
    void SetTabChangesFocus(bool value);
    const QString& GetDocumentTitle() const { return FDocumentTitle; }
    void SetDocumentTitle(const QString& value);
    bool IsUndoRedoEnabled() const { return FIsUndoRedoEnabled; }
    void SetUndoRedoEnabled(bool value);
    bool GetLineWrapMode() const { return FLineWrapMode; }
    void SetLineWrapMode(bool value);
    // Stored for callers; the plain-text editor wraps at its own width only.
    float GetLineWrapColumnOrWidth() const { return FLineWrapColumnOrWidth; }
    void SetLineWrapColumnOrWidth(float value);
    bool GetOverwriteMode() const { return FOverwriteMode; }
    void SetOverwriteMode(bool value);
    // Negative: the editor's own tab stops.
    float GetTabStopWidth() const { return FTabStopWidth; }
    void SetTabStopWidth(float value);
    float GetCursorWidth() const { return FCursorWidth; }
    void SetCursorWidth(float value);
    // Stored for callers; the cell edits plain text, so markup is kept as typed.
    bool GetAcceptRichText() const { return FAcceptRichText; }
    void SetAcceptRichText(bool value);
    bool IsHTML() const { return FIsHTML; }
    void SetHTML(bool value);

private:
    bool FTabChangesFocus = false;
    QString FDocumentTitle;
    bool FIsUndoRedoEnabled = true;
    bool FLineWrapMode = false;
    float FLineWrapColumnOrWidth = 0;
    bool FWordWrapMode = true;
    bool FOverwriteMode = false;
    float FTabStopWidth = -1;
    float FCursorWidth = 1;
    bool FAcceptRichText = true;
    bool FIsHTML = false;
};

class TQuorGridMemoEditor : public TQuorGridEditor {
public:
    ~TQuorGridMemoEditor() override;
    QWidget* GetCellWidget() const override;
    QPlainTextEdit* GetMemo() const { return FInplaceWidget.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;
    void PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    std::unique_ptr<QPlainTextEdit> FInplaceWidget;
};

// --- Lookup combo box ----------------------------------------------------------------------------------------

// Picks a key of a relation (the binding's foreign key) by the relation's display text.
class TQuorGridLookupComboBoxEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridLookupComboBoxEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    bool IsComboBoxEditable() const { return FComboBoxEditable; }
    void SetComboBoxEditable(bool value) { FComboBoxEditable = value; }

private:
    bool FComboBoxEditable = false;
};

class TQuorGridLookupComboBoxEditor : public TQuorGridEditor {
public:
    ~TQuorGridLookupComboBoxEditor() override;
    QWidget* GetCellWidget() const override;
    QComboBox* GetComboBox() const { return FComboBox.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    void Changed(int index);
    std::unique_ptr<QComboBox> FComboBox;
};

} // namespace Quor
