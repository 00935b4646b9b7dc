/*
 * Ties a column to its view. The index is looked up in the view's column list on each call, and
 * the header primitive is built by the view's root graphic when one exists. Setters return early
 * on an unchanged value. Most then report through the PropertyChanged hook, while text alignment
 * and visibility go to the view's own notifications.
 */
#include "DataGrid/View/QuorGridColumnBase.h"

#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"

namespace Quor {

TQuorGridColumnPrimitive::TQuorGridColumnPrimitive(TQuorGraphicPrimitive* parent, TQuorGridColumnBase* column)
    : TQuorStyledGraphicPrimitive(parent)
    , FColumn(column) {
    // The ID marks this primitive as a column header in hit tests.
    SetID(int(TQuorGridHitInfo::hitColumn));
    // Starts InitialWidth (65) pixels wide, with zero height.
    SetRect(TRect(0, 0, InitialWidth, 0));
}

int TQuorGridColumnPrimitive::HitColumnIndex() const {
    // A detached header reports -1.
    return FColumn ? FColumn->GetIndex() : -1;
}

TQuorGridColumnBase::TQuorGridColumnBase(TQuorGridViewBase* view, const QString& caption)
    : FCaption(caption)
    , FView(view) {
    // Without a root graphic, FGPrimitive stays null.
    if (TQuorGridViewPrimitiveBase* root = view->GetViewGraphic())
        FGPrimitive = root->CreateColumnPrimitive(this).release(); // owned by its parent from now on
}

TQuorGridColumnBase::~TQuorGridColumnBase() {
    // Deleting a null pointer does nothing, so a column without a header is freed safely.
    delete FGPrimitive;
}

void TQuorGridColumnBase::ColumnCreated() {
    FView->ColumnCreated(this);
}

void TQuorGridColumnBase::ColumnDestroying() {
    FView->ColumnDestroying(this);
}

int TQuorGridColumnBase::GetIndex() const {
    return FView->IndexOfColumn(this);
}

void TQuorGridColumnBase::SetCaption(const QString& value) {
    if (FCaption == value)
        return;
    FCaption = value;
    PropertyChanged();
}

void TQuorGridColumnBase::SetIcon(const QImage& value) {
    // Has no equality check, so every call raises PropertyChanged. The copy keeps the column's
    // icon apart from the caller's image.
    FIcon = value.isNull() ? QImage() : value.copy();
    PropertyChanged();
}

void TQuorGridColumnBase::SetIconApperance(TQuorIconApperance value) {
    if (FIconApperance == value)
        return;
    FIconApperance = value;
    PropertyChanged();
}

void TQuorGridColumnBase::SetTextAlignment(TAlignment value) {
    if (FTextAlignment == value)
        return;
    FTextAlignment = value;
    // Reported to the view instead of PropertyChanged.
    FView->TextAlignmentChanged(this);
}

void TQuorGridColumnBase::SetTextVerticalAlignment(TVerticalAlignment value) {
    if (FTextVerticalAlignment == value)
        return;
    FTextVerticalAlignment = value;
    PropertyChanged();
}

void TQuorGridColumnBase::SetTextElideMode(TQuorTextElideMode value) {
    if (FTextElideMode == value)
        return;
    FTextElideMode = value;
    PropertyChanged();
}

void TQuorGridColumnBase::SetTextOrientation(TQuorTextOrientation value) {
    if (FTextOrientation == value)
        return;
    FTextOrientation = value;
    PropertyChanged();
}

void TQuorGridColumnBase::SetDecorationColor(TAlphaColor value) {
    if (FDecorationColor == value)
        return;
    FDecorationColor = value;
    PropertyChanged();
}

void TQuorGridColumnBase::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    // Reported to the view instead of PropertyChanged.
    FView->ColumnVisibleChanged(this);
}

} // namespace Quor
