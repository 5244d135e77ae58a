/*
 * Decodes pictures through File_Open_Regular, giving a null picture on failure.
 */
#include "core_ui/picture_file.h"

#include "core/file_routines.h"

#include <QFile>
#include <QImageReader>

QImage Picture_File_Read(const QString &path)
{
    QFile file;
    if (File_Open_Regular(path, file) != File_Read_Result::Read)
        return QImage();
    // Reading the already opened file avoids opening the path a second time.
    QImageReader reader(&file);
    return reader.read();
}

QPixmap Picture_File_Pixmap(const QString &path)
{
    const QImage picture = Picture_File_Read(path);
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
}
