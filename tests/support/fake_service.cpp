/*
 * Holds the shared service doubles, connects them to their slots and clears them in place.
 * Clearing does not undo registration, so a slot stays connected from one test to the next.
 */
#include "support/fake_service.h"

Fake_Service &Service_Fakes()
{
    // Slots keep pointers into this object, so it has to be a single static instance.
    static Fake_Service fakes;
    return fakes;
}

void Service_Fakes_Register()
{
    // Car_File_Service_Book is left out here, since its slot belongs to the configuration editor.
    Fake_Service &f = Service_Fakes();
    Service_Answers.Register(&f.Service_Answers);
    Loader_Captions.Register(&f.Loader_Captions);
    Loader_Link.Register(&f.Loader_Link);
    Viewer_Capture.Register(&f.Viewer_Capture);
    Connection_Services.Register(&f.Connection_Services);
    Report_Live_Values.Register(&f.Report_Live_Values);
    Service_Commands.Register(&f.Service_Commands);
    Service_Timers.Register(&f.Service_Timers);
    Service_Shutdown.Register(&f.Service_Shutdown);
    Messenger_Views.Register(&f.Messenger_Views);
    Viewer_Window_Capture.Register(&f.Viewer_Window_Capture);
}

void Service_Fakes_Reset()
{
    Fake_Service &f = Service_Fakes();
    testing::Mock::VerifyAndClear(&f.Service_Answers);
    testing::Mock::VerifyAndClear(&f.Loader_Captions);
    testing::Mock::VerifyAndClear(&f.Loader_Link);
    testing::Mock::VerifyAndClear(&f.Viewer_Capture);
    testing::Mock::VerifyAndClear(&f.Connection_Services);
    testing::Mock::VerifyAndClear(&f.Report_Live_Values);
    testing::Mock::VerifyAndClear(&f.Service_Commands);
    testing::Mock::VerifyAndClear(&f.Service_Timers);
    testing::Mock::VerifyAndClear(&f.Service_Shutdown);
    testing::Mock::VerifyAndClear(&f.Messenger_Views);
    testing::Mock::VerifyAndClear(&f.Viewer_Window_Capture);
    // Cleared even in binaries that never register it; with nothing set on it, this passes.
    testing::Mock::VerifyAndClear(&f.Car_File_Service_Book);
}
