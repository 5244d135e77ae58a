#include "core_ui/named_widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>

namespace {

// Counts the objects added to or removed from any parent: a table gathered at one count holds
// while the count stays.
class Tree_Changes : public QObject
{
public:
    quint64 Count = 1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ChildAdded || type == QEvent::ChildRemoved)
            ++Count;
        return false;
    }
};

Tree_Changes *Changes()
{
    static QPointer<Tree_Changes> changes;
    if (!changes && QCoreApplication::instance()) {
        changes = new Tree_Changes;
        changes->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(changes);
    }
    return changes.data();
}

quint64 walks = 0;

QObject *Walk(const QWidget *root, QLatin1String name, const QMetaObject &kind)
{
    ++walks;
    return qt_qFindChild_helper(root, QString(name), kind, Qt::FindChildrenRecursively);
}

struct Name_Table
{
    QPointer<const QWidget> Root;
    quint64 Count = 0;      // the change count the table was gathered at (0: none)
    quint64 Seen_Count = 0; // the change count at the last look-up
    QHash<QString, QList<QPointer<QObject>>> Objects;
};

// The objects below `parent` in the order findChild visits them: the children, then each child's
// own tree in turn.
void Gather(const QObject *parent, QHash<QString, QList<QPointer<QObject>>> &objects)
{
    const QObjectList &children = parent->children();
    for (QObject *child : children) {
        const QString name = child->objectName();
        if (!name.isEmpty())
            objects[name].append(child);
    }
    for (QObject *child : children)
        Gather(child, objects);
}

Name_Table &Table_Of(const QWidget *root)
{
    // A few windows are asked by name (the main one above all); their tables are kept side by side.
    static QList<Name_Table> tables;
    for (qsizetype i = tables.size() - 1; i >= 0; --i)
        if (!tables[i].Root)
            tables.removeAt(i);
    for (Name_Table &t : tables)
        if (t.Root == root)
            return t;
    tables.append(Name_Table{});
    tables.last().Root = root;
    return tables.last();
}

} // namespace

quint64 Named_Widget_Walks()
{
    return walks;
}

QObject *Named_Object(const QWidget *root, QLatin1String name, const QMetaObject &kind)
{
    if (!root)
        return nullptr;
    Tree_Changes *changes = Changes();
    if (!changes)
        return Walk(root, name, kind);
    Name_Table &table = Table_Of(root);
    const quint64 now = changes->Count;
    if (table.Count != now) {
        // The tree changed since the table was gathered: while it keeps changing between look-ups
        // (the window is being built) a look-up walks the tree; the second look-up without a change
        // in between gathers the table anew.
        const bool settled = table.Seen_Count == now;
        table.Seen_Count = now;
        if (!settled)
            return Walk(root, name, kind);
        table.Objects.clear();
        ++walks;
        Gather(root, table.Objects);
        table.Count = now;
    }
    const auto found = table.Objects.constFind(QString(name));
    if (found == table.Objects.constEnd())
        return nullptr;
    for (const QPointer<QObject> &object : *found) {
        if (!object || object->objectName() != name) {
            // Renamed or gone without a change of parents: the tree answers.
            table.Count = 0;
            return Walk(root, name, kind);
        }
        if (kind.cast(object.data()))
            return object.data();
    }
    return nullptr;
}

QWidget *Top_Window(QLatin1String name)
{
    for (QWidget *top : Top_Windows())
        if (top->objectName() == name)
            return top;
    return nullptr;
}

QWidgetList Top_Windows()
{
    return QApplication::topLevelWidgets();
}
