/*
 * Builds the widgets of four pages on the main window's panels, at fixed design positions, and
 * gives other code access to them. A constructor takes its panel from the window, makes itself a
 * child of that panel and fills its pointer members with the controls it creates. The accessors at
 * the end look the page object up again through the current Form_Orvix on each call, and fall back
 * to a blank page with null pointers. The panels must therefore exist before a page is
 * constructed.
 */
#include "calibration/clb_page_controls.h"

#include "core_ui/spin_edit_float.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_dic_map.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using Design_Controls::Make;
using Design_Controls::Label;
using Design_Controls::Image;
using Design_Controls::Panel;
using Design_Controls::Plain_Panel;
using Design_Controls::Button;
using Design_Controls::Check;
using Design_Controls::Gauge;

// The page object made on `panel`; the blank one when there is none.
template <class Page> Page &Page_On(QWidget *panel)
{
    // One blank per page type, shared by its callers for the life of the program. Its pointers
    // must stay null: a control stored here would be handed to later callers that have no window.
    static Page blank;
    // Without a main window the lookup is skipped altogether, so a panel pointer is used only
    // while Form_Orvix is set.
    Page *page = Form_Orvix ? Page_Object<Page>(panel) : nullptr;
    return page ? *page : blank;
}

} // namespace

CLB_Page_Controls::CLB_Page_Controls(TForm_Orvix &f)
{
    QWidget *page = f.Panel_CLB;
    // The panel deletes its children, this object included, so the page has to be created with new
    // and its pointers must not be kept beyond the window's life.
    setParent(page); // the page goes with its panel
    Image_CLB = Image(page, "Image_CLB", 2, 2, 628, 370);

    Panel_CLB_Tools = Panel(page, "Panel_CLB_Tools", 0, 374, 632, 56);
    QWidget *tools = Panel_CLB_Tools;
    // Two columns of view switches, three rows each.
    // Short switches in the first column, the long ones in the second.
    CheckBox_CLB_IdleRun = Check(tools, "CheckBox_CLB_IdleRun", 4, 3, 15, 15);
    // Each caption is 2 px taller than its box and starts 1 px higher, so both share a centre
    // line: 3 + 15/2 and 2 + 17/2 are both 10.5. Rows are 17 px apart (3, 20, 37).
    Label_CLB_IdleRun = Label(tools, "Label_CLB_IdleRun", 21, 2, 64, 17);
    CheckBox_CLB_Grid = Check(tools, "CheckBox_CLB_Grid", 4, 20, 15, 15);
    Label_CLB_Grid = Label(tools, "Label_CLB_Grid", 21, 19, 64, 17);
    CheckBox_CLB_Cartogram = Check(tools, "CheckBox_CLB_Cartogram", 4, 37, 15, 15);
    Label_CLB_Cartogram = Label(tools, "Label_CLB_Cartogram", 21, 36, 64, 17);
    CheckBox_CLB_AltDiagram = Check(tools, "CheckBox_CLB_AltDiagram", 88, 3, 15, 15);
    Label_CLB_AltDiagram = Label(tools, "Label_CLB_AltDiagram", 105, 2, 144, 17);
    CheckBox_CLB_Min_Petrol = Check(tools, "CheckBox_CLB_Min_Petrol", 88, 20, 15, 15);
    Label_CLB_Min_Petrol = Label(tools, "Label_CLB_Min_Petrol", 105, 19, 144, 17);
    CheckBox_CLB_Max_RPM = Check(tools, "CheckBox_CLB_Max_RPM", 88, 37, 15, 15);
    Label_CLB_Max_RPM = Label(tools, "Label_CLB_Max_RPM", 105, 36, 144, 17);
    // The dashboard's switch: down while the dashboard is open; it stands with the legend over the
    // diagram's bottom right.
    Button_CLB_DIC = Button(page, "Button_CLB_DIC", 544, 270, 50, 21, nullptr, true);
    // Passing this as context ends the connection with the page object. The clicked signal does
    // not fire on setChecked, so code can change the button's state without running the handler
    // again.
    connect(Button_CLB_DIC, &QPushButton::clicked, this, [] { DIC_Map_Button_Click(); });
    Label_CLB_DIC_On_Off = Label(page, "Label_CLB_DIC_On_Off", 420, 270, 120, 17, Qt::AlignRight | Qt::AlignVCenter);
    Label_CLB_ClearMAP = Label(tools, "Label_CLB_ClearMAP", 256, 2, 184, 16, Qt::AlignCenter);
    Button_CLB_Transmit = Button(tools, "Button_CLB_Transmit", 528, 6, 100, 21);
    Button_CLB_Receive = Button(tools, "Button_CLB_Receive", 528, 31, 100, 21);
    // The lower buttons stand 92 px apart, 88 of width and 4 of gap: 252, 344, 436, and then
    // Receive at 528.
    Button_CLB_ClearPetMap = Button(tools, "Button_CLB_ClearPetMap", 436, 31, 88, 21);
    Button_CLB_ClearGasMap = Button(tools, "Button_CLB_ClearGasMap", 344, 31, 88, 21);
    Button_CLB_CountMap = Button(tools, "Button_CLB_CountMap", 252, 31, 88, 21);
    Button_CLB_Sound = Button(tools, "Button_CLB_Sound", 252, 6, 88, 21, nullptr, true);
    Image_CLB_DIC_Gas_Cnt = Image(tools, "Image_CLB_DIC_Gas_Cnt", 344, 19, 88, 12);
    Image_CLB_DIC_Pet_Cnt = Image(tools, "Image_CLB_DIC_Pet_Cnt", 436, 19, 88, 12);
    // The gauges are 2 px strips along the top edge of the two clear buttons, with the same x and
    // width. They are made after the buttons because later siblings stack on top.
    sGauge_CLB_DIC_Gas_Cnt = Gauge(tools, "sGauge_CLB_DIC_Gas_Cnt", 344, 31, 88, 2);
    sGauge_CLB_DIC_Pet_Cnt = Gauge(tools, "sGauge_CLB_DIC_Pet_Cnt", 436, 31, 88, 2);

    // Centred under the image: 281 + 70/2 = 316, the same as 2 + 628/2. The axis labels are made
    // after Image_CLB so that they lie above it.
    Label_CLB_X_Down = Label(page, "Label_CLB_X_Down", 281, 356, 70, 16, Qt::AlignCenter);
    Label_CLB_Y_Left = Label(page, "Label_CLB_Y_Left", 2, 2, 130, 16);
    Label_CLB_Y_Right = Label(page, "Label_CLB_Y_Right", 498, 2, 130, 16, Qt::AlignRight | Qt::AlignVCenter);
    Label_CLB_Diagram_Data = Label(page, "Label_CLB_Diagram_Data", 132, 2, 368, 16, Qt::AlignCenter);
    // These labels lie over the diagram, so their background must let the drawing show through.
    for (QLabel *label : {Label_CLB_X_Down, Label_CLB_Y_Left, Label_CLB_Y_Right, Label_CLB_Diagram_Data})
        label->setAttribute(Qt::WA_TranslucentBackground);
    Edit_CLB_Key = Make<QLineEdit>(page, "Edit_CLB_Key", 560, 608, 21, 21);
    // The minimum-petrol and maximum-RPM readouts over the diagram's bottom left.
    Label_CLB_Min_Petrol_Data = Label(page, "Label_CLB_Min_Petrol_Data", 36, 318, 120, 16);
    Label_CLB_Max_RPM_Data = Label(page, "Label_CLB_Max_RPM_Data", 36, 300, 120, 16);
}

FAC_Diagram_Controls::FAC_Diagram_Controls(TForm_Orvix &f)
{
    QWidget *page = f.Panel_CFG_Fac;
    setParent(page);
    Image_FAC = Image(page, "Image_FAC", 2, 2, 440, 320);
    Edit_FAC_Key = Make<QLineEdit>(page, "Edit_FAC_Key", 387, 299, 21, 21);
    // Starts 4 px right of the image, which ends at 442, and has the same height. The controls
    // below are placed relative to this panel, not to the page.
    Panel_CFG_Fac_Diagram = Plain_Panel(page, "Panel_CFG_Fac_Diagram", 446, 2, 180, 320);
    QWidget *side = Panel_CFG_Fac_Diagram;
    CheckBox_CFG_Fac_Diagram = Check(side, "CheckBox_CFG_Fac_Diagram", 4, 4, 17, 17);
    CheckBox_CFG_Fac_DD_Grid = Check(side, "CheckBox_CFG_Fac_DD_Grid", 4, 24, 17, 17);
    CheckBox_CFG_Fac_DD_Support = Check(side, "CheckBox_CFG_Fac_DD_Support", 4, 44, 17, 17);
    CheckBox_CFG_Fac_DD_DiffPress = Check(side, "CheckBox_CFG_Fac_DD_DiffPress", 4, 64, 17, 16);
    Label_CFG_Fac_DD_DiffPress = Label(side, "Label_CFG_Fac_DD_DiffPress", 24, 64, 150, 17);
    Panel_CFG_Fac_Diagram_Data = Plain_Panel(side, "Panel_CFG_Fac_Diagram_Data", 4, 240, 172, 50);
    Button_CFG_Fac_Default = Button(side, "Button_CFG_Fac_Default", 4, 292, 80, 25);
}

TAB_RPM_Controls::TAB_RPM_Controls(TForm_Orvix &f)
{
    QWidget *page = f.Panel_TAB;
    setParent(page);
    Panel_TAB_RPM = Plain_Panel(page, "Panel_TAB_RPM", 2, 2, 628, 457);
    Panel_TAB_Control = Panel(page, "Panel_TAB_Control", 2, 461, 628, 33);
    QWidget *bar = Panel_TAB_Control;
    Label_TAB_RPM_Cols = Label(bar, "Label_TAB_RPM_Cols", 2, 6, 60, 21);
    EditFloat_TAB_RPM_Cols = Make<TSpinEditFloat>(bar, "EditFloat_TAB_RPM_Cols", 64, 6, 50, 21);
    Label_TAB_RPM_Rows = Label(bar, "Label_TAB_RPM_Rows", 118, 6, 60, 21);
    EditFloat_TAB_RPM_Rows = Make<TSpinEditFloat>(bar, "EditFloat_TAB_RPM_Rows", 180, 6, 50, 21);
    Label_TAB_RPM_Range = Label(bar, "Label_TAB_RPM_Range", 234, 6, 60, 21);
    Edit_TAB_RPM_Range = Make<QLineEdit>(bar, "Edit_TAB_RPM_Range", 296, 6, 60, 21);
    // Whole counts: columns 2..13 by 1, rows 2..24 by 2 (the table may narrow them).
    const struct { TSpinEditFloat *edit; int max, step; } counts[] = {{EditFloat_TAB_RPM_Cols, 13, 1},
                                                                      {EditFloat_TAB_RPM_Rows, 24, 2}};
    // The table copies the edit pointers, so both edits must be made before it. Stepping up from 2
    // by 2 gives even row counts and lands exactly on 24 after 11 steps.
    for (const auto &c : counts) {
        c.edit->Precision = 0;
        c.edit->MinValue = 2;
        c.edit->MaxValue = c.max;
        c.edit->Increment = c.step;
    }
    Button_TAB_RPM_Transmit = Button(bar, "Button_TAB_RPM_Transmit", 535, 4, 89, 25);
    Button_TAB_RPM_Receive = Button(bar, "Button_TAB_RPM_Receive", 442, 4, 89, 25);
    Button_TAB_RPM_Clear = Button(bar, "Button_TAB_RPM_Clear", 349, 4, 89, 25);
}

ACB_Bar_Controls::ACB_Bar_Controls(TForm_Orvix &f)
{
    QWidget *bar = f.Panel_GEN_ACB;
    setParent(bar);
    Label_ACB_Type = Label(bar, "Label_ACB_Type", 410, 2, 220, 16);
    ComboBox_ACB_Type = Make<QComboBox>(bar, "ComboBox_ACB_Type", 410, 18, 220, 24);
    Button_ACB_Begin = Button(bar, "Button_ACB_Begin", 565, 44, 65, 20, nullptr, true);
    CheckBox_ACB_Default = Check(bar, "CheckBox_ACB_Default", 410, 38, 15, 15);
    Label_ACB_Default = Label(bar, "Label_ACB_Default", 427, 38, 136, 15);
    CheckBox_ACB_Load = Check(bar, "CheckBox_ACB_Load", 410, 50, 15, 15);
    Label_ACB_Load = Label(bar, "Label_ACB_Load", 427, 50, 136, 15);
    Gauge_ACB_Indic = Gauge(bar, "Gauge_ACB_Indic", 2, 44, 372, 20);
    Label_ACB_Message = Label(bar, "Label_ACB_Message", 2, 2, 372, 42, Qt::AlignLeft | Qt::AlignTop);
    // Without wrapping, a long message would stay on one line and be cut at 372 px; the label has
    // 42 px of height, down to the gauge at y 44.
    Label_ACB_Message->setWordWrap(true);
    // Made last so that it stacks above the other controls, covering the bar across its 632 px
    // width when shown.
    Panel_ACB_Error = Panel(bar, "Panel_ACB_Error", 0, 0, 632, 66);
    // An explicitly hidden child stays hidden when its parent is shown, so the panel appears only
    // once code shows it.
    Panel_ACB_Error->hide();
}

CLB_Page_Controls &CLB_Diagram_Page()
{
    // The panel named here must be the one the page's constructor attaches to, or the lookup would
    // search the wrong place. The test on Form_Orvix comes first because the argument is evaluated
    // before Page_On can check it.
    return Page_On<CLB_Page_Controls>(Form_Orvix ? Form_Orvix->Panel_CLB : nullptr);
}

TAB_RPM_Controls &TAB_RPM_Page()
{
    return Page_On<TAB_RPM_Controls>(Form_Orvix ? Form_Orvix->Panel_TAB : nullptr);
}

FAC_Diagram_Controls &FAC_Diagram_Page()
{
    return Page_On<FAC_Diagram_Controls>(Form_Orvix ? Form_Orvix->Panel_CFG_Fac : nullptr);
}

ACB_Bar_Controls &ACB_Bar()
{
    // The reference belongs to the window open at this moment; fetch it again after the window is
    // replaced rather than storing it.
    return Page_On<ACB_Bar_Controls>(Form_Orvix ? Form_Orvix->Panel_GEN_ACB : nullptr);
}
