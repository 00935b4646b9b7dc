#pragma once
// The settings column of the demo programs: check boxes, combo boxes and a zoom track bar that change a
// grid's view options while the program runs, and buttons that save and load the grid's layout as XML.
// The frame reads the grid's options once, in Initialize; afterwards it only writes them.

#include <QWidget>

#include <functional>

#include <stdexcept>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace Quor {

class TQuorDataGrid;
class TQuorGridTableViewOptions;

// A layout file that cannot be used; reported to the user through the application's exception reporting.
class EQuorDemoFileError : public std::runtime_error {
public:
    explicit EQuorDemoFileError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

class TQuorDataGridSettingsFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int ZoomStep = 25;
    static constexpr int ZoomMinimum = 25;
    static constexpr int ZoomMaximum = 500;
    static constexpr int GridLineStyleStartItem = 2;
    static constexpr int NewRowPlaceStartItem = 1;
    static constexpr int SelectionPolicyStartItem = 2;
    static const QString LayoutFileFilter;
    static const QString FileDoesNotExist;

    explicit TQuorDataGridSettingsFrame(QWidget* parent = nullptr);

    // Binds the frame to a table or banded view grid (not owned; it must outlive the frame's use), focuses
    // it, hides the selection-policy and new-row position rows and copies the grid's options into the
    // controls.
    void Initialize(TQuorDataGrid* grid);
    TQuorDataGrid* GetGrid() const { return FGrid; }
    void EnableSelectionPolicySetting(bool enabled);
    void EnableNewRowPositionSetting(bool enabled);

    void AutoWidthCheckBoxChange();
    void FastScrollCheckBoxChange();
    void DottedGridLineCheckBoxChange();
    void GridLineStyleComboBoxChange();
    void FrozenRowsCheckBoxChange();
    void VerScrollingByPixelsCheckBoxChange();
    void TransparentBackgroundCheckBoxChange();
    void NewRowFlashingCheckBoxChange();
    void RowsQuickSelectionChange();
    void NewRowPlaceComboBoxChange();
    void SelectionPolicyComboBoxChange();
    void ZoomCheckBoxChange();
    void ZoomIndicatorCheckBoxChange();
    void ZoomTrackBarChange();
    // Switches the grid between the table and the banded view, keeping its data source; the program's own
    // settings of the new view (OnViewTypeChange) come first, then every control's state.
    void BandedViewCheckBoxChange();
    std::function<void(TQuorDataGrid* grid)> OnViewTypeChange;
    // Asks for a file through the dialog service and saves the grid's layout there.
    void SaveLayoutButtonClick();
    // Asks for a file through the dialog service and loads the grid's layout from it; raises
    // EQuorDemoFileError "File does not exist." for a name that is not there, leaving the grid unchanged. A
    // layout the grid refuses or cannot read leaves the grid unchanged too, and a message box says why.
    void LoadLayoutButtonClick();

    // The controls, owned by the frame through Qt's parent ownership.
    QGroupBox* SettingsGroupBox;
    QCheckBox* AutoWidthCheckBox;
    QCheckBox* FastScrollCheckBox;
    QCheckBox* DottedGridLineCheckBox;
    QWidget* LineStyleLayout;
    QLabel* GridLineStyleLabel;
    QComboBox* GridLineStyleComboBox;
    QCheckBox* FrozenRowsCheckBox;
    QCheckBox* VerScrollingByPixelsCheckBox;
    QCheckBox* TransparentBackgroundCheckBox;
    QCheckBox* NewRowFlashingCheckBox;
    QCheckBox* RowsQuickSelection;
    QCheckBox* BandedViewCheckBox;
    QWidget* NewRowPlaceLayout;
    QLabel* NewRowPlaceLabel;
    QComboBox* NewRowPlaceComboBox;
    QWidget* SelectionPolicyLayout;
    QLabel* SelectionPolicyLabel;
    QComboBox* SelectionPolicyComboBox;
    QFrame* ZoomPanel;
    QCheckBox* ZoomCheckBox;
    QCheckBox* ZoomIndicatorCheckBox;
    QSlider* ZoomTrackBar;
    QWidget* LayoutButtonsLayout;
    QPushButton* SaveLayoutButton;
    QPushButton* LoadLayoutButton;

private:
    void CreateControls();
    void CreateZoomPanel();
    void CreateLayoutButtons();
    void ConnectHandlers();
    // Writes every control's state into the grid's options.
    void ApplyControls();
    TQuorGridTableViewOptions& Options() const;

    TQuorDataGrid* FGrid = nullptr; // not owned
};

} // namespace Quor
