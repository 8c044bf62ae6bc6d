#pragma once

#include <QString>

#include <functional>

namespace data {

// A test seam on a long operation that writes files: told the name of each
// step once it is done, so a test can stop the program there or make the
// step fail by throwing. Nothing is called when no hook is set.
class StepHook
{
public:
    void set(std::function<void(const QString &step)> hook) { m_hook = std::move(hook); }
    void reached(const QString &step) const
    {
        if (m_hook)
            m_hook(step);
    }

private:
    std::function<void(const QString &step)> m_hook;
};

} // namespace data
