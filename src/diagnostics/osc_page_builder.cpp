/*
 * Lets the main window make, place and recolour the oscilloscope page without handling its
 * controls itself. Build hangs the page object on the form's panel and keeps no pointer to it; the
 * other methods look the page up through OSC_Window_Page on each call and do nothing, or answer
 * false, when there is none.
 */
#include "diagnostics/osc_page_builder.h"

#include "diagnostics/osc_page.h"
#include "diagnostics/osc_page_controls.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

class OSC_Builder final : public OSC_Page_Builder
{
public:
    void Build(TForm_Orvix &f) override
    {
        if (f.Panel_OSC)
            new OSC_Page_Controls(f.Panel_OSC);
    }
    void Window_Layout(TForm_Orvix &) override
    {
        if (OSC_Page_Controls *page = OSC_Window_Page())
            page->Fixed_Sizes();
    }
    void Layout(TForm_Orvix &) override
    {
        OSC_Page_Controls *page = OSC_Window_Page();
        if (!page)
            return;
        page->Layout();
        // Read after Layout, which gives the image its new height. The labels then span ten whole
        // rows, without the remainder of the division.
        const int r = page->Picture_Row();
        OSC_Scale_Labels_Place(r, 10 * r);
    }
    bool Begin_Down() override
    {
        const OSC_Page_Controls *page = OSC_Window_Page();
        return page && page->Button_OSC_Begin->isChecked();
    }
    bool Begin_Enabled() override
    {
        const OSC_Page_Controls *page = OSC_Window_Page();
        return page && page->Button_OSC_Begin->isEnabled();
    }
    void Measure_Off() override
    {
        if (OSC_Page_Controls *page = OSC_Window_Page())
            page->CheckBox_OSC_Measure->setChecked(false);
    }
    void Colors_Apply(TForm_Orvix &) override
    {
        OSC_Page_Controls *page = OSC_Window_Page();
        if (!page)
            return;
        OSC_Legend_Colors_Apply(*page);
        // The picture shows the skin through it.
        Color_Transparent_Set(page->Image_OSC, Color_Is_Skinned());
    }
};

} // namespace

void OSC_Page_Register()
{
    // Made at the first call and kept until the program ends, so the pointer stored below stays
    // valid.
    static OSC_Builder builder;
    Page_Builders.OSC = &builder;
}
