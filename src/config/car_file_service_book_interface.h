#pragma once

// What the car file's writer and reader ask of the service report: the service-book cells of the
// print layout (PRN_ST_ keys) into and out of the car file held by the parameter-file store.
// The service functions register their implementation in `Car_File_Service_Book` at start-up.

#include "core/interface_slot.h"

class Car_File_Service_Book_Interface
{
public:
    virtual ~Car_File_Service_Book_Interface() = default;

    virtual void PRN_Cells_Car_File_Write() = 0;
    virtual void PRN_Cells_Car_File_Read() = 0;
};

extern Interface_Slot<Car_File_Service_Book_Interface> Car_File_Service_Book;
