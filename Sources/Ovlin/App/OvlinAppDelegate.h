#pragma once

#include <QObject>
#include <functional>

// Lives as long as the application. Once the event loop runs, it completes the launch: the
// after-launch step is queued on the loop when the delegate is made, so that it runs after
// everything the start-up code does and before any user input.
class OvlinAppDelegate : public QObject {
    Q_OBJECT

public:
    explicit OvlinAppDelegate(std::function<void()> afterLaunch, QObject* parent = nullptr);

    bool hasFinishedLaunching() const { return m_finishedLaunching; }

private:
    void applicationDidFinishLaunching();

    std::function<void()> m_afterLaunch;
    bool m_finishedLaunching = false;
};
