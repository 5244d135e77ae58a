/*
 * Wraps the Qt file, font and colour dialogs in objects that remember their settings and last
 * choice. Execute builds or calls the Qt dialog from the stored fields, runs it, and writes the
 * choice back only when the user accepts, so a cancelled run leaves the previous value in place.
 * For files, the filter string is converted before the dialog opens, and the chosen name gets its
 * extension before the path checks.
 */
#include "mainwindow/common_dialogs.h"
#include "mainwindow/modal_box.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QFileInfo>
#include <QFontDialog>

namespace {

// Leaves the named folders out of a file dialog's listing.
class Hidden_Folders_Filter : public QSortFilterProxyModel
{
public:
    Hidden_Folders_Filter(const QStringList &names, QObject *parent) : QSortFilterProxyModel(parent), names_(names) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *model = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!model)
            return true;
        const QModelIndex index = model->index(row, 0, parent);
        // Only folders are matched by name; a plain file with the same name stays listed.
        return !(model->isDir(index) && names_.contains(model->fileName(index), Qt::CaseInsensitive));
    }

private:
    QStringList names_;
};

} // namespace

TFileDialog::TFileDialog(QObject *owner, const QString &name, Kind kind, const QString &filter,
                         const QString &default_ext)
    : QObject(owner), Dialog_Kind(kind), Filter(filter), DefaultExt(default_ext)
{
    setObjectName(name);
}

QStringList TFileDialog::Qt_Filters() const
{
    QStringList result;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Parts are taken in pairs: "Text|*.txt;*.log" becomes "Text (*.txt *.log)", since Qt
    // separates masks with spaces.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString mask = parts[i + 1];
        mask.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QStringLiteral(" (") + mask + QLatin1Char(')');
        // A description that already ends in its own mask is taken as it stands.
        result << (parts[i].endsWith(shown) ? parts[i] : parts[i] + shown);
    }
    // An odd count means a last part without a mask, which is passed on alone. An empty Filter
    // splits into one empty part and so gives an empty list.
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        result << parts.last();
    return result;
}

QString TFileDialog::With_Default_Ext(const QString &file_name) const
{
    // Any existing suffix counts, not just the default one: with "cfg", "map" becomes "map.cfg"
    // but "map.txt" stays.
    if (file_name.isEmpty() || DefaultExt.isEmpty() || !QFileInfo(file_name).suffix().isEmpty())
        return file_name;
    return file_name + QLatin1Char('.') + DefaultExt;
}

bool TFileDialog::Execute(QWidget *parent)
{
    QFileDialog dialog(parent, Title, InitialDir);
    dialog.setObjectName(objectName());
    dialog.setNameFilters(Qt_Filters());
    dialog.setAcceptMode(Dialog_Kind == Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Dialog_Kind == Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!DefaultExt.isEmpty())
        dialog.setDefaultSuffix(DefaultExt);
    // Qt asks before replacing a file unless told not to, so the option is needed when
    // OverwritePrompt is false.
    if (Dialog_Kind == Save && !OverwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!Hidden_Folders.isEmpty()) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true); // a proxy needs the dialog's own widgets
        dialog.setProxyModel(new Hidden_Folders_Filter(Hidden_Folders, &dialog));
    }
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    // A missing folder or a declined creation shows the same dialog object again; only cancelling
    // or a valid choice ends the loop.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const QString chosen = With_Default_Ext(dialog.selectedFiles().first());
        const QFileInfo info(chosen);
        if (PathMustExist && !info.absoluteDir().exists())
            continue;
        if (CreatePrompt && !info.exists()
            && !Modal_Ask(Title, QFileDialog::tr("Create %1?").arg(info.fileName()), QStringLiteral("Create_Prompt"),
                          QMessageBox::Yes, QMessageBox::Question))
            continue;
        FileName = chosen;
        return true;
    }
}

TFontDialog::TFontDialog(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(name);
}

bool TFontDialog::Execute(QWidget *parent)
{
    bool ok = false;
    // On cancel getFont hands back the initial font, so ok is what tells a choice from a cancel.
    const QFont chosen = QFontDialog::getFont(&ok, Font, parent);
    if (ok)
        Font = chosen;
    return ok;
}

TColorDialog::TColorDialog(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(name);
}

bool TColorDialog::Execute(QWidget *parent)
{
    // A cancelled colour dialog returns an invalid colour, which must not overwrite the stored
    // one.
    const QColor chosen = QColorDialog::getColor(Color, parent);
    if (!chosen.isValid())
        return false;
    Color = chosen;
    return true;
}
