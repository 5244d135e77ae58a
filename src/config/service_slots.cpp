/*
 * Defines the single slot object through which callers reach the registered service book.
 */
#include "config/car_file_service_book_interface.h"

Interface_Slot<Car_File_Service_Book_Interface> Car_File_Service_Book("Car_File_Service_Book (service functions)");
