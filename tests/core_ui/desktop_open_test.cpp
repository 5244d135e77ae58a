// The program that opens a link or a file for the desktop: the one the toolkit would start itself,
// found the same way, here in a folder of stand-ins searched in place of the search path.

#include "core_ui/desktop_open.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

// Sets the variable (none: unsets it) for the scope's time.
class Variable_For_A_While
{
public:
    // The old value is read in the initialiser list, before the body changes the variable. An
    // empty optional means it was not set, which differs from set to an empty text. The name is
    // kept as a pointer and must outlive the object.
    Variable_For_A_While(const char *name, std::optional<QByteArray> value)
        : name_(name), was_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~Variable_For_A_While() { was_ ? qputenv(name_, *was_) : qunsetenv(name_); }

private:
    const char *name_;
    std::optional<QByteArray> was_;
};

// Each row gets its own folder with the programs that count as installed, then asks which command
// would open the address. An empty answer means that none is found.
TEST(Desktop_Launcher, TheProgramTheToolkitWouldStartItself)
{
    const QUrl link(QStringLiteral("https://example.org/page"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/manual.pdf"));
    const QUrl mail(QStringLiteral("mailto:service@example.org"));
    struct Row
    {
        const char *name;
        const char *platform;
        std::initializer_list<const char *> installed;
        const char *browser; // BROWSER, when set
        const char *desktop; // XDG_CURRENT_DESKTOP
        QUrl url;
        QStringList expected; // the program's name in the folder, then its arguments
    };
    // The rows fix the order of choice. A platform without a desktop gives nothing, even with
    // xdg-open there. Otherwise xdg-open wins, then BROWSER for a web link only, then the opener
    // of the KDE or GNOME desktop, then the known browsers. So a missing "missing-browser" falls
    // through to mozilla, and opera comes after google-chrome although it is listed first.
    const Row rows[] = {
        {"the desktop's opener", "xcb", {"xdg-open", "firefox"}, "firefox", "KDE", link, {"xdg-open"}},
        {"the desktop's opener under Wayland", "wayland", {"xdg-open"}, nullptr, "", file, {"xdg-open"}},
        {"on a display of the toolkit's own", "linuxfb", {"xdg-open"}, nullptr, "", link, {"xdg-open"}},
        {"without a desktop", "offscreen", {"xdg-open", "firefox"}, nullptr, "", link, {}},
        {"without a desktop, minimal", "minimal", {"xdg-open"}, nullptr, "", link, {}},
        {"the browser named for a link", "xcb", {"my-browser", "firefox"}, "my-browser", "", link, {"my-browser"}},
        {"no named browser for a file", "xcb", {"my-browser", "firefox"}, "my-browser", "", file, {"firefox"}},
        {"no named browser for mail", "xcb", {"my-browser", "opera"}, "my-browser", "", mail, {"opera"}},
        {"a named browser not installed", "xcb", {"mozilla"}, "missing-browser", "", link, {"mozilla"}},
        {"KDE's opener", "xcb", {"kde-open5", "kfmclient", "firefox"}, nullptr, "kde", file, {"kde-open5"}},
        {"KDE's older opener", "xcb", {"kfmclient", "firefox"}, nullptr, "KDE", link, {"kfmclient", "exec"}},
        {"GNOME's opener", "xcb", {"gnome-open", "firefox"}, nullptr, "GNOME", link, {"gnome-open"}},
        {"GNOME's opener elsewhere unused", "xcb", {"gnome-open", "firefox"}, nullptr, "XFCE", link, {"firefox"}},
        {"the browsers in their order", "xcb", {"opera", "mozilla", "google-chrome"}, nullptr, "", link, {"google-chrome"}},
        {"nothing installed", "xcb", {}, nullptr, "GNOME", link, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const char *name : row.installed) {
            QFile program(folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
            program.write("#!/bin/sh\n");
            program.close();
            // The owner's execute permission makes the file count as a program in the search.
            program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const Variable_For_A_While browser("BROWSER", row.browser ? std::optional<QByteArray>(row.browser) : std::nullopt);
        // Kept unset, so that a value from the machine running the tests cannot change the answer.
        const Variable_For_A_While default_browser("DEFAULT_BROWSER", std::nullopt);
        const Variable_For_A_While desktop("XDG_CURRENT_DESKTOP", QByteArray(row.desktop));
        // Only the row's folder is searched, so programs installed on the machine do not count.
        Desktop_Search_Set(QLatin1String(row.platform), {folder.path()});
        QStringList expected = row.expected;
        // An empty list has no first element, so it is left alone. Only the program gets the
        // folder's path; an argument such as "exec" stays as it is.
        if (!expected.isEmpty())
            expected.first() = folder.filePath(expected.first());
        EXPECT_EQ(Desktop_Launcher(row.url), expected);
        // The search settings outlive the row, so they are cleared before the next one.
        Desktop_Search_Set(QString(), {});
    }
}

} // namespace
