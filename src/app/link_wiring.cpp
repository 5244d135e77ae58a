#include "app/link_wiring.h"

#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "link_ui/link_window.h"
#include "mainwindow/link_forms_interface.h"
#include "link_ui/live_actions.h"
#include "link_ui/live_refresh.h"

void Link_Wiring()
{
    Link_Window_Register_All();
    // The status decoding reads the window's states; what it found is acted on first, in the
    // order it was found, then the displays refresh.
    Live_Input_Fill = Live_Input_From_Window;
    Live_Subscribers = Live_Subscriber_List{};
    for (Live_Subscriber action : Live_Action_Order)
        Live_Subscribers.Add(action);
    for (Live_Subscriber display : Live_Refresh_Order)
        Live_Subscribers.Add(display);
}
