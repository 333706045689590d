// The control base address: typed in hexadecimal in BaseEdit, drawn as the jumpers A4 to A9
// (a fitted jumper is a 0 bit). The A8/A9 mirrors in the port-disable and clock panels follow
// their glyphs by connection (TMainForm::connectMirrors).

#include "Controls.h"
#include "HexText.h"
#include "TMainForm.h"

#include "TRadioPanel.h"
#include "TTwoJumper.h"
#include "Types.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

std::array<TTwoJumper*, 6> addressJumpers(const TMainForm& form)
{
    return {form.BaseJumper4A, form.BaseJumper5A, form.BaseJumper6A,
            form.BaseJumper7A, form.BaseJumper8A, form.BaseJumper9A};
}

} // namespace

void TMainForm::BaseEditChange()
{
    const std::string text = BaseEdit->text().toStdString();
    // An invalid text is shown only by the edit's colour; the jumpers keep the last valid one.
    const std::optional<std::uint32_t> value = Card::readHex(text);
    if (!value) {
        setPaletteColour(BaseEdit, QPalette::Base, BasePanel->color());
        return;
    }
    const std::uint32_t s = Card::settable(*value);
    BaseLabelFeedback->setText(QString::fromStdString(Card::feedback(text, s)));
    const auto jumpers = addressJumpers(*this);
    for (int k = Card::kFirstAddressBit; k <= Card::kLastAddressBit; ++k)
        jumpers[static_cast<std::size_t>(k - Card::kFirstAddressBit)]->setClosed(Card::closed(s, k));
    setPaletteColour(BaseEdit, QPalette::Base, clWindow);
}

void TMainForm::BaseJumperClick()
{
    std::array<bool, 6> closed{};
    const auto jumpers = addressJumpers(*this);
    for (std::size_t i = 0; i < jumpers.size(); ++i)
        closed[i] = jumpers[i]->closed();
    // The new text always differs from the old one, so BaseEditChange follows.
    BaseEdit->setText(QString::fromStdString(Card::writeHex(Card::address(closed))));
}
