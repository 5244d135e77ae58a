#pragma once
// A label beside a check box or radio button acts on it when clicked: the OBD windows and page
// call On_Label_Click with what the click does (toggle the box, select the button).

#include <QEvent>
#include <QLabel>
#include <QObject>

#include <functional>
#include <utility>

class OBD_Label_Click : public QObject
{
public:
    OBD_Label_Click(QLabel *label, std::function<void()> action)
        : QObject(label), Action(std::move(action))
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *label = static_cast<QLabel *>(watched);
            if (label->isEnabled() && Action)
                Action();
            return true;
        }
        return false;
    }

private:
    std::function<void()> Action;
};

inline void On_Label_Click(QLabel *label, std::function<void()> action)
{
    new OBD_Label_Click(label, std::move(action));
}
