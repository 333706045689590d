#pragma once
// Writes the card's control registers through their index/data port pair (index at control
// base + 1, data at + 2). The card needs more than 10 ms after every byte; the writer waits
// with a timer, so the event loop keeps serving the windows and no handler runs inside a write.
// Before the first byte the port-I/O library is asked to open the card (which may mean an
// authentication prompt); a control base the card cannot have, a card that cannot be opened, or a
// byte that does not reach its port, ends the sequence with failed() and nothing further is written.

#include "PortResources.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <vector>

class CardWriter : public QObject {
    Q_OBJECT

public:
    using Register = Card::Register;

    // Milliseconds that must have passed, by the tick counter, before the next byte goes out.
    static constexpr std::uint32_t kWaitMs = Card::kWaitAfterByteMs;

    explicit CardWriter(QObject* parent = nullptr);

    // Writes the registers in the given order, each as its index byte then its data byte.
    // Answers false and starts nothing while an earlier sequence is still being written.
    // Either finished() or failed() follows, never from inside start().
    bool start(std::uint16_t controlBase, const QList<Register>& registers);
    bool writing() const { return m_writing; }

signals:
    // One more byte went out: `written` of `total` (an index byte and a data byte per register).
    void progress(int written, int total);
    // The last byte is written and its wait is over.
    void finished();
    // The sequence ended early; why is a phrase such as "this machine gives no access to I/O ports".
    void failed(const QString& why);

private:
    void writeNextByte();
    void checkWait();
    void opened(const QString& error);
    void fail(const QString& why);

    std::vector<Card::PortWrite> m_bytes;
    std::size_t m_next = 0;
    std::uint32_t m_writtenAt = 0;
    bool m_writing = false;
    bool m_inStart = false;
    // Tells the answer of the current open() from that of an abandoned one.
    quint64 m_sequence = 0;
    QTimer m_timer;
};
