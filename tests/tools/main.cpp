/*
 * Runs these tests without widgets, with just the doubles registered.
 */
#include "support/test_main.h"

int main(int argc, char **argv)
{
    return Test_Main(argc, argv, Test_Application::Core);
}
