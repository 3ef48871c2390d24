/*
 * Runs the callback, when there is one, from a call the constructor queues, and raises the
 * finished flag only once the callback has returned.
 */
#include "OvlinAppDelegate.h"

#include <QMetaObject>

OvlinAppDelegate::OvlinAppDelegate(std::function<void()> afterLaunch, QObject* parent)
    : QObject(parent), m_afterLaunch(std::move(afterLaunch))
{
    QMetaObject::invokeMethod(this, &OvlinAppDelegate::applicationDidFinishLaunching,
                              Qt::QueuedConnection);
}

void OvlinAppDelegate::applicationDidFinishLaunching()
{
    if (m_afterLaunch)
        m_afterLaunch();
    m_finishedLaunching = true;
}
