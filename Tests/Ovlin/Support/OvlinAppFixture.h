#pragma once

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

#include "App/OvlinApp.h"
#include "App/OvlinAppDelegate.h"
#include "App/OvlinMainWindow.h"
#include "Model/ComicEnvironment.h"

// Starts Ovlin in-process the way the program entry does (OvlinApp::start) and hands the test
// the main window that the launch opened. The clock stands still at a whole second, so that a
// saved project reads back equal.
class OvlinAppTest : public ::testing::Test {
protected:
    static QDateTime fixedNow()
    {
        return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);
    }

    void SetUp() override
    {
        ComicClock::setSource([] { return fixedNow(); });
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        m_ovlin = OvlinApp::start(*application, launchOptions());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_ovlin->delegate().hasFinishedLaunching(); }));
        ASSERT_FALSE(m_ovlin->windows().isEmpty());
    }

    void TearDown() override
    {
        m_ovlin.reset();
        ComicClock::setSource({});
    }

    virtual OvlinApp::LaunchOptions launchOptions() const { return {}; }

    OvlinApp& ovlin() { return *m_ovlin; }
    OvlinMainWindow* mainWindow() { return m_ovlin->windows().first(); }

private:
    std::unique_ptr<OvlinApp> m_ovlin;
};
