/*
 * A settings column that drives a data grid's table-view options from check boxes, combo boxes, a
 * zoom slider and buttons that save and load the layout. The constructor builds every control in
 * its initial state before ConnectHandlers wires the signals, so those initial states fire no
 * handler. Initialize must then be given the grid: every handler reaches the options through
 * Options(), which asserts a grid with a root view. Each handler reads one control and writes the
 * matching option. ApplyControls runs all of them so a newly switched view takes the panel's
 * state, and calls made by signals run inside QuorGuard.
 */
#include "DemoSettingsFrame.h"

#include "DataGrid/TableView/QuorGridLayoutDocument.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

QUOR_UNIT("Examples/Shared/DemoSettingsFrame");

namespace Quor {

namespace {

constexpr QMargins GroupBoxPadding(10, 20, 10, 10);
constexpr int RowTopMargin = 7;
// Fixed width of each combo row's label, so the combo boxes of all rows start at the same x.
constexpr int LabelWidth = 113;
constexpr int ButtonsHeight = 50;
constexpr int ButtonsPadding = 5;
constexpr QSize LayoutButtonSize(100, 40);
constexpr int LoadButtonRightMargin = 20;
// Converts between zoom factor and slider value: a factor of 1.25 is slider value 125.
constexpr float PercentPerFactor = 100.0f;

// The combo boxes' items in the order of the option enumerations they stand for, in words a user reads
// (the enumerations' own names did not fit the combo box).
const QStringList GridLineStyleItems = {"None",       "Both",          "Both 2D",
                                        "Horizontal", "Horizontal 2D", "Vertical"};
// NewRowPlaceComboBoxChange maps these items by index: 1 is Top, 2 is Bottom, and anything else is
// Hide.
const QStringList NewRowPlaceItems = {"Hide", "Top", "Bottom"};
// Item i is cast straight to the selection policy enumeration, so this order must match the
// enumeration.
const QStringList SelectionPolicyItems = {"IgnoreSelection", "RowSelection", "CellSelection",
                                          "MultiRowSelection", "MultiCellSelection"};

// Creates a named check box in its initial state and adds it to the layout; no handler is
// connected yet, so setChecked triggers nothing.
QCheckBox* AddCheckBox(QBoxLayout* layout, QWidget* parent, const char* name, const QString& text,
                       bool checked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

// A row of a label 113 wide and a combo box that fills the rest.
QWidget* AddComboRow(QBoxLayout* layout, QWidget* parent, const char* name, const QString& text,
                     const QStringList& items, int selected, QLabel** label, QComboBox** combo) {
    // The row widget is returned so callers can hide the label and the combo box together, as
    // EnableSelectionPolicySetting and EnableNewRowPositionSetting do.
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(name));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    *label = new QLabel(text, row);
    (*label)->setFixedWidth(LabelWidth);
    *combo = new QComboBox(row);
    (*combo)->addItems(items);
    (*combo)->setCurrentIndex(selected);
    // The label keeps its fixed width, and the combo box takes the rest of the row with stretch 1.
    rowLayout->addWidget(*label);
    rowLayout->addWidget(*combo, 1);
    layout->addWidget(row);
    return row;
}

} // namespace

const QString TQuorDataGridSettingsFrame::LayoutFileFilter =
    QStringLiteral("XML files (*.xml *.XML);;Any file (*)");
const QString TQuorDataGridSettingsFrame::FileDoesNotExist = QStringLiteral("File does not exist.");

TQuorDataGridSettingsFrame::TQuorDataGridSettingsFrame(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DataGridSettingsFrame"));
    // The controls must exist before ConnectHandlers takes their pointers; in the other order it
    // would connect null pointers.
    CreateControls();
    ConnectHandlers();
}

void TQuorDataGridSettingsFrame::CreateControls() {
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    SettingsGroupBox = new QGroupBox(QStringLiteral("Settings"), this);
    frameLayout->addWidget(SettingsGroupBox);
    QWidget* box = SettingsGroupBox;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(GroupBoxPadding);
    rows->setSpacing(RowTopMargin);

    AutoWidthCheckBox =
        AddCheckBox(rows, box, "AutoWidthCheckBox", QStringLiteral("Column Auto Width"), false);
    FastScrollCheckBox =
        AddCheckBox(rows, box, "FastScrollCheckBox", QStringLiteral("Fast Scroll Effect"), false);
    DottedGridLineCheckBox =
        AddCheckBox(rows, box, "DottedGridLineCheckBox", QStringLiteral("Dotted Grid Line"), false);
    // The line style box starts at GridLineStyleStartItem. Initialize does not copy grid lines
    // from the grid, so the grid keeps its own until the box changes or ApplyControls runs.
    LineStyleLayout =
        AddComboRow(rows, box, "LineStyleLayout", QStringLiteral("Line Style:"), GridLineStyleItems,
                    GridLineStyleStartItem, &GridLineStyleLabel, &GridLineStyleComboBox);
    FrozenRowsCheckBox =
        AddCheckBox(rows, box, "FrozenRowsCheckBox", QStringLiteral("Allow Pin the Rows (new)"), false);
    VerScrollingByPixelsCheckBox = AddCheckBox(rows, box, "VerScrollingByPixelsCheckBox",
                                               QStringLiteral("Vertical scrolling By Pixels"), false);
    TransparentBackgroundCheckBox = AddCheckBox(rows, box, "TransparentBackgroundCheckBox",
                                                QStringLiteral("Transparent Background"), false);
    // This is the only check box that starts checked; Initialize then sets it from the grid's
    // new-row highlight effect.
    NewRowFlashingCheckBox =
        AddCheckBox(rows, box, "NewRowFlashingCheckBox", QStringLiteral("New Row Flashing"), true);
    RowsQuickSelection =
        AddCheckBox(rows, box, "RowsQuickSelection", QStringLiteral("Rows Quick Selection"), false);
    BandedViewCheckBox = AddCheckBox(rows, box, "BandedViewCheckBox", QStringLiteral("Banded view"), false);
    NewRowPlaceLayout =
        AddComboRow(rows, box, "NewRowPlaceLayout", QStringLiteral("Position:"), NewRowPlaceItems,
                    NewRowPlaceStartItem, &NewRowPlaceLabel, &NewRowPlaceComboBox);
    SelectionPolicyLayout = AddComboRow(
        rows, box, "SelectionPolicyLayout", QStringLiteral("Selection Policy:"), SelectionPolicyItems,
        SelectionPolicyStartItem, &SelectionPolicyLabel, &SelectionPolicyComboBox);
    CreateZoomPanel();
    rows->addWidget(ZoomPanel);
    CreateLayoutButtons();
    rows->addWidget(LayoutButtonsLayout);
    // The final stretch takes any spare height, so the rows stay packed at the top of the group
    // box.
    rows->addStretch(1);
}

void TQuorDataGridSettingsFrame::CreateZoomPanel() {
    ZoomPanel = new QFrame(SettingsGroupBox);
    ZoomPanel->setObjectName(QStringLiteral("ZoomPanel"));
    ZoomPanel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(ZoomPanel);
    layout->setSpacing(RowTopMargin);
    ZoomCheckBox = AddCheckBox(layout, ZoomPanel, "ZoomCheckBox", QStringLiteral("Zoom Enabled"), false);
    ZoomIndicatorCheckBox =
        AddCheckBox(layout, ZoomPanel, "ZoomIndicatorCheckBox", QStringLiteral("Show Zoom Indicator"), false);
    ZoomTrackBar = new QSlider(Qt::Horizontal, ZoomPanel);
    ZoomTrackBar->setObjectName(QStringLiteral("ZoomTrackBar"));
    // The slider starts at ZoomMinimum without firing anything, because handlers are connected
    // later; Initialize then moves it to the grid's stored zoom.
    ZoomTrackBar->setRange(ZoomMinimum, ZoomMaximum);
    ZoomTrackBar->setSingleStep(ZoomStep);
    ZoomTrackBar->setPageStep(ZoomStep);
    ZoomTrackBar->setValue(ZoomMinimum);
    layout->addWidget(ZoomTrackBar);
}

void TQuorDataGridSettingsFrame::CreateLayoutButtons() {
    LayoutButtonsLayout = new QWidget(SettingsGroupBox);
    LayoutButtonsLayout->setFixedHeight(ButtonsHeight);
    auto* layout = new QHBoxLayout(LayoutButtonsLayout);
    layout->setContentsMargins(ButtonsPadding, ButtonsPadding, ButtonsPadding, ButtonsPadding);
    // The leading stretch pushes both buttons to the right, and 20 pixels are kept after Load
    // Layout.
    layout->addStretch(1);
    SaveLayoutButton = new QPushButton(QStringLiteral("Save Layout"), LayoutButtonsLayout);
    SaveLayoutButton->setObjectName(QStringLiteral("SaveLayoutButton"));
    LoadLayoutButton = new QPushButton(QStringLiteral("Load Layout"), LayoutButtonsLayout);
    LoadLayoutButton->setObjectName(QStringLiteral("LoadLayoutButton"));
    for (QPushButton* button : {SaveLayoutButton, LoadLayoutButton}) {
        button->setFixedSize(LayoutButtonSize);
        layout->addWidget(button);
    }
    layout->addSpacing(LoadButtonRightMargin);
}

// Handlers run behind QuorGuard: a failure is reported to the user and the program goes on.
void TQuorDataGridSettingsFrame::ConnectHandlers() {
    // Each toggled signal calls its handler through a member pointer inside QuorGuard. The toggled
    // value is ignored, because every handler reads its control again.
    const auto onToggle = [this](QCheckBox* box, void (TQuorDataGridSettingsFrame::*handler)()) {
        connect(box, &QCheckBox::toggled, this,
                [this, handler] { QuorGuard([this, handler] { (this->*handler)(); }); });
    };
    onToggle(AutoWidthCheckBox, &TQuorDataGridSettingsFrame::AutoWidthCheckBoxChange);
    onToggle(FastScrollCheckBox, &TQuorDataGridSettingsFrame::FastScrollCheckBoxChange);
    onToggle(DottedGridLineCheckBox, &TQuorDataGridSettingsFrame::DottedGridLineCheckBoxChange);
    onToggle(FrozenRowsCheckBox, &TQuorDataGridSettingsFrame::FrozenRowsCheckBoxChange);
    onToggle(VerScrollingByPixelsCheckBox, &TQuorDataGridSettingsFrame::VerScrollingByPixelsCheckBoxChange);
    onToggle(TransparentBackgroundCheckBox, &TQuorDataGridSettingsFrame::TransparentBackgroundCheckBoxChange);
    onToggle(NewRowFlashingCheckBox, &TQuorDataGridSettingsFrame::NewRowFlashingCheckBoxChange);
    onToggle(RowsQuickSelection, &TQuorDataGridSettingsFrame::RowsQuickSelectionChange);
    onToggle(BandedViewCheckBox, &TQuorDataGridSettingsFrame::BandedViewCheckBoxChange);
    onToggle(ZoomCheckBox, &TQuorDataGridSettingsFrame::ZoomCheckBoxChange);
    onToggle(ZoomIndicatorCheckBox, &TQuorDataGridSettingsFrame::ZoomIndicatorCheckBoxChange);
    const auto onIndex = [this](QComboBox* combo, void (TQuorDataGridSettingsFrame::*handler)()) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, handler] { QuorGuard([this, handler] { (this->*handler)(); }); });
    };
    onIndex(GridLineStyleComboBox, &TQuorDataGridSettingsFrame::GridLineStyleComboBoxChange);
    onIndex(NewRowPlaceComboBox, &TQuorDataGridSettingsFrame::NewRowPlaceComboBoxChange);
    onIndex(SelectionPolicyComboBox, &TQuorDataGridSettingsFrame::SelectionPolicyComboBoxChange);
    connect(ZoomTrackBar, &QSlider::valueChanged, this,
            [this] { QuorGuard([this] { ZoomTrackBarChange(); }); });
    connect(SaveLayoutButton, &QPushButton::clicked, this,
            [this] { QuorGuard([this] { SaveLayoutButtonClick(); }); });
    connect(LoadLayoutButton, &QPushButton::clicked, this,
            [this] { QuorGuard([this] { LoadLayoutButtonClick(); }); });
}

// Every handler goes through here. The options are those of the grid's current root view, read as
// a TQuorGridTableView, so they follow the view after a view-type switch.
TQuorGridTableViewOptions& TQuorDataGridSettingsFrame::Options() const {
    QUOR_ASSERT(FGrid && FGrid->GetRootView());
    return static_cast<TQuorGridTableView*>(FGrid->GetRootView())->GetOptions();
}

void TQuorDataGridSettingsFrame::Initialize(TQuorDataGrid* grid) {
    // The grid must already have a view type, since Options() needs its root view.
    QUOR_ASSERT(grid && grid->GetViewType() != TQuorDataGrid::TQuorGridViewType::UndefinedView);
    FGrid = grid;
    FGrid->setFocus();
    // Both combo rows stay hidden until EnableSelectionPolicySetting or
    // EnableNewRowPositionSetting shows them.
    EnableSelectionPolicySetting(false);
    EnableNewRowPositionSetting(false);
    // Copying runs the change handler of every control whose state changes, which writes the same value
    // back; the controls not listed keep their initial states.
    const TQuorGridTableViewOptions& options = Options();
    TransparentBackgroundCheckBox->setChecked(options.GetTransparentBackground());
    AutoWidthCheckBox->setChecked(options.GetColumnAutoWidth());
    FastScrollCheckBox->setChecked(options.GetFastScrollEffect());
    ZoomCheckBox->setChecked(options.GetZoomEnabled());
    ZoomIndicatorCheckBox->setChecked(options.GetZoomIndicatorActive());
    FrozenRowsCheckBox->setChecked(options.GetRowFrozenButtonVisible());
    NewRowFlashingCheckBox->setChecked(options.GetNewRowHighlightEffect() ==
                                       TQuorGridRowHighlightEffect::RowFlashEffect);
    // The enumeration's value is used directly as the combo index, so this relies on the item
    // lists keeping enumeration order.
    SelectionPolicyComboBox->setCurrentIndex(int(options.GetSelectionPolicy()));
    NewRowPlaceComboBox->setCurrentIndex(int(options.GetNewRowPlace()));
    // The track bar starts at the grid's zoom, so its first move changes the zoom by one step only.
    ZoomTrackBar->setValue(int(Round(options.GetStoredZoomFactor() * PercentPerFactor)));
}

void TQuorDataGridSettingsFrame::BandedViewCheckBoxChange() {
    using TViewType = TQuorDataGrid::TQuorGridViewType;
    // The data source is read from the root view before the switch and set on the root view the
    // grid has afterwards.
    TDataSource* source = FGrid->GetRootView()->GetDataSource();
    FGrid->SetViewType(BandedViewCheckBox->isChecked() ? TViewType::BandedTableView : TViewType::TableView);
    FGrid->GetRootView()->SetDataSource(source);
    // The callback, if set, sees the grid after the switch and before the options are reapplied.
    if (OnViewTypeChange)
        OnViewTypeChange(FGrid);
    // Brings the new view's options back in line with every control on the panel.
    ApplyControls();
}

void TQuorDataGridSettingsFrame::ApplyControls() {
    // These handlers are called directly, outside QuorGuard, so an exception reaches
    // ApplyControls' caller. The slider is applied last.
    AutoWidthCheckBoxChange();
    FastScrollCheckBoxChange();
    DottedGridLineCheckBoxChange();
    GridLineStyleComboBoxChange();
    FrozenRowsCheckBoxChange();
    VerScrollingByPixelsCheckBoxChange();
    TransparentBackgroundCheckBoxChange();
    NewRowFlashingCheckBoxChange();
    RowsQuickSelectionChange();
    NewRowPlaceComboBoxChange();
    SelectionPolicyComboBoxChange();
    ZoomCheckBoxChange();
    ZoomIndicatorCheckBoxChange();
    ZoomTrackBarChange();
}

// Shows or hides the label and the combo box as one row.
void TQuorDataGridSettingsFrame::EnableSelectionPolicySetting(bool enabled) {
    SelectionPolicyLayout->setVisible(enabled);
}

void TQuorDataGridSettingsFrame::EnableNewRowPositionSetting(bool enabled) {
    NewRowPlaceLayout->setVisible(enabled);
}

void TQuorDataGridSettingsFrame::AutoWidthCheckBoxChange() {
    Options().SetColumnAutoWidth(AutoWidthCheckBox->isChecked());
}

void TQuorDataGridSettingsFrame::FastScrollCheckBoxChange() {
    Options().SetFastScrollEffect(FastScrollCheckBox->isChecked());
}

void TQuorDataGridSettingsFrame::DottedGridLineCheckBoxChange() {
    Options().SetGridLineStrokeDash(DottedGridLineCheckBox->isChecked() ? TStrokeDash::Dot
                                                                        : TStrokeDash::Solid);
}

void TQuorDataGridSettingsFrame::GridLineStyleComboBoxChange() {
    const int item = GridLineStyleComboBox->currentIndex();
    // An out-of-range index, such as -1 for an empty box, falls back to LinesBoth.
    const bool valid = item >= 0 && item < GridLineStyleItems.size();
    Options().SetGridLines(valid ? TQuorGridLinesStyle(item) : TQuorGridLinesStyle::LinesBoth);
}

void TQuorDataGridSettingsFrame::FrozenRowsCheckBoxChange() {
    TQuorGridTableViewOptions& options = Options();
    options.SetRowFrozenButtonVisible(FrozenRowsCheckBox->isChecked());
    // One check box drives two options: the row pin button and quick selection of the frozen area.
    options.SetFrozenPlaceQuickSelection(FrozenRowsCheckBox->isChecked());
}

void TQuorDataGridSettingsFrame::VerScrollingByPixelsCheckBoxChange() {
    Options().SetScrollRowStyle(VerScrollingByPixelsCheckBox->isChecked()
                                    ? TQuorGridScrollItemStyle::ScrollByPixel
                                    : TQuorGridScrollItemStyle::ScrollByItem);
}

void TQuorDataGridSettingsFrame::TransparentBackgroundCheckBoxChange() {
    Options().SetTransparentBackground(TransparentBackgroundCheckBox->isChecked());
}

void TQuorDataGridSettingsFrame::NewRowFlashingCheckBoxChange() {
    Options().SetNewRowHighlightEffect(NewRowFlashingCheckBox->isChecked()
                                           ? TQuorGridRowHighlightEffect::RowFlashEffect
                                           : TQuorGridRowHighlightEffect::RowAlphaEffect);
}

void TQuorDataGridSettingsFrame::RowsQuickSelectionChange() {
    Options().SetRowsQuickSelection(RowsQuickSelection->isChecked());
}

void TQuorDataGridSettingsFrame::NewRowPlaceComboBoxChange() {
    // Index 0 (Hide), -1 and any other value all give NewRowNone.
    switch (NewRowPlaceComboBox->currentIndex()) {
    case 1:
        Options().SetNewRowPlace(TQuorGridNewRowPlace::NewRowTop);
        break;
    case 2:
        Options().SetNewRowPlace(TQuorGridNewRowPlace::NewRowBottom);
        break;
    default:
        Options().SetNewRowPlace(TQuorGridNewRowPlace::NewRowNone);
        break;
    }
}

void TQuorDataGridSettingsFrame::SelectionPolicyComboBoxChange() {
    const int item = SelectionPolicyComboBox->currentIndex();
    // Only indices from RowSelection to MultiCellSelection are used as they are; every other index
    // gives IgnoreSelection.
    const bool valid = item >= int(TQuorGridSelectionPolicy::RowSelection) &&
                       item <= int(TQuorGridSelectionPolicy::MultiCellSelection);
    Options().SetSelectionPolicy(valid ? TQuorGridSelectionPolicy(item)
                                       : TQuorGridSelectionPolicy::IgnoreSelection);
}

void TQuorDataGridSettingsFrame::ZoomCheckBoxChange() {
    Options().SetZoomEnabled(ZoomCheckBox->isChecked());
}

void TQuorDataGridSettingsFrame::ZoomIndicatorCheckBoxChange() {
    Options().SetZoomIndicatorActive(ZoomIndicatorCheckBox->isChecked());
}

void TQuorDataGridSettingsFrame::ZoomTrackBarChange() {
    // Whole steps only: 110 gives 100 %, so the factor runs 0.25 to 5.00 in steps of 0.25.
    const int percent = ZoomTrackBar->value() / ZoomStep * ZoomStep;
    const float factor = float(percent) / PercentPerFactor;
    // changed is computed before SetZoomFactor, because afterwards the stored factor would already
    // equal factor.
    const bool changed = factor != Options().GetStoredZoomFactor();
    Options().SetZoomFactor(factor);
    // The grid shows the new factor for a moment, as it does for a zoom by the wheel.
    if (changed && Options().GetZoomEnabled())
        if (TQuorGridViewPrimitiveBase* root = FGrid->GetRootView()->GetViewGraphic())
            root->StartZooming();
}

void TQuorDataGridSettingsFrame::SaveLayoutButtonClick() {
    QUOR_ASSERT(FGrid);
    TQuorFileDialogOptions dialog;
    dialog.Filter = LayoutFileFilter;
    // An empty name returns with nothing written.
    const QString fileName = Services().Dialogs().SaveFileName(dialog);
    if (fileName.isEmpty())
        return;
    // A save that fails silently would let the user believe the layout is kept.
    if (!FGrid->SaveLayoutToFile(fileName))
        throw EQuorDemoFileError(QStringLiteral("Cannot save the layout to %1.").arg(fileName));
}

void TQuorDataGridSettingsFrame::LoadLayoutButtonClick() {
    QUOR_ASSERT(FGrid);
    TQuorFileDialogOptions dialog;
    dialog.Filter = LayoutFileFilter;
    const QString fileName = Services().Dialogs().OpenFileName(dialog);
    if (fileName.isEmpty())
        return;
    // A missing file gets its own message before any read is tried; the exception goes to
    // QuorGuard, which reports it.
    if (!QFileInfo::exists(fileName))
        throw EQuorDemoFileError(FileDoesNotExist);
    // A refused or unreadable layout changes nothing; the user learns why instead of seeing no effect.
    QString reason;
    try {
        // A successful load returns without any message.
        if (FGrid->LoadLayoutFromFile(fileName))
            return;
        // When the load returns false, the reason is the root view's refusal text.
        reason = FGrid->GetRootView()->GetLayoutRefusal();
    } catch (const EQuorGridLayoutError& error) {
        // Only EQuorGridLayoutError becomes a reason here; other exceptions pass on to the caller.
        reason = error.Message();
    }
    // The message names the file without its folder, followed by the reason.
    Services().Dialogs().MessageDlg(
        QStringLiteral("The layout in %1 was not loaded.\n%2").arg(QFileInfo(fileName).fileName(), reason),
        TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
}

} // namespace Quor
