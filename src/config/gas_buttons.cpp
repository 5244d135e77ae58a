/*
 * Keeps the master button, the eight cylinder buttons, their copies in the interactive view and
 * the lock boxes in agreement, and queues gas on or off. The checked state of the buttons is the
 * live state; Gas_Buttons_State is a snapshot that Gas_Buttons_Save takes before a gas-on is
 * queued. The master drives all cylinders when clicked, while Gas_Buttons_Commit works the other
 * way and derives the master from the cylinders. Button lookups yield null when the form is
 * absent, and the code then passes over that control.
 */
#include "config/gas_buttons.h"
#include "config/config_implementation_class.h"
#include "config/cfg_page_controls.h"

#include "config/injector_ratios_locks.h"

#include "core/globals.h"
#include "mainwindow/viewer_window_capture_interface.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

Gas_Buttons_Class Gas_Buttons;

namespace {

constexpr std::uint8_t Action_Gas_On = 2;
constexpr std::uint8_t Action_Gas_Off = 3;

QPushButton *Master()
{
    return Form_Orvix ? Form_Orvix->Button_GEN_GI : nullptr;
}

QPushButton *Cylinder_Button(int cylinder)
{
    // Cylinders count from 1, slots from 0. A number outside 1..8 gives null like a missing form,
    // so callers test the pointer alone.
    if (!Form_Orvix || cylinder < 1 || cylinder > 8)
        return nullptr;
    return Form_Orvix->GEN_GI_Button[std::size_t(cylinder - 1)].data();
}

QCheckBox *Lock_Box(int cylinder)
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages || cylinder < 1 || cylinder > 8)
        return nullptr;
    return pages->CFG_GI_Block_Box[std::size_t(cylinder - 1)].data();
}

void Set_Shown(QWidget *w, bool shown)
{
    if (w)
        w->setVisible(shown);
}

void Master_Widget_Show()
{
    if (!Form_Orvix)
        return;
    const bool down = Master() && Master()->isChecked();
    Set_Shown(Form_Orvix->Image_Gen_F1_Gas_Master_Down, down);
    Set_Shown(Form_Orvix->Image_Gen_F1_Gas_Master_Up, !down);
}

void Viewer_Record()
{
    if (Master_Mode)
        Viewer_Window_Capture().Viewer_GAS_Write(false);
}

} // namespace

// Moves the buttons and takes the snapshot but queues nothing: setChecked does not emit clicked,
// so the caller adds the action.
void Config_Editor_Implementation::Gas_Buttons_Set_Down(bool down)
{
    if (QPushButton *master = Master())
        master->setChecked(down);
    for (int c = 1; c <= 8; ++c)
        if (QPushButton *button = Cylinder_Button(c))
            button->setChecked(down);
    Gas_Buttons_Save();
}

void Gas_Buttons_Set_Down(bool down) { Config_Editor_Implementation::Instance().Gas_Buttons_Set_Down(down); }

void Gas_Buttons_Save()
{
    // A cylinder without a button keeps its earlier mark.
    for (int c = 1; c <= 8; ++c)
        if (QPushButton *button = Cylinder_Button(c))
            Gas_Buttons.Gas_Buttons_State[std::size_t(c - 1)] = button->isChecked() ? 1 : 0;
}

// More than a query: it also sets the master to the result. With cylinder 3 alone down the master
// goes down; once that is released too, it goes up.
bool Config_Editor_Implementation::Gas_Buttons_Any_Down()
{
    bool any = false;
    for (int c = 1; c <= 8; ++c)
        if (QPushButton *button = Cylinder_Button(c))
            any = any || button->isChecked();
    if (QPushButton *master = Master())
        master->setChecked(any);
    if (Settings.F1_Design)
        Master_Widget_Show();
    return any;
}

bool Gas_Buttons_Any_Down() { return Config_Editor_Implementation::Instance().Gas_Buttons_Any_Down(); }

void Config_Editor_Implementation::Gas_Button_Master_Click()
{
    // The click has already toggled the master, so its state is the wanted one. Offline the
    // cylinders stay as they were and just the viewer record is made.
    if (Link_Connected) {
        const bool down = Master() && Master()->isChecked();
        Gas_Buttons_Set_Down(down);
        Action_Queue_Add(down ? Action_Gas_On : Action_Gas_Off);
    }
    Viewer_Record();
}

void Config_Editor_Implementation::Gas_Buttons_Commit()
{
    // Nothing goes to a controller that is not there: a gas-off queued offline would reach the
    // next controller connected.
    if (!Gas_Buttons_Any_Down()) {
        if (Link_Connected)
            Action_Queue_Add(Action_Gas_Off);
    } else if (Link_Connected) {
        // The marks must be fresh before the gas-on is queued, as that request sends them.
        Gas_Buttons_Save();
        Action_Queue_Add(Action_Gas_On);
    }
    Viewer_Record();
}

void Gas_Buttons_Commit() { Config_Editor_Implementation::Instance().Gas_Buttons_Commit(); }

void Config_Editor_Implementation::Gas_Buttons_Enable(bool on)
{
    if (QPushButton *master = Master())
        master->setEnabled(on);
    for (int c = 1; c <= 8; ++c)
        if (QPushButton *button = Cylinder_Button(c))
            button->setEnabled(on);
    if (Settings.F1_Design && Form_Orvix) {
        if (Form_Orvix->Label_Gen_F1_Gas_Master)
            Form_Orvix->Label_Gen_F1_Gas_Master->setEnabled(on);
        for (const Injector_F1_Gas_Row &row : Form_Orvix->F1_Gas_Rows)
            if (row.Button_Label)
                row.Button_Label->setEnabled(on);
    }
    // The loop above enabled locked cylinders too, so the locks are applied again: with the box of
    // cylinder 5 ticked and enabled, its button goes on and straight off.
    if (on)
        Gas_Cylinder_Controls_Refresh();
}

void Gas_Buttons_Enable(bool on) { Config_Editor_Implementation::Instance().Gas_Buttons_Enable(on); }

void Gas_Cylinder_Controls_Refresh()
{
    // A locked injector cannot be switched by hand.
    for (int c = 1; c <= 8; ++c) {
        QCheckBox *lock = Lock_Box(c);
        QPushButton *button = Cylinder_Button(c);
        // A disabled lock box has no say, so the button keeps the state it had.
        if (lock && button && lock->isEnabled())
            button->setEnabled(!lock->isChecked());
    }
}

// After each status reply while the locks work (from firmware level 72, "*" enabled): the cylinder
// buttons follow their lock boxes (Gas_Cylinder_Controls_Refresh), and with the interactive view on
// each cylinder's label there is enabled exactly when its button is.
void Config_Editor_Implementation::Gas_Cylinder_Controls_Follow()
{
    Gas_Cylinder_Controls_Refresh();
    // The interactive view's cylinder label switches the same cylinder: it is held with its button.
    if (!Settings.F1_Design || !Form_Orvix)
        return;
    for (int c = 1; c <= 8; ++c) {
        QLabel *label = Form_Orvix->F1_Gas_Rows[std::size_t(c - 1)].Button_Label;
        const QPushButton *button = Cylinder_Button(c);
        if (label && button && label->isEnabled() != button->isEnabled())
            label->setEnabled(button->isEnabled());
    }
}

void Gas_Block_Enable(bool on)
{
    // Locks work when the caller asks for it, the firmware level allows it and the master is
    // enabled, so the master's state must be settled before this call.
    const bool e = on && FW_Level_72() && Master() && Master()->isEnabled();
    for (int c = 1; c <= 8; ++c) {
        QCheckBox *lock = Lock_Box(c);
        if (!lock)
            continue;
        // A tick left on a disabled box could not be removed by the user, so it is taken off and
        // stored first. setChecked emits no clicked, hence the direct GI_Lock_Store.
        if (!e && lock->isChecked()) {
            lock->setChecked(false);
            GI_Lock_Store(c); // as a click on the box would
        }
        lock->setEnabled(e);
        // CFG_Pages() needs no test here: a lock box was found, so the page exists.
        if (QLabel *label = CFG_Pages()->CFG_GI_Block_Label[std::size_t(c - 1)])
            label->setEnabled(e);
    }
}

// Shows one picture of each up and down pair. A missing button counts as up.
void Config_Editor_Implementation::Gas_Buttons_Visibility_Refresh()
{
    if (!Form_Orvix)
        return;
    Master_Widget_Show();
    for (int c = 1; c <= 8; ++c) {
        const Injector_F1_Gas_Row &row = Form_Orvix->F1_Gas_Rows[std::size_t(c - 1)];
        const bool down = Cylinder_Gas_Button_Down(c);
        Set_Shown(row.Button_Down, down);
        Set_Shown(row.Button_Up, !down);
    }
}

void Gas_Buttons_Visibility_Refresh() { Config_Editor_Implementation::Instance().Gas_Buttons_Visibility_Refresh(); }

bool Config_Editor_Implementation::Cylinder_Gas_Button_Down(int cylinder)
{
    const QPushButton *button = Cylinder_Button(cylinder);
    return button && button->isChecked();
}

bool Cylinder_Gas_Button_Down(int cylinder) { return Config_Editor_Implementation::Instance().Cylinder_Gas_Button_Down(cylinder); }

// Cylinder c (1..8): its button exists and is enabled.
bool Config_Editor_Implementation::Cylinder_Gas_Button_Enabled(int cylinder)
{
    const QPushButton *button = Cylinder_Button(cylinder);
    return button && button->isEnabled();
}

// Moves one button and nothing else: master, marks and queue are left to Gas_Buttons_Commit.
void Config_Editor_Implementation::Cylinder_Gas_Button_Set(int cylinder, bool down)
{
    if (QPushButton *button = Cylinder_Button(cylinder))
        button->setChecked(down);
}

void Cylinder_Gas_Button_Set(int cylinder, bool down) { Config_Editor_Implementation::Instance().Cylinder_Gas_Button_Set(cylinder, down); }

// The mark of cylinder c (1..8); false outside 1..8. Clear: every mark 0 (the gas-on request has
// sent them).
bool Config_Editor_Implementation::Gas_Buttons_State_Get(int cylinder)
{
    return cylinder >= 1 && cylinder <= 8 && Gas_Buttons.Gas_Buttons_State[std::size_t(cylinder - 1)] != 0;
}

void Config_Editor_Implementation::Gas_Buttons_State_Clear()
{
    Gas_Buttons.Gas_Buttons_State.fill(0);
}
