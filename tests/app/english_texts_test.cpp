// The built-in English table against the keys the program really looks up: the captions of every
// window it builds, and every key the code hands to the text lookup as a literal.

#include "app/program_main.h"
#include "app/startup_wiring.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/form_base.h"
#include "core_ui/lng_apply.h"
#include "support/temp_home.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

// The text lookups of core/lng.h that take a key.
const QStringList Lookups = {
    QStringLiteral("LNG_Text"),         QStringLiteral("LNG_Text_Or_Key"),      QStringLiteral("LNG_English"),
    QStringLiteral("LNG_English_Or_Key"), QStringLiteral("LNG_Menu_Text"),      QStringLiteral("LNG_Menu_Text_Or_Key"),
    QStringLiteral("LNG_Text_English_Menu"),
};

// Literal keys given to a text lookup in the sources below src/, with the file each came from.
// A file's own helpers that take `const char *key` and pass it on to a lookup (or to another such
// helper) count as lookups in that file.
std::map<QString, QString> Literal_Keys()
{
    static const QRegularExpression helper(
        QStringLiteral(R"re((?:\bauto\s+(\w+)\s*=\s*\[\]\s*|\b(\w+)\s*)\(\s*const char \*key\s*\)\s*(?:->\s*\w+\s*)?\{([^{}]*)\})re"));
    std::map<QString, QString> keys;
    QDirIterator it(QStringLiteral(ORVIX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        QStringList names = Lookups;
        for (bool grown = true; grown;) {
            grown = false;
            for (auto m = helper.globalMatch(source); m.hasNext();) {
                const auto h = m.next();
                const QString name = h.captured(1).isEmpty() ? h.captured(2) : h.captured(1);
                if (names.contains(name))
                    continue;
                for (const QString &lookup : std::as_const(names))
                    if (h.captured(3).contains(QRegularExpression(QStringLiteral("\\b%1\\((?:\\w|:)*\\(?key\\)").arg(lookup)))) {
                        names << name;
                        grown = true;
                        break;
                    }
            }
        }
        // The literal must be the whole argument: NAME("key") or NAME(QStringLiteral("key")).
        const QRegularExpression call(
            QStringLiteral(R"re(\b(?:%1)\(\s*(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)\(\s*"([^"\\]*)"\s*\)|"([^"\\]*)")\s*[),])re")
                .arg(names.join(QLatin1Char('|'))));
        for (auto m = call.globalMatch(source); m.hasNext();) {
            const auto c = m.next();
            const QString key = c.captured(1).isEmpty() ? c.captured(2) : c.captured(1);
            if (!key.isEmpty())
                keys.emplace(key, QDir(QStringLiteral(ORVIX_SOURCE_DIR)).relativeFilePath(path));
        }
    }
    return keys;
}

QString Caption_Of(QObject *o)
{
    if (auto *label = qobject_cast<QLabel *>(o))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(o))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(o))
        return box->title();
    if (auto *menu = qobject_cast<QMenu *>(o))
        return menu->title();
    if (auto *action = qobject_cast<QAction *>(o))
        return action->text();
    return QString();
}

class English_Texts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        old_dir = QDir::currentPath();
        const QString program_dir = home.path() + QStringLiteral("/Tools/Orvix");
        QDir().mkpath(program_dir);
        QDir::setCurrent(program_dir);
        Startup_Wiring();
        for (const QString &key : LNG_English_Keys())
            table.insert(key.toUpper());
    }
    void TearDown() override
    {
        if (!windows.isEmpty())
            Windows_Destroy(windows);
        LNG_Free();
        QDir::setCurrent(old_dir);
    }
    bool Has_Text(const QString &key) const
    {
        return table.contains(key.toUpper()) && !LNG_English(key).isEmpty();
    }

    Temp_Home home;
    QString old_dir;
    QList<QWidget *> windows;
    QSet<QString> table;
};

} // namespace

TEST_F(English_Texts, TableHasEachKeyOnceWithASingleLineText)
{
    const QStringList keys = LNG_English_Keys();
    ASSERT_FALSE(keys.isEmpty());
    QSet<QString> seen;
    for (const QString &key : keys) {
        EXPECT_FALSE(seen.contains(key.toUpper())) << "twice: " << qPrintable(key);
        seen.insert(key.toUpper());
        const QString text = LNG_English(key);
        EXPECT_FALSE(text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) << qPrintable(key);
    }
}

TEST_F(English_Texts, EveryLiteralKeyInTheCodeHasAText)
{
    const std::map<QString, QString> keys = Literal_Keys();
    // The scan finds the lookups of the message window, the status line and the main window.
    ASSERT_GT(keys.size(), 60u);
    for (const char *known : {"Error_Message", "Error_Engine_off", "Panel_ConnectStatus_Not_Connect", "Connects"})
        EXPECT_EQ(keys.count(QLatin1String(known)), 1u) << "the scan missed " << known;
    for (const auto &[key, file] : keys)
        EXPECT_TRUE(Has_Text(key)) << "no English text for \"" << qPrintable(key) << "\" (" << qPrintable(file) << ")";
}

TEST_F(English_Texts, EveryBuiltWindowShowsTextsNotKeys)
{
    Settings.Language = QStringLiteral("English");
    windows = Windows_Create();
    ASSERT_GT(windows.size(), 50);
    LNG_Apply_All();
    int captions = 0;
    for (QWidget *window : std::as_const(windows)) {
        if (auto *form = dynamic_cast<TForm_Base *>(window)) {
            form->Apply_Caption();
            if (form->Fixed_Caption.isEmpty() && !form->Caption_Key.isEmpty()) {
                ++captions;
                EXPECT_TRUE(Has_Text(form->Caption_Key))
                    << qPrintable(window->objectName()) << ": no English text for its caption \""
                    << qPrintable(form->Caption_Key) << "\"";
            }
        }
        // A caption whose key the table lacks shows the key itself: a word joined to others by
        // underscores ("Label_GEN_RPM"), which no English text is.
        static const QRegularExpression key_shape(QStringLiteral("^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$"));
        for (QObject *part : window->findChildren<QObject *>()) {
            const QString caption = Caption_Of(part);
            EXPECT_FALSE(key_shape.match(caption).hasMatch())
                << qPrintable(window->objectName()) << ": " << qPrintable(part->objectName()) << " shows \""
                << qPrintable(caption) << "\"";
        }
        EXPECT_FALSE(key_shape.match(window->windowTitle()).hasMatch())
            << qPrintable(window->objectName()) << " has the title \"" << qPrintable(window->windowTitle()) << "\"";
    }
    EXPECT_GT(captions, 10) << "windows with a caption looked up by key";
}
