#pragma once
// The quick-configuration pop-up window. It holds no settings controls of its own: showing it
// borrows controls of the configuration pages (config/cfg_group.h), closing or hiding it returns
// them.

#include "config/cfg_group.h"
#include "core_ui/form_base.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;

class TForm_CFG_Group : public TForm_Base
{
public:
    explicit TForm_CFG_Group(QWidget *parent = nullptr);
    ~TForm_CFG_Group() override;

    QFrame *Panel_CFG_Group = nullptr;
    QGroupBox *GroupBox_CFG_Group_Help = nullptr;
    QLabel *Label_CFG_Group_Help = nullptr;
    QCheckBox *CheckBox_CFG_Group = nullptr;
    QLabel *Label_CFG_Group = nullptr;

    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    CFG_Group_Window Parts_; // the parts above as the pop-up routines see them
};
extern TForm_CFG_Group *Form_CFG_Group;
