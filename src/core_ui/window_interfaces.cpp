/*
 * Defines the one instance of each slot through which the user-interface passes reach the windows;
 * the string given to a slot names it together with the window that stands behind it.
 */
#include "core_ui/message_spinner_interface.h"
#include "core_ui/port_window_frame_interface.h"
#include "core_ui/window_fonts_interface.h"
#include "core_ui/window_texts_interface.h"

Interface_Slot<Window_Texts_Interface> Window_Texts("Window_Texts (the main window as the language pass sees it)");
Interface_Slot<Window_Fonts_Interface> Window_Fonts("Window_Fonts (the main window as the user-font pass sees it)");
Interface_Slot<Message_Spinner_Interface> Message_Spinner("Message_Spinner (the message window's spinner frames)");
Interface_Slot<Port_Window_Frame_Interface> Port_Window_Frame("Port_Window_Frame (port search window)");
