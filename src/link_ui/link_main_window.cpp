/*
 * Holds the main window in one QPointer, which turns null by itself when the window is destroyed.
 */
#include "link_ui/link_main_window.h"

#include "mainwindow/form_orvix.h"

#include <QPointer>

namespace {

QPointer<TForm_Orvix> &main_window()
{
    static QPointer<TForm_Orvix> window;
    return window;
}

} // namespace

TForm_Orvix *Link_Main_Window() { return main_window().data(); }

void Link_Main_Window_Set(TForm_Orvix *form) { main_window() = form; }
