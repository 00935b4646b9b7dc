#include "DataGrid/View/QuorGridContextMenu.h"

#include <QAction>
#include <QKeyEvent>

namespace Quor {

namespace {

bool SameKey(const QKeySequence& sequence, QKeyCombination key) {
    return sequence.count() == 1 && sequence[0] == key;
}

} // namespace

QKeyCombination KeyCombinationOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyCombination(modifiers, Qt::Key(event.key()));
}

bool ShortcutMatches(const QAction& action, QKeyCombination key) {
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const QKeyCombination plain(modifiers, key.key());
    const QKeyCombination unshifted(modifiers & ~Qt::ShiftModifier, key.key());
    // Letters name their shortcut without Shift; Shift+letter is another key.
    const bool symbol = key.key() < Qt::Key_A || key.key() > Qt::Key_Z;
    for (const QKeySequence& sequence : action.shortcuts())
        if (SameKey(sequence, plain) || (symbol && SameKey(sequence, unshifted)))
            return true;
    return false;
}

TQuorGridContextMenu::TQuorGridContextMenu(QWidget* parent)
    : QMenu(parent) {
    // Hidden by a click, by Esc or by a click elsewhere: the menu goes once the event that hid it (and the
    // action it triggers) has run.
    connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
}

QAction* TQuorGridContextMenu::ActionForKey(QKeyCombination key) const {
    for (QAction* action : actions())
        if (!action->isSeparator() && action->isVisible() && action->isEnabled() && ShortcutMatches(*action, key))
            return action;
    return nullptr;
}

bool TQuorGridContextMenu::event(QEvent* event) {
    // The menu's own keys come before any shortcut of the window behind it.
    if (event->type() == QEvent::ShortcutOverride &&
        ActionForKey(KeyCombinationOf(*static_cast<QKeyEvent*>(event)))) {
        event->accept();
        return true;
    }
    return QMenu::event(event);
}

void TQuorGridContextMenu::keyPressEvent(QKeyEvent* event) {
    QAction* action = ActionForKey(KeyCombinationOf(*event));
    if (!action) {
        QMenu::keyPressEvent(event);
        return;
    }
    event->accept();
    // As a click does: the menu hides first, then the action runs.
    hide();
    action->trigger();
}

} // namespace Quor
