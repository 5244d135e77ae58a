// The OBD page's builder: the main window calls it while it creates its pages and when it lays
// them out; the libraries below the diagnostics ask it about the factor clearing, the factor
// lines and the OBD switches (mainwindow/page_builders.h).

#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "diagnostics/obd_status.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

class OBD_Builder final : public OBD_Page_Builder
{
public:
    void Build(TForm_Orvix &f) override
    {
        if (!f.Panel_OBD)
            return;
        OBD_Page_Controls *page = OBD_Page_Make(f.Panel_OBD);
        // The errors page's Clear button; its routine lives with the trouble-code buttons.
        if (f.Button_ERR_Erase)
            QObject::connect(f.Button_ERR_Erase, &QPushButton::clicked, page, [] { Button_ERR_Erase_Click(); });
    }
    void Layout(TForm_Orvix &) override
    {
        // Rows that waited while the program started show what the start gave them.
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get(); page && OBD_Page_Layout(*page))
            OBD_Page_Start();
    }
    void Factors_Clear_Enable(bool on) override
    {
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
            page->Button_OBD_Factors_Clear->setEnabled(on);
    }
    void Factors_Clear_Click() override
    {
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
            page->Button_OBD_Factors_Clear->click();
    }
    void Factors_Text_Show(const QString &text) override
    {
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
            page->Label_OBD_Factors->setText(text);
    }
    void Switch_Enable(bool on) override
    {
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get()) {
            page->CheckBox_OBD_On->setEnabled(on);
            page->Label_OBD_On->setEnabled(on);
        }
    }
    void Switch_Untick() override
    {
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
            page->CheckBox_OBD_On->setChecked(false);
    }
    void Switches_Untick() override { OBD_Switches_Untick(); }
    void Switches_Show(bool on, bool correction) override
    {
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get()) {
            const QSignalBlocker quiet_on(page->CheckBox_OBD_On), quiet_correction(page->CheckBox_OBD_Corr_On);
            page->CheckBox_OBD_On->setChecked(on);
            page->CheckBox_OBD_Corr_On->setChecked(correction);
        }
    }
};

} // namespace

void OBD_Page_Register()
{
    static OBD_Builder builder;
    Page_Builders.OBD = &builder;
}
