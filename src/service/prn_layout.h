#pragma once

// The print layout file: which report items stand on the page, where, in which sizes, alignments
// and colours, and the service-time table's size; and the service-time cells and printed values a
// car file keeps. Both files are parameter files held by the store of core/prm_file.h.

#include "service/prn_page.h"

#include <QString>

// Print_Dir + name + ".prn"; an empty name is "QV_Default", and so is a name that would lead out of
// the Print folder (a folder part, a drive or "..").
QString PRN_Layout_File(const QString &name);
QString PRN_Layout_Name_Or_Default(const QString &name);

// The page from the parameter file the store holds: defaults first, then every key that is present
// and sound (values outside the layout window's ranges brought into them, unknown item and group
// numbers and second boxes of one item ignored). The store stays held.
void PRN_File_Read(PRN_Page &page, const PRN_Main_Fields &main);
// The page into the held store; keys of empty slots are deleted, other keys stay.
void PRN_File_Write(const PRN_Page &page);

enum class PRN_Layout_Result
{
    Read,
    Missing,        // no such file: the default layout
    Not_Understood, // not a layout (another encoding, junk, too large to read): the default layout,
                    // and the file is left as it is for the rest of the run (the store refuses it)
};
// The layout file at `path`: read it, or build the default layout when it does not exist or holds no
// layout key.
PRN_Layout_Result PRN_Layout_Load(PRN_Page &page, const QString &path, const PRN_Main_Fields &main);
// The page written and read back as a save and a load do, without a file: the boxes rebuilt after a
// change, for a layout whose file is left as it is.
void PRN_Page_Rebuild(PRN_Page &page, const PRN_Main_Fields &main);
// Written into the existing file (its other keys kept) or a new one, atomically. False with
// PRM_Error set when the file cannot be written.
bool PRN_Layout_Save(const PRN_Page &page, const QString &path);

// ---- Car-file keys (the car file held by the store) ----------------------------------------------
struct PRN_Printed_Values
{
    QString Press_Coll, Press_Diff, Gas_Inject, Pet_Inject; // the indicators as shown at Print
};
// The service-time cells into the held car file. With `printed` the four printed values are
// written too. A page without the table leaves the car file's service book as it is.
void PRN_Service_Time_Write(const PRN_Page &page, const PRN_Printed_Values *printed);
// The cells from the held car file; a stored row count other than the page's rebuilds the rows.
void PRN_Service_Time_Read(PRN_Page &page);
