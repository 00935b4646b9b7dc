// Pictures of a docked main window, at the run's scale (build/test-output/docking-main-window-scale*.png):
// the central panel, a panel docked left, two tabs at the bottom of the right column, and a panel
// auto-hidden on the right, once collapsed and once slid out. Pixels are probed where the layout puts
// known colours.
#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingDocumentPanel.h"
#include "Platform/QuorServiceDoubles.h"

#include "QuorImageProbe.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Quor;
using namespace QuorTest;

namespace {

constexpr TAlphaColor CentralColor = 0xFFA9A9A9;

class DockPictureTest : public DockTest {
protected:
    void SetUp() override {
        Manager.RootLayout()->resize(900, 600);
        auto* explorer = Manager.AddPanel("Explorer", LeftDockPanelArea);
        auto* list = new QListWidget;
        list->addItems(
            {"Source", "Docking", "QuorDockSplitLayoutPanel.cpp", "QuorDockTabbedLayoutPanel.cpp"});
        explorer->SetContent(list);
        Properties = Manager.AddPanel("Properties", RightDockPanelArea);
        Output = Manager.AddPanel("Output", BottomDockPanelArea, Properties);
        auto* text = new QPlainTextEdit("Build finished.\n0 warnings, 0 errors.");
        Output->SetContent(text);
        Errors = Manager.AddPanel("Errors", InsideDockPanelArea, Output);
        GroupOf(Output)->SetActivePanel(Output, false, true);
        Toolbox = Manager.AddPanel("Toolbox", RightDockPanelArea);
        Manager.AutoHideDockPanel(Toolbox);
        Manager.RootLayout()->show();
    }
    QImage Picture(const QString& name) {
        const QImage image = Manager.RootLayout()->grab().toImage();
        SavePicture(image, QString("docking-%1-scale%2.png").arg(name).arg(RunScale()));
        return image;
    }
    // A device pixel at a logical point of a panel.
    static quint32 PixelOf(const QImage& image, const QWidget* widget, QPointF logical) {
        const QPointF p = widget->mapTo(widget->window(), logical) * image.devicePixelRatio();
        return PixelAt(image, int(p.x()), int(p.y()));
    }

    TQuorScopedServices Services;
    TQuorDockControlPanel* Properties = nullptr;
    TQuorDockControlPanel* Output = nullptr;
    TQuorDockControlPanel* Errors = nullptr;
    TQuorDockControlPanel* Toolbox = nullptr;
};

TEST_F(DockPictureTest, MainWindowWithDockedTabbedAndAutoHiddenPanels) {
    ASSERT_EQ(Tree(), "S|(T[*Explorer] C S-(T[*Properties] T[*Output Errors]) T[])");
    const QImage image = Picture("main-window");
    EXPECT_EQ(image.size(), QSize(int(900 * RunScale()), int(600 * RunScale())));
    ExpectSoundTree();

    // The central panel's grey around its sentence.
    EXPECT_EQ(PixelOf(image, Manager.Central(), QPointF(6, 6)), CentralColor);
    // An empty panel shows its default colour below its title.
    EXPECT_EQ(PixelOf(image, Properties, QPointF(10, Properties->height() - 10)), PanelDefaultColor);
    // The right strip lies at the site's right edge and has one tab.
    TQuorDockAutoHideWindow* strip = Manager.Engine().GetAutoHideWindow(TQuorDockArea::Right);
    ASSERT_TRUE(strip && strip->IsVisible());
    EXPECT_EQ(strip->GetBarRect().right(), 900);
    EXPECT_EQ(strip->GetTabBar()->GetTabControl()->count(), 1);
    EXPECT_EQ(Manager.Root()->GetGeometry().right(), strip->GetBarRect().left());
    // Two tabs show the strip at the bottom of their group.
    EXPECT_TRUE(GroupOf(Output)->IsTabsVisible());
    EXPECT_FALSE(GroupOf(Output)->GetTabBar()->isHidden());
}

TEST_F(DockPictureTest, MainWindowWithTheAutoHiddenPanelSlidOut) {
    Toolbox->ShowPanel();
    Services.Clock().Advance(100);
    TQuorDockAutoHideLayoutPanel* layout =
        Manager.Engine().GetAutoHideWindow(TQuorDockArea::Right)->GetAutoHidePanel();
    layout->AnimationTimeout();
    ASSERT_EQ(layout->GetActivePanel(), Toolbox);
    ASSERT_FALSE(layout->HasAnimatoin());
    const QImage image = Picture("main-window-slideout");
    // The slide-out lies over the right column: its empty panel shows there.
    EXPECT_EQ(PixelOf(image, Toolbox, QPointF(10, Toolbox->height() - 10)), PanelDefaultColor);
    EXPECT_EQ(layout->GetGeometry().right(),
              Manager.Engine().GetAutoHideWindow(TQuorDockArea::Right)->GetBarRect().left());
    EXPECT_DOUBLE_EQ(layout->GetGeometry().width(), 150 + PM_SplitterWidth);
}

// The slide-out paints its own background: its check boxes lie on the panel's colour, not over the text
// editor of the column beneath (build/test-output/docking-slideout-over-editor-scale*.png).
TEST_F(DockPictureTest, TheSlideOutHidesTheEditorBeneathIt) {
    auto* options = new QWidget;
    auto* column = new QVBoxLayout(options);
    for (const char* text : {"Show grid", "Snap to grid", "Show rulers"})
        column->addWidget(new QCheckBox(text));
    column->addStretch();
    Toolbox->SetContent(options);
    auto* editor = qobject_cast<QPlainTextEdit*>(Output->GetContent());
    QString lines;
    for (int i = 0; i < 60; ++i)
        lines += "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\n";
    editor->setPlainText(lines);
    Toolbox->ShowPanel();
    Services.Clock().Advance(100);
    TQuorDockAutoHideLayoutPanel* layout =
        Manager.Engine().GetAutoHideWindow(TQuorDockArea::Right)->GetAutoHidePanel();
    layout->AnimationTimeout();
    ASSERT_EQ(layout->GetActivePanel(), Toolbox);
    // The editor lies beneath the lower part of the slide-out.
    const QRect over =
        QRect(Toolbox->mapTo(Manager.RootLayout(), QPoint(0, 0)), Toolbox->size())
            .intersected(QRect(editor->mapTo(Manager.RootLayout(), QPoint(0, 0)), editor->size()));
    ASSERT_GT(over.height(), 40);
    const QImage image = Picture("slideout-over-editor");
    const TAlphaColor background = Manager.GetThemeManager()->Palette().GetWindow();
    // Below the check boxes, every pixel of the panel is its background.
    const QRect boxes =
        QRect(options->mapTo(Manager.RootLayout(), QPoint(0, 0)), options->childrenRect().size());
    int foreign = 0;
    for (int y = qMax(over.top(), boxes.bottom() + 4); y < over.bottom() - 2; ++y)
        for (int x = over.left() + 2; x < over.right() - 2; ++x)
            if (PixelOf(image, Manager.RootLayout(), QPointF(x + 0.5, y + 0.5)) != background)
                ++foreign;
    EXPECT_EQ(foreign, 0);
}

} // namespace
