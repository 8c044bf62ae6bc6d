/*
 * Turns a port number from the settings into a device name, then opens a port on that device with
 * fixed framing. DeviceName answers an unusable number with an empty name and OpenPort turns that
 * into an error text, so the result of one can go straight into the other.
 */
#include "serial.h"

#include <QSettings>

namespace platform::serial {

QString DeviceName(const QString &settingsFile, const QString &portNumber)
{
    bool ok = false;
    const int number = portNumber.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 12)
        return {};
    const QSettings settings(settingsFile, QSettings::IniFormat);
    const QString key = QLatin1String(PortKeyPrefix) + QString::number(number);
    const QString name = settings.value(key).toString().trimmed();
    if (!name.isEmpty())
        return name;
    // Device files count from 0 and port numbers from 1, so "3" without a setting gives
    // /dev/ttyS2.
    return QStringLiteral("/dev/ttyS") + QString::number(number - 1);
}

QString OpenPort(QSerialPort &port, const QString &deviceName, qint32 baudRate)
{
    if (port.isOpen())
        port.close();
    if (deviceName.isEmpty())
        return QStringLiteral("the port number is not one from 1 to 12.");
    port.setPortName(deviceName);
    if (!port.open(QIODevice::ReadWrite))
        return port.errorString();
    // Set after the open: the settings of a closed port are only applied
    // when it opens, and a refusal must be seen here.
    const bool set = port.setBaudRate(baudRate) && port.setDataBits(QSerialPort::Data8) &&
                     port.setParity(QSerialPort::NoParity) &&
                     port.setStopBits(QSerialPort::OneStop) &&
                     port.setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        // Read before the close, because closing a device resets its error text.
        const QString why = port.errorString();
        port.close();
        return why;
    }
    return {};
}

} // namespace platform::serial
