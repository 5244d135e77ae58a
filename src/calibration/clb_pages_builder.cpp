// The calibration's pages on the main window as the window builds, lays out and colours them, and
// as the libraries below the calibration reach their controls (mainwindow/page_builders.h): the
// pages' controls are made in clb_page_controls.cpp, their drawing and routines live with each page.

#include "calibration/clb_pages_builder.h"

#include "calibration/acb_run.h"
#include "calibration/clb_page.h"
#include "calibration/clb_page_controls.h"
#include "calibration/fac_curves_page.h"
#include "calibration/fac_nd_controls.h"
#include "calibration/fac_numeric.h"
#include "calibration/tab_rpm_page.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "link/calibration_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// Design geometry in short: every value here is in design pixels.
using namespace Design_Geometry;

// The fraction is dropped from each value by itself, so two scaled values added up can fall a
// pixel short of their scaled sum.
int Scale_X(int v) { return int(CLB_Page_Scale_X(v)); }
int Scale_Y(int v) { return int(CLB_Page_Scale_Y(v)); }

void Transparent_Label(QLabel *label, Qt::Alignment align)
{
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    label->setAlignment(align);
}

void Font(QWidget *control, Color_Item_Id item)
{
    Color_Font_Set(control, Color_Get(item));
}

void Fonts(const std::vector<QWidget *> &controls, Color_Item_Id item)
{
    for (QWidget *control : controls)
        Font(control, item);
}

// Holds no data of its own: the methods fetch the controls from the page accessors when they are
// called. Where a method tests a control for null, that control stands for its page, and the part
// for a page that was not made is skipped.
class CLB_Pages_Builder final : public Calibration_Pages_Builder
{
public:
    // A null panel skips its page. The pointers from new are not kept here; the methods below
    // reach the controls through accessors such as CLB_Diagram_Page().
    void Build(TForm_Orvix &f) override
    {
        if (f.Panel_CLB)
            new CLB_Page_Controls(f);
        if (f.Panel_CFG_Fac) {
            new FAC_Diagram_Controls(f);
            // The numeric view lies over the curves when it is shown.
            if (FAC_ND_Controls *numeric = FAC_ND_Page())
                numeric->Panel_CFG_Fac_Numeric->raise();
        }
        if (f.Panel_TAB)
            new TAB_RPM_Controls(f);
        if (f.Panel_GEN_ACB)
            new ACB_Bar_Controls(f);
    }

    // Has to run before the page layouts, which read the sizes fixed here back with W and H. The
    // order inside matters too, as controls are placed from the edges of those set before them.
    void Window_Layout(TForm_Orvix &f) override
    {
        // The auto-calibration bar: the type list at the right with its switches and the start
        // button under it, the prompt and the gauge at the left; the bar stands on the page bar.
        ACB_Bar_Controls &a = ACB_Bar();
        if (QWidget *acb = f.Panel_GEN_ACB; acb && a.Label_ACB_Type) {
            // The width comes first because the controls inside are placed from W(acb); the height
            // is settled further down, once the start button has its place.
            Set(acb, Pages_Left, T(acb), Pages_Width, H(acb));
            Set(a.Label_ACB_Type, W(acb) - 2 - 220, 2, 220, 16);
            Set(a.ComboBox_ACB_Type, L(a.Label_ACB_Type), B(a.Label_ACB_Type), W(a.Label_ACB_Type), 24);
            Set(a.Button_ACB_Begin, W(acb) - 2 - 65, B(a.ComboBox_ACB_Type) + 2, 65, 20);
            Set(a.CheckBox_ACB_Default, L(a.ComboBox_ACB_Type), B(a.ComboBox_ACB_Type) - 4, 15, 15);
            // With the sizes above this is 220 - 65 - 15 - 4 = 136: the room beside the start
            // button less the check box, 2 pixels before the caption and 2 after it.
            const int label_width = W(a.Label_ACB_Type) - W(a.Button_ACB_Begin) - W(a.CheckBox_ACB_Default) - 4;
            Set(a.Label_ACB_Default, R(a.CheckBox_ACB_Default) + 2, T(a.CheckBox_ACB_Default), label_width, 15);
            Set(a.CheckBox_ACB_Load, L(a.CheckBox_ACB_Default), B(a.CheckBox_ACB_Default) - 3, 15, 15);
            Set(a.Label_ACB_Load, R(a.CheckBox_ACB_Load) + 2, T(a.CheckBox_ACB_Load), label_width, 15);
            Set(a.Gauge_ACB_Indic, 2, T(a.Button_ACB_Begin), L(a.ComboBox_ACB_Type) - 38, H(a.Button_ACB_Begin));
            a.Gauge_ACB_Indic->setValue(0);
            Set(a.Label_ACB_Message, 2, 2, W(a.Gauge_ACB_Indic), T(a.Gauge_ACB_Indic) - 2);
            // The start button's bottom edge plus 2 sets the bar's height, and the top is the page
            // panel's top less that height. Panel_GEN_Pages must therefore have its place already.
            const int height = B(a.Button_ACB_Begin) + 2;
            Set(acb, Pages_Left, T(f.Panel_GEN_Pages) - height, Pages_Width, height);
            Set(a.Panel_ACB_Error, 0, 0, W(acb), H(acb));
            a.Panel_ACB_Error->hide();
        }

        // Fixed sizes inside the pages.
        FAC_Diagram_Controls &d = FAC_Diagram_Page();
        if (d.Image_FAC) {
            Set_Size(d.Button_CFG_Fac_Default, 80, 25);
            for (QWidget *box : {d.CheckBox_CFG_Fac_Diagram, d.CheckBox_CFG_Fac_DD_Grid, d.CheckBox_CFG_Fac_DD_Support})
                Set_Size(box, 17, 17);
            Set_Size(d.CheckBox_CFG_Fac_DD_DiffPress, 17, 16);
            Set_Height(d.Label_CFG_Fac_DD_DiffPress, 17);
            Set_Height(d.Panel_CFG_Fac_Diagram_Data, 50);
        }
        CLB_Page_Controls &c = CLB_Diagram_Page();
        if (c.Image_CLB) {
            Set_Top(c.Label_CLB_ClearMAP, 7);
            // CLB_Layout moves these captions but keeps their sizes, and gives the readout the
            // width the two side captions leave.
            Set_Size(c.Label_CLB_Y_Left, 130, 16);
            Transparent_Label(c.Label_CLB_Y_Left, Qt::AlignLeft | Qt::AlignVCenter);
            Set_Size(c.Label_CLB_Y_Right, W(c.Label_CLB_Y_Left), 16);
            Transparent_Label(c.Label_CLB_Y_Right, Qt::AlignRight | Qt::AlignVCenter);
            Set_Size(c.Label_CLB_X_Down, 70, 16);
            Transparent_Label(c.Label_CLB_X_Down, Qt::AlignCenter);
            Set_Height(c.Label_CLB_Diagram_Data, 16);
            c.Label_CLB_Diagram_Data->clear();
            Transparent_Label(c.Label_CLB_Diagram_Data, Qt::AlignCenter);
        }
        TAB_RPM_Controls &t = TAB_RPM_Page();
        if (t.Button_TAB_RPM_Transmit) {
            Set_Size(t.Button_TAB_RPM_Transmit, 89, 25);
            Set_Size(t.Button_TAB_RPM_Receive, 89, 25);
        }
    }

    // Works from the bottom up: the tool bar keeps its height, the picture gets the rest, and the
    // labels are placed from the picture's new size. Placing them before the picture would use its
    // old size.
    void CLB_Layout(TForm_Orvix &f) override
    {
        CLB_Page_Controls &c = CLB_Diagram_Page();
        if (!c.Image_CLB)
            return;
        const int pw = W(f.Panel_CLB), ph = H(f.Panel_CLB);

        // Tool bar along the bottom; transmit and receive at its right, the map buttons beside.
        QWidget *tools = c.Panel_CLB_Tools;
        Set(tools, 0, ph - H(tools), pw, H(tools));
        // Two rows of buttons share the bar: 6 above, 4 between and 4 below make the 14. A bar 64
        // high gives buttons of (64 - 14) / 2 = 25.
        const int bh = (H(tools) - 14) / 2;
        Set(c.Button_CLB_Transmit, W(tools) - 4 - W(c.Button_CLB_Transmit), 6, W(c.Button_CLB_Transmit), bh);
        Set(c.Button_CLB_Receive, L(c.Button_CLB_Transmit), B(c.Button_CLB_Transmit) + 4, W(c.Button_CLB_Transmit), bh);
        QWidget *previous = c.Button_CLB_Receive;
        // Runs from right to left, starting beside the receive button: each button ends 4 pixels
        // before the one placed previously, so the list is the reverse of the order on the screen.
        for (QWidget *button : {c.Button_CLB_ClearPetMap, c.Button_CLB_ClearGasMap, c.Button_CLB_CountMap}) {
            Set(button, L(previous) - 4 - W(button), T(c.Button_CLB_Receive), W(button), bh);
            previous = button;
        }
        Set(c.Button_CLB_Sound, L(c.Button_CLB_CountMap), T(c.Button_CLB_Transmit), W(c.Button_CLB_Sound), bh);

        // Map-clearing caption and the learned-map counters over the two clear buttons.
        Set(c.Label_CLB_ClearMAP, L(c.Button_CLB_ClearGasMap), 2,
            W(c.Button_CLB_ClearGasMap) + W(c.Button_CLB_ClearPetMap) + 4, 16);
        const struct { QLabel *image; QWidget *gauge; QWidget *button; } counters[] = {
            {c.Image_CLB_DIC_Gas_Cnt, c.sGauge_CLB_DIC_Gas_Cnt, c.Button_CLB_ClearGasMap},
            {c.Image_CLB_DIC_Pet_Cnt, c.sGauge_CLB_DIC_Pet_Cnt, c.Button_CLB_ClearPetMap}};
        for (const auto &k : counters) {
            Set(k.image, L(k.button), T(k.button) - 12, W(k.button), 12);
            // A new QPixmap holds undefined pixels, so it is filled first. It replaces the label's
            // earlier picture, so the layout leaves the counter faces blank until they are drawn
            // again.
            QPixmap face(W(k.button), 12);
            face.fill(QColor(0xF0, 0xF0, 0xF0));
            k.image->setPixmap(face);
            Set(k.gauge, L(k.button), T(k.button), W(k.button), 2);
        }

        // The diagram.
        Set(c.Image_CLB, 2, 2, pw - 4, ph - H(tools) - 2);
        const int w = W(c.Image_CLB), h = H(c.Image_CLB);

        // Scale labels of the diagram.
        {
            const CLB_Scale_Label_Set s = CLB_Page_Scale_Labels();
            if (s.Petrol_Range > 0)
                for (size_t i = 0; i < s.Petrol.size(); ++i) {
                    const double v = 5000.0 * double(i);
                    // The range is spread over the picture's width less 30 scaled pixels at each
                    // side. The first label, for 0, lands at Scale_X(22).
                    Set(s.Petrol[i], int(std::trunc((w - 2 * Scale_X(30)) / s.Petrol_Range * v)) + Scale_X(22),
                        h + Scale_Y(3) - Scale_Y(20), W(s.Petrol[i]), H(s.Petrol[i]));
                }
            // Values begin at one step, so the zero line gets no label. The sides may differ in
            // their number of labels, so the loop runs to the longer one and tests each side.
            const auto gas = [&](const std::vector<QWidget *> &left, const std::vector<QWidget *> &right,
                                 double full_scale, double step) {
                for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
                    const double v = step * double(i + 1);
                    // Larger values lie higher. With a scale of 1, h = 440 and a full scale of
                    // 32000, the value 5000 gives trunc(400 / 32000 * 5000) = 62 and a top of 440
                    // + 12 - 40 - 62 = 350.
                    const int top = h + Scale_Y(12) - Scale_Y(40) - int(std::trunc((h - Scale_Y(40)) / full_scale * v));
                    if (i < left.size())
                        Set(left[i], Scale_X(s.Margin), top, W(left[i]), H(left[i]));
                    if (i < right.size())
                        Set(right[i], w + Scale_X(s.Margin) - Scale_X(30), top, W(right[i]), H(right[i]));
                }
            };
            gas(s.Gas_32_Left, s.Gas_32_Right, 32000.0, 5000.0);
            // A step of 0 would put all labels of this scale at one height.
            if (s.Step_25 > 0)
                gas(s.Gas_25_Left, s.Gas_25_Right, 25000.0, double(s.Step_25));
        }

        // Axis captions, the readout between them and the key catcher.
        Set(c.Label_CLB_X_Down, L(c.Image_CLB) + (w - W(c.Label_CLB_X_Down)) / 2, B(c.Image_CLB) - H(c.Label_CLB_X_Down),
            W(c.Label_CLB_X_Down), H(c.Label_CLB_X_Down));
        Set(c.Label_CLB_Y_Left, 2, 2, W(c.Label_CLB_Y_Left), H(c.Label_CLB_Y_Left));
        Set(c.Label_CLB_Y_Right, pw - 4 - W(c.Label_CLB_Y_Right), 2, W(c.Label_CLB_Y_Right), H(c.Label_CLB_Y_Right));
        Set(c.Label_CLB_Diagram_Data, R(c.Label_CLB_Y_Left), 2, w - W(c.Label_CLB_Y_Left) - W(c.Label_CLB_Y_Right),
            H(c.Label_CLB_Diagram_Data));
        Set(c.Edit_CLB_Key, w - W(c.Edit_CLB_Key) - Scale_X(34), w - H(c.Edit_CLB_Key), W(c.Edit_CLB_Key),
            H(c.Edit_CLB_Key));
        ::CLB_Legend_Place();
    }

    // The global TAB_Layout is called last, when the panels have their sizes; its leading :: is
    // needed because this method hides the name.
    void TAB_Layout(TForm_Orvix &f) override
    {
        TAB_RPM_Controls &t = TAB_RPM_Page();
        if (!t.Panel_TAB_RPM)
            return;
        const int pw = W(f.Panel_TAB), ph = H(f.Panel_TAB);
        const int transmit_height = H(t.Button_TAB_RPM_Transmit);
        // The 14 is 2 above the table, 2 between the panels, 8 of extra height for the strip and 2
        // below. A button height of 25 gives the table ph - 39 and the strip 33.
        Set(t.Panel_TAB_RPM, 2, 2, pw - 4, ph - transmit_height - 14);
        Set(t.Panel_TAB_Control, 2, B(t.Panel_TAB_RPM) + 2, pw - 4, transmit_height + 8);

        // Buttons right to left, the edits left to right.
        int right = W(t.Panel_TAB_Control);
        for (QWidget *button : {t.Button_TAB_RPM_Transmit, t.Button_TAB_RPM_Receive, t.Button_TAB_RPM_Clear}) {
            // After each step this is the left edge of the button just placed: in a strip 600
            // wide, the two buttons of 89 start at 507 and 414.
            right -= 4 + W(button);
            Set(button, right, 4, W(button), transmit_height);
        }
        const struct { QWidget *control; int gap; } row[] = {
            {t.Label_TAB_RPM_Cols, 2}, {t.EditFloat_TAB_RPM_Cols, 2}, {t.Label_TAB_RPM_Rows, 4},
            {t.EditFloat_TAB_RPM_Rows, 2}, {t.Label_TAB_RPM_Range, 4}, {t.Edit_TAB_RPM_Range, 2}};
        int left = 0;
        for (const auto &item : row) {
            // The gap stands in front of its control. Widths are read and not set, so a wider
            // caption pushes the rest of the row to the right.
            left += item.gap;
            Set(item.control, left, 6, W(item.control), H(item.control));
            left = R(item.control);
        }
        ::TAB_Layout();
    }

    // The handlers are connected before the test for the picture, so the numeric view gets them
    // even without the curves. The call is repeated at each layout, so FAC_Numeric_Connect has to
    // bear that.
    void FAC_Layout(TForm_Orvix &f) override
    {
        // The numeric view made after the calibration's pages (the start leaves it for later, with
        // the configuration pages' controls) takes its handlers with its first layout.
        if (CLB_Page.Initialised)
            FAC_Numeric_Connect();
        // The side panel is widened before the button, whose width is taken from it with the left
        // margin mirrored at the right: at 6 in a panel of 200 it becomes 188 wide.
        FAC_Diagram_Controls &d = FAC_Diagram_Page();
        if (!d.Image_FAC)
            return;
        // The side panel reaches the page's right edge: its captions take the room there is.
        Set(d.Panel_CFG_Fac_Diagram, L(d.Panel_CFG_Fac_Diagram), T(d.Panel_CFG_Fac_Diagram),
            W(f.Panel_CFG_Fac) - L(d.Panel_CFG_Fac_Diagram), H(d.Panel_CFG_Fac_Diagram));
        ::FAC_Page_Layout();
        // The default button spans its side panel: its caption runs long in some languages.
        Set(d.Button_CFG_Fac_Default, L(d.Button_CFG_Fac_Default), T(d.Button_CFG_Fac_Default),
            W(d.Panel_CFG_Fac_Diagram) - 2 * L(d.Button_CFG_Fac_Default), H(d.Button_CFG_Fac_Default));
        // The key catcher is kept out of sight: placed from the image's width, it lies below the page.
        Set(d.Edit_FAC_Key, W(d.Image_FAC) - W(d.Edit_FAC_Key) - Scale_X(34), W(d.Image_FAC) - H(d.Edit_FAC_Key),
            W(d.Edit_FAC_Key), H(d.Edit_FAC_Key));
    }

    void Colors_Apply(TForm_Orvix &) override
    {
        // The diagram's background, the petrol axis in the petrol text item, the gas axes by the
        // diagram kind (map points, alternative diagram), the alternative-diagram check label.
        CLB_Page_Controls &c = CLB_Diagram_Page();
        CLB_Page_Background_Draw();
        Font(c.Label_CLB_X_Down, Color_Pet_Text);
        const CLB_Scale_Label_Set scale = CLB_Page_Scale_Labels();
        Fonts(scale.Petrol, Color_Pet_Text);
        // The right axis follows CLB_Diagram alone. The left one takes the pressure colour
        // whenever the map points show and otherwise matches the right.
        Color_Item_Id left = Color_Gas_Gas, right = Color_Gas_Gas;
        if (Settings.CLB_Map_Points && Settings.CLB_Diagram)
            left = Color_Pressure, right = Color_CLB_Factor_BG;
        else if (Settings.CLB_Map_Points)
            left = Color_Pressure, right = Color_Gas_Gas;
        else if (Settings.CLB_Diagram)
            left = Color_CLB_Factor_BG, right = Color_CLB_Factor_BG;
        Font(c.Label_CLB_Y_Left, left);
        Font(c.Label_CLB_Y_Right, right);
        Fonts(scale.Gas_32_Left, left);
        Fonts(scale.Gas_25_Left, left);
        Fonts(scale.Gas_32_Right, right);
        Fonts(scale.Gas_25_Right, right);
        CLB_Page_Colors_Apply();
        Font(c.Label_CLB_AltDiagram, Color_CLB_Alternative);

        // The auto-calibration gauge, and the prompt in the colours of the state it shows.
        ACB_Bar_Controls &a = ACB_Bar();
        Color_Gauge_Set(a.Gauge_ACB_Indic, Color_Get(Color_ACB_Process));
        // A state other than 1 or 2 is coloured as 0, so an unexpected value still gets defined
        // colours.
        switch (Calibration_Data.ACB_Prompt_State) {
        case 1: ACB_Run_Prompt_Color(1); break;
        case 2: ACB_Run_Prompt_Color(2); break;
        default: ACB_Run_Prompt_Color(0); break;
        }
        // The diagram picture and the prompt show the skin through them.
        const bool skinned = Color_Is_Skinned();
        Color_Transparent_Set(c.Image_CLB, skinned);
        Color_Transparent_Set(a.Label_ACB_Message, skinned);
    }

    void Key_Code_Show(int code) override
    {
        if (QLineEdit *key = CLB_Diagram_Page().Edit_CLB_Key)
            key->setText(QString::number(code));
    }
    // setChecked emits toggled when the state changes but not clicked, so a handler on toggled
    // runs here as it does for a press.
    void Sound_Button_Set(bool down) override
    {
        if (QPushButton *sound = CLB_Diagram_Page().Button_CLB_Sound)
            sound->setChecked(down);
    }
    void Idle_Run_Check(bool checked) override
    {
        if (QCheckBox *idle = CLB_Diagram_Page().CheckBox_CLB_IdleRun)
            idle->setChecked(checked);
    }
    // The controls belong to two separately built pages, so each pointer is tested by itself. The
    // casts give the list the single type the loop needs to compile.
    void Connected_Controls_Enable(bool on) override
    {
        for (QWidget *c : {static_cast<QWidget *>(CLB_Diagram_Page().CheckBox_CLB_IdleRun),
                           static_cast<QWidget *>(CLB_Diagram_Page().Label_CLB_IdleRun),
                           static_cast<QWidget *>(ACB_Bar().Button_ACB_Begin)})
            if (c)
                c->setEnabled(on);
    }
    QPushButton *Dashboard_Button() override { return CLB_Diagram_Page().Button_CLB_DIC; }
    bool FAC_Diagram_Exists() override { return FAC_Diagram_Page().Image_FAC != nullptr; }
    // Gives false both for an unchecked box and for a missing one; FAC_Diagram_Exists tells
    // whether the page is there.
    bool FAC_Diagram_Checked() override
    {
        const QCheckBox *diagram = FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram;
        return diagram && diagram->isChecked();
    }
    void FAC_Diagram_Check(bool checked) override
    {
        if (QCheckBox *diagram = FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram)
            diagram->setChecked(checked);
    }
    void FAC_Diagram_Enable(bool on) override
    {
        if (QCheckBox *diagram = FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram)
            diagram->setEnabled(on);
    }
    void ACB_Begin_Release() override
    {
        if (QPushButton *begin = ACB_Bar().Button_ACB_Begin) {
            // Keeps setChecked from emitting toggled, so a release by the program does not run the
            // handlers of that signal. The block ends with the scope.
            const QSignalBlocker block(begin);
            begin->setChecked(false);
        }
    }
    void ACB_Begin_Enable(bool on) override
    {
        if (QPushButton *begin = ACB_Bar().Button_ACB_Begin)
            begin->setEnabled(on);
    }
    void ACB_Error_Show(bool shown) override
    {
        if (QFrame *error = ACB_Bar().Panel_ACB_Error)
            error->setVisible(shown);
    }
    void ACB_Message_Show(const QString &text) override
    {
        if (QLabel *message = ACB_Bar().Label_ACB_Message)
            message->setText(text);
    }
    void ACB_Gauge_Start(int maximum) override
    {
        if (QProgressBar *gauge = ACB_Bar().Gauge_ACB_Indic) {
            // A QProgressBar with minimum and maximum both 0 shows a busy animation, hence at
            // least 1. ACB_Gauge_Rest counts from this maximum, so the start has to come first.
            gauge->setMaximum(std::max(1, maximum));
            gauge->setValue(0);
        }
    }
    void ACB_Gauge_Rest(int remaining) override
    {
        // Turns what is left into what is done: a maximum of 250 with 100 remaining shows 150.
        // setValue ignores values out of range, so the clamp turns too large a rest into 0 and a
        // negative one into a full gauge.
        if (QProgressBar *gauge = ACB_Bar().Gauge_ACB_Indic)
            gauge->setValue(std::clamp(gauge->maximum() - remaining, 0, gauge->maximum()));
    }
};

} // namespace

void CLB_Pages_Register()
{
    // Static because Page_Builders keeps only the address: the object has to outlive the window's
    // calls. Registering again stores the same address.
    static CLB_Pages_Builder builder;
    Page_Builders.CLB_Pages = &builder;
}
