#pragma once
// Page 10's builder (car and owner): it makes the page's controls (config/cfg_car_page_controls.h),
// hands their events to the page's routines (config/car_page.h), lets View open the clients
// database window and places them.

// Registers the builder of page 10 with the main window, which calls it while it creates its
// pages and again when it lays them out. Done at start-up, before the window is made.
void CFG_Car_Page_Register();
