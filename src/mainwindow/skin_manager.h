#pragma once
// The skin manager of the main window: a skin is a Qt style sheet "<name>.qss" in the skin folder
// (Program_Dir/Skins), applied to the whole application while the manager is active. The internal
// skin has no file: it is the platform's own look. The skin check state of the window's action
// ActionSkinned mirrors Active.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;

class TSkinManager : public QObject
{
    Q_OBJECT
public:
    TSkinManager(QObject *owner, const QString &name);

    static const QString Internal_Skin; // "Air (internal)"
    QString SkinDirectory;              // set at start-up; Skins_Dir while empty
    QAction *Mirror = nullptr;          // an action whose check state follows Active

    bool Active() const { return active_; }
    void Set_Active(bool on);
    QString SkinName() const { return skin_; }
    // Takes the name as the skin to show (blanks around it ignored); shown at once while active.
    void Set_SkinName(const QString &name);
    // The internal skin, then the base names of the style sheets in the skin folder, sorted.
    QStringList Skin_Names() const;
    // The style sheet the current state applies: empty while inactive, for the internal skin, or
    // when the skin's file cannot be read.
    QString Style_Sheet() const;
    // The text colour of the skin shown: the colour its style sheet gives the RPM value of the
    // indicator column (Data_GEN_RPM in Panel_GEN_RPM), the platform's window text colour where
    // the sheet gives none or for the internal skin. Becomes Skin_Text_Color whenever a skin is
    // switched on or another one is shown.
    QColor Text_Color() const;

private:
    QString Directory() const;
    void Apply() const;
    bool active_ = false;
    QString skin_ = Internal_Skin;
};
