#pragma once

// Bytes of a block the controller gave that the program does not decode, kept for the frame that
// writes the block back: a byte of that frame the program does not fill goes back as read.
// Forgotten at each identification: no byte read before is the new controller's.

#include <QByteArray>

struct Unfilled_Bytes_Class
{
    // The data bytes of the fifth curve's reply (command 193) as read, for command 192: from level
    // 87 the bytes after the curve, in the byte-order family all but the curve. Empty when none was
    // read.
    QByteArray Curve_5_Reply;
};
extern Unfilled_Bytes_Class Unfilled_Bytes;
