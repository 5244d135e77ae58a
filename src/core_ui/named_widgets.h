#pragma once

#include <QLatin1String>
#include <QObject>
#include <QWidget>

// Controls of a window by their object name, as `root->findChild<T *>(name)` finds them (the same
// one when names repeat), without walking the whole window for every name: the names of `root`'s
// tree are gathered once into a table, and gathered again after objects have been added to or
// removed from any tree since, as soon as the window is asked again while nothing changes. While
// the widgets are being made, each look-up walks the tree as findChild does.
QObject *Named_Object(const QWidget *root, QLatin1String name, const QMetaObject &kind);

// How many times a look-up has walked a whole tree so far (a table's gathering counts as one).
quint64 Named_Widget_Walks();

template <class T> T *Named_Widget(const QWidget *root, QLatin1String name)
{
    return static_cast<T *>(Named_Object(root, name, T::staticMetaObject));
}

template <class T> T *Named_Widget(const QWidget *root, const char *name)
{
    return Named_Widget<T>(root, QLatin1String(name));
}

// A window of the program by its object name (the first top-level window so named), or null.
QWidget *Top_Window(QLatin1String name);
inline QWidget *Top_Window(const char *name)
{
    return Top_Window(QLatin1String(name));
}

// The program's top-level windows.
QWidgetList Top_Windows();

// A control of any of the program's windows by its object name (searching the windows in turn).
template <class T> T *Top_Window_Control(const char *name)
{
    for (QWidget *top : Top_Windows())
        if (T *w = top->findChild<T *>(QLatin1String(name)))
            return w;
    return nullptr;
}
