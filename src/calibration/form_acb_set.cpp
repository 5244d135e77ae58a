/*
 * Builds and drives the window in which the auto-calibration group text and the times of its steps
 * are edited. The edit buttons change the text in Label_ACB_SCR and hand it to the script check,
 * which sets the button states, names the step buttons and stores a non-empty text in Settings.
 * Clicking a step button loads that step's times, and edits go straight back to Settings.ACB_Steps
 * while the editors are enabled. Create_ACB_Set_Controls has to run first, since the other
 * functions use the controls it makes. A calibration run locks parts of the window through the
 * signals of ACB_Run_Notifier.
 */
#include "calibration/form_acb_set.h"

#include "calibration/acb_programs.h"
#include "calibration/acb_run.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/calibration_windows.h"
#include "calibration/clb_page_controls.h"
#include "mainwindow/control_make.h"
#include "mainwindow/small_dialogs.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/config_class.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using Fixed_Controls::Make;

constexpr int Window_Height = 420;
// Equal to Window_Height, so at the normal height the service row lies just below the bottom edge.
// With Service_Row_Height added the window is 450 high and takes in the buttons, which end at 444.
constexpr int Service_Row_Top = 420;
constexpr int Service_Row_Height = 30;

// The injector count of the configuration wins; while it is 0, the count kept in Settings is used.
int Cylinders() { return Config_Object.Inject_Num > 0 ? Config_Object.Inject_Num : Settings.ACB_Cylinders; }

// The enabled state is also the switch for writing back: the valueChanged handler saves a step
// while UpDown_ACB_Pause is enabled. The three editors change state together, so testing one of
// them is enough.
void Editors_Enable(ACB_Set_Controls &c, bool on)
{
    for (QSpinBox *s : {c.UpDown_ACB_Pause, c.UpDown_ACB_Stabil_Time, c.UpDown_ACB_Compar_Range})
        s->setEnabled(on);
}

// Common end of the text buttons. The time editors are locked because the text may now describe
// other steps, and they open again when a step button is pressed. The label must be set before the
// check, which reads the text from it.
void Text_Set(ACB_Set_Controls &c, const QString &text)
{
    c.Label_ACB_SCR->setText(text);
    Editors_Enable(c, false);
    ACB_Set_Script_Check(c);
}

void Translate(ACB_Set_Controls &c)
{
    c.GroupBox_ACB_SCR->setTitle(LNG_Text_Or_Key("Label_ACB_Script"));
    c.Label_ACB_SCR_Add->setText(LNG_Text_Or_Key("GroupBox_ACB_SCR_Add"));
    c.Label_ACB_SCR_Clear->setText(LNG_Text_Or_Key("GroupBox_ACB_SCR_Clear"));
    c.Button_ACB_SCR_Plius->setText(LNG_Text_Or_Key("Button_ACB_SCR_Add_Plius"));
    c.Button_ACB_SCR_Symbol->setText(LNG_Text_Or_Key("Button_ACB_SCR_Add_Symbol"));
    c.Button_ACB_SCR_Clear_All->setText(LNG_Text_Or_Key("Button_ACB_SCR_Clear_All"));
    c.Button_ACB_SCR_Clear_Symbol->setText(LNG_Text_Or_Key("Button_ACB_SCR_Clear_Symbol"));
    c.Button_ACB_SCR_Default->setText(LNG_Text_Or_Key("Button_ACB_SCR_Default"));
    for (int n = 1; n <= 6; ++n)
        c.Label_ACB_SCR_Step[n]->setText(QString::number(n) + QLatin1Char(' ') + LNG_Text_Or_Key("Label_ACB_SCR_Step") + QLatin1Char(' '));
    c.GroupBox_ACB_Lambda->setTitle(LNG_Text_Or_Key("Label_ACB_Liabmda"));
    c.RadioButton_ACB_Lambda_Normal->setText(LNG_Text_Or_Key("Label_ACB_with_Lambda"));
    c.RadioButton_ACB_Lambda_Off->setText(LNG_Text_Or_Key("Label_ACB_not_Lambda"));
    c.GroupBox_ACB_Settings->setTitle(LNG_Text_Or_Key("GroupBox_ACB_Settings"));
    c.Label_ACB_Pause->setText(LNG_Text_Or_Key("Label_ACB_Pause"));
    c.Label_ACB_Stabil_Time->setText(LNG_Text_Or_Key("Label_ACB_StabilizationTime"));
    c.Label_ACB_Compar_Range->setText(LNG_Text_Or_Key("Label_ACB_CompareRange"));
    c.Button_ACB_Load->setText(LNG_Text_Or_Key("Button_ACB_Load"));
    c.Button_ACB_Save->setText(LNG_Text_Or_Key("Button_ACB_Save"));
    // The service tools keep fixed English captions, as their windows do.
    c.Button_ACB_Calibration->setText(QStringLiteral("Calibration"));
    c.Button_ACB_DC->setText(QStringLiteral("DC"));
    c.Button_ACB_Direct->setText(QStringLiteral("Direct injection control"));
}

// setChecked does not emit clicked, the signal the radio buttons are connected to, so this does
// not call itself again. The other button goes up without help because both share one group box.
void Lambda_Set(ACB_Set_Controls &c, bool on)
{
    Settings.ACB_Lambda = on;
    (on ? c.RadioButton_ACB_Lambda_Normal : c.RadioButton_ACB_Lambda_Off)->setChecked(true);
}

} // namespace

void Create_ACB_Set_Controls(QWidget &window, ACB_Set_Controls &c)
{
    window.resize(430, Window_Height);
    c.GroupBox_ACB_SCR = Make<QGroupBox>(&window, "GroupBox_ACB_SCR", 8, 8, 414, 270);
    QWidget *g = c.GroupBox_ACB_SCR;
    c.Label_ACB_SCR = Make<QLabel>(g, "Label_ACB_SCR", 10, 20, 394, 24);
    c.Label_ACB_SCR->setFrameShape(QFrame::Panel);
    c.Label_ACB_SCR->setFrameShadow(QFrame::Sunken);
    c.Label_ACB_SCR->setStyleSheet(QStringLiteral("color: #0000C0; font-weight: bold;"));
    c.UpDown_ACB_SCR_Inject = Make<QSpinBox>(g, "UpDown_ACB_SCR_Inject", 10, 52, 50, 24);
    // A starting range; ACB_Set_Show replaces the maximum with the cylinder count.
    c.UpDown_ACB_SCR_Inject->setRange(1, 6);
    c.Label_ACB_SCR_Add = Make<QLabel>(g, "Label_ACB_SCR_Add", 70, 52, 50, 24);
    c.Button_ACB_SCR_Plius = Make<QPushButton>(g, "Button_ACB_SCR_Plius", 120, 52, 60, 24);
    c.Button_ACB_SCR_Symbol = Make<QPushButton>(g, "Button_ACB_SCR_Symbol", 184, 52, 60, 24);
    c.Label_ACB_SCR_Clear = Make<QLabel>(g, "Label_ACB_SCR_Clear", 70, 80, 50, 24);
    c.Button_ACB_SCR_Clear_All = Make<QPushButton>(g, "Button_ACB_SCR_Clear_All", 120, 80, 60, 24);
    c.Button_ACB_SCR_Clear_Symbol = Make<QPushButton>(g, "Button_ACB_SCR_Clear_Symbol", 184, 80, 60, 24);
    c.Button_ACB_SCR_Default = Make<QPushButton>(g, "Button_ACB_SCR_Default", 304, 52, 100, 52);
    for (int n = 1; n <= 6; ++n) {
        // Rows of 26 pixels: step 1 at 112, step 6 at 242, ending at 266 inside the 270-pixel
        // group box.
        const int y = 112 + (n - 1) * 26;
        c.Label_ACB_SCR_Step[n] = Make<QLabel>(g, "Label_ACB_SCR_Step", 10, y, 120, 24);
        // Make gets the same name for all six rows, so the number is added here to keep the object
        // names distinct.
        c.Label_ACB_SCR_Step[n]->setObjectName(QStringLiteral("Label_ACB_SCR_Step") + QString::number(n));
        c.Button_ACB_SCR_Step[n] = Make<QPushButton>(g, "Button_ACB_SCR_Step", 134, y, 270, 24);
        c.Button_ACB_SCR_Step[n]->setObjectName(QStringLiteral("Button_ACB_SCR_Step") + QString::number(n));
        c.Button_ACB_SCR_Step[n]->setCheckable(true);
    }
    c.GroupBox_ACB_Lambda = Make<QGroupBox>(&window, "GroupBox_ACB_Lambda", 8, 284, 140, 76);
    c.RadioButton_ACB_Lambda_Normal = Make<QRadioButton>(c.GroupBox_ACB_Lambda, "RadioButton_ACB_Lambda_Normal", 10, 20, 124, 22);
    c.RadioButton_ACB_Lambda_Off = Make<QRadioButton>(c.GroupBox_ACB_Lambda, "RadioButton_ACB_Lambda_Off", 10, 46, 124, 22);
    c.GroupBox_ACB_Settings = Make<QGroupBox>(&window, "GroupBox_ACB_Settings", 154, 284, 268, 100);
    QWidget *st = c.GroupBox_ACB_Settings;
    c.Label_ACB_Pause = Make<QLabel>(st, "Label_ACB_Pause", 10, 20, 176, 22);
    c.UpDown_ACB_Pause = Make<QSpinBox>(st, "UpDown_ACB_Pause", 190, 20, 68, 22);
    // Seconds, while Settings holds milliseconds. The ranges are set before valueChanged is
    // connected below: raising a fresh spin box from 0 to its minimum emits that signal and would
    // overwrite the selected step.
    c.UpDown_ACB_Pause->setRange(1, 100);
    c.Label_ACB_Stabil_Time = Make<QLabel>(st, "Label_ACB_Stabil_Time", 10, 46, 176, 22);
    c.UpDown_ACB_Stabil_Time = Make<QSpinBox>(st, "UpDown_ACB_Stabil_Time", 190, 46, 68, 22);
    c.UpDown_ACB_Stabil_Time->setRange(1, 100);
    c.Label_ACB_Compar_Range = Make<QLabel>(st, "Label_ACB_Compar_Range", 10, 72, 176, 22);
    c.UpDown_ACB_Compar_Range = Make<QSpinBox>(st, "UpDown_ACB_Compar_Range", 190, 72, 68, 22);
    c.UpDown_ACB_Compar_Range->setRange(5, 1000);
    c.UpDown_ACB_Compar_Range->setSingleStep(5);
    c.Button_ACB_Load = Make<QPushButton>(&window, "Button_ACB_Load", 8, 390, 70, 24);
    c.Button_ACB_Save = Make<QPushButton>(&window, "Button_ACB_Save", 82, 390, 66, 24);
    c.Button_ACB_Default = Make<QPushButton>(&window, "Button_ACB_Default", 154, 390, 60, 24);
    c.Button_ACB_Default->hide();
    // The service row below, shown in the service mode alone.
    c.Button_ACB_Calibration = Make<QPushButton>(&window, "Button_ACB_Calibration", 8, Service_Row_Top, 110, 24);
    c.Button_ACB_DC = Make<QPushButton>(&window, "Button_ACB_DC", 122, Service_Row_Top, 60, 24);
    c.Button_ACB_Direct = Make<QPushButton>(&window, "Button_ACB_Direct", 186, Service_Row_Top, 236, 24);
    // Needs the Load button to exist, because the function finds the window through it to set the
    // height.
    ACB_Set_Service_Buttons_Show(c, false);
    Translate(c);

    // The handlers keep this pointer, so the controls structure must stay at its address for as
    // long as the window can emit signals.
    ACB_Set_Controls *cp = &c;
    QObject::connect(c.Button_ACB_SCR_Plius, &QPushButton::clicked, g, [cp] { Text_Set(*cp, cp->Label_ACB_SCR->text() + QLatin1Char('+')); });
    QObject::connect(c.Button_ACB_SCR_Symbol, &QPushButton::clicked, g, [cp] {
        Text_Set(*cp, cp->Label_ACB_SCR->text() + QString::number(cp->UpDown_ACB_SCR_Inject->value()));
    });
    QObject::connect(c.Button_ACB_SCR_Clear_All, &QPushButton::clicked, g, [cp] { Text_Set(*cp, QString()); });
    // Drops the last character, so "1+2" becomes "1+"; an empty text stays empty.
    QObject::connect(c.Button_ACB_SCR_Clear_Symbol, &QPushButton::clicked, g, [cp] { Text_Set(*cp, cp->Label_ACB_SCR->text().chopped(cp->Label_ACB_SCR->text().isEmpty() ? 0 : 1)); });
    // The text stays as it was when there is no default for the cylinder count, and also for 7
    // cylinders. Text_Set runs even then, so the check is repeated and the time editors are
    // locked.
    QObject::connect(c.Button_ACB_SCR_Default, &QPushButton::clicked, g, [cp] {
        const QString d = ACB_Default_Group(1, Cylinders());
        Text_Set(*cp, d.isEmpty() || Cylinders() == 7 ? cp->Label_ACB_SCR->text() : d);
    });
    QObject::connect(c.UpDown_ACB_SCR_Inject, &QSpinBox::valueChanged, g, [cp] { ACB_Set_Script_Check(*cp); });
    for (int n = 1; n <= 6; ++n)
        QObject::connect(c.Button_ACB_SCR_Step[n], &QPushButton::clicked, g, [cp, n](bool down) {
            // The clicked button has already toggled itself, so the loop releases just the others.
            // A second click on a pressed button leaves all six up, and ACB_Set_Step_Select then
            // keeps the time editors locked.
            for (int k = 1; k <= 6; ++k)
                if (k != n)
                    cp->Button_ACB_SCR_Step[k]->setChecked(false);
            (void)down;
            ACB_Set_Step_Select(*cp, n);
        });
    // Whichever editor changed, all three go into the selected step. A pause of 5 seconds is
    // stored as 5000; the comparison range is stored unscaled.
    const auto write_back = [cp] {
        ACB_Step_Record &step = Settings.ACB_Steps[cp->Step_Selected];
        step.Pause = cp->UpDown_ACB_Pause->value() * 1000;
        step.Stabil = cp->UpDown_ACB_Stabil_Time->value() * 1000;
        step.Compar = cp->UpDown_ACB_Compar_Range->value();
    };
    for (QSpinBox *s : {c.UpDown_ACB_Pause, c.UpDown_ACB_Stabil_Time, c.UpDown_ACB_Compar_Range})
        QObject::connect(s, &QSpinBox::valueChanged, st, [cp, write_back] {
            // valueChanged also fires while ACB_Set_Step_Select loads a step. The editors are
            // disabled then, and this test keeps such changes out of Settings.
            if (cp->UpDown_ACB_Pause->isEnabled())
                write_back();
        });
    QObject::connect(c.RadioButton_ACB_Lambda_Normal, &QRadioButton::clicked, st, [cp] { Lambda_Set(*cp, true); });
    QObject::connect(c.RadioButton_ACB_Lambda_Off, &QRadioButton::clicked, st, [cp] { Lambda_Set(*cp, false); });
    // If the file does not open, Settings_Read_ACB is skipped but the rest still runs. The label
    // is refilled from Settings before the check, so the step buttons match the text shown.
    QObject::connect(c.Button_ACB_Load, &QPushButton::clicked, &window, [cp] {
        if (Settings_File_Open())
            Settings_Read_ACB();
        PRM_Free();
        ACB_Run_Settings_Apply();
        cp->Label_ACB_SCR->setText(Settings.ACB_Script);
        ACB_Set_Script_Check(*cp);
    });
    QObject::connect(c.Button_ACB_Save, &QPushButton::clicked, &window, [] {
        Settings_File_Open();
        Calibration_Implementation::Instance().ACB_Settings_Save();
        Settings_File_Close();
    });
    // The service windows: the comparison, the diagram control and direct injection control.
    QObject::connect(c.Button_ACB_Calibration, &QPushButton::clicked, &window, [] {
        if (QWidget *compare = ACB_Compare_Window())
            Show_Centred(compare);
    });
    QObject::connect(c.Button_ACB_DC, &QPushButton::clicked, &window, [] {
        if (QWidget *diagram = DC_Window())
            Show_Centred(diagram);
    });
    QObject::connect(c.Button_ACB_Direct, &QPushButton::clicked, &window, [] {
        if (QWidget *direct = CTRL_Window())
            Show_Centred(direct);
    });
    // What a run asks of the window while it exists: the group editor and the lambda group are
    // locked while it goes on, the group text follows the settings file just read.
    ACB_Run_Events &run = ACB_Run_Notifier();
    QObject::connect(&run, &ACB_Run_Events::Group_Editor_Enable, &window, [cp](bool on) {
        if (cp->GroupBox_ACB_SCR)
            ACB_Set_Editor_Enable(*cp, on);
    });
    // Before the first show the text is ignored, because ACB_Set_Show fills the label from
    // Settings itself.
    QObject::connect(&run, &ACB_Run_Events::Group_Text_Read, &window, [cp](const QString &text) {
        if (cp->Created)
            cp->Label_ACB_SCR->setText(text);
    });
    QObject::connect(&run, &ACB_Run_Events::Lambda_Group_Enable, &window, [cp](bool on) {
        if (cp->GroupBox_ACB_Lambda)
            cp->GroupBox_ACB_Lambda->setEnabled(on);
    });
}

void ACB_Set_Show(ACB_Set_Controls &c)
{
    // Set early, because ACB_Set_Editor_Enable below skips its script check until this flag is
    // true.
    c.Created = true;
    Translate(c);
    c.Label_ACB_SCR->setText(Settings.ACB_Script);
    // Held to at least 1, the box's own minimum, even when the cylinder count is 0.
    c.UpDown_ACB_SCR_Inject->setMaximum(std::clamp(Cylinders(), 1, 8));
    ACB_Set_Script_Check(c);
    // Edits of the groups and steps belong to "ANOTHER", and wait while a run goes on (the program
    // box is locked then).
    QComboBox *type = ACB_Bar().ComboBox_ACB_Type;
    // A missing program box counts as unlocked. This follows the script check because the check
    // enables step buttons, and a locked editor has to disable them again.
    ACB_Set_Editor_Enable(c, Settings.ACB_SCR_Type == QLatin1String("ANOTHER") && (!type || type->isEnabled()));
    // With all step buttons released, selecting step 1 shows its times but leaves the editors
    // locked until a step button is pressed.
    for (int n = 1; n <= 6; ++n)
        c.Button_ACB_SCR_Step[n]->setChecked(false);
    ACB_Set_Step_Select(c, 1);
    Lambda_Set(c, Settings.ACB_Lambda);
    ACB_Set_Service_Buttons_Show(c, Settings.Service_Mode);
}

// Calls the overload that takes text, digit and cylinder count, and turns its result into control
// states. Steps counts from 0 and the buttons from 1: with two entries, buttons 1 and 2 show
// Steps[0] and Steps[1], while 3 to 6 are hidden and emptied.
void ACB_Set_Script_Check(ACB_Set_Controls &c)
{
    const ACB_Script_Check_Record r = ACB_Set_Script_Check(c.Label_ACB_SCR->text(), c.UpDown_ACB_SCR_Inject->value(), Cylinders());
    c.Button_ACB_SCR_Symbol->setEnabled(r.Symbol_Enabled);
    c.Button_ACB_SCR_Plius->setEnabled(r.Plius_Enabled);
    c.UpDown_ACB_SCR_Inject->setEnabled(r.Digit_Enabled);
    for (int n = 1; n <= 6; ++n) {
        const bool has = n <= int(r.Steps.size());
        c.Label_ACB_SCR_Step[n]->setEnabled(has);
        c.Button_ACB_SCR_Step[n]->setVisible(has);
        c.Button_ACB_SCR_Step[n]->setEnabled(has);
        c.Button_ACB_SCR_Step[n]->setText(has ? r.Steps[size_t(n - 1)] : QString());
    }
    // An emptied label leaves the last stored script in Settings, so ACB_Set_Show can bring that
    // text back.
    if (!c.Label_ACB_SCR->text().isEmpty())
        Settings.ACB_Script = r.Stored;
}

// The editors stay disabled until all three values are loaded. Otherwise the first setValue would
// trigger the write-back, and the other two boxes, still holding the old step's values, would be
// saved into the new step.
void ACB_Set_Step_Select(ACB_Set_Controls &c, int n)
{
    c.Step_Selected = std::clamp(n, 1, 6);
    Editors_Enable(c, false); // no write-back while loading
    const ACB_Step_Record &step = Settings.ACB_Steps[c.Step_Selected];
    // Whole seconds are shown, so 2500 appears as 2. The stored 2500 remains until the user edits
    // one of the three boxes.
    c.UpDown_ACB_Pause->setValue(step.Pause / 1000);
    c.UpDown_ACB_Stabil_Time->setValue(step.Stabil / 1000);
    c.UpDown_ACB_Compar_Range->setValue(step.Compar);
    Editors_Enable(c, c.Button_ACB_SCR_Step[c.Step_Selected]->isChecked());
}

void ACB_Set_Editor_Enable(ACB_Set_Controls &c, bool on)
{
    c.GroupBox_ACB_SCR->setEnabled(on);
    // Step buttons that were disabled one by one stay disabled when their group box is enabled, so
    // the script check has to decide again which of them to open.
    if (on) {
        if (c.Created) // before its first showing the window's text is not there yet
            ACB_Set_Script_Check(c); // the buttons of the steps the group text has
        return;
    }
    for (int n = 1; n <= 6; ++n)
        c.Button_ACB_SCR_Step[n]->setEnabled(false);
}

// Also sets the window height, 420 without the service row and 450 with it, and keeps the width.
// ACB_Set_Show calls this on each show, so a changed service mode takes effect then.
void ACB_Set_Service_Buttons_Show(ACB_Set_Controls &c, bool on)
{
    for (QPushButton *b : {c.Button_ACB_Calibration, c.Button_ACB_DC, c.Button_ACB_Direct})
        b->setVisible(on);
    if (QWidget *window = c.Button_ACB_Load->window())
        window->resize(window->width(), Window_Height + (on ? Service_Row_Height : 0));
}
