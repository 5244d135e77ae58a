#include "app/link_wiring.h"

#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "link_ui/link_window.h"
#include "link_ui/live_refresh.h"

void Link_Wiring()
{
    Link_Window.Register(&Link_Window_Implementation());
    Live_Subscribers = Live_Subscriber_List{};
    for (Live_Subscriber display : Live_Refresh_Order)
        Live_Subscribers.Add(display);
}
