#pragma once

#include <QSerialPort>
#include <QString>

// The serial ports of the devices. The settings name a port by its number
// "1" to "12", as the operator sees it on the device's cable label; the
// device file behind each number is a setting of the program folder's
// settings file, so a centre can point any number at any adapter.
namespace platform::serial {

// The settings key of a port number (key + number, e.g. "Serial/Port3").
inline constexpr auto PortKeyPrefix = "Serial/Port";

// The device name of a port number of the settings: the value of
// Serial/Port<N> in the settings file, else /dev/ttyS<N-1>. Empty when the
// number is not a whole number from 1 to 12 (after trimming blanks).
QString DeviceName(const QString &settingsFile, const QString &portNumber);

// Sets the port to the device and speed with 8 data bits, no parity, one
// stop bit and no handshaking, and opens it for reading and writing (closed
// first when open). Returns an empty text on success, else why it failed in
// the system's words; the caller names the device.
QString OpenPort(QSerialPort &port, const QString &deviceName, qint32 baudRate);

} // namespace platform::serial
