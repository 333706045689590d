#include "CardWriter.h"

#include "PortIO.h"
#include "TickCounter.h"

CardWriter::CardWriter(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CardWriter::checkWait);
}

bool CardWriter::start(std::uint16_t controlBase, const QList<Register>& registers)
{
    if (m_writing)
        return false;
    m_bytes.clear();
    for (const Register& reg : registers) {
        m_bytes.append({static_cast<std::uint16_t>(controlBase + 1), reg.index});
        m_bytes.append({static_cast<std::uint16_t>(controlBase + 2), reg.value});
    }
    m_next = 0;
    m_writing = true;
    writeNextByte();
    return true;
}

void CardWriter::writeNextByte()
{
    if (m_next == m_bytes.size()) {
        m_writing = false;
        emit finished();
        return;
    }
    const Byte& byte = m_bytes.at(m_next++);
    OutPortB(byte.port, byte.value);
    m_writtenAt = TickCounter::now();
    // The wait is a timer, so pending events are served at least once before the next byte.
    m_timer.start(static_cast<int>(kWaitMs) + 1);
}

void CardWriter::checkWait()
{
    // Unsigned difference: correct across the counter's wrap.
    const std::uint32_t elapsed = TickCounter::elapsed(m_writtenAt, TickCounter::now());
    if (elapsed > kWaitMs) {
        writeNextByte();
        return;
    }
    // Not yet: look again soon (the counter need not follow the timer's clock exactly).
    m_timer.start(1);
}
