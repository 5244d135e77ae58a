#include "service/service_forms.h"

TForm_Loader *Form_Loader = nullptr;

TForm_Loader::TForm_Loader(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Loader"), QStringLiteral("Form_Loader"), QString(), parent)
{
}

TForm_FTP *Form_FTP = nullptr;

TForm_FTP::TForm_FTP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_FTP"), QString(), QString(), parent)
{
}

TForm_FTP_Messenger *Form_FTP_Messenger = nullptr;

TForm_FTP_Messenger::TForm_FTP_Messenger(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_FTP_Messenger"), QString(), QString(), parent)
{
}

TForm_Master *Form_Master = nullptr;

TForm_Master::TForm_Master(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Master"), QString(), QString(), parent)
{
}

TForm_PRN *Form_PRN = nullptr;

TForm_PRN::TForm_PRN(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PRN"), QString(), QString(), parent)
{
}

TForm_PRN_View *Form_PRN_View = nullptr;

TForm_PRN_View::TForm_PRN_View(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PRN_View"), QString(), QString(), parent)
{
}

TForm_Progress *Form_Progress = nullptr;

TForm_Progress::TForm_Progress(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Progress"), QString(), QString(), parent)
{
}

TForm_PRN_Set *Form_PRN_Set = nullptr;

TForm_PRN_Set::TForm_PRN_Set(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PRN_Set"), QString(), QString(), parent)
{
}
