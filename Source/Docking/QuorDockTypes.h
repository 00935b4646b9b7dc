#pragma once
// Enumerations and sets shared by the docking units. Ordinals matter: a set is a bit mask with bit n for the
// value of ordinal n, and layouts store the masks.

#include <QList>
#include <QSizeF>
#include <QtGlobal>

#include <initializer_list>

namespace Quor {

class TQuorDockPanelBase;

enum TQuorDockPanelArea : quint8 {
    LeftDockPanelArea,
    RightDockPanelArea,
    TopDockPanelArea,
    BottomDockPanelArea,
    InsideDockPanelArea
};

enum TQuorDockPanelFeature : quint8 {
    DockPanelClosable,
    DockPanelAutoHide,
    DockPanelFloatable,
    DockPaneNoCaption,
    DockPanelMenuButton,
    DockPanelDockable,
    DockPanelFloatableByTabDoubleClick,
    DockPanelFloatableByCaptionDoubleClick,
    DockPanelHoverShow
};

enum TQuorDockTabPosition : quint8 {
    NoneTabPosition,
    LeftTabPosition,
    RightTabPosition,
    TopTabPosition,
    BottomTabPosition
};

// The side of the dock site a panel belongs to; None is stored as the byte 255.
enum class TQuorDockArea : qint8 { None = -1, Left = 0, Right = 1, Top = 2, Bottom = 3 };
inline constexpr int DockAreaCount = 4;
inline constexpr TQuorDockArea DockAreas[DockAreaCount] = {TQuorDockArea::Left, TQuorDockArea::Right,
                                                           TQuorDockArea::Top, TQuorDockArea::Bottom};
inline bool IsHorizontalDockArea(TQuorDockArea area) {
    return area == TQuorDockArea::Top || area == TQuorDockArea::Bottom;
}

enum TQuorDockManagerState { dsNormalState, dsReadState, dsSaveState };

// A set of enumeration values stored as a bit mask of `Bits`.
template <typename E, typename Bits> class TQuorSet {
public:
    constexpr TQuorSet() = default;
    constexpr TQuorSet(std::initializer_list<E> values) {
        for (E value : values)
            FMask |= Bit(value);
    }
    static constexpr TQuorSet FromMask(Bits mask) {
        TQuorSet set;
        set.FMask = mask;
        return set;
    }
    constexpr Bits Mask() const { return FMask; }
    constexpr bool Contains(E value) const { return (FMask & Bit(value)) != 0; }
    constexpr bool IsEmpty() const { return FMask == 0; }
    void Include(E value) { FMask |= Bit(value); }
    void Exclude(E value) { FMask &= Bits(~Bit(value)); }
    friend constexpr TQuorSet operator*(TQuorSet a, TQuorSet b) { return FromMask(Bits(a.FMask & b.FMask)); }
    friend constexpr TQuorSet operator+(TQuorSet a, TQuorSet b) { return FromMask(Bits(a.FMask | b.FMask)); }
    friend constexpr bool operator==(TQuorSet a, TQuorSet b) = default;

private:
    static constexpr Bits Bit(E value) { return Bits(Bits(1) << unsigned(value)); }
    Bits FMask = 0;
};

using TQuorDockPanelAreas = TQuorSet<TQuorDockPanelArea, quint8>;
using TQuorDockPanelFeatures = TQuorSet<TQuorDockPanelFeature, quint16>;

inline constexpr TQuorDockPanelAreas AllDockPanelAreas = TQuorDockPanelAreas::FromMask(31);
// Closable, AutoHide, Floatable, MenuButton, Dockable, FloatableByCaptionDoubleClick.
inline constexpr TQuorDockPanelFeatures DefaultDockPanelFeatures = TQuorDockPanelFeatures::FromMask(183);

using TQuorDockPanelArray = QList<TQuorDockPanelBase*>;

// Size limits of a subtree in logical units. Every accessor takes a "horizontal" selector: true selects the
// width, false the height, so a split passes its own orientation and works on its own axis.
struct TQuorDockMinMaxSize {
    QSizeF MinSize;
    QSizeF MaxSize;

    qreal GetMinSize(bool horizontal) const { return horizontal ? MinSize.width() : MinSize.height(); }
    qreal GetMaxSize(bool horizontal) const { return horizontal ? MaxSize.width() : MaxSize.height(); }
    void SetMinSize(bool horizontal, qreal value) {
        horizontal ? MinSize.setWidth(value) : MinSize.setHeight(value);
    }
    void SetMaxSize(bool horizontal, qreal value) {
        horizontal ? MaxSize.setWidth(value) : MaxSize.setHeight(value);
    }
    void Empty() {
        MinSize = QSizeF(0, 0);
        MaxSize = QSizeF(0, 0);
    }
};

// The extent of a size or rectangle along an axis (true: the width).
inline qreal AxisLength(const QSizeF& size, bool horizontal) {
    return horizontal ? size.width() : size.height();
}
inline void SetAxisLength(QSizeF& size, bool horizontal, qreal value) {
    horizontal ? size.setWidth(value) : size.setHeight(value);
}

} // namespace Quor
