#pragma once
// The setup guide's main window. Its components come from the Qt Designer form MainForm.ui,
// compiled by uic (the Ui::MainForm fields, one per component); this class links them where a
// form file cannot, connects their signals to its handlers, and holds the handlers. They are
// split by concern: TMainForm.cpp (start-up and menus), MainFormBaseAddress.cpp (control base
// address), MainFormPortOptions.cpp (mode, termination, clock, port disable),
// MainFormPortResources.cpp (programming the card's port addresses and IRQ). The card's rules
// themselves are in card/.

#include "TForm.h"
#include "ui_MainForm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CardWriter;
class QCheckBox;
class QCloseEvent;
class QEvent;
class QKeyEvent;
class QLineEdit;
class TLinuxPortsForm;
class TSetupSupporter;
class TUpDown;

class TMainForm : public TForm, public Ui::MainForm {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Builds the form and runs FormCreate.
    static std::unique_ptr<TMainForm> create();

    // The form file's central widget, as every form's client area is reached.
    using TForm::clientArea;

    // The support component: no widget, so made here rather than in the form file.
    TSetupSupporter* SetSup = nullptr;

    bool CheckPortSetting(const QString& text, const QString& description);
    static std::uint8_t ReadPortBase(int port);

    // Control base address taken when port configuration was last confirmed.
    std::uint16_t ControlBaseAddress = 0;
    // LockRTSCheckA .. LockRTSCheckH, port A first.
    std::array<QCheckBox*, 8> LockRTSChecks{};

    // "Linux Serial Ports", once a write has finished (on Linux).
    TLinuxPortsForm* linuxPorts() const { return m_linuxPorts; }

    // True from the start of the register writes until the closing (or error) box has been answered.
    bool writing() const { return m_writing; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The keys pressed in the port address edits, before the edits handle them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up and menus.
    void FormCreate();
    void Exit2Click();
    void Howtousethisprogram1Click();
    void TechnicalSupport1Click();

    // Control base address.
    void BaseEditChange();
    void BaseJumperClick();

    // Port options.
    void ModeComboChange();
    void RS232JumperClick();
    void RS4xxJumperClick();
    void RS485JumperClick();
    void RS422JumperClick();
    void AutoRTSJumperClick();
    void AutoRTSCheckClick();
    void LoadComboChange();
    void TLJumperClick();
    void RLJumperClick();
    void ClockJumperClick();
    void ClockComboChange();
    void DFJumperClick();
    void DFComboChange();

    // Port resources; `port` is 0 for port A.
    void COMBasePanelEnter();
    void ConfigButtonClick();
    void UseButtonClick();
    // A port's up-down is about to move to NewValue.
    void BaseUDChangingEx(int port, int NewValue);
    // A key in a port's address edit.
    void BaseEditKeyDown(int port, const QKeyEvent* Key);

    // What the form file cannot hold: links between components, the support component, the
    // form's size and place as drawn.
    void completeForm();
    void connectHandlers();
    void connectMirrors();
    void selectMode(int mode);
    void setStageVisibilityToggled();
    // The "Invalid Setting" box for a check that failed.
    void reportInvalidSetting(const std::string& description);
    void writingFinished();
    void writingFailed(const QString& why);
    void endWriting();

    std::array<QLineEdit*, 8> m_portEdits{};
    std::array<TUpDown*, 8> m_portUpDowns{};
    CardWriter* m_writer = nullptr;
    TLinuxPortsForm* m_linuxPorts = nullptr;
    bool m_writing = false;
    bool m_closePending = false;
};
