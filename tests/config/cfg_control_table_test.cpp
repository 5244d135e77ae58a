// The table of the configuration controls: every row against the link's field table and wire
// format and against the built pages, then the fill, the store and send, the highlight, the
// feature switches and the sequential-only rows, each walked row by row from the table.

#include "config/cfg_control_table.h"
#include "config/cfg_dependencies.h"
#include "config/cfg_features.h"
#include "config/cfg_fill.h"
#include "config/cfg_handlers.h"
#include "config/cfg_handlers_connect.h"
#include "config/cfg_highlight.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_types_ui.h"
#include "config/cfg_variant.h"
#include "config/config_implementation.h"
#include "config/config_implementation_class.h"
#include "config/config_types.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/interactive_view_config_interface.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "link/model_test_util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

bool Is_Box(const CFG_Control_Row &row)
{
    return std::holds_alternative<QCheckBox *CFG_Page_Controls::*>(row.Member);
}

// A list (combo box): its value is the item shown, Min .. Max.
bool Is_List(const CFG_Control_Row &row)
{
    return std::holds_alternative<QComboBox *CFG_Page_Controls::*>(row.Member);
}

// A check box or a radio button: its field is a flag.
bool Is_Button(const CFG_Control_Row &row)
{
    return !std::holds_alternative<TSpinEditFloat *CFG_Page_Controls::*>(row.Member) && !Is_List(row);
}

// The list of the row, after a user picked item (the change the pages react to).
void Pick(QComboBox *list, int item)
{
    list->setCurrentIndex(item);
    emit list->textActivated(list->currentText());
}

// A value of the row's field other than the one it holds, inside the control's range.
qint32 Other_Value(const CFG_Control_Row &row, qint32 now)
{
    if (Is_Button(row))
        return now ? 0 : 1;
    // The blow-off period goes as a byte per cylinder: its top that 4 and 6 cylinders carry.
    const qint32 top = std::string_view(row.Name) == "EditFloat_CFG_GPG_BO_Period" ? row.Max - row.Max % 12 : row.Max;
    return now == top ? row.Min : top;
}

// A firmware that has every feature of the rows: the small family at level 86.
void Identify_Full()
{
    FW_Ident = FW_Ident_Class();
    FW_Ident.FW_Version_Number = 386;
    FW_Ident.FW_Small_Family_Flag = true;
    FW_Ident.FW_Cylinders_Min = 2;
    FW_Ident.FW_Cylinders_Max = 4;
    FW_Ident.YW_Codes = {1, 2, 4, 8};
}

class CfgControlTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        // The temperature tables of the sensor types: without them nothing is sent. Their entries
        // rise by a fifth of a degree, so that every temperature of the pages travels as a reading
        // of its own.
        std::vector<qint16> entries(1024);
        for (int i = 0; i < 1024; ++i)
            entries[i] = qint16(2 * i);
        for (int type = 0; type <= 2; ++type)
            tables.Write(type, entries);
        Settings.Skin_On = false;
        Config_Object = Config_Class();
        CFG_Defaults();
        Identify_Full();
        Injector_Types_Build();
        form = std::make_unique<TForm_Orvix>();
        MAP_Types_Build();
        CFG_Rows_Lists_Build();
        FW_Ident.YW_Codes = {1, 2, 4, 8};
        YW_Functions_Build();
        CFG_Pages()->ComboBox_CFG_DividerRPM->addItems(RPM_Divider_Names.mid(1));
        Config_Object.Inject_Type = QStringLiteral("ANOTHER");
        Config_Object.Inject_Num = 4;
    }
    void TearDown() override
    {
        CFG_Timer_Transmit()->stop();
        CFG_Timer_Enabled()->stop();
        CFG_Transfer = CFG_Transfer_State_Class{};
        form.reset();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        Link_Connected = false;
        Settings.Send_Immediately = false;
        Fakes_Reset();
    }

    QList<int> Pending() const
    {
        QList<int> ids;
        for (int i = 0; i < CFG_Transfer.Pending_Count; ++i)
            ids << CFG_Transfer.Pending_IDs[i];
        return ids;
    }

    model_test::Temp_Tables tables;
    std::unique_ptr<TForm_Orvix> form;
};

TEST(CfgControlTableRows, EveryRowIsAFieldOfTheFieldTable)
{
    std::set<std::string> names;
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(names.insert(row.Name).second) << "one row per control";
        const Config_Field *field = CFG_Field_Find(row.Field_Name);
        ASSERT_NE(field, nullptr) << row.Field_Name;
        EXPECT_TRUE(field->has_key) << "stored in car files";
        const bool same = std::visit(
            [&field](auto member) {
                using M = decltype(member);
                return std::holds_alternative<M>(field->member) && std::get<M>(field->member) == member;
            },
            row.Field_Member);
        EXPECT_TRUE(same) << "the row's member is the field table's member of that name";
        EXPECT_EQ(CFG_Control_Row_Find(row.Name), &row);
        EXPECT_GE(row.Page, 1);
        EXPECT_LE(row.Page, 8);
    }
    EXPECT_EQ(CFG_Control_Row_Find("CheckBox_CFG_No_Such_Box"), nullptr);
}

// The parameters a change of id sends: itself, those that follow it and the closing one.
std::vector<quint8> Sent_With(quint8 id)
{
    const quint8 pending = CFG_Pending_ID;
    CFG_Pending_ID = id;
    Param_Followups();
    std::vector<quint8> ids(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count);
    Param_ID_List.Count = 0;
    CFG_Pending_ID = pending;
    return ids;
}

// The row's parameter carries its field: changing the field changes the bytes the link sends (for a
// list, one of its items does). With the temperature table of the stored sensor types (the
// fixture's), as temperatures travel.
TEST_F(CfgControlTable, EveryRowsParameterCarriesItsField)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        SCOPED_TRACE(row.Name);
        if (!row.Param_ID)
            continue;
        if (row.Field_Member == CFG_Control_Row::Field(&Config_Class::TS_Type)) {
            // The sensor types go with their tables: request 32 sends both.
            EXPECT_EQ(row.Param_ID, 32);
            continue;
        }
        EXPECT_TRUE(Param_ID_Exists(row.Param_ID));
        Config_Object = Config_Class();
        CFG_Defaults();
        Identify_Full();
        // The free type's timing: a period that the duty cycle is a percentage of.
        Config_Object.Inject_Type = QStringLiteral("ANOTHER");
        CFG_Inject_Defaults();
        // A MAP sensor's one-bar reading: the pressures travel as its raw readings.
        Config_Object.Pressure_1_Bar = 300;
        quint8 before1 = 0, before2 = 0, after1 = 0, after2 = 0;
        ASSERT_TRUE(Param_Encode_Bytes(row.Param_ID, before1, before2));
        const qint32 before_value = CFG_Row_Value(row);
        std::vector<qint32> values{Other_Value(row, before_value)};
        if (Is_List(row))
            for (qint32 item = row.Min; item <= row.Max; ++item)
                values.push_back(item);
        bool changed = false;
        for (const qint32 value : values) {
            CFG_Row_Set_Value(row, value);
            ASSERT_TRUE(Param_Encode_Bytes(row.Param_ID, after1, after2));
            changed = changed || before1 != after1 || before2 != after2;
        }
        if (!changed) {
            // A field of its own that travels with the row's parameter (the map recording's upper
            // RPM follows the lower one's): one of the parameters sent with it carries the field.
            CFG_Row_Set_Value(row, before_value);
            const std::vector<quint8> sent = Sent_With(row.Param_ID);
            ASSERT_GT(sent.size(), 1u) << "parameter " << int(row.Param_ID) << " sends nothing with it";
            for (const quint8 id : sent) {
                if (id == row.Param_ID)
                    continue;
                ASSERT_TRUE(Param_Encode_Bytes(id, before1, before2));
                for (const qint32 value : values) {
                    CFG_Row_Set_Value(row, value);
                    ASSERT_TRUE(Param_Encode_Bytes(id, after1, after2));
                    changed = changed || before1 != after1 || before2 != after2;
                }
                CFG_Row_Set_Value(row, before_value);
            }
        }
        EXPECT_TRUE(changed) << "parameter " << int(row.Param_ID);
    }
    Config_Object = Config_Class();
    FW_Ident = FW_Ident_Class();
}

TEST_F(CfgControlTable, EveryRowsControlIsBuiltAsTheRowSays)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        SCOPED_TRACE(row.Name);
        QWidget *w = CFG_Row_Widget(row);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QLatin1String(row.Name));
        ASSERT_NE(CFG_Row_Caption(row), nullptr);
        EXPECT_EQ(CFG_Row_Caption(row)->objectName(), QLatin1String(row.Caption_Name));
        // The page builder makes the control of the row's kind, range and width.
        const bool kind = std::visit(
            [w](auto member) {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(CFG_Pages()->*member)>>;
                return std::string(w->metaObject()->className()) == T::staticMetaObject.className();
            },
            row.Member);
        EXPECT_TRUE(kind) << w->metaObject()->className();
        // A list across its box fills the box inside its margins.
        const int width
            = row.Width == CFG_Whole_Row ? GEN_Design_Rect(w->parentWidget()).width() - 16 : CFG_Row_Width(row);
        EXPECT_EQ(GEN_Design_Rect(w).width(), width);
        if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
            EXPECT_EQ(edit->MinValue, row.Min);
            EXPECT_EQ(edit->MaxValue, row.Max);
            EXPECT_EQ(edit->Increment, row.Step);
            EXPECT_EQ(edit->Precision, row.Decimals);
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            EXPECT_TRUE(Is_List(row));
            EXPECT_EQ(row.Min, 0);
            if (row.Items) {
                EXPECT_EQ(list->count(), row.Max + 1) << "its items listed when the pages start";
            }
            EXPECT_EQ(list->property("Tag").toInt(), row.Tag);
            if (row.Start_Colour) {
                EXPECT_EQ(list->palette().color(QPalette::Window), Color_To_QColor(Color_Get(Color_MSG_WithoutDef_CFG)))
                    << "a list without a factory default starts in its colour";
            }
        } else {
            EXPECT_TRUE(Is_Button(row));
            EXPECT_NE(qobject_cast<QAbstractButton *>(w), nullptr);
        }
    }
}

TEST_F(CfgControlTable, TheFillShowsEveryRowsField)
{
    for (const bool flip : {false, true}) {
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            SCOPED_TRACE(std::string(row.Name) + (flip ? " changed" : " at default"));
            Config_Object = Config_Class();
            CFG_Defaults();
            Config_Object.Inject_Type = QStringLiteral("ANOTHER");
            Config_Object.Inject_Num = 4;
            // A firmware with the temperature sensor types (without it their field reads as none).
            Identify_Full();
            // The free type's timing: a period that the duty cycle is a percentage of.
            CFG_Inject_Defaults();
            // A row is filled where it is usable: the paired gas with group injection, a row that
            // follows a box with that box ticked.
            if (row.Enabled_By == CFG_Enabling::Pair_Gas) {
                Config_Object.NoSequentInject = true;
                for (QWidget *w : form->findChildren<QWidget *>())
                    w->setEnabled(true);
            }
            // The free injector type unticks the season switch: the switch with a listed type.
            if (row.Enabled_By == CFG_Enabling::Season)
                Config_Object.Inject_Type = Injector_Type_Names.value(1);
            for (const CFG_Control_Row &box : CFG_Control_Table())
                if (row.Governor && std::holds_alternative<QCheckBox *CFG_Page_Controls::*>(box.Member)
                    && std::get<QCheckBox *CFG_Page_Controls::*>(box.Member) == row.Governor)
                    CFG_Row_Set_Value(box, 1);
            const qint32 wanted = flip ? Other_Value(row, CFG_Row_Value(row)) : CFG_Row_Value(row);
            CFG_Row_Set_Value(row, wanted);
            CFG_To_Controls();
            // An edit of a sent value shows the field as held, beyond its range too (a factory
            // default may lie below it), another edit within its range; a list shows no item for a
            // value outside its items.
            const bool listed = wanted >= row.Min && wanted <= row.Max;
            EXPECT_EQ(CFG_Row_Control_Value(row), Is_Button(row) ? wanted
                                                  : Is_List(row) ? (listed ? wanted : -1)
                                                  : row.Param_ID ? wanted
                                                                 : std::clamp(wanted, row.Min, row.Max));
            EXPECT_EQ(CFG_Row_Value(row), wanted) << "the fill leaves the field alone";
            // Group injection greyed the sequential-only controls: the next rows start as built.
            if (row.Enabled_By == CFG_Enabling::Pair_Gas)
                for (QWidget *w : form->findChildren<QWidget *>())
                    w->setEnabled(true);
        }
    }
}

TEST_F(CfgControlTable, AChangeStoresAndSendsAsTheRowSays)
{
    Link_Connected = true;
    Settings.Send_Immediately = true;
    CFG_Handlers_Connect();
    CFG_To_Controls();
    for (QWidget *w : form->findChildren<QWidget *>())
        w->setEnabled(true);
    CFG_Pages()->Label_CFG_GI_MinInj->setToolTip(QStringLiteral("minimum hint"));
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        SCOPED_TRACE(row.Name);
        if (row.Special_Handler)
            continue;
        CFG_Transfer.Pending_Count = 0;
        // A button's click flips what it shows (the fill leaves the season switch unticked where the
        // season is not allowed, whatever its field holds).
        qint32 wanted = Other_Value(row, Is_Button(row) ? CFG_Row_Control_Value(row) : CFG_Row_Value(row));
        QWidget *w = CFG_Row_Widget(row);
        if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            // A radio button is ticked by a click, never unticked.
            const QSignalBlocker quiet(radio);
            radio->setChecked(false);
            CFG_Row_Set_Value(row, 0);
            wanted = 1;
        }
        if (auto *edit = qobject_cast<TSpinEditFloat *>(w))
            edit->Set_Position(wanted);
        else if (auto *list = qobject_cast<QComboBox *>(w))
            Pick(list, wanted);
        else
            qobject_cast<QAbstractButton *>(w)->click();
        if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
            // A value its parameter cannot carry (an RPM no period reads as) goes as the nearest one
            // it carries, which the edit then shows.
            EXPECT_EQ(CFG_Row_Value(row), CFG_Row_Control_Value(row));
            EXPECT_LT(std::abs(CFG_Row_Value(row) - wanted), std::max(1, edit->Increment)) << wanted;
        } else {
            EXPECT_EQ(CFG_Row_Value(row), wanted);
        }
        if (row.Sent_By) {
            // The routine sends the parameter the field travels in, with those it travels with.
            EXPECT_FALSE(Pending().isEmpty());
        } else if (row.Param_ID && row.Send == CFG_Send::Plain) {
            EXPECT_TRUE(Pending().contains(row.Param_ID)) << "parameter " << int(row.Param_ID);
        }
    }
}

// An edit kept on its side of another: moved onto it (from its own side) it moves the other one step
// away, whose change is stored too; the edit keeps the value given.
TEST_F(CfgControlTable, AnOrderedEditMovedOntoTheOtherMovesItAStepAway)
{
    CFG_Handlers_Connect();
    CFG_To_Controls();
    CFG_Transfer.CFG_Controls_Ready = true;
    int ordered = 0;
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (!row.Order.Other)
            continue;
        SCOPED_TRACE(row.Name);
        ++ordered;
        auto *self = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
        TSpinEditFloat *other = CFG_Pages()->*row.Order.Other;
        ASSERT_NE(self, nullptr);
        ASSERT_NE(other, nullptr);
        const CFG_Control_Row *other_row = CFG_Control_Row_Of_Control(row.Order.Other);
        ASSERT_NE(other_row, nullptr);
        // A meeting point inside both ranges, with room for a step on either side.
        const int step = std::max(self->Increment, other->Increment);
        const int meet = std::max(self->MinValue, other->MinValue) + 2 * step;
        ASSERT_LE(meet + 2 * step, std::min(self->MaxValue, other->MaxValue));
        {
            const QSignalBlocker quiet_self(self), quiet_other(other);
            other->Set_Position(meet);
            self->Set_Position(row.Order.Above ? meet + step : meet - step);
        }
        self->Set_Position(meet);
        EXPECT_EQ(CFG_Row_Value(row), meet);
        const int away = row.Order.Above ? meet - other->Increment : meet + other->Increment;
        EXPECT_EQ(other->Position(), away);
        EXPECT_EQ(CFG_Row_Value(*other_row), away) << "the other edit's change is stored";
    }
    EXPECT_GT(ordered, 0);
}

// The three ways a change reaches the controller: a plain parameter, a group entry, a request code.
TEST_F(CfgControlTable, EachSendPathReachesTheLink)
{
    Link_Connected = true;
    Settings.Send_Immediately = true;
    CFG_To_Controls();
    const CFG_Control_Row *edit = nullptr;
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (!Is_Button(row) && !edit)
            edit = &row;
    ASSERT_NE(edit, nullptr);
    struct Path_Case
    {
        const char *path;
        CFG_Send send;
        std::uint8_t id;
        bool pending, queued;
    };
    const Path_Case cases[] = {
        {"plain", CFG_Send::Plain, edit->Param_ID, true, false},
        {"group entry", CFG_Send::Group, edit->Param_ID, true, false},
        {"request code", CFG_Send::Request, 34, false, true},
        {"stored only", CFG_Send::None, edit->Param_ID, false, false},
    };
    for (const Path_Case &c : cases) {
        SCOPED_TRACE(c.path);
        CFG_Control_Row row = *edit;
        row.Send = c.send;
        row.Param_ID = c.id;
        CFG_Transfer.Pending_Count = 0;
        Action_Queue_Clear();
        qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row))->Set_Position(row.Max);
        CFG_Row_Changed(row);
        EXPECT_EQ(CFG_Row_Value(row), row.Max);
        EXPECT_EQ(Pending().contains(c.id), c.pending);
        EXPECT_EQ(Action_Queue_Take() == c.id, c.queued);
    }
    Action_Queue_Clear();
}

// A list shows the item its field holds in that item's colour; a picked item is stored and sent once
// the pages are filled; a text that is none of its items brings the stored item back and sends nothing.
TEST_F(CfgControlTable, AListShowsStoresAndPaintsItsItem)
{
    Link_Connected = true;
    Settings.Send_Immediately = true;
    CFG_Handlers_Connect();
    CFG_To_Controls();
    int lists = 0;
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row));
        if (!list || row.Special_Handler)
            continue;
        SCOPED_TRACE(row.Name);
        ++lists;
        list->setEnabled(true);
        const auto colour = [&row](qint32 item) { return Color_To_QColor(Color_Get(row.Colour(item))); };
        for (const qint32 item : {row.Min, row.Max}) {
            CFG_Row_Set_Value(row, item);
            CFG_Row_List_Show(row);
            EXPECT_EQ(list->currentIndex(), item);
            if (row.Colour) {
                EXPECT_EQ(list->palette().color(QPalette::Base), colour(item));
            }
        }
        CFG_Transfer.Pending_Count = 0;
        CFG_Transfer.CFG_Controls_Ready = false;
        Pick(list, row.Min);
        CFG_Transfer.CFG_Controls_Ready = true;
        EXPECT_EQ(CFG_Row_Value(row), row.Max) << "left alone while the pages fill";
        EXPECT_TRUE(Pending().isEmpty());
        Pick(list, row.Min);
        EXPECT_EQ(CFG_Row_Value(row), row.Min);
        EXPECT_TRUE(Pending().contains(row.Param_ID));
        if (row.Colour) {
            EXPECT_EQ(list->palette().color(QPalette::Base), colour(row.Min));
        }
        CFG_Transfer.Pending_Count = 0;
        list->setEditable(true);
        list->setEditText(QStringLiteral("no such item"));
        emit list->textActivated(list->currentText());
        EXPECT_EQ(CFG_Row_Value(row), row.Min);
        EXPECT_EQ(list->currentIndex(), row.Min) << "the stored item shown again";
        EXPECT_TRUE(Pending().isEmpty());
        list->setEditable(false);
    }
    EXPECT_GT(lists, 0);
}

// A list of a text field (the injector type, the lambda type): it shows the item of the stored
// text, a text none of its items stays shown in its place; a picked item's text is stored, and one
// the list does not offer (the firmware's list may be shorter than the row's items) is refused.
TEST_F(CfgControlTable, ATextListShowsAndStoresTheItemsText)
{
    CFG_Handlers_Connect();
    CFG_To_Controls();
    struct Text_Case
    {
        QString Config_Class::*field;
        const char *name;
    };
    const Text_Case cases[] = {{&Config_Class::Inject_Type, "ComboBox_CFG_GI_Type"},
                               {&Config_Class::Liambda_Type, "ComboBox_CFG_LS_Type"}};
    for (const Text_Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CFG_Control_Row *row = CFG_Control_Row_Of(c.field);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Name, c.name);
        EXPECT_TRUE(CFG_Row_Is_Text(*row));
        QComboBox *list = CFG_Field_List(c.field);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(CFG_Field_Control(c.field), list);
        const QStringList items = row->Items();
        ASSERT_EQ(items.size(), row->Max + 1);

        // The stored text's item, by text and by place.
        Config_Object.*c.field = items.last();
        CFG_Row_List_Show(*row);
        EXPECT_EQ(list->currentText(), items.last());
        EXPECT_EQ(CFG_Row_Value(*row), row->Max);
        EXPECT_EQ(CFG_Row_Control_Value(*row), row->Max);
        CFG_Row_Set_Value(*row, 1);
        EXPECT_EQ(Config_Object.*c.field, items.at(1));

        // A text none of the items: no item, the text in its place, the field kept.
        Config_Object.*c.field = QStringLiteral("NO SUCH TYPE");
        CFG_Row_List_Show(*row);
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->placeholderText(), QStringLiteral("NO SUCH TYPE"));
        EXPECT_EQ(CFG_Row_Value(*row), -1);
        EXPECT_EQ(CFG_Row_Control_Value(*row), -1);
        EXPECT_EQ(Config_Object.*c.field, QStringLiteral("NO SUCH TYPE"));

        // A picked item's text is stored.
        list->setCurrentIndex(2);
        EXPECT_TRUE(CFG_Row_List_Store(*row));
        EXPECT_EQ(Config_Object.*c.field, items.at(2));

        // A list offering fewer items than the row's: an item it does not offer is refused, the
        // stored one shown again; the offered ones keep their texts.
        {
            const QSignalBlocker quiet(list);
            list->clear();
            list->addItems({items.at(0), items.at(2)});
        }
        list->setEditable(true);
        list->setEditText(items.at(1));
        EXPECT_FALSE(CFG_Row_List_Store(*row));
        EXPECT_EQ(Config_Object.*c.field, items.at(2));
        EXPECT_EQ(list->currentText(), items.at(2));
        list->setEditable(false);
        list->setCurrentIndex(0);
        EXPECT_TRUE(CFG_Row_List_Store(*row));
        EXPECT_EQ(Config_Object.*c.field, items.at(0));
        EXPECT_EQ(CFG_Row_Control_Value(*row), 0);
    }
}

// The interactive view reaches a text field's list by the field: it reads the text shown and sets
// an entry (typed only into an editable list); a field without a list has none to set.
TEST_F(CfgControlTable, TheInteractiveViewReadsAndSetsATextFieldsListByItsField)
{
    CFG_To_Controls();
    Interactive_View_Config_Interface &view = Interactive_View_Config_Instance();
    for (QString Config_Class::*field : {&Config_Class::Inject_Type, &Config_Class::Liambda_Type}) {
        const CFG_Control_Row *row = CFG_Control_Row_Of(field);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->Name);
        QComboBox *list = CFG_Field_List(field);
        const QStringList items = row->Items();
        EXPECT_TRUE(view.Field_List_Show(field, items.at(2)));
        EXPECT_EQ(list->currentText(), items.at(2));
        EXPECT_EQ(view.Field_List_Text(field), items.at(2));
        EXPECT_TRUE(view.Field_List_Show(field, QStringLiteral("NO SUCH TYPE")));
        EXPECT_EQ(list->currentText(), items.at(2)) << "a list of fixed items keeps its item";
        list->setEditable(true);
        EXPECT_TRUE(view.Field_List_Show(field, QStringLiteral("TYPED")));
        EXPECT_EQ(view.Field_List_Text(field), QStringLiteral("TYPED"));
        list->setEditable(false);
    }
    EXPECT_FALSE(view.Field_List_Show(&Config_Class::Program_Name, QStringLiteral("X")));
    EXPECT_TRUE(view.Field_List_Text(&Config_Class::Program_Name).isEmpty());
}

// The lambda list: a picked type is stored with its scale and sent as its group's entry; the pointer
// over the list or its caption shows the hint of the type shown.
TEST_F(CfgControlTable, TheLambdaListStoresTheTypeWithItsScaleAndShowsItsHint)
{
    Link_Connected = true;
    Settings.Send_Immediately = true;
    CFG_Handlers_Connect();
    CFG_To_Controls();
    QComboBox *list = CFG_Field_List(&Config_Class::Liambda_Type);
    ASSERT_NE(list, nullptr);
    list->setEnabled(true);
    QStringList hints;
    for (int item = 0; item < LS_Type_Count; ++item) {
        const QString type = LS_Type_Names.value(item + 1);
        SCOPED_TRACE(type.toStdString());
        CFG_Transfer.Pending_Count = 0;
        Pick(list, item);
        EXPECT_EQ(Config_Object.Liambda_Type, type);
        EXPECT_EQ(Config_Object.Liambda_Scale, LS_Type_Scale_Code(type));
        EXPECT_TRUE(Pending().contains(79));
        const QString hint = CFG_Lambda_Type_Hint();
        ASSERT_FALSE(hint.isEmpty());
        EXPECT_FALSE(hints.contains(hint)) << "each type its own hint";
        hints << hint;
        for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(CFG_Pages()->Label_CFG_LS_Type)}) {
            CFG_Pages()->Label_CFG_Hint->clear();
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(w, &enter);
            EXPECT_TRUE(CFG_Pages()->Label_CFG_Hint->text().contains(hint)) << CFG_Pages()->Label_CFG_Hint->text().toStdString();
        }
    }
}

TEST_F(CfgControlTable, ABoxChangedWhileThePagesFillIsStoredButNotSent)
{
    Link_Connected = true;
    Settings.Send_Immediately = true;
    CFG_Handlers_Connect();
    CFG_To_Controls();
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        SCOPED_TRACE(row.Name);
        if (row.Special_Handler || !Is_Box(row))
            continue;
        auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row));
        box->setEnabled(true);
        CFG_Transfer.Pending_Count = 0;
        CFG_Transfer.CFG_Controls_Ready = false;
        box->click();
        CFG_Transfer.CFG_Controls_Ready = true;
        EXPECT_EQ(CFG_Row_Value(row), box->isChecked() ? 1 : 0);
        EXPECT_TRUE(Pending().isEmpty());
    }
}

TEST_F(CfgControlTable, HighlightedRowsShowWhetherTheFieldIsAtItsDefault)
{
    const QColor highlight = Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG));
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (row.Highlight == CFG_Highlight_Rule::None || row.Highlight == CFG_Highlight_Rule::Own)
            continue;
        QWidget *w = CFG_Row_Widget(row);
        const QColor plain = Color_To_QColor(Is_Button(row) ? Color_Button_Face : Color_Window_System);
        for (const bool held : {true, false}) {
            if (!held && row.Highlight == CFG_Highlight_Rule::Always)
                continue;
            SCOPED_TRACE(std::string(row.Name) + (held ? " rule holds" : " rule fails"));
            Identify_Full();
            if (!held && row.Highlight == CFG_Highlight_Rule::While_Feature)
                FW_Ident.FW_Version_Number = 360;
            if (QLabel *caption = CFG_Row_Caption(row))
                caption->setEnabled(held || row.Highlight != CFG_Highlight_Rule::While_Caption);
            if (row.Highlight == CFG_Highlight_Rule::While_Enabled)
                w->setEnabled(held);
            if (row.Governor) {
                QCheckBox *box = CFG_Pages()->*row.Governor;
                const QSignalBlocker quiet(box);
                box->setEnabled(true);
                box->setChecked(held || row.Highlight != CFG_Highlight_Rule::While_Ticked);
            }
            CFG_Row_Set_Value(row, row.Default);
            CFG_Defaults_Highlight();
            EXPECT_EQ(w->palette().color(QPalette::Window), plain) << "at its default";
            CFG_Row_Set_Value(row, Other_Value(row, row.Default));
            CFG_Defaults_Highlight();
            EXPECT_EQ(w->palette().color(QPalette::Window), held ? highlight : plain) << "away from its default";
            CFG_Row_Set_Value(row, row.Default);
        }
    }
}

TEST_F(CfgControlTable, TheFeatureSwitchGreysAndClearsWhatTheFirmwareLacks)
{
    struct Firmware
    {
        int version;
        bool big;
        bool variant = false;
    };
    std::map<std::string, std::set<bool>> seen;
    for (const Firmware fw : {Firmware{386, false}, Firmware{360, false}, Firmware{886, true}, Firmware{560, true},
                              Firmware{186, false, true}}) {
        for (const CFG_Control_Row &row : CFG_Control_Table())
            if (Is_Box(row) && row.Feature)
                CFG_Row_Set_Value(row, 1);
        CFG_To_Controls();
        Identify_Full();
        FW_Ident.FW_Version_Number = fw.version;
        FW_Ident.FW_Small_Family_Flag = !fw.big;
        FW_Ident.FW_Byte_Order_Flag = fw.big;
        FW_Ident.FW_Variant_Flag = fw.variant;
        FW_Ident.FW_DIC_Power_Flag = FW_Level_80_Date(QStringLiteral("2016.11.10"));
        // A row that the switch only enables is left as it was on a firmware without the feature.
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            CFG_Row_Widget(row)->setEnabled(fw.version == 560);
            CFG_Row_Caption(row)->setEnabled(fw.version == 560);
        }
        CFG_Features_Apply();
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            if (row.Feature_Rule == CFG_Feature_Rule::None)
                continue;
            SCOPED_TRACE(std::string(row.Name) + " on " + std::to_string(fw.version));
            const bool present = row.Feature();
            seen[row.Name].insert(present);
            // Enabled where present, else left; greyed where missing, else left.
            const bool left = fw.version == 560;
            const bool enabled = row.Feature_Rule == CFG_Feature_Rule::Enable_When && !present ? left
                : row.Feature_Rule == CFG_Feature_Rule::Grey_Without && present               ? left
                                                                                              : present;
            EXPECT_EQ(CFG_Row_Widget(row)->isEnabled(), enabled);
            EXPECT_EQ(CFG_Row_Caption(row)->isEnabled(), enabled);
            if (row.Feature_Rule == CFG_Feature_Rule::Pair) {
                EXPECT_EQ(CFG_Row_Value(row), present ? 1 : 0) << "a missing feature's field is cleared";
                EXPECT_EQ(CFG_Row_Control_Value(row), present ? 1 : 0);
            } else if (Is_Box(row)) {
                EXPECT_EQ(CFG_Row_Value(row), 1) << "a greyed box keeps its field";
            } else if (row.Feature_Rule == CFG_Feature_Rule::Grey_Without && Is_List(row) && !present) {
                EXPECT_EQ(qobject_cast<QComboBox *>(CFG_Row_Widget(row))->count(), 0) << "emptied where missing";
            }
        }
    }
    for (const auto &[name, states] : seen)
        EXPECT_EQ(states.size(), 2u) << name << ": the firmwares above show it present and missing";
}

// The enrichment by RPM: the small family from 3.60 and the variant have it, but model 12 of the
// small family; its settings are usable where the box is and is ticked.
TEST_F(CfgControlTable, TheEnrichmentByRpmFollowsItsFirmwareAndItsBox)
{
    struct Case
    {
        const char *name;
        int version;
        bool small, variant;
        int model;
        bool present;
    };
    const Case cases[] = {
        {"small 3.86", 386, true, false, 3, true},   {"small 3.86, model 12", 386, true, false, 12, false},
        {"small 3.59", 359, true, false, 3, false},  {"variant", 186, true, true, 1, true},
        {"big 8.86", 886, false, false, 8, false},
    };
    CFG_Page_Controls &f = *CFG_Pages();
    for (const Case &c : cases) {
        for (const bool ticked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ticked ? " ticked" : " unticked"));
            Config_Object.Enrichment_Petrol_ON = ticked;
            CFG_To_Controls();
            Identify_Full();
            FW_Ident.FW_Version_Number = c.version;
            FW_Ident.FW_Small_Family_Flag = c.small;
            FW_Ident.FW_Byte_Order_Flag = !c.small;
            FW_Ident.FW_Variant_Flag = c.variant;
            FW_Ident.FW_Model_Index = c.model;
            CFG_Features_Apply();
            EXPECT_EQ(f.CheckBox_CFG_PI_Enrich_Power_On->isEnabled(), c.present);
            EXPECT_EQ(f.Label_CFG_PI_Enrich_Power->isEnabled(), c.present);
            for (QWidget *w : {static_cast<QWidget *>(f.EditFloat_CFG_PI_Enrich_Power_RPM),
                               static_cast<QWidget *>(f.EditFloat_CFG_PI_Enrich_Power_Time),
                               static_cast<QWidget *>(f.Label_CFG_PI_Enrich_Power_Time)})
                EXPECT_EQ(w->isEnabled(), c.present && ticked) << w->objectName().toStdString();
            EXPECT_EQ(Config_Object.Enrichment_Petrol_ON, ticked) << "a greyed box keeps its field";
        }
    }
    FW_Ident = FW_Ident_Class();
}

TEST_F(CfgControlTable, SequentialOnlyRowsFollowTheInjectionKind)
{
    CFG_Handlers_Connect();
    CFG_To_Controls();
    for (QWidget *w : form->findChildren<QWidget *>())
        w->setEnabled(true);
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == CFG_Enabling::Sequential_Only)
            qobject_cast<QCheckBox *>(CFG_Row_Widget(row))->setChecked(true);
    for (QRadioButton *kind : {CFG_Pages()->RadioButton_CFG_PI_Inj_Group, CFG_Pages()->RadioButton_CFG_PI_Inj_Seq}) {
        kind->setChecked(true);
        CFG_Injection_Type_Changed();
        const bool sequential = kind == CFG_Pages()->RadioButton_CFG_PI_Inj_Seq;
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            if (row.Enabled_By != CFG_Enabling::Sequential_Only)
                continue;
            SCOPED_TRACE(std::string(row.Name) + (sequential ? " sequential" : " group"));
            EXPECT_EQ(CFG_Row_Widget(row)->isEnabled(), sequential);
            EXPECT_EQ(CFG_Row_Caption(row)->isEnabled(), sequential);
            if (!sequential) {
                EXPECT_EQ(CFG_Row_Control_Value(row), 0) << "unticked";
                EXPECT_EQ(CFG_Row_Value(row), 0) << "and its field cleared";
            }
        }
    }
}

TEST_F(CfgControlTable, ThePointerOverAControlShowsItsCaptionsHintAndABoxsCaptionTogglesIt)
{
    CFG_Handlers_Connect();
    CFG_To_Controls();
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        SCOPED_TRACE(row.Name);
        QLabel *caption = CFG_Row_Caption(row);
        QWidget *control = CFG_Row_Widget(row);
        caption->setEnabled(true);
        control->setEnabled(true);
        caption->setToolTip(QStringLiteral("hint of ") + QLatin1String(row.Name));
        CFG_Pages()->Label_CFG_Hint->clear();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(control, &enter);
        if (row.Pointer_Passive) {
            EXPECT_FALSE(CFG_Pages()->Label_CFG_Hint->text().contains(caption->toolTip())) << "its page shows its hint";
            continue;
        }
        if (row.Pointer_Caption) {
            // The pointer over the control shows the other label's hint; over the caption, none.
            QLabel *other = CFG_Pages()->*row.Pointer_Caption;
            other->setToolTip(QStringLiteral("hint over ") + QLatin1String(row.Name));
            CFG_Pages()->Label_CFG_Hint->clear();
            QCoreApplication::sendEvent(control, &enter);
            EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), other->toolTip());
            CFG_Pages()->Label_CFG_Hint->clear();
            QCoreApplication::sendEvent(caption, &enter);
            EXPECT_TRUE(CFG_Pages()->Label_CFG_Hint->text().isEmpty()) << CFG_Pages()->Label_CFG_Hint->text().toStdString();
            continue;
        }
        // A row whose pointer routine is its own is tested with its handler.
        if (!row.Pointer_Own) {
            EXPECT_TRUE(CFG_Pages()->Label_CFG_Hint->text().contains(caption->toolTip()))
                << CFG_Pages()->Label_CFG_Hint->text().toStdString();
        }
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), caption->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            const bool before = box->isChecked();
            QCoreApplication::sendEvent(caption, &press);
            if (row.Caption_Passive)
                EXPECT_EQ(box->isChecked(), before) << "a caption shared by a pair leaves the boxes alone";
            else
                EXPECT_NE(box->isChecked(), before) << "a box's caption toggles it";
        } else if (auto *radio = qobject_cast<QRadioButton *>(control)) {
            {
                // A ticked button of an exclusive set cannot be unticked while it is exclusive.
                const QSignalBlocker quiet(radio);
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(true);
            }
            QCoreApplication::sendEvent(caption, &press);
            if (row.Caption_Passive) {
                EXPECT_FALSE(radio->isChecked()) << "a passive caption leaves its button alone";
            } else {
                EXPECT_TRUE(radio->isChecked()) << "a radio button's caption ticks it";
                EXPECT_EQ(CFG_Row_Value(row), 1) << "through its change";
            }
        }
    }
}

TEST_F(CfgControlTable, TheRowsGreyedWithAParameterFollowIt)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (!row.Greyed_While_Sending)
            continue;
        SCOPED_TRACE(row.Name);
        ASSERT_NE(row.Param_ID, 0);
        for (QWidget *w : form->findChildren<QWidget *>())
            w->setEnabled(true);
        if (row.Governor) {
            // A row that follows a box is left alone while the box is not ticked.
            QCheckBox *box = CFG_Pages()->*row.Governor;
            box->setChecked(false);
            CFG_Rows_Enable_With_Parameter(row.Param_ID, false);
            EXPECT_TRUE(CFG_Row_Widget(row)->isEnabled()) << "its box is not ticked";
            box->setChecked(true);
        }
        const int other_id = row.Param_ID == 65 ? 66 : 65;
        CFG_Rows_Enable_With_Parameter(other_id, false);
        EXPECT_TRUE(CFG_Row_Widget(row)->isEnabled()) << "another parameter leaves it alone";
        CFG_Rows_Enable_With_Parameter(other_id, true);
        CFG_Rows_Enable_With_Parameter(row.Param_ID, false);
        EXPECT_FALSE(CFG_Row_Widget(row)->isEnabled());
        EXPECT_TRUE(CFG_Row_Caption(row)->isEnabled()) << "the caption stays";
        for (const CFG_Control_Row &other : CFG_Control_Table())
            if (other.Param_ID != row.Param_ID || !other.Greyed_While_Sending) {
                EXPECT_TRUE(CFG_Row_Widget(other)->isEnabled()) << other.Name;
            }
        CFG_Rows_Enable_With_Parameter(row.Param_ID, true);
        EXPECT_TRUE(CFG_Row_Widget(row)->isEnabled());
    }
}

TEST_F(CfgControlTable, TheLanguagePassGivesEveryRowItsHint)
{
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    CFG_Control_Table_Register();
    LNG_Apply_CFG_Hints();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    const QList<LNG_Text_Pair> pairs = LNG_CFG_Hint_Pairs();
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        SCOPED_TRACE(row.Name);
        if (!row.Hint_Key) {
            EXPECT_FALSE(row.Hint_On_Control);
            continue;
        }
        const QString text = LNG_Text_Or_Key(QLatin1String(row.Hint_Key));
        EXPECT_FALSE(text.isEmpty());
        // A caption whose hint is composed keeps its own; the control shows the row's.
        if (!row.Hint_Control_Only) {
            EXPECT_EQ(CFG_Row_Caption(row)->toolTip(), text);
        }
        if (row.Hint_On_Control) {
            EXPECT_EQ(CFG_Row_Widget(row)->toolTip(), text);
        }
        int listed = 0;
        for (const LNG_Text_Pair &pair : pairs)
            if (pair.Control == QLatin1String(row.Caption_Name) || pair.Control == QLatin1String(row.Name))
                ++listed;
        EXPECT_EQ(listed, row.Hint_On_Control && !row.Hint_Control_Only ? 2 : 1) << "listed once among the configuration hints";
    }
}

// Each enabling routine greys and ungreys the rows that name it (with their captions, but for the
// cut-off time, whose caption is its box's); the adaptation's rows only where their firmware or
// the sensors allow.
TEST_F(CfgControlTable, TheRowsOfAnEnablingFollowItsRoutine)
{
    struct Enabling_Case
    {
        const char *name;
        CFG_Enabling enabling;
        void (*routine)(bool);
        bool captions;
    };
    const Enabling_Case cases[] = {
        {"sensors", CFG_Enabling::With_Sensors, CFG_Enable_Preheating, true},
        {"sensors, the variant too", CFG_Enabling::Sensors, CFG_Enable_Preheating, true},
        {"blow-off", CFG_Enabling::Blow_Off, CFG_Enable_Blow_Off, true},
        {"cut-off", CFG_Enabling::GPG_Cut_Off, CFG_Enable_GPG_CutOff, false},
        {"petrol point by RPM", CFG_Enabling::GPG_Petrol_By_RPM, CFG_Enable_GPG_PW, false},
        {"gas point by RPM", CFG_Enabling::GPG_Gas_By_RPM, CFG_Enable_GPG_PW, true},
        {"idle petrol RPM", CFG_Enabling::GPG_Idle_RPM, CFG_Enable_GPG_IR, false},
        {"acceleration cycles", CFG_Enabling::Rich_Count, CFG_Enable_Rich_Count, true},
        {"paired gas", CFG_Enabling::Pair_Gas, CFG_Enable_Pair_Gas, true},
        {"enrichment by RPM", CFG_Enabling::Enrich_Power, CFG_Enable_Enrich_Power, true},
        {"temperature break", CFG_Enabling::Temp_Break, CFG_Enable_TempVapBreak, true},
        {"map adaptation", CFG_Enabling::Map_Adaptation, CFG_Enable_DIC, true},
        {"filter factor", CFG_Enabling::Petrol_Filter_Factor, CFG_Enable_Petrol_Filter_Factor, true},
        {"petrol filter", CFG_Enabling::Petrol_Filter, CFG_Enable_Petrol_Filter, true},
        {"pressure-drop enrichment", CFG_Enabling::Enrich_Press_Flag, CFG_Enable_Enrich_Press_Flag, true},
        {"season switch", CFG_Enabling::Season, CFG_Enable_Preheating, true},
        {"season temperature", CFG_Enabling::Season_Temperature, CFG_Enable_Season, false},
        {"injector timing", CFG_Enabling::Injector_Timing, CFG_Enable_Injector_Timing, true},
        {"timing's accelerator", CFG_Enabling::Injector_Accelerator, CFG_Enable_Injector_Timing, true},
    };
    FW_Ident.FW_DIC_Power_Flag = true;
    for (const Enabling_Case &c : cases) {
        int rows = 0;
        for (const bool on : {false, true}) {
            for (const CFG_Control_Row &row : CFG_Control_Table())
                if (row.Enabled_By == c.enabling)
                    for (QWidget *w : {CFG_Row_Widget(row), static_cast<QWidget *>(CFG_Row_Caption(row))})
                        w->setEnabled(!on);
            c.routine(on);
            for (const CFG_Control_Row &row : CFG_Control_Table()) {
                if (row.Enabled_By != c.enabling)
                    continue;
                SCOPED_TRACE(std::string(c.name) + ": " + row.Name + (on ? " on" : " off"));
                ++rows;
                const bool allowed = !row.Feature || row.Feature();
                EXPECT_EQ(CFG_Row_Widget(row)->isEnabled(), on && allowed);
                EXPECT_EQ(CFG_Row_Caption(row)->isEnabled(), c.captions ? on && allowed : !on);
            }
        }
        EXPECT_GT(rows, 0) << c.name;
    }
    // The vacuum is greyed while the sensors are off, and on a level 80 before its date.
    const CFG_Control_Row *vacuum = CFG_Control_Row_Find("EditFloat_DIC_Vacuum");
    ASSERT_NE(vacuum, nullptr);
    EXPECT_TRUE(CFG_Row_Widget(*vacuum)->isEnabled());
    Config_Object.Sensor_OFF = true;
    CFG_Enable_DIC(true);
    EXPECT_FALSE(CFG_Row_Widget(*vacuum)->isEnabled());
    Config_Object.Sensor_OFF = false;
    FW_Ident.FW_Version_Number = 380;
    Config_Object.Program_Date = QStringLiteral("2016.11.01");
    CFG_Enable_DIC(true);
    EXPECT_FALSE(CFG_Row_Widget(*vacuum)->isEnabled());
    Config_Object.Program_Date = QStringLiteral("2016.11.20");
    CFG_Enable_DIC(true);
    EXPECT_TRUE(CFG_Row_Widget(*vacuum)->isEnabled());
}

// The variant firmware greys and unticks the rows it marks; mono injection those that need the
// map (their fields cleared through their handlers).
TEST_F(CfgControlTable, TheVariantAndMonoInjectionGreyAndUntickTheirRows)
{
    CFG_Handlers_Connect();
    CFG_To_Controls();
    int rows = 0;
    for (const bool variant : {true, false}) {
        for (const CFG_Control_Row &row : CFG_Control_Table())
            if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)); box && row.Variant_Greys)
                box->setChecked(true);
        FW_Ident.FW_Variant_Flag = variant;
        Config_Editor_Implementation::Instance().CFG_Variant_Apply();
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            if (!row.Variant_Greys)
                continue;
            SCOPED_TRACE(std::string(row.Name) + (variant ? " variant" : " other firmware"));
            ++rows;
            EXPECT_EQ(CFG_Row_Widget(row)->isEnabled(), !variant);
            EXPECT_EQ(CFG_Row_Caption(row)->isEnabled(), !variant);
            if (Is_Box(row)) {
                EXPECT_EQ(CFG_Row_Control_Value(row), variant ? 0 : 1);
            }
        }
    }
    EXPECT_GT(rows, 0);
    FW_Ident.FW_Variant_Flag = false;
    rows = 0;
    for (QRadioButton *kind : {CFG_Pages()->RadioButton_CFG_PI_Inj_Mono, CFG_Pages()->RadioButton_CFG_PI_Inj_Seq}) {
        const bool mono = kind == CFG_Pages()->RadioButton_CFG_PI_Inj_Mono;
        for (const CFG_Control_Row &row : CFG_Control_Table())
            if (row.Enabled_By == CFG_Enabling::Not_Mono) {
                CFG_Row_Widget(row)->setEnabled(true);
                qobject_cast<QCheckBox *>(CFG_Row_Widget(row))->setChecked(true);
            }
        kind->setChecked(true);
        CFG_Injection_Type_Changed();
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            if (row.Enabled_By != CFG_Enabling::Not_Mono)
                continue;
            SCOPED_TRACE(std::string(row.Name) + (mono ? " mono" : " sequential"));
            ++rows;
            EXPECT_EQ(CFG_Row_Widget(row)->isEnabled(), !mono);
            EXPECT_EQ(CFG_Row_Caption(row)->isEnabled(), !mono);
            EXPECT_EQ(CFG_Row_Value(row), mono ? 0 : 1);
        }
    }
    EXPECT_GT(rows, 0);
}

} // namespace
