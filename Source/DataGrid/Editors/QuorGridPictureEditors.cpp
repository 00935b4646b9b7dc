/*
 * Grid editors for picture values and for two combo kinds, one holding a picture and one holding
 * text. Each repository sets its default display and edit values and its alignment, and creates
 * its editor. Each editor builds its control only in CreateEditModeContext and connects the
 * control's OnDataChange to EditingValueChanged. It releases the control after the base
 * DestroyEditModeContext has run. Values the grid pushes in are set inside a
 * TQuorGridEditorContextUpdate, and the change handlers report nothing while IsContextUpdating is
 * true. Pictures travel as variants, through the bitmap encoding helpers.
 */
#include "DataGrid/Editors/QuorGridPictureEditors.h"

#include "Base/QuorBitmapVariant.h"
#include "Base/QuorGeometry.h"
#include "Base/QuorPainter.h"
#include "Base/QuorResources.h"
#include "Base/QuorText.h"
#include "DataGrid/Editors/QuorGridComboEdits.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/DataGrid/QuorGridEditors");

namespace Quor {

namespace {

// Starts from a null QImage, which is 0×0, so callers test the width or IsEmptyBitmap rather than
// a separate flag.
QImage Decoded(const Variant& value) {
    QImage bitmap;
    variant_to_bitmap(value, bitmap);
    return bitmap;
}

// Either side being zero counts as empty; PaintEvent then draws the empty text instead of a
// picture.
bool IsEmptyBitmap(const QImage& bitmap) {
    return bitmap.width() == 0 || bitmap.height() == 0;
}

Variant Encoded(const QImage& bitmap) {
    Variant value;
    bitmap_to_variant(bitmap, value);
    return value;
}

QWidget* ControlOwner(const TQuorGridEditor& editor) {
    // Controls are parented to the site's parent widget, and get no parent when the editor has no
    // site.
    return editor.GetSite() ? editor.GetSite()->GetParent() : nullptr;
}

// The combo kinds show their repository's icon at its own size (in logical units), centred in the cell.
void PaintIcon(TQuorPainter& painter, const TQuorGridEditorStyleOption& option, const QImage& icon) {
    // A null icon draws nothing.
    if (icon.isNull())
        return;
    const float scale = painter.GetScaleFactor();
    // The icon's pixel size is taken as logical units and scaled by the painter's factor before it
    // is centred.
    const TSize size(DPI_Scaled(icon.width(), scale), DPI_Scaled(icon.height(), scale));
    const TRect target =
        AlignedRect(TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, size, option.Rect);
    painter.DrawBitmap(target, icon, true);
}

} // namespace

// The empty byte array is the default display and edit value of both picture kinds.
Variant EmptyByteArray() {
    return Variant(QByteArray());
}

// --- Picture
// -------------------------------------------------------------------------------------------------

TQuorGridPictureEditorRepository::TQuorGridPictureEditorRepository() {
    FDefValueDisplay = EmptyByteArray();
    FDefValueEdit = EmptyByteArray();
    SetAlignment(TAlignment::taCenter);
    SetVerticalAlignment(TVerticalAlignment::taVerticalCenter);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridPictureEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridPictureEditor>();
}

QString TQuorGridPictureEditorRepository::ValueToText(const Variant& value) const {
    const QImage bitmap = Decoded(value);
    // A 640×480 picture shows as "[Picture 640x480]"; a value that does not decode shows as
    // "[Picture 0x0]".
    return QStringLiteral("[Picture %1x%2]").arg(bitmap.width()).arg(bitmap.height());
}

int TQuorGridPictureEditorRepository::HeightHint(int width, const Variant& value) const {
    const QImage bitmap = Decoded(value);
    // Without a width, no height is suggested, and the division below is never reached.
    if (bitmap.width() == 0)
        return -1;
    // The picture's aspect ratio is kept. A 400×300 picture at width 200 gives ratio 0.5 and
    // height 150.
    const float ratio = float(width) / float(bitmap.width());
    return Round(double(float(bitmap.height()) * ratio));
}

void TQuorGridPictureEditorRepository::SetTransformMode(TQuorTransformationMode value) {
    FTransformMode = value;
    Changed();
}

void TQuorGridPictureEditorRepository::SetWrapMode(TImageWrapMode value) {
    // An unchanged wrap mode raises no Changed.
    if (FWrapMode == value)
        return;
    FWrapMode = value;
    Changed();
}

void TQuorGridPictureEditorRepository::SetScaled(bool value) {
    FScaled = value;
    Changed();
}

void TQuorGridPictureEditorRepository::SetEmptyText(const QString& value) {
    FEmptyText = value;
    Changed();
}

TQuorGridPictureEditor::TQuorGridPictureEditor()
    : FDisplayBitmap(8, 8, QImage::Format_ARGB32_Premultiplied) {
    FDisplayBitmap.fill(Qt::transparent);
}

TQuorGridPictureEditor::~TQuorGridPictureEditor() {
    // The editor must be out of edit mode by the time it is destroyed.
    QUOR_ASSERT(!IsEditMode());
}

TQuorGridPictureEditorRepository* TQuorGridPictureEditor::Repository() const {
    return static_cast<TQuorGridPictureEditorRepository*>(GetRepository());
}

QWidget* TQuorGridPictureEditor::GetCellWidget() const {
    // Null outside edit mode, since the control exists only between CreateEditModeContext and
    // DestroyEditModeContext.
    return FPictureEdit.get();
}

void TQuorGridPictureEditor::CreateEditModeContext() {
    QUOR_ASSERT(IsEditMode());
    // A new control is made for each edit. RepositoryUpdated then applies the repository's enabled
    // state, which needs the control to exist.
    FPictureEdit = std::make_unique<TQuorPictureEdit>(ControlOwner(*this));
    FPictureEdit->OnDataChange = [this] { DataChanged(); };
    // The cell is small: the whole picture is shown, fitted to it at any size.
    FPictureEdit->SetFitToView(true);
    RepositoryUpdated();
}

void TQuorGridPictureEditor::DestroyEditModeContext() {
    // The base teardown runs while the control still exists; the control is released only
    // afterwards.
    TQuorGridEditor::DestroyEditModeContext();
    FPictureEdit.reset();
}

void TQuorGridPictureEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    // In edit mode the value goes to the control. Otherwise it is decoded once here, so PaintEvent
    // does not decode on every paint.
    if (IsEditMode())
        SetValueToControl(value);
    else
        FDisplayBitmap = Decoded(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridPictureEditor::SetValueToControl(const Variant& value) {
    if (!FPictureEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    FPictureEdit->SetBitmap(Decoded(value));
}

void TQuorGridPictureEditor::DataChanged() {
    // Changes that arrive while a value is being pushed in, or after edit mode has ended, are not
    // reported.
    if (IsContextUpdating() || !IsEditMode())
        return;
    EditingValueChanged(Encoded(FPictureEdit->GetBitmap()), false);
}

void TQuorGridPictureEditor::RepositoryUpdated() {
    if (!FPictureEdit)
        return;
    TQuorGridEditorContextUpdate update(*this);
    // Applied again whenever the repository changes; without a control there is nothing to update.
    FPictureEdit->setEnabled(Repository()->GetEnabled());
}

void TQuorGridPictureEditor::PaintEvent(TQuorPainter& painter, const TQuorGridEditorStyleOption& option) {
    const TQuorGridPictureEditorRepository* repository = Repository();
    if (!IsEmptyBitmap(FDisplayBitmap)) {
        double scale = 1;
        // The scale fits the width first, then the height if the picture is still too tall. A
        // 200×100 picture in a 100×80 cell scales by 0.5 to 100×50. In a 100×40 cell the height of
        // 50 is too much, so the scale becomes 0.4 and the size 80×40. Unscaled pictures keep
        // their own size.
        if (repository->isScaled()) {
            scale = double(option.Rect.Width()) / FDisplayBitmap.width();
            if (FDisplayBitmap.height() * scale > option.Rect.Height())
                scale = double(option.Rect.Height()) / FDisplayBitmap.height();
        }
        const TSize size(int(FDisplayBitmap.width() * scale), int(FDisplayBitmap.height() * scale));
        const TRect target =
            AlignedRect(repository->GetAlignment(), repository->GetVerticalAlignment(), size, option.Rect);
        painter.DrawBitmap(target, FDisplayBitmap,
                           repository->GetTransformMode() == TQuorTransformationMode::FastTransformation);
        return;
    }
    // Without a picture, the empty text is drawn in the palette's text colour, or in its
    // highlighted text colour when the cell is selected. A missing palette falls back to a default
    // TQuorPalette.
    TQuorPalette palette = option.Palette ? *option.Palette : TQuorPalette();
    palette.Current = option.State.testFlag(TQuorStyleStateFlag::State_Active) ? TQuorPalette::Active
                                                                               : TQuorPalette::Inactive;
    const bool selected = option.State.testFlag(TQuorStyleStateFlag::State_Selected);
    painter.SetTextColor(palette.GetColor(selected ? TQuorPalette::HighlightedText : TQuorPalette::Text));
    painter.SetFont(option.Font);
    // The horizontal alignment comes from the repository, the vertical alignment from the option.
    draw_text(painter, repository->GetEmptyText(), option.Rect, repository->GetAlignment(),
              option.VerticalAlignment, false, false);
}

// --- Picture combo
// -------------------------------------------------------------------------------------------

TQuorGridPictureComboBoxEditorRepository::TQuorGridPictureComboBoxEditorRepository() {
    FDefValueDisplay = EmptyByteArray();
    FDefValueEdit = EmptyByteArray();
    SetIcon(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_cbimageicon_png")));
    SetAlignment(TAlignment::taCenter);
    SetVerticalAlignment(TVerticalAlignment::taVerticalCenter);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridPictureComboBoxEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridPictureComboBoxEditor>();
}

TQuorGridPictureComboBoxEditor::~TQuorGridPictureComboBoxEditor() {
    QUOR_ASSERT(!IsEditMode());
}

QWidget* TQuorGridPictureComboBoxEditor::GetCellWidget() const {
    return FPictureComboBox.get();
}

void TQuorGridPictureComboBoxEditor::CreateEditModeContext() {
    QUOR_ASSERT(IsEditMode());
    FPictureComboBox = std::make_unique<TQuorPictureComboEdit>(ControlOwner(*this));
    FPictureComboBox->OnDataChange = [this] {
        // A pop-up closed while the edit ends reports nothing: the edit is over.
        if (!IsContextUpdating() && IsEditMode())
            EditingValueChanged(Encoded(FPictureComboBox->GetBitmap()), false);
    };
}

void TQuorGridPictureComboBoxEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FPictureComboBox.reset();
}

void TQuorGridPictureComboBoxEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    // Outside edit mode nothing is kept, because the cell paints only the repository's icon.
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridPictureComboBoxEditor::SetValueToControl(const Variant& value) {
    if (!FPictureComboBox)
        return;
    TQuorGridEditorContextUpdate update(*this);
    const QImage bitmap = Decoded(value);
    // A value that decodes to no picture leaves the combo's current picture as it is.
    if (bitmap.width() != 0)
        FPictureComboBox->SetBitmap(bitmap);
}

void TQuorGridPictureComboBoxEditor::PaintEvent(TQuorPainter& painter,
                                                const TQuorGridEditorStyleOption& option) {
    PaintIcon(painter, option, GetRepository()->GetIcon());
}

// --- Memo combo
// ----------------------------------------------------------------------------------------------

TQuorGridComboBoxMemoEditorRepository::TQuorGridComboBoxMemoEditorRepository() {
    // The value here is text: an empty string is the default, and each change reports the
    // control's text.
    FDefValueDisplay = Variant(QString());
    FDefValueEdit = Variant(QString());
    SetIcon(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_cbtexticon_png")));
    SetAlignment(TAlignment::taCenter);
    SetVerticalAlignment(TVerticalAlignment::taVerticalCenter);
}

std::unique_ptr<TQuorGridEditorAbstract> TQuorGridComboBoxMemoEditorRepository::CreateEditor() {
    return std::make_unique<TQuorGridComboBoxMemoEditor>();
}

TQuorGridComboBoxMemoEditor::~TQuorGridComboBoxMemoEditor() {
    QUOR_ASSERT(!IsEditMode());
}

QWidget* TQuorGridComboBoxMemoEditor::GetCellWidget() const {
    return FMemoComboBox.get();
}

void TQuorGridComboBoxMemoEditor::CreateEditModeContext() {
    // No control may be left over from an earlier edit.
    QUOR_ASSERT(IsEditMode() && !FMemoComboBox);
    FMemoComboBox = std::make_unique<TQuorMemoComboEdit>(ControlOwner(*this));
    FMemoComboBox->OnDataChange = [this] {
        if (!IsContextUpdating() && IsEditMode())
            EditingValueChanged(Variant(FMemoComboBox->GetText()), true);
    };
}

void TQuorGridComboBoxMemoEditor::DestroyEditModeContext() {
    TQuorGridEditor::DestroyEditModeContext();
    FMemoComboBox.reset();
}

void TQuorGridComboBoxMemoEditor::UpdateContext(const Variant& value) {
    TQuorGridEditorContextUpdate update(*this);
    if (IsEditMode())
        SetValueToControl(value);
    TQuorGridEditor::UpdateContext(value);
}

void TQuorGridComboBoxMemoEditor::SetValueToControl(const Variant& value) {
    if (!FMemoComboBox)
        return;
    TQuorGridEditorContextUpdate update(*this);
    FMemoComboBox->SetText(value.DisplayText());
}

void TQuorGridComboBoxMemoEditor::PaintEvent(TQuorPainter& painter,
                                             const TQuorGridEditorStyleOption& option) {
    // As with the picture combo, the cell shows only the icon and never the text.
    PaintIcon(painter, option, GetRepository()->GetIcon());
}

} // namespace Quor
