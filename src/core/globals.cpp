#include "core/globals.h"
#include "core/file_routines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString Command_Arg_1;
QString Master_Argument;
bool Master_Mode = false;

QString Program_Dir;
QString Program_Parent_Dir;
QString Program_Group_Name;
QString Program_Name;
QString Stock_Program_Name = QStringLiteral("ORVIX 5");
QString Data_Dir;
QString Settings_File;
QString Config_Dir;
QString Oscilloscope_Dir;
QString Print_Dir;
QString Help_Dir;
QString Language_Dir;
QString Config_PNG_Dir;
QString Config_F1_Dir;
QString Messenger_Dir;
QString Skins_Dir;
QString Dat_File_Name;
QString Manager_Dir;

bool Main_Shown = false;
bool Close_Pending = false;
std::int32_t Main_Design_Width = 0;
std::int32_t Main_Design_Height = 0;
std::int32_t Close_Countdown = 0;
bool Inject_Detect_Closed = false;

bool Link_Connected = false;

bool Link_Is_Connected()
{
    return Link_Connected;
}

void Command_Line_Read(const QStringList &arguments)
{
    Command_Arg_1 = arguments.value(0);
    Master_Argument.clear();
    Master_Mode = false;
    if (Command_Arg_1 == QLatin1String("Master")) {
        Master_Mode = true;
        Master_Argument = arguments.value(1);
    }
}

QString Program_Name_Of(const QString &executable_path)
{
    QString name = executable_path;
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString Program_Started_As()
{
    const QString first = QCoreApplication::arguments().value(0);
    return first.isEmpty() ? QCoreApplication::applicationFilePath() : first;
}

Folder_Names Folder_Names_Derive(const QString &working_dir, const QString &program_name,
                                 const QString &documents_dir)
{
    Folder_Names f;
    QString dir = QDir::fromNativeSeparators(working_dir);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (dir == QLatin1String("/"))
        dir.clear(); // the root: its sub-folders are "/Help", ...
    f.Program_Dir = dir;
    f.Program_Name = program_name;

    // Parent: up to and including the last "/"; group: the name between the last two "/".
    const int p = dir.lastIndexOf(QLatin1Char('/')); // 0-based, -1 when none
    f.Program_Parent_Dir = dir.left(p + 1);
    if (p > 0) {
        const int q = dir.lastIndexOf(QLatin1Char('/'), p - 1);
        if (q >= 0)
            f.Program_Group_Name = dir.mid(q + 1, p - 1 - q);
    }

    QString documents = QDir::fromNativeSeparators(documents_dir);
    while (documents.size() > 1 && documents.endsWith(QLatin1Char('/')))
        documents.chop(1);
    if (f.Program_Group_Name.isEmpty()) {
        f.Data_Dir = documents + QLatin1Char('/') + program_name;
    } else {
        f.Group_Dir = documents + QLatin1Char('/') + f.Program_Group_Name;
        f.Data_Dir = f.Group_Dir + QLatin1Char('/') + program_name;
    }
    f.Settings_File = f.Data_Dir + QLatin1Char('/') + program_name + QLatin1String(".ini");
    f.Config_Dir = f.Data_Dir + QLatin1String("/Config");
    f.Oscilloscope_Dir = f.Data_Dir + QLatin1String("/Oscilloscope/");
    f.Print_Dir = f.Data_Dir + QLatin1String("/Print/");
    f.Help_Dir = dir + QLatin1String("/Help");
    f.Language_Dir = dir + QLatin1String("/Language");
    f.Dat_File_Name = program_name + QLatin1String(".dat");
    f.Config_PNG_Dir = dir + QLatin1String("/Config_PNG/");
    f.Skins_Dir = dir + QLatin1String("/Skins");
    f.Config_F1_Dir = dir + QLatin1String("/Config_F1/");
    f.Messenger_Dir = dir + QLatin1String("/Messanger/");
    return f;
}

bool Messenger_Folder_Make(const QString &folder)
{
    // The technician's identity and chats: the folder is its owner's alone. One left open by an
    // older run is closed too, when it is this user's. A link standing at its name (to a folder of
    // the user's, say) is no folder of the program's: nothing is made through it, the mode of the
    // folder it names stays, and the messenger does not use it (Messenger_Poll says so).
    const QString name = QDir::cleanPath(folder);
    const File_Kind kind = File_Kind_At(name, File_Links::Refused);
    if (kind == File_Kind::Missing) {
        QDir().mkpath(QFileInfo(name).path());
        return QDir().mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (kind != File_Kind::Folder)
        return false;
    // Closed through the folder opened, never through a link that took its name meanwhile.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && st.st_uid == ::getuid() && (st.st_mode & 077))
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool Folders_Apply(const Folder_Names &f, QString *failed_folder)
{
    Program_Dir = f.Program_Dir;
    Program_Parent_Dir = f.Program_Parent_Dir;
    Program_Group_Name = f.Program_Group_Name;
    Program_Name = f.Program_Name;
    Data_Dir = f.Data_Dir;
    Settings_File = f.Settings_File;
    Config_Dir = f.Config_Dir;
    Oscilloscope_Dir = f.Oscilloscope_Dir;
    Print_Dir = f.Print_Dir;
    Help_Dir = f.Help_Dir;
    Language_Dir = f.Language_Dir;
    Dat_File_Name = f.Dat_File_Name;
    Config_PNG_Dir = f.Config_PNG_Dir;
    Skins_Dir = f.Skins_Dir;
    Config_F1_Dir = f.Config_F1_Dir;
    Messenger_Dir = f.Messenger_Dir;

    // The data folders hold the settings and car files: a failure there is reported. The
    // messenger folder lies in the program folder, which may be read-only; without it only the
    // support messenger has nowhere to exchange its files, so its failure is not reported.
    QStringList folders;
    if (!f.Group_Dir.isEmpty())
        folders << f.Group_Dir;
    folders << f.Data_Dir << f.Config_Dir << f.Oscilloscope_Dir << f.Print_Dir;
    bool ok = true;
    for (const QString &folder : folders) {
        if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
            continue;
        if (ok && failed_folder)
            *failed_folder = folder;
        ok = false;
    }
    Messenger_Folder_Make(f.Messenger_Dir);
    return ok;
}
