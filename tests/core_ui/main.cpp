#include "core/message_window_interface.h"
#include "core_ui/form_msg.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The message window's tests show the real window.
    return Test_Main(argc, argv, Test_Application::Widgets, [] { Message_Window.Register(&Message_Window_Implementation()); });
}
