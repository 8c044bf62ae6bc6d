#pragma once

#include "ui/requests.h"

#include <QList>
#include <QString>
#include <QStringList>

// Registers openers for screen names that make a plain widget, put it into
// the main window and record each call with its request.
class RecordingScreens
{
public:
    struct Call
    {
        QString name;
        screens::Request request;
    };

    explicit RecordingScreens(const QStringList &names);
    ~RecordingScreens();

    const QList<Call> &calls() const { return m_calls; }
    QStringList names() const;
    void clear() { m_calls.clear(); }
    // Takes every opener out of the table again.
    void unregisterAll();

private:
    QStringList m_names;
    QList<Call> m_calls;
};

// Every screen name the main window's commands open.
QStringList allScreenNames();
