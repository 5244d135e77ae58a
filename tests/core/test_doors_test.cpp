// The tests' doors to the car-file writers (tests/support/prm_car_file_key.h and
// car_file_write_key.h) open only in the tests' build: a unit compiled as the program's units are
// (their commands in the build folder's compile_commands.json) that defines a door and writes
// through it does not compile; the same unit compiled as a test compiles.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Compile_Command
{
    QString directory;
    QString command;
};

// The build's command for the unit whose path ends so.
std::optional<Compile_Command> Command_Of(const QJsonArray &units, const QString &ending)
{
    for (const QJsonValue &v : units) {
        const QJsonObject unit = v.toObject();
        if (unit.value(QStringLiteral("file")).toString().endsWith(ending))
            return Compile_Command{unit.value(QStringLiteral("directory")).toString(),
                                   unit.value(QStringLiteral("command")).toString()};
    }
    return std::nullopt;
}

struct Compiled
{
    bool ok = false;
    QString output;
};

// `source` checked by the compiler with the flags of `as` (its object and source replaced).
Compiled Compile_As(const Compile_Command &as, const QString &source)
{
    QString command = as.command;
    command.replace(QRegularExpression(QStringLiteral(R"(\s-o\s+\S+)")), QStringLiteral(" -fsyntax-only"));
    command.replace(QRegularExpression(QStringLiteral(R"(\s-c\s+\S+)")), QStringLiteral(" -c ") + source);
    QProcess sh;
    sh.setWorkingDirectory(as.directory);
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!sh.waitForFinished(120000))
        return {false, QStringLiteral("the compiler did not end: ") + command};
    return {sh.exitStatus() == QProcess::NormalExit && sh.exitCode() == 0, QString::fromLocal8Bit(sh.readAll())};
}

TEST(TestDoors, AUnitOfTheProgramsBuildThatNamesADoorDoesNotCompile)
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/../compile_commands.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QJsonArray units = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_GT(units.size(), 100);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *door;
        const char *program_unit; // a unit of the program's build beside the door's header
        const char *test_unit;    // a unit of the tests' build that includes it
        const char *source;
    } doors[] = {
        {"PRM_Car_File_Key_For_Tests", "/src/core/prm_file.cpp", "/tests/core/prm_file_test.cpp",
         "#include \"core/prm_file.h\"\n"
         "struct PRM_Car_File_Key_For_Tests\n"
         "{\n"
         "    static bool Save(const QString &path) { return PRM_Save(PRM_Car_File_Key{}, path); }\n"
         "};\n"
         "bool Door(const QString &path) { return PRM_Car_File_Key_For_Tests::Save(path); }\n"},
        {"Car_File_Write_Key_For_Tests", "/src/config/car_file.cpp", "/tests/config/car_file_test.cpp",
         "#include \"config/car_file.h\"\n"
         "struct Car_File_Write_Key_For_Tests\n"
         "{\n"
         "    static Car_File_Result Write(const QString &path, const Car_File_Data &data, const Car_File_Summary &s)\n"
         "    {\n"
         "        return CFG_File_Write_All(Car_File_Write_Key{}, path, data, s, Car_File_Factor_Keys::Others_Kept);\n"
         "    }\n"
         "};\n"
         "Car_File_Result Door(const QString &path, const Car_File_Data &data, const Car_File_Summary &s)\n"
         "{\n"
         "    return Car_File_Write_Key_For_Tests::Write(path, data, s);\n"
         "}\n"},
    };
    for (const auto &door : doors) {
        SCOPED_TRACE(door.door);
        const std::optional<Compile_Command> program = Command_Of(units, QLatin1String(door.program_unit));
        const std::optional<Compile_Command> test = Command_Of(units, QLatin1String(door.test_unit));
        ASSERT_TRUE(program && test) << "the units' commands were found";
        const QString source = dir.filePath(QLatin1String(door.door) + QStringLiteral(".cpp"));
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(door.source);
        out.close();
        const Compiled as_test = Compile_As(*test, source);
        EXPECT_TRUE(as_test.ok) << "the door does not open in the tests' build either:\n" << as_test.output.toStdString();
        const Compiled as_program = Compile_As(*program, source);
        EXPECT_FALSE(as_program.ok) << "a unit of the program's build writes a car file through the door";
        EXPECT_TRUE(as_program.output.contains(QStringLiteral("private"))) << as_program.output.toStdString();
    }
}

} // namespace
