#include "link_ui/link_window.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The link reaches the windows of this library, as in the program.
    return Test_Main(argc, argv, Test_Application::Widgets, [] { Link_Window.Register(&Link_Window_Implementation()); });
}
