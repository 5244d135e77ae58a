#include "core/child_process.h"

#include <QProcess>

#include <map>
#include <optional>
#include <string>

namespace {

struct Own_Variable
{
    QByteArray value;                 // what this process set
    std::optional<QByteArray> before; // what it was (none: absent)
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

} // namespace

void Environment_Set_Own(const char *name, const QByteArray &value)
{
    auto &variables = Own_Variables();
    const auto known = variables.find(name);
    std::optional<QByteArray> before;
    if (known != variables.end() && Still_Own(known->first, known->second))
        before = known->second.before; // set again: what it was before the first time counts
    else if (qEnvironmentVariableIsSet(name))
        before = qgetenv(name);
    variables[name] = Own_Variable{value, before};
    qputenv(name, value);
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

void Child_Environment_Run(const std::function<void()> &work)
{
    std::map<std::string, QByteArray> restore;
    for (const auto &[name, v] : Own_Variables()) {
        if (!Still_Own(name, v))
            continue;
        restore[name] = v.value;
        if (v.before)
            qputenv(name.c_str(), *v.before);
        else
            qunsetenv(name.c_str());
    }
    work();
    for (const auto &[name, value] : restore)
        qputenv(name.c_str(), value);
}
