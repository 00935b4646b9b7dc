// Real top-level windows under an X server (Xvfb): the window-move loop and resizing a frameless form
// from its edge, both driven by synthetic mouse events.
#include "Base/QuorForms.h"
#include "Platform/QuorServiceDoubles.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Quor;

namespace {

class TRecordingForm : public TQuorCustomForm {
public:
    using TQuorCustomForm::TQuorCustomForm;
    QList<QPoint> Moves;

    void SetBounds(const QRect& frameGeometry) override {
        Moves.append(frameGeometry.topLeft());
        TQuorCustomForm::SetBounds(frameGeometry);
    }
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        Form.setGeometry(100, 100, 300, 200);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    TQuorScopedServices Services;
    TRecordingForm Form{nullptr, true};
};

} // namespace

TEST_F(WindowTest, MoveLoopFollowsTheMouseUntilRelease) {
    const TPoint grab(60, 30); // where the form was taken hold of
    Services.Mouse().SetMousePos(QPointF(170, 150));
    Services.Mouse().SetLeftButtonDown(true);
    const QList<QPoint> path = {QPoint(200, 160), QPoint(260, 180), QPoint(300, 250)};
    int step = 0;
    QTimer driver;
    driver.setInterval(30);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (step < path.size()) {
            QTest::mouseMove(&Form, Form.mapFromGlobal(path[step++]));
            return;
        }
        driver.stop();
        Services.Mouse().SetLeftButtonDown(false);
        QTest::mouseRelease(&Form, Qt::LeftButton, Qt::NoModifier, Form.mapFromGlobal(path.last()));
    });
    driver.start();
    TQuorCustomForm::StartDrag(&Form, grab);

    // The first move puts the grab point under the mouse; each mouse move follows in order.
    ASSERT_GE(Form.Moves.size(), 4);
    EXPECT_EQ(Form.Moves.first(), QPoint(170 - 60, 150 - 30));
    for (int i = 0; i < path.size(); ++i)
        EXPECT_TRUE(Form.Moves.contains(path[i] - QPoint(60, 30))) << i;
    EXPECT_EQ(Form.Moves.last(), QPoint(300 - 60, 250 - 30));
    QTest::qWait(50);
    EXPECT_EQ(Form.frameGeometry().topLeft(), QPoint(240, 220));
    EXPECT_EQ(Form.size(), QSize(300, 200));
}

TEST_F(WindowTest, FramelessFormResizesFromItsEdge) {
    const QPoint rightEdge(297, 100);
    QTest::mousePress(&Form, Qt::LeftButton, Qt::NoModifier, rightEdge);
    QTest::mouseMove(&Form, rightEdge + QPoint(50, 0));
    QTest::mouseRelease(&Form, Qt::LeftButton, Qt::NoModifier, rightEdge + QPoint(50, 0));
    QTest::qWait(50);
    EXPECT_EQ(Form.geometry(), QRect(100, 100, 350, 200));

    // Dragging the left edge moves the window: the release happens at the same screen point as the move.
    const QPoint bottomLeft(2, 197);
    const QPoint target = Form.mapToGlobal(bottomLeft + QPoint(-20, 30));
    QTest::mousePress(&Form, Qt::LeftButton, Qt::NoModifier, bottomLeft);
    QTest::mouseMove(&Form, Form.mapFromGlobal(target));
    QTest::mouseRelease(&Form, Qt::LeftButton, Qt::NoModifier, Form.mapFromGlobal(target));
    QTest::qWait(50);
    EXPECT_EQ(Form.geometry(), QRect(80, 100, 370, 230));
}
