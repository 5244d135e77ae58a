#include "core_ui/desktop_open.h"

#include "core/child_process.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

namespace {

struct Search_Stand_In
{
    QString platform;
    QStringList folders;
};

Search_Stand_In &Stand_In()
{
    static Search_Stand_In stand_in;
    return stand_in;
}

QString Platform()
{
    return Stand_In().platform.isEmpty() ? QGuiApplication::platformName() : Stand_In().platform;
}

QString Found(const QString &name)
{
    return Stand_In().folders.isEmpty() ? QStandardPaths::findExecutable(name)
                                        : QStandardPaths::findExecutable(name, Stand_In().folders);
}

// The desktop as the toolkit names it: XDG_CURRENT_DESKTOP in capitals, else what the older
// variables tell, else the session's name (a session file's DesktopNames, or its base name).
QByteArray Desktop_Name()
{
    const QByteArray current = qgetenv("XDG_CURRENT_DESKTOP");
    if (!current.isEmpty())
        return current.toUpper();
    if (!qEnvironmentVariableIsEmpty("KDE_FULL_SESSION"))
        return "KDE";
    if (!qEnvironmentVariableIsEmpty("GNOME_DESKTOP_SESSION_ID"))
        return "GNOME";
    // May be a plain name or the path of a session file without its suffix:
    // /usr/share/xsessions/xfce reads xfce.desktop in that folder, and if that gives no
    // DesktopNames, the remaining xfce answers XFCE.
    QByteArray session = qgetenv("DESKTOP_SESSION");
    const qsizetype slash = session.lastIndexOf('/');
    if (slash >= 0) {
        QSettings file(QFile::decodeName(session + ".desktop"), QSettings::IniFormat);
        const QByteArray names = file.value(QStringLiteral("Desktop Entry/DesktopNames")).toByteArray();
        if (!names.isEmpty())
            return names;
        session = session.mid(slash + 1);
    }
    if (session == "gnome")
        return "GNOME";
    if (session == "kde")
        return "KDE";
    if (session == "xfce")
        return "XFCE";
    return "UNKNOWN";
}

} // namespace

QStringList Desktop_Launcher(const QUrl &url)
{
    // The toolkit's displays without a desktop start no program for a link.
    const QString platform = Platform();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    QString program = Found(QStringLiteral("xdg-open"));
    if (!program.isEmpty())
        return {program};
    const bool document = (url.isLocalFile() && !url.hasFragment()) || url.scheme() == QLatin1String("mailto");
    if (!document) {
        // BROWSER is read only when DEFAULT_BROWSER is empty; a DEFAULT_BROWSER that is not
        // installed leads on to the desktop's programs. The value is looked up whole, as one
        // program name.
        QByteArray named = qgetenv("DEFAULT_BROWSER");
        if (named.isEmpty())
            named = qgetenv("BROWSER");
        if (!named.isEmpty() && !(program = Found(QString::fromLocal8Bit(named))).isEmpty())
            return {program};
    }
    const QByteArray desktop = Desktop_Name();
    if (desktop == "KDE") {
        if (!(program = Found(QStringLiteral("kde-open5"))).isEmpty())
            return {program};
        // kfmclient needs its verb before the link, hence the second element.
        if (!(program = Found(QStringLiteral("kfmclient"))).isEmpty())
            return {program, QStringLiteral("exec")};
    } else if (desktop == "GNOME") {
        if (!(program = Found(QStringLiteral("gnome-open"))).isEmpty())
            return {program};
    }
    for (const char *browser : {"google-chrome", "firefox", "mozilla", "opera"})
        if (!(program = Found(QLatin1String(browser))).isEmpty())
            return {program};
    return {};
}

void Desktop_Search_Set(const QString &platform, const QStringList &folders)
{
    Stand_In() = Search_Stand_In{platform, folders};
}

bool Desktop_Open_Url(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // The toolkit would start the program with this process's own environment.
    const QStringList launcher = Desktop_Launcher(url);
    // Elements after the program go before the link: {kfmclient, exec} runs kfmclient with exec
    // and the link, {xdg-open} with the link alone. The encoded link is plain ASCII, so fromLatin1
    // loses nothing.
    if (!launcher.isEmpty())
        return Child_Start_Detached(launcher.first(), launcher.mid(1) << QString::fromLatin1(url.toEncoded()));
    return QDesktopServices::openUrl(url);
}
