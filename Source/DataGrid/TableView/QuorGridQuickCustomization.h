#pragma once
// The quick customization pop-up of the header's corner button: one check box per field of the button's
// provider (the columns, or the bands in band mode) that is shown on the view and may be hidden, ticked
// while the field is visible; toggling a box shows or hides its field. Rebuilt on every opening.

#include <QFrame>

#include <vector>

class QCheckBox;
class QScrollArea;

namespace Quor {

class TQuorGridTableColumnBase;
class TQuorGridTableView;

class TQuorGridQuickCustomizationPopup : public QFrame {
    Q_OBJECT

public:
    static constexpr int InitialWidth = 140;
    static constexpr int InitialHeight = 260;

    TQuorGridQuickCustomizationPopup(QWidget* parent, TQuorGridTableView* view, bool bands = false);
    // New boxes from the provider's fields, and the size they need (limited by the drop-down count).
    void Rebuild();
    // Opens at a screen point, or closes when open.
    void Toggle(const QPoint& screenPos);
    const std::vector<QCheckBox*>& Boxes() const { return FBoxes; }

private:
    TQuorGridTableView* FView; // not owned
    bool FBands;
    QScrollArea* FScrollBox;   // a child
    QWidget* FInner = nullptr; // the scroll box's content, remade by Rebuild
    std::vector<QCheckBox*> FBoxes;
};

} // namespace Quor
