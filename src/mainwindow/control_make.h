#pragma once
// The small routines that make a named control at its place. Captions are applied later by the
// text pass of the language unit, so a control is made without text.
//
// Design_Controls: controls on the main window's root panel. Each keeps its design geometry and is
// shown at Scale_Percent of it (see GEN_Set_Design_Rect).
// Fixed_Controls: controls of a window of its own with a fixed size, placed as given.
//
// A unit takes the routines it uses by name, e.g. `using Design_Controls::Make;`.

#include "mainwindow/design_geometry.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QWidget>

// A label with its text aligned as given.
inline QLabel *Control_Aligned(QLabel *label, Qt::Alignment align)
{
    label->setAlignment(align);
    return label;
}

namespace Design_Controls {

template <class T>
T *Make(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    GEN_Set_Design_Rect(control, left, top, width, height);
    return control;
}

inline QLabel *Label(QWidget *parent, const char *name, int left, int top, int width, int height,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    return Control_Aligned(Make<QLabel>(parent, name, left, top, width, height), align);
}

// A picture box: drawn at its design size by its owner and shown stretched to the current size.
inline QLabel *Image(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *image = Make<QLabel>(parent, name, left, top, width, height);
    image->setScaledContents(true);
    return image;
}

// A panel: raised bevel, button-face background.
inline QFrame *Panel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *panel = Make<QFrame>(parent, name, left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    return panel;
}

// A panel without bevel (containers inside pages).
inline QFrame *Plain_Panel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *panel = Make<QFrame>(parent, name, left, top, width, height);
    panel->setFrameStyle(QFrame::NoFrame);
    return panel;
}

// A push button, with its design caption when given, checkable when asked.
inline QPushButton *Button(QWidget *parent, const char *name, int left, int top, int width, int height,
                           const char *design_caption = nullptr, bool toggle = false)
{
    auto *button = Make<QPushButton>(parent, name, left, top, width, height);
    if (design_caption)
        button->setText(QString::fromUtf8(design_caption));
    button->setCheckable(toggle);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

inline QCheckBox *Check(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    return Make<QCheckBox>(parent, name, left, top, width, height);
}

// A horizontal track bar.
inline QSlider *Track(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *track = Make<QSlider>(parent, name, left, top, width, height);
    track->setOrientation(Qt::Horizontal);
    return track;
}

// A gauge from 0 to 100 without its percentage text.
inline QProgressBar *Gauge(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *gauge = Make<QProgressBar>(parent, name, left, top, width, height);
    gauge->setTextVisible(false);
    gauge->setRange(0, 100);
    gauge->setValue(0);
    return gauge;
}

} // namespace Design_Controls

namespace Fixed_Controls {

template <class T>
T *Make(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

inline QLabel *Label(QWidget *parent, const char *name, int left, int top, int width, int height,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    return Control_Aligned(Make<QLabel>(parent, name, left, top, width, height), align);
}

} // namespace Fixed_Controls
