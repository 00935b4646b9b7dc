#pragma once
// The editor kinds that show a picture or drop a pop-up down: the picture (an image viewer in the cell,
// the picture painted scaled into the cell in browse mode), the picture combo (the viewer in a drop-down)
// and the memo combo (a plain-text editor in a drop-down). Values are byte arrays holding an encoded
// picture, or text for the memo combo.

#include "DataGrid/Editors/QuorGridEditorKinds.h"

#include <QImage>

#include <memory>

namespace Quor {

class TQuorMemoComboEdit;
class TQuorPictureComboEdit;
class TQuorPictureEdit;

enum class TQuorTransformationMode { FastTransformation, SmoothTransformation };
enum class TImageWrapMode { Original, Fit, Stretch, Tile, Center, Place };

// An empty byte array: the default value of the picture kinds.
Variant EmptyByteArray();

// --- Picture
// -------------------------------------------------------------------------------------------------

class TQuorGridPictureEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridPictureEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
    // "[Picture WxH]" of the decoded picture.
    QString ValueToText(const Variant& value) const override;
    // The height of the picture scaled to the width; -1 for no picture.
    int HeightHint(int width, const Variant& value) const override;

    TQuorTransformationMode GetTransformMode() const { return FTransformMode; }
    void SetTransformMode(TQuorTransformationMode value);
    TImageWrapMode GetWrapMode() const { return FWrapMode; }
    void SetWrapMode(TImageWrapMode value);
    bool isScaled() const { return FScaled; }
    void SetScaled(bool value);
    const QString& GetEmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString& value);

private:
    TQuorTransformationMode FTransformMode = TQuorTransformationMode::FastTransformation;
    TImageWrapMode FWrapMode = TImageWrapMode::Original; // stored, not applied
    bool FScaled = true;
    QString FEmptyText;
};

class TQuorGridPictureEditor : public TQuorGridEditor {
public:
    TQuorGridPictureEditor();
    ~TQuorGridPictureEditor() override;
    QWidget* GetCellWidget() const override;
    TQuorPictureEdit* GetPictureEdit() const { return FPictureEdit.get(); }
    const QImage& GetDisplayBitmap() const { return FDisplayBitmap; }
    void UpdateContext(const Variant& value) override;
    void RepositoryUpdated() override;
    void PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    TQuorGridPictureEditorRepository* Repository() const;
    void DataChanged();
    std::unique_ptr<TQuorPictureEdit> FPictureEdit;
    QImage FDisplayBitmap;
};

// --- Picture combo
// -------------------------------------------------------------------------------------------

class TQuorGridPictureComboBoxEditorRepository : public TQuorGridEditorRepository {
public:
    TQuorGridPictureComboBoxEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
};

class TQuorGridPictureComboBoxEditor : public TQuorGridEditor {
public:
    ~TQuorGridPictureComboBoxEditor() override;
    QWidget* GetCellWidget() const override;
    TQuorPictureComboEdit* GetPictureComboBox() const { return FPictureComboBox.get(); }
    void UpdateContext(const Variant& value) override;
    // In browse mode only the repository's icon is shown.
    void PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    std::unique_ptr<TQuorPictureComboEdit> FPictureComboBox;
};

// --- Memo combo
// ----------------------------------------------------------------------------------------------

class TQuorGridComboBoxMemoEditorRepository : public TQuorGridMemoEditorRepository {
public:
    TQuorGridComboBoxMemoEditorRepository();
    std::unique_ptr<TQuorGridEditorAbstract> CreateEditor() override;
};

class TQuorGridComboBoxMemoEditor : public TQuorGridEditor {
public:
    ~TQuorGridComboBoxMemoEditor() override;
    QWidget* GetCellWidget() const override;
    TQuorMemoComboEdit* GetMemoComboBox() const { return FMemoComboBox.get(); }
    void UpdateContext(const Variant& value) override;
    void PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) override;

protected:
    void CreateEditModeContext() override;
    void DestroyEditModeContext() override;
    void SetValueToControl(const Variant& value) override;

private:
    std::unique_ptr<TQuorMemoComboEdit> FMemoComboBox;
};

} // namespace Quor
