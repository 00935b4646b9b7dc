#pragma once
// The editor framework. A column owns an editor repository (its editing settings, and the factory of its
// editors); an editor is bound to one place (a cell, or the filter dialog) through an editor site. In browse
// mode an editor paints its value itself; in edit mode it owns a Qt input control that the place embeds.
// The view drives editors only through these contracts.

#include "Base/QuorPalette.h"
#include "Base/QuorStyleOptions.h"
#include "Base/QuorText.h"
#include "DataGrid/Model/QuorModelAbstract.h"
#include "DataGrid/View/QuorGridEventArgs.h"
#include "Platform/QuorInput.h"
#include "Platform/QuorVariant.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <vector>

class QWidget;

namespace Quor {

class TQuorGridEditorAbstract;
class TQuorGridEditorRepositoryAbstract;
class TQuorGridModelDataBinding;
class TQuorGridViewBase;
class TQuorPainter;

// The default activation policy of a repository: press on the focused cell, double click, Enter, F2, and a
// typed character, which the editor receives as its first input (4368, + F2 8192, + key press 1024 with
// eating 32768: 46352). A repository turns any of them off with SetEditorActivationPolicy.
constexpr TQuorGridEditorActivationPolicy DefaultEditorActivationPolicy =
    eaActivateByMousePressFocused | eaActivateByDblClick | eaActivateByEnter | eaActivateByKeyPress_F2 |
    eaActivateByKeyPress | eaEatingKeyEvents;

// Replaces every umbrella flag by the flags it stands for.
TQuorGridEditorActivationPolicy NormalizeActivationPolicy(TQuorGridEditorActivationPolicy policy);

// What a place hands its editor for painting.
struct TQuorGridEditorStyleOption {
    TRect Rect;
    QFont Font;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TVerticalAlignment VerticalAlignment = TVerticalAlignment::taVerticalCenter;
    TQuorStyleState State;
    const QImage* Icon = nullptr; // the grid never sets one
    TQuorPalette* Palette = nullptr;
    QString SelectedText;
    bool SelectCaseSensitivity = false;
};

// The place an editor sits in.
class TQuorGridEditorSiteAbstract {
public:
    virtual ~TQuorGridEditorSiteAbstract() = default;
    // Repaint the editor's place (the whole view when true).
    virtual void Update(bool fullyViewUpdate) = 0;
    virtual TQuorGridModelDataBinding* GetDataBinding() const = 0;
    virtual TModelIndex GetModelIndex() const = 0;
    // The owner of the controls editors create; may be nil.
    virtual QWidget* GetParent() const = 0;
    virtual TRect GetGeometry() const = 0;
    virtual void ShowHint(const QString& text) = 0;
};

class TQuorGridEditorAbstract {
public:
    virtual ~TQuorGridEditorAbstract() = default;
    virtual void InitEditor(TQuorGridEditorRepositoryAbstract* repository, TQuorGridEditorSiteAbstract* site) = 0;
    virtual TQuorGridEditorRepositoryAbstract* GetEditorRepository() const = 0;
    virtual TQuorGridEditorSiteAbstract* GetSite() const = 0;
    virtual bool IsEditMode() const = 0;
    virtual void SetEditMode(bool mode) = 0;
    virtual Variant GetContextValue() const = 0;
    virtual void UpdateContext(const Variant& value) = 0;
    virtual bool IsValidated() const = 0;
    virtual bool IsContextModified() const = 0;
    // The control shown over the place (nil for most kinds outside edit mode).
    virtual QWidget* GetCellWidget() const = 0;
    virtual void RepositoryUpdated() = 0;
    virtual bool Validate() = 0;
    virtual void PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) = 0;
    virtual void MouseMoveEvent(const TPoint&, TShiftState) {}
    virtual void MousePressEvent(const TPoint&, TMouseButton, TShiftState) {}
    virtual void MouseClickEvent(const TPoint&, TMouseButton, TShiftState) {}
    virtual void MouseReleaseEvent(const TPoint&, TMouseButton, TShiftState) {}
    virtual void MouseDblClickEvent(const TPoint&, TMouseButton, TShiftState) {}
    virtual void MouseOverEvent(const TPoint&) {}
    virtual void MouseOutEvent() {}
};

// Writes the texts of many values of one repository (a copy, an export) exactly as its ValueToText writes
// each, with what ValueToText looks up on every call (the locale, the format) looked up once.
class TQuorGridValueTextFormatter {
public:
    virtual ~TQuorGridValueTextFormatter() = default;
    // The text stays valid until the next call.
    virtual const QString& Text(const Variant& value) = 0;
};

class TQuorGridEditorRepositoryAbstract {
public:
    virtual ~TQuorGridEditorRepositoryAbstract() = default;
    virtual void Initialize(TQuorGridViewBase* view, TQuorGridModelDataBinding* dataBinding) = 0;
    virtual std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() = 0;
    virtual TQuorGridEditorActivationPolicy GetEditorActivationPolicy() const = 0;
    virtual void SetEditorActivationPolicy(TQuorGridEditorActivationPolicy value) = 0;
    virtual void SetAlignment(TAlignment value) = 0;
    virtual TAlignment GetAlignment() const = 0;
    virtual void SetVerticalAlignment(TVerticalAlignment value) = 0;
    virtual TVerticalAlignment GetVerticalAlignment() const = 0;
    virtual TQuorTextElideMode GetTextElideMode() const = 0;
    virtual void SetTextElideMode(TQuorTextElideMode value) = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual bool GetEditable() const = 0;
    virtual void SetEditable(bool value) = 0;
    virtual bool GetAutoSelect() const = 0;
    virtual void SetAutoSelect(bool value) = 0;
    virtual bool GetHintVisible() const = 0;
    virtual void SetHintVisible(bool value) = 0;
    virtual bool GetDefaultValue(TModelItemDataRole role, Variant& value) const = 0;
    virtual void SetDefaultValue(const Variant& value, TModelItemDataRole role) = 0;
    virtual void RemoveDefaultValue(TModelItemDataRole role) = 0;
    virtual QString ValueToText(const Variant& value) const = 0;
    // The value a text stands for, read the way ValueToText writes it (a paste goes through it); false,
    // leaving `value` alone, for a text the column cannot take. An empty text is a blank (Null).
    virtual bool TextToValue(const QString& text, Variant& value) const = 0;
    // The formatter lives no longer than the repository; the default one calls ValueToText.
    virtual std::unique_ptr<TQuorGridValueTextFormatter> CreateTextFormatter() const;
    virtual bool GetValidateOnEnter() const = 0;
    virtual void SetValidateOnEnter(bool value) = 0;
    virtual bool IsValidationEnabled() const = 0;
    virtual void SetValidationEnabled(bool value) = 0;
    virtual bool GetImmediatePost() const = 0;
    virtual void SetImmediatePost(bool value) = 0;
    // The height a value wants at a width (-1: no preference).
    virtual int HeightHint(int width, const Variant& value) const = 0;
    virtual bool GetAutoGeneratedValue() const = 0;
    virtual void SetAutoGeneratedValue(bool value) = 0;
};

class TQuorGridEditor;

// The common repository: settings, defaults kept in the model controller, and the list of its editors.
class TQuorGridEditorRepository : public TQuorGridEditorRepositoryAbstract {
public:
    TQuorGridEditorRepository();
    ~TQuorGridEditorRepository() override;

    void Initialize(TQuorGridViewBase* view, TQuorGridModelDataBinding* dataBinding) override;
    TQuorGridViewBase* GetView() const { return FView; }
    TQuorGridModelDataBinding* GetDataBinding() const { return FDataBinding; }
    void AddEditor(TQuorGridEditor* editor) { FEditors.push_back(editor); }
    void RemoveEditor(TQuorGridEditor* editor);
    int EditorCount() const { return int(FEditors.size()); }

    TQuorGridEditorActivationPolicy GetEditorActivationPolicy() const override { return FEditorActivationPolicy; }
    void SetEditorActivationPolicy(TQuorGridEditorActivationPolicy value) override;
    void SetAlignment(TAlignment value) override;
    TAlignment GetAlignment() const override { return FAlignment; }
    void SetVerticalAlignment(TVerticalAlignment value) override { FVerticalAlignment = value; }
    TVerticalAlignment GetVerticalAlignment() const override { return FVerticalAlignment; }
    TQuorTextElideMode GetTextElideMode() const override { return FTextElideMode; }
    void SetTextElideMode(TQuorTextElideMode value) override { FTextElideMode = value; }
    TQuorIconApperance GetIconApperance() const { return FIconApperance; }
    void SetIconApperance(TQuorIconApperance value);
    const QImage& GetIcon() const { return FIcon; }
    void SetIcon(const QImage& icon);
    bool GetEnabled() const override { return FEnabled; }
    void SetEnabled(bool value) override;
    bool GetEditable() const override { return FEditable; }
    void SetEditable(bool value) override;
    bool GetAutoSelect() const override { return FAutoSelect; }
    void SetAutoSelect(bool value) override;
    bool GetHintVisible() const override { return FHintVisible; }
    void SetHintVisible(bool value) override;
    bool GetDefaultValue(TModelItemDataRole role, Variant& value) const override;
    void SetDefaultValue(const Variant& value, TModelItemDataRole role) override;
    void RemoveDefaultValue(TModelItemDataRole role) override;
    QString ValueToText(const Variant& value) const override;
    bool TextToValue(const QString& text, Variant& value) const override;
    bool GetValidateOnEnter() const override { return FValidateOnEnter; }
    void SetValidateOnEnter(bool value) override;
    bool IsValidationEnabled() const override { return FValidationEnabled; }
    void SetValidationEnabled(bool value) override;
    bool GetImmediatePost() const override { return FImmediatePost; }
    void SetImmediatePost(bool value) override { FImmediatePost = value; }
    int HeightHint(int, const Variant&) const override { return -1; }
    bool GetAutoGeneratedValue() const override { return FAutoGeneratedValue; }
    void SetAutoGeneratedValue(bool value) override;

protected:
    // The view refreshes the editors of every column that uses this repository.
    void Changed();
    Variant FDefValueDisplay;
    Variant FDefValueEdit;

private:
    TQuorGridViewBase* FView = nullptr;                 // not owned
    TQuorGridModelDataBinding* FDataBinding = nullptr;  // not owned
    std::vector<TQuorGridEditor*> FEditors;             // not owned: each removes itself when it goes
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
    TQuorTextElideMode FTextElideMode = TQuorTextElideMode::ElideRight;
    QImage FIcon;
    TQuorIconApperance FIconApperance = TQuorIconApperance::IconAlignLeft;
    bool FEnabled = true;
    bool FEditable = true;
    TQuorGridEditorActivationPolicy FEditorActivationPolicy = DefaultEditorActivationPolicy;
    bool FAutoSelect = true;
    bool FHintVisible = true;
    bool FValidateOnEnter = true;
    bool FValidationEnabled = true;
    bool FImmediatePost = false;
    bool FAutoGeneratedValue = false;
};

// The common editor: context value, editing value, validation through the view's OnEditorValidate, the
// modified state and browse painting. Kinds add their control.
class TQuorGridEditor : public TQuorGridEditorAbstract {
public:
    static constexpr int BrowseTextMargin = 4;
    static constexpr int IconSpacing = 5;

    ~TQuorGridEditor() override;

    void InitEditor(TQuorGridEditorRepositoryAbstract* repository, TQuorGridEditorSiteAbstract* site) override;
    TQuorGridEditorRepositoryAbstract* GetEditorRepository() const override { return FEditorRepository; }
    TQuorGridEditorRepository* GetRepository() const { return FEditorRepository; }
    TQuorGridEditorSiteAbstract* GetSite() const override { return FSite; }
    bool IsEditMode() const override { return FEditMode; }
    void SetEditMode(bool mode) override;
    Variant GetContextValue() const override { return FContextValue; }
    const Variant& GetEditingValue() const { return FContextEditingValue; }
    void UpdateContext(const Variant& value) override;
    bool IsValidated() const override { return FContextValidated; }
    bool IsContextModified() const override { return FEditMode && FContextModified; }
    QWidget* GetCellWidget() const override { return nullptr; }
    void RepositoryUpdated() override {}
    bool Validate() override;
    void PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) override;
    bool NeedToolTip() const { return FNeedToolTip; }

    void BeginUpdateContext() { ++FUpdateContextCount; }
    void EndUpdateContext();
    bool IsContextUpdating() const { return FUpdateContextCount > 0; }
    void SetEditingValue(const Variant& value);
    // The one entry by which kinds report what the user typed or picked.
    void EditingValueChanged(const Variant& value, bool updateSite);

protected:
    void ClearToolTip() { FNeedToolTip = false; }
    virtual void CreateEditModeContext() {}
    virtual void DestroyEditModeContext();
    virtual void SetValueToControl(const Variant& value) = 0;

private:
    TQuorGridEditorRepository* FEditorRepository = nullptr; // not owned
    bool FEditMode = false;
    bool FNeedToolTip = false;
    Variant FContextValue;
    Variant FContextEditingValue;
    TQuorGridEditorSiteAbstract* FSite = nullptr; // not owned
    bool FContextValidated = false;
    bool FContextModified = false;
    int FUpdateContextCount = 0;
};

// Brackets a programmatic write into an editor's control, so that the control's change event is ignored.
class TQuorGridEditorContextUpdate {
public:
    explicit TQuorGridEditorContextUpdate(TQuorGridEditor& editor)
        : FEditor(editor) {
        FEditor.BeginUpdateContext();
    }
    ~TQuorGridEditorContextUpdate() { FEditor.EndUpdateContext(); }
    TQuorGridEditorContextUpdate(const TQuorGridEditorContextUpdate&) = delete;
    TQuorGridEditorContextUpdate& operator=(const TQuorGridEditorContextUpdate&) = delete;

private:
    TQuorGridEditor& FEditor;
};

} // namespace Quor
