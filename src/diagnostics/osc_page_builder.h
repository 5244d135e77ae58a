#pragma once
// The oscilloscope page's builder: the main window calls it while it creates its pages, when it
// lays them out and when it recolours them; the libraries below the diagnostics ask it about the
// page's buttons (mainwindow/page_builders.h).

// Registers the builder with the main window. Done at start-up, before the window is made.
void OSC_Page_Register();
