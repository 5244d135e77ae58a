#include "support/fake_windows.h"

Fake_Windows &Window_Fakes()
{
    static Fake_Windows fakes;
    return fakes;
}

void Window_Fakes_Register()
{
    Fake_Windows &f = Window_Fakes();
    Main_Window.Register(&f.Main_Window);
    Message_Window.Register(&f.Message_Window);
    Port_Window.Register(&f.Port_Window);
}

void Window_Fakes_Reset()
{
    Fake_Windows &f = Window_Fakes();
    f.Main_Window = Fake_Main_Window();
    f.Message_Window = Fake_Message_Window();
    f.Port_Window = Fake_Port_Window();
}
