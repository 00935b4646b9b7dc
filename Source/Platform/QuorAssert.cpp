/*
 * Builds the assertion exception's text and guards event-handler bodies. RaiseAssertion throws
 * EQuorAssertionFailed. QuorGuard catches that or any other exception and passes it to
 * ReportException, which shows it through the dialog service.
 */
#include "Platform/QuorAssert.h"

#include "Platform/QuorServices.h"

#include <stdexcept>

namespace Quor {

namespace {
std::string FormatAssertion(const char* unitPath, int line, const char* message) {
    const std::string text = message ? message : "Assertion failure";
    return text + " (" + unitPath + ", line " + std::to_string(line) + ")";
}
} // namespace

EQuorAssertionFailed::EQuorAssertionFailed(const char* unitPath, int line, const char* message)
    : FUnitPath(unitPath)
    , FLine(line)
    , FWhat(FormatAssertion(unitPath, line, message)) {}

void RaiseAssertion(const char* unitPath, int line, const char* message) {
    throw EQuorAssertionFailed(unitPath, line, message);
}

void ReportException(const std::exception& error) noexcept {
    try {
        Services().Dialogs().ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        // Reporting must never throw back into the event loop.
    }
}

bool QuorGuard(const std::function<void()>& body) noexcept {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        // A non-standard exception carries no text, so a runtime_error with a fixed message is
        // reported in its place.
        ReportException(std::runtime_error("Unknown exception"));
    }
    return false;
}

} // namespace Quor
