#pragma once
// Helpers of the data-model tests: a clean configuration object and firmware state, an
// identification reply built from its fields, and temperature tables in a temporary program folder.

#include "support/fake_subsystems.h"
#include "core/globals.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/param_lists.h"
#include "link/wire_format.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace model_test {

// The 32 injector type names (the configuration editor fills the real list at start-up).
inline QStringList Injector_Names()
{
    QStringList list{QStringLiteral("32")};
    for (int i = 1; i <= 31; ++i)
        list << QStringLiteral("TYPE %1").arg(i);
    list << QStringLiteral("ANOTHER");
    return list;
}

inline QList<GLS_Type_Record> Level_Types()
{
    QList<GLS_Type_Record> types;
    GLS_Type_Record disabled;
    disabled.Name = QStringLiteral("DISABLED");
    disabled.Invert = true;
    disabled.Low_Ohm = true;
    for (int i = 0; i < 5; ++i)
        disabled.Level[i] = 100 * (i + 1);
    types << disabled;
    for (const char *name : {"TYPE A", "TYPE B", "TYPE C", "TYPE D", "SOFTWARE"}) {
        GLS_Type_Record t;
        t.Name = QString::fromLatin1(name);
        types << t;
    }
    return types;
}

// Everything back to the state before any controller, hooks and services empty. Run before and
// after every data-model test, so that no hook a test filled (often with references to its own
// locals) outlives the test.
inline void Model_Reset()
{
    Fakes_Reset();
    Config_Object = Config_Class{};
    FW_Ident = FW_Ident_Class{};
    MAP_Sensor_Scale = 0.8479;
    Param_ID_List.Count = 0;
    CFG_Pending_ID = 0;
    CFG_Send_Queue_Clear();
    Controller_Car_ID = 0;
    // Built once; each reset shares them (copy on write).
    static const QStringList injector_names = Injector_Names();
    static const QList<GLS_Type_Record> level_types = Level_Types();
    Injector_Type_Names = injector_names;
    GLS_Types = level_types;
    MAP_Types = {MAP_Type_Record{QStringLiteral("MAP 1"), 1, 1316, 41}};
    Link_Engine = Link_Engine_State_Class{};
}

struct Ident_Fields {
    quint8 level = 0;
    QByteArray name = "BVflux6";
    QByteArray date = "2017.03.01";
    QByteArray version = "5.85";
    quint32 work_gas = 0x012345;
    quint32 work_petrol = 0x00ABCD;
    quint8 lengths[9] = {74, 150, 56, 20, 32, 7, 0, 13, 40};   // bytes 39..47 (44 the emergency counter)
};

// An identification reply of `extra` bytes more than the minimum (which ends with the sum byte).
inline QByteArray Ident_Reply(const Ident_Fields &f, int extra = 0)
{
    QByteArray r(Ident_Reply_Min_Length + extra, '\0');
    r[0] = char(0x1A);
    r[1] = char(48);
    r[2] = char(f.level);
    QByteArray text = f.name.leftJustified(16, ' ', true) + f.date.leftJustified(10, ' ', true)
                      + f.version.leftJustified(4, ' ', true);
    r.replace(3, 30, text);
    r[33] = char(f.work_gas >> 16);
    r[34] = char(f.work_gas >> 8);
    r[35] = char(f.work_gas);
    r[36] = char(f.work_petrol >> 16);
    r[37] = char(f.work_petrol >> 8);
    r[38] = char(f.work_petrol);
    for (int i = 0; i < 9; ++i)
        r[39 + i] = char(f.lengths[i]);
    return r;
}

inline bool Identify(const Ident_Fields &f)
{
    const QByteArray r = Ident_Reply(f);
    return Ident_Decode(reinterpret_cast<const quint8 *>(r.constData()), int(r.size()));
}

// Identifies a controller of version v ("x.yy") with the given firmware date (and name).
inline bool Identify_Version(int v, const char *date = "2020.01.01", const char *name = "BVflux6")
{
    Ident_Fields f;
    f.name = name;
    f.version = QByteArray::number(v / 100) + '.' + QByteArray::number(v % 100).rightJustified(2, '0');
    f.date = date;
    return Identify(f);
}

// A program folder holding temperature tables; restores Program_Dir and Dat_File_Name.
class Temp_Tables {
public:
    Temp_Tables() : old_dir_(Program_Dir), old_name_(Dat_File_Name)
    {
        Program_Dir = dir_.path();
        Dat_File_Name = QStringLiteral("ORVIX 5.dat");
    }
    ~Temp_Tables()
    {
        Program_Dir = old_dir_;
        Dat_File_Name = old_name_;
    }
    // Writes the table of a sensor type (entries little-endian 16-bit signed).
    void Write(int type, const std::vector<qint16> &entries) const
    {
        QFile f(DATA_Temp_Table_Path(type));
        f.open(QIODevice::WriteOnly);
        QByteArray bytes;
        for (qint16 e : entries) {
            bytes.append(char(quint16(e) & 0xFF));
            bytes.append(char(quint16(e) >> 8));
        }
        f.write(bytes);
    }
    // A falling table like an NTC sensor: entry i = 1500 - i (tenths of a degree).
    void Write_Linear(int type, int start = 1500) const
    {
        std::vector<qint16> e(1024);
        for (int i = 0; i < 1024; ++i)
            e[i] = qint16(start - i);
        Write(type, e);
    }

private:
    QTemporaryDir dir_;
    QString old_dir_, old_name_;
};

#ifdef ORVIX_SOURCE_DIR // the test programs know the source folder; the fuzz targets do not
// The program's own temperature tables (the three shipped files) in force while it lives.
class Shipped_Temp_Tables {
public:
    Shipped_Temp_Tables() : old_dir_(Program_Dir), old_name_(Dat_File_Name)
    {
        Program_Dir = QStringLiteral(ORVIX_SOURCE_DIR "/resources");
        Dat_File_Name = QStringLiteral("ORVIX 5.dat");
        DATA_Temp_Tables_Check_Now();
    }
    ~Shipped_Temp_Tables()
    {
        Program_Dir = old_dir_;
        Dat_File_Name = old_name_;
        DATA_Temp_Tables_Check_Now();
    }

private:
    QString old_dir_, old_name_;
};
#endif

}   // namespace model_test
