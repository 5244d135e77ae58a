#include "core_ui/desktop_open.h"

#include "core/child_process.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {

QString &Opener_Stand_In()
{
    static QString program;
    return program;
}

} // namespace

QString Desktop_Opener()
{
    if (!Opener_Stand_In().isEmpty())
        return Opener_Stand_In();
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

void Desktop_Opener_Set(const QString &program) { Opener_Stand_In() = program; }

bool Desktop_Open_Url(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // The toolkit would start the desktop's program with this process's own environment.
    const QString opener = Desktop_Opener();
    if (!opener.isEmpty())
        return Child_Start_Detached(opener, {QString::fromLatin1(url.toEncoded())});
    return QDesktopServices::openUrl(url);
}
