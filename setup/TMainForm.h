#pragma once
// The setup guide's main window. Its components come from the layout resource ":/MainForm.layout";
// this class only holds references to them and the handlers their events are bound to. The
// handlers are split by concern: MainFormBaseAddress.cpp (control base address),
// MainFormPortOptions.cpp (mode, termination, clock, port disable), MainFormPortResources.cpp
// (programming the card's port addresses and IRQ).

#include "MainFormComponents.h"
#include "TForm.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QCloseEvent;
class QObject;
class TBoardHighlight;
class TBoardImage;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMainMenu;
class TMenuItem;
class TRadioPanel;
class TSetupSupporter;
class TTwoJumper;
class TUpDown;

class TMainForm : public TForm {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Builds the form from its layout resource and runs FormCreate. Throws AppError with a
    // readable text when the layout cannot be read or does not hold every component.
    static std::unique_ptr<TMainForm> create();
    // The same from a layout text (tests feed broken layouts through it).
    static std::unique_ptr<TMainForm> createFromLayout(const QString& layoutText);

    // One field per component, named as in the layout.
#define TMAINFORM_DECLARE_FIELD(Type, Name) Type* Name = nullptr;
    TMAINFORM_COMPONENTS(TMAINFORM_DECLARE_FIELD)
#undef TMAINFORM_DECLARE_FIELD

    // Start-up and menus.
    void FormCreate(QObject* Sender);
    void Exit2Click(QObject* Sender);
    void Howtousethisprogram1Click(QObject* Sender);
    void TechnicalSupport1Click(QObject* Sender);

    // Control base address.
    void BaseEditChange(QObject* Sender);
    void BaseJumperClick(QObject* Sender);

    // Port options.
    void ModeComboChange(QObject* Sender);
    void RS232JumperClick(QObject* Sender);
    void RS4xxJumperClick(QObject* Sender);
    void RS485JumperClick(QObject* Sender);
    void RS422JumperClick(QObject* Sender);
    void AutoRTSJumperClick(QObject* Sender);
    void AutoRTSCheckClick(QObject* Sender);
    void LoadComboChange(QObject* Sender);
    void TLJumperClick(QObject* Sender);
    void RLJumperClick(QObject* Sender);
    void ClockJumperClick(QObject* Sender);
    void ClockComboChange(QObject* Sender);
    void DFJumperClick(QObject* Sender);
    void DFComboChange(QObject* Sender);

    // Port resources.
    void COMBasePanelEnter(QObject* Sender);
    void ConfigButtonClick(QObject* Sender);
    void UseButtonClick(QObject* Sender);
    void BaseUDChangingEx(QObject* Sender, bool& AllowChange, std::int16_t NewValue,
                          TUpDownDirection Direction);
    void BaseEditKeyDown(QObject* Sender, std::uint16_t& Key, Qt::KeyboardModifiers Shift);
    bool CheckPortSetting(const QString& text, const QString& description);
    void WriteCardRegister(std::uint8_t index, std::uint8_t value);
    static std::uint8_t ReadPortBase(int port);

    // Control base address taken when port configuration was last confirmed.
    std::uint16_t ControlBaseAddress = 0;
    // LockRTSCheckA .. LockRTSCheckH, port A first.
    std::array<TCheckBox*, 8> LockRTSChecks{};

    // True while the card registers are being written.
    bool writing() const
    {
        return m_writing;
    }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load(const QString& layoutText);
    void bindComponents();
    void setStageVisibilityToggled();
    int portOfEdit(const QObject* edit) const;
    int portOfUpDown(const QObject* upDown) const;
    void waitAfterWrite();

    std::array<TEdit*, 8> m_portEdits{};
    std::array<TUpDown*, 8> m_portUpDowns{};
    bool m_writing = false;
    bool m_closePending = false;
    // Handlers bound into components check it, so none runs on a half-destroyed form.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
