#include "core/child_process.h"

#include <QDir>
#include <QProcess>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

struct Own_Variable
{
    QByteArray value;                 // what this process set
    std::optional<QByteArray> before; // what the user had (none: absent)
};

std::map<std::string, Own_Variable> &Own_Variables()
{
    static std::map<std::string, Own_Variable> variables;
    return variables;
}

// Whether the variable still holds what this process set (nobody changed it since).
bool Still_Own(const std::string &name, const Own_Variable &v)
{
    return qEnvironmentVariableIsSet(name.c_str()) && qgetenv(name.c_str()) == v.value;
}

// Whether the environment may change now: only while this is the process's one thread. A count
// that cannot be read allows it (a system without /proc; nothing else tells).
bool Change_Allowed(const char *name)
{
    const int threads = Process_Thread_Count();
    if (threads <= 1)
        return true;
    std::fprintf(stderr, "Orvix: %s is not set: the environment changes only before a second thread runs (%d run)\n",
                 name, threads);
    std::fflush(stderr);
    return false;
}

} // namespace

int Process_Thread_Count()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    if (!tasks.exists())
        return 0;
    return int(tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

bool Environment_Set(const char *name, const QByteArray &value)
{
    if (!Change_Allowed(name))
        return false;
    auto &variables = Own_Variables();
    const auto known = variables.find(name);
    std::optional<QByteArray> before;
    if (known != variables.end() && Still_Own(known->first, known->second))
        before = known->second.before; // set again: what it was before the first time counts
    else if (qEnvironmentVariableIsSet(name))
        before = qgetenv(name);
    variables[name] = Own_Variable{value, before};
    return qputenv(name, value);
}

QProcessEnvironment Child_Environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, v] : Own_Variables()) {
        if (!Still_Own(name, v))
            continue;
        const QString key = QString::fromLatin1(name.c_str());
        if (v.before)
            environment.insert(key, QString::fromLocal8Bit(*v.before));
        else
            environment.remove(key);
    }
    return environment;
}

bool Child_Start_Detached(const QString &program, const QStringList &arguments, const QString &folder, qint64 *pid)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(Child_Environment());
    return process.startDetached(pid);
}
