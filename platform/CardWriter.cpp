#include "CardWriter.h"

#include "HexText.h"

#include "PortIO.h"
#include "TickCounter.h"

#include <QPointer>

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
    m_bytes = Card::writePlan(controlBase, std::vector<Register>(registers.cbegin(), registers.cend()));
    m_next = 0;
    m_writing = true;
    m_inStart = true;
    const quint64 sequence = ++m_sequence;
    // The last guard before the ports: whatever its caller checked, no byte goes where the card
    // cannot be.
    if (!Card::isControlBase(controlBase)) {
        fail(QStringLiteral("%1 is not a control base address the card can have")
                 .arg(QString::fromStdString(Card::writeHex(controlBase))));
        m_inStart = false;
        return true;
    }
    // The library may answer at once or only after an authentication prompt; the event loop
    // runs meanwhile.
    PortIO::backend().open(controlBase, [self = QPointer<CardWriter>(this), sequence](const QString& error) {
        if (self && self->m_sequence == sequence && self->m_writing)
            self->opened(error);
    });
    m_inStart = false;
    return true;
}

void CardWriter::opened(const QString& error)
{
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    writeNextByte();
}

void CardWriter::fail(const QString& why)
{
    m_timer.stop();
    // Reported from the event loop, so that a failure at once is not reported inside start();
    // until then the writer counts as busy.
    if (m_inStart) {
        QMetaObject::invokeMethod(
            this,
            [this, why] {
                m_writing = false;
                emit failed(why);
            },
            Qt::QueuedConnection);
        return;
    }
    m_writing = false;
    emit failed(why);
}

void CardWriter::writeNextByte()
{
    if (m_next == m_bytes.size()) {
        m_writing = false;
        emit finished();
        return;
    }
    const Card::PortWrite& byte = m_bytes.at(m_next++);
    OutPortB(byte.port, byte.value);
    m_writtenAt = TickCounter::now();
    const QString error = PortIO::backend().writeError();
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    emit progress(static_cast<int>(m_next), static_cast<int>(m_bytes.size()));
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
