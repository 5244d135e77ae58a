#include "mainwindow/layout.h"
#include "core/calibration_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "link/calibration_link_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/diagnostics_window_interface.h"
#include "mainwindow/range_check_page.h"

#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/form_orvix.h"
#include "link/config_editor_data.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/startup_deferral.h"
#include "mainwindow/range_check_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QWindow>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>


namespace {

// The controls of one row of the range check.
struct Range_Row
{
    QWidget *Check = nullptr;
    QWidget *Label = nullptr;
    std::array<QWidget *, ERR_Range_Thresholds> Edit{};
};

// Design geometry in short: every value here is in design pixels.
using namespace Design_Geometry;

QColor Color_Of(TColor value)
{
    return Color_Value_To_QColor(value);
}

bool CFG_Page_Enabled(int k)
{
    return k >= 1 && k <= 10 ? Config_Editor_Data.CFG_Page_Enabled[k] : false;
}

// Column side: the work-mode button and label swap places, and the page area follows.
void Column_Side_Place(TForm_Orvix &f)
{
    const int root_width = W(f.Panel_Orvix);
    if (Settings.IND_Location) {
        Set_Left(f.Panel_GEN_Ind, root_width - W(f.Panel_GEN_Ind));
        Set_Left(f.Label_GEN_Status, 2);
        Set_Left(f.Button_GEN_Status, R(f.Label_GEN_Status) + 2);
        Pages_Left = 0;
    } else {
        Set_Left(f.Panel_GEN_Ind, 0);
        Set_Left(f.Button_GEN_Status, 2);
        Set_Left(f.Label_GEN_Status, R(f.Button_GEN_Status) + 2);
        Pages_Left = R(f.Panel_GEN_Ind);
    }
}

// Label at left 4 (125 x 16) and its value at left 129 (35 x 16) on the same top.
void Pair_Place(QWidget *label, QWidget *data, int top)
{
    Set(label, 4, top, 125, 16);
    Set(data, 129, top, 35, 16);
}

// Range and load rows: label, value at the right, bar picture under the label.
void Bar_Row_Place(QWidget *row, QWidget *label, QWidget *data, QWidget *image)
{
    Set(label, 2, 2, 125, 16);
    Set(data, W(row) - 37, T(label), 35, 16);
    Set(image, 2, 18, W(row) - 4, 6);
}

// Petrol and gas title bars: two square buttons, the caption and the summed value.
void Title_Bar_Place(QWidget *bar, QWidget *first, QWidget *second, QWidget *label, QWidget *data)
{
    Set(first, 2, 2, 20, 20);
    Set(second, R(first), 2, 20, 20);
    Set(data, W(bar) - 39, 2, 35, 20);
    Set(label, R(second) + 2, 2, L(data) - (R(second) + 2), 20);
}

} // namespace

QWidget *GEN_Page_Panel(int k)
{
    TForm_Orvix &f = *Form_Orvix;
    QWidget *const panels[6] = {f.Panel_CLB, f.Panel_CFG, f.Panel_TAB, f.Panel_OSC, f.Panel_ERR, f.Panel_OBD};
    return k >= 0 && k < 6 ? panels[k] : nullptr;
}

QWidget *GEN_Page_Button(int k)
{
    TForm_Orvix &f = *Form_Orvix;
    QWidget *const buttons[6] = {f.Button_CLB, f.Button_CFG, f.Button_TAB, f.Button_OSC, f.Button_ERR, f.Button_OBD};
    return k >= 0 && k < 6 ? buttons[k] : nullptr;
}

void GEN_Layout_Main_Window(bool right)
{
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;
    const int gaps = 5; // between the six page buttons

    // Column frame.
    Settings.IND_Location = right;
    Pages_Top = 0;
    const int root_width = W(f.Panel_Orvix);
    const int root_height = H(f.Panel_Orvix);
    Set(f.Panel_GEN_RPM, 0, 0, 168, 20);
    const int column_width = W(f.Panel_GEN_RPM);
    Set(f.Panel_GEN_Ind, L(f.Panel_GEN_Ind), 0, column_width, root_height);
    const int column_height = H(f.Panel_GEN_Ind);
    Pages_Width = root_width - column_width;

    // Rows: from the top, from the bottom, and the two injector rows share the rest.
    struct Row { QFrame *panel; int height; };
    const Row top_rows[] = {{f.Panel_GEN_RPM, 20}, {f.Panel_GEN_Press, 52}, {f.Panel_GEN_Temp, 52},
                            {f.Panel_GEN_Power, 20}, {f.Panel_GEN_LS, 32}, {f.Panel_GEN_PB, 24}};
    int y = 0;
    for (const Row &row : top_rows) {
        Set(row.panel, 0, y, column_width, row.height);
        y += row.height;
    }
    const Row bottom_rows[] = {{f.Panel_GEN_Status, 20}, {f.Panel_GEN_Load, 26}, {f.Panel_GEN_Range, 26},
                               {f.Panel_GEN_JET, 24}};
    int bottom = column_height;
    for (const Row &row : bottom_rows) {
        bottom -= row.height;
        Set(row.panel, 0, bottom, column_width, row.height);
    }
    Set(f.Panel_GEN_GB, 0, 0, column_width, 24);
    int others = 0;
    for (QWidget *row : {(QWidget *)f.Panel_GEN_RPM, (QWidget *)f.Panel_GEN_Press, (QWidget *)f.Panel_GEN_Temp,
                         (QWidget *)f.Panel_GEN_Power, (QWidget *)f.Panel_GEN_LS, (QWidget *)f.Panel_GEN_PB,
                         (QWidget *)f.Panel_GEN_GB, (QWidget *)f.Panel_GEN_JET, (QWidget *)f.Panel_GEN_Range,
                         (QWidget *)f.Panel_GEN_Load, (QWidget *)f.Panel_GEN_Status})
        others += H(row);
    const int injector_height = (column_height - others) / 2;
    Set(f.Panel_GEN_PI, 0, B(f.Panel_GEN_PB), column_width, injector_height);
    Set_Top(f.Panel_GEN_GB, B(f.Panel_GEN_PI));
    Set(f.Panel_GEN_GI, 0, B(f.Panel_GEN_GB), column_width, injector_height);

    // Label and value pairs.
    Pair_Place(f.Label_GEN_RPM, f.Data_GEN_RPM, 2);
    Pair_Place(f.Label_GEN_PVap, f.Data_GEN_PVap, 2);
    Pair_Place(f.Label_GEN_PColl, f.Data_GEN_PColl, 18);
    Pair_Place(f.Label_GEN_PDiff, f.Data_GEN_PDiff, 34);
    Pair_Place(f.Label_GEN_TVap, f.Data_GEN_TVap, 2);
    Pair_Place(f.Label_GEN_TGas, f.Data_GEN_TGas, 18);
    Pair_Place(f.Label_GEN_TIn, f.Data_GEN_TIn, 34);
    Pair_Place(f.Label_GEN_Power, f.Data_GEN_Power, 2);
    Pair_Place(f.Label_GEN_LS, f.Data_GEN_LS, 2);
    Set(f.Image_GEN_LS, 4, H(f.Label_GEN_LS), 160, 14);

    // Jet, range and load rows.
    Set(f.Label_GEN_JET, 2, 2, W(f.Panel_GEN_JET) - 4, 16);
    Set(f.Image_GEN_JET, 2, 18, W(f.Panel_GEN_JET) - 4, H(f.Panel_GEN_JET) - 16 - 4);
    Bar_Row_Place(f.Panel_GEN_Range, f.Label_GEN_Range, f.Data_GEN_Range, f.Image_GEN_Range);
    Bar_Row_Place(f.Panel_GEN_Load, f.Label_GEN_Load, f.Data_GEN_Load, f.Image_GEN_Load);

    // Petrol and gas title bars.
    Title_Bar_Place(f.Panel_GEN_PB, f.Button_GEN_IRC, f.Button_GEN_ID, f.Label_GEN_PI, f.Data_GEN_PI);
    Title_Bar_Place(f.Panel_GEN_GB, f.Button_GEN_GI, f.Button_GEN_AVR, f.Label_GEN_GI, f.Data_GEN_GI);

    // Work-mode row and the column's side.
    const int half = (W(f.Panel_GEN_Status) - 6) / 2;
    Set(f.Button_GEN_Status, L(f.Button_GEN_Status), 2, half, 16);
    Set(f.Label_GEN_Status, L(f.Label_GEN_Status), 2, half, 16);
    Column_Side_Place(f);

    // Info bar.
    Set(f.Panel_GEN_Info, Pages_Left, root_height - 20, Pages_Width, 20);
    Set(f.Button_INF_SelectPort, 2, 2, 10, 16);
    f.Label_INF_Status->clear();
    Set(f.Label_INF_Status, L(f.Button_INF_SelectPort), 2, W(f.Button_INF_SelectPort), 16);
    f.Label_INF_Connect->clear();
    Set(f.Label_INF_Connect, R(f.Label_INF_Status), 2, 20, 16);
    Set(f.Label_INF_Error, R(f.Label_INF_Connect), 2, W(f.Panel_GEN_Info) - 20 - 10 - 4, 16);

    // Page bar with one button per available page.
    Set(f.Panel_GEN_Pages, Pages_Left, T(f.Panel_GEN_Info) - 24, Pages_Width, 24);
    Set(f.Button_GEN, 2, 2, column_width - 4, 20);
    const int button_width = (W(f.Panel_GEN_Pages) - 2 * gaps - 4) / (gaps + 1);
    int placed = 0;
    for (int k = 0; k < 6; ++k) {
        QWidget *button = GEN_Page_Button(k);
        button->setVisible(Page_Available[k] != 0);
        if (Page_Available[k]) {
            Set(button, placed * (button_width + 2), 2, button_width, 20);
            ++placed;
        }
    }

    // Page area height.
    Pages_Height = root_height - H(f.Panel_GEN_Info) - H(f.Panel_GEN_Pages);

    // Configuration page; its frame (help line, navigator strip, buttons) belongs to its pages.
    Set(f.Panel_CFG, Pages_Left, Pages_Top, Pages_Width, Pages_Height);
    if (Page_Builders.CFG_Pages)
        Page_Builders.CFG_Pages->Window_Layout(f);

    // Auto-calibration bar over the page bar, and the fixed sizes inside the calibration's pages.
    if (Page_Builders.CLB_Pages) {
        Page_Builders.CLB_Pages->Window_Layout(f);
    } else {
        QWidget *acb = f.Panel_GEN_ACB;
        Set(acb, Pages_Left, T(f.Panel_GEN_Pages) - H(acb), Pages_Width, H(acb));
    }

    // Fixed sizes inside the pages.
    if (f.Memo_ERR_Detals)
        Set_Height(f.Memo_ERR_Detals, TForm_Orvix::ERR_Details_Height);
    Set_Size(f.Label_ERR_Parameters_Name, 220, 16);
    Set_Height(f.Label_ERR_Status, 16);
    Set_Height(f.Label_ERR_Parameters_Control, 16);
    if (Page_Builders.OSC)
        Page_Builders.OSC->Window_Layout(f);

    // Pages, the injector-set overlay and the sizes the drawing routines use.
    GEN_Layout_Pages();
    GEN_Inject_Set_Overlay_Create();
    GEN_Sizes.LS_Width = W(f.Image_GEN_LS);
    GEN_Sizes.LS_Height = H(f.Image_GEN_LS);
    GEN_Sizes.JET_Width = W(f.Image_GEN_JET);
    GEN_Sizes.JET_Height = H(f.Image_GEN_JET);
    GEN_Sizes.Range_Width = W(f.Image_GEN_Range);
    GEN_Sizes.Range_Height = H(f.Image_GEN_Range);
    GEN_Sizes.Load_Width = W(f.Image_GEN_Load);
    GEN_Sizes.Load_Height = H(f.Image_GEN_Load);
}

void GEN_Inject_Set_Overlay_Create()
{
    TForm_Orvix &f = *Form_Orvix;
    if (!f.Panel_GEN_Inject_Set) {
        f.Panel_GEN_Inject_Set = new QFrame(f.Panel_Orvix);
        f.Panel_GEN_Inject_Set->setObjectName(QStringLiteral("Panel_GEN_Inject_Set"));
        f.Panel_GEN_Inject_Set->setAutoFillBackground(true);
        QPalette palette = f.Panel_GEN_Inject_Set->palette();
        palette.setColor(QPalette::Window, Color_Of(clRed));
        f.Panel_GEN_Inject_Set->setPalette(palette);
        f.Label_GEN_Inject_Set = new QLabel(f.Panel_GEN_Inject_Set);
        f.Label_GEN_Inject_Set->setObjectName(QStringLiteral("Label_GEN_Inject_Set"));
        f.Label_GEN_Inject_Set->setAlignment(Qt::AlignCenter);
        f.Label_GEN_Inject_Set->setAttribute(Qt::WA_TranslucentBackground);
        QFont font = f.Label_GEN_Inject_Set->font();
        font.setBold(true);
        f.Label_GEN_Inject_Set->setFont(font);
    }
    f.Panel_GEN_Inject_Set->hide();
    const int column_width = W(f.Panel_GEN_Ind);
    Set(f.Panel_GEN_Inject_Set, Settings.IND_Location ? 0 : R(f.Panel_GEN_Ind), Pages_Top,
        W(f.Panel_Orvix) - column_width, H(f.Panel_GEN_Pages) + Pages_Height);
    Set(f.Label_GEN_Inject_Set, 8, 8, W(f.Panel_GEN_Inject_Set) - 16, H(f.Panel_GEN_Inject_Set) - 16);
    f.Panel_GEN_Inject_Set->raise();
}

void GEN_Place_Indicator_Column()
{
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;
    Column_Side_Place(f);
    for (QWidget *bar : {f.Panel_GEN_Pages, f.Panel_GEN_ACB, f.Panel_GEN_Info})
        Set_Left(bar, Pages_Left);
    if (Settings.GEN_Extended)
        Pages_Left = 0;
    for (int k = 0; k < 6; ++k)
        Set_Left(GEN_Page_Panel(k), Pages_Left);
    if (f.Panel_GEN_Inject_Set)
        Set_Left(f.Panel_GEN_Inject_Set, Settings.IND_Location ? 0 : R(f.Panel_GEN_Ind));
    Config_Commands().Inject_Set_Panel_Build();
}

void GEN_Relayout()
{
    if (!Form_Orvix)
        return;
    ERR_Range_Create_Rows();
    ERR_Range_Captions();
    ERR_Range_Show();
    GEN_Layout_Pages();
    Diagnostics_Layout().OBD_Types_Build(std::uint8_t(std::clamp(Settings.OBD_Max_Types, 0, 255)));
    Diagnostics_Layout().OBD_Page_Refresh();
    Calibration_Reply_Views().CLB_Diagram_Draw();
}

namespace {

// While the program starts, the pages other than the one shown (or, before the settings are read,
// page 0), but for the two below, are laid out once, right after the main window shows its content
// (the window's building and the start lay the pages out more than once), or when one of them is
// shown before. By page number, as GEN_Page_Panel counts.
bool Page_Layout_Owed[6] = {};
// The RPM table's layout sets its table up (which replies fill before the grid is made) and the
// errors page's range legend is drawn to the size its layout gives: those two are laid out at once.
constexpr bool Page_Layout_Can_Wait[6] = {true, true, false, true, false, true};
bool Owed_Layouts_Pending = false;

void (*const Page_Layouts[6])() = {&GEN_Layout_CLB_Page, &GEN_Layout_CFG_Page, &GEN_Layout_TAB_Page,
                                   &GEN_Layout_OSC_Page, &GEN_Layout_ERR_Page, &GEN_Layout_OBD_Page};

void Owed_Page_Layouts_Run()
{
    if (!Form_Orvix)
        return;
    for (int k = 0; k < 6; ++k)
        GEN_Layout_Owed_Page(k);
}

} // namespace

void GEN_Layout_Pages()
{
    if (!Form_Orvix)
        return;
    GEN_Layout_Page_Area();
    const bool starting = Startup_Offscreen_Waiting();
    bool owed = false;
    for (int k = 0; k < 6; ++k) {
        if (starting && k != Settings.Page_Number && Page_Layout_Can_Wait[k]) {
            Page_Layout_Owed[k] = owed = true;
        } else {
            Page_Layout_Owed[k] = false;
            Page_Layouts[k]();
        }
    }
    if (owed)
        Startup_Build_Later(Owed_Layouts_Pending, &Owed_Page_Layouts_Run);
}

void GEN_Layout_Owed_Page(int k)
{
    if (k < 0 || k >= 6 || !Page_Layout_Owed[k] || !Form_Orvix)
        return;
    Page_Layout_Owed[k] = false;
    Page_Layouts[k]();
}

bool GEN_Layout_Page_Owed(int k)
{
    return k >= 0 && k < 6 && Page_Layout_Owed[k];
}

void GEN_Layout_Page_Area()
{
    TForm_Orvix &f = *Form_Orvix;
    Pages_Top = 0;
    Pages_Left = Settings.IND_Location ? 0 : R(f.Panel_GEN_Ind);
    Pages_Width = W(f.Panel_Orvix) - W(f.Panel_GEN_Ind);
    Pages_Height = H(f.Panel_Orvix) - H(f.Panel_GEN_Info) - H(f.Panel_GEN_Pages);
    if (Settings.GEN_Extended) {
        Pages_Left = 0;
        Pages_Width = W(f.Panel_Orvix);
    }
    if (Settings.Page_Number == 0)
        f.Panel_GEN_ACB->setVisible(!Settings.GEN_Extended);
    for (int k = 0; k < 6; ++k)
        Set(GEN_Page_Panel(k), Pages_Left, Pages_Top, Pages_Width, Pages_Height);
    if (!Settings.GEN_Extended)
        Set_Height(f.Panel_CLB, H(f.Panel_CLB) - H(f.Panel_GEN_ACB));
}

void GEN_Layout_CLB_Page()
{
    Page_Layout_Owed[0] = false;
    TForm_Orvix &f = *Form_Orvix;
    // The page's controls belong to the calibration.
    if (Page_Builders.CLB_Pages)
        Page_Builders.CLB_Pages->CLB_Layout(f);
}

void GEN_Center_Group(QWidget *panel, QWidget *box)
{
    Set(box, (W(panel) - W(box)) / 2, (H(panel) - H(box)) / 2, W(box), H(box));
}

void GEN_CFG_Subpage_Fill(QWidget *panel)
{
    TForm_Orvix &f = *Form_Orvix;
    // The sub-pages take the page above the help line of the configuration pages' frame.
    const QWidget *help = f.Panel_CFG->findChild<QWidget *>(QStringLiteral("Panel_CFG_Help"), Qt::FindDirectChildrenOnly);
    Set(panel, 2, 2, W(f.Panel_CFG) - 4, H(f.Panel_CFG) - (help ? H(help) : 0) - 6);
}

void GEN_Layout_CFG_Page()
{
    Page_Layout_Owed[1] = false;
    TForm_Orvix &f = *Form_Orvix;
    // The frame and the sub-pages 1..8 are laid out by the configuration pages.
    if (Page_Builders.CFG_Pages)
        Page_Builders.CFG_Pages->Layout(f);

    // Sub-pages 9 and 10.
    for (int k = 9; k <= 10; ++k) {
        if (!CFG_Page_Enabled(k))
            continue;
        QWidget *panel = k == 9 ? f.Panel_CFG_Fac : f.Panel_CFG_Car;
        GEN_CFG_Subpage_Fill(panel);
        switch (k) {
        case 9:
            // The page's diagram view belongs to the calibration.
            if (Page_Builders.CLB_Pages)
                Page_Builders.CLB_Pages->FAC_Layout(f);
            break;
        case 10:
            if (Page_Builders.CFG_Car)
                Page_Builders.CFG_Car->Layout(f);
            break;
        }
    }
}

void GEN_Layout_TAB_Page()
{
    Page_Layout_Owed[2] = false;
    // The page's controls belong to the calibration.
    if (Page_Builders.CLB_Pages)
        Page_Builders.CLB_Pages->TAB_Layout(*Form_Orvix);
}

void GEN_Layout_OSC_Page()
{
    Page_Layout_Owed[3] = false;
    // The page's controls belong to the diagnostics.
    if (Page_Builders.OSC)
        Page_Builders.OSC->Layout(*Form_Orvix);
}

void GEN_Layout_ERR_Page()
{
    Page_Layout_Owed[4] = false;
    TForm_Orvix &f = *Form_Orvix;
    const int pw = W(f.Panel_ERR), ph = H(f.Panel_ERR);

    // Right column: processor frequency.
    const int cw = W(f.Button_ERR_Default);
    QWidget *freq = f.Label_ERR_FrequencyCPU, *data = f.Label_ERR_FrequencyCPU_Data;
    Set(freq, pw - 4 - cw, 20, cw, 2 * H(data)); // a caption of two lines
    Set(data, L(freq), B(freq) + 2, cw / 2, H(data));
    Set(f.Label_ERR_FrequencyCPU_Name, R(data), T(data), cw / 2, H(f.Label_ERR_FrequencyCPU_Name));
    Set(f.Label_ERR_FrequencyCPU_Err, L(freq), B(data) + 2, cw, H(f.Label_ERR_FrequencyCPU_Err));

    // Status line and the details under it (their place is kept while the list is not made yet).
    QWidget *status = f.Label_ERR_Status, *memo = f.Memo_ERR_Detals;
    Set(status, 4, 4, L(data) - 4 - 4, H(status));
    const QRect details(L(status), B(status), W(status), memo ? H(memo) : TForm_Orvix::ERR_Details_Height);
    if (memo)
        Set(memo, details.x(), details.y(), details.width(), details.height());
    const int details_bottom = details.y() + details.height();

    // Buttons of the right column, bottom-aligned with the details.
    QWidget *def = f.Button_ERR_Default, *erase = f.Button_ERR_Erase, *check = f.CheckBox_ERR_Indic_GEN;
    Set(def, L(freq), details_bottom - H(def), cw, H(def));
    Set(erase, L(freq), T(def) - 4 - H(erase), cw, H(erase));
    // The switch's row, 4 above the erase button: its caption of several lines, the box beside the
    // caption's first line.
    QWidget *caption = f.Label_ERR_Indic_GEN;
    const int row_top = T(erase) - 4 - H(caption);
    Set(check, L(freq), row_top + 1, W(check), H(check));
    Set(caption, R(check) + 2, row_top, R(def) - (R(check) + 2), H(caption));

    // Range-check panel.
    QWidget *panel = f.Panel_ERR_Check;
    Set(panel, details.x(), details_bottom + 4, pw - 2 * details.x(), ph - H(status) - details.height() - 12);

    // Range-check rows.
    const int h = (H(panel) - 4) / 7;
    const int g = W(panel) * 5 / 100;
    Range_Swatch_Width = g;
    QWidget *name = f.Label_ERR_Parameters_Name, *control = f.Label_ERR_Parameters_Control;
    Set(name, 2, 2, W(name), h);
    Set(control, R(name) + 2, 2, W(panel) - 2 - (R(name) + 2), h);
    const int e = (W(control) - 5 * g) / 4 - 2;
    for (int r = 1; r <= 6; ++r) {
        Range_Row row;
        if (!ERR_Range_Row_Get(r, row.Check, row.Label, row.Edit))
            continue;
        const int row_top = B(name) + 2 + (r - 1) * h;
        if (row.Check)
            Set(row.Check, 4, row_top, 18, h);
        if (row.Label)
            Set(row.Label, 4 + 18, row_top, W(name) - 18, h);
        const int caption_right = 4 + 18 + W(name) - 18;
        for (int j = 1; j <= 4; ++j)
            if (row.Edit[j - 1])
                Set(row.Edit[j - 1], caption_right + g + (j - 1) * (e + 2 + g), row_top + (h - 24) / 2, e, 24);
    }

    // Legend under the control caption, from the first row to the last.
    if (QWidget *legend = ERR_Range_Page.ERR_Range_Legend.data())
        Set(legend, L(control), B(name) + 2, W(control), 6 * h);
}

void GEN_Layout_OBD_Page()
{
    Page_Layout_Owed[5] = false;
    if (Page_Builders.OBD)
        Page_Builders.OBD->Layout(*Form_Orvix);
}
