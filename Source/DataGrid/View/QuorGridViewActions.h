#pragma once
// The view's actions (sort, group, zoom, footers, alignment, remove) and the context menu built from them
// for the primitive under the pointer. Each action acts on the menu's column (a header under the pointer),
// or on the focused column when no menu is open.

#include <QAction>
#include <QPoint>
#include <QMenu>
#include <QPointer>

#include <map>
#include <memory>

namespace Quor {

class TQuorGraphicPrimitive;
class TQuorGridColumnBase;
class TQuorGridViewBase;

enum class TQuorGridActionId {
    ExpandAll = 0,
    CollapseAll = 1,
    ClearSorting = 2,
    SortAscending = 3,
    SortDescending = 4,
    RemoveColumn = 5,
    GroupByField = 6,
    GroupByBox = 7,
    FieldChooser = 8,
    Footer = 9,
    GroupFooters = 10,
    AlignLeft = 12,
    AlignRight = 13,
    AlignCenter = 14,
    Filter = 15,
    ZoomIn = 16,
    ZoomOut = 17,
    RemoveRow = 18,
};

// An action of the view: an identifier, a text, an optional icon and whether it can be checked.
class TQuorAction : public QAction {
    Q_OBJECT

public:
    TQuorAction(TQuorGridActionId id, const QString& text);
    TQuorGridActionId GetId() const { return FId; }

private:
    TQuorGridActionId FId;
};

class TQuorGridViewActions {
public:
    explicit TQuorGridViewActions(TQuorGridViewBase* view);
    ~TQuorGridViewActions();

    // Nil for an action the view does not offer (the field chooser comes later).
    TQuorAction* GetAction(TQuorGridActionId id) const;
    // Builds the menu for the primitive at a host point and pops it up at the screen point; false when the
    // view offers no menu there. The menu frees itself when it closes.
    bool ShowContextMenu(const QPoint& screenPos, TQuorGraphicPrimitive* hit);
    QMenu* GetOpenMenu() const { return FMenu; }
    // The column the actions act on.
    TQuorGridColumnBase* ContextColumn() const;
    // Icons follow the grid theme's shade.
    void ReloadIcons();

private:
    void Add(TQuorGridActionId id, const QString& text, const QString& shortcut = QString());
    void Execute(TQuorGridActionId id);
    void UpdateStates();

    TQuorGridViewBase* FView; // not owned
    std::map<TQuorGridActionId, std::unique_ptr<TQuorAction>> FActions;
    QPointer<QMenu> FMenu; // the open menu; it deletes itself on close
    // What the menu was opened on: a column (a header, or a cell's) and a row (a cell's), -1 when none.
    int FContextColumn = -1;
    int FContextRow = -1;
};

} // namespace Quor
