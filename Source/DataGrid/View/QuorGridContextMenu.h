#pragma once
// The grid's pop-up menus. A context pop-up has no menu bar to route shortcuts through, so the shortcuts its
// items show would never act: the menu matches the keys it receives against its actions itself, and the
// menu frees itself once it has hidden (after the chosen action has run: Qt hides a menu before it
// triggers the item).

#include <QKeyCombination>
#include <QMenu>

class QAction;
class QKeyEvent;

namespace Quor {

// True when one of the action's shortcuts is the key. A shifted symbol matches its shortcut written either
// with or without Shift ("Ctrl++" is Ctrl+Shift+= on most keyboards), and keypad keys match the main ones.
bool ShortcutMatches(const QAction& action, QKeyCombination key);

// The key of a key event as a shortcut would name it.
QKeyCombination KeyCombinationOf(const QKeyEvent& event);

class TQuorGridContextMenu : public QMenu {
    Q_OBJECT

public:
    explicit TQuorGridContextMenu(QWidget* parent);

    // The visible, enabled action whose shortcut is the key; nil for none.
    QAction* ActionForKey(QKeyCombination key) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Quor
