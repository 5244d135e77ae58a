#pragma once

// What the core and the user-interface core ask of the main window and its own parts (colour
// scheme, sounds, range check, floating indicators, status line, skins, menus, texts and fonts,
// window state): one virtual function per routine. The main window registers its implementation in
// `Main_Window` at start-up.

#include "core/color_items.h"
#include "core/interface_slot.h"
#include "core/settings.h"

#include <QList>
#include <QRect>
#include <QString>

#include <array>

class QColor;
class QImage;
class QLabel;
class QWidget;

// One set of per-cylinder injector gauges of the main window with their two labels each.
struct Injector_Gauge_Set
{
    QList<QWidget *> Gauges;
    QList<QLabel *> First_Labels;
    QList<QLabel *> Second_Labels;
};

// One row of the range check on the errors page.
struct ERR_Range_Row_Controls
{
    QWidget *Check = nullptr;
    QWidget *Label = nullptr;
    std::array<QWidget *, 4> Edit{};
};

class Main_Window_Interface
{
public:
    virtual ~Main_Window_Interface() = default;

    // The window's state (UI_Window_State of core/ui_action.h) and its change.
    virtual int Main_Window_State() = 0;
    virtual void Main_Window_State_Set(int state) = 0;

    // Skins: the manager switched on or off, the skin it shows, the Options dialog's skin check box.
    virtual void Skin_Manager_Active(bool on) = 0;
    virtual void Skin_Manager_Skin(const QString &skin) = 0;
    virtual void Options_Skin_Enable() = 0;

    // Floating indicator windows.
    virtual void ICO_Minimise_All() = 0;
    virtual void ICO_Restore_All() = 0;
    virtual void ICO_Places_Save() = 0; // with the settings file held

    // Colour scheme.
    virtual void Color_Defaults() = 0;
    virtual void Color_Load() = 0; // with the settings file held
    virtual void Color_Save() = 0; // with the settings file held
    virtual void Color_Apply_Main() = 0;
    virtual void Status_Colors_Apply() = 0; // the three status colours of the Options dialog and legend

    // Sounds.
    virtual void Sound_Defaults() = 0; // sets Settings.Sound_ON
    virtual void Sound_Load() = 0;     // with the settings file held
    virtual void Sound_Save() = 0;     // with the settings file held
    virtual void Sound_Event(int event) = 0;

    // Range check of the errors page.
    virtual void ERR_Range_Defaults() = 0;
    virtual void ERR_Range_Load() = 0; // with the settings file held
    virtual void ERR_Range_Save() = 0; // with the settings file held

    // Start-up of the range check's rows and legend, the status line (its object, then its flags
    // := 192) and the level-mode view.
    virtual void ERR_Range_Create_Rows() = 0;
    virtual void ERR_Range_Draw_Legend() = 0;
    virtual void Status_Line_Create() = 0;
    virtual void Status_Line_Flags_Set() = 0;
    virtual void GEN_Update_Level_Mode() = 0;
    // After creation and at the first showing: the splash, the welcome sound, the colour editor's
    // first item, the floating indicators where they were, the caption.
    virtual void GEN_Update_Caption() = 0;

    // A message on the status line in the colour of a colour-scheme item.
    virtual void IND_Add_Message(const QString &text, Color_Item_Id colour_item) = 0;

    // Interactive view.
    virtual void F1_Page_Init() = 0;

    // Applying the settings to the window: its controls (buttons, check boxes, page), the menu
    // items that depend on them, the Language submenu, the port search's automatic flag, and the
    // hidden test value of the car-file key arming Timer_EB.
    virtual void Main_Window_Apply() = 0;
    virtual void Menus_Setup() = 0;
    virtual void Menu_Language_Build() = 0;
    // Every menu caption in the current language, and the menu items' shown and enabled states.
    virtual void Menu_Translate() = 0;
    virtual void Port_Search_Auto_Set(bool on) = 0;
    virtual void Settings_EB_Armed() = 0;

    // Texts and fonts of the window.
    virtual void LNG_Apply_All() = 0;
    virtual void LNG_Apply_Menus() = 0;
    virtual void LNG_Apply_Pages() = 0;
    virtual void Main_Fonts_Refresh() = 0;
    virtual void OBD_Labels_Font(int n) = 0;

    // The next frame of the message window's waiting spinner (26 spokes, pen width 2): advances
    // index and answers the frame.
    virtual QImage MSG_Spinner_Draw(int &index, int width, int height, const QColor &highlight, const QColor &base) = 0;

    // The main window itself (nullptr before it exists); its controls are found by name.
    virtual QWidget *Main_Window_Widget() = 0;
    // The info line while a controller is connected, and the controller's last work mode as the
    // work-mode button shows it (1 petrol, 2 automatic, 4 gas, 0 none yet).
    virtual void Info_Line_Update() = 0;
    virtual int Work_Mode() = 0;
    // Injector gauges (sets 1 and 2), their colours, and a colour-scheme item.
    virtual Injector_Gauge_Set Injector_Gauges(int set) = 0;
    virtual void Gauge_Colours(QWidget *gauge, TColor fore, TColor back) = 0;
    virtual TColor Color_Get(Color_Item_Id item) = 0;
    // Range check rows and legend: captions, showing, the controls of row 1..6 (false: none).
    virtual void ERR_Range_Captions() = 0;
    virtual void ERR_Range_Show() = 0;
    virtual bool ERR_Range_Row(int row, ERR_Range_Row_Controls &controls) = 0;
    // Tool window: shown where it was; its interactive check box shows F1_Design when it is open;
    // docked at the right edge of the work area at the given top (maximised main window).
    virtual void Tools_Show() = 0;
    virtual void Tools_Interactive_Show(bool f1_design) = 0;
    // The communication-fault window with an empty record.
    virtual void RxTx_Fault_Show_Empty() = 0;
    // The screen's work area (the main window's screen).
    virtual QRect Work_Area() = 0;
};

extern Interface_Slot<Main_Window_Interface> Main_Window;
