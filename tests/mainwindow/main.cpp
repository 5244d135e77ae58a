/*
 * Registers a menu shell, then runs the widget tests.
 */
#include "quiet_menu_shell.h"
#include "support/fake_link_window.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // Outlives the run, since only its address is passed on.
    Quiet_Menu_Shell shell;
    Menu_Shell_Set(&shell);
    return Test_Main(argc, argv, Test_Application::Widgets, Fake_Link_Forms_Register);
}
