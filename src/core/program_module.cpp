/*
 * Finds a module file in an ordered folder list, loads it and hands back one routine by name. The
 * folders normally come from the first function, and the second takes the first folder that has
 * the file. The caller casts the pointer to the routine's real type.
 */
#include "core/program_module.h"

#include "core/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QStringList Program_Module_Folders()
{
    QStringList folders;
    // Qt knows the executable's folder only once the application object exists.
    if (QCoreApplication::instance())
        folders.append(QCoreApplication::applicationDirPath());
    if (!Program_Dir.isEmpty() && !folders.contains(Program_Dir))
        folders.append(Program_Dir);
    return folders;
}

Program_Module_Routine_Pointer Program_Module_Routine(const QString &file_name, const char *routine,
                                                      const QStringList &folders, QString *error)
{
    QString reason;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(file_name);
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: what the module made lives until the program ends.
        QLibrary library(path);
        // Unresolved symbols make load() fail here, with a reason, instead of at a later call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            reason = library.errorString();
            break;
        }
        if (auto found = reinterpret_cast<Program_Module_Routine_Pointer>(library.resolve(routine)))
            return found;
        reason = QStringLiteral("%1 has no routine %2").arg(path, QLatin1String(routine));
        // A file that exists but fails ends the search, so a copy in a later folder is not tried.
        break;
    }
    if (error) {
        // Still empty only when no folder held the file.
        if (reason.isEmpty())
            reason = QStringLiteral("%1 was not found in %2").arg(file_name, folders.join(QStringLiteral(", ")));
        *error = reason;
    }
    return nullptr;
}
