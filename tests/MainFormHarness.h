#pragma once
// A main form built from the real layout against the simulated card, scripted message boxes
// and a tick counter that moves 4 ms per reading, so that register waits end at once.

#include "Controls.h"
#include "MessageService.h"
#include "PortIO.h"
#include "TMainForm.h"
#include "TTwoJumper.h"
#include "TickCounter.h"

#include <QList>
#include <QString>
#include <QTest>
#include <memory>

struct MainFormHarness {
    SimulatedCard card;
    ScriptedMessageService messages;
    std::unique_ptr<TMainForm> form;
    std::shared_ptr<std::uint32_t> ticks = std::make_shared<std::uint32_t>(1000);

    explicit MainFormHarness(PortBackend* backend = nullptr)
    {
        PortIO::setBackend(backend ? backend : &card);
        TickCounter::setSource([t = ticks] { return *t += 4; });
        form = TMainForm::create();
    }

    ~MainFormHarness()
    {
        form.reset();
        TickCounter::setSource({});
        PortIO::setBackend(nullptr);
    }

    MainFormHarness(const MainFormHarness&) = delete;
    MainFormHarness& operator=(const MainFormHarness&) = delete;

    // A pick of the user in a combo box: select, then the change handler.
    static void pick(TComboBox* combo, int index)
    {
        combo->setItemIndex(index);
        invokeGuarded(combo->OnChange, combo);
    }

    TTwoJumper* glyph(const QString& name) const { return form->findChild<TTwoJumper*>(name); }

    QList<SimulatedCard::Access> writes() const
    {
        QList<SimulatedCard::Access> result;
        for (const auto& access : card.accesses())
            if (access.write)
                result.append(access);
        return result;
    }
};

// "1" for a fitted glyph, "0" for an open one.
inline QString fitted(const TTwoJumper* glyph)
{
    return glyph->closed() ? QStringLiteral("1") : QStringLiteral("0");
}
