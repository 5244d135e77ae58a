/*
 * Connects the OBD page's widgets to the page model, the scan rows and the command queue. Control
 * runs both ways: clicks change settings, OBD_Scan_Rows and the exchange state or queue commands,
 * while the model's Changed signal, connected in OBD_Page_Make, leads through OBD_Page_Paint to
 * the painter of one part. The value rows are made and deleted at run time, so code that touches
 * them runs Rows_Check first or tests the row pointer. OBD_Types_Build makes the rows,
 * OBD_Captions_Write then names them and OBD_Command_Mask_Update turns their ticks into the scan
 * mask. While a recording is played back, many of these routines leave settings, captions or
 * switches as they are.
 */
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "diagnostics/diagnostics_implementation_class.h"

#include "calibration/clb_page.h"
#include "config/cfg_page_controls.h"
#include "core/diagnostics_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "diagnostics/obd_scan_rows.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_window_controls.h"
#include "diagnostics/obd_windows.h"
#include "diagnostics/obd_recording.h"
#include "diagnostics/obd_trim_source.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "config/cfg_handlers_rows.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/control_make.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/modal_box.h"
#include "mainwindow/small_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

// Rows are counted from 1. Row_Count is 0 while no row widgets exist, and Rows_Held tells that a
// build was put off until the main window is laid out.
OBD_Page_State_Class OBD_Page;

namespace {

void Read_Int(const char *key, std::int32_t &field) { Settings_Key_Read(QLatin1String(key), field); }
void Read_Bool(const QString &key, bool &field) { Settings_Key_Read(key, field); }
void Write(const QString &key, bool value) { Settings_Key_Write(key, value); }
void Write(const QString &key, std::int32_t value) { Settings_Key_Write(key, value); }

} // namespace

// Grey leaves the switch by its break, so a number outside the enum ends in the same light grey as
// a row without a state.
QColor OBD_Value_Colour_Of(OBD_Value_State state)
{
    switch (state) {
    case OBD_Value_State::Lime: return QColor(0, 255, 0);
    case OBD_Value_State::Red: return QColor(255, 0, 0);
    case OBD_Value_State::Blue: return QColor(0, 0, 255);
    case OBD_Value_State::Aqua: return QColor(0, 255, 255);
    case OBD_Value_State::Grey: break;
    }
    return QColor(192, 192, 192);
}

namespace {

void Label_Colour(QLabel *label, OBD_Value_State state) { OBD_Value_Colour(label, state); }

// A value label passes its presses to the page.
class Value_Label_Press : public QObject
{
public:
    // The filter is a child of its label and goes with it, so nobody has to keep or delete the
    // object. The row number is fixed here, because a rebuild makes new labels with new filters.
    Value_Label_Press(QLabel *label, int row) : QObject(label), Row(row) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Other events pass on, so the label still paints and shows its cursor. A press is taken
        // with true: the label lies on the checkable selector button, and a press that went on to
        // the button could toggle it a second time beside OBD_Type_Select.
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        // During playback a press is swallowed too, so neither an indicator nor the command choice
        // opens over the recording.
        if (Diagnostics_Data.OBD_Playback)
            return true;
        // The module's row and rows 1 and 2 open their floating indicators; rows 3 and later
        // choose their command.
        if (FW_Ident.FW_OBD_Module_Flag)
            ICO_Show(15);
        else if (Row == 1)
            ICO_Show(12);
        else if (Row == 2)
            ICO_Show(13);
        else
            OBD_Type_Select(Row);
        return true;
    }

private:
    int Row;
};

// Null while the page has not been made; OBD_Types_Build and Rows_Place test for it.
QWidget *Types_Panel()
{
    const OBD_Page_Controls *page = OBD_Page_Controls_Get();
    return page ? page->Panel_OBD_Types : nullptr;
}

// Rows whose window is gone count as none.
void Rows_Check()
{
    // Row 1's box stands for all rows: they share one parent panel and are destroyed together,
    // which clears the guarded pointer. The model is reset along with the count, so that the two
    // agree on how many rows there are.
    if (OBD_Page.Row_Count > 0 && !OBD_Page.Rows[1].Box) {
        OBD_Page.Row_Count = 0;
        OBD_Model().Rows_Reset(0);
    }
}

// Row geometry inside the types panel.
void Rows_Place()
{
    Rows_Check();
    QWidget *panel = Types_Panel();
    const int n = OBD_Page.Row_Count;
    if (!panel || n <= 0)
        return;
    // In design pixels of the panel, as the rest of the page: the window's scale shows them with
    // their captions' and values' fonts, whenever the rows are made.
    const QRect design = GEN_Design_Rect(panel);
    const int H = design.height(), W = design.width();
    // Each row takes its height plus a gap of 2. With H = 400 and 8 rows, h = (400 - 16 - 4) / 8 =
    // 47, and below top = 400 - 8 * 49 - 2 = 6, so the last row ends at 396. In a very low panel h
    // stays at 20, top becomes 0 and the rows run past the lower edge.
    const int h = std::max(20, (H - 2 * n - 4) / n);
    // A percent of 0 means not set and counts as 20. The limits 5 and 80 leave some width for both
    // the value button and the trace.
    const int percent = std::clamp<int>(Settings.OBD_Data_Percent ? Settings.OBD_Data_Percent : 20, 5, 80);
    int top = std::max(0, H - n * (h + 2) - 2);
    for (int i = 1; i <= n; ++i) {
        OBD_Row_Widgets &r = OBD_Page.Rows[size_t(i)];
        const int width = std::max(40, W - 14);
        GEN_Set_Design_Rect(r.Box, 8, top, width, h);
        // The room for the group box title is 16, or a third of a low row. With h = 47 that gives
        // 15, and the controls below it get 47 - 15 - 4 = 28.
        const int inner_top = std::min(16, h / 3);
        const int inner_h = std::max(10, h - inner_top - 4);
        const int button_w = std::max(20, width * percent / 100);
        GEN_Set_Design_Rect(r.Selector, 4, inner_top, button_w, inner_h);
        // The value label is a child of the selector, so its position counts from the button's
        // corner and not from the box.
        GEN_Set_Design_Rect(r.Value, 2, 2, std::max(1, button_w - 4), std::max(1, inner_h - 4));
        GEN_Set_Design_Rect(r.Enable, 4 + button_w + 5, inner_top + (inner_h - 15) / 2, 15, 15);
        // Rows from 3 on show a check box between button and trace, and the trace starts 22
        // further right to clear it. With a button 57 wide the check box covers 66 to 80, and the
        // trace starts at 87 instead of 65.
        const int image_left = 4 + button_w + 4 + (i >= 3 ? 22 : 0);
        GEN_Set_Design_Rect(r.Trace, image_left, inner_top, std::max(1, width - image_left - 6), inner_h);
        top += h + 2;
    }
}

} // namespace

// ---- Value colours ------------------------------------------------------------------------------

void OBD_Value_Colour(QLabel *label, OBD_Value_State state)
{
    // A null label is accepted, so a caller need not test a row that has lost its widgets.
    if (!label)
        return;
    // The label's own sheet: it outranks a skin's rules and any sheet set before, so the state
    // colour is what shows. The text stays readable on each colour.
    const QColor back = OBD_Value_Colour_Of(state);
    // Blue marks the chosen row and is the one back colour dark enough to need white text.
    const QColor text = state == OBD_Value_State::Blue ? QColor(Qt::white) : QColor(Qt::black);
    const QString sheet = QStringLiteral("QLabel { background-color: %1; color: %2; }").arg(back.name(), text.name());
    // The state is kept on the label itself, where OBD_Value_State_Of reads it back; the colour
    // alone would have to be parsed out of the sheet.
    label->setProperty("OBD_Value_State", int(state));
    if (label->styleSheet() != sheet) // a new sheet polishes the label again: only on a change
        label->setStyleSheet(sheet);
}

// A label that was never coloured has no such property, and the empty variant gives 0, so the
// answer is then the state numbered 0.
OBD_Value_State OBD_Value_State_Of(const QLabel *label)
{
    return label ? OBD_Value_State(label->property("OBD_Value_State").toInt()) : OBD_Value_State::Grey;
}

// The colours are set in the model alone; Rows_Changed then brings them to the labels through the
// page's painters.
void OBD_Value_Labels_Red()
{
    OBD_Model().Rows_Red();
    OBD_Model().Rows_Changed();
}

// ---- Painting from the model ---------------------------------------------------------------------

namespace {

void Row_Paint(int row)
{
    // The model may announce a row that has no widgets at the moment, for example while the rows
    // are held back. Such a row is passed over here, and its values stay in the model.
    Rows_Check();
    if (row < 1 || row > OBD_Page.Row_Count)
        return;
    const OBD_Row_Model &m = OBD_Model().Rows[size_t(row)];
    OBD_Row_Widgets &r = OBD_Page.Rows[size_t(row)];
    if (!r.Value)
        return;
    Label_Colour(r.Value, m.State);
    r.Value->setText(m.Text);
    // Lime and Aqua redraw the trace from its samples. In the other states the picture last drawn
    // stays on the row.
    if (m.State == OBD_Value_State::Lime || m.State == OBD_Value_State::Aqua)
        OBD_Trace_Paint(row);
    // The disk is asked for the scan file just for a lime row, and the save button follows whether
    // that file exists.
    if (m.State == OBD_Value_State::Lime)
        if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
            page->Button_OBD_File_Save->setEnabled(QFile::exists(OBD_Scan_File()));
}

// A row of 0 or less stands for all rows.
void Rows_Paint(int row)
{
    if (row > 0) {
        Row_Paint(row);
        return;
    }
    for (int i = 1; i <= OBD_Page.Row_Count; ++i)
        Row_Paint(i);
}

void Link_Paint()
{
    const OBD_Page_Model &m = OBD_Model();
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p)
        return;
    p->Label_OBD_Connect_Driver->setText(m.Driver_Text);
    p->Label_OBD_Connect_Bus->setText(m.Bus_Text);
    p->Label_OBD_Connect_Bus->setToolTip(m.Bus_Text); // a long protocol name may not fit the line
    QProgressBar *bar = p->ProgressBar_OBD_Search;
    // The bar's value is written while the search is shown; a hidden bar keeps its old one.
    if (m.Search_Shown) {
        bar->setMaximum(100);
        bar->setValue(m.Search_Value);
    }
    bar->setVisible(m.Search_Shown);
    p->Label_OBD_Info->setVisible(m.Info_Shown);
}

// This text comes from the exchange state and not from the model. The carriage returns are removed
// from a copy, so the state keeps its text unchanged.
void Info_Paint()
{
    // Lines end in a line feed and a carriage return; the label breaks at the line feed alone.
    if (OBD_Page_Controls *p = OBD_Page_Controls_Get())
        p->Label_OBD_Info->setText(QString(OBD_Exchange.Info_Text).remove(QLatin1Char('\r')));
}

void Playback_Paint()
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p)
        return;
    const bool on = Diagnostics_Data.OBD_Playback;
    p->Panel_OBD_Commands->hide();
    // Set as the model says, without reading the file again: the recording shows its samples itself.
    QSlider *bar = p->TrackBar_OBD_OSC;
    // The slider's valueChanged is connected to TrackBar_OBD_OSCChange, so both the new maximum
    // and the jump to 0 are made with signals blocked. The former blocking state is put back
    // afterwards, in case a caller had already muted the slider.
    const bool bar_muted = bar->blockSignals(true);
    // Outside playback the maximum is left alone; the slider is then disabled at 0.
    if (on)
        bar->setMaximum(OBD_Model().Playback_Last);
    bar->setValue(0);
    bar->blockSignals(bar_muted);
    bar->setEnabled(on);
    QPushButton *button = p->Button_OBD_File_Open;
    const bool button_muted = button->blockSignals(true);
    button->setChecked(on);
    button->blockSignals(button_muted);
    button->setText(LNG_Text(on ? QStringLiteral("OBD_Close_File") : QStringLiteral("OBD_Open_File")));
}

void Factors_Paint()
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p)
        return;
    const OBD_Page_Model &m = OBD_Model();
    // An empty text in the model leaves the label's last text standing. The gauges are written in
    // either case, shown or hidden.
    if (!m.Factors_Text.isEmpty())
        p->Label_OBD_Factors->setText(m.Factors_Text);
    for (auto [gauge, value] : {std::pair{p->sGauge_OBD_Factors_AVR_PW, m.Gauge_PW}, std::pair{p->sGauge_OBD_Factors_AVR_IR, m.Gauge_IR}}) {
        gauge->setRange(0, 16);
        gauge->setValue(value);
        gauge->setVisible(m.Gauges_Shown);
    }
}

void Lists_Paint()
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p)
        return;
    // The items are added in the order of the list, and the click handlers turn a box index back
    // into a command by that order. An item skipped or sorted here would make them send another
    // command than the one shown.
    const auto fill = [](QComboBox *box, const QList<int> &list) {
        const QSignalBlocker quiet(box);
        box->clear();
        for (int n : list)
            box->addItem(LNG_Text_Or_Key(OBD_Command_Key(n)));
    };
    fill(p->ComboBox_OBD_Commands, OBD_Exchange.Command_List);
    fill(p->ComboBox_OBD_Composite, OBD_Exchange.Composite_List);
    QComboBox *box = p->ComboBox_OBD_Composite;
    const QSignalBlocker quiet(box);
    // The index is -1, no choice, both when the loop is switched off and when the saved command is
    // not in the list, since indexOf then gives -1.
    box->setCurrentIndex(Settings.OBD_Complex_Loop ? int(OBD_Exchange.Composite_List.indexOf(Settings.OBD_Complex_Data)) : -1);
}

void Legend_Paint()
{
    const OBD_Page_Model &m = OBD_Model();
    // The text only while the legend belongs to the living main window.
    if (Form_Orvix && CLB_Page.Legend_Form && CLB_Page.Legend_Form.data() == static_cast<QObject *>(Form_Orvix))
        for (int item : {5, 6})
            if (m.Legend[size_t(item)].Has_Text && CLB_Page.Legend.Text[size_t(item)])
                CLB_Page.Legend.Text[size_t(item)]->setText(m.Legend[size_t(item)].Text);
    // Both labels wait for the power text: while it is empty the idle text is not written either.
    if (CFG_Page_Controls *pages = CFG_Pages(); pages && !m.DIC_Power_Text.isEmpty()) {
        if (pages->Label_DIC_Power_Mode_Data)
            pages->Label_DIC_Power_Mode_Data->setText(m.DIC_Power_Text);
        if (pages->Label_DIC_Idle_Run_Data)
            pages->Label_DIC_Idle_Run_Data->setText(m.DIC_Idle_Run_Text);
    }
}

} // namespace

// The row number matters for the Rows part alone; the other painters redraw their whole part.
void OBD_Page_Paint(OBD_Page_Model::Part part, int row)
{
    switch (part) {
    case OBD_Page_Model::Part::Rows: Rows_Paint(row); break;
    case OBD_Page_Model::Part::Link: Link_Paint(); break;
    case OBD_Page_Model::Part::Info: Info_Paint(); break;
    case OBD_Page_Model::Part::Factors: Factors_Paint(); break;
    case OBD_Page_Model::Part::Lists: Lists_Paint(); break;
    case OBD_Page_Model::Part::Legend: Legend_Paint(); break;
    case OBD_Page_Model::Part::Playback: Playback_Paint(); break;
    }
}

// ---- Trouble codes and factors ------------------------------------------------------------------

void OBD_Errors_Read()
{
    OBD_Command_Queue_Push(97);
}

void OBD_Errors_Clear_Confirmed()
{
    // The order matters: the codes are read again behind the clear, so the answer shows what is
    // left after it. Reading first would show the old codes.
    OBD_Command_Queue_Push(98);
    OBD_Command_Queue_Push(97);
}

void OBD_Errors_Clear_Ask()
{
    // A translation may or may not end in a question mark, so one is added just where it is
    // missing.
    QString text = LNG_Text("Error_Sure");
    if (!text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('?');
    if (Modal_Ask(QString(), text, QStringLiteral("OBD_Errors_Clear_Confirm")))
        OBD_Errors_Clear_Confirmed();
}

void OBD_Factors_Clear()
{
    if (!Link_Connected)
        return;
    // The control word is written before action 33 is queued, so it is in place when the queue
    // reaches that action.
    Link_Frames.Link_Control_Word = 4;
    Action_Queue_Add(33);
}

void OBD_Err_Set_Show()
{
    // The window pointer may be null, and then nothing is shown.
    if (QWidget *window = OBD_Err_Set_Window())
        Show_Centred(window);
}

// ---- Rows ---------------------------------------------------------------------------------------

QString OBD_Row_Caption(int row)
{
    // With the lambda module as the trim source row 1 shows its correction, outside a played-back file.
    if (row == 1 && OBD_Model().Trim_Module && !Diagnostics_Data.OBD_Playback)
        return OBD_Trim_Source_Captions(true, Config_Object.Liambda_Type, OBD_PID_Unit_Text(1)).Row_1_Group;
    // A row outside 1 to OBD_Rows_Max counts as command 0, so the array is not read beyond its
    // end.
    const int command = row >= 1 && row <= OBD_Rows_Max ? OBD_Scan_Rows[size_t(row)].Num : 0;
    // The caption's key ends in the command number as two hexadecimal digits in capitals: command
    // 12 gives OBD_Command_0C and command 97 gives OBD_Command_61. toUpper applies to the digits
    // alone, and the prefix keeps its case.
    const QString key = QStringLiteral("OBD_Command_") + QStringLiteral("%1").arg(command & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    const QString unit = OBD_PID_Unit_Text(row);
    return unit.isEmpty() ? LNG_Text(key) : LNG_Text(key) + QStringLiteral(", ") + unit;
}

void OBD_Types_Build(int count)
{
    QWidget *panel = Types_Panel();
    for (int i = 1; i <= OBD_Rows_Max; ++i) {
        // Deleting the box takes its selector, value, check box and trace with it, as they are its
        // children or grandchildren. All OBD_Rows_Max places are emptied, because the new count
        // may be smaller than the old one, and deleting a null box does nothing.
        delete OBD_Page.Rows[size_t(i)].Box.data();
        OBD_Page.Rows[size_t(i)] = OBD_Row_Widgets{};
    }
    // The count is 0 from here until the last row is complete, so a paint or an early return in
    // between finds no half-made row.
    OBD_Page.Row_Count = 0;
    OBD_Model().Rows_Reset(0);
    if (!panel)
        return;
    const int n = std::clamp(count, 2, OBD_Rows_Max);
    // The model gets its row count even when the widgets are held back below. With Rows_Held set
    // and Row_Count still 0, OBD_Rows_Layout calls this function again later.
    OBD_Model().Rows_Reset(n);
    // The page's layout waits for the main window's content: the rows are made with it.
    OBD_Page.Rows_Held = GEN_Layout_Page_Owed(OBD_Page_Number);
    if (OBD_Page.Rows_Held)
        return;
    for (int i = 1; i <= n; ++i) {
        OBD_Row_Widgets &r = OBD_Page.Rows[size_t(i)];
        r.Box = new QGroupBox(panel);
        r.Box->setObjectName(QStringLiteral("GroupBox_OBD_Type_%1").arg(i));
        // A placeholder that stands until OBD_Captions_Write sets the row's own caption, so
        // callers that want the right names call it after the build.
        r.Box->setTitle(QStringLiteral("Short Trim"));
        r.Selector = new QToolButton(r.Box);
        r.Selector->setObjectName(QStringLiteral("SpeedButton_OBD_Type_%1").arg(i));
        r.Selector->setCheckable(true);
        r.Selector->setProperty("Tag", i);
        // The label fills the button but for a narrow edge, so presses meant for the row arrive at
        // the label's filter.
        r.Value = new QLabel(r.Selector);
        r.Value->setObjectName(QStringLiteral("Label_OBD_Type_%1").arg(i));
        r.Value->setProperty("Tag", i);
        r.Value->setAlignment(Qt::AlignCenter);
        r.Value->setWordWrap(true);
        r.Value->setCursor(Qt::PointingHandCursor);
        Label_Colour(r.Value, OBD_Value_State::Grey);
        new Value_Label_Press(r.Value, i);
        r.Enable = new QCheckBox(r.Box);
        r.Enable->setObjectName(QStringLiteral("CheckBox_OBD_Type_%1").arg(i));
        r.Enable->setProperty("Tag", i);
        r.Enable->setChecked(OBD_Scan_Rows[size_t(i)].On);
        r.Enable->setCursor(Qt::PointingHandCursor);
        r.Enable->setStyleSheet(QStringLiteral("QCheckBox { background: white; }"));
        // Rows 1 and 2 cannot be switched off, so their check boxes exist but stay hidden. Loops
        // over the rows can then treat all rows alike.
        r.Enable->setVisible(i >= 3);
        // The clicked signal comes from the user and not from setChecked, so the ticks that
        // OBD_Command_Mask_Update sets during playback do not overwrite the On flags. The check
        // box is also the context object, which ends the connection when the row is deleted.
        QObject::connect(r.Enable, &QCheckBox::clicked, r.Enable, [i](bool ticked) {
            OBD_Scan_Rows[size_t(i)].On = ticked;
            OBD_Command_Mask_Update();
            // The scan file is started anew here, since the set of scanned rows has just changed.
            if (Settings.OBD_Write_File)
                OBD_Scan_File_Create();
        });
        r.Trace = new QLabel(r.Box);
        r.Trace->setObjectName(QStringLiteral("Image_OBD_Type_%1").arg(i));
        r.Trace->setScaledContents(true);
        r.Trace->setFrameShape(QFrame::Box);
        r.Trace->setStyleSheet(QStringLiteral("QLabel { background: black; border: 1px solid black; }"));
        r.Box->show();
    }
    // Set after the loop and before Rows_Place, which places as many rows as this count says.
    OBD_Page.Row_Count = n;
    Rows_Place();
    // The values' font as the settings give it, at the window's scale, also on rows made later.
    OBD_Labels_Design_Font(n);
}

void OBD_Rows_Resize()
{
    Rows_Check();
    Rows_Place();
}

void OBD_Captions_Write()
{
    Rows_Check();
    // The traces are reset together with the captions, so a call made just to rename the rows, for
    // instance after a change of language, empties them as well.
    OBD_Traces_Reset_All();
    for (int i = 1; i <= OBD_Page.Row_Count; ++i)
        if (QGroupBox *box = OBD_Page.Rows[size_t(i)].Box)
            box->setTitle(OBD_Row_Caption(i));
    // With the module, row 1 and the indicator column's lambda caption change together.
    if (OBD_Model().Trim_Module && !Diagnostics_Data.OBD_Playback)
        OBD_Trim_Captions_Show(true);
}

void OBD_Trim_Captions_Show(bool module)
{
    const OBD_Trim_Captions c = OBD_Trim_Source_Captions(module, Config_Object.Liambda_Type,
                                                         OBD_PID_Unit_Text(1));
    // The indicator column's lambda caption and row 1's caption name the same trim source.
    if (Form_Orvix && Form_Orvix->Label_GEN_LS)
        Form_Orvix->Label_GEN_LS->setText(c.Lambda_Label);
    // In playback row 1 keeps the caption of the recording; the column's label above is changed
    // all the same.
    if (!Diagnostics_Data.OBD_Playback)
        OBD_Row_Caption_Show(1, c.Row_1_Group);
    // An open floating lambda indicator shows the same name and unit as the column's label.
    const int comma = c.Lambda_Label.indexOf(QStringLiteral(", "));
    // The short name is what stands before the first comma and space: a label "Trim, %" has its
    // comma at 4 and gives "Trim". Without a comma, or with nothing before it, the whole label
    // serves as the name.
    ICO_Captions_Set(ICO_Lambda_Quantity, comma > 0 ? c.Lambda_Label.left(comma) : c.Lambda_Label, c.Lambda_Label);
}

void OBD_Max_Types_Set(int count)
{
    // The limited count is what gets stored, so the settings and the rows built from them agree: a
    // request for 1 is kept as 2.
    Settings.OBD_Max_Types = std::clamp(count, 2, OBD_Rows_Max);
    OBD_Types_Build(Settings.OBD_Max_Types);
    OBD_Captions_Write();
    UI_Action_Post(8, 300);
}

void OBD_Command_Mask_Update()
{
    Rows_Check();
    // The mask is built up from zero, bit i - 3 for row i. With rows 3 and 5 ticked it becomes 1 +
    // 4 = 0x05. Rows that the page does not have leave their bits at 0.
    OBD_Exchange.Scan_Mask = 0;
    Action_Queue_Add(40);
    // In playback the mask stays 0 and all boxes are ticked. The On flags are not touched, so the
    // user's own choice is still there afterwards.
    if (Diagnostics_Data.OBD_Playback) {
        for (int i = 1; i <= OBD_Page.Row_Count; ++i)
            if (QCheckBox *box = OBD_Page.Rows[size_t(i)].Enable)
                box->setChecked(true);
        return;
    }
    OBD_Page_Model &m = OBD_Model();
    for (int i = 3; i <= OBD_Page.Row_Count; ++i) {
        const bool ticked = OBD_Scan_Rows[size_t(i)].On;
        if (ticked)
            OBD_Exchange.Scan_Mask |= std::uint8_t(1u << (i - 3));
        // This overwrites the state of each row from 3 on, a blue one included. OBD_Type_Select
        // therefore marks its chosen row after calling this function.
        m.Row_State_Set(i, ticked ? OBD_Value_State::Red : OBD_Value_State::Grey);
        if (QLabel *value = OBD_Page.Rows[size_t(i)].Value)
            value->setCursor(ticked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // One signal after the loop repaints all rows at once, in place of one for each row.
    m.Rows_Changed();
}

void OBD_Row_Caption_Show(int row, const QString &caption)
{
    Rows_Check();
    if (row >= 1 && row <= OBD_Page.Row_Count)
        if (QGroupBox *box = OBD_Page.Rows[size_t(row)].Box)
            box->setTitle(caption);
}

void OBD_Trace_Paint(int row)
{
    Rows_Check();
    if (row < 1 || row > OBD_Page.Row_Count)
        return;
    if (QLabel *trace = OBD_Page.Rows[size_t(row)].Trace)
        trace->setPixmap(QPixmap::fromImage(OBD_Traces[size_t(row)].Draw()));
}

// Null for a row that does not exist, so the caller has to test the result.
QWidget *OBD_Row_Image(int row)
{
    Rows_Check();
    return row >= 1 && row <= OBD_Page.Row_Count ? OBD_Page.Rows[size_t(row)].Trace.data() : nullptr;
}

void OBD_Command_Supported_Mark(int command)
{
    // Supported has 99 places and uses 1 to 98. Command 0 and numbers above 98 are ignored.
    if (command >= 1 && command < int(OBD_Exchange.Supported.size()))
        OBD_Exchange.Supported[size_t(command)] = true;
}

void Button_ERR_Erase_Click()
{
    if (Link_Connected)
        Action_Queue_Add(15);
    // The refresh flag is set without a link too; just the queued action needs one.
    Live.Fault_List_Refresh = true;
}

void OBD_Composite_Read()
{
    const OBD_Page_Controls *p = OBD_Page_Controls_Get();
    const QComboBox *combo = p ? p->ComboBox_OBD_Composite : nullptr;
    // A box without a choice has index -1, and then nothing is sent.
    if (!combo || combo->currentIndex() < 0)
        return;
    // The index counts in the order in which Lists_Paint filled the box. An index beyond the list
    // gives -1 and is dropped.
    const int command = OBD_Exchange.Composite_List.value(combo->currentIndex(), -1);
    if (command >= 0)
        OBD_Command_Queue_Push(command);
}

// Works as a switch: the first call for a row opens the command choice, the second closes it
// again. OBD_Command_Choose relies on this to release the row.
void OBD_Type_Select(int row)
{
    Rows_Check();
    if (row < 3 || row > OBD_Page.Row_Count)
        return;
    OBD_Row_Widgets &clicked = OBD_Page.Rows[size_t(row)];
    // An unticked row is not scanned, so it cannot be chosen for another command.
    if (!OBD_Scan_Rows[size_t(row)].On)
        return;
    for (int i = 1; i <= OBD_Page.Row_Count; ++i)
        OBD_Page.Rows[size_t(i)].Selector->setEnabled(true);
    clicked.Selector->setChecked(!clicked.Selector->isChecked());
    for (int i = 1; i <= OBD_Page.Row_Count; ++i) {
        if (i == row)
            continue;
        OBD_Page.Rows[size_t(i)].Selector->setChecked(false);
        // The row chosen before had its check box disabled; this gives it back when the choice
        // moves on.
        OBD_Page.Rows[size_t(i)].Enable->setEnabled(true);
    }
    const bool down = clicked.Selector->isChecked();
    // While a row is chosen the other selectors rest.
    for (int i = 1; i <= OBD_Page.Row_Count; ++i)
        OBD_Page.Rows[size_t(i)].Selector->setEnabled(!down || i == row);
    // Has to come before the row is coloured blue below, because it sets rows 3 and up to red or
    // grey.
    OBD_Command_Mask_Update();
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (down) {
        // OBD_Command_Choose reads the row from here; 0 stands for no choice and is refused there.
        OBD_Model().Selected_Row = row;
        if (p)
            p->Panel_OBD_Commands->show();
        OBD_Model().Row_State_Set(row, OBD_Value_State::Blue);
        OBD_Model().Row_Changed(row);
        if (p) {
            const QSignalBlocker block(p->ComboBox_OBD_Commands);
            // The box shows the row's present command, or nothing when that command is not in the
            // list.
            p->ComboBox_OBD_Commands->setCurrentIndex(int(OBD_Exchange.Command_List.indexOf(OBD_Scan_Rows[size_t(row)].Num)));
        }
    } else {
        OBD_Model().Selected_Row = 0;
        if (p)
            p->Panel_OBD_Commands->hide();
    }
    // The chosen row's check box rests while its selector is down. If it could be unticked now,
    // the On test above would turn away the next press and the row could not be released.
    clicked.Enable->setEnabled(!down);
}

void OBD_Command_Choose(int command)
{
    Rows_Check();
    const int row = OBD_Model().Selected_Row;
    // The -1 that the command box passes for an unknown index ends here, as does a choice made
    // while no row is selected.
    if (row < 3 || row > OBD_Page.Row_Count || command < 0 || command > OBD_Command_Last)
        return;
    OBD_Scan_Rows[size_t(row)].Num = command;
    OBD_Page.Rows[size_t(row)].Box->setTitle(OBD_Row_Caption(row));
    // The samples drawn so far belong to the former command and would mislead under the new
    // caption.
    OBD_Trace_Reset(row);
    // Calling the switch again lifts the selector, hides the command panel, clears Selected_Row
    // and rebuilds the mask. In playback this is left out, and the change touches just the caption
    // and the trace.
    if (!Diagnostics_Data.OBD_Playback)
        OBD_Type_Select(row); // released again; queues the scan configuration
    if (Settings.OBD_Write_File)
        OBD_Scan_File_Create();
}

// Each connection made here has the page as its context object and ends with it, so the long-lived
// model and notifier do not call into a deleted page. No rows are made yet: OBD_Page_Layout does
// that once the panel has its size.
OBD_Page_Controls *OBD_Page_Make(QWidget *panel)
{
    auto *made = new OBD_Page_Controls(panel);
    OBD_Page_Controls &page = *made;
    // The page paints what the model tells while it lives.
    QObject::connect(&OBD_Model(), &OBD_Page_Model::Changed, &page, [](OBD_Page_Model::Part part, int row) { OBD_Page_Paint(part, row); });
    // A file opened for playback rebuilds and captions the rows.
    QObject::connect(&OBD_Playback_Notifier(), &OBD_Playback_Events::Rows_Build, &page, [](int count) { OBD_Types_Build(count); });
    QObject::connect(&OBD_Playback_Notifier(), &OBD_Playback_Events::Captions_Write, &page, [] { OBD_Captions_Write(); });
    QObject::connect(page.CheckBox_OBD_On, &QCheckBox::clicked, &page, [] { CheckBox_OBD_On_Click(); });
    QObject::connect(page.CheckBox_OBD_Corr_On, &QCheckBox::clicked, &page, [] { CheckBox_OBD_Corr_On_Click(); });
    OBD_Toggle_On_Label(page.Label_OBD_On, page.CheckBox_OBD_On);
    OBD_Toggle_On_Label(page.Label_OBD_Corr_On, page.CheckBox_OBD_Corr_On);
    QObject::connect(page.Button_OBD_Errors_Read, &QPushButton::clicked, &page, [] { OBD_Errors_Read(); });
    QObject::connect(page.Button_OBD_Errors_Clear, &QPushButton::clicked, &page, [] { OBD_Errors_Clear_Ask(); });
    QObject::connect(page.Button_OBD_Errors_Detals, &QPushButton::clicked, &page, [] { OBD_Err_Set_Show(); });
    QObject::connect(page.Button_OBD_Factors_Clear, &QPushButton::clicked, &page, [] { OBD_Factors_Clear(); });
    QObject::connect(page.Button_OBD_Show_Composite, &QPushButton::clicked, &page, [] { OBD_Composite_Read(); });
    // The activated signal comes when the user picks an item and not when Lists_Paint sets the
    // index, so refilling the box sends no request.
    QObject::connect(page.ComboBox_OBD_Composite, qOverload<int>(&QComboBox::activated), &page, [] { OBD_Composite_Read(); });
    QObject::connect(page.Button_OBD_Setting, &QPushButton::clicked, &page, [] {
        if (QWidget *window = OBD_Set_Window())
            Show_Centred(window);
    });
    QObject::connect(page.ComboBox_OBD_Commands, qOverload<int>(&QComboBox::activated), &page,
            [](int index) { OBD_Command_Choose(OBD_Exchange.Command_List.value(index, -1)); });
    // The file bar: a recording opened and closed, the scan saved, the playback position.
    QObject::connect(page.Button_OBD_File_Open, &QPushButton::clicked, &page, &Button_OBD_File_OpenClick);
    QObject::connect(page.Button_OBD_File_Save, &QPushButton::clicked, &page, [] { Button_OBD_File_SaveClick(); });
    QObject::connect(page.TrackBar_OBD_OSC, &QSlider::valueChanged, &page, &TrackBar_OBD_OSCChange);
    return made;
}

// The result is that of OBD_Rows_Layout: true when rows held back earlier have been made in this
// call.
bool OBD_Page_Layout(OBD_Page_Controls &page)
{
    page.Layout();
    // The search indicator shows again with the next status.
    OBD_Model().Search_Shown = false;
    OBD_Model().Search_Value = 0;
    // The rows follow the panel's new size (built here the first time).
    return OBD_Rows_Layout();
}

bool OBD_Rows_Layout()
{
    Rows_Check();
    if (OBD_Page.Row_Count == 0) {
        // Read before the build, because OBD_Types_Build writes Rows_Held anew.
        const bool held = OBD_Page.Rows_Held;
        OBD_Types_Build(Settings.OBD_Max_Types);
        if (held)
            OBD_Trace_Size_Init(); // the traces take the size of the rows now made
        OBD_Captions_Write();
        // True just when a postponed build has now produced rows. It is false for an ordinary
        // first build, and also when the build was put off once more or there is no panel.
        return held && OBD_Page.Row_Count > 0;
    }
    OBD_Rows_Resize();
    return false;
}

// ---- Enabling ----------------------------------------------------------------------------------------

namespace {

void Enable(QWidget *w, bool on)
{
    if (w)
        w->setEnabled(on);
}

} // namespace

void OBD_Correction_Switch_Enable(bool enabled)
{
    if (OBD_Page_Controls *p = OBD_Page_Controls_Get()) {
        p->CheckBox_OBD_Corr_On->setEnabled(enabled);
        p->Label_OBD_Corr_On->setEnabled(enabled);
    }
}

// The handlers are connected to clicked, which setChecked does not send. The switches go out on
// the screen while OBD_ON and OBD_Corr_ON in Config_Object keep their values.
void OBD_Switches_Untick()
{
    if (OBD_Page_Controls *p = OBD_Page_Controls_Get()) {
        p->CheckBox_OBD_On->setChecked(false);
        p->CheckBox_OBD_Corr_On->setChecked(false);
    }
}

void OBD_Switches_Enable(bool enabled)
{
    if (OBD_Page_Controls *p = OBD_Page_Controls_Get())
        for (QWidget *w : std::initializer_list<QWidget *>{p->CheckBox_OBD_On, p->CheckBox_OBD_Corr_On,
                                                           p->Label_OBD_On, p->Label_OBD_Corr_On})
            w->setEnabled(enabled);
}

void OBD_Page_Link_Enable(bool enabled)
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p)
        return;
    // The ticks are cleared when the link is really down. Disabling the page for a moment while
    // still connected leaves them standing.
    if (!Link_Is_Connected() && !enabled)
        OBD_Switches_Untick();
    for (QWidget *w : std::initializer_list<QWidget *>{p->CheckBox_OBD_Corr_On, p->Label_OBD_Corr_On,
                                                       p->Label_OBD_Connect_Driver, p->Label_OBD_Connect_Bus,
                                                       p->Button_OBD_Setting})
        Enable(w, enabled);
    // With the OBD module the text-decoded commands cannot be requested from the page, so their
    // box and button stay disabled even when the link is up.
    const bool module = FW_Ident.FW_OBD_Module_Flag;
    Enable(p->ComboBox_OBD_Composite, enabled && !module);
    Enable(p->Button_OBD_Show_Composite, enabled && !module);
    // The rows: group box, value label, check box (rows 2..n) and trace follow the flag; row 2's
    // check box stays disabled (rows 1 and 2 are always scanned).
    Rows_Check();
    for (int row = 1; row <= OBD_Page.Row_Count; ++row) {
        const OBD_Row_Widgets &r = OBD_Page.Rows[size_t(row)];
        Enable(r.Box, enabled);
        Enable(r.Value, enabled);
        if (row > 1)
            Enable(r.Enable, enabled && row != 2);
        Enable(r.Trace, enabled);
    }
    Enable(p->Button_OBD_Errors_Clear, enabled);
    Enable(p->Button_OBD_Errors_Read, enabled);
    // In playback the slider and the save button are left as they are; the recording uses the
    // slider, and Playback_Paint enables it.
    if (!Diagnostics_Data.OBD_Playback) {
        Enable(p->TrackBar_OBD_OSC, false);
        Enable(p->Button_OBD_File_Save, enabled);
    }
}

// Captions of the page's controls in the current language.
void Diagnostics_Implementation::OBD_Page_Translate()
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p)
        return;
    p->Button_OBD_Show_Composite->setText(LNG_Text("OBD_Read"));
    p->GroupBox_OBD_Factors->setTitle(LNG_Text("OBD_Factors"));
    p->Button_OBD_Factors_Clear->setText(LNG_Text("OBD_Clear"));
    p->Button_OBD_Setting->setText(QStringLiteral("OBD ") + LNG_Text("Settings"));
    // The button is checked while a recording is open, so a change of language during playback
    // keeps the closing caption.
    p->Button_OBD_File_Open->setText(LNG_Text(p->Button_OBD_File_Open->isChecked() ? "OBD_Close_File" : "OBD_Open_File"));
    p->Button_OBD_File_Save->setText(LNG_Text("OBD_Save_File"));
    p->GroupBox_OBD_Errors->setTitle(LNG_Text("OBD_Errors"));
    p->Button_OBD_Errors_Clear->setText(LNG_Text("OBD_Clear"));
    p->Button_OBD_Errors_Read->setText(LNG_Text("OBD_Read"));
    p->Button_OBD_Errors_Detals->setText(LNG_Text("OBD_Details"));
    p->Label_OBD_On->setText(LNG_Text("Label_OBD_On"));
    p->Label_OBD_Corr_On->setText(QStringLiteral("OBD ") + LNG_Text("Correction"));
    // These two labels also carry the driver and bus state. The plain captions stand until
    // Link_Paint writes the model's texts again.
    p->Label_OBD_Connect_Driver->setText(LNG_Text("OBD_Driver"));
    p->Label_OBD_Connect_Bus->setText(LNG_Text("OBD_Bus"));
    OBD_Captions_Write();
}

void OBD_Page_Enable()
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p)
        return;
    // The switch needs a link and the firmware level that FW_Level_70 tests. With the OBD module
    // the lambda type must be QV-R7 as well, otherwise the switch stays disabled.
    bool on = Link_Connected && FW_Level_70();
    if (on && FW_Ident.FW_OBD_Module_Flag)
        on = Config_Object.Liambda_Type == QLatin1String("QV-R7");
    p->CheckBox_OBD_On->setEnabled(on);
    p->Label_OBD_On->setEnabled(on);
    {
        // The boxes are set from the configuration with signals blocked until the end of this
        // scope, so showing the stored values is not taken for a change.
        const QSignalBlocker b1(p->CheckBox_OBD_On), b2(p->CheckBox_OBD_Corr_On);
        p->CheckBox_OBD_On->setChecked(Config_Object.OBD_ON);
        p->CheckBox_OBD_Corr_On->setChecked(Config_Object.OBD_Corr_ON);
    }
    const bool corr = p->CheckBox_OBD_On->isChecked();
    p->CheckBox_OBD_Corr_On->setEnabled(corr);
    p->Label_OBD_Corr_On->setEnabled(corr);
}

void CheckBox_OBD_On_Click()
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    // Until the configuration's controls are ready a click is ignored, so that it does not write a
    // half-loaded state into Config_Object.
    if (!p || !CFG_Transfer.CFG_Controls_Ready)
        return;
    Config_Class &c = Config_Object;
    c.OBD_ON = p->CheckBox_OBD_On->isChecked();
    // Switching off takes the correction with it, and with the module the correction follows the
    // switch both ways. Without the module, switching on leaves the correction as it was and
    // starts the exchange: action 41, then command 0, then the factors mode.
    if (!c.OBD_ON || FW_Ident.FW_OBD_Module_Flag) {
        p->CheckBox_OBD_Corr_On->setChecked(c.OBD_ON);
        c.OBD_Corr_ON = c.OBD_ON;
        CFG_Param_Changed_Group(174);
    } else {
        Action_Queue_Add(41);
        OBD_Command_Queue_Push(0);
        OBD_Mode_Factors_On();
    }
    // The MAP adaptation is ended when OBD goes on, so the two do not run side by side.
    if (c.OBD_ON && c.Auto_Corr_MAP && Form_Orvix)
        CFG_Map_Adaptation_Off();
    p->CheckBox_OBD_Corr_On->setEnabled(c.OBD_ON);
    p->Label_OBD_Corr_On->setEnabled(c.OBD_ON);
}

// The factors mode is set when the correction goes on; the configuration change is reported for
// both directions.
void CheckBox_OBD_Corr_On_Click()
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    if (!p || !CFG_Transfer.CFG_Controls_Ready)
        return;
    Config_Object.OBD_Corr_ON = p->CheckBox_OBD_Corr_On->isChecked();
    if (Config_Object.OBD_Corr_ON)
        OBD_Mode_Factors_On();
    CFG_Param_Changed_Group(174);
}

// ---- Settings, reset and refresh ------------------------------------------------------------------

void Diagnostics_Implementation::OBD_Settings_Load()
{
    Settings_Class &s = Settings;
    s.OBD_Max_Types = 8;
    Read_Int("OBD_Max_Types", s.OBD_Max_Types);
    s.OBD_Max_Types = OBD_Max_Types_Limit(s.OBD_Max_Types); // the page has rows for 2..8
    // A missing key leaves the value as it is, and Rows_Place reads a 0 as 20. The number is
    // limited before it is narrowed to one byte.
    if (const auto percent = PRM_Get_Integer(QStringLiteral("OBD_Data_Percent")))
        s.OBD_Data_Percent = std::uint8_t(std::clamp(*percent, 5, 80));
    OBD_Types_Build(std::uint8_t(std::min(s.OBD_Max_Types, 255)));
    s.OBD_Font_Size = 10;
    Read_Int("OBD_Font_Size", s.OBD_Font_Size);
    s.OBD_Complex_Loop = true;
    // Read into a wide integer and checked before it is narrowed. Cast directly, a stored 259
    // would turn into 3 and pass for a proper command.
    std::int32_t complex = 3;
    Read_Bool(QStringLiteral("OBD_Complex_Loop"), s.OBD_Complex_Loop);
    Read_Int("OBD_Complex_Data", complex);
    s.OBD_Complex_Data = std::uint8_t(OBD_Command_Limit(complex, 3)); // a command the table holds
    s.OBD_Write_File = false;
    Read_Bool(QStringLiteral("OBD_Write_File"), s.OBD_Write_File);
    // Rows 3 to 8 are read whatever the number of rows shown, so rows added later on the page find
    // their saved command.
    for (int n = 3; n <= 8; ++n) {
        Read_Bool(QStringLiteral("OBD_Scan_CMD_On_") + QString::number(n), OBD_Scan_Rows[n].On);
        // Only a command the scanner knows is taken; anything else keeps the row's default.
        const auto command = PRM_Get_Integer(QStringLiteral("OBD_Scan_CMD_Num_") + QString::number(n));
        if (command && *command > 0 && *command <= OBD_Command_Last)
            OBD_Scan_Rows[n].Num = *command;
    }
    // Rows 1 and 2 always show the two trims of bank 1.
    OBD_Scan_Rows[1] = OBD_Scan_Row{true, OBD_Row_Default_Commands[1]};
    OBD_Scan_Rows[2] = OBD_Scan_Row{true, OBD_Row_Default_Commands[2]};
    // Comes after the rows are final, since the mask is drawn from them.
    OBD_Scan_Mask_Update();
    OBD_Traces_Reset_All();
}

void OBD_Settings_Load() { Diagnostics_Implementation::Instance().OBD_Settings_Load(); }

void Diagnostics_Implementation::OBD_Page_Refresh()
{
    OBD_Page_Enable();
    OBD_Trace_Size_Init();
    OBD_Captions_Write();
    UI_Action_Post(8, 300);
}

void OBD_Page_Refresh() { Diagnostics_Implementation::Instance().OBD_Page_Refresh(); }

// Labels that went with their window are left out, so the list may be shorter than Row_Count, or
// empty.
QList<QLabel *> Diagnostics_Implementation::OBD_Value_Labels()
{
    QList<QLabel *> labels;
    for (int i = 1; i <= OBD_Page.Row_Count; ++i)
        if (QLabel *label = OBD_Page.Rows[size_t(i)].Value)
            labels << label;
    return labels;
}

QList<QLabel *> OBD_Value_Labels() { return Diagnostics_Implementation::Instance().OBD_Value_Labels(); }

void Diagnostics_Implementation::OBD_Settings_Save()
{
    if (Diagnostics_Data.OBD_Playback)
        return; // the settings of a played-back scanner file are not the technician's
    const Settings_Class &s = Settings;
    Write(QStringLiteral("OBD_Max_Types"), s.OBD_Max_Types);
    Write(QStringLiteral("OBD_Data_Percent"), std::int32_t(s.OBD_Data_Percent));
    Write(QStringLiteral("OBD_Font_Size"), s.OBD_Font_Size);
    Write(QStringLiteral("OBD_Complex_Loop"), s.OBD_Complex_Loop);
    Write(QStringLiteral("OBD_Complex_Data"), std::int32_t(s.OBD_Complex_Data));
    Write(QStringLiteral("OBD_Write_File"), s.OBD_Write_File);
    // The rows that exist: as many as the page shows.
    const int rows = std::clamp(s.OBD_Max_Types, 0, 8);
    for (int n = 1; n <= rows; ++n) {
        Write(QStringLiteral("OBD_Scan_CMD_On_") + QString::number(n), OBD_Scan_Rows[n].On);
        Write(QStringLiteral("OBD_Scan_CMD_Num_") + QString::number(n), OBD_Scan_Rows[n].Num);
    }
}

void Diagnostics_Implementation::OBD_Page_Reset()
{
    for (int n = 1; n <= 8; ++n)
        OBD_Scan_Rows[n] = OBD_Scan_Row{true, OBD_Row_Default_Commands[n]};
    // All bits set means that each of rows 3 to 8 is scanned, which agrees with the On flags just
    // set above.
    OBD_Exchange.Scan_Mask = 0xFF;
    // The texts are cleared in the model row by row, and the one signal after the loop repaints
    // them together.
    for (int row = 1; row <= OBD_Model_Rows_Max; ++row)
        OBD_Model().Row_Text_Clear(row);
    OBD_Model().Rows_Changed();
    if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
        page->Panel_OBD_Commands->hide();
    OBD_Info_Show({});
    OBD_Supported_Reset();
    OBD_Command_Lists_Build();
}

// The leading :: is needed: without it the name would find this member itself, and the call would
// recurse without end.
void Diagnostics_Implementation::OBD_Types_Build(std::uint8_t rows) { ::OBD_Types_Build(rows); }
