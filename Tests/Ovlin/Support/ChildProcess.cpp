/*
 * Starts the running binary again with a flag, a role name and one argument; in the child, finds
 * that flag and runs the function registered under the name. The parent follows the child's
 * progress by reading lines from its output.
 */
#include "Ovlin/Support/ChildProcess.h"

#include <QCoreApplication>
#include <QHash>

namespace {

const QString roleFlag = QStringLiteral("--child-process-role");

QHash<QString, ChildProcess::Role>& roles()
{
    // Built on first use, because roles are added from static initialisers, whose order across
    // source files is not fixed.
    static QHash<QString, ChildProcess::Role> registered;
    return registered;
}

}

namespace ChildProcess {

bool addRole(const char* name, Role role)
{
    roles().insert(QString::fromUtf8(name), std::move(role));
    return true;
}

std::optional<int> runRoleIfAsked(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(roleFlag);
    if (at < 0 || at + 2 >= arguments.size())
        return std::nullopt;
    const auto role = roles().constFind(arguments[at + 1]);
    // An exit code, because an empty result would mean that the tests should run.
    if (role == roles().cend())
        return 2;
    return (*role)(arguments[at + 2]);
}

std::unique_ptr<QProcess> start(const char* name, const QString& argument)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), {roleFlag, QString::fromUtf8(name), argument});
    return child;
}

bool waitForLine(QProcess& child, const QByteArray& line)
{
    for (;;) {
        // Lines before the match are consumed, so wait for them in the order the child prints
        // them.
        while (child.canReadLine()) {
            if (child.readLine().trimmed() == line)
                return true;
        }
        // Generous: a child that never gets there fails the test instead of holding it forever.
        if (child.state() == QProcess::NotRunning || !child.waitForReadyRead(120000))
            return false;
    }
}

}
