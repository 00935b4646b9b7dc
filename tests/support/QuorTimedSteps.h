#pragma once
// Steps run from a timer while a nested event loop (a window's move loop, a modal dialog) holds the thread:
// a test's way to act in the middle of what the loop does.

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace Quor::Test {

// Runs `steps` one per 40 ms, starting once `enterLoop` has entered its loop; returns when it returns.
inline void RunStepsDuringLoop(const QList<std::function<void()>>& steps,
                               const std::function<void()>& enterLoop) {
    int step = 0;
    QTimer driver;
    driver.setInterval(40);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (step < steps.size())
            steps[step++]();
        else
            driver.stop();
    });
    driver.start();
    enterLoop();
    driver.stop();
}

} // namespace Quor::Test
