#pragma once
// Keyboard, mouse and cursor codes numbered as the design's platform numbers them (virtual-key codes,
// shift-state set with ssDouble, cursor ids), and their translation from Qt events.

#include <QFlags>
#include <QString>
#include <Qt>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QCursor;

namespace Quor {

// Virtual-key codes.
namespace vk {
inline constexpr quint16 None = 0;
inline constexpr quint16 Back = 8;
inline constexpr quint16 Tab = 9;
inline constexpr quint16 Clear = 12;
inline constexpr quint16 Return = 13;
inline constexpr quint16 Shift = 16;
inline constexpr quint16 Control = 17;
inline constexpr quint16 Menu = 18; // Alt
inline constexpr quint16 Pause = 19;
inline constexpr quint16 Capital = 20;
inline constexpr quint16 Escape = 27;
inline constexpr quint16 Space = 32;
inline constexpr quint16 Prior = 33; // Page Up
inline constexpr quint16 Next = 34;  // Page Down
inline constexpr quint16 End = 35;
inline constexpr quint16 Home = 36;
inline constexpr quint16 Left = 37;
inline constexpr quint16 Up = 38;
inline constexpr quint16 Right = 39;
inline constexpr quint16 Down = 40;
inline constexpr quint16 Print = 42;
inline constexpr quint16 Insert = 45;
inline constexpr quint16 Delete = 46;
inline constexpr quint16 Key0 = 48; // '0'..'9' are 48..57
inline constexpr quint16 KeyA = 65; // 'A'..'Z' are 65..90
inline constexpr quint16 LWin = 91;
inline constexpr quint16 Apps = 93;
inline constexpr quint16 Numpad0 = 96; // 96..105
inline constexpr quint16 Multiply = 106;
inline constexpr quint16 Add = 107;
inline constexpr quint16 Subtract = 109;
inline constexpr quint16 Decimal = 110;
inline constexpr quint16 Divide = 111;
inline constexpr quint16 F1 = 112; // F1..F24 are 112..135
inline constexpr quint16 NumLock = 144;
inline constexpr quint16 OemPlus = 187;  // the = and + key of the main block
inline constexpr quint16 OemMinus = 189; // the - and _ key of the main block
inline constexpr quint16 Scroll = 145;
} // namespace vk

enum class TShiftStateFlag : quint16 {
    ssShift = 0x0001,
    ssAlt = 0x0002,
    ssCtrl = 0x0004,
    ssLeft = 0x0008,
    ssRight = 0x0010,
    ssMiddle = 0x0020,
    ssDouble = 0x0040,
    ssTouch = 0x0080,
    ssPen = 0x0100,
    ssCommand = 0x0200,
    ssHorizontal = 0x0400,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

inline constexpr TShiftStateFlag ssShift = TShiftStateFlag::ssShift;
inline constexpr TShiftStateFlag ssAlt = TShiftStateFlag::ssAlt;
inline constexpr TShiftStateFlag ssCtrl = TShiftStateFlag::ssCtrl;
inline constexpr TShiftStateFlag ssLeft = TShiftStateFlag::ssLeft;
inline constexpr TShiftStateFlag ssRight = TShiftStateFlag::ssRight;
inline constexpr TShiftStateFlag ssMiddle = TShiftStateFlag::ssMiddle;
inline constexpr TShiftStateFlag ssDouble = TShiftStateFlag::ssDouble;
inline constexpr TShiftStateFlag ssHorizontal = TShiftStateFlag::ssHorizontal;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Cursor ids (16-bit signed).
using TCursor = qint16;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

Qt::CursorShape ToQtCursorShape(TCursor cursor);
// The cursor id showing a Qt shape; crDefault for shapes the ids do not name.
TCursor FromQtCursorShape(Qt::CursorShape shape);

// A key press as the primitives receive it: the virtual-key code (0 for a plain character) and the character.
struct TQuorKeyInfo {
    quint16 Key = vk::None;
    QChar KeyChar;
    TShiftState Shift;
};

quint16 KeyFromQt(int qtKey);
// The Qt key of a virtual-key code; Qt::Key_unknown for codes without one.
int QtKeyFromKey(quint16 key);
Qt::KeyboardModifiers ModifiersFromShift(TShiftState shift);
Qt::MouseButtons ButtonsFromShift(TShiftState shift);
Qt::MouseButton ToQtButton(TMouseButton button);
TShiftState ShiftFromModifiers(Qt::KeyboardModifiers modifiers);
TShiftState ShiftFromButtons(Qt::MouseButtons buttons);
TQuorKeyInfo KeyInfoFromEvent(const QKeyEvent& event);
// Shift state of a mouse event; a double-click event carries ssDouble.
TShiftState ShiftFromMouseEvent(const QMouseEvent& event);
TShiftState ShiftFromWheelEvent(const QWheelEvent& event);
// False for buttons the design does not know (back, forward, ...).
bool MouseButtonFromQt(Qt::MouseButton button, TMouseButton& result);

} // namespace Quor
