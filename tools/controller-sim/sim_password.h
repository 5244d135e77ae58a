#pragma once
// The controller's access password and owner record as the simulator holds them: the 64-byte block
// that command 57 reads and command 56 writes (bytes 0..7 the password, 8..63 the owner record,
// both padded with 0xFF).

#include <QByteArray>
#include <QString>

namespace sim {

class Sim_Controller;

constexpr int Password_Block_Size = 64;
constexpr int Password_Length = 8;

// The owner record for an --owner text: a text that begins with a date "yyyy.mm.dd" is the whole
// record as it stands; otherwise the date is put in front, and a text that does not begin with
// "/" is the owner's name ("/" + text).
QByteArray Owner_Record(const QString &owner, const QString &date);
// The block for a password (at most 8 bytes kept) and an owner record (cut so that the block is
// 64 bytes).
QByteArray Password_Block(const QByteArray &password, const QByteArray &record);
// The password and the owner record of a block, every 0xFF left out.
QByteArray Password_Of_Block(const QByteArray &block);
QByteArray Owner_Of_Block(const QByteArray &block);
// Gives the controller a password and an owner record (as the command-line options do).
void Password_Apply(Sim_Controller &controller, const QString &password, const QString &owner,
                    const QString &date);

} // namespace sim
