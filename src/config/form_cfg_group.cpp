/*
 * Builds a pop-up window and hands its parts to the routines of config/cfg_group.h, which do the
 * work of showing and closing. The show and hide events lead to FormShow and FormClose, and the
 * first window created becomes the global one and registers its part list.
 */
#include "config/form_cfg_group.h"

#include "config/cfg_group.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

TForm_CFG_Group *Form_CFG_Group = nullptr;

TForm_CFG_Group::TForm_CFG_Group(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_CFG_Group"), QString(), QString(), parent)
{
    Panel_CFG_Group = new QFrame(this);
    Panel_CFG_Group->setObjectName(QStringLiteral("Panel_CFG_Group"));
    GroupBox_CFG_Group_Help = new QGroupBox(Panel_CFG_Group);
    GroupBox_CFG_Group_Help->setObjectName(QStringLiteral("GroupBox_CFG_Group_Help"));
    Label_CFG_Group_Help = new QLabel(GroupBox_CFG_Group_Help);
    Label_CFG_Group_Help->setObjectName(QStringLiteral("Label_CFG_Group_Help"));
    Label_CFG_Group_Help->setWordWrap(true);
    Label_CFG_Group_Help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CheckBox_CFG_Group = new QCheckBox(Panel_CFG_Group);
    CheckBox_CFG_Group->setObjectName(QStringLiteral("CheckBox_CFG_Group"));
    Label_CFG_Group = new QLabel(Panel_CFG_Group);
    Label_CFG_Group->setObjectName(QStringLiteral("Label_CFG_Group"));
    // The group routines receive a pointer to this member, so it has to be complete before it is
    // registered.
    Parts_ = {this, Panel_CFG_Group, GroupBox_CFG_Group_Help, Label_CFG_Group_Help, CheckBox_CFG_Group, Label_CFG_Group};
    // A second window does not replace the one already registered.
    if (!Form_CFG_Group) {
        Form_CFG_Group = this;
        CFG_Group_Window_Set(&Parts_);
    }
}

// Borrowed controls go home before the window goes.
TForm_CFG_Group::~TForm_CFG_Group()
{
    FormClose();
    // Parts_ dies with the window, so its pointer is withdrawn, but only if the registration is
    // this window's own.
    if (CFG_Group_Window_Get() == &Parts_)
        CFG_Group_Window_Set(nullptr);
    if (Form_CFG_Group == this)
        Form_CFG_Group = nullptr;
}

void TForm_CFG_Group::FormShow()
{
    CFG_Group_Form_Show(Parts_);
}

void TForm_CFG_Group::FormClose()
{
    CFG_Group_Form_Close(Parts_);
}

void TForm_CFG_Group::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
}

// Closing hides the window: every way of hiding it gives the controls back.
void TForm_CFG_Group::hideEvent(QHideEvent *event)
{
    TForm_Base::hideEvent(event);
    FormClose();
}
