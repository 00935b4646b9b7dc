/*
 * Provides the Qt-backed implementations of the four platform services and the process-wide
 * registry that holds them. The registry starts with one Qt implementation of each service. Set*
 * swaps a new service in and hands the previous one back to the caller, who then owns it. The
 * mouse service asks the X server directly when built with XCB and running on X11, and otherwise
 * asks Qt. The cursor service keeps at most one entry of its own on Qt's override-cursor stack.
 * The dialog service converts the design's button flags and results to QMessageBox buttons through
 * one shared table.
 */
#include "Platform/QuorServices.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdlib>
#include <optional>

#if QUOR_HAVE_XCB && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#endif

namespace Quor {

namespace {

class TQtClock : public IQuorClock {
public:
    // The timer starts at construction, so MonotonicMs counts from the moment this clock was
    // created.
    TQtClock() { FTimer.start(); }
    TDateTime Now() const override { return DateTimeFromQt(QDateTime::currentDateTime()); }
    qint64 MonotonicMs() const override { return FTimer.elapsed(); }

private:
    QElapsedTimer FTimer;
};

#if QUOR_HAVE_XCB && QT_CONFIG(xcb)
// The X server's own pointer state. It knows of every release, also of those Qt never received (the
// button let go outside the application's windows, or during another client's grab). Empty when the
// application does not run on X11.
std::optional<bool> X11LeftButtonDown() {
    // The lookup fails without a QGuiApplication, and nativeInterface gives null when the platform
    // is not X11; either way there is no answer.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    // The pointer query needs a window, so the first screen's root is used. A setup without
    // screens gives no answer.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return std::nullopt;
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection, screens.data->root);
    // XCB replies are allocated with malloc and must be freed by the caller. This call blocks for
    // one round trip to the server, and a failed request yields a null reply.
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    return (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1) != 0;
}
#else
std::optional<bool> X11LeftButtonDown() {
    return std::nullopt;
}
#endif

class TQtMouseService : public IQuorMouseService {
public:
    QPointF GetMousePos() const override { return QCursor::pos(); }
    // The window system's state where it can tell; elsewhere (offscreen) Qt's, which only knows of the
    // presses and releases it delivered.
    bool IsLeftButtonDown() const override {
        // Falls back to Qt only when X11 gives no answer.
        if (const std::optional<bool> down = X11LeftButtonDown())
            return *down;
        // Without a QGuiApplication there is no button state to ask, so the answer is false.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
               (QGuiApplication::mouseButtons() & Qt::LeftButton);
    }
};

// The application-wide cursor is Qt's override-cursor stack; this service keeps at most one entry of its own
// on it, so any sequence of SetCursor calls stays balanced.
class TQtCursorService : public IQuorCursorService {
public:
    ~TQtCursorService() override { Release(); }

    // The id is stored before the application check, so GetCursor reports the last requested id
    // even in a process without a GUI application.
    void SetCursor(TCursor cursor) override {
        FCursor = cursor;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        // The default and arrow ids pop this service's entry rather than push an arrow, so any
        // entries below it take effect again.
        if (cursor == crDefault || cursor == crArrow) {
            Release();
            return;
        }
        const QCursor shape(ToQtCursorShape(cursor));
        // With an entry already pushed, the top is replaced instead of pushing again. For example,
        // crIBeam, then crCross, then crArrow gives one push, one change and one restore.
        if (FPushed) {
            QGuiApplication::changeOverrideCursor(shape);
        } else {
            QGuiApplication::setOverrideCursor(shape);
            FPushed = true;
        }
    }
    TCursor GetCursor() const override { return FCursor; }

private:
    // The registry is a static and can be destroyed after the application object. The check avoids
    // touching Qt's cursor stack then; FPushed is cleared either way.
    void Release() {
        if (FPushed && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        FPushed = false;
    }

    TCursor FCursor = crDefault;
    bool FPushed = false;
};

// mtCustom and any unlisted value show no icon.
QMessageBox::Icon IconFor(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

struct TButtonMapping {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Qt;
    TModalResult Result;
};

// One table serves both directions: its order is the order buttons are added to the box, and it
// maps the clicked Qt button back to a modal result.
constexpr TButtonMapping ButtonMappings[] = {
    {TMsgDlgBtn::mbYes, QMessageBox::Yes, mrYes},
    {TMsgDlgBtn::mbNo, QMessageBox::No, mrNo},
    {TMsgDlgBtn::mbOK, QMessageBox::Ok, mrOk},
    {TMsgDlgBtn::mbCancel, QMessageBox::Cancel, mrCancel},
    {TMsgDlgBtn::mbAbort, QMessageBox::Abort, mrAbort},
    {TMsgDlgBtn::mbRetry, QMessageBox::Retry, mrRetry},
    {TMsgDlgBtn::mbIgnore, QMessageBox::Ignore, mrIgnore},
    {TMsgDlgBtn::mbAll, QMessageBox::YesAll, mrAll},
    {TMsgDlgBtn::mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {TMsgDlgBtn::mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {TMsgDlgBtn::mbHelp, QMessageBox::Help, mrHelp},
    {TMsgDlgBtn::mbClose, QMessageBox::Close, mrClose},
};

class TQtDialogService : public IQuorDialogService {
public:
    TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override {
        QMessageBox box(IconFor(type), QCoreApplication::applicationName(), text);
        for (const auto& mapping : ButtonMappings)
            if (buttons.testFlag(mapping.Button))
                box.addButton(mapping.Qt);
        // exec runs a nested event loop until the box closes, and returns the standard button that
        // was clicked.
        const int clicked = box.exec();
        for (const auto& mapping : ButtonMappings)
            if (clicked == mapping.Qt)
                return mapping.Result;
        // A result that matches no table entry reads as a cancel.
        return mrCancel;
    }

    QString OpenFileName(const TQuorFileDialogOptions& options) override {
        // With no parent window given, a cancelled dialog returns an empty string.
        return QFileDialog::getOpenFileName(nullptr, options.Title, InitialPath(options), options.Filter);
    }

    QString SaveFileName(const TQuorFileDialogOptions& options) override {
        QString name =
            QFileDialog::getSaveFileName(nullptr, options.Title, InitialPath(options), options.Filter);
        // DefaultExt is appended only to a chosen name without a suffix. "report" with "txt"
        // becomes "report.txt", while "report.csv" is left unchanged.
        if (!name.isEmpty() && !options.DefaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += '.' + options.DefaultExt;
        return name;
    }

    // A modal box from inside a paint or input handler would re-enter the event loop there; log instead.
    void ShowException(const QString& message) override { qCritical().noquote() << message; }

private:
    // The directory and file name are joined with '/': "docs" and "a.txt" give "docs/a.txt". With
    // no directory, the file name alone is used.
    static QString InitialPath(const TQuorFileDialogOptions& options) {
        if (options.InitialDir.isEmpty())
            return options.FileName;
        return options.InitialDir + '/' + options.FileName;
    }
};

} // namespace

std::unique_ptr<IQuorClock> CreateQtClock() {
    return std::make_unique<TQtClock>();
}
std::unique_ptr<IQuorMouseService> CreateQtMouseService() {
    return std::make_unique<TQtMouseService>();
}
std::unique_ptr<IQuorCursorService> CreateQtCursorService() {
    return std::make_unique<TQtCursorService>();
}
std::unique_ptr<IQuorDialogService> CreateQtDialogService() {
    return std::make_unique<TQtDialogService>();
}

// Each service starts as a Qt implementation, so production code never has to call a setter. The
// clock's timer starts when the registry is built.
TQuorServices::TQuorServices()
    : FClock(CreateQtClock())
    , FMouse(CreateQtMouseService())
    , FCursor(CreateQtCursorService())
    , FDialogs(CreateQtDialogService()) {}

TQuorServices::~TQuorServices() = default;

// Each setter swaps the new service in and returns the old one. Clock() and Dialogs() dereference
// their pointers, so only the mouse and cursor services may be set to nullptr.
std::unique_ptr<IQuorClock> TQuorServices::SetClock(std::unique_ptr<IQuorClock> clock) {
    std::swap(FClock, clock);
    return clock;
}

std::unique_ptr<IQuorMouseService> TQuorServices::SetMouse(std::unique_ptr<IQuorMouseService> mouse) {
    std::swap(FMouse, mouse);
    return mouse;
}

std::unique_ptr<IQuorCursorService> TQuorServices::SetCursor(std::unique_ptr<IQuorCursorService> cursor) {
    std::swap(FCursor, cursor);
    return cursor;
}

std::unique_ptr<IQuorDialogService> TQuorServices::SetDialogs(std::unique_ptr<IQuorDialogService> dialogs) {
    std::swap(FDialogs, dialogs);
    return dialogs;
}

// A function-local static: it is created on the first call and destroyed at program exit, which
// destroys every installed service with it.
TQuorServices& Services() {
    static TQuorServices services;
    return services;
}

} // namespace Quor
