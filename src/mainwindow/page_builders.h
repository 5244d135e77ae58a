#pragma once

// The main window holds the pages and their panels; the controls on a page belong to the subsystem
// that owns the page. Each owner registers a builder at start-up, and the window calls it while it
// creates its pages, at the place its controls take among the panel's children. A window made with
// no builder registered has the panels without those controls.

#include <QString>
#include <QWidget>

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

// The builders, by the page they fill; nullptr: none registered.
struct Page_Builders_Class
{
    Page_Builder *CFG_Pages = nullptr;   // page 1: the frame and pages 1..8 on Panel_CFG and its sub-page panels
    Page_Builder *FAC_Numeric = nullptr; // page 9: the numeric view of the correction factors, on Panel_CFG_Fac
    Page_Builder *CFG_Car = nullptr;     // page 10: car and owner, on Panel_CFG_Car
    Page_Builder *OBD = nullptr;         // page 5: the OBD switches, link lines and rows, on Panel_OBD
};
extern Page_Builders_Class Page_Builders;

// The page object a builder made on `panel` (its direct child of that class); nullptr without a
// panel or before the page is built.
template <class Page> Page *Page_Object(QWidget *panel)
{
    return panel ? panel->findChild<Page *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
