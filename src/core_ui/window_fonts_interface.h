#pragma once

// What the user-font pass (core_ui/user_font.h) asks of the main window: the window whose controls
// it finds by name, and the injector gauges with their colours. The main window registers its
// implementation in `Window_Fonts` at start-up.

#include "core/color_items.h"
#include "core/interface_slot.h"
#include "core/settings.h" // TColor

#include <QList>

class QLabel;
class QWidget;

// One set of per-cylinder injector gauges of the main window with their two labels each.
struct Injector_Gauge_Set
{
    QList<QWidget *> Gauges;
    QList<QLabel *> First_Labels;
    QList<QLabel *> Second_Labels;
};

class Window_Fonts_Interface
{
public:
    virtual ~Window_Fonts_Interface() = default;

    // The main window itself (nullptr before it exists).
    virtual QWidget *Main_Window_Widget() = 0;
    // Injector gauges (sets 1 and 2), their colours, and a colour-scheme item.
    virtual Injector_Gauge_Set Injector_Gauges(int set) = 0;
    virtual void Gauge_Colours(QWidget *gauge, TColor fore, TColor back) = 0;
    virtual TColor Color_Get(Color_Item_Id item) = 0;
};

extern Interface_Slot<Window_Fonts_Interface> Window_Fonts;
