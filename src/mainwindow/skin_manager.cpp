/*
 * Picks a Qt style sheet by skin name and applies it to the whole application. Set_Active and
 * Set_SkinName change the state and let Apply set whatever Style_Sheet returns; an empty sheet
 * brings back the platform's look. While a skin is active they then refresh the global
 * Skin_Text_Color from Text_Color.
 */
#include "mainwindow/skin_manager.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "mainwindow/control_colors.h"
#include "mainwindow/color_scheme.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>

const QString TSkinManager::Internal_Skin = QStringLiteral("Air (internal)");

TSkinManager::TSkinManager(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(name);
}

void TSkinManager::Set_Active(bool on)
{
    active_ = on;
    if (Mirror) {
        Mirror->setCheckable(true);
        Mirror->setChecked(on);
    }
    Apply();
    if (on)
        Skin_Text_Color = Color_From_QColor(Text_Color());
}

void TSkinManager::Set_SkinName(const QString &name)
{
    const QString trimmed = name.trimmed();
    skin_ = trimmed.isEmpty() ? Internal_Skin : trimmed;
    // While inactive the name is just remembered; Set_Active(true) applies it later.
    if (active_) {
        Apply();
        Skin_Text_Color = Color_From_QColor(Text_Color());
    }
}

QString TSkinManager::Directory() const
{
    return SkinDirectory.isEmpty() ? Skins_Dir : SkinDirectory;
}

QStringList TSkinManager::Skin_Names() const
{
    QStringList names;
    if (!Directory().isEmpty())
        for (const QFileInfo &file : QDir(Directory()).entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name))
            names << file.completeBaseName();
    names.prepend(Internal_Skin);
    return names;
}

QString TSkinManager::Style_Sheet() const
{
    if (!active_ || skin_ == Internal_Skin || Directory().isEmpty())
        return QString();
    // Only a plain name inside the skin folder: a name from the settings file never leaves it.
    if (skin_.contains(QLatin1Char('/')) || skin_.contains(QLatin1Char('\\')) || skin_.startsWith(QLatin1Char('.')))
        return QString();
    // Read anew on each call, so Apply and Text_Color each open the file. One that cannot be read
    // gives the same empty sheet as the internal skin.
    QFile file;
    if (File_Open_Regular(QDir(Directory()).filePath(skin_ + QLatin1String(".qss")), file,
                          QIODevice::ReadOnly | QIODevice::Text) != File_Read_Result::Read)
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TSkinManager::Apply() const
{
    // Without a QApplication the cast gives null and nothing is set.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(Style_Sheet());
}

QColor TSkinManager::Text_Color() const
{
    // The sheet's rules resolved on a stand-in of the indicator column, named and nested as the
    // main window's own controls, so that rules by name, by class and by ancestor all apply.
    QMainWindow window;
    window.setObjectName(QStringLiteral("Form_Orvix"));
    auto *root = new QWidget(&window);
    root->setObjectName(QStringLiteral("Panel_Orvix"));
    window.setCentralWidget(root);
    auto *column = new QFrame(root);
    column->setObjectName(QStringLiteral("Panel_GEN_Ind"));
    auto *panel = new QFrame(column);
    panel->setObjectName(QStringLiteral("Panel_GEN_RPM"));
    auto *value = new QLabel(panel);
    value->setObjectName(QStringLiteral("Data_GEN_RPM"));
    window.setStyleSheet(Style_Sheet());
    // The window is never shown, so the polishing that puts the sheet's colours into the palette
    // has to be forced before the palette is read.
    value->ensurePolished();
    return value->palette().color(QPalette::WindowText);
}
