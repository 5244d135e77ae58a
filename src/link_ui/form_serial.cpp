/*
 * Builds a small window of three captions and three value labels and fills it from the decoded
 * state in NUM_State. NUM_Window_Show starts a read of the block and shows what is already
 * decoded; the reply later reaches NUM_Block_Received, which decodes it and calls NUM_Show to
 * refill the labels. NUM_State.NUM_Shown links the two ends: hiding the window clears it, and a
 * reply that comes after that is still decoded and logged but leaves the labels alone.
 */
#include "link_ui/form_serial.h"

#include "core/lng.h"
#include "link/connection_services_interface.h"
#include "core_ui/user_font.h"
#include "link/decoders.h"
#include "link/serial_number.h"
#include "mainwindow/small_dialogs.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TForm_NUM *Form_NUM = nullptr;

namespace {

constexpr std::uint8_t Serial_Log_Event = 10;

QLabel *named_label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Sunken, with a minimum size, so an empty value still shows as a box; the text can be selected
// with the mouse for copying.
QLabel *value_label(QWidget *parent, const char *name)
{
    QLabel *l = named_label(parent, name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(120);
    l->setMinimumHeight(22);
    l->setAlignment(Qt::AlignCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

TForm_NUM::TForm_NUM(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_NUM"), QStringLiteral("Form_Serial_Number"), QString(), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Panel_NUM = new QFrame(this);
    Panel_NUM->setObjectName(QStringLiteral("Panel_NUM"));
    auto *grid = new QGridLayout(Panel_NUM);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    Label_NUM_Serial = named_label(Panel_NUM, "Label_NUM_Serial");
    Label_NUM_Date = named_label(Panel_NUM, "Label_NUM_Date");
    Label_NUM_Time = named_label(Panel_NUM, "Label_NUM_Time");
    Label_NUM_Serial_Data = value_label(Panel_NUM, "Label_NUM_Serial_Data");
    Label_NUM_Date_Data = value_label(Panel_NUM, "Label_NUM_Date_Data");
    Label_NUM_Time_Data = value_label(Panel_NUM, "Label_NUM_Time_Data");
    grid->addWidget(Label_NUM_Serial, 0, 0);
    grid->addWidget(Label_NUM_Serial_Data, 0, 1);
    grid->addWidget(Label_NUM_Date, 1, 0);
    grid->addWidget(Label_NUM_Date_Data, 1, 1);
    grid->addWidget(Label_NUM_Time, 2, 0);
    grid->addWidget(Label_NUM_Time_Data, 2, 1);
    grid->setColumnStretch(1, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel_NUM);
    FormActivate();
}

// Runs at construction, on every show and whenever the window becomes active, so a changed font or
// language is picked up without rebuilding it. The text lookups stay between LNG_Load and
// LNG_Free.
void TForm_NUM::FormActivate()
{
    Apply_User_Font(this, UF_All);
    for (QLabel *l : {Label_NUM_Serial, Label_NUM_Date, Label_NUM_Time, Label_NUM_Serial_Data, Label_NUM_Date_Data,
                      Label_NUM_Time_Data})
        Apply_User_Font(l, UF_All);
    LNG_Load();
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Form_Serial_Number")));
    Label_NUM_Serial->setText(LNG_Text_Or_Key(QStringLiteral("Label_NUM_Serial")));
    Label_NUM_Date->setText(LNG_Text_Or_Key(QStringLiteral("Label_NUM_Date")));
    Label_NUM_Time->setText(LNG_Text_Or_Key(QStringLiteral("Label_NUM_Time")));
    LNG_Free();
    adjustSize();
}

void TForm_NUM::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
}

void TForm_NUM::hideEvent(QHideEvent *event)
{
    NUM_State.NUM_Shown = false;
    TForm_Base::hideEvent(event);
}

void TForm_NUM::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void NUM_Window_Show()
{
    // The read starts before the window test, so the block is requested even when no window
    // exists.
    NUM_Read_Start();
    if (!Form_NUM)
        return;
    // Texts and size are settled before centring, because adjustSize can change the width and
    // height the centring depends on.
    Form_NUM->FormActivate();
    Show_Centred(Form_NUM);
    NUM_Show();
}

void NUM_Show()
{
    if (!Form_NUM)
        return;
    // The serial number decides for all three: while it is empty, date and time are blanked too,
    // even if NUM_State holds texts for them.
    const bool has_serial = !NUM_State.NUM_Serial_Text.isEmpty();
    Form_NUM->Label_NUM_Serial_Data->setText(NUM_State.NUM_Serial_Text);
    Form_NUM->Label_NUM_Date_Data->setText(has_serial ? NUM_State.NUM_Date_Text : QString());
    Form_NUM->Label_NUM_Time_Data->setText(has_serial ? NUM_Time_Display(NUM_State.NUM_Time_Text) : QString());
}

void NUM_Block_Received()
{
    if (NUM_Block_Decode(Decoders.NUM_Block_Bytes) && !NUM_State.NUM_Serial_Text.isEmpty())
        Connection_Services().Log_Event(Serial_Log_Event, NUM_State.NUM_Serial_Text);
    // Outside the decode test: a block that fails to decode still refreshes a shown window.
    if (NUM_State.NUM_Shown)
        NUM_Show();
}
