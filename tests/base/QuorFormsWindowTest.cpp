// Real top-level windows under an X server (Xvfb): the window-move loop as docking starts it, and resizing a
// frameless form from its edges, both driven by synthetic mouse events. The binary also runs at scale 2.
#include "Base/QuorForms.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServiceDoubles.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Quor;

namespace {

class TRecordingForm : public TQuorCustomForm {
public:
    using TQuorCustomForm::TQuorCustomForm;
    QList<QPoint> Moves;
    // From this many recorded moves on, SetBounds fails as an override's assertion would.
    qsizetype FailFrom = -1;

    void SetBounds(const QRect& frameGeometry) override {
        Moves.append(frameGeometry.topLeft());
        if (FailFrom >= 0 && Moves.size() > FailFrom)
            RaiseAssertion("Source/Docking/QuorDockingWindow", __LINE__);
        TQuorCustomForm::SetBounds(frameGeometry);
    }
};

class WindowTest : public testing::Test {
protected:
    static constexpr QRect Start{100, 100, 300, 200};

    void SetUp() override {
        Form.setGeometry(Start);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    // Moves the mouse along `path` (screen positions) from the event loop, then releases the left button
    // there. The fake mouse service reports the button down until then.
    std::unique_ptr<QTimer> DriveMouse(const QList<QPoint>& path) {
        Services.Mouse().SetLeftButtonDown(true);
        auto driver = std::make_unique<QTimer>();
        driver->setInterval(30);
        QObject::connect(
            driver.get(), &QTimer::timeout, [this, path, step = 0, timer = driver.get()]() mutable {
                if (step < path.size()) {
                    QTest::mouseMove(&Form, Form.mapFromGlobal(path[step++]));
                    return;
                }
                timer->stop();
                Services.Mouse().SetLeftButtonDown(false);
                QTest::mouseRelease(&Form, Qt::LeftButton, Qt::NoModifier, Form.mapFromGlobal(path.last()));
            });
        driver->start();
        return driver;
    }

    TQuorScopedServices Services;
    TRecordingForm Form{nullptr, true};
};

} // namespace

TEST_F(WindowTest, MoveLoopKeepsTheGrabbedPointUnderTheMouse) {
    // Docking tears a window off and starts the loop with the mouse position at that moment. When the mouse
    // has gone on since, the window catches up first.
    const QPoint grab = Start.topLeft() + QPoint(60, 30);
    const QList<QPoint> path = {QPoint(200, 160), QPoint(260, 180), QPoint(300, 250)};
    for (const QPoint movedOn : {QPoint(0, 0), QPoint(7, 4)}) {
        Form.setGeometry(Start);
        QTest::qWait(20);
        Form.Moves.clear();
        Services.Mouse().SetMousePos(grab + movedOn);
        const auto driver = DriveMouse(path);
        TQuorCustomForm::StartDrag(&Form, TPoint(grab.x(), grab.y()));

        ASSERT_GE(Form.Moves.size(), path.size() + 1) << movedOn.x();
        EXPECT_EQ(Form.Moves.first(), Start.topLeft() + movedOn);
        for (const QPoint& mouse : path)
            EXPECT_TRUE(Form.Moves.contains(Start.topLeft() + mouse - grab)) << mouse.x() << "," << mouse.y();
        EXPECT_EQ(Form.Moves.last(), Start.topLeft() + path.last() - grab);
        QTest::qWait(50);
        EXPECT_EQ(Form.frameGeometry().topLeft(), Start.topLeft() + path.last() - grab);
        EXPECT_EQ(Form.size(), Start.size());
    }
}

TEST_F(WindowTest, AFailingSetBoundsIsReportedAndTheLoopGoesOn) {
    // Docking searches for drop targets in SetBounds: an assertion there must not cross Qt's event dispatch.
    Form.FailFrom = 1; // the move before the loop starts succeeds
    const QPoint grab = Start.topLeft() + QPoint(60, 30);
    const QList<QPoint> path = {QPoint(200, 160), QPoint(260, 180)};
    Services.Mouse().SetMousePos(grab);
    const auto driver = DriveMouse(path);
    TQuorCustomForm::StartDrag(&Form, TPoint(grab.x(), grab.y()));

    const QStringList& reported = Services.Dialogs().Exceptions();
    ASSERT_GE(reported.size(), path.size());
    EXPECT_EQ(reported.size(), Form.Moves.size() - 1);
    for (const QString& message : reported)
        EXPECT_TRUE(message.startsWith("Assertion failure (Source/Docking/QuorDockingWindow, line "))
            << message.toStdString();
    // The loop ended with the release and the application goes on.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    Form.FailFrom = -1;
    Form.SetBounds(QRect(QPoint(150, 120), Start.size()));
    QTest::qWait(50);
    EXPECT_EQ(Form.frameGeometry().topLeft(), QPoint(150, 120));
}

TEST_F(WindowTest, FramelessFormResizesFromItsEdges) {
    // One logical unit inside an edge lies within the resize border at any scale.
    const int w = Start.width(), h = Start.height();
    struct Case {
        const char* Edge;
        QPoint Press; // relative to the form, logical
        QPoint Drag;
        QRect Expected;
    };
    const Case cases[] = {
        {"right", {w - 1, h / 2}, {50, 0}, {100, 100, 350, 200}},
        {"bottom", {w / 2, h - 1}, {0, 40}, {100, 100, 300, 240}},
        {"bottom right", {w - 1, h - 1}, {30, 20}, {100, 100, 330, 220}},
        // Dragging a left edge moves the window: the release comes at the same screen point as the move.
        {"bottom left", {1, h - 1}, {-20, 30}, {80, 100, 320, 230}},
    };
    for (const Case& c : cases) {
        Form.setGeometry(Start);
        QTest::qWait(20);
        const QPoint target = Form.mapToGlobal(c.Press + c.Drag);
        QTest::mousePress(&Form, Qt::LeftButton, Qt::NoModifier, c.Press);
        QTest::mouseMove(&Form, Form.mapFromGlobal(target));
        QTest::mouseRelease(&Form, Qt::LeftButton, Qt::NoModifier, Form.mapFromGlobal(target));
        QTest::qWait(50);
        EXPECT_EQ(Form.geometry(), c.Expected) << c.Edge;
    }
}
