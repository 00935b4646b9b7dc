/*
 * Checks the service registry and its test doubles. TQuorScopedServices installs a fake mouse,
 * clock, cursor and dialog service for its lifetime, and it puts back the previous ones when it
 * leaves scope. Every check reads through Services(), so it sees what code using the registry
 * would see. The last test checks that the Qt cursor service leaves the application's
 * override-cursor stack empty.
 */
#include "Platform/QuorServiceDoubles.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Quor;

TEST(ServicesTest, ScopedDoublesReplaceAndRestoreTheQtServices) {
    // The mouse service is saved here so that after the scope ends the test can confirm the exact
    // same one is back.
    IQuorMouseService* before = Services().Mouse();
    {
        TQuorScopedServices doubles;
        EXPECT_EQ(Services().Mouse(), &doubles.Mouse());
        doubles.Mouse().SetMousePos({12, 34});
        doubles.Mouse().SetLeftButtonDown(true);
        EXPECT_EQ(Services().Mouse()->GetMousePos(), QPointF(12, 34));
        EXPECT_TRUE(Services().Mouse()->IsLeftButtonDown());

        const TDateTime start = Services().Clock().Now();
        doubles.Clock().Advance(1500);
        // The fake clock starts at 0, so after one Advance(1500) the monotonic count is exactly
        // 1500.
        EXPECT_EQ(Services().Clock().MonotonicMs(), 1500);
        // Now() is in days, so multiplying by MSecsPerDay gives milliseconds: 1500 ms is about
        // 0.01736 days.
        EXPECT_NEAR((Services().Clock().Now() - start) * MSecsPerDay, 1500, 1e-3);

        doubles.RemoveMouseAndCursor();
        // Once these are removed the registry hands out null, so code using it must cope with no
        // mouse or cursor.
        EXPECT_EQ(Services().Mouse(), nullptr);
        EXPECT_EQ(Services().Cursor(), nullptr);
    }
    EXPECT_EQ(Services().Mouse(), before);
    // Only non-null is required here, not the same object as before.
    ASSERT_NE(Services().Cursor(), nullptr);
}

TEST(ServicesTest, ScriptedDialogsAnswerInOrder) {
    // Queued answers are used in call order. An empty queue makes MessageDlg return mrCancel and
    // OpenFileName return an empty string. Every call is recorded, including the ones that got no
    // queued answer.
    TQuorScopedServices doubles;
    doubles.Dialogs().QueueAnswer(mrYes);
    doubles.Dialogs().QueueFileName("/tmp/layout.xml");
    IQuorDialogService& dialogs = Services().Dialogs();
    EXPECT_EQ(dialogs.MessageDlg("Delete record?", TMsgDlgType::mtConfirmation,
                                 TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo),
              mrYes);
    EXPECT_EQ(dialogs.MessageDlg("Again?", TMsgDlgType::mtConfirmation, TMsgDlgBtn::mbYes), mrCancel);
    EXPECT_EQ(dialogs.SaveFileName({"Save layout", "XML (*.xml)", "xml", {}, {}}), "/tmp/layout.xml");
    EXPECT_EQ(dialogs.OpenFileName({}), QString());
    EXPECT_EQ(doubles.Dialogs().Messages(), QStringList({"Delete record?", "Again?"}));
    EXPECT_EQ(doubles.Dialogs().FileDialogs().first().Title, "Save layout");
}

TEST(ServicesTest, QtCursorServiceKeepsTheOverrideStackBalanced) {
    std::unique_ptr<IQuorCursorService> cursor = CreateQtCursorService();
    // The test needs an empty override stack at the start, so that every later check reflects only
    // this service's pushes.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    cursor->SetCursor(crNo);
    cursor->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // After two earlier sets, setting crArrow leaves no override at all. Nothing pushed earlier is
    // left behind.
    cursor->SetCursor(crArrow);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(cursor->GetCursor(), crArrow);
    cursor->SetCursor(crSizeWE);
    cursor.reset(); // destruction releases what it pushed
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
