#include "link_ui/port_window.h"

#include "link/port_search.h"
#include "link_ui/form_port.h"

#include <QTimer>
#include <QWidget>

namespace {

class Port_Window_Implementation_Class final : public Port_Window_Interface, public Port_Window_Frame_Interface
{
public:
    // Timer_Show exists once the link has started the port search.
    void Port_Search_Timer_Start() override
    {
        if (Timer_Show)
            Timer_Show->start();
    }
    // The window's frame once its controls are built into it.
    QRect Port_Window_Geometry() override
    {
        const TForm_Port_Controls *controls = Port_Form_Controls();
        return controls && controls->parentWidget() ? controls->parentWidget()->frameGeometry() : QRect();
    }
};

} // namespace

namespace {

Port_Window_Implementation_Class &Implementation()
{
    static Port_Window_Implementation_Class implementation;
    return implementation;
}

} // namespace

Port_Window_Interface &Port_Window_Implementation() { return Implementation(); }
Port_Window_Frame_Interface &Port_Window_Frame_Implementation() { return Implementation(); }
