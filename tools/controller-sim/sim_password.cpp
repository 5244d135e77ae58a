/*
 * Packs the password and owner texts into one fixed-size block and takes them out again.
 * Password_Apply is the way in: it has Owner_Record make the record and Password_Block lay out
 * both fields, then passes the block to the controller. Nothing is kept here between calls.
 */
#include "controller-sim/sim_password.h"

#include "controller-sim/sim_controller.h"

#include <QRegularExpression>

namespace sim {

namespace {

QByteArray Without_FF(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes)
        if (quint8(c) != 0xFF)
            out += c;
    return out;
}

} // namespace

QByteArray Owner_Record(const QString &owner, const QString &date)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}"));
    if (dated.match(owner).hasMatch())
        return owner.toLatin1();
    QByteArray record = date.left(10).leftJustified(10, ' ').toLatin1();
    if (owner.isEmpty())
        return record;
    return record + (owner.startsWith(QLatin1Char('/')) ? owner : QLatin1Char('/') + owner).toLatin1();
}

QByteArray Password_Block(const QByteArray &password, const QByteArray &record)
{
    QByteArray block = password.left(Password_Length);
    // A password of three bytes gets five 0xFF bytes here and a full one gets none, so the record
    // starts at byte 8 either way.
    block.append(Password_Length - block.size(), char(0xFF));
    block += record.left(Password_Block_Size - Password_Length);
    block.append(Password_Block_Size - block.size(), char(0xFF));
    return block;
}

QByteArray Password_Of_Block(const QByteArray &block)
{
    return Without_FF(block.left(Password_Length));
}

QByteArray Owner_Of_Block(const QByteArray &block)
{
    return Without_FF(block.mid(Password_Length, Password_Block_Size - Password_Length));
}

void Password_Apply(Sim_Controller &controller, const QString &password, const QString &owner, const QString &date)
{
    // With both texts empty the block is 0xFF throughout; Owner_Record would put a date field into
    // it even without an owner.
    const QByteArray record = password.isEmpty() && owner.isEmpty() ? QByteArray() : Owner_Record(owner, date);
    controller.set_password_block(Password_Block(password.toLatin1(), record));
}

} // namespace sim
