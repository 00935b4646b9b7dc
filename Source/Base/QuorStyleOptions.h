#pragma once
// The style vocabulary painting code passes around: a style-state set with QStyle::State's bit layout,
// header-like style options, and the small enumerations that describe a section.

#include "Base/QuorPalette.h"
#include "Base/QuorText.h"
#include "Platform/QuorTypes.h"

#include <QFlags>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStyle>

namespace Quor {

// Bit n is ordinal n, exactly as in QStyle::State, so a set converts to QStyle::State by value.
enum class TQuorStyleStateFlag : quint32 {
    State_Enabled = 1u << 0,
    State_Raised = 1u << 1,
    State_Sunken = 1u << 2,
    State_Off = 1u << 3,
    State_NoChange = 1u << 4,
    State_On = 1u << 5,
    State_DownArrow = 1u << 6,
    State_Horizontal = 1u << 7,
    State_HasFocus = 1u << 8,
    State_Top = 1u << 9,
    State_Bottom = 1u << 10,
    State_FocusAtBorder = 1u << 11,
    State_AutoRaise = 1u << 12,
    State_MouseOver = 1u << 13,
    State_UpArrow = 1u << 14,
    State_Selected = 1u << 15,
    State_Active = 1u << 16,
    State_Window = 1u << 17,
    State_Open = 1u << 18,
    State_Children = 1u << 19,
    State_Item = 1u << 20,
    State_Sibling = 1u << 21,
    State_Editing = 1u << 22,
    State_KeyboardFocusChange = 1u << 23,
    State_HasEditFocus = 1u << 24,
    State_ReadOnly = 1u << 25,
    State_Small = 1u << 26,
    State_Mini = 1u << 27,
};
Q_DECLARE_FLAGS(TQuorStyleState, TQuorStyleStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TQuorStyleState)

inline QStyle::State ToQStyleState(TQuorStyleState state) {
    return QStyle::State(int(state.toInt()));
}
inline TQuorStyleState FromQStyleState(QStyle::State state) {
    return TQuorStyleState::fromInt(quint32(int(state)));
}

enum class TQuorStyleSortIndicator { None, SortUp, SortDown };
enum class TQuorStyleSectionPosition { Beginning, Middle, EndPosition, OnlyOneSection };
enum class TQuorStyleSelectedPosition {
    NotAdjacent,
    NextIsSelected,
    PreviousIsSelected,
    NextAndPreviousAreSelected
};

// What one header-like element (a column header, a summary cell, a group-box item) looks like.
struct TQuorStyleOptionHeader {
    TQuorStyleState State;
    TQuorStyleSortIndicator SortIndicator = TQuorStyleSortIndicator::None;
    TRect Rect;
    int Section = -1;
    QString Text;
    TAlignment TextAlignment = TAlignment::taLeftJustify;
    TVerticalAlignment TextVerticalAlignment = TVerticalAlignment::taVerticalCenter;
    TAlignment IconAlignment = TAlignment::taLeftJustify;
    TVerticalAlignment IconVerticalAlignment = TVerticalAlignment::taVerticalCenter;
    const QImage* Icon = nullptr; // not owned
    TQuorStyleSectionPosition Position = TQuorStyleSectionPosition::Beginning;
    TQuorStyleSelectedPosition SelectedPosition = TQuorStyleSelectedPosition::NotAdjacent;
    Qt::Orientation Orientation = Qt::Horizontal;
    QFont Font;
    TQuorPalette Palette;
    const void* StyleObject = nullptr; // not owned: the object whose settings the option describes

    TQuorStyleOptionHeader() = default;
    // The argument is accepted for compatibility and not read.
    explicit TQuorStyleOptionHeader(int) {}
    void Init(const void* styleObject) { StyleObject = styleObject; }
};

} // namespace Quor
