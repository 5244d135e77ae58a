#pragma once

// The main window holds the pages and their panels; the controls on a page belong to the subsystem
// that owns the page. Each owner registers a builder at start-up, and the window calls it while it
// creates its pages, at the place its controls take among the panel's children. A window made with
// no builder registered has the panels without those controls.

#include <QString>
#include <QWidget>

class QPushButton;
class TForm_Orvix;

class Page_Builder
{
public:
    virtual ~Page_Builder() = default;
    // Builds the page's controls on the panels that `f` holds.
    virtual void Build(TForm_Orvix &f) = 0;
    // Places the page's controls in design pixels after the window has sized the page's panel.
    virtual void Layout(TForm_Orvix &) {}
    // Places the page's controls that follow the whole window's layout (a page's frame), after the
    // window has placed the page itself.
    virtual void Window_Layout(TForm_Orvix &) {}
};

// The calibration's pages: the calibration diagram (page 0), the RPM table (page 2), the diagram
// view of page 9 and the auto-calibration bar. Besides building and placing their controls, the
// builder answers what the window and the libraries above it ask of those controls.
class Calibration_Pages_Builder : public Page_Builder
{
public:
    // Window_Layout: the auto-calibration bar over the page bar (its height follows its controls)
    // and the fixed sizes of the pages' controls, before the pages are laid out.
    // The pages, after the window has sized their panels.
    virtual void CLB_Layout(TForm_Orvix &f) = 0;
    virtual void TAB_Layout(TForm_Orvix &f) = 0;
    virtual void FAC_Layout(TForm_Orvix &f) = 0; // page 9, on its sub-page panel
    // The colours and fonts of the pages' captions, from the colour scheme.
    virtual void Colors_Apply(TForm_Orvix &f) = 0;

    virtual void Key_Code_Show(int code) = 0;          // the key catcher of page 0 shows the key's code
    virtual void Sound_Button_Set(bool down) = 0;      // page 0's sound switch
    virtual void Idle_Run_Check(bool checked) = 0;     // page 0's idle-run switch
    virtual void Connected_Controls_Enable(bool on) = 0; // what works only with a controller
    virtual QPushButton *Dashboard_Button() = 0;       // page 0's dashboard switch (nullptr: none)
    virtual bool FAC_Diagram_Exists() = 0;             // page 9 has its diagram view
    virtual bool FAC_Diagram_Checked() = 0;            // page 9 shows the curves
    virtual void FAC_Diagram_Check(bool checked) = 0;
    virtual void FAC_Diagram_Enable(bool on) = 0;
    virtual void ACB_Begin_Release() = 0;              // the run's button up, without its click
    virtual void ACB_Begin_Enable(bool on) = 0;        // the run's button follows the engine
    virtual void ACB_Error_Show(bool shown) = 0;       // the bar covered by its notice
    virtual void ACB_Message_Show(const QString &text) = 0;
    virtual void ACB_Gauge_Start(int maximum) = 0;     // the gauge empty, over 1..maximum steps
    virtual void ACB_Gauge_Rest(int remaining) = 0;    // the gauge full but for `remaining` steps
};

// The oscilloscope (page 3). Besides building and placing its controls, the builder answers what
// the window and the libraries below the diagnostics ask of them.
class OSC_Page_Builder : public Page_Builder
{
public:
    virtual bool Begin_Down() = 0;    // the recording button is down
    virtual bool Begin_Enabled() = 0; // the recording button can be pressed
    virtual void Measure_Off() = 0;   // the measure cursor goes (its box unticked)
    // The legend's colours and the picture's background, from the colour scheme.
    virtual void Colors_Apply(TForm_Orvix &f) = 0;
};

// The OBD page (page 5). Besides building and placing its controls, the builder answers what the
// libraries below the diagnostics ask of them.
class OBD_Page_Builder : public Page_Builder
{
public:
    virtual void Factors_Clear_Enable(bool on) = 0;          // the factor clearing button
    virtual void Factors_Clear_Click() = 0;                  // a click on it (nothing while it is disabled)
    virtual void Factors_Text_Show(const QString &text) = 0; // the factor lines
    // The OBD switch and the correction switch under it; their click handlers stay with the page.
    virtual void Switch_Enable(bool on) = 0;                  // the OBD switch and its caption
    virtual void Switch_Untick() = 0;                         // the OBD switch off, the correction as it is
    virtual void Switches_Untick() = 0;                       // both switches off
    virtual void Switches_Show(bool on, bool correction) = 0; // both, quietly: no handler runs
};

// The builders, by the page they fill; nullptr: none registered.
struct Page_Builders_Class
{
    Page_Builder *CFG_Pages = nullptr;   // page 1: the frame and pages 1..8 on Panel_CFG and its sub-page panels
    Page_Builder *FAC_Numeric = nullptr; // page 9: the numeric view of the correction factors, on Panel_CFG_Fac
    Page_Builder *CFG_Car = nullptr;     // page 10: car and owner, on Panel_CFG_Car
    OSC_Page_Builder *OSC = nullptr;     // page 3: the oscilloscope, on Panel_OSC
    OBD_Page_Builder *OBD = nullptr;     // page 5: the OBD rows, file bar and control column, on Panel_OBD
    Calibration_Pages_Builder *CLB_Pages = nullptr; // pages 0 and 2, page 9's diagram, the auto-calibration bar
};
extern Page_Builders_Class Page_Builders;

// The page object a builder made on `panel` (its direct child of that class); nullptr without a
// panel or before the page is built.
template <class Page> Page *Page_Object(QWidget *panel)
{
    return panel ? panel->findChild<Page *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
