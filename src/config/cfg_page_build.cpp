// The builder of the configuration pages that the main window calls: it makes the page object
// (whose constructor makes the group boxes' controls) and the level-sensor group, lays out the
// page frame with the navigator strip, and places the group boxes on the enabled sub-pages.

#include "config/cfg_page_controls.h"

#include "config/cfg_navigator.h"
#include "config/gls_group_connect.h"
#include "config/gls_group_controls.h"
#include "link/config_editor_data.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// Design geometry in short: every value here is in design pixels.
using namespace Design_Geometry;

// Boxes side by side 4 apart on one top, the row centred in a panel of the given width.
void Row_Centred(int panel_width, int top, std::initializer_list<QWidget *> boxes)
{
    int row_width = -4;
    for (QWidget *box : boxes)
        row_width += W(box) + 4;
    int left = (panel_width - row_width) / 2;
    for (QWidget *box : boxes) {
        Set(box, left, top, W(box), H(box));
        left = R(box) + 4;
    }
}

class CFG_Pages_Builder final : public Page_Builder
{
public:
    void Build(TForm_Orvix &f) override
    {
        if (!f.Panel_CFG)
            return;
        auto *pages = new CFG_Page_Controls(f);
        // Page 8: the level-sensor group.
        GLS_Group_Connect(*new GLS_Group_Controls(pages->GroupBox_CFG_Gas_Level_Sensor));
    }

    // The page frame: help line, navigator strip, transmit and navigation buttons, sized from the
    // page; then the navigator's icons in the strip.
    void Window_Layout(TForm_Orvix &f) override
    {
        // Controls that wait are placed when they are built.
        CFG_Page_Controls *p = Page_Object<CFG_Page_Controls>(f.Panel_CFG);
        if (!p)
            return;
        QWidget *page = p->Panel_CFG_Help->parentWidget();
        const int page_width = W(page), page_height = H(page);
        const int help_width = page_width * 80 / 100, help_height = page_height * 22 / 100;
        Set(p->Panel_CFG_Help, 2, page_height - 2 - help_height, help_width, help_height);
        const int strip_height = (help_width - 22) / 10 + 8;
        Set(p->Panel_CFG_Small_ICO, 0, help_height - strip_height, help_width, strip_height);
        Set(p->Label_CFG_Hint, 2, 2, help_width - 4, help_height - strip_height - 4);
        Set(p->Panel_CFG_Buttons, R(p->Panel_CFG_Help) + 2, T(p->Panel_CFG_Help), page_width - help_width - 6,
            help_height);
        const int transmit_width = W(p->Panel_CFG_Buttons) - 4, transmit_height = (H(p->Panel_CFG_Buttons) - 8) / 3;
        const auto [transmit, receive] = p->Transfer_Buttons();
        Set(transmit, 2, 2, transmit_width, transmit_height);
        Set(receive, 2, B(transmit) + 2, transmit_width, transmit_height);
        const int nav_width = (transmit_width - 4) / 3;
        int nav_left = 2;
        for (QPushButton *nav : {p->Button_CFG_Btn_Back, p->Button_CFG_Btn_Next, p->Button_CFG_Btn_Close}) {
            Set(nav, nav_left, B(receive) + 2, nav_width, transmit_height);
            // Bold, as the window's own font is when the window is made, whatever user font comes later.
            QFont font = nav->font();
            font.setBold(true);
            nav->setFont(font);
            GEN_Set_Design_Font_Size(nav, 21); // 16 points
            nav_left += nav_width + 2;
        }
        CFG_Navigator_Build();
        // Level-sensor mode button with its label over it.
        if (GLS_Group_Controls *g = GLS_Group_Page()) {
            QWidget *button = g->Button_CFG_GLS_SW_Mode, *label = g->Label_CFG_GLS_SW_Mode;
            Set(button, L(button), 3, W(button), 20);
            Set(label, L(button) + 2, T(button) + 2, W(button) - 4, H(button) - 4);
        }
    }

    // The help line and buttons keep their height, the navigator icons are centred in the strip,
    // and the group boxes of the enabled sub-pages 1..8 are placed on their panels.
    void Layout(TForm_Orvix &f) override
    {
        CFG_Page_Controls *p = Page_Object<CFG_Page_Controls>(f.Panel_CFG);
        if (!p)
            return;
        const int pw = W(f.Panel_CFG);

        // Help line and buttons.
        const int help_width = pw - W(p->Panel_CFG_Buttons) - 6;
        Set_Width(p->Panel_CFG_Help, help_width);
        Set_Width(p->Panel_CFG_Small_ICO, help_width);
        Set_Width(p->Label_CFG_Hint, help_width - 4);
        Set_Left(p->Panel_CFG_Buttons, pw - 2 - W(p->Panel_CFG_Buttons));

        // Navigator icons, centred in the strip.
        {
            const std::array<QWidget *, 10> icons = CFG_Navigator_Icons();
            int left = -1;
            for (QWidget *icon : icons) {
                if (!icon)
                    continue;
                const int iw = W(icon);
                left = left < 0 ? (help_width - 10 * (iw + 2) + 2) / 2 : left;
                Set_Left(icon, left);
                left += iw + 2;
            }
        }
        CFG_Navigator_Frame_Place();

        // The enabled sub-pages and their group boxes.
        QWidget *const subpages[8] = {f.Panel_CFG_RPM, f.Panel_CFG_PG, f.Panel_CFG_GP, f.Panel_CFG_GPG,
                                      f.Panel_CFG_GI,  f.Panel_CFG_PI, f.Panel_CFG_Map, f.Panel_CFG_Sensor};
        for (int k = 1; k <= 8; ++k) {
            if (!Config_Editor_Data.CFG_Page_Enabled[k])
                continue;
            QWidget *panel = subpages[k - 1];
            GEN_CFG_Subpage_Fill(panel);
            const int sw = W(panel), sh = H(panel);
            switch (k) {
            case 1: GEN_Center_Group(panel, p->GroupBox_CFG_SetRPM); break;
            case 2: GEN_Center_Group(panel, p->GroupBox_CFG_PG); break;
            case 3: GEN_Center_Group(panel, p->GroupBox_CFG_GP); break;
            case 4: {
                QWidget *a = p->GroupBox_CFG_GPG, *b = p->GroupBox_CFG_GPG_PI;
                // From firmware level 87 the petrol-inject group is hidden and the gas group stands alone.
                if (b->isHidden())
                    GEN_Center_Group(panel, a);
                else
                    Row_Centred(sw, (sh - std::max(H(a), H(b))) / 2, {a, b});
                break;
            }
            case 5: {
                QWidget *gi = p->GroupBox_CFG_GI, *ratio = p->GroupBox_CFG_GI_Ratio, *block = p->GroupBox_CFG_GI_Block;
                QWidget *fuel = p->GroupBox_CFG_GI_Fuel;
                Row_Centred(sw, (sh - (H(gi) + 4 + H(fuel))) / 2, {gi, ratio, block});
                Set(fuel, L(gi), B(gi) + 4, W(fuel), H(fuel));
                break;
            }
            case 6: {
                QWidget *pi = p->GroupBox_CFG_PI, *enrich = p->GroupBox_CFG_PI_Enrichment;
                QWidget *filter = p->GroupBox_CFG_PI_Filter, *detected = p->GroupBox_CFG_PI_Detected;
                QWidget *button = p->Detection_Button();
                Row_Centred(sw, (sh - (H(pi) + H(button) + 20)) / 2, {pi, enrich});
                Set(filter, L(enrich), B(pi) - H(filter), W(filter), H(filter));
                Set(detected, L(pi), B(pi) + 4, R(enrich) - L(pi), H(button) + 20);
                Set(button, 8, 12, W(detected) - 16, H(button));
                break;
            }
            case 7: GEN_Center_Group(panel, p->GroupBox_CFG_Map); break;
            case 8: {
                QWidget *level = p->GroupBox_CFG_Gas_Level_Sensor, *map = p->GroupBox_CFG_Sensor_MAP;
                QWidget *lambda = p->GroupBox_CFG_Lambda_Sensor, *check = p->GroupBox_CFG_Check_Sensors;
                QWidget *temp = p->GroupBox_CFG_Temp_Sensor;
                Row_Centred(sw, (sh - (H(level) + H(lambda) + 2)) / 2, {level, map});
                const int half = (W(level) - 4) / 2;
                Set(lambda, L(level), B(level) + 4, half, H(lambda));
                Set(check, R(lambda) + 4, T(lambda), half, H(check));
                Set(temp, L(map), B(map) + 5, W(map), B(lambda) - (B(map) + 5));
                break;
            }
            }
        }
    }
};

} // namespace

void CFG_Pages_Register()
{
    static CFG_Pages_Builder builder;
    Page_Builders.CFG_Pages = &builder;
}
