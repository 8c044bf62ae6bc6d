#pragma once

#include "analyzerdecoders.h"
#include "scalereading.h"

#include "platform/db/database.h"

#include <QObject>
#include <QString>

#include <memory>

namespace milk_purchase {

// The analyzer and scale ports of the collection screen with devices: the
// set-up of each model's port from Options, the receive buffers and the
// decoding into readings, the first-reading poll of the binary analyzer, and
// the weighing scale poll with its 26-equal-readings rule. Owned by the
// screen; all its timers are its own. Port numbers map to device names
// through platform/serial.
class CollectionDevices : public QObject
{
    Q_OBJECT
public:
    explicit CollectionDevices(platform::Database db, QObject *parent = nullptr);
    ~CollectionDevices() override;

    // At the screen's load: reads Options (OT5, OT24, OT7, OT20, OT21, ON5),
    // sets the ports up and opens the Lacto ports at once.
    void setUp();
    // At a farmer's selection: opens the analyzer port of the model (and the
    // binary analyzer's first-reading poll) and the scale port, when they are
    // in use and closed.
    void openForFarmer();
    // After a save: closes the analyzer ports (OT5 = "Y") and the scale port
    // (OT20 = "Y"), and stops every poll.
    void closeAfterSave();
    void closeAll();

    bool scaleInUse() const; // Options.OT20 = "Y" as last read

    // The weighing panel: start polling the scale (the stability run starts
    // empty), stop polling. The weight label's text is weightText().
    void startWeighing();
    void stopWeighing();
    bool isWeighing() const;
    QString weightText() const; // "00.000" until the first reading

signals:
    // A complete analyzer frame was decoded.
    void readingDecoded(const milk_purchase::AnalyzerReading &reading);
    // The scale answered: the weight label's new text.
    void weightChanged(const QString &text);
    // 26 equal non-zero readings in a row: take this weight (plain number
    // text) into the litres box. The poll stops.
    void weightSteady(const QString &litres);
    // A port could not be opened or failed while open, in words that name
    // the device and its port ("The analyzer on COM3 stopped answering:
    // ..."); said once per failure, the port's polling stops.
    void portFailed(const QString &message);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace milk_purchase
