#pragma once
// The view's actions (sort, group, zoom, footers, alignment, remove) and the context menu built from them
// for the primitive under the pointer. Each action acts on the menu's column and record (what was under the
// pointer when the menu opened), or on the focused column and row when no menu is open.

#include <QAction>
#include <QKeyCombination>
#include <QPoint>
#include <QMenu>
#include <QPointer>

#include <map>
#include <memory>

namespace Quor {

class TQuorGraphicPrimitive;
class TQuorGridColumnBase;
class TQuorGridPersistentRow;
class TQuorGridRow;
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
    Copy = 19,
    CopyWithHeaders = 20,
    Paste = 21,
    Export = 22,
    BestFit = 23,
    BestFitAll = 24,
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

    // Nil for an action the view does not offer.
    TQuorAction* GetAction(TQuorGridActionId id) const;
    // Builds the menu for the primitive at a host point and pops it up at the screen point; false when the
    // view offers no menu there. The menu frees itself once it has hidden and its action has run.
    bool ShowContextMenu(const QPoint& screenPos, TQuorGraphicPrimitive* hit);
    QMenu* GetOpenMenu() const { return FMenu; }
    // Closes the open menu (what it was opened on is going away).
    void CloseMenu();
    // The column and row the actions act on.
    TQuorGridColumnBase* ContextColumn() const;
    TQuorGridRow* ContextRow() const;
    // Runs the action whose shortcut is the key, for the focused cell, when the grid has the keyboard and
    // the action is enabled; true when one ran. Ctrl+A and Ctrl+C are left to the keyboard table and the
    // clipboard: Sort Ascending and Clear Sorting answer them only inside the open menu. The clipboard's
    // keys are the keyboard table's too; the menu shows them on its Copy and Paste entries.
    bool ExecuteShortcut(QKeyCombination key);
    // True when ExecuteShortcut would act on the key (the host keeps it from the window's shortcuts).
    bool HandlesShortcut(QKeyCombination key);
    // Icons follow the grid theme's shade.
    void ReloadIcons();

private:
    void Add(TQuorGridActionId id, const QString& text, const QString& shortcut = QString());
    void Execute(TQuorGridActionId id);
    void UpdateStates();
    TQuorAction* GridShortcutAction(QKeyCombination key);
    void ClearContext();

    TQuorGridViewBase* FView; // not owned
    std::map<TQuorGridActionId, std::unique_ptr<TQuorAction>> FActions;
    QPointer<QMenu> FMenu; // the open menu; it deletes itself once hidden
    // What the menu was opened on, kept until the menu is gone (Qt hides a menu before its action runs): a
    // column (a header's, or a cell's) and the record of a cell's row, which a refresh or re-sort cannot
    // turn into another record.
    const QObject* FContextMenu = nullptr; // the menu the context belongs to, nil for none; compared only
    int FContextColumn = -1;
    std::unique_ptr<TQuorGridPersistentRow> FContextRow;
};

} // namespace Quor
