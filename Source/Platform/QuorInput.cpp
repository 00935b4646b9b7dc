/*
 * Translates between Qt's key, modifier, mouse-button and cursor codes and the design's
 * virtual-key codes, shift-state flags and cursor ids, in both directions. Letters, digits and
 * function keys are converted by an offset within a contiguous range. Every other key goes through
 * one table of named keys, which the reverse direction walks as well. The event helpers build a
 * key-info record or a shift state by combining the modifier and button conversions, then add the
 * flags an event implies (Shift for Backtab, ssDouble, ssHorizontal). Nothing here keeps state
 * beyond the two lookup tables, each built once on first use.
 */
#include "Platform/QuorInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <unordered_map>

namespace Quor {

// Several ids share one Qt shape: crHourGlass and crSQLWait, crDrag and crMultiDrag, crNoDrop and
// crNo. So this mapping cannot be inverted exactly. crDefault, crArrow and any id not listed all
// become ArrowCursor.
Qt::CursorShape ToQtCursorShape(TCursor cursor) {
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

TCursor FromQtCursorShape(Qt::CursorShape shape) {
    // Holds one id per distinct shape ToQtCursorShape returns, so the reverse lookup yields
    // crHourGlass rather than crSQLWait, crDrag rather than crMultiDrag, and crNo rather than
    // crNoDrop.
    static const TCursor known[] = {crArrow,    crNone,   crCross,   crIBeam,     crSizeNESW,  crSizeNS,
                                    crSizeNWSE, crSizeWE, crUpArrow, crHourGlass, crAppStart,  crDrag,
                                    crNo,       crHSplit, crVSplit,  crHelp,      crHandPoint, crSizeAll};
    // Qt's arrow reads back as crArrow, although ToQtCursorShape also sends crDefault there.
    if (shape == Qt::ArrowCursor)
        return crArrow;
    for (const TCursor cursor : known)
        if (ToQtCursorShape(cursor) == shape)
            return cursor;
    // A shape no id produces, such as Qt::OpenHandCursor, comes back as crDefault.
    return crDefault;
}

namespace {
// A function-local static, built on the first call. Some codes have two Qt keys (Tab and Backtab
// give vk::Tab, Return and Enter give vk::Return), so QtKeyFromKey has to choose between them.
const std::unordered_map<int, quint16>& NamedKeys() {
    static const std::unordered_map<int, quint16> keys = {
        {Qt::Key_Backspace, vk::Back},
        {Qt::Key_Tab, vk::Tab},
        {Qt::Key_Backtab, vk::Tab},
        {Qt::Key_Clear, vk::Clear},
        {Qt::Key_Return, vk::Return},
        {Qt::Key_Enter, vk::Return},
        {Qt::Key_Shift, vk::Shift},
        {Qt::Key_Control, vk::Control},
        {Qt::Key_Alt, vk::Menu},
        {Qt::Key_Pause, vk::Pause},
        {Qt::Key_CapsLock, vk::Capital},
        {Qt::Key_Escape, vk::Escape},
        {Qt::Key_Space, vk::Space},
        {Qt::Key_PageUp, vk::Prior},
        {Qt::Key_PageDown, vk::Next},
        {Qt::Key_End, vk::End},
        {Qt::Key_Home, vk::Home},
        {Qt::Key_Left, vk::Left},
        {Qt::Key_Up, vk::Up},
        {Qt::Key_Right, vk::Right},
        {Qt::Key_Down, vk::Down},
        {Qt::Key_Print, vk::Print},
        {Qt::Key_Insert, vk::Insert},
        {Qt::Key_Delete, vk::Delete},
        {Qt::Key_Meta, vk::LWin},
        {Qt::Key_Menu, vk::Apps},
        {Qt::Key_NumLock, vk::NumLock},
        {Qt::Key_ScrollLock, vk::Scroll},
        {Qt::Key_Asterisk, vk::Multiply},
        {Qt::Key_Plus, vk::Add},
        {Qt::Key_Minus, vk::Subtract},
        {Qt::Key_Slash, vk::Divide},
        {Qt::Key_Equal, vk::OemPlus},
        {Qt::Key_Underscore, vk::OemMinus},
    };
    return keys;
}
} // namespace

// Each range maps by offset: Qt::Key_C gives vk::KeyA + 2 = 67, and Qt::Key_F3 gives vk::F1 + 2 =
// 114. Keys in no range and not in the table give vk::None.
quint16 KeyFromQt(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return quint16(vk::KeyA + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return quint16(vk::Key0 + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint16(vk::F1 + (qtKey - Qt::Key_F1));
    const auto& keys = NamedKeys();
    const auto it = keys.find(qtKey);
    return it == keys.end() ? vk::None : it->second;
}

// The ranges are 65..90, 48..57 and 112..135. A code in none of them and absent from the table,
// such as Numpad0 (96) or Decimal (110), gives Qt::Key_unknown.
int QtKeyFromKey(quint16 key) {
    if (key >= vk::KeyA && key < vk::KeyA + 26)
        return Qt::Key_A + (key - vk::KeyA);
    if (key >= vk::Key0 && key < vk::Key0 + 10)
        return Qt::Key_0 + (key - vk::Key0);
    if (key >= vk::F1 && key < vk::F1 + 24)
        return Qt::Key_F1 + (key - vk::F1);
    // An unordered map has no fixed iteration order. Skipping Backtab and Enter leaves Tab and
    // Return as the only possible answers for vk::Tab and vk::Return, whatever the order.
    for (const auto& [qtKey, code] : NamedKeys())
        if (code == key && qtKey != Qt::Key_Backtab && qtKey != Qt::Key_Enter)
            return qtKey;
    return Qt::Key_unknown;
}

// Only the four keyboard flags carry over; button, ssDouble and ssHorizontal flags are dropped.
Qt::KeyboardModifiers ModifiersFromShift(TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift.testFlag(ssShift))
        modifiers |= Qt::ShiftModifier;
    if (shift.testFlag(ssCtrl))
        modifiers |= Qt::ControlModifier;
    if (shift.testFlag(ssAlt))
        modifiers |= Qt::AltModifier;
    if (shift.testFlag(TShiftStateFlag::ssCommand))
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

// Only the three button flags carry over; modifier flags are dropped.
Qt::MouseButtons ButtonsFromShift(TShiftState shift) {
    Qt::MouseButtons buttons;
    if (shift.testFlag(ssLeft))
        buttons |= Qt::LeftButton;
    if (shift.testFlag(ssRight))
        buttons |= Qt::RightButton;
    if (shift.testFlag(ssMiddle))
        buttons |= Qt::MiddleButton;
    return buttons;
}

// The switch names every enumerator; NoButton is reached only by a value outside the enum.
Qt::MouseButton ToQtButton(TMouseButton button) {
    switch (button) {
    case TMouseButton::mbLeft:
        return Qt::LeftButton;
    case TMouseButton::mbRight:
        return Qt::RightButton;
    case TMouseButton::mbMiddle:
        return Qt::MiddleButton;
    }
    return Qt::NoButton;
}

// Meta becomes ssCommand. Other Qt modifiers, such as Keypad, are ignored.
TShiftState ShiftFromModifiers(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::MetaModifier)
        shift |= TShiftStateFlag::ssCommand;
    return shift;
}

TShiftState ShiftFromButtons(Qt::MouseButtons buttons) {
    TShiftState shift;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

TQuorKeyInfo KeyInfoFromEvent(const QKeyEvent& event) {
    TQuorKeyInfo info;
    info.Key = KeyFromQt(event.key());
    info.Shift = ShiftFromModifiers(event.modifiers());
    // Qt reports Shift+Tab as Backtab, sometimes without the Shift modifier.
    if (event.key() == Qt::Key_Backtab)
        info.Shift |= ssShift;
    // KeyChar stays null unless the text is exactly one printable code unit. Control texts such as
    // the one Escape produces, and multi-unit text such as a surrogate pair, leave it empty. A
    // letter key therefore sets both Key and KeyChar.
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).isPrint())
        info.KeyChar = text.at(0);
    return info;
}

TShiftState ShiftFromMouseEvent(const QMouseEvent& event) {
    // In Qt, buttons() of a release event no longer contains the released button, so a left
    // release carries no ssLeft.
    TShiftState shift = ShiftFromModifiers(event.modifiers()) | ShiftFromButtons(event.buttons());
    if (event.type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

TShiftState ShiftFromWheelEvent(const QWheelEvent& event) {
    TShiftState shift = ShiftFromModifiers(event.modifiers()) | ShiftFromButtons(event.buttons());
    // Only a purely horizontal turn counts as horizontal. An angleDelta of (120, 0) sets
    // ssHorizontal; a diagonal (120, 120) does not.
    if (event.angleDelta().x() != 0 && event.angleDelta().y() == 0)
        shift |= ssHorizontal;
    return shift;
}

// On false, result is left untouched, so callers must read it only after true. NoButton, back and
// forward all return false.
bool MouseButtonFromQt(Qt::MouseButton button, TMouseButton& result) {
    switch (button) {
    case Qt::LeftButton:
        result = TMouseButton::mbLeft;
        return true;
    case Qt::RightButton:
        result = TMouseButton::mbRight;
        return true;
    case Qt::MiddleButton:
        result = TMouseButton::mbMiddle;
        return true;
    default:
        return false;
    }
}

} // namespace Quor
