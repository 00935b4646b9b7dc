#pragma once
// Editor kinds: a repository and an editor per value kind, each editor owning one Qt input control in edit
// mode (the check box also in browse mode, so it can be clicked in place).

#include "DataGrid/Editors/QuorGridEditors.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QTimeEdit;

namespace Quor {

// --- Text ----------------------------------------------------------------------------------------------------

class TQuorGridStringEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridStringEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    bool GetPasswordEchoMode() const { return FPasswordEchoMode; }
    void SetPasswordEchoMode(bool value);
    int GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);

private:
    bool FPasswordEchoMode = false;
    int FMaxLength = -1;
};

class TQuorGridStringEditor : public TQuorGridEditor {
public:
    ~TQuorGridStringEditor() override;
    QWidget* GetCellWidget() const override;
    QLineEdit* GetTextEdit() const { return FTextEdit.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    TQuorGridStringEditorRepository* Repository() const;
    std::unique_ptr<QLineEdit> FTextEdit;
};

// --- Numbers -------------------------------------------------------------------------------------------------

class TQuorGridNumericEditorRepository : public TQuorGridEditorRepository {
public:
    static constexpr double MaxCurrency = 922337203685477.5807;
    static constexpr double MinCurrency = -922337203685477.5808;

    TQuorGridNumericEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString ValueToText(const Variant& value) const override;

    double GetMaximum() const { return FMaximum; }
    void SetMaximum(double value);
    double GetMinimum() const { return FMinimum; }
    void SetMinimum(double value);
    void SetRange(double minimum, double maximum);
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

private:
    double FMaximum = MaxCurrency;
    double FMinimum = MinCurrency;
    QString FPrefix;
    QString FSuffix;
    int FDecimals = 0;
    int FPrecision = 15;
    double FSingleStep = 1;
    QString FFormat;
    bool FCurrency = false;
};

class TQuorGridNumericEditor : public TQuorGridEditor {
public:
    ~TQuorGridNumericEditor() override;
    QWidget* GetCellWidget() const override;
    QDoubleSpinBox* GetNumericEdit() const { return FNumericEdit.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    TQuorGridNumericEditorRepository* Repository() const;
    std::unique_ptr<QDoubleSpinBox> FNumericEdit;
};

// --- Dates and times -----------------------------------------------------------------------------------------

enum class TDTFormatKind { Short, Long };

// Delphi-style date and time formats ("yyyy-mm-dd", "hh:nn:ss": "m" after "h" and "n" are minutes) to
// Qt's ("yyyy-MM-dd", "hh:mm:ss") and back.
QString QtFormatFromDelphi(const QString& format);
QString DelphiFormatFromQt(const QString& format);

class TQuorGridDateTimeEditorRepository : public TQuorGridEditorRepository {
public:
    QString ValueToText(const Variant& value) const override;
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
    QString FFormat;
    TDTFormatKind FFormatKind = TDTFormatKind::Short;
    bool FClearButtonVisible = false;
};

class TQuorGridDateEditorRepository : public TQuorGridDateTimeEditorRepository {
public:
    TQuorGridDateEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString GetFormat() const override;
};

class TQuorGridTimeEditorRepository : public TQuorGridDateTimeEditorRepository {
public:
    TQuorGridTimeEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString GetFormat() const override;
};

// Date and time editors share one control kind (a QDateTimeEdit showing the date or the time part).
class TQuorGridDateTimeEditor : public TQuorGridEditor {
public:
    explicit TQuorGridDateTimeEditor(bool timeOnly);
    ~TQuorGridDateTimeEditor() override;
    QWidget* GetCellWidget() const override;
    QWidget* GetDateTimeEdit() const;
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    TQuorGridDateTimeEditorRepository* Repository() const;
    bool FTimeOnly;
    std::unique_ptr<QDateEdit> FDateEdit;
    std::unique_ptr<QTimeEdit> FTimeEdit;
};

// --- Check box -----------------------------------------------------------------------------------------------

class TQuorGridCheckBoxEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridCheckBoxEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    QString ValueToText(const Variant& value) const override;
    bool GetNativeStyle() const { return FNativeStyle; }
    void SetNativeStyle(bool value);

private:
    bool FNativeStyle = true;
};

class TQuorGridCheckBoxEditor : public TQuorGridEditor {
public:
    ~TQuorGridCheckBoxEditor() override;
    // Made on first use and kept: the box is clicked in place in browse mode too.
    QWidget* GetCellWidget() const override;
    QCheckBox* GetCheckEdit() const { return FCheckEdit.get(); }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;

protected:
    // The control outlives edit mode: entering and leaving it only switches what a click means.
    void CreateEditModeContext() override {}
    void DestroyEditModeContext() override {}
    void SetValueToControl(const Variant& value) override;

private:
    void Changed();
    mutable std::unique_ptr<QCheckBox> FCheckEdit;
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

private:
    bool FWordWrapMode = true;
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
