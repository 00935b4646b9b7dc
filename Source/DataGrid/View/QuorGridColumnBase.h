#pragma once
// A view column (or band): caption, icon, text alignment and visibility, with its header primitive. The view
// owns its columns; a column's index is its position in the view's column list.

#include "Base/QuorStyledControls.h"
#include "Base/QuorText.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "Platform/QuorTypes.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <memory>

namespace Quor {

class TQuorGridColumnBase;
class TQuorGridModelDataBinding;
class TQuorGridViewBase;

enum class TQuorTextOrientation { Horizontal, Vertical };

// The header primitive of a column.
class TQuorGridColumnPrimitive : public TQuorStyledGraphicPrimitive, public IQuorGridHitSource {
public:
    static constexpr int InitialWidth = 65;

    TQuorGridColumnPrimitive(TQuorGraphicPrimitive* parent, TQuorGridColumnBase* column);
    TQuorGridColumnBase* GetColumn() const { return FColumn; }
    // A header that outlives its column (while it is dragged) names no column.
    void DetachColumn() { FColumn = nullptr; }
    int HitColumnIndex() const override;
    bool IsFirst() const { return FFirst; }
    bool IsLast() const { return FLast; }
    void SetFirstLast(bool first, bool last) {
        FFirst = first;
        FLast = last;
    }

private:
    TQuorGridColumnBase* FColumn; // not owned
    bool FFirst = false;
    bool FLast = false;
};

class TQuorGridColumnBase {
public:
    TQuorGridColumnBase(TQuorGridViewBase* view, const QString& caption);
    virtual ~TQuorGridColumnBase();
    TQuorGridColumnBase(const TQuorGridColumnBase&) = delete;
    TQuorGridColumnBase& operator=(const TQuorGridColumnBase&) = delete;

    // Hooks: after the view listed the column, before it takes it out, after a property changed.
    virtual void ColumnCreated();
    virtual void ColumnDestroying();
    virtual void PropertyChanged() {}
    // A click on the header (the table column sorts).
    virtual void DoClick(TShiftState /*shift*/) {}
    virtual bool IsShowingFirst() const { return false; }
    virtual bool IsShowingLast() const { return false; }
    // Whether the header sorts on click (and so keeps room for its indicator).
    virtual bool IsSortEnabled() const { return false; }
    // The table column's binding; other columns have none.
    virtual TQuorGridModelDataBinding* GetDataBinding() const { return nullptr; }

    TQuorGridViewBase* GetView() const { return FView; }
    int GetIndex() const;
    const QString& GetCaption() const { return FCaption; }
    void SetCaption(const QString& value);
    const QImage& GetIcon() const { return FIcon; }
    // A null image removes the icon; any other is copied.
    void SetIcon(const QImage& value);
    TQuorIconApperance GetIconApperance() const { return FIconApperance; }
    void SetIconApperance(TQuorIconApperance value);
    TAlignment GetTextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment value);
    TVerticalAlignment GetTextVerticalAlignment() const { return FTextVerticalAlignment; }
    void SetTextVerticalAlignment(TVerticalAlignment value);
    TQuorTextElideMode GetTextElideMode() const { return FTextElideMode; }
    void SetTextElideMode(TQuorTextElideMode value);
    TQuorTextOrientation GetTextOrientation() const { return FTextOrientation; }
    void SetTextOrientation(TQuorTextOrientation value);
    TAlphaColor GetDecorationColor() const { return FDecorationColor; }
    void SetDecorationColor(TAlphaColor value);
    bool IsVisible() const { return FVisible; }
    void SetVisible(bool value);
    TQuorGridColumnPrimitive* GetGPrimitive() const { return FGPrimitive; }
    const QFont& GetStyleOptionFont() const { return FStyleOptionFont; }
    void SetStyleOptionFont(const QFont& font) { FStyleOptionFont = font; }

private:
    QString FCaption;
    QImage FIcon;
    TQuorIconApperance FIconApperance = TQuorIconApperance::IconAlignLeft;
    TAlignment FTextAlignment = TAlignment::taLeftJustify;
    TVerticalAlignment FTextVerticalAlignment = TVerticalAlignment::taVerticalCenter;
    TQuorTextElideMode FTextElideMode = TQuorTextElideMode::ElideRight;
    TQuorTextOrientation FTextOrientation = TQuorTextOrientation::Horizontal;
    TAlphaColor FDecorationColor = 0;
    bool FVisible = true;
    TQuorGridColumnPrimitive* FGPrimitive = nullptr; // owned by its parent primitive, freed by the column
    TQuorGridViewBase* FView;                        // not owned
    QFont FStyleOptionFont;
};

} // namespace Quor
