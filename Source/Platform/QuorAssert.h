#pragma once
// Programming errors (broken preconditions) raise EQuorAssertionFailed, whose message names the unit and
// line:
//   "Assertion failure (Source/Base/QuorGraphics, line 120)".
// Each source file names its unit once, before using QUOR_ASSERT:
//   QUOR_UNIT("Source/Base/QuorGraphics");
// Exceptions never cross a Qt event handler: handlers run their body through QuorGuard, which reports and
// swallows the failure so the application keeps running.

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace Quor {

class EQuorAssertionFailed : public std::exception {
public:
    EQuorAssertionFailed(const char* unitPath, int line, const char* message = nullptr);

    const char* what() const noexcept override { return FWhat.c_str(); }
    QString Message() const { return QString::fromStdString(FWhat); }
    const std::string& UnitPath() const { return FUnitPath; }
    int Line() const { return FLine; }

private:
    std::string FUnitPath;
    int FLine;
    std::string FWhat;
};

[[noreturn]] void RaiseAssertion(const char* unitPath, int line, const char* message = nullptr);

// Runs `body`; an exception escaping it is reported through the message service and swallowed.
// Returns false when the body failed. Use at every Qt event-handler boundary.
bool QuorGuard(const std::function<void()>& body) noexcept;
// Reports an exception that was caught at a boundary (the platform's "handle exception").
void ReportException(const std::exception& error) noexcept;

} // namespace Quor

#define QUOR_UNIT(path)                                                                                      \
    namespace {                                                                                              \
    [[maybe_unused]] constexpr const char* QuorUnitPath = path;                                              \
    }

#define QUOR_ASSERT(cond)                                                                                    \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::Quor::RaiseAssertion(QuorUnitPath, __LINE__);                                                  \
    } while (false)

#define QUOR_ASSERT_MSG(cond, message)                                                                       \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::Quor::RaiseAssertion(QuorUnitPath, __LINE__, message);                                         \
    } while (false)
