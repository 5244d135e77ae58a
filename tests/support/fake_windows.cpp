#include "support/fake_windows.h"

#include <memory>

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
}

void Window_Fakes_Reset()
{
    Current() = std::make_unique<Fake_Windows>();
    Window_Fakes_Register();
}
