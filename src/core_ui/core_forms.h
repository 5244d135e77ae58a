#pragma once

// Windows of the application core: Options dialog and About box.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"

// Options dialog
class TForm_SET : public TForm_Base
{
public:
    explicit TForm_SET(QWidget *parent = nullptr);
};
extern TForm_SET *Form_SET;

// About box
class TForm_Software : public TForm_Base
{
public:
    explicit TForm_Software(QWidget *parent = nullptr);
};
extern TForm_Software *Form_Software;
