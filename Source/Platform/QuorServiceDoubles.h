#pragma once
// Test doubles for the platform services, and a scope that installs them and puts the previous services back.

#include "Platform/QuorServices.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace Quor {

class TQuorManualClock : public IQuorClock {
public:
    // The default start is a fixed date-time, so Now() returns the same value in every run until
    // Advance is called.
    explicit TQuorManualClock(TDateTime start = 46000.0)
        : FNow(start) {}
    TDateTime Now() const override { return FNow; }
    // Starts at 0 and changes only through Advance.
    qint64 MonotonicMs() const override { return FMs; }
    void Advance(qint64 ms);

private:
    TDateTime FNow;
    qint64 FMs = 0;
};

class TQuorFakeMouse : public IQuorMouseService {
public:
    // The position is (0, 0) and the button is up until a test sets them.
    QPointF GetMousePos() const override { return FPos; }
    bool IsLeftButtonDown() const override { return FLeftDown; }
    void SetMousePos(QPointF pos) { FPos = pos; }
    void SetLeftButtonDown(bool down) { FLeftDown = down; }

private:
    QPointF FPos;
    bool FLeftDown = false;
};

class TQuorRecordingCursor : public IQuorCursorService {
public:
    // Every call is appended, including repeated ids, so tests can check both the order and the
    // number of changes.
    void SetCursor(TCursor cursor) override {
        FCursor = cursor;
        FHistory.append(cursor);
    }
    TCursor GetCursor() const override { return FCursor; }
    const QList<TCursor>& History() const { return FHistory; }

private:
    // Reads crDefault until the first SetCursor.
    TCursor FCursor = crDefault;
    QList<TCursor> FHistory;
};

// Answers dialogs from a script and records what was asked. An unscripted message answers mrCancel; an
// unscripted file dialog is cancelled.
class TQuorScriptedDialogs : public IQuorDialogService {
public:
    TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    QString OpenFileName(const TQuorFileDialogOptions& options) override;
    QString SaveFileName(const TQuorFileDialogOptions& options) override;
    // Only records the message. It does not throw, as the interface requires.
    void ShowException(const QString& message) override { FExceptions.append(message); }

    // Answers and names are consumed first in, first out, one per dialog call.
    void QueueAnswer(TModalResult answer) { FAnswers.push_back(answer); }
    void QueueFileName(const QString& fileName) { FFileNames.push_back(fileName); }
    const QStringList& Messages() const { return FMessages; }
    const QStringList& Exceptions() const { return FExceptions; }
    const QList<TQuorFileDialogOptions>& FileDialogs() const { return FFileDialogs; }

private:
    QString NextFileName(const TQuorFileDialogOptions& options);

    std::deque<TModalResult> FAnswers;
    std::deque<QString> FFileNames;
    QStringList FMessages;
    QStringList FExceptions;
    QList<TQuorFileDialogOptions> FFileDialogs;
};

// Installs doubles for its lifetime. Each accessor returns the double in use.
class TQuorScopedServices {
public:
    TQuorScopedServices();
    ~TQuorScopedServices();
    // The saved services exist once and may be given back only once.
    TQuorScopedServices(const TQuorScopedServices&) = delete;
    TQuorScopedServices& operator=(const TQuorScopedServices&) = delete;

    TQuorManualClock& Clock() const { return *FClock; }
    TQuorFakeMouse& Mouse() const { return *FMouse; }
    TQuorRecordingCursor& Cursor() const { return *FCursor; }
    TQuorScriptedDialogs& Dialogs() const { return *FDialogs; }
    // Simulates a platform without mouse or cursor services.
    void RemoveMouseAndCursor();

private:
    // Non-owning pointers. The objects belong to the registry while installed, or to FRemovedMouse
    // and FRemovedCursor after RemoveMouseAndCursor.
    TQuorManualClock* FClock;
    TQuorFakeMouse* FMouse;
    TQuorRecordingCursor* FCursor;
    TQuorScriptedDialogs* FDialogs;
    // The services that were installed before this scope, given back by the destructor.
    std::unique_ptr<IQuorClock> FSavedClock;
    std::unique_ptr<IQuorMouseService> FSavedMouse;
    std::unique_ptr<IQuorCursorService> FSavedCursor;
    std::unique_ptr<IQuorDialogService> FSavedDialogs;
    std::unique_ptr<IQuorMouseService> FRemovedMouse;
    std::unique_ptr<IQuorCursorService> FRemovedCursor;
};

} // namespace Quor
