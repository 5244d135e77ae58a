#include "mainwindow/status_line.h"

#include "core/main_window_interface.h"
#include "core_ui/user_font.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <memory>

QvIND_Class::QvIND_Class(QLabel *label, QTimer *timer, std::function<void()> info_line)
    : Label(label), Timer(timer), Info_Line(std::move(info_line))
{
}

void QvIND_Class::Show(const QString &text, int colour_item)
{
    if (!Label)
        return;
    QPalette palette = Label->palette();
    palette.setColor(QPalette::Window, TColor_To_QColor(Color_Get(colour_item)));
    palette.setColor(QPalette::WindowText, TColor_To_QColor(Color_Get(colour_item + 1)));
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
        Main_Window().Info_Line_Update();
}

void QvIND_Class::IND_Show_Message(const QString &text, int colour_item)
{
    Show(text, colour_item);
    if (Timer && !Timer->isActive())
        Timer->start();
}

void QvIND_Class::IND_Add_Message(const QString &text, int colour_item)
{
    for (const Message &m : Messages)
        if (m.Text == text)
            return;
    Messages.append({colour_item, text});
    Index = Count();
    IND_Show_Message(text, colour_item);
}

void QvIND_Class::IND_Remove_Message(const QString &text)
{
    for (qsizetype k = 0; k < Messages.size(); ++k) {
        if (Messages[k].Text == text) {
            Messages.removeAt(k);
            IND_Next_Message();
            return;
        }
    }
}

void QvIND_Class::IND_Next_Message()
{
    if (Timer)
        Timer->stop();
    if (Messages.isEmpty()) {
        Blank();
        return;
    }
    ++Index;
    if (Index > Count()) {
        Blank();
        Index = 0;
    } else {
        const Message &m = Messages[Index - 1];
        Show(m.Text, m.Color_Item);
    }
    if (Timer)
        Timer->start();
}

void QvIND_Class::IND_Clear_Messages()
{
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

QvIND_Class *QvIND() { return Status_Line.get(); }

void Status_Line_Create(TForm_Orvix *form)
{
    QLabel *label = form ? form->Label_INF_Error : nullptr;
    QTimer *timer = form ? form->Timer_ViewMSG : nullptr;
    Status_Line = std::make_unique<QvIND_Class>(label, timer);
    if (timer) {
        timer->setInterval(2000);
        // The timer is the context: the connection ends with the window. One connection only.
        QObject::disconnect(timer, &QTimer::timeout, timer, nullptr);
        QObject::connect(timer, &QTimer::timeout, timer, [] {
            if (QvIND_Class *line = QvIND())
                line->IND_Next_Message();
        });
    }
}
