/*
 * Gives the doubles their behaviour beyond plain accessors: the manual clock moves both readings,
 * the dialogs answer from queues in call order, and the scope swaps the doubles into the process
 * services and later restores the previous ones.
 */
#include "Platform/QuorServiceDoubles.h"

namespace Quor {

// Both readings move together. FNow counts in days, so dividing by MSecsPerDay turns milliseconds
// into a fraction of a day.
void TQuorManualClock::Advance(qint64 ms) {
    FMs += ms;
    FNow += double(ms) / MSecsPerDay;
}

// The text is recorded even when no answer is queued. Type and buttons are ignored, so the next
// queued answer is returned even if the dialog did not offer that button.
TModalResult TQuorScriptedDialogs::MessageDlg(const QString& text, TMsgDlgType, TMsgDlgButtons) {
    FMessages.append(text);
    if (FAnswers.empty())
        return mrCancel;
    const TModalResult answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

QString TQuorScriptedDialogs::OpenFileName(const TQuorFileDialogOptions& options) {
    return NextFileName(options);
}
QString TQuorScriptedDialogs::SaveFileName(const TQuorFileDialogOptions& options) {
    return NextFileName(options);
}

// Open and save dialogs share one name queue and one record list, both in call order.
QString TQuorScriptedDialogs::NextFileName(const TQuorFileDialogOptions& options) {
    FFileDialogs.append(options);
    if (FFileNames.empty())
        return {};
    QString name = FFileNames.front();
    FFileNames.pop_front();
    return name;
}

// The raw pointers are taken before ownership moves into Services(). They stay valid while the
// doubles are installed, or held in FRemovedMouse and FRemovedCursor.
TQuorScopedServices::TQuorScopedServices() {
    auto clock = std::make_unique<TQuorManualClock>();
    auto mouse = std::make_unique<TQuorFakeMouse>();
    auto cursor = std::make_unique<TQuorRecordingCursor>();
    auto dialogs = std::make_unique<TQuorScriptedDialogs>();
    FClock = clock.get();
    FMouse = mouse.get();
    FCursor = cursor.get();
    FDialogs = dialogs.get();
    TQuorServices& services = Services();
    FSavedClock = services.SetClock(std::move(clock));
    FSavedMouse = services.SetMouse(std::move(mouse));
    FSavedCursor = services.SetCursor(std::move(cursor));
    FSavedDialogs = services.SetDialogs(std::move(dialogs));
}

// Setting the saved services back returns the doubles, which are destroyed here. Nested scopes
// must therefore end in reverse order of creation.
TQuorScopedServices::~TQuorScopedServices() {
    TQuorServices& services = Services();
    services.SetClock(std::move(FSavedClock));
    services.SetMouse(std::move(FSavedMouse));
    services.SetCursor(std::move(FSavedCursor));
    services.SetDialogs(std::move(FSavedDialogs));
}

// The removed doubles are kept alive so that Mouse() and Cursor() still refer to live objects. The
// destructor later puts the saved services in place of the nullptrs.
void TQuorScopedServices::RemoveMouseAndCursor() {
    FRemovedMouse = Services().SetMouse(nullptr);
    FRemovedCursor = Services().SetCursor(nullptr);
}

} // namespace Quor
