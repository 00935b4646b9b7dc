// Pictures of a full main form at 1920 x 1080 (build/test-output/docking-full-scale*.png), made under Xvfb:
// central content, docked groups, an auto-hide strip with its panel slid out, and three floating windows
// (one group without a window title bar, two groups under the window's title bar, a document layout with
// three documents). The floating windows are drawn into the picture where they lie over the main form.
#include "QuorDockManagerFixtures.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockingTitleBar.h"

#include "QuorImageProbe.h"

#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

using namespace Quor;
using namespace QuorTest;

namespace {

constexpr QSize FormSize(1920, 1080);

TEST(DockWindowPictureTest, AFullMainFormWithFloatingWindows) {
    TQuorScopedServices services;
    TQuorDockMainForm form;
    form.resize(FormSize);
    form.move(0, 0);
    form.show();
    TQuorDockPanelManager* manager = form.DockPanelManager();
    manager->SetWindowTitle("Tools");
    manager->SetCentralControl(new QPlainTextEdit("int main()\n{\n    return 0;\n}\n"));

    TQuorDockControlPanel* explorer =
        form.AddDockPanel("Explorer", QSizeF(260, 150), nullptr, LeftDockPanelArea);
    auto* files = new QListWidget;
    files->addItems({"Source", "Docking", "QuorDockPanelManager.cpp", "QuorDockWindow.cpp"});
    explorer->SetContent(files);
    TQuorDockControlPanel* output =
        form.AddDockPanel("Output", QSizeF(150, 220), nullptr, BottomDockPanelArea);
    output->SetContent(new QPlainTextEdit("Build finished.\n0 warnings, 0 errors."));
    form.AddDockPanel("Errors", InsideDockPanelArea, output);
    TQuorDockControlPanel* properties =
        form.AddDockPanel("Properties", QSizeF(280, 150), nullptr, RightDockPanelArea);
    TQuorDockControlPanel* toolbox = form.AddDockPanel("Toolbox", RightDockPanelArea, properties);
    manager->SetDockPanelAutoHide(toolbox, true);

    const qreal scale = form.devicePixelRatioF();
    const auto at = [&](int x, int y, int w, int h) { return ToPixelRect(QRectF(x, y, w, h), float(scale)); };
    // One group: its own title bar, no window title bar.
    TQuorDockWindow* single =
        manager->AddDockWindow(new TQuorDockControlPanel(manager, "Watch"), at(420, 120, 300, 220));
    // Two groups under the window's title bar.
    TQuorDockControlPanel* locals = new TQuorDockControlPanel(manager, "Locals");
    TQuorDockWindow* pair = manager->AddDockWindow(locals, at(780, 120, 520, 260));
    manager->InsertDockPanel(new TQuorDockControlPanel(manager, "Call Stack"), RightDockPanelArea, locals);
    // A document layout with three documents in two groups.
    auto* first = new TQuorDockDocumentPanel(manager, "main.cpp");
    first->SetContent(new QPlainTextEdit("// main.cpp"));
    TQuorDockWindow* documents = manager->AddDockWindow(first, at(560, 450, 620, 320));
    TQuorDockPanelBase* documentLayout = FindParentDocumentLayout(first->GetParentPanel());
    manager->TabifyDockPanelInternal(new TQuorDockDocumentPanel(manager, "form.cpp"), first);
    manager->TabifyDockPanelInternal(new TQuorDockDocumentPanel(manager, "form.h"), documentLayout);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    manager->ShowDockPanel(toolbox, false);
    services.Clock().Advance(AutoHideAnimationDuration);
    manager->LayoutEngine()->GetAutoHideWindow(TQuorDockArea::Right)->GetAutoHidePanel()->AnimationTimeout();
    QTest::qWait(50);

    EXPECT_TRUE(CheckDockTree(*manager->LayoutEngine()).isEmpty())
        << CheckDockTree(*manager->LayoutEngine()).join('\n').toStdString();
    EXPECT_TRUE(single->GetTitleBar()->isHidden());
    EXPECT_FALSE(pair->GetTitleBar()->isHidden());
    EXPECT_EQ(pair->GetTitle(), "Tools");
    EXPECT_FALSE(documents->GetTitleBar()->isHidden());
    EXPECT_EQ(DescribeTree(documents->GetLayoutPanel()), "S|(D(T[main.cpp *form.cpp] T[*form.h]))");

    QImage picture = form.grab().toImage();
    ASSERT_EQ(picture.size(), FormSize * scale);
    // Composed in device pixels.
    picture.setDevicePixelRatio(1);
    {
        QPainter painter(&picture);
        for (TQuorDockWindow* window : {single, pair, documents}) {
            const QImage image = window->GetForm()->grab().toImage();
            const QPoint offset = window->GetForm()->geometry().topLeft() - form.geometry().topLeft();
            painter.drawImage(QRectF(QPointF(offset) * scale, QSizeF(image.size())), image);
        }
    }
    SavePicture(picture, QString("docking-full-scale%1.png").arg(scale));
    // The slid-out panel lies against the right strip and shows its empty-panel colour.
    const QPointF inside = toolbox->mapTo(&form, QPointF(20, toolbox->height() - 20)) * scale;
    EXPECT_EQ(PixelAt(picture, int(inside.x()), int(inside.y())), PanelDefaultColor);
}

} // namespace
