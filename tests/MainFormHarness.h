#pragma once
// The real main form, built against the simulated card, scripted message boxes
// and a tick counter that moves 4 ms per reading, so that register waits end quickly.

#include "PortIO.h"
#include "ScriptedCard.h"
#include "ScriptedMessageService.h"
#include "TMainForm.h"
#include "TTwoJumper.h"
#include "TickCounter.h"

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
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

    // A pick of the user in a combo box: the item becomes current, then activated() reports the
    // pick, as the popup does for a click on the item. (A pick of no item, -1, is no user's
    // action, but the mode handler must cope with an empty selection.)
    static void pick(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // A click of the user on a glyph.
    static void click(TTwoJumper* glyph) { QTest::mouseClick(glyph, Qt::LeftButton); }

    TTwoJumper* glyph(const QString& name) const { return form->findChild<TTwoJumper*>(name); }

    QList<SimulatedCard::Access> writes() const { return writesOf(card); }
};

// "1" for a fitted glyph, "0" for an open one.
inline QString fitted(const TTwoJumper* glyph)
{
    return glyph->closed() ? QStringLiteral("1") : QStringLiteral("0");
}

// The texts of a combo box's items.
inline QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
