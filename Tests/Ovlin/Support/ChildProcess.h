#pragma once

#include <QProcess>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Work that a test runs in a process of its own, so that it can kill it mid-way: the test binary
// is started again with a role's name and one argument, and runs that role instead of the tests.
// A role tells the test how far it got by lines on its standard output.
namespace ChildProcess {

using Role = std::function<int(const QString& argument)>;

// Registers `role` under `name`; called from a static initialiser of the test file that uses it.
bool addRole(const char* name, Role role);

// Runs the role that this process was started for, after the application object exists; nothing
// when it was started to run tests.
std::optional<int> runRoleIfAsked(const QStringList& arguments);

// Starts this test binary as `name` with `argument`, its standard output read by the caller.
std::unique_ptr<QProcess> start(const char* name, const QString& argument);

// Waits for the line `line` from the child; false when it ended (or stalled) first.
bool waitForLine(QProcess& child, const QByteArray& line);

}
