/*
 * Hosts one view at a time, a table or a banded table view, whose primitive tree becomes the
 * control's root; with no view the control paints a placeholder of a logo and a line of text.
 * Changing the view type frees the old view (ending any drag, calling BeforeDestruction, clearing
 * the root) before the new one is built and hands over its graphic. A style change reloads the
 * theme palette and copies named style resources into the view's options. Layouts are saved as a
 * node tree whose name, namespace and version are checked on load, and files are replaced only
 * after the whole document was written.
 */
#include "DataGrid/View/QuorDataGrid.h"

#include "DataGrid/BandedView/QuorGridBandedTableView.h"
#include "DataGrid/TableView/QuorGridLayoutDocument.h"
#include "DataGrid/TableView/QuorGridTableView.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include "Base/QuorPainter.h"
#include "Base/QuorResources.h"
#include "Base/QuorStyleResources.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"
#include "Platform/QuorAssert.h"

#include <QPaintEvent>

QUOR_UNIT("Source/DataGrid/QuorDataGrid");

namespace Quor {

const QString TQuorCustomDataGrid::PlaceholderText =
    QStringLiteral("The grid is not configured to show data.");

TQuorCustomDataGrid::TQuorCustomDataGrid(QWidget* parent)
    : TQuorGraphicControl(parent)
    , FThemeManager(std::make_unique<TQuorGridThemeManager>(this))
    , FMetrics(std::make_unique<TQuorGridMetrics>(this)) {
    // The palette is loaded only once the theme manager exists; StyleChanged repeats the same load
    // and SetPalette later.
    FTooltip = std::make_unique<TQuorGridTooltip>(this);
    FThemeManager->LoadPalette(this);
    SetPalette(FThemeManager->Palette());
}

TQuorCustomDataGrid::~TQuorCustomDataGrid() {
    // Freeing here clears the root and stops a drag before the view's primitives are destroyed,
    // rather than leaving the view to the member's own destruction.
    FreeView();
}

// --- View --------------------------------------------------------------------------------------------------

std::unique_ptr<TQuorGridViewBase> TQuorCustomDataGrid::CreateView(TQuorGridViewType type) {
    // Any other type leaves the pointer null: AfterConstruction is skipped and the grid shows the
    // placeholder.
    std::unique_ptr<TQuorGridViewBase> view;
    if (type == TQuorGridViewType::TableView)
        view = std::make_unique<TQuorGridTableView>(this);
    else if (type == TQuorGridViewType::BandedTableView)
        view = std::make_unique<TQuorGridBandedTableView>(this);
    if (view)
        view->AfterConstruction();
    return view;
}

void TQuorCustomDataGrid::SetViewType(TQuorGridViewType value) {
    // Choosing the current type again keeps the existing view and its settings.
    if (value == FViewType)
        return;
    FViewType = value;
    // The old view goes before CreateView runs: the argument of the next call is built before
    // SetView frees anything, so without this both views would exist at once.
    SetView(nullptr);
    SetView(CreateView(value));
    UpdateLayout();
}

// The host lets go of every primitive of the old view (pressed, hovered, focused, a drag under way) before
// the view and its primitives go.
void TQuorCustomDataGrid::FreeView() {
    if (!FView)
        return;
    // A drag under way is stopped first, since the drag state can hold the view's primitives.
    if (DragDropState() != TQuorDragDropState::dragNone)
        StopDragDrop();
    FView->BeforeDestruction();
    // The root is cleared before the reset so the control never points into a freed primitive
    // tree.
    SetRoot(nullptr);
    FView.reset();
}

void TQuorCustomDataGrid::SetView(std::unique_ptr<TQuorGridViewBase> view) {
    FreeView();
    FView = std::move(view);
    if (FView) {
        SetRoot(FView->TakeViewGraphic());
        // Every view that is set gets automatic scroll bars and the current style, whatever it had
        // before.
        FView->GetOptions().SetScrollBars(TQuorGridScrollBarsMode::ScrollAuto);
        ApplyStyleToOptions();
    }
    update();
}

void TQuorCustomDataGrid::BeginUpdate() {
    if (FView)
        FView->BeginUpdate();
}

void TQuorCustomDataGrid::EndUpdate() {
    if (FView)
        FView->EndUpdate();
}

bool TQuorCustomDataGrid::IsLocked() const {
    // With no view the grid never reports itself locked.
    return FView && FView->GetModelController().IsDataUpdating();
}

std::unique_ptr<TQuorNativeDragObject> TQuorCustomDataGrid::CreateNativeDragDropObject(const TPoint& pos) {
    return FView ? FView->CreateNativeDragDropObject(pos)
                 : TQuorGraphicControl::CreateNativeDragDropObject(pos);
}

// --- Hit test and tooltip ----------------------------------------------------------------------------------

std::unique_ptr<TQuorGridHitInfo> TQuorCustomDataGrid::GetHitInfo(const TPoint& pos) const {
    // The view may be null here; the hit info is built from it and the hit-tested primitive as
    // they are.
    return TQuorGridHitInfo::Create(FView.get(), HitTestGP(pos));
}

void TQuorCustomDataGrid::ShowTooltip(const QPoint& screenPos, const QString& text) {
    FTooltip->ShowTip(screenPos, text);
}

// --- Size and painting -------------------------------------------------------------------------------------

QSize TQuorCustomDataGrid::sizeHint() const {
    if (!RootPrimitive())
        return {DefaultWidth, DefaultHeight};
    const TSize hint = RootPrimitive()->SizeHint();
    // The root's hint is in pixels and is turned back into logical units by the scale factor.
    return FromPixelRect(TRect(0, 0, hint.cx, hint.cy), GetScaleFactor()).size().toSize();
}

void TQuorCustomDataGrid::paintEvent(QPaintEvent* event) {
    // The placeholder is painted only when there is no root primitive.
    if (RootPrimitive()) {
        TQuorGraphicControl::paintEvent(event);
        return;
    }
    QuorGuard([&] { PaintPlaceholder(); });
}

void TQuorCustomDataGrid::PaintPlaceholder() {
    TQuorPainter painter(static_cast<QPaintDevice*>(this));
    const float scale = painter.GetScaleFactor();
    const TRect bounds = painter.ToPixelRect(QRectF(rect()));
    const QImage logo = TQuorGridThemeManager::CreateGridBitmap(QLatin1String(LogoResource));
    // The logo keeps its logical size at every scale; the text's box is the text's own.
    const TSize logoSize(int(Round(logo.width() * double(scale))), int(Round(logo.height() * double(scale))));
    const int gap = int(Round(PlaceholderLogoGap * double(scale)));
    const TSize text = painter.BoundedText(PlaceholderText, false);
    const int width = text.cx + logoSize.cx + gap;
    const int height = std::max(text.cy, logoSize.cy);
    // Logo, gap and text form one block centred in the bounds: with bounds 400 wide and a block
    // 200 wide, the block starts 100 pixels in.
    const TPoint origin(bounds.Left + (bounds.Width() - width) / 2,
                        bounds.Top + (bounds.Height() - height) / 2);
    painter.DrawBitmap(
        TRect(TPoint(origin.X, origin.Y + (height - logoSize.cy) / 2), logoSize.cx, logoSize.cy), logo,
        false);
    painter.SetPenThickness(1);
    painter.SetTextColor(PlaceholderTextColor);
    const TRect textRect(TPoint(origin.X + logoSize.cx + gap, origin.Y + (height - text.cy) / 2), text.cx,
                         text.cy);
    painter.DrawText(textRect, PlaceholderText, false, 0, TAlignment::taLeftJustify,
                     TVerticalAlignment::taVerticalCenter, TTextTrimming::None);
    // The frame is drawn last, over the whole bounds.
    painter.DrawRect(bounds, PlaceholderFrameColor);
}

// --- Style -------------------------------------------------------------------------------------------------

void TQuorCustomDataGrid::StyleChanged() {
    TQuorGraphicControl::StyleChanged();
    FThemeManager->LoadPalette(this);
    SetPalette(FThemeManager->Palette());
    ApplyStyleToOptions();
}

// Named resources of the style set the options they stand for; one that is missing or of another kind
// leaves its option alone.
void TQuorCustomDataGrid::ApplyStyleToOptions() {
    if (!FView)
        return;
    TQuorGridViewOptions& options = FView->GetOptions();
    // The group palette is emptied first so a palette from a previous style does not remain.
    options.ClearGroupPalette();
    const TQuorStyleBook* style = TQuorStyleManager::Instance().StyleForWidget(this);
    const auto find = [style](const char* name, TQuorStyleResourceKind kind) -> const TQuorStyleResource* {
        const TQuorStyleResource* resource = style ? style->FindStyleResource(QLatin1String(name)) : nullptr;
        return resource && resource->Kind() == kind ? resource : nullptr;
    };
    if (const TQuorStyleResource* label = find("calendarlabelstyle.text", TQuorStyleResourceKind::Text)) {
        if (label->HasFont)
            options.SetGroupsHeaderTextFont(label->Font);
        // The colour is taken even when the resource carries no font.
        options.SetGroupsHeaderTextColor(label->Color);
    }
    if (const TQuorStyleResource* header = find("headeritemstyle.text", TQuorStyleResourceKind::Text);
        header && header->HasFont)
        options.SetColumnFont(header->Font);
    // Grid lines and border are touched only when the style has a "gridstyle" resource; if it has
    // no background rectangle, the border width drops to 0.
    if (style && style->FindStyleResource(QStringLiteral("gridstyle"))) {
        if (const TQuorStyleResource* line = find("gridstyle.linefill", TQuorStyleResourceKind::BrushObject))
            options.SetGridLineBrush(line->Brush);
        if (const TQuorStyleResource* background =
                find("gridstyle.background", TQuorStyleResourceKind::Rectangle)) {
            // The border width comes from the background's left padding alone.
            options.SetBorderWidth(int(Round(background->Padding.left())));
            options.SetBorderColor(background->Fill.Color());
        } else {
            options.SetBorderWidth(0);
        }
    }
    options.SetCellPalette(FThemeManager->Palette());
}

// --- Layout storage ----------------------------------------------------------------------------------------

bool TQuorCustomDataGrid::SaveLayoutToStream(QIODevice& device) const {
    if (!FView)
        return false;
    TQuorLayoutNode root(QStringLiteral("Tavrin:GridStorage"));
    root.SetAttribute(QStringLiteral("Type"), QStringLiteral("layout"));
    root.SetAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    // When the view refuses to save, nothing is written to the device.
    if (!FView->SaveLayout(root))
        return false;
    WriteLayoutDocument(device, root);
    return true;
}

bool TQuorCustomDataGrid::SaveLayoutToFile(const QString& fileName) const {
    // The whole document is built in memory first, so a view that fails to save leaves the file
    // untouched.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        if (!SaveLayoutToStream(buffer))
            return false;
    }
    // Unbuffered, so a write the disk takes only part of (full, or over the file size limit) is seen here:
    // a buffered device may drop the rest at close without an error and the commit would replace the old
    // layout by the truncated one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EQuorGridLayoutError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    const qint64 written = file.write(document);
    if (written != document.size()) {
        const QString reason =
            written < 0
                ? file.errorString()
                : QStringLiteral("only %1 of %2 bytes were written").arg(written).arg(document.size());
        // Cancelling drops the partly written copy and leaves any existing file as it was.
        file.cancelWriting();
        throw EQuorGridLayoutError(QStringLiteral("Cannot write %1: %2").arg(fileName, reason));
    }
    // Only a successful commit replaces the file; I/O failures throw, while a missing view or a
    // refusal returns false.
    if (!file.commit())
        throw EQuorGridLayoutError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    return true;
}

bool TQuorCustomDataGrid::LoadLayoutFromStream(QIODevice& device) {
    if (!FView)
        return false;
    // Clears the loading flag on every return, and also if a call below throws.
    struct TLoading {
        TQuorGridViewBase* View;
        explicit TLoading(TQuorGridViewBase* view)
            : View(view) {
            View->SetLayoutLoading(true);
        }
        ~TLoading() { View->SetLayoutLoading(false); }
    } loading(FView.get());
    // An earlier load's refusal is cleared so it is not shown for this one.
    FView->SetLayoutRefusal(QString());
    const TQuorLayoutNode root = ReadLayoutDocument(device);
    // Both the root name and its namespace must match; either mismatch refuses the document.
    if (root.GetName() != QStringLiteral("Tavrin:GridStorage") ||
        root.GetNamespaceUri() != QLatin1String(LayoutNamespaceUri)) {
        FView->SetLayoutRefusal(QStringLiteral("The file is not a grid layout."));
        return false;
    }
    if (root.GetAttribute(QStringLiteral("Version")) != QStringLiteral("1.0")) {
        FView->SetLayoutRefusal(QStringLiteral("The layout has version \"%1\"; this grid reads version 1.0.")
                                    .arg(root.GetAttribute(QStringLiteral("Version")).left(20)));
        return false;
    }
    if (FView->LoadLayout(root))
        return true;
    // A reason set by the view itself is kept; the generic one is used only when it left none.
    if (FView->GetLayoutRefusal().isEmpty())
        FView->SetLayoutRefusal(QStringLiteral("The view cannot apply the layout."));
    return false;
}

bool TQuorCustomDataGrid::LoadLayoutFromFile(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened throws, whereas a document that cannot be applied returns false
    // with a refusal reason.
    if (!file.open(QIODevice::ReadOnly))
        throw EQuorGridLayoutError(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    return LoadLayoutFromStream(file);
}

} // namespace Quor
