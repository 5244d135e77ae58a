/*
 * Applies the font, size, style and text colour from Settings to the widgets of the main window.
 * Main_Fonts_Refresh walks the pages, finds widgets by object name or through the interfaces of
 * other modules, and passes them to Apply_User_Font, which changes just the parts asked for.
 * Labels with limited room are then fitted to a sample text, so the face and style must be set
 * before the fit. Settings is read at each call, so a changed setting shows only after the
 * functions are run again.
 */
#include "core_ui/user_font.h"

#include "core_ui/calibration_language_interface.h"
#include "core_ui/diagnostics_language_interface.h"

#include "core_ui/general_ui.h"
#include "core_ui/window_fonts_interface.h"
#include "core_ui/named_widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>


namespace {

constexpr int Fit_Minimum = 8;

// The main window's own name is compared before the search below it. Gives null while there is no
// main window, so callers must test the result.
QWidget *Named(const char *name)
{
    QWidget *root = Window_Fonts().Main_Window_Widget();
    if (!root)
        return nullptr;
    if (root->objectName() == QLatin1String(name))
        return root;
    return Named_Widget<QWidget>(root, name);
}

// A name that is not found is passed over, so a list may name widgets that do not exist at the
// moment.
void Apply_Named(std::initializer_list<const char *> names, unsigned parts)
{
    for (const char *name : names)
        if (QWidget *w = Named(name))
            Apply_User_Font(w, parts);
}

// The user's text colour for enabled controls; a disabled control keeps the greyed text of the
// palette, so that it still looks disabled.
void Set_Text_Colour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    // Only the enabled states: a disabled control keeps the style's greyed text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, colour);
    control->setPalette(palette);
}

int Default_Point_Size()
{
    // pointSize is -1 for a font set in pixels, hence the fixed 9.
    const int size = QApplication::font().pointSize();
    return size > 0 ? size : 9;
}

// The label's font fitted to the sample in a box of the label's width and the given height.
void Fit_Label(QLabel *label, const QString &sample, int height)
{
    if (!label)
        return;
    QFont font = label->font();
    // The label's present font and width go into the fit, so the user's face and the layout must
    // be in place before.
    font.setPointSize(Font_Size_To_Fit(Fit_Minimum, label->width(), height, sample, font));
    label->setFont(font);
}

// Set 1 takes the petrol bar colour, any other set the gas one. Gauges and labels may be null and
// are skipped one by one.
void Injector_Gauges_Style(int set)
{
    const Injector_Gauge_Set gauges = Window_Fonts().Injector_Gauges(set);
    const TColor fore = Window_Fonts().Color_Get(set == 1 ? Color_Pet_ProgressBar : Color_Gas_ProgressBar);
    // The top byte 0xFF marks a system colour and the low byte 15 selects the button face, as
    // TColor_To_QColor reads it.
    constexpr TColor Button_Face = 0xFF00000F;   // the system colour of button faces
    for (QWidget *gauge : gauges.Gauges)
        if (gauge)
            Window_Fonts().Gauge_Colours(gauge, fore, Button_Face);
    for (QLabel *label : gauges.First_Labels)
        if (label) {
            // The face comes before the fit, because the width of the sample depends on it.
            Apply_User_Font(label, UF_Face_Style);
            Label_Font_Fit(Fit_Minimum, QStringLiteral("20.00"), label);
        }
    for (QLabel *label : gauges.Second_Labels)
        if (label) {
            Apply_User_Font(label, UF_Face_Style);
            // The second labels are fitted to the short 8 in any set but 1, which leaves room for
            // a larger font than 20.00 would.
            Label_Font_Fit(Fit_Minimum, set == 1 ? QStringLiteral("20.00") : QStringLiteral("8"), label);
        }
}

} // namespace

// The static initialiser runs once per process, so each function that sets a family can call this
// first at no cost. Where one of these families is not installed, Qt is offered the fallback.
void User_Font_Substitutions_Install()
{
    static const bool done = [] {
        const QStringList fallback = {QStringLiteral("DejaVu Sans")};
        for (const char *name : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Verdana"})
            QFont::insertSubstitutions(QLatin1String(name), fallback);
        return true;
    }();
    (void)done;
}

QColor TColor_To_QColor(TColor colour)
{
    // A colour with any other top byte is a plain value and is converted directly. 0xFF00000F, for
    // example, passes this test and reaches case 15.
    if ((colour >> 24) != 0xFF)
        return Color_Value_To_QColor(colour);
    // A system colour: its low byte names the system element, taken from the palette in use.
    const QPalette palette = QApplication::palette();
    switch (colour & 0xFF) {
    case 5: return palette.color(QPalette::Base);              // window background
    case 13: return palette.color(QPalette::Highlight);        // selection
    case 14: return palette.color(QPalette::HighlightedText);  // text of a selection
    case 15: return palette.color(QPalette::Button);           // button face
    case 16: return palette.color(QPalette::Dark);             // button shadow
    case 17: return palette.color(QPalette::Disabled, QPalette::WindowText); // greyed text
    case 18: return palette.color(QPalette::ButtonText);       // button text
    default: return palette.color(QPalette::WindowText);
    }
}

// Each property is set both ways, so a style the user has switched off is also removed from a font
// that had it.
void Font_Styles_Apply(QFont &font, Font_Styles styles)
{
    font.setBold(styles & fsBold);
    font.setItalic(styles & fsItalic);
    font.setUnderline(styles & fsUnderline);
    font.setStrikeOut(styles & fsStrikeOut);
}

QFont User_Font()
{
    User_Font_Substitutions_Install();
    // Starting from the application font keeps the properties that the settings do not cover.
    QFont font = QApplication::font();
    font.setFamily(Settings.Font_Name);
    font.setPointSize(Settings.Font_Size > 0 ? Settings.Font_Size : Default_Point_Size());
    Font_Styles_Apply(font, Settings.Font_Style);
    return font;
}

QColor User_Font_Color()
{
    return TColor_To_QColor(Settings.Font_Color);
}

// Starts from the control's own font, so the parts not asked for stay as they were. A null control
// is ignored, which spares callers that look widgets up a test.
void Apply_User_Font(QWidget *control, bool name, bool charset, bool size, bool style, bool colour)
{
    if (!control)
        return;
    User_Font_Substitutions_Install();
    QFont font = control->font();
    // An empty name in the settings leaves the control's family alone.
    if (name && !Settings.Font_Name.isEmpty())
        font.setFamily(Settings.Font_Name);
    (void)charset;   // chooses the code page of the language texts, not a font property here
    if (size)
        font.setPointSize(Settings.Font_Size > 0 ? Settings.Font_Size : Default_Point_Size());
    if (style)
        Font_Styles_Apply(font, Settings.Font_Style);
    control->setFont(font);
    // With Colors_ON off the user's text colour is applied even when the caller did not ask for
    // it.
    if (colour || !Settings.Colors_ON)
        Set_Text_Colour(control, User_Font_Color());
}

// Unpacks the UF_ bits into the flags of the overload above; each masked value becomes true when
// it is not zero.
void Apply_User_Font(QWidget *control, unsigned parts)
{
    Apply_User_Font(control, parts & UF_Name, parts & UF_Charset, parts & UF_Size, parts & UF_Style,
                    parts & UF_Colour);
}

void Apply_User_Font_Face(QWidget *control)
{
    Apply_User_Font(control, UF_Face);
}

// Takes size, style and colour from the caller, not from Settings. A size of 0 or less keeps the
// button's present size.
void Speed_Button_Font(QWidget *button, int size, Font_Styles style, TColor colour)
{
    if (!button)
        return;
    QFont font = button->font();
    if (size > 0)
        font.setPointSize(size);
    Font_Styles_Apply(font, style);
    button->setFont(font);
    Set_Text_Colour(button, TColor_To_QColor(colour));
}

// Qt passes a widget's font on to children that have not set their own, so the root panel comes
// first and the named widgets then get theirs directly. Steps that fit a label follow the step
// that gives it its face.
void Main_Fonts_Refresh()
{
    // Root panel, info bar, page buttons
    Apply_Named({"Panel_Orvix"}, UF_All);
    Apply_Named({"Label_INF_Connect", "Label_INF_Error"}, UF_Face_Style);
    Apply_Named({"Button_GEN", "Button_CLB", "Button_CFG", "Button_TAB", "Button_OSC", "Button_ERR", "Button_OBD"},
                UF_All);
    // Indicator column
    Apply_Named({"Label_GEN_RPM", "Data_GEN_RPM", "Label_GEN_Press", "Label_GEN_PVap", "Data_GEN_PVap",
                 "Label_GEN_PColl", "Data_GEN_PColl", "Label_GEN_PDiff", "Data_GEN_PDiff", "Label_GEN_Temp",
                 "Label_GEN_TVap", "Data_GEN_TVap", "Label_GEN_TGas", "Data_GEN_TGas", "Label_GEN_TIn",
                 "Data_GEN_TIn", "Label_GEN_Power", "Data_GEN_Power", "Label_GEN_LS", "Data_GEN_LS",
                 "Label_GEN_Range", "Label_GEN_Load", "Label_GEN_PI", "Data_GEN_PI", "Button_GEN_GI",
                 "Label_GEN_GI", "Data_GEN_GI", "Button_GEN_Status", "Label_GEN_Status"},
                UF_Face_Style_Size);
    Apply_Named({"Button_GEN_AVR"}, UF_Face_Style);
    Apply_Named({"Label_GEN_JET"}, UF_All);
    // Injector gauges
    Injector_Labels_Fit();
    // Calibration page
    Apply_Named({"Label_CLB_AltDiagram", "Label_CLB_Y_Left", "Label_CLB_Y_Right", "Label_CLB_X_Down",
                 "Label_CLB_DIC_On_Off"},
                UF_Face_Style_Size);
    // Calibration diagram axis labels: the label fitted, its partner takes the same size
    for (int axis = 1; axis <= 2; ++axis)
        for (const auto &pair : Calibration_Fonts().CLB_Axis_Labels(axis)) {
            QLabel *label = pair[0];
            QLabel *partner = pair[1];
            // Without a label there is no size to copy, so its partner is skipped as well.
            if (!label)
                continue;
            Apply_User_Font(label, UF_Face_Style_Size);
            if (partner)
                Apply_User_Font(partner, UF_Face_Style_Size);
            // The sample stands for the widest number expected on the axis: 32 on axis 1, 2.40 on
            // axis 2.
            Label_Font_Fit(Fit_Minimum, axis == 1 ? QStringLiteral("32") : QStringLiteral("2.40"), label);
            if (partner) {
                // Only the size is copied; the rest of the partner's font stays as Apply_User_Font
                // left it.
                QFont font = partner->font();
                font.setPointSize(label->font().pointSize());
                partner->setFont(font);
            }
        }
    // Car data, correction-factor labels, oscilloscope view
    CFG_Page_Fonts_Refresh();
    Apply_Named({"Label_CFG_Fac_DD_DiffPress",
                 "Label_CFG_Fac_DD_TempGas", "Label_CFG_Fac_DD_TempVap", "Label_CFG_Fac_DD_Power",
                 "Label_CFG_Fac_DD_Vacuum", "Panel_OSC_View", "Label_OSC_View_PressDiff", "Label_OSC_View_PressColl",
                 "Label_OSC_View_Lambda", "Label_OSC_View_Gas", "Label_OSC_View_Petrol", "Label_OSC_View_TempGas",
                 "Label_OSC_View_TempVap", "Label_OSC_View_RPM"},
                UF_Face_Style_Size);
    // Oscilloscope scale labels, four to a group
    {
        // The samples go by position, so each group must list its four labels in this order.
        static const char *const samples[4] = {"32", "8000", "2.4", "153"};
        for (const auto &group : Diagnostics_Fonts().OSC_Scale_Label_Groups()) {
            for (QLabel *label : group)
                if (label)
                    Apply_User_Font(label, UF_Face_Style_Size);
            // A second pass, as the fit measures with the font the first one has set. Each label
            // is fitted to its own height.
            for (int i = 0; i < 4; ++i)
                if (group[size_t(i)])
                    Fit_Label(group[size_t(i)], QLatin1String(samples[i]), group[size_t(i)]->height());
        }
    }
    // The small close buttons of the oscilloscope files
    for (const char *name : {"Button_OSC_File_Close_1", "Button_OSC_File_Close_2"})
        Speed_Button_Font(Named(name), 6, Settings.Font_Style, Settings.Font_Color);
    // Auto-calibration and errors page
    Apply_Named({"Panel_ACB_Error"}, UF_Face);
    Apply_Named({"Label_ACB_Message"}, UF_Face_Style);
    Apply_Named({"Label_ERR_FrequencyCPU_Err"}, UF_Face_Style_Size);
    // Correction-factor legend
    Calibration_Fonts().CLB_Legend_Fonts();
}

// Returns the labels that were found and given the font, so that a caller can go on working with
// them; the list is empty when neither exists.
QList<QWidget *> CFG_Page_Fonts_Refresh()
{
    QList<QWidget *> given;
    for (const char *name : {"Label_Car_Data_File", "Label_Car_Data_Number"})
        if (QWidget *w = Named(name)) {
            Apply_User_Font(w, UF_Face_Style_Size);
            given << w;
        }
    return given;
}

// Handles the first n labels, or fewer when the list is shorter; n of 0 or less does nothing. Null
// entries still count towards n.
void OBD_Labels_Font(int n)
{
    const QList<QLabel *> labels = Diagnostics_Fonts().OBD_Value_Labels();
    for (int i = 0; i < n && i < labels.size(); ++i) {
        QLabel *label = labels[i];
        if (!label)
            continue;
        Apply_User_Font_Face(label);
        QFont font = label->font();
        // The labels have a size setting of their own; when it is 0 or less they keep the size
        // they had.
        if (Settings.OBD_Font_Size > 0)
            font.setPointSize(Settings.OBD_Font_Size);
        label->setFont(font);
    }
}

// Fits both sets; each can also be redone alone through its own function.
void Injector_Labels_Fit()
{
    Injector_Gauges_Style_1();
    Injector_Gauges_Style_2();
}

void Injector_Gauges_Style_1()
{
    Injector_Gauges_Style(1);
}

void Injector_Gauges_Style_2()
{
    Injector_Gauges_Style(2);
}
