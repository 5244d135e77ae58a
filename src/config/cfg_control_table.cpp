/*
 * Moves values between the fields of Config_Object and the controls of a settings page, driven by
 * a table whose rows tie a control to a field, a tag, a caption and optional hooks. Lookups scan
 * that table and give the first match, and the widget is then reached through CFG_Row_Widget and
 * cast to the kind wanted. CFG_Row_Value and CFG_Row_Set_Value are the numeric way in and out of a
 * field, whatever its type. Lists must be filled by CFG_Rows_Lists_Build before CFG_Row_List_Show
 * can select an item. The remaining functions enable, grey or untick whole groups of rows.
 */
#include "config/cfg_control_table.h"

#include "config/cfg_control_ops.h"
#include "config/diagnostics_config_interface.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_default_values.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "config/config_types.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cstring>
#include <type_traits>

namespace {
using P = CFG_Page_Controls;
using C = Config_Class;
} // namespace

const CFG_Control_Row *CFG_Control_Row_Of_Control(CFG_Control_Row::Control member)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Member == member)
            return &row;
    return nullptr;
}

// A null name matches no row, since the test comes before strcmp; the result is then nullptr, as
// for an unknown name.
const CFG_Control_Row *CFG_Control_Row_Find(const char *name)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (name && std::strcmp(row.Name, name) == 0)
            return &row;
    return nullptr;
}

// The caption text alone may fit several rows, so box must agree too: true accepts only check box
// rows, false only rows of the other kinds.
const char *CFG_Captioned_Control(const char *caption_name, bool box)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (caption_name && std::strcmp(row.Caption_Name, caption_name) == 0
            && std::holds_alternative<QCheckBox *P::*>(row.Member) == box)
            return row.Name;
    return nullptr;
}

// Field and tag must both match, so rows that share one field are told apart by their tag.
const CFG_Control_Row *CFG_Control_Row_Of(CFG_Control_Row::Field field, int tag)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Field_Member == field && row.Tag == tag)
            return &row;
    return nullptr;
}

// Gives nullptr both when no row matches and when the row's widget is not a list, because
// qobject_cast yields null for either.
QComboBox *CFG_Field_List(CFG_Control_Row::Field field, int tag)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field, tag);
    return row ? qobject_cast<QComboBox *>(CFG_Row_Widget(*row)) : nullptr;
}

QWidget *CFG_Field_Control(CFG_Control_Row::Field field, int tag)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field, tag);
    return row ? CFG_Row_Widget(*row) : nullptr;
}

// A non-zero Width in the row wins over the defaults by kind. A list row without one gives 0
// rather than a default width.
int CFG_Row_Width(const CFG_Control_Row &row)
{
    if (row.Width)
        return row.Width;
    if (std::holds_alternative<TSpinEditFloat *P::*>(row.Member))
        return CFG_Edit_Width;
    return std::holds_alternative<QComboBox *P::*>(row.Member) ? 0 : CFG_Button_Width;
}

bool CFG_Row_Is_Text(const CFG_Control_Row &row)
{
    return std::holds_alternative<QString C::*>(row.Field_Member);
}

namespace {

// A text field's place among the row's items (-1: none of them).
qint32 Text_Item(const CFG_Control_Row &row, const QString &text)
{
    return row.Items ? static_cast<qint32>(row.Items().indexOf(text)) : -1;
}

} // namespace

// The Index hook comes first and its result is returned as it is, without Inverted. A text field
// gives the place of its text among the row's items, or -1.
qint32 CFG_Row_Value(const CFG_Control_Row &row)
{
    if (row.Index)
        return row.Index(row.Tag);
    if (CFG_Row_Is_Text(row))
        return Text_Item(row, Config_Object.*std::get<QString C::*>(row.Field_Member));
    // Text fields have already returned above; the QString branch is there because std::visit must
    // compile for every alternative of the variant.
    const qint32 value = std::visit(
        [](auto field) -> qint32 {
            if constexpr (std::is_same_v<decltype(field), QString C::*>)
                return -1;
            else
                return static_cast<qint32>(Config_Object.*field);
        },
        row.Field_Member);
    // An inverted row reads as 0 or 1 only: a field of 0 gives 1, and a field of 5 gives 0.
    return row.Inverted ? (value ? 0 : 1) : value;
}

// Counterpart of CFG_Row_Value. A Store hook takes over completely: it gets the value before any
// inversion, and its result is ignored here. For a text field, an index outside the items stores
// an empty string, so -1 clears the text.
void CFG_Row_Set_Value(const CFG_Control_Row &row, qint32 value)
{
    if (row.Store) {
        row.Store(row.Tag, value);
        return;
    }
    if (row.Inverted)
        value = value ? 0 : 1;
    std::visit(
        [&row, value](auto field) {
            using T = std::remove_reference_t<decltype(Config_Object.*field)>;
            if constexpr (std::is_same_v<T, bool>)
                Config_Object.*field = value != 0;
            else if constexpr (std::is_same_v<T, QString>)
                Config_Object.*field = row.Items ? row.Items().value(value) : QString();
            else
                Config_Object.*field = value;
        },
        row.Field_Member);
}

// Reads what the control shows, on the same scale as CFG_Row_Value, so Inverted is not applied
// here. A missing widget or one of another kind gives 0.
qint32 CFG_Row_Control_Value(const CFG_Control_Row &row)
{
    QWidget *w = CFG_Row_Widget(row);
    if (auto *edit = qobject_cast<TSpinEditFloat *>(w))
        return edit->SPF_Clamp(edit->Position());
    if (auto *box = qobject_cast<QAbstractButton *>(w))
        return box->isChecked() ? 1 : 0;
    // A text row needs the place among the row's items, not the list's own index. With items A, B,
    // C and a list offering only A and C, choosing C gives 2 although its index in the list is 1.
    if (auto *list = qobject_cast<QComboBox *>(w))
        return CFG_Row_Is_Text(row) ? (list->currentIndex() < 0 ? -1 : Text_Item(row, list->currentText()))
                                    : list->currentIndex();
    return 0;
}

void CFG_Box_Background_Set(QWidget *control, TColor colour, bool window)
{
    if (!control)
        return;
    if (window)
        Color_Back_Set(control, colour);
    QPalette palette = control->palette();
    const QColor c = Color_To_QColor(colour);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    control->setPalette(palette);
    // A list without an edit is drawn by the style as a button, shaded from its colour, so that
    // none of its pixels would wear it: its face is filled with the colour itself.
    if (auto *list = qobject_cast<QComboBox *>(control); list && !list->isEditable()) {
        const QString sheet = QStringLiteral("QComboBox:enabled { background-color: %1; border: 1px solid #8c8c8c;"
                                             " border-radius: 2px; padding: 1px 4px; }")
                                  .arg(c.name());
        // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again.
        if (list->styleSheet() != sheet)
            list->setStyleSheet(sheet);
    }
}

namespace {

// The colour follows the stored value, not the list's selection, so call this after the field has
// been written.
void List_Colour(const CFG_Control_Row &row, QComboBox *list)
{
    if (row.Colour)
        CFG_Box_Background_Set(list, Color_Get(row.Colour(CFG_Row_Value(row))), false);
}

} // namespace

// Signals are not blocked while the lists are refilled, so a slot already connected to a list sees
// these index changes.
void CFG_Rows_Lists_Build()
{
    const TColor without_default = Color_Get(Color_MSG_WithoutDef_CFG);
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row));
        if (!list)
            continue;
        if (row.Items) {
            const QStringList items = row.Items();
            list->clear();
            list->addItems(items);
            list->setCurrentIndex(items.isEmpty() ? -1 : 0);
        }
        if (row.Tag)
            list->setProperty("Tag", row.Tag);
        if (row.Start_Colour)
            CFG_Box_Background_Set(list, without_default);
    }
}

// Shows the stored value without emitting the list's signals, so that displaying a value is not
// taken for a choice by the user.
void CFG_Row_List_Show(const CFG_Control_Row &row)
{
    auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row));
    if (!list)
        return;
    if (CFG_Row_Is_Text(row)) {
        // The item of the stored text (the list may offer fewer than the row's items); a text it
        // does not offer stays shown, greyed, in its place.
        const QString text = Config_Object.*std::get<QString C::*>(row.Field_Member);
        const QSignalBlocker quiet(list);
        const int index = text.isEmpty() ? -1 : list->findText(text, Qt::MatchExactly);
        list->setCurrentIndex(index);
        if (index < 0)
            list->setPlaceholderText(text);
        List_Colour(row, list);
        return;
    }
    {
        const QSignalBlocker quiet(list);
        // Clearing the selection first leaves the list blank when the value cannot be shown. With
        // Min 0, Max 3 and three items, a stored 3 is within the range but fails the count test.
        list->setCurrentIndex(-1);
        const qint32 item = CFG_Row_Value(row);
        if (item >= row.Min && item <= row.Max && item < list->count())
            list->setCurrentIndex(item);
    }
    List_Colour(row, list);
}

// Works from the current text, not the index, so text typed into an editable list counts only if
// it equals an item. Returns true only when the value was stored.
bool CFG_Row_List_Store(const CFG_Control_Row &row)
{
    auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row));
    if (!list)
        return false;
    // A text field takes an item the list offers, by its place among the row's items.
    const bool offered = list->findText(list->currentText(), Qt::MatchExactly) >= 0;
    const int item = CFG_Row_Is_Text(row) ? (offered ? Text_Item(row, list->currentText()) : -1)
                                          : list->findText(list->currentText(), Qt::MatchExactly);
    // A text that was not found is -1, which this range test refuses as long as Min is 0 or more.
    bool stored = item >= row.Min && item <= row.Max;
    // The hook is called directly, not through CFG_Row_Set_Value, because it can refuse the item
    // and that answer is needed here.
    if (stored && row.Store)
        stored = row.Store(row.Tag, item);
    else if (stored)
        CFG_Row_Set_Value(row, item);
    // After a refusal the list goes back to the stored value, so the page does not show a choice
    // that was not taken.
    if (!stored) {
        CFG_Row_List_Show(row);
        return false;
    }
    List_Colour(row, list);
    return true;
}

// Acts only on rows whose widget is a TSpinEditFloat; its signals are blocked while the stored
// value is put in.
void CFG_Field_Show(CFG_Control_Row::Field field, int tag)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field, tag);
    auto *edit = row ? qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row)) : nullptr;
    if (!edit)
        return;
    const QSignalBlocker quiet(edit);
    edit->Set_Position(CFG_Row_Value(*row));
}

// Under the rules None and Enable_When a feature is never reported missing, even if the row has a
// Feature hook. Under the others, a row without the hook counts as present.
bool CFG_Row_Feature_Missing(const CFG_Control_Row &row)
{
    switch (row.Feature_Rule) {
    case CFG_Feature_Rule::Enable:
    case CFG_Feature_Rule::Pair:
    case CFG_Feature_Rule::Grey_Without:
        return row.Feature && !row.Feature();
    case CFG_Feature_Rule::None:
    case CFG_Feature_Rule::Enable_When:
        break;
    }
    return false;
}

namespace {

// Whether the caption belongs to a row whose feature the firmware lacks: a caption shared by rows
// stays greyed with the one the firmware lacks, whichever of them is enabled.
bool Caption_Feature_Missing(const QLabel *caption)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (CFG_Row_Feature_Missing(row) && CFG_Row_Caption(row) == caption)
            return true;
    return false;
}

} // namespace

void CFG_Rows_Enable(CFG_Enabling enabling, bool on, bool captions)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (row.Enabled_By != enabling)
            continue;
        const bool usable = on && !CFG_Row_Feature_Missing(row);
        if (QWidget *w = CFG_Row_Widget(row)) {
            CFG_Sending_Grey_Forget(w);
            w->setEnabled(usable);
        }
        // Rows are handled in turn and the last one sharing a caption decides its state, so the
        // whole table is checked for a missing feature each time. With captions false the labels
        // keep their state.
        if (QLabel *caption = captions ? CFG_Row_Caption(row) : nullptr)
            caption->setEnabled(usable && !Caption_Feature_Missing(caption));
    }
}

// Only the boxes change here. Config_Object is not written, and the toggled signals are not
// blocked.
void CFG_Rows_Untick(CFG_Enabling enabling)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == enabling)
            if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)))
                box->setChecked(false);
}

bool CFG_Rows_Ticked(CFG_Enabling enabling)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == enabling)
            if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)); box && box->isChecked())
                return true;
    return false;
}

void CFG_Rows_Enable_Variant(bool on)
{
    // The cast gives both entries of the braced list the same type, which the loop needs; either
    // pointer may be null.
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Variant_Greys)
            for (QWidget *w : {CFG_Row_Widget(row), static_cast<QWidget *>(CFG_Row_Caption(row))})
                if (w)
                    w->setEnabled(on && !CFG_Row_Feature_Missing(row));
}

void CFG_Rows_Untick_Variant()
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Variant_Greys)
            if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)))
                box->setChecked(false);
}

// The caption's enabled state decides which rows are cleared, so the captions must be up to date
// first, as after CFG_Rows_Enable with captions on. Rows without a caption are left alone. A label
// also counts as disabled while a parent widget is.
void CFG_Rows_Clear_Greyed(CFG_Enabling enabling)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        QLabel *caption = CFG_Row_Caption(row);
        if (row.Enabled_By != enabling || !caption || caption->isEnabled())
            continue;
        if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)))
            box->setChecked(false);
        // The 0 is a control value, not a raw field value: without a Store hook, an inverted row's
        // field becomes 1 and a text row takes its first item.
        CFG_Row_Set_Value(row, 0);
    }
}
