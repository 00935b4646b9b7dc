#pragma once
// Platform services the suite reads through one injection point so tests can replace them: the clock, the
// mouse (position and physical left-button state), the cursor, and message and file dialogs.
//
// The services are process-wide by nature (there is one mouse and one screen cursor), so they live in one
// registry. Production code installs nothing and gets the Qt implementations; tests install doubles for a
// scope with TQuorScopedServices.

#include "Platform/QuorInput.h"
#include "Platform/QuorTypes.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>

namespace Quor {

class IQuorClock {
public:
    virtual ~IQuorClock() = default;
    // Wall-clock date-time, local time.
    virtual TDateTime Now() const = 0;
    // Milliseconds from an arbitrary fixed start; never goes backwards.
    virtual qint64 MonotonicMs() const = 0;
};

class IQuorMouseService {
public:
    virtual ~IQuorMouseService() = default;
    // Mouse position in screen coordinates (logical units).
    virtual QPointF GetMousePos() const = 0;
    // Physical state of the left button, independent of the events delivered so far.
    virtual bool IsLeftButtonDown() const = 0;
};

class IQuorCursorService {
public:
    virtual ~IQuorCursorService() = default;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual TCursor GetCursor() const = 0;
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum class TMsgDlgBtn : unsigned {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbHelp = 1 << 10,
    mbClose = 1 << 11,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrHelp = 9;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

struct TQuorFileDialogOptions {
    QString Title;
    QString Filter;     // "Images (*.png *.jpg);;All files (*)"
    QString DefaultExt; // without the dot
    QString InitialDir;
    QString FileName;
};

class IQuorDialogService {
public:
    virtual ~IQuorDialogService() = default;
    virtual TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // The chosen file name, or an empty string when the user cancelled.
    virtual QString OpenFileName(const TQuorFileDialogOptions& options) = 0;
    virtual QString SaveFileName(const TQuorFileDialogOptions& options) = 0;
    // Reports an exception caught at an event-handler boundary; must not throw.
    virtual void ShowException(const QString& message) = 0;
};

class TQuorServices {
public:
    TQuorServices();
    ~TQuorServices();

    IQuorClock& Clock() const { return *FClock; }
    // The mouse and cursor services may be missing (nullptr), as on a platform without them.
    IQuorMouseService* Mouse() const { return FMouse.get(); }
    IQuorCursorService* Cursor() const { return FCursor.get(); }
    IQuorDialogService& Dialogs() const { return *FDialogs; }

    std::unique_ptr<IQuorClock> SetClock(std::unique_ptr<IQuorClock> clock);
    std::unique_ptr<IQuorMouseService> SetMouse(std::unique_ptr<IQuorMouseService> mouse);
    std::unique_ptr<IQuorCursorService> SetCursor(std::unique_ptr<IQuorCursorService> cursor);
    std::unique_ptr<IQuorDialogService> SetDialogs(std::unique_ptr<IQuorDialogService> dialogs);

private:
    std::unique_ptr<IQuorClock> FClock;
    std::unique_ptr<IQuorMouseService> FMouse;
    std::unique_ptr<IQuorCursorService> FCursor;
    std::unique_ptr<IQuorDialogService> FDialogs;
};

// The process's services.
TQuorServices& Services();

// Qt implementations.
std::unique_ptr<IQuorClock> CreateQtClock();
std::unique_ptr<IQuorMouseService> CreateQtMouseService();
std::unique_ptr<IQuorCursorService> CreateQtCursorService();
std::unique_ptr<IQuorDialogService> CreateQtDialogService();

} // namespace Quor
