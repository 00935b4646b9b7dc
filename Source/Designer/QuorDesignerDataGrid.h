#pragma once
// TQuorDesignerDataGrid: the data grid as a form stores it. ViewType and the view options set at design
// time are Qt properties. Each has a "stored" test, is<Property>Stored, that holds only when the value
// differs from the option's stored default; Qt 6 properties cannot name such a function, so the tests are
// invokable and a form writer asks them by name, keeping only what differs. The accessors follow Qt's naming
// because uic-generated code calls set<Property>; the grid's own Get…/Set… stay the way to use it in code.
//
// The options belong to the view: without one (ViewType UndefinedView) they read as their defaults and
// setting them does nothing. A form therefore sets ViewType first, which the declaration order keeps.

#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewOptions.h"

#include <memory>

namespace Quor {

class TQuorDesignerDataGrid : public TQuorDataGrid {
    Q_OBJECT
    Q_PROPERTY(ViewTypeKind ViewType READ viewType WRITE setViewType)
    Q_PROPERTY(bool FieldChooserEnabled READ fieldChooserEnabled WRITE setFieldChooserEnabled)
    Q_PROPERTY(bool AlternatingRowColors READ alternatingRowColors WRITE setAlternatingRowColors)
    Q_PROPERTY(LinesStyle GridLines READ gridLines WRITE setGridLines)
    Q_PROPERTY(int GridLineWidth READ gridLineWidth WRITE setGridLineWidth)
    Q_PROPERTY(bool GroupsHeader READ groupsHeader WRITE setGroupsHeader)
    Q_PROPERTY(QString GroupsHeaderText READ groupsHeaderText WRITE setGroupsHeaderText)
    Q_PROPERTY(bool ZoomEnabled READ zoomEnabled WRITE setZoomEnabled)
    Q_PROPERTY(double ZoomFactor READ zoomFactor WRITE setZoomFactor)
    Q_PROPERTY(bool FilterEnabled READ filterEnabled WRITE setFilterEnabled)
    Q_PROPERTY(ScrollItemStyle ScrollRowStyle READ scrollRowStyle WRITE setScrollRowStyle)
    Q_PROPERTY(bool RubberBandSelection READ rubberBandSelection WRITE setRubberBandSelection)
    Q_PROPERTY(SelectionPolicyKind SelectionPolicy READ selectionPolicy WRITE setSelectionPolicy)
    Q_PROPERTY(QString NewRowText READ newRowText WRITE setNewRowText)

public:
    // The grid's enumerations with the same values in the same order, so that the meta-object can name
    // them in form files.
    enum ViewTypeKind { UndefinedView, TableView, BandedTableView };
    Q_ENUM(ViewTypeKind)
    enum LinesStyle { LinesNone, LinesBoth, LinesBoth2D, LinesHorizontal, LinesHorizontal2D, LinesVertical };
    Q_ENUM(LinesStyle)
    enum ScrollItemStyle { ScrollByItem, ScrollByPixel };
    Q_ENUM(ScrollItemStyle)
    enum SelectionPolicyKind {
        IgnoreSelection,
        RowSelection,
        CellSelection,
        MultiRowSelection,
        MultiCellSelection
    };
    Q_ENUM(SelectionPolicyKind)

    explicit TQuorDesignerDataGrid(QWidget* parent = nullptr);
    ~TQuorDesignerDataGrid() override;

    ViewTypeKind viewType() const { return static_cast<ViewTypeKind>(GetViewType()); }
    void setViewType(ViewTypeKind value) { SetViewType(static_cast<TQuorGridViewType>(value)); }
    Q_INVOKABLE bool isViewTypeStored() const { return GetViewType() != TQuorGridViewType::UndefinedView; }

    bool fieldChooserEnabled() const { return Options().GetFieldChooserEnabled(); }
    void setFieldChooserEnabled(bool value);
    Q_INVOKABLE bool isFieldChooserEnabledStored() const;
    bool alternatingRowColors() const { return Options().GetAlternatingRowColors(); }
    void setAlternatingRowColors(bool value);
    Q_INVOKABLE bool isAlternatingRowColorsStored() const;
    LinesStyle gridLines() const { return static_cast<LinesStyle>(Options().GetGridLines()); }
    void setGridLines(LinesStyle value);
    Q_INVOKABLE bool isGridLinesStored() const;
    int gridLineWidth() const { return Options().GetGridLineWidth(); }
    void setGridLineWidth(int value);
    Q_INVOKABLE bool isGridLineWidthStored() const;
    bool groupsHeader() const { return Options().GetGroupsHeader(); }
    void setGroupsHeader(bool value);
    Q_INVOKABLE bool isGroupsHeaderStored() const;
    QString groupsHeaderText() const { return Options().GetGroupsHeaderText(); }
    void setGroupsHeaderText(const QString& value);
    Q_INVOKABLE bool isGroupsHeaderTextStored() const { return Options().IsGroupsHeaderTextStored(); }
    bool zoomEnabled() const { return Options().GetZoomEnabled(); }
    void setZoomEnabled(bool value);
    Q_INVOKABLE bool isZoomEnabledStored() const;
    // The stored factor, not the effective one: a form keeps the factor while zoom is off.
    double zoomFactor() const { return Options().GetStoredZoomFactor(); }
    void setZoomFactor(double value);
    Q_INVOKABLE bool isZoomFactorStored() const { return Options().IsZoomFactorStored(); }
    bool filterEnabled() const { return Options().GetFilterEnabled(); }
    void setFilterEnabled(bool value);
    Q_INVOKABLE bool isFilterEnabledStored() const;
    ScrollItemStyle scrollRowStyle() const {
        return static_cast<ScrollItemStyle>(Options().GetScrollRowStyle());
    }
    void setScrollRowStyle(ScrollItemStyle value);
    Q_INVOKABLE bool isScrollRowStyleStored() const;
    bool rubberBandSelection() const { return Options().GetRubberBandSelection(); }
    void setRubberBandSelection(bool value);
    Q_INVOKABLE bool isRubberBandSelectionStored() const;
    SelectionPolicyKind selectionPolicy() const {
        return static_cast<SelectionPolicyKind>(Options().GetSelectionPolicy());
    }
    void setSelectionPolicy(SelectionPolicyKind value);
    Q_INVOKABLE bool isSelectionPolicyStored() const;
    QString newRowText() const { return Options().GetNewRowText(); }
    void setNewRowText(const QString& value);
    Q_INVOKABLE bool isNewRowTextStored() const { return Options().IsNewRowTextStored(); }

private:
    // The view's options, or the defaults while there is no view.
    const TQuorGridViewOptions& Options() const;
    // The view's options; nil without a view.
    TQuorGridViewOptions* ViewOptions() const;

    // Options as a fresh view has them: the stored defaults the "stored" tests compare with.
    const std::unique_ptr<const TQuorGridViewOptions> FDefaults;
};

} // namespace Quor
