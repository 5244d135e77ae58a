// No window shows a language key or a control's name where its text belongs. The real program
// started inside the test process, in the built-in English and in the language files of the test
// data; every window it builds is shown in turn, every page of the main window and every group of
// the quick-configuration pop-up (plain and skinned frames), and each visible text is looked at:
// captions, titles, tab and list items, combo items, window titles, of every part that shows.

#include "app/program_implementation.h"
#include "app/program_main.h"
#include "app/startup_wiring.h"
#include "config/cfg_group.h"
#include "config/form_cfg_group.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/form_base.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/page_switch.h"
#include "program_in_process.h"
#include "support/temp_home.h"
#include "support/wait_until.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The language files of the test data that a program folder can carry.
const char *const Language_Files[] = {"Polski", "Deutsch", "Russkiy"};

// The texts a control shows (the item texts of lists and tables too).
QStringList Texts_Of(QObject *o)
{
    QStringList texts;
    if (auto *label = qobject_cast<QLabel *>(o))
        texts << label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(o))
        texts << button->text();
    else if (auto *box = qobject_cast<QGroupBox *>(o))
        texts << box->title();
    else if (auto *menu = qobject_cast<QMenu *>(o))
        texts << menu->title();
    else if (auto *action = qobject_cast<QAction *>(o))
        texts << action->text();
    else if (auto *tabs = qobject_cast<QTabBar *>(o))
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    else if (auto *combo = qobject_cast<QComboBox *>(o))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    else if (auto *list = qobject_cast<QListWidget *>(o))
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    else if (auto *table = qobject_cast<QTableWidget *>(o)) {
        for (int c = 0; c < table->columnCount(); ++c)
            if (const QTableWidgetItem *item = table->horizontalHeaderItem(c))
                texts << item->text();
        for (int r = 0; r < table->rowCount(); ++r)
            if (const QTableWidgetItem *item = table->verticalHeaderItem(r))
                texts << item->text();
    } else if (auto *tree = qobject_cast<QTreeWidget *>(o)) {
        if (const QTreeWidgetItem *head = tree->headerItem())
            for (int c = 0; c < head->columnCount(); ++c)
                texts << head->text(c);
    }
    if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow())
        texts << w->windowTitle();
    texts.removeAll(QString());
    return texts;
}

// A key that the tables lack is shown as written: a word joined to others by underscores
// ("GroupBox_CFG_SetRPM_Source"), which no text of a language is.
bool Key_Shaped(const QString &text)
{
    static const QRegularExpression key_shape(QStringLiteral("^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$"));
    return key_shape.match(text.trimmed()).hasMatch();
}

// Whether the part is on the screen while its window shows: a hidden list that only holds data (the
// view editor's parallel list of codes) is not; a menu and an item count while the menu bar shows them.
bool Shown_In(QObject *part, QWidget *window)
{
    if (auto *menu = qobject_cast<QMenu *>(part))
        return menu->menuAction()->isVisible();
    if (auto *action = qobject_cast<QAction *>(part))
        return action->isVisible() && !action->isSeparator();
    if (auto *w = qobject_cast<QWidget *>(part))
        return w == window || w->isVisibleTo(window);
    return true;
}

QString Where(const QObject *o)
{
    QStringList path;
    for (const QObject *p = o; p; p = p->parent())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/'));
}

class Window_Texts : public Program_In_Process<::testing::TestWithParam<const char *>>
{
protected:
    // The program from a program folder carrying every language file, the given language chosen.
    void Start(const QString &language)
    {
        QStringList files;
        for (const char *file : Language_Files)
            files << QString::fromLatin1(file);
        Start_With_Languages(files, language);
        for (QWidget *window : std::as_const(windows))
            for (QObject *o : window->findChildren<QObject *>())
                if (!o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_")))
                    names.insert(o->objectName());
    }
    // Every text under the window that is a key or a control's name, one line each.
    void Look_At(QWidget *window, const QString &what)
    {
        QList<QObject *> parts = window->findChildren<QObject *>();
        parts.prepend(window);
        for (QObject *part : std::as_const(parts)) {
            if (!Shown_In(part, window))
                continue;
            for (const QString &text : Texts_Of(part))
                if (Key_Shaped(text) || names.contains(text.trimmed()))
                    faults << QStringLiteral("%1: %2 shows \"%3\"").arg(what, Where(part), text);
        }
    }

    QSet<QString> names; // the names of the program's controls
    QStringList faults;
};

} // namespace

TEST_P(Window_Texts, NoWindowShowsAKeyOrAControlName)
{
    const QString language = QString::fromLatin1(GetParam());
    Start(language);
    ASSERT_EQ(Settings.Language, language);
    ASSERT_GT(windows.size(), 50);
    ASSERT_TRUE(Form_CFG_Group);
    if (language != QLatin1String("English")) {
        ASSERT_GT(LNG_Language_Count(), 0) << "the language file is read";
    }

    // The main window on each of its pages.
    for (std::uint8_t page = 0; page <= 5; ++page) {
        GEN_Select_Page(page);
        QApplication::processEvents();
        Look_At(Form_Orvix, QStringLiteral("main window, page %1").arg(page));
    }

    // Every group of the quick-configuration pop-up, with plain and with skinned frame titles.
    for (const bool skin : {false, true}) {
        Settings.Skin_On = skin;
        for (int id = 1; id <= 19; ++id) {
            if (!CFG_Group_Allowed(std::uint8_t(id)))
                continue;
            CFG_Group_Show(std::uint8_t(id));
            QApplication::processEvents();
            EXPECT_TRUE(CFG_Group.CFG_Group_Open) << id;
            Look_At(Form_CFG_Group, QStringLiteral("quick configuration %1%2").arg(id).arg(skin ? " (skinned)" : ""));
            CFG_Group_Close();
        }
    }
    Settings.Skin_On = false;

    // Every other window, shown in turn; a question one of them asks on showing is answered No.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    dismiss.start(50);
    for (const QPointer<QWidget> &window : QList<QPointer<QWidget>>(windows.begin(), windows.end())) {
        if (!window || window == Form_Orvix || window == Form_CFG_Group)
            continue;
        const QString what = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                            : window->objectName();
        if (auto *form = dynamic_cast<TForm_Base *>(window.data()))
            form->Apply_Caption();
        window->show();
        QApplication::processEvents();
        if (window) {
            Look_At(window, what);
            window->hide();
        }
        QApplication::processEvents();
    }
    EXPECT_TRUE(faults.isEmpty()) << language.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, Window_Texts, ::testing::Values("English", "Polski", "Deutsch", "Russkiy"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
