/*
 * Builds the contents of the quick-configuration pop-up by lending it live controls from the
 * configuration pages instead of copies, so an edit made there acts on the page's own widget. A
 * static table maps each group id to a whole settings box, to a list of frames, or to both.
 * Showing a group stores its id in the shared CFG_Group state; CFG_Group_Form_Show then plans the
 * frames, borrows the controls and sizes the window from what was placed. Borrowing pushes each
 * control's home place on a stack, and closing empties that stack before the frames are deleted.
 * Planning must come before borrowing, because it reads the parents and positions that borrowing
 * changes.
 */
#include "config/cfg_group.h"
#include "config/config_implementation_class.h"
#include "mainwindow/page_builders.h"

#include "config/cfg_control_table.h"
#include "config/cfg_page_controls.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <map>

// One state serves the whole program, so only one group can be open at a time. CFG_Group_Open
// guards both filling and closing against running twice.
CFG_Group_State_Class CFG_Group;

namespace {

const CFG_Group_Window *Group_Window = nullptr; // the window the routines act on
int First_Frame_Top = 10; // 10, or 7 under the whole box of a box-and-frame group

// Whole_Box borrows one settings box as it stands, Frames builds new boxes around single controls,
// and Box_And_Frame puts a borrowed box above the built frames.
enum class Kind { Whole_Box, Frames, Box_And_Frame };
// How Frame_Fill works out a frame's first height: from the number of rows (Rows, RPM), from the
// height of the frame's first control (the Label kinds), or as a constant. A control that reaches
// lower still stretches the frame.
enum class Height { Rows, Label_30, Label_61, Fixed_116, RPM };
enum class Cond { None, Not_RPM_Virtual };

// Items with the same Row stand side by side. Row numbers may have gaps once controls are left
// out; Frame_Fill closes them. Name is null for items that come from a page class, which hands
// over the widget itself.
struct Item
{
    const char *Name;
    int Row; // -1: the divider button under the rows of the speed-source frame
    Cond Condition = Cond::None;
};

using Page_Items = std::vector<CFG_Page_Controls::Group_Item> (CFG_Page_Controls::*)() const;

struct Frame_Def
{
    const char *Title;
    Height Frame_Height;
    bool Keep_Left = false; // the home left stays (else the distance from the right edge is kept)
    bool Influence = false; // only while the numeric factors are in use
    std::vector<Item> Items;
    Page_Items From_Page = nullptr; // the page class gives the controls instead of Items
};

// A Whole_Box group without a Box, or a Frames group without Frames, is valid: it opens with only
// the help box and the check box.
struct Group_Def
{
    Kind Group_Kind = Kind::Whole_Box;
    const char *Box = nullptr;
    const char *Caption = nullptr;
    std::vector<Frame_Def> Frames;
};

// The edit (or the box) a caption of the pages names, from the control table.
const char *Edit_Of(const char *caption)
{
    // The returned pointer is stored in the static group table, so the text behind it has to stay
    // valid for the rest of the run.
    return CFG_Captioned_Control(caption);
}

const char *Box_Of(const char *caption)
{
    return CFG_Captioned_Control(caption, true);
}

// The factor frame shared by the pressure and gas temperature groups: three captions in row 0 and
// the four given controls in row 1. Its Influence flag makes Plan_Frames drop it while the numeric
// factors are not in use.
Frame_Def Influence_Frame(const char *smaller, const char *bigger, const char *supp_label, const char *supp)
{
    return {"GroupBox_CFG_Influence", Height::Label_61, false, true,
            {{"Label_CFG_Fac_ND_Smaller", 0}, {"Label_CFG_Fac_ND_Bigger", 0}, {"Label_CFG_Fac_ND_Support", 0},
             {smaller, 1}, {bigger, 1}, {supp_label, 1}, {supp, 1}}};
}

const std::map<int, Group_Def> &Groups()
{
    // Built on the first call and constant afterwards, so the Frame_Def pointers that Frame_Plan
    // keeps stay valid.
    static const std::map<int, Group_Def> groups = {
        {1, {Kind::Whole_Box, "GroupBox_CFG_SetRPM", "CFG_RPM_Source_Hint", {}}},
        {2, {Kind::Whole_Box, "GroupBox_CFG_PG", "CFG_SwitchPG_Hint", {}}},
        {3, {Kind::Whole_Box, "GroupBox_CFG_GP", "CFG_SwitchGP_Hint", {}}},
        {4, {Kind::Whole_Box, "GroupBox_CFG_GPG", "CFG_SwitchGP_RPM_Hint", {}}},
        {5, {Kind::Whole_Box, "GroupBox_CFG_GI", "CFG_Gas_Injection_Hint", {}}},
        {6, {Kind::Whole_Box, "GroupBox_CFG_PI", "CFG_Petrol_Inject_Hint", {}}},
        {7, {Kind::Whole_Box, "GroupBox_CFG_Map", "CFG_Save_Map_Hint", {}}},
        {8, {Kind::Whole_Box, nullptr, nullptr, {}}},
        {9, {Kind::Whole_Box, "GroupBox_CFG_Fac_Numeric", "CFG_Influence_Hint", {}}},
        {10, {Kind::Whole_Box, nullptr, nullptr, {}}},
        {11,
         {Kind::Frames, nullptr, "CFG_RPM_Source_Hint",
          // The speed-source frame carries the title of the page's speed-source box.
          {{"GroupBox_CFG_RPM_Source", Height::RPM, true, false, {}, &CFG_Page_Controls::Group_RPM_Source}}}},
        {12,
         {Kind::Frames, nullptr, "CFG_RPM_Source_Hint",
          {{"GroupBox_CFG_SwitchPG", Height::Rows, false, false,
            {{"Label_CFG_RpmPG", 0}, {Edit_Of("Label_CFG_RpmPG"), 0}}},
           {"GroupBox_CFG_SwitchGP_RPM", Height::Rows, false, false,
            {{Box_Of("Label_CFG_GPG_RPM_PW_Petrol"), 0},
             {"Label_CFG_GPG_RPM_PW_Petrol", 1},
             {Edit_Of("Label_CFG_GPG_RPM_PW_Petrol"), 1},
             {"Label_CFG_GPG_RPM_PW_Gas", 2},
             {Edit_Of("Label_CFG_GPG_RPM_PW_Gas"), 2},
             {Box_Of("Label_CFG_GPG_RPM_IR_Petrol"), 3},
             {"Label_CFG_GPG_RPM_IR_Petrol", 4},
             {Edit_Of("Label_CFG_GPG_RPM_IR_Petrol"), 4}}},
           {"GroupBox_CFG_Save_Map", Height::Label_61, false, false,
            {{"Label_CFG_Map_RPM_Range", 0},
             {"Label_CFG_Map_RPM_From", 1},
             {Edit_Of("Label_CFG_Map_RPM_From"), 1},
             {"Label_CFG_Map_RPM_To", 2},
             {Edit_Of("Label_CFG_Map_RPM_To"), 2}}},
           {"GroupBox_CFG_Petrol_Inject_Type", Height::Fixed_116, false, false,
            {{Box_Of("Label_CFG_PI_Enrich_Power"), 0},
             {"Label_CFG_PI_Enrich_Power", 0},
             {"Label_CFG_PI_Enrich_Power_RPM", 1},
             {Edit_Of("Label_CFG_PI_Enrich_Power_RPM"), 1},
             {"Label_CFG_PI_Enrich_Power_Time", 2},
             {Edit_Of("Label_CFG_PI_Enrich_Power_Time"), 2}}}}}},
        {13,
         {Kind::Frames, nullptr, "Press_Diff",
          {{"GroupBox_CFG_SwitchPG", Height::Rows, false, false,
            {{"Label_CFG_PDiffPG", 0}, {Edit_Of("Label_CFG_PDiffPG"), 0}}},
           {"GroupBox_CFG_SwitchGP", Height::Rows, false, false,
            {{"Label_CFG_PDiffLowGP", 0},
             {Edit_Of("Label_CFG_PDiffLowGP"), 0},
             {"Label_CFG_PDiffHighGP", 1},
             {Edit_Of("Label_CFG_PDiffHighGP"), 1}}},
           Influence_Frame("EditFloat_CFG_Fac_ND_DiffPressS", "EditFloat_CFG_Fac_ND_DiffPressB",
                           "Label_CFG_Fac_ND_DiffPressSupp", "EditFloat_CFG_Fac_ND_DiffPressSupp")}}},
        {14,
         {Kind::Frames, nullptr, "Temp_Gas",
          {{"GroupBox_CFG_SwitchPG", Height::Rows, true, false,
            {{Box_Of("Label_CFG_PrechTimePG"), 0},
             {"Label_CFG_PrechTimePG", 1},
             {Edit_Of("Label_CFG_PrechTimePG"), 1},
             {"Label_CFG_PrechTempPG", 2},
             {Edit_Of("Label_CFG_PrechTempPG"), 2}}},
           {"GroupBox_CFG_Injection", Height::Rows, false, false, {}, &CFG_Page_Controls::Group_Gas_Temperature},
           Influence_Frame("EditFloat_CFG_Fac_ND_TempGasS", "EditFloat_CFG_Fac_ND_TempGasB",
                           "Label_CFG_Fac_ND_TempGasSupp", "EditFloat_CFG_Fac_ND_TempGasSupp")}}},
        {15,
         {Kind::Frames, nullptr, "Temp_Vap",
          {{"GroupBox_CFG_SwitchPG", Height::Rows, false, false,
            {{"Label_CFG_TVapPG", 0}, {Edit_Of("Label_CFG_TVapPG"), 0}}},
           {"GroupBox_CFG_SwitchGP", Height::Rows, false, false,
            {{"Label_CFG_TVapGP", 0}, {Edit_Of("Label_CFG_TVapGP"), 0}}},
           {"GroupBox_CFG_Save_Map", Height::Label_30, false, false,
            {{"Label_CFG_Map_TVapRec", 0}, {Edit_Of("Label_CFG_Map_TVapRec"), 1}}}}}},
        {16,
         {Kind::Frames, nullptr, "Power",
          {{"GroupBox_CFG_Influence", Height::Label_61, false, false,
            {{"Label_CFG_Fac_ND_Support", 0},
             {"EditFloat_CFG_Fac_ND_Power", 1},
             {"Label_CFG_Fac_ND_PowerSupp", 1},
             {"EditFloat_CFG_Fac_ND_PowerSupp", 1}}}}}},
        {17, {Kind::Whole_Box, nullptr, nullptr, {}}},
        {18, {Kind::Frames, nullptr, nullptr, {}}},
        {19,
         {Kind::Box_And_Frame, "GroupBox_CFG_Fac_Numeric", "Mini_CFG_Gas_Correction_Hint",
          {{"GroupBox_CFG_Injection", Height::Rows, false, false, {}, &CFG_Page_Controls::Group_Gas_Correction}}}},
    };
    return groups;
}

QWidget *Page_Control(const char *name)
{
    if (!Form_Orvix || !name)
        return nullptr;
    // The search goes through all descendants of the main form by object name. A name that is not
    // found gives nullptr, which Taken later filters out.
    return Form_Orvix->findChild<QWidget *>(QLatin1String(name));
}

// The settings box a control belongs to on its page.
QWidget *Home_Box(QWidget *control)
{
    // Walks up to the nearest group box, and falls back to the direct parent if there is none. The
    // answer is only right while the control is at home, since borrowing changes its parent.
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QGroupBox *>(w))
            return w;
    return control->parentWidget();
}

bool Numeric_Factors_In_Use()
{
    // Without a main form or calibration pages the factor diagram counts as off, so the firmware
    // level alone decides.
    Calibration_Pages_Builder *pages = Form_Orvix ? Page_Builders.CLB_Pages : nullptr;
    return !FW_Level(87) && !(pages && pages->FAC_Diagram_Checked());
}

// A control is taken only while it is enabled for the connected controller and its condition holds.
// Its own switch counts, not its page's: a page greyed while a change waits to be sent would
// otherwise give an empty frame.
bool Taken(QWidget *control, const Item &item)
{
    // Qt sets WA_ForceDisabled on a widget that was itself disabled, while isEnabled() is also
    // false below a disabled parent. Testing isEnabled() here would lose every control of a greyed
    // page.
    if (!control || control->testAttribute(Qt::WA_ForceDisabled))
        return false;
    if (item.Condition == Cond::Not_RPM_Virtual && Config_Object.RPM_Virtual)
        return false;
    return true;
}

struct Placed
{
    QWidget *Control;
    Item Def;
};

// The controls that passed Taken for one frame. Home is the settings box of the first of them; its
// width sets the pop-up's width and the horizontal shift of the controls.
struct Frame_Plan
{
    const Frame_Def *Def;
    std::vector<Placed> Controls;
    QWidget *Home = nullptr;
};

// Chooses without moving anything. A frame left with no controls is dropped, so the next one moves
// up into its place and Frame_Fill can rely on at least one control.
std::vector<Frame_Plan> Plan_Frames(const Group_Def &group)
{
    std::vector<Frame_Plan> plans;
    for (const Frame_Def &frame : group.Frames) {
        if (frame.Influence && !Numeric_Factors_In_Use())
            continue;
        Frame_Plan plan{&frame, {}, nullptr};
        std::vector<Placed> candidates;
        // Page items arrive as widgets, so they are wrapped into the same Placed form as the named
        // ones, and both kinds pass through the same tests below.
        if (frame.From_Page) {
            if (const CFG_Page_Controls *pages = Form_Orvix ? CFG_Pages() : nullptr)
                for (const CFG_Page_Controls::Group_Item &item : (pages->*frame.From_Page)())
                    candidates.push_back(
                        {item.Control, {nullptr, item.Row, item.Not_RPM_Virtual ? Cond::Not_RPM_Virtual : Cond::None}});
        } else {
            for (const Item &item : frame.Items)
                candidates.push_back({Page_Control(item.Name), item});
        }
        for (const Placed &candidate : candidates) {
            if (!Taken(candidate.Control, candidate.Def))
                continue;
            plan.Controls.push_back(candidate);
            // Must be read now: once the control is borrowed, its parent is the pop-up's panel or
            // a frame.
            if (!plan.Home)
                plan.Home = Home_Box(candidate.Control);
        }
        if (!plan.Controls.empty())
            plans.push_back(plan);
    }
    return plans;
}

// Places one frame's controls; returns the frame's height.
int Frame_Fill(const CFG_Group_Window &popup, const Frame_Plan &plan, int width)
{
    const Frame_Def &def = *plan.Def;
    // The rows present, in order, renumbered without gaps.
    std::vector<int> rows;
    // If only rows 1 and 2 of a frame are present, they get the indexes 0 and 1 and start at the
    // top of the frame. The divider, with row -1, is not counted.
    for (const Placed &p : plan.Controls)
        if (p.Def.Row >= 0 && std::find(rows.begin(), rows.end(), p.Def.Row) == rows.end())
            rows.push_back(p.Def.Row);
    std::sort(rows.begin(), rows.end());
    // front() is valid because Plan_Frames keeps no empty plan.
    const int label_height = plan.Controls.front().Control->height();
    const int pitch = def.Frame_Height == Height::RPM ? label_height + 7 : 31;
    std::map<int, int> row_top; // the highest home top of each row keeps the row's own alignment
    // Collected for all controls before the first is borrowed, because borrowing overwrites y().
    // With a label at home top 24 and its edit at 20, the row's top is 20, so the label stays 4
    // lower than the edit in the pop-up too.
    for (const Placed &p : plan.Controls)
        if (p.Def.Row >= 0) {
            auto it = row_top.find(p.Def.Row);
            row_top[p.Def.Row] = it == row_top.end() ? p.Control->y() : std::min(it->second, p.Control->y());
        }
    const int n = int(rows.size());
    int height = 0;
    // Two rows of the Rows kind give 2 * 31 + 23 = 85. With the RPM kind, a label height of 17 and
    // three rows, the pitch is 24 and the height 3 * 24 + 23 = 95.
    switch (def.Frame_Height) {
    case Height::Rows: height = n * 31 + 23; break;
    case Height::Label_30: height = label_height + 30; break;
    case Height::Label_61: height = label_height + 61; break;
    case Height::Fixed_116: height = 116; break;
    case Height::RPM: height = n * pitch + 23; break;
    }
    // The frame has to exist before the loop below, as CFG_Group_Borrow puts controls into the
    // newest frame. The height is provisional and is corrected at the end.
    QGroupBox *frame = CFG_Group_Frame_New(popup, width, height, LNG_Text_Or_Key(QLatin1String(def.Title)));
    const int home_width = plan.Home ? plan.Home->width() : width;
    int bottom = 0;
    for (const Placed &p : plan.Controls) {
        // All frames share one width, which can exceed that of the home box. With width 300, a
        // home of 260 and x 20, left becomes 60, and the control is still 240 away from the right
        // edge.
        const int left = def.Keep_Left ? p.Control->x() : width - home_width + p.Control->x();
        int top;
        // The divider goes below the last row and adds its own height plus 7 to the frame.
        if (p.Def.Row < 0) {
            top = 20 + n * pitch;
            height += p.Control->height() + 7;
        } else {
            const int index = int(std::find(rows.begin(), rows.end(), p.Def.Row) - rows.begin());
            // Each row starts at 20 plus its index times the pitch; the rest of the sum is the
            // control's offset within its row at home.
            top = 20 + index * pitch + p.Control->y() - row_top[p.Def.Row];
        }
        bottom = std::max(bottom, top + p.Control->height());
        CFG_Group_Borrow(popup, p.Control, left, top);
    }
    // Never clip a row: the frame is at least as high as its lowest control + 8.
    height = std::max(height, bottom + 8);
    // Has to happen before the next frame is created, since CFG_Group_Frame_New reads this frame's
    // bottom edge to place it.
    frame->resize(width, height);
    return height;
}

} // namespace

// Tests the id before anything is shown. Id 0 stands for no group.
bool CFG_Group_Allowed(std::uint8_t id)
{
    if (id == 0 || !Groups().count(id))
        return false;
    // The single frame of group 16 does not carry the Influence flag, so Plan_Frames would not
    // drop it; this test keeps the group closed while the numeric factors are not in use.
    if (id == 16 && !Numeric_Factors_In_Use())
        return false;
    return true;
}

void CFG_Group_Window_Set(const CFG_Group_Window *window)
{
    // Only the pointer is kept. The structure must live as long as it is registered, and nullptr
    // must be set before it goes away.
    Group_Window = window;
}

const CFG_Group_Window *CFG_Group_Window_Get()
{
    return Group_Window;
}

void Config_Editor_Implementation::CFG_Group_Show(std::uint8_t id)
{
    if (!Group_Window)
        return;
    // An open group has to give its controls back before another can borrow them. This runs before
    // the id is tested, so a refused id also closes the group that was open.
    CFG_Group_Close();
    if (!CFG_Group_Allowed(id))
        return;
    // Set before show(), because CFG_Group_Form_Show looks the group up by this id.
    CFG_Group.CFG_Group_Id = id;
    Group_Window->Check->setChecked(true);
    Group_Window->Check_Caption->setText(LNG_Menu_Text(QStringLiteral("Mini_CFG_CheckBox")));
    Group_Window->Window->show();
    Group_Window->Window->raise();
}

void CFG_Group_Show(std::uint8_t id) { Config_Editor_Implementation::Instance().CFG_Group_Show(id); }

void Config_Editor_Implementation::CFG_Group_Close()
{
    if (!Group_Window)
        return;
    if (Group_Window->Window->isVisible())
        Group_Window->Window->close();
    // Also covers a window that is no longer visible but still holds controls. If closing the
    // window has already given them back, CFG_Group_Open is false and this call returns at once.
    CFG_Group_Form_Close(*Group_Window);
}

void CFG_Group_Close() { Config_Editor_Implementation::Instance().CFG_Group_Close(); }

void CFG_Group_Help_Show(const QString &text)
{
    if (CFG_Group.CFG_Group_Open && Group_Window)
        Group_Window->Help->setText(text);
}

// Borrowing empties the tooltip, so for a borrowed control the text comes from its stack entry;
// any other control still has its own. A null control gives an empty text.
QString CFG_Group_Control_Hint(const QWidget *control)
{
    if (!control)
        return QString();
    for (const ORG_CFG_Group_Box_Class &home : CFG_Group.CFG_Group_Stack)
        if (home.Control == control)
            return home.Hint;
    return control->toolTip();
}

// Moves one control into the pop-up. The order matters: first the home place is recorded, then the
// hint, parent and position are changed.
void CFG_Group_Borrow(const CFG_Group_Window &popup, QWidget *control, int left, int top)
{
    if (!control)
        return;
    QWidget *above = nullptr;
    if (QWidget *parent = control->parentWidget()) {
        const QObjectList &siblings = parent->children();
        // Qt paints later siblings over earlier ones, so the next widget in the list is the one
        // directly above. Child windows are skipped, as they take no part in this order. If
        // nothing follows, the control was topmost and Above stays null.
        for (qsizetype i = siblings.indexOf(control) + 1; i < siblings.size() && !above; ++i)
            if (siblings[i]->isWidgetType() && !static_cast<QWidget *>(siblings[i])->isWindow())
                above = static_cast<QWidget *>(siblings[i]);
    }
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false for
    // a control on a page that is not showing, and it would then come back hidden.
    CFG_Group.CFG_Group_Stack.push_back({control, control->y(), control->x(), !control->isHidden(),
                                         control->parentWidget(), control->toolTip(), above});
    QWidget *target = popup.Panel;
    // A group box goes straight onto the panel even when a frame exists; other controls go into
    // the newest frame.
    if (CFG_Group.CFG_Group_In_Frame && !qobject_cast<QGroupBox *>(control) && !CFG_Group.CFG_Group_Frames.empty()
        && CFG_Group.CFG_Group_Frames.back())
        target = CFG_Group.CFG_Group_Frames.back();
    control->setToolTip(QString());
    control->setParent(target);
    control->move(left, top);
    // Needed even for a control that was visible at home, because Qt hides a widget when its
    // parent changes.
    control->setVisible(true);
}

// Gives back the control borrowed last. The reverse order also restores the stacking: if A lay
// under B and both were borrowed in that order, B is home again when A is put under it.
void CFG_Group_Return()
{
    if (CFG_Group.CFG_Group_Stack.empty())
        return;
    // A copy, because pop_back() destroys the stack's entry.
    const ORG_CFG_Group_Box_Class home = CFG_Group.CFG_Group_Stack.back();
    CFG_Group.CFG_Group_Stack.pop_back();
    QWidget *control = home.Control;
    // The guarded pointer is null if the control was deleted while it was lent; its entry is then
    // simply dropped.
    if (!control)
        return;
    control->setParent(home.Parent);
    // stackUnder() needs a sibling, so the recorded widget must still have the same parent.
    // Otherwise the control stays topmost, where setParent() left it.
    if (home.Above && home.Above->parentWidget() == home.Parent)
        control->stackUnder(home.Above);
    control->move(home.Left, home.Top);
    control->setToolTip(home.Hint);
    // Comes after setParent(), which hides the control, and restores the recorded state, so a
    // control that was hidden at home is hidden again.
    control->setVisible(home.Visible);
}

QGroupBox *CFG_Group_Frame_New(const CFG_Group_Window &popup, int width, int height, const QString &title)
{
    int top = First_Frame_Top;
    // QRect's bottom() is top + height - 1, hence the extra 1. A frame at 10 with height 54 has
    // its bottom at 63, so the next one starts at 71, leaving a gap of 7.
    if (!CFG_Group.CFG_Group_Frames.empty() && CFG_Group.CFG_Group_Frames.back())
        top = CFG_Group.CFG_Group_Frames.back()->geometry().bottom() + 1 + 7;
    auto *frame = new QGroupBox(popup.Panel);
    frame->setObjectName(QStringLiteral("GroupBox_CFG_Group_Frame_%1").arg(CFG_Group.CFG_Group_Frames.size() + 1));
    frame->setGeometry(10, top, width, height);
    if (Settings.Skin_On) {
        // With the skin on, the box gets blanks as its title, twice as many as the text has
        // characters, and a transparent label shows the text over them.
        frame->setTitle(QString(title.size() * 2, QLatin1Char(' ')));
        auto *label = new QLabel(title, frame);
        label->setObjectName(
            QStringLiteral("Label_CFG_Group_Frame_%1").arg(CFG_Group.CFG_Group_Frame_Labels.size() + 1));
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setAutoFillBackground(false);
        label->move(8, 1);
        label->adjustSize();
        label->show();
        CFG_Group.CFG_Group_Frame_Labels.push_back(label);
    } else {
        frame->setTitle(title);
    }
    frame->show();
    // From here on this frame receives the borrowed controls and is the one the next frame is
    // measured from.
    CFG_Group.CFG_Group_Frames.push_back(frame);
    CFG_Group.CFG_Group_In_Frame = true;
    return frame;
}

// Fills and sizes the window for the stored group id. It does nothing if a group is already open,
// which protects the recorded home places from being cleared below.
void CFG_Group_Form_Show(const CFG_Group_Window &popup)
{
    if (CFG_Group.CFG_Group_Open)
        return;
    const auto it = Groups().find(CFG_Group.CFG_Group_Id);
    if (it == Groups().end())
        return;
    const Group_Def &group = it->second;
    if (Form_Orvix)
        popup.Window->setFont(Form_Orvix->font());
    // Lifts the fixed size that the previous group left on the window.
    popup.Window->setMinimumSize(0, 0);
    popup.Window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    popup.Help->clear();
    CFG_Group.CFG_Group_Stack.clear();
    CFG_Group.CFG_Group_Stack.reserve(30);
    CFG_Group.CFG_Group_Frames.clear();
    CFG_Group.CFG_Group_Frame_Labels.clear();
    CFG_Group.CFG_Group_In_Frame = false;
    // Also true for Box_And_Frame, not just for a lone box.
    CFG_Group.CFG_Group_Whole_Box = group.Group_Kind != Kind::Frames;
    popup.Window->setWindowTitle(group.Caption ? LNG_Menu_Text(QLatin1String(group.Caption)) : QString());

    int panel_width = 120, panel_height = 20; // a group without contents: help and check box only
    if (group.Group_Kind == Kind::Whole_Box) {
        if (QWidget *box = Page_Control(group.Box)) {
            panel_width = box->width() + 20;
            panel_height = box->height() + 20;
            CFG_Group_Borrow(popup, box, 10, 10);
        }
    } else {
        // Planned before the box or any control is borrowed, while the parents still tell the home
        // boxes.
        const std::vector<Frame_Plan> plans = Plan_Frames(group);
        QWidget *box = group.Group_Kind == Kind::Box_And_Frame ? Page_Control(group.Box) : nullptr;
        int width = 100;
        if (box)
            width = std::max(width, box->width());
        // The widest home box sets one common width for all frames, with 100 as the least.
        for (const Frame_Plan &plan : plans)
            if (plan.Home)
                width = std::max(width, plan.Home->width());
        First_Frame_Top = 10;
        if (box) {
            // Centres the box over the frames: a box of 260 in a width of 300 starts at 10 + 20 =
            // 30.
            CFG_Group_Borrow(popup, box, 10 + (width - box->width()) / 2, 10);
            First_Frame_Top = 10 + box->height() + 7; // the frame lies 7 under the box
        }
        int frames_height = 0;
        for (const Frame_Plan &plan : plans) {
            frames_height += Frame_Fill(popup, plan, width) + 7;
        }
        panel_width = width + 20;
        // Each frame already counts 7 for the gap below it. With a box of 100 and one frame of 54,
        // the frame spans 117 to 171 and the panel height is 100 + 61 + 27 = 188, so the help box
        // starts at 178, again 7 lower.
        panel_height = group.Group_Kind == Kind::Box_And_Frame ? (box ? box->height() : 0) + frames_height + 27
                                                               : frames_height + 20;
    }
    // Help box, check box and its label under the contents.
    popup.Panel->setGeometry(0, 0, panel_width, panel_height + 95);
    popup.Help_Box->setGeometry(10, panel_height - 10, panel_width - 20, 80);
    popup.Help->setGeometry(5, 15, panel_width - 30, 65);
    popup.Check->setGeometry(10, panel_height - 10 + 80 + 2, 17, 20);
    popup.Check_Caption->setGeometry(10 + 17 + 5, panel_height - 10 + 80 + 2, panel_width - 42, 20);
    popup.Help_Box->raise();
    popup.Window->setFixedSize(panel_width, panel_height + 95);

    // Centred on the main window and kept inside it.
    if (Form_Orvix) {
        const QRect main = Form_Orvix->frameGeometry();
        // The window's frame counts: it is the frame that must stay inside the main window.
        const QSize frame = popup.Window->frameGeometry().size() - popup.Window->geometry().size();
        QRect r(0, 0, popup.Window->width() + frame.width(), popup.Window->height() + frame.height());
        r.moveCenter(main.center());
        if (r.bottom() > main.bottom() - 42)
            r.moveBottom(main.bottom() - 42);
        if (r.right() > main.right())
            r.moveRight(main.right());
        // For a window, move() places the corner of its outer frame, which matches r, since r
        // includes the frame.
        popup.Window->move(r.topLeft());
    }
    // Set last, so CFG_Group_Help_Show writes no help text while the controls are still being
    // placed.
    CFG_Group.CFG_Group_Open = true;
}

void CFG_Group_Form_Close(const CFG_Group_Window &popup)
{
    if (!CFG_Group.CFG_Group_Open)
        return;
    popup.Check->setChecked(false);
    // Cleared before the controls move, so a nested call to this routine returns at once and the
    // help line stays untouched.
    CFG_Group.CFG_Group_Open = false;
    if (Form_Orvix)
        Form_Orvix->setEnabled(true);
    // Must be finished before the frames are deleted: a Qt widget deletes its children, so a
    // control still inside a frame would be destroyed with it and be lost to its page.
    while (!CFG_Group.CFG_Group_Stack.empty())
        CFG_Group_Return();
    CFG_Group.CFG_Group_Stack.clear();
    // The labels are children of the frames and go first. The guarded pointers turn null for
    // anything already gone, and deleting null does nothing.
    for (auto it = CFG_Group.CFG_Group_Frame_Labels.rbegin(); it != CFG_Group.CFG_Group_Frame_Labels.rend(); ++it)
        delete it->data();
    for (auto it = CFG_Group.CFG_Group_Frames.rbegin(); it != CFG_Group.CFG_Group_Frames.rend(); ++it)
        delete it->data();
    CFG_Group.CFG_Group_Frame_Labels.clear();
    CFG_Group.CFG_Group_Frames.clear();
    CFG_Group.CFG_Group_In_Frame = false;
    // The next group may have no box on top, so its first frame must start at the plain margin
    // again.
    First_Frame_Top = 10;
}
