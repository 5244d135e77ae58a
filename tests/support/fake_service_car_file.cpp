// Apart from fake_service.cpp: the slot it fills is the configuration editor's, which only the test
// binaries that have the editor link.

#include "support/fake_service.h"

void Service_Fakes_Car_File_Register()
{
    Car_File_Service_Book.Register(&Service_Fakes().Car_File_Service_Book);
}
