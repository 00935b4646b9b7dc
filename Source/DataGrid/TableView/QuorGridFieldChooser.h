#pragma once
// The field chooser: a button at the right of the group panel and the pop-up hanging from it, which lists
// the hidden columns (and bands) as tabs. Dragging a header onto the pop-up hides its column; dragging a
// tab out of it shows the column where it is dropped.

#include "DataGrid/View/QuorGridFieldChooserProvider.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "DataGrid/View/QuorGridViewButtons.h"

#include "Base/QuorScrolling.h"

#include <map>

namespace Quor {

class TQuorGridFieldChooserPrimitive;
class TQuorGridTableGroupPanelColumnGraphic;
class TQuorGridTableView;

// The columns of a table view in creation order.
class TQuorGridFieldChooserColumnProvider : public TQuorGridFieldChooserProviderAbstract {
public:
    explicit TQuorGridFieldChooserColumnProvider(TQuorGridTableView* view)
        : FView(view) {}
    QString GetTitle() const override { return QStringLiteral("Columns"); }
    QString GetDescription() const override {
        return QStringLiteral("Drag and drop columns here to customize layout");
    }
    std::vector<TQuorGridColumnBase*> GetFields() const override;
    TQuorGridViewBase* GetView() const override;

private:
    TQuorGridTableView* FView; // not owned
};

// One provider's list: a rotated title strip at the left and a tab per hidden field, or the description
// when nothing is hidden. Scrolls vertically when the view is too low for it.
class TQuorGridFieldChooserPanel : public TQuorScrollableGraphicPrimitive {
public:
    static constexpr int TitleGap = 5;
    static constexpr int DescriptionInset = 5;
    static constexpr int DescriptionWidth = 150; // the wrapped description's width, logical units

    TQuorGridFieldChooserPanel(TQuorGraphicPrimitive* parent, TQuorGridTableView* view,
                               TQuorGridFieldChooserProviderAbstract* provider);
    TQuorGridFieldChooserProviderAbstract* GetProvider() const { return FProvider; }
    // Entries follow the provider's fields: gone fields lose theirs, kept ones are reused, new ones added.
    void ColumnsUpdated();
    // Shows the entries of hidden fields and returns the panel's size, at most `maxHeight` high.
    TSize Arrange(int maxHeight);
    // The entries shown now, top to bottom.
    std::vector<TQuorGridTableGroupPanelColumnGraphic*> ShownEntries() const;
    bool IsShowingEmptyMessage() const { return FShowEmptyMessage; }
    void PaintEvent(TQuorPainter& painter) override;
    bool CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) override;

private:
    QFont TitleFont() const;
    QFont DescriptionFont() const;
    int StripWidth() const;
    TSize DescriptionSize() const;

    TQuorGridTableView* FView;                       // not owned
    TQuorGridFieldChooserProviderAbstract* FProvider; // not owned: the view's
    std::map<TQuorGridColumnBase*, TQuorGridTableGroupPanelColumnGraphic*> FColGroups; // children
    std::vector<TQuorGridTableGroupPanelColumnGraphic*> FShown;                       // in field order
    bool FShowEmptyMessage = false;
};

class TQuorGridFieldChooserPrimitive : public TQuorGridWinShadowedPrimitive, public IQuorGridHitSource {
public:
    static constexpr int Gap = 5;
    TQuorGridFieldChooserPrimitive(TQuorGraphicPrimitive* root, TQuorGridTableView* view);

    TQuorGridFieldChooserPanel* GetPanel(int index) const { return index == 0 ? FPanel0 : FPanel1; }
    void ColumnsUpdated();
    // The drop-target highlight while a header is dragged over it.
    void ShowDropTargetArea(bool show);
    bool IsPaintSelected() const { return FPaintSelected; }
    // Sizes the panels and places the pop-up under the button whose top-left is `button` (root content
    // coordinates) with side `buttonSize`.
    void Place(const TPoint& button, int buttonSize, int rootHeight);
    TSize SizeHint() const override { return FSizeHint; }
    int HitColumnIndex() const override { return -1; }
    void PaintBackground(TQuorPainter& painter) override;
    bool CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) override;

private:
    TQuorGridTableView* FView; // not owned
    TQuorGridFieldChooserPanel* FPanel0 = nullptr; // children
    TQuorGridFieldChooserPanel* FPanel1 = nullptr;
    TSize FSizeHint;
    int FButtonSize = 0;
    bool FPaintSelected = false;
};

// The square button at the right of the group panel that opens and closes the field chooser.
class TQuorGridFieldChooserButtonPrimitive : public TQuorGridShadeButtonPrimitive {
public:
    static constexpr int RightInset = 10;
    static constexpr int Top = 7;
    static constexpr int ZIndexAboveRoot = 100;

    // `parent` is the group panel; the chooser is made a child of `root`.
    TQuorGridFieldChooserButtonPrimitive(TQuorGraphicPrimitive* parent, TQuorGraphicPrimitive* root,
                                         TQuorGridTableView* view);
    TQuorGridFieldChooserPrimitive* GetFieldChooser() const { return FFieldChooser; }
    // Acts only while the options enable the field chooser; showing lays the view out.
    void SetFieldChooserVisible(bool visible);
    // The side of the square for the current options and metrics.
    int ButtonSize() const;
    TSize SizeHint() const override;

protected:
    // The icon fills most of the square, whatever the scale.
    void PaintContent(TQuorPainter& painter, const TQuorPalette& palette) override;

private:
    TQuorGridTableView* FView;                      // not owned
    TQuorGridFieldChooserPrimitive* FFieldChooser; // a child of the root
    QImage FIcon;
};

} // namespace Quor
