#pragma once

#include <functional>
#include <initializer_list>
// The change handlers of the configuration pages 1..8 and of the page frame's transmit and
// receive buttons, the caption-label clicks and the mouse-over hints. Each handler runs on the
// user-interface thread in its control's change or click event: it keeps related controls
// consistent (setting another control runs that control's own handler), stores the control into
// Config_Object, runs the dependent enabling, hands the parameter ID to the link, recolours the
// controls that differ from their factory defaults and shows the control's hint.
//
// While the controls are being filled (CFG_Transfer.CFG_Controls_Ready false) a check box or radio
// button handler stores only its own flag and runs its enabling: filling changes no other field
// and sends nothing.

#include <QString>

class CFG_Page_Controls;
class QLabel;
class QObject;
struct Config_Class;
class QWidget;

// The pointer hints of the window's controls start (the connection of the handlers,
// config/cfg_handlers_connect.h, does it first); the routines below do nothing before.
void CFG_Pointer_Hints_Begin(QWidget *window);
// The pointer over w runs f.
void CFG_On_Over(QWidget *w, std::function<void()> f);

// The full-cylinder time (hundredths of an hour) as the level sensor's full-cylinder count.
int GLS_Full_Cylinder_Etalon(int hundredths);
// A typed cylinder count: 7 is never kept (8 after 6, else 6); a count the connected family cannot
// take as the nearest it can; the count held (`previous`, a controller's or a car file's) and the
// count the controller gave (CFG_Cylinders_Read) are kept as they are.
int CFG_Cylinders_Typed(int typed, int previous);
// The cylinder count of the controller's last block (the count byte of 70 as read), -1 when none was read.
int CFG_Cylinders_Read();
// The cylinder edit's range: the connected family's, reaching the count held where it lies beyond.
class TSpinEditFloat;
void CFG_Cylinder_Range_Reaching(TSpinEditFloat *edit, int held);

// The composed hints.
QString CFG_GPG_Hint_Long(int k);   // RPM-1 hint, RPM(k), PI hint, PI(k), GI hint, RPM(k)
QString CFG_GPG_Hint_Short(int k);  // PI hint, PI(k), GI hint, RPM(k)
QString CFG_GPG_Hint_RPM_8();       // RPM-8 hint and RPM(7)
QString CFG_GPG_Hint_RPM_1();       // RPM-1 hint and RPM(1)
QString CFG_LS_Connect_Hint();      // the lambda connection's hint and the current type's
QString CFG_Lambda_Type_Hint();     // "CFG_Lambda_Type_Hint_<i>" of the current lambda type

// Mouse-over and click behaviour, for the controls of other groups that share it.
// The pointer over the label or one of its controls shows the label's hint (while the handlers are
// connected: for the rows that connect their own).
void CFG_Over_Label(QLabel *label, std::initializer_list<QWidget *> controls);
// A click on the widget (while it is enabled) runs f (while the handlers are connected).
void CFG_On_Click(QWidget *w, std::function<void()> f);
// The pointer over the control shows its own tooltip.
void CFG_Over_Own_Hint(QWidget *w);
void CFG_Hint_Mark(QLabel *label);                     // step 7 alone: the label's hint
void CFG_Hint_Mark_Text(const QString &text, QLabel *a = nullptr, QLabel *b = nullptr);

// The sticky detection button of page 4 goes up without running its handler (the detection window
// closed).
void CFG_PI_Detected_Release();
// Connects the injection-type detection button and its hint (while the handlers are connected).
void CFG_PI_Detected_Connect(CFG_Page_Controls &f, QObject *context);
