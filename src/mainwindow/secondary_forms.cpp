#include "mainwindow/secondary_forms.h"

TForm_ICO *Form_ICO = nullptr;

TForm_ICO::TForm_ICO(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ICO"), QString(), QString(), parent)
{
}

TForm_NY *Form_NY = nullptr;

TForm_NY::TForm_NY(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_NY"), QString(), QString(), parent)
{
}

TForm_Edit *Form_Edit = nullptr;

TForm_Edit::TForm_Edit(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Edit"), QStringLiteral("Form_Edit"), QString(), parent)
{
}

TForm_HOT_Key *Form_HOT_Key = nullptr;

TForm_HOT_Key::TForm_HOT_Key(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_HOT_Key"), QStringLiteral("GroupBox_About_HotKey"), QString(), parent)
{
}

TForm_Firm *Form_Firm = nullptr;

TForm_Firm::TForm_Firm(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Firm"), QStringLiteral("Form_Firm"), QString(), parent)
{
}

TForm_Support *Form_Support = nullptr;

TForm_Support::TForm_Support(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Support"), QStringLiteral("Form_Support"), QString(), parent)
{
}

TForm_Firmware *Form_Firmware = nullptr;

TForm_Firmware::TForm_Firmware(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Firmware"), QStringLiteral("Form_Firmware"), QString(), parent)
{
}

TForm_Tools *Form_Tools = nullptr;

TForm_Tools::TForm_Tools(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Tools"), QString(), QString(), parent)
{
}

TForm_Logo *Form_Logo = nullptr;

TForm_Logo::TForm_Logo(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Logo"), QString(), QString(), parent)
{
}

TForm_History *Form_History = nullptr;

TForm_History::TForm_History(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_History"), QString(), QString(), parent)
{
}

TForm_DIC_MAP *Form_DIC_MAP = nullptr;

TForm_DIC_MAP::TForm_DIC_MAP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DIC_MAP"), QStringLiteral("Form_DIC_MAP"), QString(), parent)
{
}
