#include "quiet_menu_shell.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    Quiet_Menu_Shell shell;
    Menu_Shell_Set(&shell);
    return Test_Main(argc, argv, Test_Application::Widgets);
}
