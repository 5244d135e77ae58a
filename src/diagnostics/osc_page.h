#pragma once
// The oscilloscope page of the main window: live traces while a recording runs, one or two
// recordings played back, the view check boxes, the scales, the pointer read-out and the measure
// cursor, the slot pick lists and the recording and playback files.

#include "core/variant_slot.h"
#include "diagnostics/osc_files.h"
#include "diagnostics/osc_traces.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class OSC_Page_Controls;
class TForm_Orvix;

// The page's state.
struct OSC_Page_Class
{
    QPointer<OSC_Page_Controls> Controls;   // the page the controls below live on; null once gone
    OSC_Geometry Geometry = OSC_Geometry::From_Design(557, 121);
    OSC_Trace_Sets Traces;
    OSC_View_Flags View;
    int Screen = 0;                         // 0 none, 1 or 2: the selected screen
    std::array<bool, 3> Open{};             // [screen]: a recording is open
    std::array<QString, 3> Folder, Name;    // [screen]: its folder (with "/") and file name
    int Measure_X = 0;                      // design pixels; 0 = none
    bool Boxes_Setting = false;             // the view check boxes are being set by program
    bool Recording = false;
    bool Record_Failed_Told = false;        // the failure of this recording was told
    QImage Axes;                            // the design-size bitmap with axes and ticks
    QImage Picture;                         // what Image_OSC shows, in design pixels
    std::array<QLabel *, 9> View_Labels{};  // [slot]
    std::array<QCheckBox *, 9> View_Boxes{};
    QLabel *Label_Current = nullptr;        // the pointer read-out (Label_OSC_Current)
    std::array<QLabel *, 5> Scale_Headers{};
    std::array<std::array<QLabel *, 11>, 5> Scale_Labels{};
    QComboBox *Pick = nullptr;              // the open pick list
    QPushButton *Pick_Close = nullptr;
    int Pick_Slot = 0;
};
extern OSC_Page_Class OSC_Page;

// The indicator column's value label of each quantity, by its code (OSC_Quantity_Of; [0] none): the
// legend takes its colour and font from it.
extern const std::array<QLabel *TForm_Orvix::*, OSC_Quantity_Count + 1> OSC_Indicators;

// What the page asks of the desktop; tests replace them.
struct OSC_Page_Hooks_Class
{
    std::function<QDateTime()> Clock;                  // the recording names' time
    std::function<QString(const QString &folder)> Open_File; // the chosen recording, empty when none
    qint64 File_Max_Words = OSC_File_Max_Words;        // the size a recording stops at
};
extern OSC_Page_Hooks_Class OSC_Page_Hooks;

// What builds 5.12 to 5.14 do differently on this page: one fixed quantity per slot, switched by
// a handler of each view box, with no pick list and no companion file; lambda axis labels of
// their own; the recordings' folder taken from the settings.
class OSC_Page_Forms
{
public:
    virtual ~OSC_Page_Forms() = default;
    // The quantity code a slot is drawn and labelled with.
    virtual int Slot_Code(int slot) = 0;
    // A view check box (slot 1..8) was clicked / its label was clicked.
    virtual void View_Box_Click(int slot) = 0;
    virtual void View_Label_Click(int slot) = 0;
    // The companion file of a recording: read into the slots / written for the running one.
    virtual void Channel_Map_Load(const QString &base) = 0;
    virtual void Channel_Map_Save() = 0;
    // After the scale labels took their texts and the traces their scales.
    virtual void Scale_Labels_Done() = 0;
    // The configuration was filled in or its lambda type changed (OSC_Lambda_Type_Follow).
    virtual void Lambda_Type_Follow() = 0;
    // The folder (with "/") new recordings go into and the open dialog starts in.
    virtual QString Record_Folder() = 0;
};
extern Variant_Slot<OSC_Page_Forms> OSC_Page_Former;

// The stock handlers of the view boxes and their labels.
void OSC_View_Box_Click(int slot);
void OSC_View_Label_Click(int slot);
// Stores the boxes into the selected screen's flags and redraws grid and traces.
void OSC_View_Store_Redraw();

// Once per page: makes the view boxes, the scale labels and the read-out on it, connects its
// controls and shows the settings; the routines below work on it from then on. Without an
// argument: the page of the main window that is open.
void OSC_Page_Init(OSC_Page_Controls &page);
void OSC_Page_Init();
// The routines have a page to work on (OSC_Page_Init ran on a page that still exists).
bool OSC_Page_Built();
// The legend's captions in the colour-mode colours of their quantities, whatever the switches say.
void OSC_Legend_Colors_Apply(OSC_Page_Controls &page);
// The font a view label draws its caption in: its own, or the largest smaller one in which the
// caption fits the label whole.
QFont OSC_View_Label_Font(const QLabel *label);
void OSC_View_Init();
void OSC_Scan_Step_Apply();
void OSC_Rescale();
// The configuration was filled in or its lambda type changed: the page's form follows the type.
void OSC_Lambda_Type_Follow();
void OSC_Image_Redraw();
// How often the picture's axes have been scaled to Image_OSC's size: once for each size of the image
// and each new drawing of the axes, not once for each redraw.
int OSC_Axes_Scalings();
// How many trace points have been handed to the painter, for all pictures together: a reply while
// recording draws only its sample's strip, not the whole traces again.
std::int64_t OSC_Trace_Points_Drawn();
// The picture in design pixels (false) or as Image_OSC shows it (true), drawn whole from the traces
// as they are now and at the shown picture's present scroll: what following the replies by strips
// must have come to. Null before the first drawing.
QImage OSC_Picture_Drawn_Whole(bool shown);
void OSC_Play_Files();
void OSC_Cursor_Move(int x, int y);
void OSC_Measure_Enable(bool on);
void OSC_Measure_Line(bool show);
void OSC_View_Store();
void OSC_View_Load(int screen);
void OSC_Rewind_Changed(int screen);
void OSC_Scale_Labels_Text();
void OSC_Scale_Labels_Place(int row_height, int full_height);

// Channels.
bool OSC_Lambda_Available();
int OSC_Slot_Map_Code(int slot);                // the code the slot is drawn with
QString OSC_Slot_Caption(int slot);
std::int32_t OSC_Slot_Value(int slot);
QColor OSC_Slot_Colour(int slot);
void OSC_Slot_Indicator_Show(int slot, const QString &text);
void OSC_Channel_Pick_Show(int slot);
void OSC_Channel_Pick_Close();
void OSC_Channel_Map_Load(const QString &base);
void OSC_Channel_Map_Save();

// Recording and playback.
void OSC_Begin_Click(bool down);
bool OSC_Record_Start();
bool OSC_Record_New_File();
void OSC_Record_Append();
void OSC_Playback_Open(int screen);
void OSC_Playback_Load();
void OSC_Playback_Close(int screen);
