// The settings frame: every control writes its option (one table of cases), Initialize copies the grid's
// options into the controls and starts the zoom track bar at the grid's zoom, and the layout buttons save
// and load through the dialog service; a layout the grid refuses or cannot read is explained in a message
// box.

#include "DemoTestSupport.h"

#include "Platform/QuorAssert.h"
#include "Platform/QuorServiceDoubles.h"

#include "DataGrid/TableView/QuorGridTableRowGraphics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <functional>

using namespace Quor;
using namespace QuorDemoTest;

namespace {

using TFrame = TQuorDataGridSettingsFrame;
using TOptions = TQuorGridTableViewOptions;

// --- every control changes its option

struct TControlCase {
    // Name also becomes the test name through the generator below, so each must be unique and use
    // only identifier characters.
    const char* Name;
    // Act drives the frame's controls as a user would; Check then inspects the grid's table-view
    // options.
    std::function<void(TFrame&)> Act;
    std::function<void(const TOptions&)> Check;
};

class SettingsControl : public TMainFormFixture, public ::testing::WithParamInterface<TControlCase> {};

// Every case runs the same three steps: act on the frame, Settle, then check Options().
TEST_P(SettingsControl, ChangesItsOption) {
    GetParam().Act(Frame());
    Settle();
    GetParam().Check(Options());
}

// The box always ends in the requested state. Both setChecked calls are real changes, because
// QCheckBox only signals a toggle when the state actually changes.
void Check(QCheckBox* box, bool checked) {
    box->setChecked(!checked); // from the other state, so the change handler runs whatever the start was
    box->setChecked(checked);
}

// Most options come in pairs, one for each state, so a case passes whatever the form's starting
// state. The line-style combo maps index 0 to None, 1 to Both, 4 to Horizontal2D and 5 to
// Vertical. The zoom bar value maps to the factor in quarter steps: 110 gives 1.0, 130 gives 1.25,
// and the bar ends 25 and 500 give 0.25 and 5.0.
const TControlCase ControlCases[] = {
    {"AutoWidthOn", [](TFrame& f) { Check(f.AutoWidthCheckBox, true); },
     [](const TOptions& o) { EXPECT_TRUE(o.GetColumnAutoWidth()); }},
    {"AutoWidthOff", [](TFrame& f) { Check(f.AutoWidthCheckBox, false); },
     [](const TOptions& o) { EXPECT_FALSE(o.GetColumnAutoWidth()); }},
    {"FastScrollOn", [](TFrame& f) { Check(f.FastScrollCheckBox, true); },
     [](const TOptions& o) { EXPECT_TRUE(o.GetFastScrollEffect()); }},
    {"FastScrollOff", [](TFrame& f) { Check(f.FastScrollCheckBox, false); },
     [](const TOptions& o) { EXPECT_FALSE(o.GetFastScrollEffect()); }},
    {"DottedGridLine", [](TFrame& f) { Check(f.DottedGridLineCheckBox, true); },
     [](const TOptions& o) { EXPECT_EQ(o.GetGridLineStrokeDash(), TStrokeDash::Dot); }},
    {"SolidGridLine", [](TFrame& f) { Check(f.DottedGridLineCheckBox, false); },
     [](const TOptions& o) { EXPECT_EQ(o.GetGridLineStrokeDash(), TStrokeDash::Solid); }},
    {"LineStyleNone", [](TFrame& f) { f.GridLineStyleComboBox->setCurrentIndex(0); },
     [](const TOptions& o) { EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesNone); }},
    {"LineStyleBoth", [](TFrame& f) { f.GridLineStyleComboBox->setCurrentIndex(1); },
     [](const TOptions& o) { EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesBoth); }},
    {"LineStyleHorizontal2D", [](TFrame& f) { f.GridLineStyleComboBox->setCurrentIndex(4); },
     [](const TOptions& o) { EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesHorizontal2D); }},
    {"LineStyleVertical", [](TFrame& f) { f.GridLineStyleComboBox->setCurrentIndex(5); },
     [](const TOptions& o) { EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesVertical); }},
    {"LineStyleNoSelectionIsBoth",
     [](TFrame& f) {
         // Moving to index 0 first makes the move to -1, which means no selection in QComboBox
         // terms, a real change. The frame reads no selection as LinesBoth.
         f.GridLineStyleComboBox->setCurrentIndex(0);
         f.GridLineStyleComboBox->setCurrentIndex(-1);
     },
     [](const TOptions& o) { EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesBoth); }},
    {"PinRowsOn", [](TFrame& f) { Check(f.FrozenRowsCheckBox, true); },
     [](const TOptions& o) {
         // One check box stands for two options, and both follow its state.
         EXPECT_TRUE(o.GetRowFrozenButtonVisible());
         EXPECT_TRUE(o.GetFrozenPlaceQuickSelection());
     }},
    {"PinRowsOff", [](TFrame& f) { Check(f.FrozenRowsCheckBox, false); },
     [](const TOptions& o) {
         EXPECT_FALSE(o.GetRowFrozenButtonVisible());
         EXPECT_FALSE(o.GetFrozenPlaceQuickSelection());
     }},
    {"ScrollByPixels", [](TFrame& f) { Check(f.VerScrollingByPixelsCheckBox, true); },
     [](const TOptions& o) { EXPECT_EQ(o.GetScrollRowStyle(), TQuorGridScrollItemStyle::ScrollByPixel); }},
    {"ScrollByRows", [](TFrame& f) { Check(f.VerScrollingByPixelsCheckBox, false); },
     [](const TOptions& o) { EXPECT_EQ(o.GetScrollRowStyle(), TQuorGridScrollItemStyle::ScrollByItem); }},
    {"TransparentOn", [](TFrame& f) { Check(f.TransparentBackgroundCheckBox, true); },
     [](const TOptions& o) { EXPECT_TRUE(o.GetTransparentBackground()); }},
    {"TransparentOff", [](TFrame& f) { Check(f.TransparentBackgroundCheckBox, false); },
     [](const TOptions& o) { EXPECT_FALSE(o.GetTransparentBackground()); }},
    {"NewRowFlashingOff", [](TFrame& f) { f.NewRowFlashingCheckBox->setChecked(false); },
     [](const TOptions& o) {
         // This box is set directly, not through Check. Unchecking it switches to the alpha
         // effect.
         EXPECT_EQ(o.GetNewRowHighlightEffect(), TQuorGridRowHighlightEffect::RowAlphaEffect);
     }},
    {"NewRowFlashingOffAndOnAgain",
     [](TFrame& f) {
         // Unchecking and then checking again must restore the flash effect rather than leave
         // alpha in place.
         f.NewRowFlashingCheckBox->setChecked(false);
         f.NewRowFlashingCheckBox->setChecked(true);
     },
     [](const TOptions& o) {
         // This expects the same RowFlashEffect that FrameInitialize shows to be the grid's
         // default.
         EXPECT_EQ(o.GetNewRowHighlightEffect(), TQuorGridRowHighlightEffect::RowFlashEffect);
     }},
    {"RowsQuickSelectionOn", [](TFrame& f) { Check(f.RowsQuickSelection, true); },
     [](const TOptions& o) { EXPECT_TRUE(o.GetRowsQuickSelection()); }},
    {"RowsQuickSelectionOff", [](TFrame& f) { Check(f.RowsQuickSelection, false); },
     [](const TOptions& o) { EXPECT_FALSE(o.GetRowsQuickSelection()); }},
    {"NewRowHide", [](TFrame& f) { f.NewRowPlaceComboBox->setCurrentIndex(0); },
     [](const TOptions& o) { EXPECT_EQ(o.GetNewRowPlace(), TQuorGridNewRowPlace::NewRowNone); }},
    {"NewRowBottom", [](TFrame& f) { f.NewRowPlaceComboBox->setCurrentIndex(2); },
     [](const TOptions& o) { EXPECT_EQ(o.GetNewRowPlace(), TQuorGridNewRowPlace::NewRowBottom); }},
    {"NewRowTopAgain",
     [](TFrame& f) {
         // Index 2 first makes the move to 1, which is Top, a real change.
         f.NewRowPlaceComboBox->setCurrentIndex(2);
         f.NewRowPlaceComboBox->setCurrentIndex(1);
     },
     [](const TOptions& o) { EXPECT_EQ(o.GetNewRowPlace(), TQuorGridNewRowPlace::NewRowTop); }},
    {"SelectionIgnore", [](TFrame& f) { f.SelectionPolicyComboBox->setCurrentIndex(0); },
     [](const TOptions& o) { EXPECT_EQ(o.GetSelectionPolicy(), TQuorGridSelectionPolicy::IgnoreSelection); }},
    {"SelectionRow", [](TFrame& f) { f.SelectionPolicyComboBox->setCurrentIndex(1); },
     [](const TOptions& o) { EXPECT_EQ(o.GetSelectionPolicy(), TQuorGridSelectionPolicy::RowSelection); }},
    {"SelectionMultiRow", [](TFrame& f) { f.SelectionPolicyComboBox->setCurrentIndex(3); },
     [](const TOptions& o) {
         // The selection combo maps index 0 to ignore, 1 to row, 3 to multi-row and 4 to
         // multi-cell selection.
         EXPECT_EQ(o.GetSelectionPolicy(), TQuorGridSelectionPolicy::MultiRowSelection);
     }},
    {"SelectionMultiCell", [](TFrame& f) { f.SelectionPolicyComboBox->setCurrentIndex(4); },
     [](const TOptions& o) {
         EXPECT_EQ(o.GetSelectionPolicy(), TQuorGridSelectionPolicy::MultiCellSelection);
     }},
    {"ZoomOff", [](TFrame& f) { Check(f.ZoomCheckBox, false); },
     [](const TOptions& o) { EXPECT_FALSE(o.GetZoomEnabled()); }},
    {"ZoomOn", [](TFrame& f) { Check(f.ZoomCheckBox, true); },
     [](const TOptions& o) { EXPECT_TRUE(o.GetZoomEnabled()); }},
    {"ZoomIndicatorOff", [](TFrame& f) { Check(f.ZoomIndicatorCheckBox, false); },
     [](const TOptions& o) { EXPECT_FALSE(o.GetZoomIndicatorActive()); }},
    {"ZoomIndicatorOn", [](TFrame& f) { Check(f.ZoomIndicatorCheckBox, true); },
     [](const TOptions& o) { EXPECT_TRUE(o.GetZoomIndicatorActive()); }},
    {"Zoom110IsOneHundredPercent", [](TFrame& f) { f.ZoomTrackBar->setValue(110); },
     [](const TOptions& o) { EXPECT_FLOAT_EQ(o.GetStoredZoomFactor(), 1.0f); }},
    {"Zoom130IsOneTwentyFive", [](TFrame& f) { f.ZoomTrackBar->setValue(130); },
     [](const TOptions& o) { EXPECT_FLOAT_EQ(o.GetStoredZoomFactor(), 1.25f); }},
    {"ZoomSmallest", [](TFrame& f) { f.ZoomTrackBar->setValue(25); },
     [](const TOptions& o) { EXPECT_FLOAT_EQ(o.GetStoredZoomFactor(), 0.25f); }},
    {"ZoomLargest", [](TFrame& f) { f.ZoomTrackBar->setValue(500); },
     [](const TOptions& o) { EXPECT_FLOAT_EQ(o.GetStoredZoomFactor(), 5.0f); }},
};

// Test names come from each case's Name field.
INSTANTIATE_TEST_SUITE_P(Frame, SettingsControl, ::testing::ValuesIn(ControlCases),
                         [](const ::testing::TestParamInfo<TControlCase>& info) {
                             return std::string(info.param.Name);
                         });

// "Hide" takes the new-row line away; "Bottom" puts it below the rows.
TEST_F(TMainFormFixture, EveryComboItemIsReadableWholeInItsBox) {
    // Combos not visible to the frame are skipped, such as the optional rows hidden at start, as
    // CopiesTheGridsOptionsIntoTheControls shows.
    for (QComboBox* combo : Frame().findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(&Frame()))
            continue;
        // The current style supplies the edit-field rectangle, and each item's text advance must
        // fit within its width.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), text.width())
                << combo->objectName().toStdString() << ": " << combo->itemText(i).toStdString();
    }
}

TEST_F(TMainFormFixture, NewRowLineFollowsThePositionSetting) {
    // By default the new-row line is shown and lies entirely above the rows panel: its bottom is
    // at or above the rows' top.
    TQuorGridTableViewGraphic* root = View()->GetTableGraphic();
    ASSERT_NE(root->GetNewRowGraphic(), nullptr);
    EXPECT_TRUE(root->GetNewRowGraphic()->GetVisibility());
    const QRect rows = PixelRect(root->GetRowsPanel());
    EXPECT_LE(PixelRect(root->GetNewRowGraphic()).bottom(), rows.top());

    // Index 2 (Bottom) moves the line to or below the bottom of the rows panel.
    Frame().NewRowPlaceComboBox->setCurrentIndex(2);
    Settle();
    ASSERT_NE(root->GetNewRowGraphic(), nullptr);
    EXPECT_TRUE(root->GetNewRowGraphic()->GetVisibility());
    EXPECT_GE(PixelRect(root->GetNewRowGraphic()).top(), PixelRect(root->GetRowsPanel()).bottom());

    // Index 0 (Hide) passes whether the line is removed or only made invisible.
    Frame().NewRowPlaceComboBox->setCurrentIndex(0);
    Settle();
    const TQuorGraphicPrimitive* line = root->GetNewRowGraphic();
    EXPECT_TRUE(line == nullptr || !line->GetVisibility());
}

// --- Initialize

// A grid without data: Initialize needs only its table view.
class FrameInitialize : public ::testing::Test {
protected:
    // Selecting the table view makes the root view a table view, which the static_cast in
    // Options() depends on.
    FrameInitialize() { Grid.SetViewType(TQuorDataGrid::TQuorGridViewType::TableView); }
    TOptions& Options() { return static_cast<TQuorGridTableView*>(Grid.GetRootView())->GetOptions(); }

    TQuorDataGrid Grid;
    // The frame starts unattached; each test binds it to Grid through Initialize.
    TFrame Frame;
};

TEST_F(FrameInitialize, FlashingBoxFollowsTheGridsDefaultEffect) {
    // The grid's default effect is flash, so the box starts checked and the effect is unchanged
    // afterwards.
    ASSERT_EQ(Options().GetNewRowHighlightEffect(), TQuorGridRowHighlightEffect::RowFlashEffect);
    Frame.Initialize(&Grid);
    EXPECT_TRUE(Frame.NewRowFlashingCheckBox->isChecked());
    EXPECT_EQ(Options().GetNewRowHighlightEffect(), TQuorGridRowHighlightEffect::RowFlashEffect);
}

TEST_F(FrameInitialize, AlphaEffectShowsTheBoxUncheckedAndKeepsTheEffect) {
    Options().SetNewRowHighlightEffect(TQuorGridRowHighlightEffect::RowAlphaEffect);
    Frame.Initialize(&Grid);
    // The box shows unchecked, and the option is still alpha afterwards, so setting the box during
    // Initialize did not rewrite the effect.
    EXPECT_FALSE(Frame.NewRowFlashingCheckBox->isChecked());
    EXPECT_EQ(Options().GetNewRowHighlightEffect(), TQuorGridRowHighlightEffect::RowAlphaEffect);
}

TEST_F(FrameInitialize, ZoomTrackBarStartsAtTheGridsZoom) {
    Options().SetZoomFactor(2.0f);
    Frame.Initialize(&Grid);
    // The bar shows the factor times 100: 2.0 becomes 200.
    EXPECT_EQ(Frame.ZoomTrackBar->value(), 200);
    EXPECT_FLOAT_EQ(Options().GetStoredZoomFactor(), 2.0f);
    // One step of the bar is one step of zoom, not a jump from the bar's own minimum.
    Frame.ZoomTrackBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One single step moves the zoom by 0.25 from where the bar started, so 2.0 becomes 2.25.
    EXPECT_FLOAT_EQ(Options().GetStoredZoomFactor(), 2.25f);
}

TEST_F(FrameInitialize, DefaultZoomKeepsOneHundredPercent) {
    Frame.Initialize(&Grid);
    EXPECT_EQ(Frame.ZoomTrackBar->value(), 100);
    Frame.ZoomTrackBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // From 100, one step down gives 0.75.
    EXPECT_FLOAT_EQ(Options().GetStoredZoomFactor(), 0.75f);
}

TEST_F(FrameInitialize, CopiesTheGridsOptionsIntoTheControls) {
    // Options are set before Initialize, and each control must show them afterwards.
    Options().SetTransparentBackground(true);
    Options().SetColumnAutoWidth(true);
    Options().SetFastScrollEffect(true);
    Options().SetZoomEnabled(false);
    Options().SetZoomIndicatorActive(false);
    Options().SetRowFrozenButtonVisible(true);
    Options().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    Options().SetNewRowPlace(TQuorGridNewRowPlace::NewRowBottom);
    Frame.Initialize(&Grid);
    EXPECT_TRUE(Frame.TransparentBackgroundCheckBox->isChecked());
    EXPECT_TRUE(Frame.AutoWidthCheckBox->isChecked());
    EXPECT_TRUE(Frame.FastScrollCheckBox->isChecked());
    EXPECT_FALSE(Frame.ZoomCheckBox->isChecked());
    EXPECT_FALSE(Frame.ZoomIndicatorCheckBox->isChecked());
    EXPECT_TRUE(Frame.FrozenRowsCheckBox->isChecked());
    // The selection and new-row combos use the enum value as the item index.
    EXPECT_EQ(Frame.SelectionPolicyComboBox->currentIndex(),
              int(TQuorGridSelectionPolicy::MultiRowSelection));
    EXPECT_EQ(Frame.NewRowPlaceComboBox->currentIndex(), int(TQuorGridNewRowPlace::NewRowBottom));
    // The frozen box's handler wrote both options it stands for.
    EXPECT_TRUE(Options().GetFrozenPlaceQuickSelection());
    // Controls that keep their designed start.
    EXPECT_EQ(Frame.GridLineStyleComboBox->currentIndex(), TFrame::GridLineStyleStartItem);
    EXPECT_FALSE(Frame.DottedGridLineCheckBox->isChecked());
    EXPECT_FALSE(Frame.VerScrollingByPixelsCheckBox->isChecked());
    EXPECT_FALSE(Frame.RowsQuickSelection->isChecked());
    // Both optional rows are hidden until the program asks for them.
    EXPECT_TRUE(Frame.SelectionPolicyLayout->isHidden());
    EXPECT_TRUE(Frame.NewRowPlaceLayout->isHidden());
    // EnableSelectionPolicySetting(true) shows the selection row; the new-row row stays hidden.
    Frame.EnableSelectionPolicySetting(true);
    EXPECT_FALSE(Frame.SelectionPolicyLayout->isHidden());
}

TEST_F(FrameInitialize, RefusesNoGrid) {
    // A null grid is refused with an assertion failure.
    EXPECT_THROW(Frame.Initialize(nullptr), EQuorAssertionFailed);
}

// --- layout buttons

class LayoutButtons : public TMainFormFixture {
protected:
    TQuorGridTableColumn* Column(const char* name) const {
        // Looks a column up by its model column name; a missing name is reported with that name.
        auto* column =
            static_cast<TQuorGridTableColumn*>(View()->GetColumnByModelColumnName(QLatin1String(name)));
        EXPECT_NE(column, nullptr) << name;
        return column;
    }
    // Changes order, width, grouping and sort. processEvents lets them apply before the test
    // snapshots LayoutBytes.
    void Arrange() const {
        Column("quantity")->SetVisualIndex(0);
        Column("customer")->SetWidth(181);
        Column("product")->SetGroupIndex(0);
        Column("quantity")->SetSortOrder(TQuorGridSortOrder::SortDescending);
        QApplication::processEvents();
    }
    // Sets different values rather than restoring the previous ones, so a load must actively bring
    // Arrange's values back.
    void Disarrange() const {
        Column("quantity")->SetVisualIndex(3);
        Column("customer")->SetWidth(90);
        Column("product")->SetGroupIndex(-1);
        Column("quantity")->SetSortOrder(TQuorGridSortOrder::SortNone);
        QApplication::processEvents();
    }

    // Replaces the program's services for this fixture. Queued file names answer the file dialogs,
    // and with none queued a dialog counts as cancelled.
    TQuorScopedServices Services;
    // Holds the layout files, so the cancel test can check that it stays empty.
    QTemporaryDir Dir;
};

TEST_F(LayoutButtons, MissingFileIsReportedAndTheGridIsUnchanged) {
    Arrange();
    const QByteArray before = LayoutBytes();
    Services.Dialogs().QueueFileName(Dir.filePath(QStringLiteral("missing.xml")));
    Frame().LoadLayoutButton->click();
    // A missing file is reported in Exceptions, while a refused layout goes to Messages, as
    // LayoutButtonsRefused shows.
    EXPECT_EQ(Services.Dialogs().Exceptions(), QStringList{QStringLiteral("File does not exist.")});
    EXPECT_EQ(LayoutBytes(), before);
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("missing.xml"))));
}

TEST_F(LayoutButtons, SavedLayoutLoadsBackTheArrangement) {
    Arrange();
    const QByteArray arranged = LayoutBytes();
    const QString file = Dir.filePath(QStringLiteral("layout.xml"));
    Services.Dialogs().QueueFileName(file);
    // Saving records one file dialog carrying the frame's layout filter.
    Frame().SaveLayoutButton->click();
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(Services.Dialogs().FileDialogs().size(), 1);
    EXPECT_EQ(Services.Dialogs().FileDialogs().front().Filter, TFrame::LayoutFileFilter);

    Disarrange();
    // Proves that Disarrange changed the layout, so the equality after loading means something.
    ASSERT_NE(LayoutBytes(), arranged);
    Services.Dialogs().QueueFileName(file);
    Frame().LoadLayoutButton->click();
    QApplication::processEvents();
    EXPECT_TRUE(Services.Dialogs().Exceptions().isEmpty())
        << Services.Dialogs().Exceptions().join(' ').toStdString();
    EXPECT_EQ(Column("quantity")->GetVisualIndex(), 0);
    EXPECT_EQ(Column("customer")->GetWidth(), 181);
    EXPECT_EQ(Column("product")->GetGroupIndex(), 0);
    EXPECT_EQ(View()->GetColumnSortOrder(Column("quantity")), TQuorGridSortOrder::SortDescending);
    // The loaded layout is byte-identical to the saved one, not just equal in the four checked
    // properties.
    EXPECT_EQ(LayoutBytes(), arranged);
}

TEST_F(LayoutButtons, CancelledDialogsChangeNothing) {
    Arrange();
    const QByteArray before = LayoutBytes();
    // With no queued names both dialogs are cancelled: two dialogs are recorded, nothing is
    // reported and no file is written.
    Frame().SaveLayoutButton->click();
    Frame().LoadLayoutButton->click();
    EXPECT_EQ(Services.Dialogs().FileDialogs().size(), 2);
    EXPECT_TRUE(Services.Dialogs().Exceptions().isEmpty());
    EXPECT_EQ(LayoutBytes(), before);
    EXPECT_TRUE(Dir.isValid());
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
}

// A file the grid refuses or cannot read, chosen through Load Layout: a message box (the dialog service's)
// names the file and the reason, and the grid keeps its arrangement.
struct TRefusedLayoutCase {
    // Name labels the test instance, Content is written to the file as is, and Reason must appear
    // in the message.
    const char* Name;
    QByteArray Content;
    const char* Reason;
};

// Wraps body in a layout root element carrying the given Version attribute, after an XML
// declaration.
QByteArray LayoutDocument(const QByteArray& version, const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tavrin:GridStorage "
           "xmlns:Tavrin=\"urn:quor:grid-layout:1\" "
           "Type=\"layout\" Version=\"" +
           version + "\">" + body + "</Tavrin:GridStorage>\n";
}

// Nests the given number of Note elements inside Misc. 5000 levels go far past the 32-level limit
// the message names.
QByteArray Nested(int levels) {
    return QByteArray("<Tavrin:Misc>") + QByteArray("<Tavrin:Note>").repeated(levels) +
           QByteArray("</Tavrin:Note>").repeated(levels) + "</Tavrin:Misc>";
}

// NotWellFormed drops the last 30 bytes, cutting off the closing tags. The other cases are a
// foreign root element, a layout of another version, one with no Columns element, a width that is
// not a number and excessive nesting.
const TRefusedLayoutCase RefusedLayoutCases[] = {
    {"NotWellFormed", LayoutDocument("1.0", "<Tavrin:Columns>").chopped(30),
     "The layout is not well-formed XML"},
    {"NotALayout", "<html><body>layout</body></html>", "The file is not a grid layout."},
    {"OtherVersion", LayoutDocument("2.0", "<Tavrin:Columns/>"), "The layout has version \"2.0\""},
    {"NoColumns", LayoutDocument("1.0", ""), "The layout has no Columns element."},
    {"MalformedWidth",
     LayoutDocument("1.0", "<Tavrin:Columns><Tavrin:Column ID=\"1\"><Tavrin:TabularData VisualIndex=\"0\" "
                           "Width=\"wide\"/></Tavrin:Column></Tavrin:Columns>"),
     "Column 1 of the layout has a malformed visual index, width"},
    {"NestedTooDeep", LayoutDocument("1.0", "<Tavrin:Columns/>" + Nested(5000)), "more than 32 levels"},
};

class LayoutButtonsRefused : public LayoutButtons,
                             public ::testing::WithParamInterface<TRefusedLayoutCase> {};

TEST_P(LayoutButtonsRefused, AMessageBoxSaysWhyAndTheGridIsUnchanged) {
    const TRefusedLayoutCase& c = GetParam();
    Arrange();
    const QByteArray before = LayoutBytes();
    const QString file = Dir.filePath(QStringLiteral("refused.xml"));
    // The content is written byte for byte, without going through the grid.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(c.Content);
    out.close();
    Services.Dialogs().QueueFileName(file);
    // mouseClick sends a real press and release, rather than calling click() as the other layout
    // tests do.
    QTest::mouseClick(Frame().LoadLayoutButton, Qt::LeftButton);
    QApplication::processEvents();
    // Exactly one message box is shown per refused file.
    ASSERT_EQ(Services.Dialogs().Messages().size(), 1) << c.Name;
    const QString message = Services.Dialogs().Messages().front();
    // The message starts with the file's name and then gives the reason.
    EXPECT_TRUE(message.startsWith(QStringLiteral("The layout in refused.xml was not loaded.\n")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String(c.Reason))) << message.toStdString();
    // A refused layout is a message, not an exception.
    EXPECT_TRUE(Services.Dialogs().Exceptions().isEmpty()) << c.Name;
    // The grid keeps its arrangement byte for byte.
    EXPECT_EQ(LayoutBytes(), before) << c.Name;
}

// Names the instances after each case's Name.
INSTANTIATE_TEST_SUITE_P(Files, LayoutButtonsRefused, ::testing::ValuesIn(RefusedLayoutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
