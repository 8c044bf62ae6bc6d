#pragma once

#include <QObject>

namespace shell {

// Follows the Caps Lock, Num Lock and Insert keys for the status bar. Qt has
// no portable way to ask the keyboard's lock state, so the state is followed
// from the key presses the program sees, starting from off; Insert is the
// program's own overwrite toggle anyway.
class LockKeys : public QObject
{
    Q_OBJECT

public:
    explicit LockKeys(QObject *parent = nullptr);

    bool caps() const { return m_caps; }
    bool num() const { return m_num; }
    bool insert() const { return m_insert; }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_caps = false;
    bool m_num = false;
    bool m_insert = false;
};

} // namespace shell
