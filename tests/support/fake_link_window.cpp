#include "support/fake_link_window.h"

Fake_Link_Window_Class &Fake_Link_Window()
{
    static Fake_Link_Window_Class fake;
    return fake;
}

void Fake_Link_Window_Register()
{
    Link_Window.Register(&Fake_Link_Window());
}

void Fake_Link_Window_Reset()
{
    Fake_Link_Window() = Fake_Link_Window_Class();
}
