#include "support/fake_windows.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<Fake_Windows> &Current()
{
    static std::unique_ptr<Fake_Windows> fakes = std::make_unique<Fake_Windows>();
    return fakes;
}

} // namespace

Fake_Windows &Window_Fakes()
{
    return *Current();
}

void Window_Fakes_Register()
{
    Fake_Windows &f = Window_Fakes();
    Window_Settings.Register(&f.Window_Settings);
    Window_Settings_Apply.Register(&f.Window_Settings_Apply);
    UI_Action_Window.Register(&f.UI_Action_Window);
    Window_Texts.Register(&f.Window_Texts);
    Window_Fonts.Register(&f.Window_Fonts);
    Message_Spinner.Register(&f.Message_Spinner);
    Message_Window.Register(&f.Message_Window);
    Port_Window.Register(&f.Port_Window);
    Port_Window_Frame.Register(&f.Port_Window_Frame);
}

namespace {

// The slot goes to the fresh fake where it held the old one; a binary that put its own
// implementation there keeps it.
template <class Interface>
void Follow(Interface_Slot<Interface> &slot, Interface &old_fake, Interface &new_fake)
{
    Interface *const registered = slot.Register(nullptr);
    slot.Register(registered == &old_fake ? &new_fake : registered);
}

} // namespace

void Window_Fakes_Reset()
{
    std::unique_ptr<Fake_Windows> old = std::exchange(Current(), std::make_unique<Fake_Windows>());
    Fake_Windows &f = Window_Fakes();
    // The main window's interfaces always go back to the fakes (a test may have put the real
    // window behind them).
    Window_Settings.Register(&f.Window_Settings);
    Window_Settings_Apply.Register(&f.Window_Settings_Apply);
    UI_Action_Window.Register(&f.UI_Action_Window);
    Window_Texts.Register(&f.Window_Texts);
    Window_Fonts.Register(&f.Window_Fonts);
    Message_Spinner.Register(&f.Message_Spinner);
    Follow<Message_Window_Interface>(Message_Window, old->Message_Window, f.Message_Window);
    Follow<Port_Window_Interface>(Port_Window, old->Port_Window, f.Port_Window);
    Follow<Port_Window_Frame_Interface>(Port_Window_Frame, old->Port_Window_Frame, f.Port_Window_Frame);
}
