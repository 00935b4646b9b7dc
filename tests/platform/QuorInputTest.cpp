/*
 * Checks how Qt input is turned into Quor values: key codes become virtual-key numbers, key events
 * become key info with a shift state and a character, mouse and wheel events become shift states
 * and buttons, and cursor ids become Qt shapes. Each test builds Qt events directly and compares
 * the converted results, so no window or event loop is involved.
 */
#include "Platform/QuorInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Quor;

// Only the ends of the digit, letter and F-key ranges are sampled, so values between them are not
// checked. Backtab shares Tab's 9, and Key_unknown maps to 0.
TEST(InputTest, KeysUseVirtualKeyNumbers) {
    struct Case {
        int Qt;
        quint16 Key;
    };
    const Case cases[] = {
        {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9}, {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},
        {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},    {Qt::Key_Home, 36},   {Qt::Key_Left, 37},     {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},  {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
        {Qt::Key_0, 48},      {Qt::Key_9, 57},      {Qt::Key_A, 65},        {Qt::Key_Z, 90},
        {Qt::Key_F1, 112},    {Qt::Key_F12, 123},   {Qt::Key_Backspace, 8}, {Qt::Key_unknown, 0},
    };
    // Streaming c.Qt prints the Qt key code when a case fails, which shows which row broke.
    for (const Case& c : cases)
        EXPECT_EQ(KeyFromQt(c.Qt), c.Key) << c.Qt;
}

TEST(InputTest, BacktabCarriesShiftAndCharactersAreKept) {
    // The event carries no modifier, yet the result must be Tab with ssShift, because Backtab
    // already means Shift+Tab.
    const QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::NoModifier);
    const TQuorKeyInfo back = KeyInfoFromEvent(backtab);
    EXPECT_EQ(back.Key, vk::Tab);
    EXPECT_TRUE(back.Shift.testFlag(ssShift));

    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "a");
    const TQuorKeyInfo a = KeyInfoFromEvent(letter);
    EXPECT_EQ(a.Key, 65);
    EXPECT_EQ(a.KeyChar, QChar('a'));
    // Ctrl and Alt turn into ssCtrl and ssAlt without ssShift, even though the event text is the
    // lowercase letter.
    EXPECT_EQ(a.Shift, TShiftState(ssCtrl | ssAlt));

    // Escape's text is the character 27, and the key info must leave KeyChar null rather than keep
    // it.
    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_TRUE(KeyInfoFromEvent(escape).KeyChar.isNull()); // control characters are not characters
}

TEST(InputTest, MouseShiftStateHasButtonsAndDoubleClick) {
    const QPointF at(5, 5);
    const QMouseEvent press(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton,
                            Qt::ShiftModifier);
    EXPECT_EQ(ShiftFromMouseEvent(press), TShiftState(ssLeft | ssShift));
    const QMouseEvent dbl(QEvent::MouseButtonDblClick, at, at, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
    // A double-click event adds ssDouble alongside the held button, and no modifier flags appear.
    EXPECT_EQ(ShiftFromMouseEvent(dbl), TShiftState(ssLeft | ssDouble));

    TMouseButton button;
    ASSERT_TRUE(MouseButtonFromQt(Qt::RightButton, button));
    EXPECT_EQ(button, TMouseButton::mbRight);
    // The call returns false for a button with no TMouseButton counterpart, such as Back, so
    // button is only meaningful after true.
    EXPECT_FALSE(MouseButtonFromQt(Qt::BackButton, button));

    // An angle delta of (120, 0) is one notch that moves only sideways, and the shift state must
    // mark it with ssHorizontal.
    const QWheelEvent horizontal(at, at, QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                                 Qt::NoScrollPhase, false);
    EXPECT_TRUE(ShiftFromWheelEvent(horizontal).testFlag(ssHorizontal));
}

TEST(InputTest, CursorIdsMapToQtShapes) {
    EXPECT_EQ(ToQtCursorShape(crArrow), Qt::ArrowCursor);
    // crDefault and crArrow both map to the plain arrow.
    EXPECT_EQ(ToQtCursorShape(crDefault), Qt::ArrowCursor);
    EXPECT_EQ(ToQtCursorShape(crNo), Qt::ForbiddenCursor);
    EXPECT_EQ(ToQtCursorShape(crHourGlass), Qt::WaitCursor);
    EXPECT_EQ(ToQtCursorShape(crSizeWE), Qt::SizeHorCursor);
    EXPECT_EQ(ToQtCursorShape(crHandPoint), Qt::PointingHandCursor);
}
