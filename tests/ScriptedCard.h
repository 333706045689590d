#pragma once
// Test fixtures of the card writer: a simulated card whose port-I/O library fails on cue, and
// the ten registers of a typical "Use These Resources".

#include "CardWriter.h"
#include "PortIO.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

// Opening answers at once, after a while (as an authentication prompt would), or only when the
// test calls `pending`; writes stop reaching the card after `writesThatReach` bytes.
class ScriptedCard : public SimulatedCard {
public:
    enum class OpenAnswer { AtOnce, AfterAWhile, WhenTheTestSays };

    QString openError;
    OpenAnswer openAnswer = OpenAnswer::AtOnce;
    qsizetype writesThatReach = -1; // -1: every write reaches the card
    QString lostReason = QStringLiteral("the port helper ended unexpectedly");
    std::function<void(const QString&)> pending;
    int opens = 0;
    qsizetype writes = 0;

    void open(std::uint16_t, std::function<void(const QString&)> done) override
    {
        ++opens;
        switch (openAnswer) {
        case OpenAnswer::AtOnce:
            done(openError);
            break;
        case OpenAnswer::AfterAWhile:
            QTimer::singleShot(30, [done, error = openError] { done(error); });
            break;
        case OpenAnswer::WhenTheTestSays:
            pending = std::move(done);
            break;
        }
    }
    void out(std::uint16_t port, std::uint8_t value) override
    {
        SimulatedCard::out(port, value);
        ++writes;
    }
    QString writeError() const override
    {
        return writesThatReach >= 0 && writes > writesThatReach ? lostReason : QString();
    }
};

// The writes among a simulated card's accesses, in order.
inline QList<SimulatedCard::Access> writesOf(const SimulatedCard& card)
{
    QList<SimulatedCard::Access> result;
    for (const auto& access : card.accesses())
        if (access.write)
            result.append(access);
    return result;
}

// What "Use These Resources" writes for ports A..H, IRQ 5 and a lock-RTS mask of 0x81.
inline QList<CardWriter::Register> tenRegisters()
{
    QList<CardWriter::Register> registers;
    const std::uint8_t values[] = {0x20, 0x5F, 0x7F, 0x40, 0x41, 0x60, 0x7D, 0x22, 5, 0x81};
    for (std::uint8_t i = 0; i < 10; ++i)
        registers.append({static_cast<std::uint8_t>(i + 1), values[i]});
    return registers;
}
