/*
 * Keeps a list of short messages turning on one label, and raises or withdraws the controller's
 * fault messages in it. The timer's tick moves an index through the list; adding or removing a
 * message moves it too. A fault update turns the two fault bytes into add and remove calls that
 * identify a message by its text, so the texts are cached and exchanged together when the language
 * changes. The errors page works through two shared flags: one asks the next fault update to take
 * the fault messages off, the other makes a turn lay the highlight on again.
 */
#include "mainwindow/status_line.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/link_forms_interface.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <memory>

QvIND_Class::QvIND_Class(QLabel *label, QTimer *timer, std::function<void()> info_line)
    : Label(label), Timer(timer), Info_Line(std::move(info_line))
{
}

void QvIND_Class::Show(const QString &text, Color_Item_Id colour_item)
{
    if (!Label)
        return;
    QPalette palette = Label->palette();
    palette.setColor(QPalette::Window, TColor_To_QColor(Color_Get(colour_item)));
    palette.setColor(QPalette::WindowText, TColor_To_QColor(Color_Get(Color_Item_Id(colour_item + 1))));
    Label->setPalette(palette);
    Label->setAutoFillBackground(!Color_Is_Skinned());
    Label->setText(text);
}

void QvIND_Class::Blank()
{
    if (Label)
        Label->clear();
    if (Info_Line)
        Info_Line();
    else
        Link_Indicators().Info_Line_Update();
}

void QvIND_Class::IND_Show_Message(const QString &text, Color_Item_Id colour_item)
{
    Show(text, colour_item);
    if (Timer && !Timer->isActive())
        Timer->start();
}

void QvIND_Class::IND_Add_Message(const QString &text, Color_Item_Id colour_item)
{
    // The text alone decides what counts as a duplicate; the colour of the first entry stays. The
    // early return lets the fault update call this on every pass without moving the rotation.
    for (const Message &m : Messages)
        if (m.Text == text)
            return;
    Messages.append({colour_item, text});
    // The new message is the last one, so the blank turn follows it: as the third message it sets
    // Index to 3, the next tick makes 4, which is past Count, and Index returns to 0.
    Index = Count();
    IND_Show_Message(text, colour_item);
}

void QvIND_Class::IND_Remove_Message(const QString &text)
{
    for (qsizetype k = 0; k < Messages.size(); ++k) {
        if (Messages[k].Text == text) {
            Messages.removeAt(k);
            IND_Next_Message();
            // Texts are unique in the list, so one hit is enough. A text that is not found causes
            // no turn, which keeps the fault update quiet for faults that are absent.
            return;
        }
    }
}

void QvIND_Class::IND_Next_Message()
{
    // Stopping and starting again gives the next message a whole period even when the call comes
    // from a removal between two ticks. With an empty list the timer stays stopped until a message
    // is shown.
    if (Timer)
        Timer->stop();
    if (Messages.isEmpty()) {
        Blank();
        return;
    }
    ++Index;
    // A removal shortens the list without changing Index, so the test is for greater, not equal:
    // with Index 3 of 3, one removal leaves Count at 2 and Index at 4, which gives the blank turn.
    if (Index > Count()) {
        Blank();
        Index = 0;
    } else {
        const Message &m = Messages[Index - 1];
        Show(m.Text, m.Color_Item);
    }
    if (Timer)
        Timer->start();
    // Showing a message repainted the label: the errors-page highlight is laid on again while
    // that page shows, and forgotten once it does not.
    if (IND_Flags.IND_Highlight_On) {
        const TForm_Orvix *f = Form_Orvix;
        if (f && f->Panel_ERR && !f->Panel_ERR->isHidden())
            IND_Highlight_Errors();
        else
            IND_Flags.IND_Highlight_On = false;
    }
}

void QvIND_Class::IND_Clear_Messages()
{
    // The timer is not touched: if it runs, its next tick finds the list empty and stops it.
    Messages.clear();
    Index = 0;
    Status_Flags = 0;
    Blank();
}

void QvIND_Class::IND_Restart()
{
    Messages.clear();
    IND_Next_Message();
}

namespace {
std::unique_ptr<QvIND_Class> Status_Line;
}

// Fetch the pointer anew for each use, because Status_Line_Create destroys the former object.
QvIND_Class *QvIND() { return Status_Line.get(); }

void Status_Line_Create(TForm_Orvix *form)
{
    QLabel *label = form ? form->Label_INF_Error : nullptr;
    QTimer *timer = form ? form->Timer_ViewMSG : nullptr;
    Status_Line = std::make_unique<QvIND_Class>(label, timer);
    if (timer) {
        // Three messages make a round of 8 s: three turns of 2 s and the blank one.
        timer->setInterval(2000);
        // The timer is the context: the connection ends with the window. One connection only.
        QObject::disconnect(timer, &QTimer::timeout, timer, nullptr);
        QObject::connect(timer, &QTimer::timeout, timer, [] {
            // Looked up at each tick, not captured, so the connection follows a replaced line.
            if (QvIND_Class *line = QvIND())
                line->IND_Next_Message();
        });
    }
}

// ---- Controller fault messages ------------------------------------------------------------------

IND_Flags_Record IND_Flags;

QStringList IND_Fault_Texts::All() const
{
    // A text added to the record must be listed here too, otherwise neither a language change nor
    // a switch-off takes it off the line.
    return {TempVap, TempVap + QLatin1Char(' ') + TempVap_Break, TempGas, PressVap, PressCol,
            Link_Inject, Leakage, Short_Circuit, Check_Engine};
}

namespace {

struct Fault_Text_Cache
{
    IND_Fault_Texts Texts;
    QString Language;
    int Charset = 0;
    bool Valid = false;
};

Fault_Text_Cache &Fault_Cache()
{
    static Fault_Text_Cache cache;
    return cache;
}

IND_Fault_Texts Fault_Texts_Fetch()
{
    LNG_Load();
    IND_Fault_Texts t;
    t.TempVap = LNG_Text(QStringLiteral("Memo_ERR_TempVap_Current_1"));
    t.TempVap_Break = LNG_Text(QStringLiteral("MSG_ERR_TempVap_Break"));
    t.TempGas = LNG_Text(QStringLiteral("Memo_ERR_TempGas_Current_1"));
    t.PressVap = LNG_Text(QStringLiteral("Memo_ERR_PressVap_Current_1"));
    t.PressCol = LNG_Text(QStringLiteral("Memo_ERR_PressCol_Current_1"));
    t.Link_Inject = LNG_Text(QStringLiteral("Memo_ERR_Link_Inject_1")) + QLatin1Char(' ')
                    + LNG_Text(QStringLiteral("Memo_ERR_Link_Inject_2"));
    t.Leakage = LNG_Text(QStringLiteral("Memo_ERR_Press_Leakage_Gas"));
    t.Short_Circuit = LNG_Text(QStringLiteral("Memo_ERR_Short_Circuit"));
    t.Check_Engine = LNG_Text(QStringLiteral("Memo_ERR_Check_Engine"));
    LNG_Free();
    return t;
}

// One row of the table: the message is on the line exactly while its condition holds.
void Fault_Row(QvIND_Class &line, bool present, const QString &text)
{
    if (present)
        line.IND_Add_Message(text, IND_Fault_Item);
    else
        line.IND_Remove_Message(text);
}

} // namespace

const IND_Fault_Texts &IND_Fault_Texts_Current(QvIND_Class *line)
{
    Fault_Text_Cache &c = Fault_Cache();
    if (c.Valid && c.Language == Settings.Language && c.Charset == Settings.Font_Charset)
        return c.Texts;
    // Fetched before the cache is overwritten, since the old texts are needed to find the messages
    // to remove. Texts equal in both languages stay on the line.
    const IND_Fault_Texts fresh = Fault_Texts_Fetch();
    if (c.Valid && line) {
        // Messages are removed by their text: those of the former language would stay for good.
        const QStringList now = fresh.All();
        for (const QString &old : c.Texts.All())
            if (!now.contains(old))
                line->IND_Remove_Message(old);
    }
    c.Texts = fresh;
    c.Language = Settings.Language;
    c.Charset = Settings.Font_Charset;
    c.Valid = true;
    return c.Texts;
}

// Each bit stands for one row: Fault_Byte_1 = 0x11 raises the vaporizer message and, unless
// FW_Variant_Flag is set, the TempGas message. Settings.ERR_Indic_GEN is not consulted here, so a
// call raises messages whatever the switch says.
void IND_Update_Error_Messages(QvIND_Class &line, const IND_Fault_Inputs &in, const IND_Fault_Texts &texts)
{
    const quint8 f1 = in.Fault_Byte_1, f2 = in.Fault_Byte_2;
    const QString broken = texts.TempVap + QLatin1Char(' ') + texts.TempVap_Break;

    // Vaporizer temperature sensor, in the form the prohibition switch asks for, never both.
    if (f1 & 0x01) {
        line.IND_Remove_Message(in.PG_TempVapBreak_ON ? texts.TempVap : broken);
        line.IND_Add_Message(in.PG_TempVapBreak_ON ? broken : texts.TempVap, IND_Fault_Item);
    } else {
        line.IND_Remove_Message(texts.TempVap);
        line.IND_Remove_Message(broken);
    }
    if (!in.FW_Variant_Flag) {
        Fault_Row(line, f1 & 0x10, texts.TempGas);
        Fault_Row(line, f2 & 0x01, texts.PressVap);
        Fault_Row(line, f2 & 0x10, texts.PressCol);
    }
    if (in.Open_Injector_Check) {
        Fault_Row(line, f2 & 0x02, texts.Link_Inject);
        Fault_Row(line, f2 & 0x04, texts.Leakage);
        Fault_Row(line, f2 & 0x08, texts.Short_Circuit);
    }
    if (in.FW_Level_82_Big)
        Fault_Row(line, f1 & 0x40, texts.Check_Engine);

    // Carried out after the rows, so that a message raised a few lines above leaves as well.
    if (IND_Flags.IND_Clear_Request) {
        IND_Flags.IND_Clear_Request = false;
        Settings.ERR_Indic_GEN = false;
        for (const QString &text : texts.All())
            line.IND_Remove_Message(text);
    }
}

void IND_Update_Error_Messages()
{
    QvIND_Class *line = QvIND();
    if (!line)
        return;
    IND_Fault_Inputs in;
    in.Fault_Byte_1 = Live.Fault_Byte_36;
    in.Fault_Byte_2 = Live.Fault_Byte_37;
    in.FW_Variant_Flag = FW_Ident.FW_Variant_Flag;
    in.Open_Injector_Check = Fault_Check_Inputs().Open_Injector_Check();
    in.FW_Level_82_Big = FW_Level_82_Big();
    in.PG_TempVapBreak_ON = Config_Object.PG_TempVapBreak_ON;
    const bool was_on = Settings.ERR_Indic_GEN;
    IND_Update_Error_Messages(*line, in, IND_Fault_Texts_Current(line));
    // A switch-off carried out here: the switch shows it even if the page was refilled meanwhile.
    if (was_on && !Settings.ERR_Indic_GEN && Form_Orvix && Form_Orvix->CheckBox_ERR_Indic_GEN)
        Form_Orvix->CheckBox_ERR_Indic_GEN->setChecked(false);
}

// ---- Errors-page highlight and fault switch -----------------------------------------------------

namespace {

void Paint_Background(QWidget *control, const QColor &colour)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

} // namespace

void IND_Highlight_Errors()
{
    IND_Flags.IND_Highlight_On = true;
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    const QColor selected = TColor_To_QColor(Color_Selected);
    if (QLabel *status = f->Label_INF_Error) {
        Paint_Background(status, selected);
        QPalette palette = status->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        status->setPalette(palette);
    }
    Paint_Background(f->Label_ERR_Indic_GEN, selected);
    Paint_Background(f->CheckBox_ERR_Indic_GEN, selected);
}

void IND_Unhighlight_Errors()
{
    // Cleared before the turn at the end: IND_Next_Message would otherwise lay the highlight on
    // again while the errors page shows.
    IND_Flags.IND_Highlight_On = false;
    if (TForm_Orvix *f = Form_Orvix) {
        const QColor face = QApplication::palette().color(QPalette::Button);
        Paint_Background(f->Label_ERR_Indic_GEN, face);
        Paint_Background(f->CheckBox_ERR_Indic_GEN, face);
    }
    if (QvIND_Class *line = QvIND())
        line->IND_Next_Message();
}

void CheckBox_ERR_Indic_GEN_Click(bool ticked)
{
    // A tick withdraws a request that no update has carried out yet, so a quick untick and tick
    // leave the messages on the line.
    IND_Flags.IND_Clear_Request = false;
    if (ticked) {
        Settings.ERR_Indic_GEN = true;
        return;
    }
    IND_Flags.IND_Clear_Request = true;
    // Without a controller no status reply comes to carry the request out; the choice is kept now.
    if (!Link_Connected) {
        IND_Flags.IND_Clear_Request = false;
        Settings.ERR_Indic_GEN = false;
        if (QvIND_Class *line = QvIND())
            for (const QString &text : IND_Fault_Texts_Current(line).All())
                line->IND_Remove_Message(text);
    }
}

void Label_ERR_Indic_GEN_Click()
{
    // click() acts like the user's own click: it toggles the box, emits clicked and does nothing
    // while the box is disabled.
    if (Form_Orvix && Form_Orvix->CheckBox_ERR_Indic_GEN)
        Form_Orvix->CheckBox_ERR_Indic_GEN->click();
}

void Label_ERR_Indic_GEN_Mouse_Move()
{
    if (!IND_Flags.IND_Highlight_On)
        IND_Highlight_Errors();
}

void Label_ERR_Indic_GEN_Mouse_Leave()
{
    if (IND_Flags.IND_Highlight_On)
        IND_Unhighlight_Errors();
}
